#pragma once

#include "database/models/breed.h"
#include "toolkit/form_validator.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class Button;
class CustomFieldSection;
class DatabaseHelper;
class OutlinedTextField;
class QVBoxLayout;
class TitleBar;

// The breed editor: the breed's name and description and, once the breed is stored, its custom
// fields. A new breed is saved without leaving the page; from its first save on the page edits
// that row and shows the custom field section. Leaving drops unsaved edits without asking.
class BreedDetails final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BreedDetails)

public:
    // Edits `breed`, or starts a new breed without one.
    explicit BreedDetails(DatabaseHelper &database, std::optional<Breed> breed = std::nullopt,
                          QWidget *parent = nullptr);

    std::optional<qint64> breedId() const { return _breedId; }

private:
    QWidget *buildForm();
    void showCustomFieldSection(bool loadFields);
    QCoro::Task<> _saveBreed();

    DatabaseHelper &m_database;
    std::optional<qint64> _breedId;
    bool m_isSaving = false;

    TitleBar *m_titleBar;
    QVBoxLayout *m_formLayout = nullptr;
    OutlinedTextField *m_nameController = nullptr;
    OutlinedTextField *m_descriptionController = nullptr;
    Button *m_saveButton = nullptr;
    CustomFieldSection *m_customFieldSection = nullptr;
    FormValidator m_formKey;
};
