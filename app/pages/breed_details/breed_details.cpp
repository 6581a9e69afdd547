#include "breed_details.h"

#include "database/database_helper.h"
#include "pages/breed_details/custom_field_section.h"
#include "toolkit/button.h"
#include "toolkit/detached_task.h"
#include "toolkit/outlined_text_field.h"
#include "toolkit/page_work.h"
#include "toolkit/title_bar.h"
#include "toolkit/transient_messages.h"
#include "toolkit/typography.h"

#include <QLabel>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

QString titleFor(const std::optional<qint64> &breedId)
{
    return breedId ? QStringLiteral("Edit Breed") : QStringLiteral("New Breed");
}

std::optional<QString> absentWhenEmpty(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

BreedDetails::BreedDetails(DatabaseHelper &database, std::optional<Breed> breed, QWidget *parent)
    : QWidget(parent), m_database(database), _titleBar(new TitleBar)
{
    setObjectName(QStringLiteral("breedDetails"));
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_titleBar);
    layout->addWidget(buildForm(), 1);

    if (breed) {
        _breedId = breed->id;
        _nameController->setText(breed->name);
        _descriptionController->setText(breed->description.value_or(QString()));
    }
    _titleBar->setTitle(titleFor(_breedId));
    if (_breedId)
        showCustomFieldSection(true);

    auto *save = new QShortcut(QKeySequence::Save, this);
    save->setContext(Qt::WidgetWithChildrenShortcut);
    connect(save, &QShortcut::activated, this,
            [this] { runDetached(_saveBreed(), QStringLiteral("Saving the breed")); });
}

QWidget *BreedDetails::buildForm()
{
    auto *form = new QWidget;
    _formLayout = new QVBoxLayout(form);
    _formLayout->setContentsMargins(16, 16, 16, 16);
    _formLayout->setSpacing(16);

    auto *heading = new QLabel(QStringLiteral("Breed Information"));
    QFont headingFont = Typography::font(Typography::Role::TitleLarge);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    _formLayout->addWidget(heading);

    _nameController = new OutlinedTextField(QStringLiteral("Breed Name *"));
    _nameController->setObjectName(QStringLiteral("breedNameField"));
    _nameController->setValidator([](const QString &text) -> std::optional<QString> {
        if (text.trimmed().isEmpty())
            return QStringLiteral("Breed name is required");
        return std::nullopt;
    });
    _formKey.addField(_nameController);
    _formLayout->addWidget(_nameController);

    _descriptionController = new OutlinedTextField(QStringLiteral("Description"),
                                                   OutlinedTextField::InputKind::MultiLine);
    _descriptionController->setObjectName(QStringLiteral("descriptionField"));
    _descriptionController->setHint(QStringLiteral("Optional description of the breed"));
    _descriptionController->setVisibleLines(3);
    _formLayout->addWidget(_descriptionController);

    _saveButton = new Button(QStringLiteral("Save Breed"));
    _saveButton->setObjectName(QStringLiteral("saveBreedButton"));
    connect(_saveButton, &QPushButton::clicked, this,
            [this] { runDetached(_saveBreed(), QStringLiteral("Saving the breed")); });
    _formLayout->addWidget(_saveButton);
    _formLayout->addStretch();

    auto *scrollArea = new QScrollArea;
    scrollArea->setObjectName(QStringLiteral("breedForm"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(true);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setWidget(form);
    return scrollArea;
}

void BreedDetails::showCustomFieldSection(bool loadFields)
{
    using Start = CustomFieldSection::Start;
    _customFieldSection =
        new CustomFieldSection(m_database, *_breedId, loadFields ? Start::Load : Start::Empty);
    // Below the button, above the stretch that keeps the form at the top.
    _formLayout->insertWidget(_formLayout->count() - 1, _customFieldSection);
    _customFieldSection->placeInTabOrderAfter(_saveButton);
}

QCoro::Task<> BreedDetails::_saveBreed()
{
    // A second press before the first insert has returned its id would insert the breed twice.
    if (_isSaving || !_formKey.validate())
        co_return;

    const Breed breed(_breedId, _nameController->text().trimmed(),
                      absentWhenEmpty(_descriptionController->text().trimmed()));
    auto saved = whileBusy(this, QStringLiteral("Error saving breed: "),
                           m_database.saveRecord(breed), [this](bool busy) { _isSaving = busy; });
    const std::optional<qint64> id = co_await std::move(saved);
    if (!id)
        co_return;
    if (!_breedId) {
        _breedId = id;
        _titleBar->setTitle(titleFor(_breedId));
        showCustomFieldSection(false);
    }
    showTransientMessage(this, QStringLiteral("Breed saved successfully"));
}
