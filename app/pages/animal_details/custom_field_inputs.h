#pragma once

#include "database/models/custom_value.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

class CustomField;
class DatabaseHelper;
class DateField;
class QLabel;
class QVBoxLayout;
struct AnimalDetailsState;

// The "Breed Details" of the animal editor: one input per custom field of the chosen breed,
// filled with the animal's stored values. It fills _customFields and _customFieldControllers of
// the editor's state and keeps every edit there; it hides itself while the breed has no fields.
class CustomFieldInputs final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomFieldInputs)

public:
    CustomFieldInputs(DatabaseHelper &database, AnimalDetailsState &state,
                      QWidget *parent = nullptr);

    // Loads the fields of _breedId and the values _animalId holds for them, then replaces the
    // fields, their values and the inputs together; what was typed before is dropped.
    QCoro::Task<> _loadCustomFields();
    // What follows the user's choice of _breedId: the stored values of a saved animal are
    // deleted at once, then the fields of the new breed are loaded.
    QCoro::Task<> breedChanged();

    // Taken when "Save Animal" is pressed, so the save writes what was on screen then.
    QList<CustomValue> valuesToSave() const;

    // The inputs that take the keyboard, top to bottom.
    QList<QWidget *> tabStops() const { return _tabStops; }

signals:
    // The inputs were built anew.
    void inputsChanged();

private:
    QWidget *_buildCustomFieldInput(const CustomField &field);
    QWidget *buildDateInput(qint64 fieldId, const CustomField &field);
    QWidget *buildDropdownInput(qint64 fieldId, const CustomField &field);
    QCoro::Task<> pickDate(qint64 fieldId, DateField *input);
    void showInputs();

    DatabaseHelper &m_database;
    AnimalDetailsState &_state;
    QVBoxLayout *_inputsLayout;
    QList<QWidget *> _tabStops;
};
