#pragma once

#include "database/models/animal.h"
#include "database/models/breed.h"
#include "toolkit/form_validator.h"
#include "toolkit/leave_guard.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QWidget>

#include <optional>

class Button;
class CustomFieldInputs;
class DatabaseHelper;
class DateField;
class DropdownField;
class IconButton;
class InbreedingSection;
class OutlinedTextField;
class ParentFields;
class PedigreeActions;
class PhotoSection;
class QRadioButton;
class QScrollArea;
class TitleBar;

// The page on which one animal is created or changed: one scrolling form. The page keeps the
// animal's name, sex, date of birth and breed; its photo, parents, custom field values and
// pedigree file are kept by the parts of the form that show them. "Save Animal" writes the animal
// and the values of its breed's custom fields and closes the page with the result true; "Cancel"
// closes it with none, and so do Escape and the back control once a changed form's edits have
// been given up.
class AnimalDetails final : public QWidget, public LeaveGuard
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnimalDetails)

public:
    // For a stored animal, or for a new one when animal is none, kept in database.
    explicit AnimalDetails(DatabaseHelper &database,
                           const std::optional<Animal> &animal = std::nullopt,
                           QWidget *parent = nullptr);
    ~AnimalDetails() override;

    // The animal as the form holds it now, saved or not: what "Save Animal" and the pedigree's
    // row update write.
    Animal animal() const;
    // Whether the form holds anything that is not stored.
    bool hasChanges() const;
    // An unchanged form may be left at once; a changed one once the user gives its edits up.
    QCoro::Task<bool> mayLeave() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildForm(const std::optional<Animal> &animal);
    QWidget *buildSexBox();
    void updateTitleBar();
    void showDateOfBirth();
    void showBreeds();
    void breedChosen(int index);
    void showBreedChoice();
    void updateTabOrder();
    void savePressed();
    void cancel();
    void leave();

    QCoro::Task<> _loadBreeds();
    QCoro::Task<> _selectDate();
    QCoro::Task<> _saveAnimal();
    QCoro::Task<> changeBreed();
    QCoro::Task<> leaveUnlessKept();

    DatabaseHelper &m_database;
    std::optional<qint64> _animalId;
    QString _name;
    // "u", "m" or "f"; none until the user chooses.
    std::optional<QString> _sex;
    std::optional<QDate> _dateOfBirth;
    std::optional<qint64> _breedId;
    // Every breed, by name in code-unit order, for the breed drop-down.
    QList<Breed> m_breeds;
    bool m_isSaving = false;
    // A breed change waits for the stored values to be counted or for the user's answer; the
    // drop-down's choice when it ends is the one taken.
    bool m_isChangingBreed = false;
    // The animal as stored, or as a new one starts: what the form is compared with.
    std::optional<Animal> m_unchanged;
    // The pedigree stored the form's values; the title says so until they are edited.
    bool m_storedByPedigree = false;
    FormValidator m_formKey;

    TitleBar *m_titleBar;
    IconButton *m_pedigreeButton;
    PedigreeActions *m_pedigreeActions;
    QScrollArea *m_scrollArea;
    OutlinedTextField *m_nameField = nullptr;
    QList<QRadioButton *> m_sexChoices;
    PhotoSection *m_photoSection = nullptr;
    DateField *m_dateOfBirthField = nullptr;
    DropdownField *m_breedField = nullptr;
    CustomFieldInputs *m_customFieldInputs = nullptr;
    ParentFields *m_parentFields = nullptr;
    InbreedingSection *m_inbreedingSection = nullptr;
    Button *m_saveButton = nullptr;
    Button *m_cancelButton = nullptr;
};
