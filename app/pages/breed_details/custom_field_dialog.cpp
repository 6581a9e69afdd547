/*
 * Asks for the definition of one custom field in a modal dialog and stores it. open() builds the
 * dialog around this widget, connects "Save" and waits until the dialog closes. The button and
 * Enter in the name field both start _save(), which checks the input, writes a new record and, on
 * success, closes the dialog and then calls the caller's saved callback. The chosen type decides
 * both whether the options are shown and whether they are stored.
 */
#include "custom_field_dialog.h"

#include "database/database_helper.h"
#include "pages/breed_details/dropdown_options.h"
#include "toolkit/detached_task.h"
#include "toolkit/dropdown_field.h"
#include "toolkit/modal_dialog.h"
#include "toolkit/outlined_text_field.h"
#include "toolkit/page_work.h"
#include "toolkit/theme.h"
#include "toolkit/transient_messages.h"
#include "toolkit/typography.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QLabel *makeOptionsHeading()
{
    auto *heading = new QLabel(QStringLiteral("Dropdown Options (one per line):"));
    heading->setFont(Typography::font(Typography::Role::BodySmall));
    QPalette palette = heading->palette();
    palette.setColor(QPalette::WindowText, Theme::scheme().onSurfaceVariant);
    heading->setPalette(palette);
    return heading;
}

} // namespace

QCoro::Task<> CustomFieldDialog::open(QWidget *anchor, DatabaseHelper &database,
                                      std::optional<CustomField> field, Setup setup)
{
    auto *dialog = new ModalDialog(anchor);
    dialog->setTitle(field ? QStringLiteral("Edit Custom Field")
                           : QStringLiteral("Add Custom Field"));
    auto *content = new CustomFieldDialog(database, std::move(field), std::move(setup));
    // _save() closes the dialog through this pointer, which becomes null by itself once the dialog
    // is destroyed.
    content->m_dialog = dialog;
    dialog->setContent(content);
    dialog->addAnswerButton(QStringLiteral("Cancel"), false);
    // "Cancel" is added with an answer, "Save" as a plain button: its press only starts _save(),
    // which closes the dialog after the record has been stored. A refused name or a failed save
    // therefore leaves the dialog open.
    Button *save = dialog->addButton(QStringLiteral("Save"));
    save->setObjectName(QStringLiteral("saveFieldButton"));
    // With `content` as the context object the connection ends when the content is destroyed, so
    // the lambda cannot run on a dead pointer.
    connect(save, &QAbstractButton::clicked, content, [content] {
        runDetached(content->_save(), QStringLiteral("Saving the custom field"));
    });
    co_await dialog->exec();
}

CustomFieldDialog::CustomFieldDialog(DatabaseHelper &database, std::optional<CustomField> field,
                                     Setup setup)
    : m_database(database), m_field(std::move(field)), m_setup(std::move(setup)),
      m_nameController(new OutlinedTextField(QStringLiteral("Field Name *"))),
      m_typeField(new DropdownField(QStringLiteral("Field Type"))),
      m_optionsHeading(makeOptionsHeading()),
      m_optionsController(
          new OutlinedTextField(QString(), OutlinedTextField::InputKind::MultiLine)),
      m_includeInPedigree(new QCheckBox(QStringLiteral("Include in Pedigree")))
{
    setObjectName(QStringLiteral("customFieldDialog"));
    // Room for a name and an option of a few words on one line.
    setMinimumWidth(360);
    m_nameController->setObjectName(QStringLiteral("fieldNameField"));
    m_typeField->setObjectName(QStringLiteral("fieldTypeField"));
    m_optionsHeading->setObjectName(QStringLiteral("optionsHeading"));
    m_optionsController->setObjectName(QStringLiteral("optionsField"));
    m_optionsController->setHint(QStringLiteral("Option 1\nOption 2\nOption 3"));
    m_optionsController->setVisibleLines(5);
    m_includeInPedigree->setObjectName(QStringLiteral("includeInPedigreeBox"));

    // Each entry carries its type as an int. chosenType() and findData() go by that value, so
    // neither depends on the order or the wording of the labels. For a new field the combo box
    // stays on the first type added.
    QComboBox *types = m_typeField->comboBox();
    for (CustomFieldType type : customFieldTypes)
        types->addItem(customFieldTypeLabel(type), static_cast<int>(type));
    if (m_field) {
        m_nameController->setText(m_field->fieldName);
        types->setCurrentIndex(types->findData(static_cast<int>(m_field->fieldType)));
        // A field without stored options gives an empty list here.
        m_optionsController->setText(
            dropdownOptionsText(m_field->dropdownOptions.value_or(QStringList())));
        m_includeInPedigree->setChecked(m_field->includeInPedigree);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (QWidget *item :
         {static_cast<QWidget *>(m_nameController), static_cast<QWidget *>(m_typeField),
          static_cast<QWidget *>(m_optionsHeading), static_cast<QWidget *>(m_optionsController),
          static_cast<QWidget *>(m_includeInPedigree)})
        layout->addWidget(item);

    // The connection below comes after the initial selection, so this first call has to set the
    // visibility for the type shown at the start.
    showOptionsForType();
    connect(types, &QComboBox::currentIndexChanged, this, &CustomFieldDialog::showOptionsForType);
    // Only a QLineEdit has returnPressed(); for another kind of editor the cast gives null and
    // Enter is left unconnected.
    if (auto *nameEditor = qobject_cast<QLineEdit *>(m_nameController->editor())) {
        connect(nameEditor, &QLineEdit::returnPressed, this,
                [this] { runDetached(_save(), QStringLiteral("Saving the custom field")); });
    }
}

CustomFieldType CustomFieldDialog::chosenType() const
{
    return static_cast<CustomFieldType>(m_typeField->comboBox()->currentData().toInt());
}

// Hidden rather than cleared: choosing Dropdown again brings back what the options held.
void CustomFieldDialog::showOptionsForType()
{
    const bool dropdown = chosenType() == CustomFieldType::dropdown;
    m_optionsHeading->setVisible(dropdown);
    m_optionsController->setVisible(dropdown);
}

// Runs in three stages: check the input, build the record, then store it and wait. A failed check
// returns before anything is written. While it waits the dialog can be closed, so what is needed
// afterwards is held in local variables.
QCoro::Task<> CustomFieldDialog::_save()
{
    // A second press must not insert the field twice.
    if (m_isSaving)
        co_return;
    // The messages go to the window, which stays when the dialog closes during the save.
    QWidget *window = this->window();

    const QString fieldName = m_nameController->text().trimmed();
    if (fieldName.isEmpty()) {
        showTransientMessage(window, QStringLiteral("Field name is required"));
        co_return;
    }
    const CustomFieldType type = chosenType();
    // Stays absent for every type but dropdown. Changing a drop-down to another type therefore
    // stores no options, although the hidden text field still holds them.
    std::optional<QStringList> options;
    if (type == CustomFieldType::dropdown) {
        options = parseDropdownOptions(m_optionsController->text());
        // An empty result means that each option can be stored; otherwise it is the first one that
        // cannot, and the message quotes it.
        const QString unstorable = firstUnstorableOption(*options);
        if (!unstorable.isEmpty()) {
            showTransientMessage(window,
                                 QStringLiteral("The option \"%1\" cannot hold \"|\": put each "
                                                "option on a line of its own")
                                     .arg(unstorable));
            co_return;
        }
    }
    // An edited field keeps its id and its place in the list. A new one has no id and asks for its
    // place only now: with three fields listed in the section it gets 3, after 0, 1 and 2.
    const CustomField definition(m_field ? m_field->id : std::nullopt, m_setup.breedId, fieldName,
                                 type, options, m_includeInPedigree->isChecked(),
                                 m_field ? m_field->displayOrder : m_setup.newDisplayOrder());
    // Copied out of m_setup, since this widget and its members may be gone when the save
    // completes.
    const std::function<void()> saved = m_setup.saved;

    QPointer self(this);
    // The busy callback can also run after the dialog has closed, so it reaches m_isSaving only
    // through the guarded pointer.
    auto stored = whileBusy(window, QStringLiteral("Error saving field: "),
                            m_database.saveRecord(definition), [self](bool busy) {
                                if (self)
                                    self->m_isSaving = busy;
                            });
    if (!co_await std::move(stored))
        co_return;
    // `self` has to be tested first: m_dialog is a member and may be read only while this widget
    // exists.
    if (self && m_dialog)
        m_dialog->finish(true);
    // Outside the check above on purpose: the record has been written, so the caller has to hear
    // of it even when the dialog is gone.
    if (saved)
        saved();
}
