#pragma once

#include "database/models/animal.h"
#include "pages/animal_details/animal_details.h"
#include "toolkit/navigation_stack.h"

#include "async_call.h"

#include <QDate>
#include <QPointer>
#include <QSignalSpy>
#include <QVariant>

#include <memory>
#include <optional>

class DateField;
class ModalDialog;
class OutlinedTextField;
class ParentSearchField;
class QAbstractButton;
class QComboBox;
class QListWidget;
class QRadioButton;
class TransientMessages;

// The animal editor as the list opens it: pushed on a navigation stack above a home page.
struct OpenEditor
{
    std::unique_ptr<NavigationStack> stack;
    QPointer<AnimalDetails> page;
    std::unique_ptr<AsyncCall<QVariant>> result;
    // Every transient message since the editor was opened.
    std::unique_ptr<QSignalSpy> shown;

    bool isOpen() const { return page && stack->currentPage() == page; }
    QString title() const;
    OutlinedTextField *nameField() const;
    QRadioButton *sexChoice(const QString &label) const;
    DateField *dateOfBirthField() const;
    QComboBox *breedBox() const;
    QStringList breedEntries() const;
    QAbstractButton *saveButton() const;
    QAbstractButton *cancelButton() const;
    TransientMessages *messages() const;
    QWidget *breedDetails() const;
    // The input of a custom field (an OutlinedTextField, DateField or DropdownField).
    QWidget *customInput(qint64 fieldId) const;
    QString customInputText(qint64 fieldId) const;
    // The parent field "sireField" or "damField", its text field, and the list under it.
    ParentSearchField *parentField(const QString &parentField) const;
    OutlinedTextField *parentText(const QString &parentField) const;
    QListWidget *parentResults(const QString &parentField) const;

    void typeName(const QString &text) const;
    // Chooses the entry with this text in the breed drop-down, as a click would.
    void chooseBreed(const QString &name) const;
    void chooseEntry(QComboBox *box, const QString &text) const;
    // Clicks field, picks date in the picker and confirms it with "OK".
    bool pickDate(QAbstractButton *field, QDate date) const;
    QWidget *openPicker() const;
    void save() const;
    // The dialog open over the editor's window, or null.
    ModalDialog *question() const;
    // The text of its button with this label, pressed as a click would; false when it has none.
    bool answer(const QString &button) const;
    // Name, sex and date of birth: what a save needs.
    void fillIn(const QString &name, const QString &sex, QDate dateOfBirth) const;
};

OpenEditor openEditor(const std::optional<Animal> &animal = std::nullopt);

// Statements around the editor's tables.
qint64 insertBreed(const QString &name);
qint64 insertField(qint64 breedId, const QString &name, const QString &type, int displayOrder,
                   const QString &options = {});
qint64 insertAnimal(const QString &name, const SqlValue &breedId = {}, qint64 sireId = 0,
                    qint64 damId = 0, const QString &sex = QStringLiteral("f"));
void insertValue(qint64 animalId, qint64 fieldId, const QString &value);
Animal storedAnimal(qint64 id);
// customFieldId to value of the animal's stored values.
QMap<qint64, QString> storedValues(qint64 animalId);
int animalCount();
// A temporary trigger that makes every `event` (for example "INSERT ON Animals") fail.
void failEvery(const QString &event);
void stopFailing();
