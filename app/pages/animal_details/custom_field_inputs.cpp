#include "pages/animal_details/custom_field_inputs.h"

#include "database/database_helper.h"
#include "database/models/custom_field.h"
#include "pages/animal_details/animal_details_state.h"
#include "toolkit/date_field.h"
#include "toolkit/date_picker_dialog.h"
#include "toolkit/detached_task.h"
#include "toolkit/dropdown_field.h"
#include "toolkit/outlined_text_field.h"
#include "toolkit/page_work.h"
#include "toolkit/transient_messages.h"
#include "toolkit/typography.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <map>
#include <optional>

namespace {

const QString storedDatePattern = QStringLiteral("yyyy-MM-dd");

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

QCoro::Task<FieldsAndValues> readFieldsAndValues(DatabaseHelper &database, qint64 breedId,
                                                 std::optional<qint64> animalId)
{
    FieldsAndValues read;
    read.fields = co_await database.customFields(breedId);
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

CustomFieldInputs::CustomFieldInputs(DatabaseHelper &database, AnimalDetailsState &state,
                                     QWidget *parent)
    : QWidget(parent), m_database(database), _state(state), _inputsLayout(new QVBoxLayout)
{
    setObjectName(QStringLiteral("customFieldInputs"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto *title = new QLabel(QStringLiteral("Breed Details"));
    title->setObjectName(QStringLiteral("breedDetailsTitle"));
    title->setFont(Typography::font(Typography::Role::TitleLarge));
    layout->addWidget(title);
    _inputsLayout->setContentsMargins(0, 0, 0, 0);
    _inputsLayout->setSpacing(16);
    layout->addLayout(_inputsLayout);
    showInputs();
}

QCoro::Task<> CustomFieldInputs::_loadCustomFields()
{
    const std::optional<qint64> breedId = _state._breedId;
    const std::optional<qint64> animalId = _state._animalId;
    if (!breedId) {
        _state._customFields.clear();
        _state._customFieldControllers.clear();
        showInputs();
        co_return;
    }

    auto loaded = whileBusy(this, QStringLiteral("Error loading custom fields: "),
                            readFieldsAndValues(m_database, *breedId, animalId));
    std::optional<FieldsAndValues> read = co_await std::move(loaded);
    // The user may have chosen another breed meanwhile; its own load shows its fields.
    if (!read || _state._breedId != breedId)
        co_return;

    _state._customFields = std::move(read->fields);
    _state._customFieldControllers = std::move(read->values);
    showInputs();
}

QCoro::Task<> CustomFieldInputs::breedChanged()
{
    QPointer self(this);
    if (const std::optional<qint64> animalId = _state._animalId) {
        auto cleared = whileBusy(this, QStringLiteral("Error clearing custom fields: "),
                                 m_database.deleteCustomValues(*animalId));
        // The fields of the new breed load whether or not the values went.
        co_await std::move(cleared);
        if (!self)
            co_return;
    }
    co_await _loadCustomFields();
}

QList<CustomValue> CustomFieldInputs::valuesToSave() const
{
    QList<CustomValue> values;
    for (const CustomField &field : _state._customFields) {
        // Until the fields of a newly chosen breed have loaded, the inputs are the former
        // breed's, whose values the breed change has just deleted.
        if (field.breedId != _state._breedId)
            continue;
        const qint64 id = field.id.value_or(0);
        const auto found = _state._customFieldControllers.find(id);
        values.append(
            {id, found != _state._customFieldControllers.end() ? found->second : QString()});
    }
    return values;
}

void CustomFieldInputs::showInputs()
{
    while (QLayoutItem *item = _inputsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    _tabStops.clear();
    for (const CustomField &field : std::as_const(_state._customFields))
        _inputsLayout->addWidget(_buildCustomFieldInput(field));
    setVisible(!_state._customFields.isEmpty());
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
    case CustomFieldType::text:
    case CustomFieldType::number:
        break;
    }
    using Kind = OutlinedTextField::InputKind;
    auto *input = new OutlinedTextField(
        field.fieldName, field.fieldType == CustomFieldType::number ? Kind::Number : Kind::Plain);
    input->setObjectName(QStringLiteral("customField%1").arg(id));
    input->setText(_state._customFieldControllers[id]);
    connect(input, &OutlinedTextField::textChanged, this,
            [this, id](const QString &text) { _state._customFieldControllers[id] = text; });
    _tabStops.append(input->editor());
    return input;
}

QWidget *CustomFieldInputs::buildDateInput(qint64 fieldId, const CustomField &field)
{
    auto *input = new DateField(field.fieldName);
    input->setObjectName(QStringLiteral("customField%1").arg(fieldId));
    input->setPlaceholder(QStringLiteral("Click to select"));
    input->setDisplayText(dateShown(_state._customFieldControllers[fieldId]));
    connect(input, &QAbstractButton::clicked, this, [this, fieldId, input] {
        runDetached(pickDate(fieldId, input), QStringLiteral("Picking a date"));
    });
    _tabStops.append(input);
    return input;
}

QCoro::Task<> CustomFieldInputs::pickDate(qint64 fieldId, DateField *input)
{
    QPointer field(input);
    const QDate stored =
        QDate::fromString(_state._customFieldControllers[fieldId], storedDatePattern);
    const std::optional<QDate> picked =
        co_await DatePickerDialog::pick(input, stored.isValid() ? stored : QDate::currentDate(),
                                        QDate(1900, 1, 1), QDate(2100, 1, 1));
    // Inputs built anew meanwhile hold freshly loaded values; the pick was for the old ones.
    if (!field || !picked)
        co_return;
    const QString value = picked->toString(storedDatePattern);
    _state._customFieldControllers[fieldId] = value;
    field->setDisplayText(dateShown(value));
}

QWidget *CustomFieldInputs::buildDropdownInput(qint64 fieldId, const CustomField &field)
{
    auto *input = new DropdownField(field.fieldName);
    input->setObjectName(QStringLiteral("customField%1").arg(fieldId));
    QComboBox *comboBox = input->comboBox();
    comboBox->addItem(QStringLiteral("Select..."), QString());
    const QStringList options = field.dropdownOptions.value_or(QStringList());
    for (const QString &option : options)
        comboBox->addItem(option, option);

    const QString value = _state._customFieldControllers[fieldId];
    int shown = value.isEmpty() ? 0 : comboBox->findData(value);
    if (shown < 0) {
        // The options were edited since the value was stored: it stays, and is shown, until
        // the user chooses another entry.
        comboBox->insertItem(1, value, value);
        comboBox->setItemData(1, QStringLiteral("No longer one of the options"), Qt::ToolTipRole);
        shown = 1;
    }
    comboBox->setCurrentIndex(shown);
    connect(comboBox, &QComboBox::activated, this, [this, fieldId, comboBox](int index) {
        _state._customFieldControllers[fieldId] = comboBox->itemData(index).toString();
    });
    _tabStops.append(comboBox);
    return input;
}
