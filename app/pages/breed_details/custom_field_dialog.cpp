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
    content->_dialog = dialog;
    dialog->setContent(content);
    dialog->addAnswerButton(QStringLiteral("Cancel"), false);
    Button *save = dialog->addButton(QStringLiteral("Save"));
    save->setObjectName(QStringLiteral("saveFieldButton"));
    connect(save, &QAbstractButton::clicked, content, [content] {
        runDetached(content->_save(), QStringLiteral("Saving the custom field"));
    });
    co_await dialog->exec();
}

CustomFieldDialog::CustomFieldDialog(DatabaseHelper &database, std::optional<CustomField> field,
                                     Setup setup)
    : m_database(database), _field(std::move(field)), _setup(std::move(setup)),
      _nameController(new OutlinedTextField(QStringLiteral("Field Name *"))),
      _typeField(new DropdownField(QStringLiteral("Field Type"))),
      _optionsHeading(makeOptionsHeading()),
      _optionsController(new OutlinedTextField(QString(), OutlinedTextField::InputKind::MultiLine)),
      _includeInPedigree(new QCheckBox(QStringLiteral("Include in Pedigree")))
{
    setObjectName(QStringLiteral("customFieldDialog"));
    // Room for a name and an option of a few words on one line.
    setMinimumWidth(360);
    _nameController->setObjectName(QStringLiteral("fieldNameField"));
    _typeField->setObjectName(QStringLiteral("fieldTypeField"));
    _optionsHeading->setObjectName(QStringLiteral("optionsHeading"));
    _optionsController->setObjectName(QStringLiteral("optionsField"));
    _optionsController->setHint(QStringLiteral("Option 1\nOption 2\nOption 3"));
    _optionsController->setVisibleLines(5);
    _includeInPedigree->setObjectName(QStringLiteral("includeInPedigreeBox"));

    QComboBox *types = _typeField->comboBox();
    for (CustomFieldType type : customFieldTypes)
        types->addItem(customFieldTypeLabel(type), static_cast<int>(type));
    if (_field) {
        _nameController->setText(_field->fieldName);
        types->setCurrentIndex(types->findData(static_cast<int>(_field->fieldType)));
        _optionsController->setText(
            dropdownOptionsText(_field->dropdownOptions.value_or(QStringList())));
        _includeInPedigree->setChecked(_field->includeInPedigree);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (QWidget *item :
         {static_cast<QWidget *>(_nameController), static_cast<QWidget *>(_typeField),
          static_cast<QWidget *>(_optionsHeading), static_cast<QWidget *>(_optionsController),
          static_cast<QWidget *>(_includeInPedigree)})
        layout->addWidget(item);

    showOptionsForType();
    connect(types, &QComboBox::currentIndexChanged, this, &CustomFieldDialog::showOptionsForType);
    if (auto *nameEditor = qobject_cast<QLineEdit *>(_nameController->editor())) {
        connect(nameEditor, &QLineEdit::returnPressed, this,
                [this] { runDetached(_save(), QStringLiteral("Saving the custom field")); });
    }
}

CustomFieldType CustomFieldDialog::chosenType() const
{
    return static_cast<CustomFieldType>(_typeField->comboBox()->currentData().toInt());
}

// Hidden rather than cleared: choosing Dropdown again brings back what the options held.
void CustomFieldDialog::showOptionsForType()
{
    const bool dropdown = chosenType() == CustomFieldType::dropdown;
    _optionsHeading->setVisible(dropdown);
    _optionsController->setVisible(dropdown);
}

QCoro::Task<> CustomFieldDialog::_save()
{
    // A second press must not insert the field twice.
    if (_isSaving)
        co_return;
    // The messages go to the window, which stays when the dialog closes during the save.
    QWidget *window = this->window();

    const QString fieldName = _nameController->text().trimmed();
    if (fieldName.isEmpty()) {
        showTransientMessage(window, QStringLiteral("Field name is required"));
        co_return;
    }
    const CustomFieldType type = chosenType();
    std::optional<QStringList> options;
    if (type == CustomFieldType::dropdown) {
        options = parseDropdownOptions(_optionsController->text());
        const QString unstorable = firstUnstorableOption(*options);
        if (!unstorable.isEmpty()) {
            showTransientMessage(window,
                                 QStringLiteral("The option \"%1\" cannot hold \"|\": put each "
                                                "option on a line of its own")
                                     .arg(unstorable));
            co_return;
        }
    }
    const CustomField definition(_field ? _field->id : std::nullopt, _setup.breedId, fieldName,
                                 type, options, _includeInPedigree->isChecked(),
                                 _field ? _field->displayOrder : _setup.newDisplayOrder());
    const std::function<void()> saved = _setup.saved;

    QPointer self(this);
    auto stored = whileBusy(window, QStringLiteral("Error saving field: "),
                            m_database.saveRecord(definition), [self](bool busy) {
                                if (self)
                                    self->_isSaving = busy;
                            });
    if (!co_await std::move(stored))
        co_return;
    if (self && _dialog)
        _dialog->finish(true);
    if (saved)
        saved();
}
