/*
 * Shows a loading indicator until the breeder's row has been read, then a scrolling form with the
 * breeder's fields and the further settings sections. _loadSettings fills the fields and remembers
 * the row's id in m_settingsId; _saveSettings sends the fields back under that id and keeps the id
 * the store returns. m_loadFailed links the two: it tells a register known to have no row from one
 * that could not be read. A restore clears the id and the fields and runs the load again. The form
 * has to be built before the first load, which writes into its fields.
 */
#include "settings_page.h"

#include "appearance_section.h"
#include "data_section.h"
#include "pedigree_section.h"
#include "database/database_helper.h"
#include "database/models/breeder_settings.h"
#include "toolkit/form_column.h"
#include "toolkit/button.h"
#include "toolkit/detached_task.h"
#include "toolkit/outlined_text_field.h"
#include "toolkit/page_work.h"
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

// An optional field left blank is stored as absent rather than as empty text. Nothing is trimmed:
// "" becomes absent, while a single space is kept as typed.
std::optional<QString> absentWhenEmpty(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// Stores settings in the breeder's row and yields its id. A page whose load failed does not know
// whether a row exists: it looks first, so the table never gains a second row no page would show.
QCoro::Task<qint64> storeSettings(DatabaseHelper &database, BreederSettings settings,
                                  bool lookUpRow)
{
    // With an id taken over from the stored row the save updates that row; when the lookup finds
    // none, the id stays empty and the save inserts. If the lookup throws, nothing is saved.
    if (lookUpRow) {
        const std::optional<BreederSettings> stored = co_await database.breederSettings();
        if (stored)
            settings.id = stored->id;
    }
    co_return co_await database.saveRecord(settings);
}

} // namespace

SettingsPage::SettingsPage(DatabaseHelper &database,
                           std::optional<PedigreePreferences> pedigreePreferences, QWidget *parent)
    : QWidget(parent), m_database(database), m_pedigreePreferences(std::move(pedigreePreferences)),
      m_layout(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("settingsPage"));

    auto *loading = new QWidget;
    auto *loadingLayout = new QVBoxLayout(loading);
    auto *progress = new ProgressIndicator;
    progress->setObjectName(QStringLiteral("loadingIndicator"));
    loadingLayout->addWidget(progress, 0, Qt::AlignCenter);

    // The order fixes the indexes: 0 is the loading indicator, 1 the form. _loadSettings relies on
    // this when it switches to 1.
    m_layout->addWidget(loading);
    m_layout->addWidget(buildForm());
    m_layout->setCurrentIndex(0);

    // Comes last because the load writes into the fields that buildForm creates and switches
    // m_layout to the form.
    runDetached(_loadSettings(), QStringLiteral("Loading the breeder settings"));
}

// Besides returning the page, this sets the members that other methods use without a null check:
// the fields, m_saveButton, m_dataSection and m_formLayout. It therefore runs once, in the
// constructor.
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
    m_formLayout = formLayout;
    formLayout->setContentsMargins(16, 16, 16, 16);
    formLayout->setSpacing(16);

    auto *heading = new QLabel(QStringLiteral("Breeder Information"));
    // Bold, as the headings of the other pages.
    QFont headingFont = Typography::font(Typography::Role::TitleLarge);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    formLayout->addWidget(heading);

    using Kind = OutlinedTextField::InputKind;
    m_nameController = new OutlinedTextField(QStringLiteral("Breeder Name *"));
    m_nameController->setObjectName(QStringLiteral("breederNameField"));
    // Checked as typed, not trimmed: a name of spaces is a name.
    m_nameController->setValidator([](const QString &text) -> std::optional<QString> {
        if (text.isEmpty())
            return QStringLiteral("Breeder name is required");
        return std::nullopt;
    });
    m_emailController = new OutlinedTextField(QStringLiteral("Email"), Kind::Email);
    m_emailController->setObjectName(QStringLiteral("emailField"));
    m_phoneController = new OutlinedTextField(QStringLiteral("Phone"), Kind::Phone);
    m_phoneController->setObjectName(QStringLiteral("phoneField"));
    m_addressController = new OutlinedTextField(QStringLiteral("Address"), Kind::MultiLine);
    m_addressController->setObjectName(QStringLiteral("addressField"));
    m_addressController->setHint(
        QStringLiteral("Enter full address (street, city, state, postal code, country)"));
    m_addressController->setVisibleLines(5);
    m_websiteController = new OutlinedTextField(QStringLiteral("Website"), Kind::WebAddress);
    m_websiteController->setObjectName(QStringLiteral("websiteField"));
    // Only the name is registered with the validator, so it alone can stop a save; the other
    // fields are stored as typed.
    m_formKey.addField(m_nameController);

    for (OutlinedTextField *field : {m_nameController, m_emailController, m_phoneController,
                                     m_addressController, m_websiteController})
        formLayout->addWidget(field);

    m_saveButton = new Button(QStringLiteral("Save Settings"));
    m_saveButton->setObjectName(QStringLiteral("saveSettingsButton"));
    connect(m_saveButton, &QPushButton::clicked, this, [this] {
        runDetached(_saveSettings(), QStringLiteral("Saving the breeder settings"));
    });
    formLayout->addWidget(m_saveButton);
    // Without preferences there is nowhere to keep the choices, so the section is left out. The
    // section gets a copy of the preferences object.
    if (m_pedigreePreferences) {
        formLayout->addSpacing(16);
        formLayout->addWidget(new PedigreeSection(*m_pedigreePreferences));
    }
    auto *data = new DataSection(m_database);
    m_dataSection = data;
    connect(data, &DataSection::registerReplaced, this, &SettingsPage::reloadAfterRestore);
    formLayout->addSpacing(16);
    formLayout->addWidget(data);
    // The stretch has to stay the last item of the layout: addAppearanceSection finds its place by
    // counting back one from the end.
    formLayout->addStretch();

    auto *scrollArea = new QScrollArea;
    // The keyboard goes to the controls it scrolls, never to the area itself: a stop there would
    // be a nameless one for a screen reader.
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(true);
    scrollArea->setWidget(FormColumn::centred(form));
    pageLayout->addWidget(scrollArea, 1);
    return page;
}

// Runs at construction and again after a restore. It writes the fields only when a row was found,
// which is why reloadAfterRestore empties them first.
QCoro::Task<> SettingsPage::_loadSettings()
{
    // The page may be closed while the read is running; self is checked before any member is used
    // again.
    QPointer self(this);
    auto loaded = attempt(m_database.breederSettings());
    WorkOutcome<std::optional<BreederSettings>> outcome = co_await std::move(loaded);
    if (!self)
        co_return;

    // A failed load is silent: the page offers an empty form.
    m_loadFailed = outcome.hasFailed();
    // value() is asked for only after a load that succeeded. A failed load and an empty table both
    // skip this block, but only the first leaves m_loadFailed set for the next save.
    if (const std::optional<BreederSettings> settings =
            m_loadFailed ? std::nullopt : outcome.value()) {
        m_settingsId = settings->id;
        m_nameController->setText(settings->breederName);
        m_emailController->setText(settings->email.value_or(QString()));
        m_phoneController->setText(settings->phone.value_or(QString()));
        m_addressController->setText(settings->address.value_or(QString()));
        m_websiteController->setText(settings->website.value_or(QString()));
    }
    // Done after a failure too, so the form always replaces the indicator.
    m_isLoading = false;
    m_layout->setCurrentIndex(1);
}

QCoro::Task<> SettingsPage::_saveSettings()
{
    // A second insert must not start before the first has returned its id.
    if (m_isSaving || !m_formKey.validate())
        co_return;

    // Three cases: with an id known, the save goes to that row; with none after a good load, the
    // table was empty and the save may insert; with none after a failed load, storeSettings has to
    // look first.
    const bool lookUpRow = !m_settingsId && m_loadFailed;
    // The fields are copied before the wait, so what is typed while the save runs is not part of
    // it.
    const BreederSettings settings(
        m_settingsId, m_nameController->text(), absentWhenEmpty(m_emailController->text()),
        absentWhenEmpty(m_phoneController->text()), absentWhenEmpty(m_addressController->text()),
        absentWhenEmpty(m_websiteController->text()));

    auto saved = whileBusy(this, QStringLiteral("Error saving settings: "),
                           storeSettings(m_database, settings, lookUpRow), [this](bool busy) {
                               m_isSaving = busy;
                               m_saveButton->setEnabled(!busy);
                           });
    const std::optional<qint64> id = co_await std::move(saved);
    // No id means the save did not go through. m_settingsId and m_loadFailed keep their values, so
    // the next try makes the same decision again.
    if (!id)
        co_return;
    // From here on a save carries this id. If the first save yields 7, the second is sent with id
    // 7 and updates that row instead of adding another.
    m_settingsId = id;
    if (lookUpRow)
        m_loadFailed = false;
    showTransientMessage(this, QStringLiteral("Settings saved successfully"));
}

void SettingsPage::setListSearchText(std::function<QString()> searchText)
{
    m_dataSection->setListSearchText(std::move(searchText));
}

AppearanceSection *SettingsPage::addAppearanceSection(AppearancePreferences preferences)
{
    auto *section = new AppearanceSection(std::move(preferences));
    // Last, above the stretch: built after every other control, it is also last for Tab.
    const int stretchIndex = m_formLayout->count() - 1;
    // Inserting at the stretch's index pushes the stretch down, and the spacing inserted at the
    // same index then pushes the section down. With 10 items the stretch is at 9; afterwards the
    // spacing is at 9, the section at 10 and the stretch at 11.
    m_formLayout->insertWidget(stretchIndex, section);
    m_formLayout->insertSpacing(stretchIndex, 16);
    return section;
}

void SettingsPage::reloadAfterRestore()
{
    // The old id belongs to the replaced register. Kept, it could direct a save at a row that does
    // not exist in the restored one or is a different one.
    m_settingsId.reset();
    // Emptied first because a restored register without a breeder's row leaves the fields
    // untouched in _loadSettings, and the old breeder would remain on show.
    for (OutlinedTextField *field : {m_nameController, m_emailController, m_phoneController,
                                     m_addressController, m_websiteController})
        field->setText(QString());
    runDetached(_loadSettings(), QStringLiteral("Loading the breeder settings"));
}
