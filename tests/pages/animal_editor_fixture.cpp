/*
 * Opens the animal editor in a real window and drives it with simulated clicks and keys, while SQL
 * helpers prepare and read back the rows around it. openEditor() needs a register opened
 * beforehand, because it hands testDatabase() to the page. The finders look widgets up by object
 * name or type each time they are called, so they follow a page that rebuilds its inputs, and
 * yield null for a missing widget. The storage helpers bypass the editor, which lets a test
 * compare what was saved with what was shown.
 */
#include "animal_editor_fixture.h"

#include "database_fixture.h"
#include "pages/animal_details/parent_search_field.h"
#include "toolkit/date_field.h"
#include "toolkit/dropdown_field.h"
#include "toolkit/modal_dialog.h"
#include "toolkit/outlined_text_field.h"
#include "toolkit/title_bar.h"
#include "toolkit/transient_messages.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <stdexcept>

// A dialog that has been closed or hidden may still be a child of the stack, so both states are
// checked before one is returned.
ModalDialog *OpenEditor::question() const
{
    for (ModalDialog *dialog : stack->findChildren<ModalDialog *>()) {
        if (dialog->isOpen() && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Also false when no dialog is open. The label must match the button's text exactly, and true
// means that the click was sent, not that its effects are complete.
bool OpenEditor::answer(const QString &button) const
{
    ModalDialog *dialog = question();
    if (!dialog)
        return false;
    for (QPushButton *candidate : dialog->findChildren<QPushButton *>()) {
        if (candidate->text() == button) {
            QTest::mouseClick(candidate, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

QString OpenEditor::title() const
{
    // Needs a living page: the QPointer turns null once the page is deleted, so read the title
    // before the editor closes.
    return page->findChild<TitleBar *>()->title();
}

OutlinedTextField *OpenEditor::nameField() const
{
    return page->findChild<OutlinedTextField *>(QStringLiteral("nameField"));
}

QRadioButton *OpenEditor::sexChoice(const QString &label) const
{
    // The label becomes part of the object name, so its spelling and case must match.
    return page->findChild<QRadioButton *>(QStringLiteral("sex") + label);
}

DateField *OpenEditor::dateOfBirthField() const
{
    return page->findChild<DateField *>(QStringLiteral("dateOfBirthField"));
}

QComboBox *OpenEditor::breedBox() const
{
    return page->findChild<DropdownField *>(QStringLiteral("breedField"))->comboBox();
}

QStringList OpenEditor::breedEntries() const
{
    QStringList entries;
    for (int index = 0; index < breedBox()->count(); ++index)
        entries.append(breedBox()->itemText(index));
    return entries;
}

QAbstractButton *OpenEditor::saveButton() const
{
    return page->findChild<QAbstractButton *>(QStringLiteral("saveAnimalButton"));
}

QAbstractButton *OpenEditor::cancelButton() const
{
    return page->findChild<QAbstractButton *>(QStringLiteral("cancelButton"));
}

TransientMessages *OpenEditor::messages() const
{
    // Looked up through the stack and not the page, so messages can still be read after the editor
    // has closed.
    return TransientMessages::of(stack.get());
}

QWidget *OpenEditor::breedDetails() const
{
    return page->findChild<QWidget *>(QStringLiteral("customFieldInputs"));
}

QWidget *OpenEditor::customInput(qint64 fieldId) const
{
    // Field 7 is found as "customField7".
    return page->findChild<QWidget *>(QStringLiteral("customField%1").arg(fieldId));
}

// Tries the three kinds of input in turn. A null input fails each cast as well and ends at "<no
// input>", which a test can tell from an input that is merely empty.
QString OpenEditor::customInputText(qint64 fieldId) const
{
    QWidget *input = customInput(fieldId);
    if (auto *text = qobject_cast<OutlinedTextField *>(input))
        return text->text();
    if (auto *date = qobject_cast<DateField *>(input))
        return date->displayText();
    if (auto *dropdown = qobject_cast<DropdownField *>(input))
        return dropdown->comboBox()->currentText();
    return QStringLiteral("<no input>");
}

ParentSearchField *OpenEditor::parentField(const QString &parentField) const
{
    return page->findChild<ParentSearchField *>(parentField);
}

OutlinedTextField *OpenEditor::parentText(const QString &parentField) const
{
    // The parameter hides the method of the same name, so this-> is needed to call it. The parent
    // field must exist, as the result is used unchecked.
    return this->parentField(parentField)->findChild<OutlinedTextField *>();
}

QListWidget *OpenEditor::parentResults(const QString &parentField) const
{
    return this->parentField(parentField)->findChild<QListWidget *>();
}

void OpenEditor::typeName(const QString &text) const
{
    // Nothing is cleared first: in an editor with a name already filled in, the keys add to that
    // text.
    QTest::keyClicks(nameField()->editor(), text);
}

void OpenEditor::chooseBreed(const QString &name) const
{
    chooseEntry(breedBox(), name);
}

void OpenEditor::chooseEntry(QComboBox *box, const QString &text) const
{
    const int index = box->findText(text);
    // A failed check leaves only this helper; the calling test goes on with the old choice but is
    // marked as failed.
    QVERIFY2(index >= 0, qPrintable(text));
    // What a click on an entry of the open list does.
    box->setCurrentIndex(index);
    // QComboBox sends activated only for a user's choice, not for setCurrentIndex(), so it is sent
    // by hand. Without it, code listening for activated would miss the choice.
    emit box->activated(index);
}

// The calendar's presence under the stack serves as the sign that a picker is open; pickDate()
// relies on this at both ends.
QWidget *OpenEditor::openPicker() const
{
    return stack->findChild<QCalendarWidget *>(QStringLiteral("datePickerCalendar"));
}

bool OpenEditor::pickDate(QAbstractButton *field, QDate date) const
{
    // On the calendar icon at the right of the box: the text takes clicks for typing.
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 24, 36));
    // Looked for right after the click without waiting, so the picker has to be created while the
    // click is handled.
    auto *calendar = qobject_cast<QCalendarWidget *>(openPicker());
    if (!calendar)
        return false;
    calendar->setSelectedDate(date);
    const auto buttons = stack->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        // Other dialogs may hold a hidden "OK" button, hence the check for visibility.
        if (button->text() == QStringLiteral("OK") && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            // Waits up to five seconds for the calendar to be gone, so that later clicks do not
            // land on a closing picker.
            return QTest::qWaitFor([this] { return !openPicker(); }, 5000);
        }
    }
    return false;
}

// Returns right after the click; a test must wait for the outcome itself, for example through
// result or shown.
void OpenEditor::save() const
{
    QTest::mouseClick(saveButton(), Qt::LeftButton);
}

// Meant for an empty name field, because typeName() does not clear it.
void OpenEditor::fillIn(const QString &name, const QString &sex, QDate dateOfBirth) const
{
    typeName(name);
    QTest::mouseClick(sexChoice(sex), Qt::LeftButton);
    QVERIFY(pickDate(dateOfBirthField(), dateOfBirth));
}

OpenEditor openEditor(const std::optional<Animal> &animal)
{
    OpenEditor open;
    open.stack = std::make_unique<NavigationStack>(new QWidget);
    open.stack->resize(1280, 720);
    open.stack->show();
    open.stack->activateWindow();
    // Throws where a test would use QVERIFY: that macro returns without a value, which a function
    // returning OpenEditor cannot do.
    if (!QTest::qWaitForWindowActive(open.stack.get()))
        throw std::runtime_error("the editor's window did not become active");
    open.messages()->setTimeScale(0.01);
    // Created before the page, so messages sent while the editor opens are counted too.
    open.shown = std::make_unique<QSignalSpy>(open.messages(), &TransientMessages::messageShown);
    open.page = new AnimalDetails(testDatabase(), animal);
    // The call is kept so that a test can later read what the page returned when it closed.
    open.result = std::make_unique<AsyncCall<QVariant>>(open.stack->push(open.page));
    return open;
}

namespace {

// Takes the highest id for the newest, so it must run straight after an insert that did not choose
// its own id. The table name is pasted in because SQL cannot bind identifiers; on an empty table
// max(id) is null and std::get throws.
qint64 lastId(const QString &table)
{
    return std::get<qint64>(select(QStringLiteral("SELECT max(id) AS id FROM %1").arg(table))
                                .first()
                                .value(QStringLiteral("id")));
}

} // namespace

qint64 insertBreed(const QString &name)
{
    execute(QStringLiteral("INSERT INTO Breeds (name) VALUES (?)"), {name});
    return lastId(QStringLiteral("Breeds"));
}

qint64 insertField(qint64 breedId, const QString &name, const QString &type, int displayOrder,
                   const QString &options)
{
    // Empty options are stored as a default SqlValue instead of an empty text, so a field without
    // options differs from one with blank options.
    execute(QStringLiteral("INSERT INTO CustomFields (breedId, fieldName, fieldType,"
                           " dropdownOptions, displayOrder) VALUES (?, ?, ?, ?, ?)"),
            {breedId, name, type, options.isEmpty() ? SqlValue() : SqlValue(options),
             qint64(displayOrder)});
    return lastId(QStringLiteral("CustomFields"));
}

qint64 insertAnimal(const QString &name, const SqlValue &breedId, qint64 sireId, qint64 damId,
                    const QString &sex)
{
    // The date of birth is fixed at 2 January 2020, and a parent id of 0 means none.
    execute(QStringLiteral("INSERT INTO Animals (name, sex, dateOfBirth, sireId, damId, breedId)"
                           " VALUES (?, ?, '2020-01-02T00:00:00.000', ?, ?, ?)"),
            {name, sex, sireId, damId, breedId});
    return lastId(QStringLiteral("Animals"));
}

void insertValue(qint64 animalId, qint64 fieldId, const QString &value)
{
    execute(QStringLiteral(
                "INSERT INTO CustomFieldValues (animalId, customFieldId, value) VALUES (?, ?, ?)"),
            {animalId, fieldId, value});
}

Animal storedAnimal(qint64 id)
{
    // value(0) gives an empty row for an unknown id, where first() on an empty list would be
    // invalid.
    return Animal::fromMap(
        select(QStringLiteral("SELECT * FROM Animals WHERE id = ?"), {id}).value(0));
}

// Keyed by field, so if an animal had two rows for one field, the one read later would remain. A
// stored null reads as "<null>".
QMap<qint64, QString> storedValues(qint64 animalId)
{
    QMap<qint64, QString> values;
    const QList<RowMap> rows = select(
        QStringLiteral("SELECT customFieldId, value FROM CustomFieldValues WHERE animalId = ?"),
        {animalId});
    for (const RowMap &row : rows)
        values.insert(std::get<qint64>(row.value(QStringLiteral("customFieldId"))),
                      valueText(row, QStringLiteral("value")));
    return values;
}

int animalCount()
{
    // count(*) yields one row even for an empty table, so first() is valid here.
    return int(std::get<qint64>(select(QStringLiteral("SELECT count(*) AS n FROM Animals"))
                                    .first()
                                    .value(QStringLiteral("n"))));
}

// The trigger lives in the connection's temporary schema and leaves the database file's own schema
// alone. It fires per row, so a statement that touches no row still succeeds. Its name is fixed:
// call stopFailing() before setting up another event.
void failEvery(const QString &event)
{
    execute(QStringLiteral("CREATE TEMP TRIGGER FailingWrite BEFORE %1"
                           " BEGIN SELECT RAISE(ABORT, 'the disk is full'); END")
                .arg(event));
}

void stopFailing()
{
    // IF EXISTS lets a test call this in its clean-up even when no trigger was set.
    execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.FailingWrite"));
}
