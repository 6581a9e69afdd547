#include "settings_page.h"

#include "data_section.h"
#include "database/database_helper.h"
#include "database/models/breeder_settings.h"
#include "toolkit/button.h"
#include "toolkit/detached_task.h"
#include "toolkit/outlined_text_field.h"
#include "toolkit/progress_indicator.h"
#include "toolkit/title_bar.h"
#include "toolkit/transient_messages.h"
#include "toolkit/typography.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

std::optional<QString> absentWhenEmpty(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

QString errorText(const std::exception &error) { return QString::fromUtf8(error.what()); }

} // namespace

SettingsPage::SettingsPage(DatabaseHelper &database, QWidget *parent)
    : QWidget(parent), m_database(database), _layout(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("settingsPage"));

    auto *loading = new QWidget;
    auto *loadingLayout = new QVBoxLayout(loading);
    auto *progress = new ProgressIndicator;
    progress->setObjectName(QStringLiteral("loadingIndicator"));
    loadingLayout->addWidget(progress, 0, Qt::AlignCenter);

    _layout->addWidget(loading);
    _layout->addWidget(buildForm());
    _layout->setCurrentIndex(0);

    _loadSettings();
}

QWidget *SettingsPage::buildForm()
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    pageLayout->addWidget(new TitleBar(QStringLiteral("Breeder Settings")));

    auto *form = new QWidget;
    auto *formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(16, 16, 16, 16);
    formLayout->setSpacing(16);

    auto *heading = new QLabel(QStringLiteral("Breeder Information"));
    heading->setFont(Typography::font(Typography::Role::TitleLarge));
    formLayout->addWidget(heading);

    using Kind = OutlinedTextField::InputKind;
    _nameController = new OutlinedTextField(QStringLiteral("Breeder Name *"));
    _nameController->setObjectName(QStringLiteral("breederNameField"));
    // Checked as typed, not trimmed: a name of spaces is a name.
    _nameController->setValidator([](const QString &text) -> std::optional<QString> {
        if (text.isEmpty())
            return QStringLiteral("Breeder name is required");
        return std::nullopt;
    });
    _emailController = new OutlinedTextField(QStringLiteral("Email"), Kind::Email);
    _emailController->setObjectName(QStringLiteral("emailField"));
    _phoneController = new OutlinedTextField(QStringLiteral("Phone"), Kind::Phone);
    _phoneController->setObjectName(QStringLiteral("phoneField"));
    _addressController = new OutlinedTextField(QStringLiteral("Address"), Kind::MultiLine);
    _addressController->setObjectName(QStringLiteral("addressField"));
    _addressController->setHint(
        QStringLiteral("Enter full address (street, city, state, postal code, country)"));
    _addressController->setVisibleLines(5);
    _websiteController = new OutlinedTextField(QStringLiteral("Website"), Kind::WebAddress);
    _websiteController->setObjectName(QStringLiteral("websiteField"));
    _formKey.addField(_nameController);

    for (OutlinedTextField *field : {_nameController, _emailController, _phoneController,
                                     _addressController, _websiteController})
        formLayout->addWidget(field);

    _saveButton = new Button(QStringLiteral("Save Settings"));
    _saveButton->setObjectName(QStringLiteral("saveSettingsButton"));
    connect(_saveButton, &QPushButton::clicked, this, [this] { _saveSettings(); });
    formLayout->addWidget(_saveButton);
    auto *data = new DataSection(m_database);
    connect(data, &DataSection::registerReplaced, this, &SettingsPage::reloadAfterRestore);
    formLayout->addSpacing(16);
    formLayout->addWidget(data);
    formLayout->addStretch();

    auto *scrollArea = new QScrollArea;
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(true);
    scrollArea->setWidget(form);
    pageLayout->addWidget(scrollArea, 1);
    return page;
}

QCoro::Task<> SettingsPage::_loadSettings()
{
    QPointer self(this);
    std::optional<BreederSettings> settings;
    bool failed = false;
    try {
        settings = co_await m_database.breederSettings();
    } catch (const std::exception &) {
        // A failed load is silent: the page offers an empty form.
        failed = true;
    }
    if (!self)
        co_return;

    _loadFailed = failed;
    if (settings) {
        _settingsId = settings->id;
        _nameController->setText(settings->breederName);
        _emailController->setText(settings->email.value_or(QString()));
        _phoneController->setText(settings->phone.value_or(QString()));
        _addressController->setText(settings->address.value_or(QString()));
        _websiteController->setText(settings->website.value_or(QString()));
    }
    _isLoading = false;
    _layout->setCurrentIndex(1);
}

QCoro::Task<> SettingsPage::_saveSettings()
{
    // A second insert must not start before the first has returned its id.
    if (_isSaving || !_formKey.validate())
        co_return;

    QPointer self(this);
    _isSaving = true;
    _saveButton->setEnabled(false);

    const bool lookUpRow = !_settingsId && _loadFailed;
    std::optional<qint64> id = _settingsId;
    const QString breederName = _nameController->text();
    const auto email = absentWhenEmpty(_emailController->text());
    const auto phone = absentWhenEmpty(_phoneController->text());
    const auto address = absentWhenEmpty(_addressController->text());
    const auto website = absentWhenEmpty(_websiteController->text());

    QString error;
    try {
        DatabaseHelper &database = m_database;
        if (lookUpRow) {
            const std::optional<BreederSettings> stored = co_await database.breederSettings();
            if (stored)
                id = stored->id;
        }
        const BreederSettings settings(id, breederName, email, phone, address, website);
        if (id)
            co_await database.updateRecord(settings);
        else
            id = co_await database.insertRecord(settings);
    } catch (const std::exception &exception) {
        error = errorText(exception);
    }
    if (!self)
        co_return;

    _isSaving = false;
    _saveButton->setEnabled(true);
    if (!error.isEmpty()) {
        showMessage(QStringLiteral("Error saving settings: ") + error);
        co_return;
    }
    _settingsId = id;
    if (lookUpRow)
        _loadFailed = false;
    showMessage(QStringLiteral("Settings saved successfully"));
}

void SettingsPage::reloadAfterRestore()
{
    _settingsId.reset();
    for (OutlinedTextField *field : {_nameController, _emailController, _phoneController,
                                     _addressController, _websiteController})
        field->setText(QString());
    runDetached(_loadSettings(), QStringLiteral("Loading the breeder settings failed"));
}

void SettingsPage::showMessage(const QString &text)
{
    TransientMessages::of(this)->showMessage(text);
}
