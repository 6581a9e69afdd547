#pragma once

#include "database/models/custom_field.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class DatabaseHelper;
class DropdownField;
class ModalDialog;
class OutlinedTextField;
class QCheckBox;
class QLabel;

// The dialog in which a custom field of a breed is defined or changed: its name, its kind, the
// options of a drop-down, and whether its value is printed on pedigrees. It works on its own
// copy of these; nothing is written before "Save", and a failed save keeps the dialog open
// with everything typed. "Cancel", Escape and a click beside the dialog close it unsaved.
class CustomFieldDialog final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomFieldDialog)

public:
    struct Setup
    {
        qint64 breedId;
        // The display order of a new field, asked when it is saved: the number of fields the
        // breed editor lists at that moment.
        std::function<qint64()> newDisplayOrder;
        // Called once a definition has been written, also when the dialog was closed while
        // its save ran.
        std::function<void()> saved;
    };

    // Opens the dialog over the window of `anchor`, for `field` or, without one, for a new
    // field of the breed, which it saves into database. Completes when the dialog closes.
    static QCoro::Task<> open(QWidget *anchor, DatabaseHelper &database,
                              std::optional<CustomField> field, Setup setup);

private:
    CustomFieldDialog(DatabaseHelper &database, std::optional<CustomField> field, Setup setup);

    CustomFieldType chosenType() const;
    void showOptionsForType();
    QCoro::Task<> _save();

    DatabaseHelper &m_database;
    std::optional<CustomField> m_field;
    Setup m_setup;
    QPointer<ModalDialog> m_dialog;
    bool m_isSaving = false;

    OutlinedTextField *m_nameController;
    DropdownField *m_typeField;
    QLabel *m_optionsHeading;
    OutlinedTextField *m_optionsController;
    QCheckBox *m_includeInPedigree;
};
