/*
 * Builds one input for each custom field of a breed and keeps what is entered, by field id, in its
 * stored form. A first load and a breed change both note the breed and then go through
 * showFieldsOf, which reads fields and values and has showInputs replace the widgets. Inputs write
 * their edits into m_values, and valuesToSave reads from there, not from the widgets; validate
 * comes before it, so that a date still being typed is read. m_breedId is the breed last asked for
 * and m_fields are those last loaded, so the two can differ while a load runs.
 */
#include "pages/animal_details/custom_field_inputs.h"

#include "database/database_helper.h"
#include "database/models/custom_field.h"
#include "toolkit/date_field.h"
#include "toolkit/date_picker_dialog.h"
#include "toolkit/detached_task.h"
#include "toolkit/dropdown_field.h"
#include "toolkit/outlined_text_field.h"
#include "toolkit/page_work.h"
#include "toolkit/transient_messages.h"
#include "toolkit/typography.h"

#include <QComboBox>
#include <QLineEdit>
#include <QDate>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <map>
#include <optional>

namespace {

// The form dates are kept in, apart from the one shown: 2021-03-05 is displayed as 03/05/2021.
const QString storedDatePattern = QStringLiteral("yyyy-MM-dd");
// The dates a date field offers and takes.
const QDate firstDate(1900, 1, 1);
const QDate lastDate(2100, 1, 1);

// A value of a field whose kind has since become "date" may not read as a date; it is shown
// as stored until a date is picked.
QString dateShown(const QString &value)
{
    const QDate date = QDate::fromString(value, storedDatePattern);
    return date.isValid() ? date.toString(QStringLiteral("MM/dd/yyyy")) : value;
}

// The fields of a breed in display order, and the value the animal holds for each, by field id
// (empty for none).
struct FieldsAndValues
{
    QList<CustomField> fields;
    std::map<qint64, QString> values;
};

// Reads the fields first, then the animal's values, and matches them by field id. A new animal has
// no id, so its fields all start empty.
QCoro::Task<FieldsAndValues> readFieldsAndValues(DatabaseHelper &database, qint64 breedId,
                                                 std::optional<qint64> animalId)
{
    FieldsAndValues read;
    read.fields = co_await database.customFields(breedId);
    // Every field gets an entry before the stored values are read; the loop below fills only these
    // entries, so a value left from another breed's field is dropped.
    for (const CustomField &field : std::as_const(read.fields))
        read.values[field.id.value()] = QString();
    if (animalId) {
        const QList<CustomValue> stored = co_await database.customValues(*animalId);
        for (const CustomValue &value : stored) {
            if (const auto found = read.values.find(value.customFieldId);
                found != read.values.end())
                found->second = value.text;
        }
    }
    co_return read;
}

} // namespace

CustomFieldInputs::CustomFieldInputs(DatabaseHelper &database, QWidget *parent)
    : QWidget(parent), m_database(database), m_inputsLayout(new QVBoxLayout)
{
    setObjectName(QStringLiteral("customFieldInputs"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto *title = new QLabel(QStringLiteral("Breed Details"));
    title->setObjectName(QStringLiteral("breedDetailsTitle"));
    title->setFont(Typography::font(Typography::Role::TitleLarge));
    layout->addWidget(title);
    m_inputsLayout->setContentsMargins(0, 0, 0, 0);
    m_inputsLayout->setSpacing(16);
    layout->addLayout(m_inputsLayout);
    // There are no fields yet, so this hides the whole section, title included.
    showInputs();
}

// Unlike breedChanged, this leaves the animal's stored values alone, so they appear in the inputs.
QCoro::Task<> CustomFieldInputs::_loadCustomFields(std::optional<qint64> breedId,
                                                   std::optional<qint64> animalId)
{
    m_breedId = breedId;
    return showFieldsOf(breedId, animalId);
}

QCoro::Task<> CustomFieldInputs::breedChanged(std::optional<qint64> breedId,
                                              std::optional<qint64> animalId)
{
    QPointer self(this);
    // Set before anything is awaited: from here on valuesToSave skips the former breed's fields,
    // and a load still running for another breed is discarded when it ends.
    m_breedId = breedId;
    if (animalId) {
        auto cleared = whileBusy(this, QStringLiteral("Error clearing custom fields: "),
                                 m_database.deleteCustomValues(*animalId));
        // The fields of the new breed load whether or not the values went.
        co_await std::move(cleared);
        // The widget may be deleted during the wait, and the members must not be touched then.
        if (!self)
            co_return;
    }
    co_await showFieldsOf(breedId, animalId);
}

// Replaces the fields and values together, and only after a complete read; a failed one leaves the
// former inputs in place. If breed 3 and then breed 5 is chosen, the load for 3 finds m_breedId at
// 5 and changes nothing.
QCoro::Task<> CustomFieldInputs::showFieldsOf(std::optional<qint64> breedId,
                                              std::optional<qint64> animalId)
{
    if (!breedId) {
        m_fields.clear();
        m_values.clear();
        m_loadedValues.clear();
        showInputs();
        co_return;
    }

    auto loaded = whileBusy(this, QStringLiteral("Error loading custom fields: "),
                            readFieldsAndValues(m_database, *breedId, animalId));
    std::optional<FieldsAndValues> read = co_await std::move(loaded);
    // The user may have chosen another breed meanwhile; its own load shows its fields.
    if (!read || m_breedId != breedId)
        co_return;

    m_fields = std::move(read->fields);
    m_values = std::move(read->values);
    // Edits go to m_values alone, so this copy stays as the values were read.
    m_loadedValues = m_values;
    showInputs();
}

// A field left blank is included with an empty text, not left out.
QList<CustomValue> CustomFieldInputs::valuesToSave() const
{
    QList<CustomValue> values;
    for (const CustomField &field : m_fields) {
        // Until the fields of a newly chosen breed have loaded, the inputs are the former
        // breed's, whose values the breed change has just deleted.
        if (field.breedId != m_breedId)
            continue;
        const qint64 id = field.id.value_or(0);
        const auto found = m_values.find(id);
        values.append({id, found != m_values.end() ? found->second : QString()});
    }
    return values;
}

bool CustomFieldInputs::validate()
{
    bool allRead = true;
    // The input is validated before allRead is looked at; the other way round, && would skip the
    // inputs after the first bad date and their messages would not show.
    for (DateField *input : std::as_const(m_dateInputs))
        allRead = input->validate() && allRead;
    return allRead;
}

void CustomFieldInputs::showInputs()
{
    // Deleting a layout item does not delete its widget, so both are deleted here. The widget goes
    // at once, which is how pickDate notices that its input was replaced.
    while (QLayoutItem *item = m_inputsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Both lists point to the widgets just deleted, and the builders below append to them again.
    m_tabStops.clear();
    m_dateInputs.clear();
    for (const CustomField &field : std::as_const(m_fields))
        m_inputsLayout->addWidget(_buildCustomFieldInput(field));
    setVisible(!m_fields.isEmpty());
    // Comes last, because the page reacts by looking up the new drop-downs and tab stops.
    emit inputsChanged();
}

QWidget *CustomFieldInputs::_buildCustomFieldInput(const CustomField &field)
{
    const qint64 id = field.id.value_or(0);
    switch (field.fieldType) {
    case CustomFieldType::date:
        return buildDateInput(id, field);
    case CustomFieldType::dropdown:
        return buildDropdownInput(id, field);
    // Text and number share the code after the switch and differ only in the kind of input.
    case CustomFieldType::text:
    case CustomFieldType::number:
        break;
    }
    using Kind = OutlinedTextField::InputKind;
    auto *input = new OutlinedTextField(
        field.fieldName, field.fieldType == CustomFieldType::number ? Kind::Number : Kind::Plain);
    input->setObjectName(QStringLiteral("customField%1").arg(id));
    input->setText(m_values[id]);
    connect(input, &OutlinedTextField::textChanged, this,
            [this, id](const QString &text) { m_values[id] = text; });
    m_tabStops.append(input->editor());
    return input;
}

QWidget *CustomFieldInputs::buildDateInput(qint64 fieldId, const CustomField &field)
{
    auto *input = new DateField(field.fieldName);
    input->setObjectName(QStringLiteral("customField%1").arg(fieldId));
    input->setPlaceholder(QStringLiteral("MM/DD/YYYY"));
    input->setRange(firstDate, lastDate);
    input->setDisplayText(dateShown(m_values[fieldId]));
    connect(input, &DateField::dateEdited, this, [this, fieldId](QDate date) {
        // An emptied or unreadable date is kept as an empty value.
        m_values[fieldId] = date.isValid() ? date.toString(storedDatePattern) : QString();
    });
    m_dateInputs.append(input);
    m_tabStops.append(input->editor());
    connect(input, &QAbstractButton::clicked, this, [this, fieldId, input] {
        runDetached(pickDate(fieldId, input), QStringLiteral("Picking a date"));
    });
    return input;
}

// Opens at the stored date, or at today's when the value does not read as one. Cancelling changes
// nothing.
QCoro::Task<> CustomFieldInputs::pickDate(qint64 fieldId, DateField *input)
{
    // The input is a child of this widget, so while it lives, m_values can be used too.
    QPointer field(input);
    const QDate stored = QDate::fromString(m_values[fieldId], storedDatePattern);
    const std::optional<QDate> picked = co_await DatePickerDialog::pick(
        input, stored.isValid() ? stored : QDate::currentDate(), firstDate, lastDate);
    // Inputs built anew meanwhile hold freshly loaded values; the pick was for the old ones.
    if (!field || !picked)
        co_return;
    const QString value = picked->toString(storedDatePattern);
    m_values[fieldId] = value;
    field->setDisplayText(dateShown(value));
}

QWidget *CustomFieldInputs::buildDropdownInput(qint64 fieldId, const CustomField &field)
{
    auto *input = new DropdownField(field.fieldName);
    input->setObjectName(QStringLiteral("customField%1").arg(fieldId));
    QComboBox *comboBox = input->comboBox();
    // Its data is the empty string, so choosing it clears the value.
    comboBox->addItem(QStringLiteral("Select..."), QString());
    const QStringList options = field.dropdownOptions.value_or(QStringList());
    for (const QString &option : options)
        comboBox->addItem(option, option);

    const QString value = m_values[fieldId];
    // findData gives -1 for a value not among the options. With options A and B and the stored
    // value C, the list becomes "Select...", C, A, B, with C shown.
    int shown = value.isEmpty() ? 0 : comboBox->findData(value);
    if (shown < 0) {
        // The options were edited since the value was stored: it stays, and is shown, until
        // the user chooses another entry.
        comboBox->insertItem(1, value, value);
        comboBox->setItemData(1, QStringLiteral("No longer one of the options"), Qt::ToolTipRole);
        shown = 1;
    }
    comboBox->setCurrentIndex(shown);
    // Sent for the user's choices only, not for setCurrentIndex above, so showing a value does not
    // rewrite it.
    connect(comboBox, &QComboBox::activated, this, [this, fieldId, comboBox](int index) {
        m_values[fieldId] = comboBox->itemData(index).toString();
    });
    m_tabStops.append(comboBox);
    return input;
}
