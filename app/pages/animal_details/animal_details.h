#pragma once

#include "pages/animal_details/animal_details_state.h"
#include "toolkit/form_validator.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>

class Button;
class CustomFieldInputs;
class DatabaseHelper;
class DateField;
class DropdownField;
class IconButton;
class OutlinedTextField;
class ParentSearchField;
class PedigreeActions;
class PhotoSection;
class QRadioButton;
class QScrollArea;
class TitleBar;

// The page on which one animal is created or changed: one scrolling form over the editor's
// state. "Save Animal" writes the animal and the values of its breed's custom fields and closes
// the page with the result true; "Cancel" and the back control close it with none.
class AnimalDetails final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnimalDetails)

public:
    // For a stored animal, or for a new one when animal is none, kept in database.
    explicit AnimalDetails(DatabaseHelper &database,
                           const std::optional<Animal> &animal = std::nullopt,
                           QWidget *parent = nullptr);
    ~AnimalDetails() override;

    const AnimalDetailsState &state() const { return _state; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildForm();
    QWidget *buildSexBox();
    void updateTitleBar();
    void showDateOfBirth();
    void showBreeds();
    void breedChosen(int index);
    void updateTabOrder();
    void savePressed();
    void cancel();

    QCoro::Task<> _loadBreeds();
    QCoro::Task<> _selectDate();
    QCoro::Task<> _saveAnimal();

    // One parent field over the state, offering animals of sex: id set when an entry is
    // chosen, text and results mirrored as they change.
    ParentSearchField *_buildSearchableDropdown(const QString &label,
                                                qint64 AnimalDetailsState::*parentId,
                                                QString AnimalDetailsState::*searchText,
                                                QList<Animal> AnimalDetailsState::*results,
                                                const QString &sex);
    QCoro::Task<> _loadInitialParentNames();

    DatabaseHelper &m_database;
    AnimalDetailsState _state;
    bool _isSaving = false;
    FormValidator _formKey;

    TitleBar *_titleBar;
    PedigreeActions *_pedigreeActions;
    IconButton *_pedigreeButton;
    QScrollArea *_scrollArea;
    OutlinedTextField *_nameField = nullptr;
    QList<QRadioButton *> _sexChoices;
    PhotoSection *_photoSection = nullptr;
    DateField *_dateOfBirthField = nullptr;
    DropdownField *_breedField = nullptr;
    CustomFieldInputs *_customFieldInputs = nullptr;
    ParentSearchField *_sireField = nullptr;
    ParentSearchField *_damField = nullptr;
    Button *_saveButton = nullptr;
    Button *_cancelButton = nullptr;
};
