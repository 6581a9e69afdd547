/*
 * Builds a scrolling form for one breed and stores it through the database. The optional breed id
 * tells the two states of the page apart: without it the title announces a new breed and the
 * custom field section is missing, with it the same form edits a stored row. The save button and
 * the save shortcut start the same coroutine, which fills in the id after the first successful
 * save and then switches the title and adds the section.
 */
#include "breed_details.h"

#include "database/database_helper.h"
#include "pages/breed_details/custom_field_section.h"
#include "toolkit/form_column.h"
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

// Keeps "no description" apart from an empty text. The caller trims first, so a description of
// three spaces becomes empty here and is stored as absent; the constructor turns an absent one
// back into an empty field.
std::optional<QString> absentWhenEmpty(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

BreedDetails::BreedDetails(DatabaseHelper &database, std::optional<Breed> breed, QWidget *parent)
    : QWidget(parent), m_database(database), m_titleBar(new TitleBar)
{
    setObjectName(QStringLiteral("breedDetails"));
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar);
    // buildForm() creates the text fields that are filled below, so it has to run before them. The
    // stretch of 1 gives the form all the height the title bar leaves.
    layout->addWidget(buildForm(), 1);

    if (breed) {
        _breedId = breed->id;
        m_nameController->setText(breed->name);
        m_descriptionController->setText(breed->description.value_or(QString()));
    }
    // Both the title and the section depend on the id, which is set just above for an existing
    // breed.
    m_titleBar->setTitle(titleFor(_breedId));
    if (_breedId)
        showCustomFieldSection(true);

    auto *save = new QShortcut(QKeySequence::Save, this);
    // The shortcut answers only while the focus is on this page or one of its children, so the
    // keys do not save the breed from elsewhere in the window.
    save->setContext(Qt::WidgetWithChildrenShortcut);
    connect(save, &QShortcut::activated, this,
            [this] { runDetached(_saveBreed(), QStringLiteral("Saving the breed")); });
}

QWidget *BreedDetails::buildForm()
{
    auto *form = new QWidget;
    m_formLayout = new QVBoxLayout(form);
    m_formLayout->setContentsMargins(16, 16, 16, 16);
    m_formLayout->setSpacing(16);

    auto *heading = new QLabel(QStringLiteral("Breed Information"));
    QFont headingFont = Typography::font(Typography::Role::TitleLarge);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    m_formLayout->addWidget(heading);

    m_nameController = new OutlinedTextField(QStringLiteral("Breed Name *"));
    m_nameController->setObjectName(QStringLiteral("breedNameField"));
    // Trims as _saveBreed() does, so a name of spaces alone is refused instead of being stored
    // empty.
    m_nameController->setValidator([](const QString &text) -> std::optional<QString> {
        if (text.trimmed().isEmpty())
            return QStringLiteral("Breed name is required");
        return std::nullopt;
    });
    // Registers the name with the validator that _saveBreed() asks before it stores anything. The
    // description is optional and is not registered.
    m_formKey.addField(m_nameController);
    m_formLayout->addWidget(m_nameController);

    m_descriptionController = new OutlinedTextField(QStringLiteral("Description"),
                                                    OutlinedTextField::InputKind::MultiLine);
    m_descriptionController->setObjectName(QStringLiteral("descriptionField"));
    m_descriptionController->setHint(QStringLiteral("Optional description of the breed"));
    m_descriptionController->setVisibleLines(3);
    m_formLayout->addWidget(m_descriptionController);

    m_saveButton = new Button(QStringLiteral("Save Breed"));
    m_saveButton->setObjectName(QStringLiteral("saveBreedButton"));
    connect(m_saveButton, &QPushButton::clicked, this,
            [this] { runDetached(_saveBreed(), QStringLiteral("Saving the breed")); });
    m_formLayout->addWidget(m_saveButton);
    // Has to stay the last item of the layout: showCustomFieldSection() inserts just before it.
    m_formLayout->addStretch();

    auto *scrollArea = new QScrollArea;
    scrollArea->setObjectName(QStringLiteral("breedForm"));
    // The keyboard goes to the controls it scrolls, never to the area itself: a stop there would
    // be a nameless one for a screen reader.
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(true);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setWidget(FormColumn::centred(form));
    return scrollArea;
}

// Needs _breedId to be set and runs once per page: from the constructor for a stored breed, or
// after the first save of a new one. A breed just inserted has no fields to read, so that call
// passes false. The form holds five items by then (heading, two fields, button, stretch), so the
// section goes in at index 4 and the stretch moves to 5.
void BreedDetails::showCustomFieldSection(bool loadFields)
{
    using Start = CustomFieldSection::Start;
    m_customFieldSection =
        new CustomFieldSection(m_database, *_breedId, loadFields ? Start::Load : Start::Empty);
    // Below the button, above the stretch that keeps the form at the top.
    m_formLayout->insertWidget(m_formLayout->count() - 1, m_customFieldSection);
    m_customFieldSection->placeInTabOrderAfter(m_saveButton);
}

QCoro::Task<> BreedDetails::_saveBreed()
{
    // A second press before the first insert has returned its id would insert the breed twice.
    if (m_isSaving || !m_formKey.validate())
        co_return;

    // An empty _breedId marks the record as new; after the first save the same line describes the
    // stored row.
    const Breed breed(_breedId, m_nameController->text().trimmed(),
                      absentWhenEmpty(m_descriptionController->text().trimmed()));
    // The callback keeps m_isSaving in step with the running save, which is what turns away a
    // second press at the top.
    auto saved = whileBusy(this, QStringLiteral("Error saving breed: "),
                           m_database.saveRecord(breed), [this](bool busy) { m_isSaving = busy; });
    const std::optional<qint64> id = co_await std::move(saved);
    // Without an id nothing counts as stored: a new breed stays new, and the next save tries the
    // insert again with the text still in the form.
    if (!id)
        co_return;
    // Entered only by the first save of a new breed. Later saves already have the id and must not
    // add a second section.
    if (!_breedId) {
        _breedId = id;
        m_titleBar->setTitle(titleFor(_breedId));
        showCustomFieldSection(false);
    }
    showTransientMessage(this, QStringLiteral("Breed saved successfully"));
}
