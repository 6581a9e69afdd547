/*
 * Drives the animal editor with simulated clicks, keys and wheel turns and checks how the extra
 * fields of a breed are shown, stored, cleared and kept after failures. A test seeds rows straight
 * into one SQLite database, opens an editor on them, acts, and then compares the widgets with the
 * stored rows. The editor loads and saves asynchronously, so tests poll with the QTRY_ macros for
 * an effect they expect, and let the database work settle first where they expect none. The
 * database stays open for the whole run, so init empties the register before a test and cleanup
 * lifts the write failures a test may have set.
 */
#include "pages/animal_details/animal_details.h"

#include "animal_editor_fixture.h"
#include "database_fixture.h"
#include "database/sqlite_connection.h"
#include "toolkit/date_field.h"
#include "toolkit/dropdown_field.h"
#include "toolkit/modal_dialog.h"
#include "toolkit/outlined_text_field.h"
#include "toolkit/transient_messages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSemaphore>
#include <QWheelEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A breed with one field of every kind, shown in display order (not in order of insertion).
struct Cattle
{
    // These are row ids, of the breed first and then of its fields; values are stored and looked
    // up by field id, not by name.
    qint64 breed;
    qint64 colour;
    qint64 weight;
    qint64 weaned;
    qint64 horns;
};

// Horns is inserted first but has display position 3, so its id comes before those of the other
// fields. A form that ordered its inputs by id would put it on top and fail the order test. No
// values are stored here; a test adds those it needs.
Cattle seedCattle()
{
    Cattle cattle{};
    cattle.breed = insertBreed(QStringLiteral("Angus"));
    // The options are one text split at the bar: "Polled|Horned" gives two entries, which the
    // drop-down lists after its own "Select..." entry.
    cattle.horns = insertField(cattle.breed, QStringLiteral("Horns"), QStringLiteral("dropdown"), 3,
                               QStringLiteral("Polled|Horned"));
    cattle.colour = insertField(cattle.breed, QStringLiteral("Colour"), QStringLiteral("text"), 0);
    cattle.weight =
        insertField(cattle.breed, QStringLiteral("Weight"), QStringLiteral("number"), 1);
    cattle.weaned = insertField(cattle.breed, QStringLiteral("Weaned"), QStringLiteral("date"), 2);
    return cattle;
}

// Gives null if the field has no input yet or one of another class, because qobject_cast turns
// both cases into null. Callers use the result at once, so they first have to wait until the
// fields of the breed are loaded.
OutlinedTextField *textInput(const OpenEditor &open, qint64 field)
{
    return qobject_cast<OutlinedTextField *>(open.customInput(field));
}

// The input of a drop-down field is a DropdownField around the real combo box. The tests need the
// inner box to read entries and send events, and the check keeps comboBox() from being called
// through null.
QComboBox *dropdownInput(const OpenEditor &open, qint64 field)
{
    auto *input = qobject_cast<DropdownField *>(open.customInput(field));
    return input ? input->comboBox() : nullptr;
}

// Null on a missing input or one that is not a date, as with textInput, so a caller has to know
// that the field is loaded.
DateField *dateInput(const OpenEditor &open, qint64 field)
{
    return qobject_cast<DateField *>(open.customInput(field));
}

// Every stored animal and value, column by column: the register as a save may change it.
QStringList registerRows()
{
    QStringList rows;
    for (const char *table : {"Animals", "CustomFieldValues"}) {
        // The fixed order by id lets two snapshots be compared as plain lists: rows that did not
        // change stand at the same place in both.
        const QList<RowMap> stored =
            select(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(QLatin1String(table)));
        for (const RowMap &row : stored) {
            // The table name leads the line, so a row of one table cannot pass for a row of the
            // other. The columns follow, joined with bars.
            QStringList values{QLatin1String(table)};
            // valueText writes a NULL column as "<null>", so a column that goes from a text to
            // NULL changes the snapshot as well.
            for (const QString &column : row.keys())
                values.append(valueText(row, column));
            rows.append(values.join(u'|'));
        }
    }
    return rows;
}

// Replaces the text with key presses, so the field goes through the same edits as under a user's
// hands. With an empty text the last step types nothing and the field is left empty, which is how
// a test clears a value.
void replaceText(OutlinedTextField *input, const QString &text)
{
    input->editor()->setFocus();
    // Without selecting the old text first, Delete would remove one character at most and the new
    // text would be added to the rest.
    QTest::keyClick(input->editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(input->editor(), Qt::Key_Delete);
    QTest::keyClicks(input->editor(), text);
}

} // namespace

// QtTest runs the private slots in the order declared. A slot ending in _data fills the table for
// the test of the same name, which then runs once per row, with init and cleanup around each row.
class TestAnimalCustomFields : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void inputsFollowTheKindAndDisplayOrder();
    void savedValuesAreTrimmedAndEmptyOnesDeleted();
    void valuesOfANewAnimalFollowItsInsert();
    void breedChangeDeletesTheValuesAtOnce();
    void breedChangeAsksFirst_data();
    void breedChangeAsksFirst();
    void wheelOverADropDownScrollsTheForm();
    void failedClearingSaysSoAndLoadsTheNewFields();
    void failedLoadKeepsTheInputs();
    void valuesThatNoLongerFitStayUntilEdited_data();
    void valuesThatNoLongerFitStayUntilEdited();
    void failedLastValueLeavesTheRegisterAsItWas_data();
    void failedLastValueLeavesTheRegisterAsItWas();
    void withoutABreedNoValueIsTouched();
    void saveBeforeTheNewBreedsFieldsLoadWritesNoFormerValues();
    void closingDuringASaveFinishesItQuietly();

private:
    // The database is opened in this folder, and QTemporaryDir deletes it together with the test
    // object, so it lasts for all tests of the run.
    QTemporaryDir m_folder;
};

// Runs once before the first test. If the check on the folder fails, QtTest runs none of the
// tests, so none of them works without a database.
void TestAnimalCustomFields::initTestCase()
{
    QVERIFY(m_folder.isValid());
    openDatabaseIn(m_folder.path());
}

// Also runs before each data row. Tests count rows and compare whole tables, for example exactly
// one animal after a save, which holds only if nothing is left from the row before.
void TestAnimalCustomFields::init()
{
    clearRegister();
}

// Runs after a failed test too. A failing check returns from the test at once and may skip its own
// stopFailing, and the next test would then meet writes that still fail.
void TestAnimalCustomFields::cleanup()
{
    stopFailing();
}

// Three of the four fields get a stored value; Weight gets none, to show that a field without a
// row still has an input, with empty text.
void TestAnimalCustomFields::inputsFollowTheKindAndDisplayOrder()
{
    const Cattle cattle = seedCattle();
    const qint64 id = insertAnimal(QStringLiteral("Bella"), cattle.breed);
    insertValue(id, cattle.colour, QStringLiteral("Red"));
    insertValue(id, cattle.weaned, QStringLiteral("2021-03-05"));
    insertValue(id, cattle.horns, QStringLiteral("Horned"));

    const OpenEditor open = openEditor(storedAnimal(id));

    // The inputs are read below without further waiting, so the section must have appeared first.
    QTRY_VERIFY(open.breedDetails()->isVisible());
    QCOMPARE(open.breedBox()->currentText(), QStringLiteral("Angus"));
    QCOMPARE(open.breedDetails()->findChild<QLabel *>()->text(), QStringLiteral("Breed Details"));
    QCOMPARE(textInput(open, cattle.colour)->text(), QStringLiteral("Red"));
    QCOMPARE(textInput(open, cattle.colour)->label(), QStringLiteral("Colour"));
    QCOMPARE(textInput(open, cattle.weight)->text(), QString());
    QCOMPARE(textInput(open, cattle.weight)->inputKind(), OutlinedTextField::InputKind::Number);
    // Dates are stored year first and shown month first: "2021-03-05" appears as 03/05/2021, the
    // fifth of March.
    QCOMPARE(dateInput(open, cattle.weaned)->displayText(), QStringLiteral("03/05/2021"));
    QCOMPARE(dateInput(open, cattle.weaned)->label(), QStringLiteral("Weaned"));
    QComboBox *horns = dropdownInput(open, cattle.horns);
    QCOMPARE(horns->currentText(), QStringLiteral("Horned"));
    QStringList entries;
    for (int index = 0; index < horns->count(); ++index)
        entries.append(horns->itemText(index));
    // "Select..." stands for no value and comes before the real options, which keep the order of
    // the stored text.
    QCOMPARE(entries, (QStringList{QStringLiteral("Select..."), QStringLiteral("Polled"),
                                   QStringLiteral("Horned")}));

    // The inputs may sit in different parents, where their own y values could not be compared.
    // Mapping the top left corner into the page gives one scale for all of them.
    const auto top = [&](qint64 field) {
        QWidget *input = open.customInput(field);
        return input->mapTo(open.page, QPoint()).y();
    };
    QVERIFY(top(cattle.colour) < top(cattle.weight));
    QVERIFY(top(cattle.weight) < top(cattle.weaned));
    QVERIFY(top(cattle.weaned) < top(cattle.horns));
    // With the three comparisons above, these two put the whole section between the breed box and
    // the save button.
    QVERIFY(open.breedBox()->mapTo(open.page, QPoint()).y() < top(cattle.colour));
    QVERIFY(top(cattle.horns) < open.saveButton()->mapTo(open.page, QPoint()).y());
}

// Gives each kind of field a different change. "Red" becomes "Black Baldy" after trimming, three
// spaces trim to nothing and delete the 450, Weaned gets its first row, and "Select..." deletes
// "Horned". Four stored rows, with the Hump, therefore end as three.
void TestAnimalCustomFields::savedValuesAreTrimmedAndEmptyOnesDeleted()
{
    const Cattle cattle = seedCattle();
    const qint64 id = insertAnimal(QStringLiteral("Bella"), cattle.breed);
    insertValue(id, cattle.colour, QStringLiteral("Red"));
    insertValue(id, cattle.weight, QStringLiteral("450"));
    insertValue(id, cattle.horns, QStringLiteral("Horned"));
    // A value of a field of another breed is neither shown nor touched.
    const qint64 otherBreed = insertBreed(QStringLiteral("Zebu"));
    const qint64 hump = insertField(otherBreed, QStringLiteral("Hump"), QStringLiteral("text"), 0);
    insertValue(id, hump, QStringLiteral("Large"));
    const OpenEditor open = openEditor(storedAnimal(id));
    QTRY_VERIFY(open.customInput(cattle.horns));

    replaceText(textInput(open, cattle.colour), QStringLiteral("  Black Baldy \t"));
    replaceText(textInput(open, cattle.weight), QStringLiteral("   "));
    // The year 1901 is within the range of a custom date, which starts at 1900; the picker for a
    // date of birth starts at 2000 and would not offer it.
    QVERIFY(open.pickDate(dateInput(open, cattle.weaned), QDate(1901, 2, 3)));
    QCOMPARE(dateInput(open, cattle.weaned)->displayText(), QStringLiteral("02/03/1901"));
    open.chooseEntry(dropdownInput(open, cattle.horns), QStringLiteral("Select..."));
    open.save();

    QTRY_VERIFY(open.result->isFinished());
    // The page ends with true after a save and with an empty QVariant after it is cancelled, so
    // this tells the two ways of closing apart.
    QCOMPARE(open.result->value(), QVariant(true));
    const QMap<qint64, QString> expected{{cattle.colour, QStringLiteral("Black Baldy")},
                                         {cattle.weaned, QStringLiteral("1901-02-03")},
                                         {hump, QStringLiteral("Large")}};
    QCOMPARE(storedValues(id), expected);

    // Saving the same values again leaves one row per field.
    const OpenEditor again = openEditor(storedAnimal(id));
    // Waiting for the trimmed text makes sure that the stored values are in the inputs before the
    // second save reads them.
    QTRY_COMPARE(again.customInputText(cattle.colour), QStringLiteral("Black Baldy"));
    again.save();
    QTRY_VERIFY(again.result->isFinished());
    QCOMPARE(storedValues(id), expected);
    // storedValues is a map by field, in which two rows for one field would fall together. The raw
    // row count shows such a duplicate.
    QCOMPARE(select(QStringLiteral("SELECT * FROM CustomFieldValues")).size(), 3);
}

// Values refer to the id of their animal, and a new animal has none until its row is inserted. The
// test therefore checks that values typed before the first save end up under the id that this save
// creates.
void TestAnimalCustomFields::valuesOfANewAnimalFollowItsInsert()
{
    const Cattle cattle = seedCattle();
    insertBreed(QStringLiteral("Calves"));
    const OpenEditor open = openEditor();
    // The three entries are "No Breed", "Angus" and "Calves"; the box must hold them before a
    // breed can be chosen by name.
    QTRY_COMPARE(open.breedEntries().size(), 3);

    // A breed without fields has no section; one with fields shows it; "No Breed" removes it.
    open.chooseBreed(QStringLiteral("Calves"));
    settleDatabaseWork(); // the load of no fields shows nothing new to wait for
    QVERIFY(!open.breedDetails()->isVisible());
    open.chooseBreed(QStringLiteral("Angus"));
    QTRY_VERIFY(open.breedDetails()->isVisible());
    // This text has to be lost when the breed is given up. No question is expected on the way, as
    // nothing is stored yet for a new animal.
    QTest::keyClicks(textInput(open, cattle.colour)->editor(), QStringLiteral("Dun"));
    open.chooseBreed(QStringLiteral("No Breed"));
    QTRY_VERIFY(!open.breedDetails()->isVisible());
    open.chooseBreed(QStringLiteral("Angus"));
    QTRY_VERIFY(open.customInput(cattle.colour));
    // Coming back to Angus builds empty inputs; "Dun" must not return from the first visit.
    QCOMPARE(textInput(open, cattle.colour)->text(), QString());

    QTest::keyClicks(textInput(open, cattle.colour)->editor(), QStringLiteral("Red"));
    open.chooseEntry(dropdownInput(open, cattle.horns), QStringLiteral("Polled"));
    open.fillIn(QStringLiteral("Bella"), QStringLiteral("Female"), QDate(2021, 3, 5));
    open.save();

    QTRY_VERIFY(open.result->isFinished());
    const QList<RowMap> rows = select(QStringLiteral("SELECT id, breedId FROM Animals"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(valueText(rows.first(), QStringLiteral("breedId")), QString::number(cattle.breed));
    // The value is a variant, and std::get takes its integer alternative; for any other type it
    // would throw instead of giving a wrong id.
    const qint64 id = std::get<qint64>(rows.first().value(QStringLiteral("id")));
    // Weight and Weaned were left alone and get no rows: an empty input is not stored as an empty
    // text.
    QCOMPARE(storedValues(id), (QMap<qint64, QString>{{cattle.colour, QStringLiteral("Red")},
                                                      {cattle.horns, QStringLiteral("Polled")}}));
}

// The values go when the question is answered, not when the page is saved. Cancelling the page
// afterwards does not bring them back.
void TestAnimalCustomFields::breedChangeDeletesTheValuesAtOnce()
{
    const Cattle cattle = seedCattle();
    const qint64 zebu = insertBreed(QStringLiteral("Zebu"));
    const qint64 hump = insertField(zebu, QStringLiteral("Hump"), QStringLiteral("text"), 0);
    const qint64 id = insertAnimal(QStringLiteral("Bella"), cattle.breed);
    insertValue(id, cattle.colour, QStringLiteral("Red"));
    // Bella holds a Hump value although her breed is Angus. The change must delete this one too,
    // or the new input for Hump would open with "Large" in it.
    insertValue(id, hump, QStringLiteral("Large"));
    const OpenEditor open = openEditor(storedAnimal(id));
    QTRY_COMPARE(open.customInputText(cattle.colour), QStringLiteral("Red"));

    // Choosing the breed it has already deletes nothing.
    open.chooseBreed(QStringLiteral("Angus"));
    settleDatabaseWork();
    QCOMPARE(storedValues(id).size(), 2);

    open.chooseBreed(QStringLiteral("Zebu"));
    QTRY_VERIFY(open.question());
    QVERIFY(open.answer(QStringLiteral("Change Breed")));
    QTRY_VERIFY(storedValues(id).isEmpty());
    QTRY_VERIFY(open.customInput(hump));
    QCOMPARE(open.customInputText(hump), QString());
    QVERIFY(!open.customInput(cattle.colour));

    // No question is answered this time: the first change left no stored value that this one could
    // delete.
    open.chooseBreed(QStringLiteral("Angus"));
    QTRY_VERIFY(open.customInput(cattle.colour));
    QCOMPARE(open.customInputText(cattle.colour), QString());

    QTest::mouseClick(open.cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(open.result->isFinished());
    QCOMPARE(open.result->value(), QVariant());
    // The breed is written with the save, which never came, so the row still says Angus while its
    // values are already gone.
    QCOMPARE(storedAnimal(id).breedId, std::optional(cattle.breed));
    QVERIFY(storedValues(id).isEmpty());
}

// Six ways to move the choice, each with both answers, make twelve rows.
void TestAnimalCustomFields::breedChangeAsksFirst_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("change");

    for (const bool change : {false, true}) {
        const char *answer = change ? ", changed" : ", called off";
        // The tag joins the way and the answer, as in "Down, called off", which keeps the tags
        // apart in the report and lets one row be run by name.
        const auto row = [answer](const char *way) -> QTestData & {
            return QTest::newRow(qPrintable(QLatin1StringView(way) + QLatin1StringView(answer)));
        };
        // The box lists "No Breed", "Angus", "Zebu" and starts at Angus. Down and PageDown
        // therefore reach Zebu, while Up and PageUp reach "No Breed".
        row("Down") << QStringLiteral("Down") << QStringLiteral("Zebu") << change;
        row("Up") << QStringLiteral("Up") << QStringLiteral("No Breed") << change;
        row("PageDown") << QStringLiteral("PageDown") << QStringLiteral("Zebu") << change;
        row("PageUp") << QStringLiteral("PageUp") << QStringLiteral("No Breed") << change;
        // A letter typed into the closed box jumps to the entry that begins with it, here from "z"
        // to "Zebu" whatever the case.
        row("typed letter") << QStringLiteral("z") << QStringLiteral("Zebu") << change;
        row("popup click") << QStringLiteral("popup") << QStringLiteral("Zebu") << change;
    }
}

// However the closed or open drop-down changes its choice, stored breed details are deleted
// only after the user says so.
void TestAnimalCustomFields::breedChangeAsksFirst()
{
    QFETCH(QString, way);
    QFETCH(QString, chosen);
    QFETCH(bool, change);
    const Cattle cattle = seedCattle();
    const qint64 zebu = insertBreed(QStringLiteral("Zebu"));
    const qint64 hump = insertField(zebu, QStringLiteral("Hump"), QStringLiteral("text"), 0);
    const qint64 id = insertAnimal(QStringLiteral("Bella"), cattle.breed);
    // Two values are stored because the question names their number, which is compared further
    // down.
    insertValue(id, cattle.colour, QStringLiteral("Red"));
    insertValue(id, cattle.horns, QStringLiteral("Horned"));
    const OpenEditor open = openEditor(storedAnimal(id));
    QTRY_COMPARE(open.customInputText(cattle.colour), QStringLiteral("Red"));
    QComboBox *box = open.breedBox();
    box->setFocus();

    const QMap<QString, Qt::Key> keys{{QStringLiteral("Down"), Qt::Key_Down},
                                      {QStringLiteral("Up"), Qt::Key_Up},
                                      {QStringLiteral("PageDown"), Qt::Key_PageDown},
                                      {QStringLiteral("PageUp"), Qt::Key_PageUp}};
    // Only four of the ways are names of keys. "popup" has its own branch, and anything else is
    // typed as text.
    if (keys.contains(way)) {
        QTest::keyClick(box, keys.value(way));
    } else if (way == QLatin1StringView("popup")) {
        box->showPopup();
        QAbstractItemView *list = box->view();
        QTRY_VERIFY(list->isVisible());
        // visualRect gives the entry's place in coordinates of the viewport, so the click below
        // goes to the viewport and not to the list itself.
        const QRect entry = list->visualRect(list->model()->index(box->findText(chosen), 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
        // The offscreen platform leaves no window active after a popup, as a desktop would.
        QTRY_VERIFY(!list->isVisible());
        open.stack->activateWindow();
        // Without an active window QApplication::focusWidget gives null, and the wait for the
        // focused button below would run out.
        QVERIFY(QTest::qWaitForWindowActive(open.stack.get()));
    } else {
        QTest::keyClicks(box, way);
    }

    QTRY_VERIFY(open.question());
    QCOMPARE(open.question()->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(),
             QStringLiteral("Change breed?"));
    QCOMPARE(open.question()->findChild<QLabel *>(QStringLiteral("dialogText"))->text(),
             QStringLiteral("The breed details of this animal (2 values) will be deleted."));
    QPushButton *focused = nullptr;
    // The macro evaluates its expression again at each poll, so the assignment inside it leaves
    // the button in the variable as soon as the dialog has taken the focus.
    QTRY_VERIFY((focused = qobject_cast<QPushButton *>(QApplication::focusWidget())));
    QCOMPARE(focused->text(), QStringLiteral("Cancel"));
    if (change)
        QVERIFY(open.answer(QStringLiteral("Change Breed")));
    else
        QTest::keyClick(focused, Qt::Key_Return); // the safe answer takes Enter
    QTRY_VERIFY(!open.question());

    if (!change) {
        // The box had already moved to the new entry when the question came up, so calling off has
        // to move it back.
        QTRY_COMPARE(box->currentText(), QStringLiteral("Angus"));
        resultOf(testDatabase().animal(0)); // a deletion started by the answer has run by now
        QCOMPARE(storedValues(id).size(), 2);
        QCOMPARE(open.customInputText(cattle.colour), QStringLiteral("Red"));
        // The editor's own copy of the animal must have gone back as well, or a later save would
        // store the breed that was called off.
        QCOMPARE(open.page->animal().breedId, std::optional(cattle.breed));
        return;
    }
    QTRY_VERIFY(storedValues(id).isEmpty());
    QCOMPARE(box->currentText(), chosen);
    if (chosen == QLatin1StringView("Zebu")) {
        QTRY_VERIFY(open.customInput(hump));
        QCOMPARE(open.page->animal().breedId, std::optional(zebu));
    } else {
        QTRY_VERIFY(!open.breedDetails()->isVisible());
        QCOMPARE(open.page->animal().breedId, std::nullopt);
    }
    // Nothing is stored any more that a further change could delete: no question.
    QTest::keyClick(box, Qt::Key_Down);
    resultOf(testDatabase().animal(0));
    // From "No Breed" the key moves on to Angus, a change that would ask if a value were still
    // stored.
    QVERIFY(!open.question());
}

// A combo box normally takes the wheel to change its choice, even while closed. In a long form
// that would change a breed in passing, so here the turn has to reach the scroll area.
void TestAnimalCustomFields::wheelOverADropDownScrollsTheForm()
{
    const Cattle cattle = seedCattle();
    insertBreed(QStringLiteral("Zebu"));
    const qint64 id = insertAnimal(QStringLiteral("Bella"), cattle.breed);
    insertValue(id, cattle.horns, QStringLiteral("Horned"));
    const OpenEditor open = openEditor(storedAnimal(id));
    QTRY_COMPARE(open.customInputText(cattle.horns), QStringLiteral("Horned"));
    // The small window makes the form taller than its view; without that there would be nothing to
    // scroll.
    open.stack->resize(480, 400);
    QScrollBar *scrollBar = open.page->findChild<QScrollArea *>()->verticalScrollBar();
    QTRY_VERIFY(scrollBar->maximum() > 0);

    for (QComboBox *box : {open.breedBox(), dropdownInput(open, cattle.horns)}) {
        const QPoint centre = box->rect().center();
        // The angle of -120 is one notch of a common wheel, turned down. On a plain combo box it
        // would choose the next entry, here Zebu.
        QWheelEvent wheel(centre, box->mapToGlobal(centre), {}, QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        const int before = scrollBar->value();
        QApplication::sendEvent(box, &wheel);
        // The second condition is for a bar that is already at its end, where a further notch
        // cannot raise the value.
        QVERIFY(scrollBar->value() > before || scrollBar->value() == scrollBar->maximum());
    }

    settleDatabaseWork(); // a breed chosen by mistake would have deleted the values by now
    QCOMPARE(open.breedBox()->currentText(), QStringLiteral("Angus"));
    QCOMPARE(open.customInputText(cattle.horns), QStringLiteral("Horned"));
    QCOMPARE(storedValues(id).size(), 1);
}

void TestAnimalCustomFields::failedClearingSaysSoAndLoadsTheNewFields()
{
    const Cattle cattle = seedCattle();
    const qint64 zebu = insertBreed(QStringLiteral("Zebu"));
    const qint64 hump = insertField(zebu, QStringLiteral("Hump"), QStringLiteral("text"), 0);
    const qint64 id = insertAnimal(QStringLiteral("Bella"), cattle.breed);
    insertValue(id, cattle.colour, QStringLiteral("Red"));
    const OpenEditor open = openEditor(storedAnimal(id));
    QTRY_VERIFY(open.customInput(cattle.colour));
    // The spy starts after the editor has loaded, so the single message counted below comes from
    // the change of breed.
    QSignalSpy shown(open.messages(), &TransientMessages::messageShown);
    // The failure is set on deletes alone: the load of the new breed's fields still works, which
    // lets the test see both outcomes side by side.
    failEvery(QStringLiteral("DELETE ON CustomFieldValues"));

    open.chooseBreed(QStringLiteral("Zebu"));
    QTRY_VERIFY(open.question());
    QVERIFY(open.answer(QStringLiteral("Change Breed")));

    QTRY_COMPARE(shown.count(), 1);
    const QString message = shown.at(0).at(0).toString();
    QVERIFY2(message.startsWith(QStringLiteral("Error clearing custom fields: ")),
             qPrintable(message));
    QVERIFY(message.contains(QStringLiteral("the disk is full")));
    QTRY_VERIFY(open.customInput(hump));
    // "Red" is still stored although the form already shows the fields of Zebu.
    QCOMPARE(storedValues(id).size(), 1);
}

void TestAnimalCustomFields::failedLoadKeepsTheInputs()
{
    const Cattle cattle = seedCattle();
    const qint64 zebu = insertBreed(QStringLiteral("Zebu"));
    insertField(zebu, QStringLiteral("Hump"), QStringLiteral("text"), 0);
    // A new animal has no stored values, so changing its breed asks nothing and goes straight to
    // the load.
    const OpenEditor open = openEditor();
    QTRY_COMPARE(open.breedEntries().size(), 3);
    open.chooseBreed(QStringLiteral("Angus"));
    QTRY_VERIFY(open.customInput(cattle.colour));
    QTest::keyClicks(textInput(open, cattle.colour)->editor(), QStringLiteral("Red"));
    QSignalSpy shown(open.messages(), &TransientMessages::messageShown);
    // With the table renamed, the query for the fields fails, while the breeds already listed in
    // the box stay usable.
    execute(QStringLiteral("ALTER TABLE CustomFields RENAME TO HiddenFields"));

    open.chooseBreed(QStringLiteral("Zebu"));

    QTRY_COMPARE(shown.count(), 1);
    // The name is put back before the message is checked, because a failing check returns at once
    // and the tests after this one use the same table.
    execute(QStringLiteral("ALTER TABLE HiddenFields RENAME TO CustomFields"));
    const QString message = shown.at(0).at(0).toString();
    QVERIFY2(message.startsWith(QStringLiteral("Error loading custom fields: ")),
             qPrintable(message));
    // The input of the former breed is still there with its typed text; a failed load must not
    // leave the user with an empty section.
    QCOMPARE(open.customInputText(cattle.colour), QStringLiteral("Red"));
}

// Each row stores a text that its input cannot offer: "late spring" is no date, and "Roan" is not
// among the options "Red|Black".
void TestAnimalCustomFields::valuesThatNoLongerFitStayUntilEdited_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("stored");

    QTest::newRow("date that is no date") << "date"
                                          << "late spring";
    QTest::newRow("option since removed") << "dropdown"
                                          << "Roan";
}

// Opens the animal twice. The first save changes nothing and has to keep the odd text; the second
// follows an edit and has to replace it.
void TestAnimalCustomFields::valuesThatNoLongerFitStayUntilEdited()
{
    QFETCH(QString, kind);
    QFETCH(QString, stored);
    const qint64 breed = insertBreed(QStringLiteral("Angus"));
    const qint64 field =
        insertField(breed, QStringLiteral("Changed"), kind, 0, QStringLiteral("Red|Black"));
    const qint64 id = insertAnimal(QStringLiteral("Bella"), breed);
    insertValue(id, field, stored);

    const OpenEditor open = openEditor(storedAnimal(id));
    QTRY_VERIFY(open.customInput(field));
    QCOMPARE(open.customInputText(field), stored);
    open.save();
    QTRY_VERIFY(open.result->isFinished());
    // An input that had quietly turned the unknown text into an empty one would have deleted the
    // row with this save.
    QCOMPARE(storedValues(id).value(field), stored);

    // Edited, it takes the new value; a date picker starts at today's date.
    const OpenEditor again = openEditor(storedAnimal(id));
    QTRY_VERIFY(again.customInput(field));
    QString edited;
    if (kind == QStringLiteral("date")) {
        QTest::mouseClick(dateInput(again, field), Qt::LeftButton);
        auto *calendar = qobject_cast<QCalendarWidget *>(again.openPicker());
        QVERIFY(calendar);
        QCOMPARE(calendar->selectedDate(), QDate::currentDate());
        QCOMPARE(calendar->minimumDate(), QDate(1900, 1, 1));
        QCOMPARE(calendar->maximumDate(), QDate(2100, 1, 1));
        // Escape closes the picker without a choice, so that pickDate below does not find one
        // already open.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!again.openPicker());
        QVERIFY(again.pickDate(dateInput(again, field), QDate(2020, 6, 1)));
        edited = QStringLiteral("2020-06-01");
    } else {
        again.chooseEntry(dropdownInput(again, field), QStringLiteral("Black"));
        edited = QStringLiteral("Black");
    }
    again.save();
    QTRY_VERIFY(again.result->isFinished());
    QCOMPARE(storedValues(id).value(field), edited);
}

// The same failure is met once by an insert of the animal and once by an update.
void TestAnimalCustomFields::failedLastValueLeavesTheRegisterAsItWas_data()
{
    QTest::addColumn<bool>("stored");

    QTest::newRow("new animal") << false;
    QTest::newRow("stored animal") << true;
}

// The name, Colour and Weight are written before the last value fails. All of it has to be undone,
// so that the register never holds half a save.
void TestAnimalCustomFields::failedLastValueLeavesTheRegisterAsItWas()
{
    QFETCH(bool, stored);
    const Cattle cattle = seedCattle();
    std::optional<Animal> animal;
    if (stored) {
        const qint64 id = insertAnimal(QStringLiteral("Bella"), cattle.breed);
        insertValue(id, cattle.colour, QStringLiteral("Red"));
        insertValue(id, cattle.weight, QStringLiteral("450"));
        insertValue(id, cattle.horns, QStringLiteral("Horned"));
        animal = storedAnimal(id);
    }
    // The snapshot is taken before the editor opens, so a write at any later point would show in
    // the comparison.
    const QStringList before = registerRows();
    const OpenEditor open = openEditor(animal);
    QTRY_COMPARE(open.breedEntries().size(), 2);
    // A stored animal brings its breed, sex and date along; a new one needs them first, or
    // validation would stop the save before any write.
    if (!stored) {
        open.chooseBreed(QStringLiteral("Angus"));
        open.fillIn(QStringLiteral("Bella"), QStringLiteral("Female"), QDate(2021, 3, 5));
    }
    QTRY_VERIFY(open.customInput(cattle.horns));
    replaceText(open.nameField(), QStringLiteral("Bella B"));
    replaceText(textInput(open, cattle.colour), QStringLiteral("Black"));
    // Emptying Weight makes the save of a stored animal delete a row, so undoing it has to restore
    // a deletion as well as changed texts.
    replaceText(textInput(open, cattle.weight), QString());
    open.chooseEntry(dropdownInput(open, cattle.horns), QStringLiteral("Polled"));
    QSignalSpy shown(open.messages(), &TransientMessages::messageShown);
    // Horns comes last in display order: its value is the last thing the save writes.
    failEvery(QStringLiteral("INSERT ON CustomFieldValues WHEN NEW.customFieldId = %1")
                  .arg(cattle.horns));

    open.save();

    QTRY_COMPARE(shown.count(), 1);
    const QString message = shown.at(0).at(0).toString();
    QVERIFY2(message.startsWith(QStringLiteral("Error saving animal: ")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("the disk is full")), qPrintable(message));
    QVERIFY(open.isOpen());
    // The title shows whether the editor still takes the animal for a new one. After a failed
    // insert it must, since there is no row to update.
    QCOMPARE(open.title(), stored ? QStringLiteral("Edit Animal") : QStringLiteral("New Animal"));
    QCOMPARE(registerRows(), before);

    // Once the write works again, the same press saves the animal and all its values.
    stopFailing();
    open.save();

    QTRY_VERIFY(open.result->isFinished());
    // One animal in both cases: the second press inserts the new animal once, or updates the
    // stored one.
    QCOMPARE(animalCount(), 1);
    const qint64 id = std::get<qint64>(
        select(QStringLiteral("SELECT id FROM Animals")).first().value(QStringLiteral("id")));
    QCOMPARE(storedAnimal(id).name, QStringLiteral("Bella B"));
    QCOMPARE(storedValues(id), (QMap<qint64, QString>{{cattle.colour, QStringLiteral("Black")},
                                                      {cattle.horns, QStringLiteral("Polled")}}));
}

// A value can be stored for an animal that has no breed. The form has no input for it, and a save
// must not read the missing input as an empty value to delete.
void TestAnimalCustomFields::withoutABreedNoValueIsTouched()
{
    const Cattle cattle = seedCattle();
    const qint64 id = insertAnimal(QStringLiteral("Bella"));
    insertValue(id, cattle.colour, QStringLiteral("Red"));
    const OpenEditor open = openEditor(storedAnimal(id));
    // Waiting for the two entries shows that the breeds are loaded, so the section is not just
    // hidden because the load is still running.
    QTRY_COMPARE(open.breedEntries().size(), 2);
    QVERIFY(!open.breedDetails()->isVisible());

    open.save();

    QTRY_VERIFY(open.result->isFinished());
    QCOMPARE(storedValues(id), (QMap<qint64, QString>{{cattle.colour, QStringLiteral("Red")}}));
}

// Covers the moment when the animal already has its new breed while the inputs may still be those
// of the old one, with "Red" in Colour.
void TestAnimalCustomFields::saveBeforeTheNewBreedsFieldsLoadWritesNoFormerValues()
{
    const Cattle cattle = seedCattle();
    const qint64 zebu = insertBreed(QStringLiteral("Zebu"));
    const qint64 id = insertAnimal(QStringLiteral("Bella"), cattle.breed);
    insertValue(id, cattle.colour, QStringLiteral("Red"));
    const OpenEditor open = openEditor(storedAnimal(id));
    QTRY_COMPARE(open.customInputText(cattle.colour), QStringLiteral("Red"));

    open.chooseBreed(QStringLiteral("Zebu"));
    QTRY_VERIFY(open.question());
    QVERIFY(open.answer(QStringLiteral("Change Breed")));
    // Waits for the breed of the animal and for nothing else, so the save can come before the
    // fields of Zebu are loaded.
    QTRY_COMPARE(open.page->animal().breedId, std::optional(zebu));
    open.save();

    QTRY_VERIFY(open.result->isFinished());
    QCOMPARE(storedAnimal(id).breedId, std::optional(zebu));
    // "Red" was deleted by the change of breed; a save that read the former inputs would have
    // written it back.
    QVERIFY(storedValues(id).isEmpty());
}

void TestAnimalCustomFields::closingDuringASaveFinishesItQuietly()
{
    const Cattle cattle = seedCattle();
    const OpenEditor open = openEditor();
    QTRY_COMPARE(open.breedEntries().size(), 2);
    open.chooseBreed(QStringLiteral("Angus"));
    QTRY_VERIFY(open.customInput(cattle.colour));
    QTest::keyClicks(textInput(open, cattle.colour)->editor(), QStringLiteral("Red"));
    open.fillIn(QStringLiteral("Bella"), QStringLiteral("Female"), QDate(2021, 3, 5));
    // The comparison at the end is against this count, since messages shown up to here are not
    // what the test is about.
    const qsizetype messagesBefore = open.shown->count();
    // The worker is held until the page is closed, so that the save is still under way then
    // however quickly it would otherwise finish.
    const auto gate = std::make_shared<QSemaphore>();
    (void)resultOf(testDatabase().db()).run([gate](SqliteConnection &) { gate->acquire(); });

    // The write is queued behind the held worker, so the page is cancelled while the save is still
    // waiting.
    open.save();
    QTest::mouseClick(open.cancelButton(), Qt::LeftButton);
    // The lambda on the worker shares ownership of the semaphore, which therefore stays valid even
    // if this function has returned by the time it is acquired.
    gate->release();

    QTRY_VERIFY(open.result->isFinished());
    QCOMPARE(open.result->value(), QVariant());
    // The save outlives the page: both the animal and its value arrive, though the page has
    // already ended with an empty result.
    QTRY_COMPARE(select(QStringLiteral("SELECT * FROM CustomFieldValues")).size(), 1);
    const qint64 id = std::get<qint64>(
        select(QStringLiteral("SELECT id FROM Animals")).first().value(QStringLiteral("id")));
    QCOMPARE(storedValues(id), (QMap<qint64, QString>{{cattle.colour, QStringLiteral("Red")}}));
    QCOMPARE(open.shown->count(), messagesBefore);
    QCOMPARE(open.stack->depth(), 0);
}

// QTEST_MAIN supplies a main with a QApplication, which widgets need. The moc file is included
// after the class because a Q_OBJECT class defined in a .cpp file gets its meta-object code that
// way.
QTEST_MAIN(TestAnimalCustomFields)
#include "tst_animal_custom_fields.moc"
