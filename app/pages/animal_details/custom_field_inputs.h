#pragma once

#include "database/models/custom_field.h"
#include "database/models/custom_value.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <map>
#include <optional>

class DatabaseHelper;
class DateField;
class QVBoxLayout;

// The "Breed Details" of the animal editor: one input per custom field of the chosen breed,
// filled with the animal's stored values, which it keeps with every edit until the save takes
// them. It hides itself while the breed has no fields.
class CustomFieldInputs final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomFieldInputs)

public:
    explicit CustomFieldInputs(DatabaseHelper &database, QWidget *parent = nullptr);

    // Loads the fields of breedId and the values animalId holds for them, then replaces the
    // fields, their values and the inputs together; what was typed before is dropped.
    QCoro::Task<> _loadCustomFields(std::optional<qint64> breedId, std::optional<qint64> animalId);
    // What follows the user's choice of breedId: the stored values of a saved animal are
    // deleted at once, then the fields of the new breed are loaded.
    QCoro::Task<> breedChanged(std::optional<qint64> breedId, std::optional<qint64> animalId);

    // Taken when "Save Animal" is pressed, so the save writes what was on screen then.
    QList<CustomValue> valuesToSave() const;
    // Reads the dates being typed; false, with the message under each, when one does not read.
    bool validate();

    // The inputs that take the keyboard, top to bottom.
    QList<QWidget *> tabStops() const { return m_tabStops; }

    // Whether a value has been edited since the inputs were filled.
    bool hasChanges() const { return m_values != m_loadedValues; }

signals:
    // The inputs were built anew.
    void inputsChanged();

private:
    QWidget *_buildCustomFieldInput(const CustomField &field);
    QWidget *buildDateInput(qint64 fieldId, const CustomField &field);
    QWidget *buildDropdownInput(qint64 fieldId, const CustomField &field);
    QCoro::Task<> pickDate(qint64 fieldId, DateField *input);
    // Shows the fields of breedId once read, unless another breed has been chosen meanwhile.
    QCoro::Task<> showFieldsOf(std::optional<qint64> breedId, std::optional<qint64> animalId);
    void showInputs();

    DatabaseHelper &m_database;
    // The breed whose fields were asked for last.
    std::optional<qint64> m_breedId;
    // Its fields in display order once loaded, and the value being edited for each, by field
    // id, in its stored form (empty for none).
    QList<CustomField> m_fields;
    std::map<qint64, QString> m_values;
    std::map<qint64, QString> m_loadedValues;
    QVBoxLayout *m_inputsLayout;
    QList<QWidget *> m_tabStops;
    QList<DateField *> m_dateInputs;
};
