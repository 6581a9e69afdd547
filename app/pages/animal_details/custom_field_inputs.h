#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

class CustomField;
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
    // The value of one field as "Save Animal" writes it.
    struct Value
    {
        qint64 customFieldId;
        QString text;
    };

    explicit CustomFieldInputs(AnimalDetailsState &state, QWidget *parent = nullptr);

    // Loads the fields of _breedId and the values _animalId holds for them, then replaces the
    // fields, their values and the inputs together; what was typed before is dropped.
    QCoro::Task<> _loadCustomFields();
    // What follows the user's choice of _breedId: the stored values of a saved animal are
    // deleted at once, then the fields of the new breed are loaded.
    QCoro::Task<> breedChanged();

    // Taken when "Save Animal" is pressed, so the save writes what was on screen then.
    QList<Value> valuesToSave() const;
    // Writes the values for animalId one statement at a time: trimmed text replaces the stored
    // value, an empty one deletes it. Stops at the first failure, keeping what was written.
    // Needs no page, so a save carries on when its page has been closed.
    static QCoro::Task<> _saveCustomFieldValues(qint64 animalId, QList<Value> values);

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
    void showMessage(const QString &text);

    AnimalDetailsState &_state;
    QVBoxLayout *_inputsLayout;
    QList<QWidget *> _tabStops;
};
