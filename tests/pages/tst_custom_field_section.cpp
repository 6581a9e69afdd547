/*
 * Tests the custom field section of the breed editor as a breeder uses it: fields are added,
 * edited and deleted through its cards and dialogs, and the stored rows are compared afterwards.
 * openEditor() pushes a BreedDetails page on a real navigation stack and returns an OpenEditor,
 * whose helpers find cards, dialog and fields anew at each call. Tests insert rows directly when
 * they need a prepared register, and use a renamed table, temporary triggers or a blocked worker
 * to bring about failures and delays. Saving and loading are asynchronous, so a test waits for a
 * card or a closed dialog before it reads the tables. cleanup() undoes the renaming and the
 * trigger, and init() then starts the next test with an empty register.
 */
#include "pages/breed_details/breed_details.h"

#include "database/database_helper.h"
#include "database/models/breed.h"
#include "database_fixture.h"
#include "toolkit/dropdown_field.h"
#include "toolkit/navigation_stack.h"
#include "toolkit/outlined_text_field.h"
#include "toolkit/transient_messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace {

// The breed editor of a stored breed, pushed on a navigation stack as the breed list opens it.
struct OpenEditor
{
    // Top-level window of the test; destroying it takes the pages and dialogs inside it along.
    std::unique_ptr<NavigationStack> stack;
    // A guarded pointer, because the page belongs to the stack: it turns null if the page is
    // destroyed first.
    QPointer<BreedDetails> page;
    // Every transient message since the editor was opened.
    std::unique_ptr<QSignalSpy> shown;

    // Asked for with the stack, not the page, so the spies and the time scale refer to the same
    // object.
    TransientMessages *messages() const { return TransientMessages::of(stack.get()); }
    QWidget *section() const
    {
        return page->findChild<QWidget *>(QStringLiteral("customFieldSection"));
    }
    // isVisible() needs the stack itself to be shown, which openEditor() has done.
    bool isLoading() const
    {
        return page->findChild<QWidget *>(QStringLiteral("customFieldsLoading"))->isVisible();
    }
    // Searched afresh on each call, since cards come and go with the stored fields. Keep no card
    // pointer across a save or a deletion.
    QList<QWidget *> cards() const
    {
        return page->findChildren<QWidget *>(QStringLiteral("customFieldCard"));
    }
    // "name: kind line" of every card, in the order shown.
    QStringList shownCards() const
    {
        QStringList shown;
        const QList<QWidget *> all = cards();
        for (QWidget *card : all) {
            // Gives "Colour: Dropdown • In Pedigree" for a field that is part of the pedigree and
            // "Coat: Text" for one that is not.
            shown.append(card->findChild<QLabel *>(QStringLiteral("fieldName"))->text() +
                         QStringLiteral(": ") +
                         card->findChild<QLabel *>(QStringLiteral("fieldKind"))->text());
        }
        return shown;
    }
    // Matches the whole name and returns the first card that has it, or null. A null result
    // doubles as a wait condition for a card that is yet to appear.
    QWidget *card(const QString &name) const
    {
        const QList<QWidget *> all = cards();
        for (QWidget *card : all) {
            if (card->findChild<QLabel *>(QStringLiteral("fieldName"))->text() == name)
                return card;
        }
        return nullptr;
    }
    // The card has to exist already, so wait for the section to load or for addField() to return
    // before calling this.
    void pressOnCard(const QString &name, const char *button) const
    {
        QTest::mouseClick(card(name)->findChild<QWidget *>(QLatin1String(button)), Qt::LeftButton);
    }
    void pressAdd() const
    {
        QTest::mouseClick(page->findChild<QWidget *>(QStringLiteral("addCustomFieldButton")),
                          Qt::LeftButton);
    }
    // The hint stays hidden while fields load, so for a breed without fields waiting for it means
    // waiting for the load to end.
    bool emptyHintShown() const
    {
        return page->findChild<QLabel *>(QStringLiteral("noCustomFields"))->isVisible();
    }

    // Counts only a visible dialog. One that was closed but is not yet destroyed gives null, so
    // "!dialog()" means closed to the user.
    QWidget *dialog() const
    {
        const auto dialogs = stack->findChildren<QWidget *>(QStringLiteral("modalDialog"));
        for (QWidget *dialog : dialogs) {
            if (dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }
    // Requires an open dialog, as do the helpers below that look inside it.
    QString dialogTitle() const
    {
        return dialog()->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text();
    }
    template <typename T> T *inDialog(const char *name) const
    {
        return dialog()->findChild<T *>(QLatin1String(name));
    }
    OutlinedTextField *nameField() const { return inDialog<OutlinedTextField>("fieldNameField"); }
    // The type field wraps its combo box, and the tests need the box itself for its entries and
    // for the focus.
    QComboBox *typeBox() const { return inDialog<DropdownField>("fieldTypeField")->comboBox(); }
    OutlinedTextField *optionsField() const { return inDialog<OutlinedTextField>("optionsField"); }
    QCheckBox *pedigreeBox() const { return inDialog<QCheckBox>("includeInPedigreeBox"); }
    // Presses the dialog's button with this label. It returns right after the click, because the
    // click may close the dialog and the remaining pointers should not be used then. Without such
    // a button the test is marked as failed, but only this helper returns.
    void answer(const QString &button) const
    {
        const auto buttons = dialog()->findChildren<QPushButton *>();
        for (QPushButton *candidate : buttons) {
            if (candidate->text() == button) {
                QTest::mouseClick(candidate, Qt::LeftButton);
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no button ") + button));
    }
    // An unknown label gives index -1, which clears the choice instead of leaving the old one.
    void chooseType(const QString &label) const
    {
        typeBox()->setCurrentIndex(typeBox()->findText(label));
    }
    // Fills the open definition dialog as a user does.
    void fill(const QString &name, const QString &type, const QString &options = {},
              bool inPedigree = false) const
    {
        // Emptied first, since key clicks insert into the text that is there; when a field is
        // edited, its old name would otherwise mix with the new one.
        nameField()->setText(QString());
        // Keys go to the editor inside the text field, the widget that takes the typing.
        QTest::keyClicks(nameField()->editor(), name);
        chooseType(type);
        // Empty options leave the present text alone, so this helper cannot be used to clear the
        // options.
        if (!options.isEmpty())
            optionsField()->setText(options);
        // Clicks only if the state has to change, as a click toggles. The point near the left edge
        // hits the box itself; the middle of a stretched check box may lie beyond its label.
        if (pedigreeBox()->isChecked() != inPedigree)
            QTest::mouseClick(pedigreeBox(), Qt::LeftButton, {}, QPoint(8, 8));
    }
    // Adds a field through the dialog and waits until it is listed.
    void addField(const QString &name, const QString &type, const QString &options = {},
                  bool inPedigree = false) const
    {
        // Compared with the count beforehand, so the helper works for a first field as well as for
        // a later one.
        const qsizetype before = cards().size();
        pressAdd();
        fill(name, type, options, inPedigree);
        answer(QStringLiteral("Save"));
        // The closing of the dialog and the new card are separate events, so both are waited for.
        // After this the field is stored and its card can be pressed.
        QTRY_VERIFY(!dialog());
        QTRY_COMPARE(cards().size(), before + 1);
    }
};

// The id must exist: first() on an empty result is not allowed.
Breed storedBreed(qint64 id)
{
    return Breed::fromMap(
        select(QStringLiteral("SELECT * FROM Breeds WHERE id = ?"), {id}).first());
}

// Opens the page in a window 480 wide, narrow enough for the layout checks on long names to mean
// something.
OpenEditor openEditor(const Breed &breed)
{
    // The stack starts with an empty root page, on which the editor is then pushed.
    OpenEditor open{std::make_unique<NavigationStack>(new QWidget), nullptr, nullptr};
    open.stack->resize(480, 900);
    open.stack->show();
    open.messages()->setTimeScale(0.01);
    // The spy is in place before the page is created, so a message about a failed load is counted
    // even if it comes before this function returns.
    open.shown = std::make_unique<QSignalSpy>(open.messages(), &TransientMessages::messageShown);
    open.page = new BreedDetails(testDatabase(), breed);
    // The push completes only when the page is popped; nobody waits for it here.
    (void)open.stack->push(open.page);
    // The tests look at the focus widget and send keys to it, which needs an active window.
    // QVERIFY cannot be used here because it returns without a value, so a failure is thrown.
    if (!QTest::qWaitForWindowActive(open.stack.get()))
        throw std::runtime_error("the editor's window did not become active");
    return open;
}

OpenEditor openEditor(qint64 breedId)
{
    return openEditor(storedBreed(breedId));
}

// Gives the row just inserted, provided new ids are the highest. On an empty table max(id) is NULL
// and std::get throws. The table name is put into the text because SQL parameters cannot stand for
// names.
qint64 lastId(const QString &table)
{
    return std::get<qint64>(select(QStringLiteral("SELECT max(id) AS id FROM %1").arg(table))
                                .first()
                                .value(QStringLiteral("id")));
}

qint64 insertBreed(const QString &name)
{
    execute(QStringLiteral("INSERT INTO Breeds (name) VALUES (?)"), {name});
    return lastId(QStringLiteral("Breeds"));
}

// Writes the row directly, past the editor, so a test can choose any display order, even one used
// twice. The field is included in the pedigree, hence "In Pedigree" on its card. Empty options
// ({}) are stored as NULL.
qint64 insertField(qint64 breed, const QString &name, const QString &type, const SqlValue &options,
                   qint64 displayOrder)
{
    execute(QStringLiteral("INSERT INTO CustomFields (breedId, fieldName, fieldType,"
                           " dropdownOptions, includeInPedigree, displayOrder)"
                           " VALUES (?, ?, ?, ?, 1, ?)"),
            {breed, name, type, options, displayOrder});
    return lastId(QStringLiteral("CustomFields"));
}

// Two animals of the breed, each with a value for every field of the breed.
void giveAnimalsValues(qint64 breed)
{
    // Breeds, names and ids aside, the two animals are alike; what matters is that there are two
    // of them.
    for (const char *name : {"Moss", "Fly"}) {
        execute(
            QStringLiteral("INSERT INTO Animals (name, sex, dateOfBirth, sireId, damId, breedId)"
                           " VALUES (?, 'f', '2020-01-01T00:00:00.000', 0, 0, ?)"),
            {QString::fromLatin1(name), breed});
    }
    // Pairs each animal with each field of its breed: two animals and two fields give four values.
    // The fields must therefore be inserted before this is called. The value is 'Red' whatever the
    // field's type.
    execute(QStringLiteral("INSERT INTO CustomFieldValues (animalId, customFieldId, value)"
                           " SELECT Animals.id, CustomFields.id, 'Red' FROM Animals"
                           " JOIN CustomFields ON CustomFields.breedId = Animals.breedId"));
}

// The query has to name its result column v, as that is the one read from each row.
QStringList column(const QString &sql, const QList<SqlValue> &arguments = {})
{
    QStringList values;
    const QList<RowMap> rows = select(sql, arguments);
    for (const RowMap &row : rows)
        values.append(valueText(row, QStringLiteral("v")));
    return values;
}

// "name|type|options|inPedigree|displayOrder" of every stored field, in id order.
QStringList storedFields()
{
    // In SQL, joining text with a NULL gives NULL, so ifnull() keeps a field without options from
    // blanking its whole line. Options contain "|" themselves, so a dropdown's line has more parts
    // than the others: "Colour|dropdown|Black|Red|Blue Merle|1|0".
    return column(QStringLiteral(
        "SELECT fieldName || '|' || fieldType || '|' || ifnull(dropdownOptions, '<null>') || '|'"
        " || includeInPedigree || '|' || displayOrder AS v FROM CustomFields ORDER BY id"));
}

// Every row of the custom field tables, as text.
QStringList everyRow()
{
    // The letters F and V keep rows of the two tables apart, and sorting by the text makes two
    // snapshots comparable whatever order the rows are read in.
    return column(QStringLiteral(
        "SELECT 'F' || id || breedId || fieldName || ifnull(dropdownOptions, '-') AS v"
        " FROM CustomFields UNION ALL"
        " SELECT 'V' || id || animalId || customFieldId || value FROM CustomFieldValues"
        " ORDER BY v"));
}

// Keeps the database worker busy until released, so that a page can be seen while it waits.
class WorkerHold
{
public:
    WorkerHold()
    {
        // The job waits on the semaphore inside the worker. Its result is dropped on purpose:
        // waiting for it here would block the test before it could call release().
        const Database database = resultOf(testDatabase().db());
        (void)database.run([gate = m_gate](SqliteConnection &) { gate->acquire(); });
    }
    // Releases the worker even when a failed check ends the test early.
    ~WorkerHold() { release(); }
    Q_DISABLE_COPY_MOVE(WorkerHold)

    void release()
    {
        // Releases at most once, whether called by the test, by the destructor or by both; the job
        // takes a single permit.
        if (!m_released)
            m_gate->release();
        m_released = true;
    }

private:
    // Shared with the job, which holds its own copy: the semaphore stays alive until the worker is
    // through with it, even if this object is gone by then.
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>();
    bool m_released = false;
};

} // namespace

// A slot ending in _data supplies the rows for the slot of the same name, and init() and cleanup()
// run around each row, so every row starts from an empty register.
class TestCustomFieldSection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void breederDefinesThreeFields();
    void loadsInDisplayOrderShowingProgress();
    void failedLoadSaysSo();
    void optionsAreTakenOnePerLine_data();
    void optionsAreTakenOnePerLine();
    void kindChoiceHidesOptionsAndKeepsTheirText();
    void dropdownChangedToTextKeepsTheValues();
    void fieldNamesAreStoredTrimmed_data();
    void fieldNamesAreStoredTrimmed();
    void displayOrdersAreAssignedOnceAndKept();
    void refusedSaveKeepsTheDialogOpen_data();
    void refusedSaveKeepsTheDialogOpen();
    void failedSaveKeepsTheDialogOpen_data();
    void failedSaveKeepsTheDialogOpen();
    void pressesDuringASaveStartOneInsert();
    void dialogClosesByKeysAndButtons_data();
    void dialogClosesByKeysAndButtons();
    void dialogTabFollowsTheVisualOrder();
    void deletionRemovesTheFieldAndItsValues();
    void declinedDeletionChangesNothing_data();
    void declinedDeletionChangesNothing();
    void failedDeletionChangesNothing_data();
    void failedDeletionChangesNothing();

private:
    QTemporaryDir m_folder;
};

void TestCustomFieldSection::initTestCase()
{
    QVERIFY(m_folder.isValid());
    // One database serves all tests of the class; only its content is replaced between them.
    openDatabaseIn(m_folder.path());
}

void TestCustomFieldSection::init()
{
    // Relies on cleanup() having given CustomFields its name back and dropped the trigger after
    // the test before.
    clearRegister();
}

// Undoes what a test did to make the database fail. It is also called in the middle of
// failedSaveKeepsTheDialogOpen(), so it has to work at any point and when there is nothing to
// undo.
void TestCustomFieldSection::cleanup()
{
    // The table Hidden exists only after failedLoadSaysSo() has renamed CustomFields; without this
    // check the renaming would fail for the other tests.
    if (!select(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'Hidden'")).isEmpty())
        execute(QStringLiteral("ALTER TABLE Hidden RENAME TO CustomFields"));
    for (const char *trigger : {"Refuse"})
        execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(QLatin1String(trigger)));
}

// The main path: cancel a first attempt, define three fields of different kinds, then open two of
// them again.
void TestCustomFieldSection::breederDefinesThreeFields()
{
    const OpenEditor open = openEditor(insertBreed(QStringLiteral("Border Collie")));
    // Waits until the empty list has loaded, so that the adding starts from a settled section.
    QTRY_VERIFY(open.emptyHintShown());
    QCOMPARE(open.page->findChild<QLabel *>(QStringLiteral("noCustomFields"))->text(),
             QStringLiteral("No custom fields yet. Tap + to add one."));

    open.pressAdd();
    QTRY_VERIFY(open.dialog());
    QCOMPARE(open.dialogTitle(), QStringLiteral("Add Custom Field"));
    QCOMPARE(open.nameField()->label(), QStringLiteral("Field Name *"));
    QCOMPARE(open.typeBox()->currentText(), QStringLiteral("Text"));
    QStringList types;
    // Reads the offered kinds in their order, since the list is compared as a whole.
    for (int index = 0; index < open.typeBox()->count(); ++index)
        types.append(open.typeBox()->itemText(index));
    QCOMPARE(types, (QStringList{QStringLiteral("Text"), QStringLiteral("Number"),
                                 QStringLiteral("Date"), QStringLiteral("Dropdown")}));
    QCOMPARE(open.pedigreeBox()->text(), QStringLiteral("Include in Pedigree"));
    QVERIFY(!open.pedigreeBox()->isChecked());
    // A cancelled dialog leaves no trace: Colour, saved next, still gets display order 0.
    open.answer(QStringLiteral("Cancel"));
    QTRY_VERIFY(!open.dialog());

    // Typed one per line, the options are stored joined by "|".
    open.addField(QStringLiteral("Colour"), QStringLiteral("Dropdown"),
                  QStringLiteral("Black\nRed\nBlue Merle"), true);
    open.addField(QStringLiteral("Hip score"), QStringLiteral("Number"), {}, true);
    open.addField(QStringLiteral("Microchip"), QStringLiteral("Text"));

    QCOMPARE(open.shownCards(), (QStringList{QStringLiteral("Colour: Dropdown \u2022 In Pedigree"),
                                             QStringLiteral("Hip score: Number \u2022 In Pedigree"),
                                             QStringLiteral("Microchip: Text")}));
    // Display orders count up from 0 in the order of adding. Kinds are stored in lower case, and
    // kinds without options store NULL.
    QCOMPARE(storedFields(),
             (QStringList{QStringLiteral("Colour|dropdown|Black|Red|Blue Merle|1|0"),
                          QStringLiteral("Hip score|number|<null>|1|1"),
                          QStringLiteral("Microchip|text|<null>|0|2")}));

    // A click on the card, beside its buttons, edits the field.
    QTest::mouseClick(open.card(QStringLiteral("Colour")), Qt::LeftButton, {}, QPoint(30, 12));
    QTRY_VERIFY(open.dialog());
    QCOMPARE(open.dialogTitle(), QStringLiteral("Edit Custom Field"));
    QCOMPARE(open.nameField()->text(), QStringLiteral("Colour"));
    QCOMPARE(open.typeBox()->currentText(), QStringLiteral("Dropdown"));
    // The stored "|" turns back into line ends when the field is opened again.
    QCOMPARE(open.optionsField()->text(), QStringLiteral("Black\nRed\nBlue Merle"));
    QVERIFY(open.pedigreeBox()->isChecked());
    open.answer(QStringLiteral("Cancel"));
    QTRY_VERIFY(!open.dialog());

    open.pressOnCard(QStringLiteral("Microchip"), "editFieldButton");
    QTRY_VERIFY(open.dialog());
    QCOMPARE(open.nameField()->text(), QStringLiteral("Microchip"));
    // isVisibleTo() asks whether the field itself is hidden within the dialog, independent of
    // whether the dialog is on screen.
    QVERIFY(!open.optionsField()->isVisibleTo(open.dialog()));
}

void TestCustomFieldSection::loadsInDisplayOrderShowingProgress()
{
    // The fields are stored out of order: Colour and Coat share order 2, and Height has 0. Height
    // has to come first, and the tie goes to Colour, inserted before Coat. Voice belongs to
    // another breed and must not appear.
    const qint64 breed = insertBreed(QStringLiteral("Kelpie"));
    insertField(breed, QStringLiteral("Colour"), QStringLiteral("dropdown"), QStringLiteral("Red"),
                2);
    insertField(breed, QStringLiteral("Height"), QStringLiteral("number"), {}, 0);
    insertField(breed, QStringLiteral("Coat"), QStringLiteral("text"), {}, 2);
    insertField(insertBreed(QStringLiteral("Beagle")), QStringLiteral("Voice"),
                QStringLiteral("text"), {}, 1);
    execute(
        QStringLiteral("UPDATE CustomFields SET includeInPedigree = 0 WHERE fieldName = 'Coat'"));

    // Read before the worker is held, so that opening the editor needs no query of the test's own
    // while the worker is blocked.
    const Breed kelpie = storedBreed(breed);
    // Taken before the page exists, which keeps its load waiting until release().
    WorkerHold hold;
    const OpenEditor open = openEditor(kelpie);
    QVERIFY(open.isLoading());
    // While loading, the section must not claim that there are no fields.
    QVERIFY(!open.emptyHintShown());
    QVERIFY(open.cards().isEmpty());
    hold.release();

    QTRY_VERIFY(!open.isLoading());
    QCOMPARE(open.shownCards(), (QStringList{QStringLiteral("Height: Number \u2022 In Pedigree"),
                                             QStringLiteral("Colour: Dropdown \u2022 In Pedigree"),
                                             QStringLiteral("Coat: Text")}));
}

void TestCustomFieldSection::failedLoadSaysSo()
{
    const qint64 breed = insertBreed(QStringLiteral("Kelpie"));
    // The page's query now finds no table of that name. The breed is inserted and its name is
    // restored to the tests by cleanup() afterwards.
    execute(QStringLiteral("ALTER TABLE CustomFields RENAME TO Hidden"));
    const OpenEditor open = openEditor(breed);

    // Uses the spy made by openEditor(), as one created here could miss the message.
    QTRY_COMPARE(open.shown->count(), 1);
    const QString message = open.shown->at(0).at(0).toString();
    QVERIFY2(message.startsWith(QStringLiteral("Error loading custom fields: ")),
             qPrintable(message));
    QVERIFY(message.contains(QStringLiteral("no such table: CustomFields")));
    // A failure ends the loading too: the progress disappears and the section falls back to its
    // empty hint.
    QVERIFY(!open.isLoading());
    QVERIFY(open.emptyHintShown());
}

void TestCustomFieldSection::optionsAreTakenOnePerLine_data()
{
    // Each row holds what is typed, what the database keeps, and what the dialog shows when the
    // field is opened again.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shownAgain");

    // Spaces around an option go, and the empty line between Red and Blue yields no option.
    QTest::newRow("trimmed, blank line dropped") << " Red \n\nBlue"
                                                 << "Red|Blue"
                                                 << "Red\nBlue";
    // Line ends of the form \r\n leave no \r behind in an option.
    QTest::newRow("Windows line ends") << "Black\r\nRed\r\n\r\nBlue Merle\r\n"
                                       << "Black|Red|Blue Merle"
                                       << "Black\nRed\nBlue Merle";
    // Options that become equal by trimming are all kept; nothing removes duplicates.
    QTest::newRow("repeats kept") << "Red\nRed\n\tRed "
                                  << "Red|Red|Red"
                                  << "Red\nRed\nRed";
    QTest::newRow("blank lines only") << "  \n\t\r\n"
                                      << ""
                                      << "";
    QTest::newRow("right to left and emoji") << "أسود\n🐾 Merle"
                                             << "أسود|🐾 Merle"
                                             << "أسود\n🐾 Merle";
}

void TestCustomFieldSection::optionsAreTakenOnePerLine()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, shownAgain);
    const OpenEditor open = openEditor(insertBreed(QStringLiteral("Kelpie")));

    // Returns once the card is listed, so the stored text can be read without further waiting.
    open.addField(QStringLiteral("Colour"), QStringLiteral("Dropdown"), typed);

    QCOMPARE(column(QStringLiteral("SELECT dropdownOptions AS v FROM CustomFields")),
             QStringList{stored});
    // Opening the field again shows the options as rebuilt from the database, not the text once
    // typed.
    open.pressOnCard(QStringLiteral("Colour"), "editFieldButton");
    QTRY_VERIFY(open.dialog());
    QCOMPARE(open.optionsField()->text(), shownAgain);
}

void TestCustomFieldSection::kindChoiceHidesOptionsAndKeepsTheirText()
{
    const OpenEditor open = openEditor(insertBreed(QStringLiteral("Kelpie")));
    open.pressAdd();
    QTRY_VERIFY(open.dialog());
    // True only when the heading and the field are both shown, so that a heading without its field
    // does not pass.
    const auto optionsShown = [&open] {
        auto *heading = open.inDialog<QLabel>("optionsHeading");
        const bool headingShown = heading->isVisibleTo(open.dialog());
        return headingShown == open.optionsField()->isVisibleTo(open.dialog()) && headingShown;
    };
    QVERIFY(!optionsShown());

    open.chooseType(QStringLiteral("Dropdown"));
    QVERIFY(optionsShown());
    QCOMPARE(open.inDialog<QLabel>("optionsHeading")->text(),
             QStringLiteral("Dropdown Options (one per line):"));
    QTest::keyClicks(open.optionsField()->editor(), QStringLiteral("Black"));
    // In this editor Return starts a new line. In the name field it saves, so the check below
    // makes sure the dialog is still open.
    QTest::keyClick(open.optionsField()->editor(), Qt::Key_Return);
    QTest::keyClicks(open.optionsField()->editor(), QStringLiteral("Red|Blue"));
    QVERIFY(open.dialog());
    open.chooseType(QStringLiteral("Number"));
    QVERIFY(!optionsShown());
    open.chooseType(QStringLiteral("Dropdown"));
    QVERIFY(optionsShown());
    // Switching to Number and back loses nothing, not even the "|" that a save as Dropdown would
    // refuse.
    QCOMPARE(open.optionsField()->text(), QStringLiteral("Black\nRed|Blue"));

    // Options of another kind are not kept, whatever the hidden field holds.
    open.chooseType(QStringLiteral("Date"));
    open.nameField()->setText(QStringLiteral("Whelped"));
    // The save goes through although the hidden text holds "Red|Blue", so options are checked for
    // dropdowns alone. NULL is stored for them.
    open.answer(QStringLiteral("Save"));
    QTRY_VERIFY(!open.dialog());
    QTRY_COMPARE(storedFields(), QStringList{QStringLiteral("Whelped|date|<null>|0|0")});
}

void TestCustomFieldSection::dropdownChangedToTextKeepsTheValues()
{
    const qint64 breed = insertBreed(QStringLiteral("Kelpie"));
    // Order 5 is one the editor would not assign to a first field, so finding it again after the
    // save shows that editing keeps the order.
    insertField(breed, QStringLiteral("Colour"), QStringLiteral("dropdown"),
                QStringLiteral("Black|Red"), 5);
    giveAnimalsValues(breed);
    // Each line joins animal, field and value, so a value moved to another field would show as
    // well as a lost one.
    const QStringList values = column(QStringLiteral(
        "SELECT animalId || customFieldId || value AS v FROM CustomFieldValues ORDER BY id"));
    const OpenEditor open = openEditor(breed);
    QTRY_COMPARE(open.cards().size(), 1);

    open.pressOnCard(QStringLiteral("Colour"), "editFieldButton");
    QTRY_VERIFY(open.dialog());
    open.chooseType(QStringLiteral("Text"));
    open.answer(QStringLiteral("Save"));

    QTRY_COMPARE(open.shownCards(), QStringList{QStringLiteral("Colour: Text \u2022 In Pedigree")});
    // The options are dropped with the kind, while the pedigree choice and the order stay.
    QCOMPARE(storedFields(), QStringList{QStringLiteral("Colour|text|<null>|1|5")});
    QCOMPARE(column(QStringLiteral("SELECT animalId || customFieldId || value AS v"
                                   " FROM CustomFieldValues ORDER BY id")),
             values);
    // Two animals with one field make two values. This rules out that the comparison above was
    // between two empty lists.
    QCOMPARE(values.size(), 2);
}

void TestCustomFieldSection::fieldNamesAreStoredTrimmed_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");

    // Long enough to burst any layout that gives a label the width of its text.
    const QString longName(10000, u'x');
    QTest::newRow("padded") << "\t Hip score  "
                            << "Hip score";
    QTest::newRow("10,000 characters") << longName << longName;
    QTest::newRow("right to left") << " لون الفراء "
                                   << "لون الفراء";
    QTest::newRow("emoji") << "🐾 Paw print"
                           << "🐾 Paw print";
}

void TestCustomFieldSection::fieldNamesAreStoredTrimmed()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    const OpenEditor open = openEditor(insertBreed(QStringLiteral("Kelpie")));
    QTRY_VERIFY(open.emptyHintShown());
    open.pressAdd();
    QTRY_VERIFY(open.dialog());
    // Set as a whole, so the padding reaches the field unchanged and trimming is left to the save.
    open.nameField()->setText(typed);

    open.answer(QStringLiteral("Save"));

    QTRY_COMPARE(open.cards().size(), 1);
    QCOMPARE(column(QStringLiteral("SELECT fieldName AS v FROM CustomFields")),
             QStringList{stored});
    // However long the name, the card's buttons stay within the page.
    QWidget *deleteButton =
        open.cards().first()->findChild<QWidget *>(QStringLiteral("deleteFieldButton"));
    // The button's rectangle is translated into page coordinates, and contains() requires all of
    // it inside. On failure its right edge is printed, which shows how far it was pushed out.
    const QRect onPage(deleteButton->mapTo(open.page, QPoint(0, 0)), deleteButton->size());
    QVERIFY2(open.page->rect().contains(onPage), qPrintable(QString::number(onPage.right())));

    // So do the buttons of the question that names it.
    QTest::mouseClick(deleteButton, Qt::LeftButton);
    QTRY_VERIFY(open.dialog());
    const auto buttons = open.dialog()->findChildren<QPushButton *>();
    // The question quotes the name, so a long one could push its buttons out of the window. They
    // are measured against the stack, which is the window here.
    for (QPushButton *button : buttons) {
        const QRect inWindow(button->mapTo(open.stack.get(), QPoint(0, 0)), button->size());
        QVERIFY2(open.stack->rect().contains(inWindow), qPrintable(button->text()));
    }
    open.answer(QStringLiteral("Delete"));
    QTRY_VERIFY(open.cards().isEmpty());
}

// Adds three fields, renames the second, deletes the first and adds another, following the stored
// orders throughout.
void TestCustomFieldSection::displayOrdersAreAssignedOnceAndKept()
{
    const OpenEditor open = openEditor(insertBreed(QStringLiteral("Kelpie")));
    QTRY_VERIFY(open.emptyHintShown());
    open.addField(QStringLiteral("Colour"), QStringLiteral("Text"));
    open.addField(QStringLiteral("Height"), QStringLiteral("Number"));
    open.addField(QStringLiteral("Eyes"), QStringLiteral("Text"));
    QCOMPARE(storedFields(), (QStringList{QStringLiteral("Colour|text|<null>|0|0"),
                                          QStringLiteral("Height|number|<null>|0|1"),
                                          QStringLiteral("Eyes|text|<null>|0|2")}));

    open.pressOnCard(QStringLiteral("Height"), "editFieldButton");
    QTRY_VERIFY(open.dialog());
    open.fill(QStringLiteral("Height at withers"), QStringLiteral("Number"));
    open.answer(QStringLiteral("Save"));
    QTRY_VERIFY(open.card(QStringLiteral("Height at withers")));
    // Renaming changes the name alone; the field keeps order 1 and its place.
    QCOMPARE(storedFields(), (QStringList{QStringLiteral("Colour|text|<null>|0|0"),
                                          QStringLiteral("Height at withers|number|<null>|0|1"),
                                          QStringLiteral("Eyes|text|<null>|0|2")}));

    open.pressOnCard(QStringLiteral("Colour"), "deleteFieldButton");
    QTRY_VERIFY(open.dialog());
    open.answer(QStringLiteral("Delete"));
    QTRY_COMPARE(open.cards().size(), 2);
    // Two fields are left, and Coat gets order 2, the same as Eyes. The gap left by Colour is not
    // closed, and the others are not renumbered.
    open.addField(QStringLiteral("Coat"), QStringLiteral("Text"));

    QCOMPARE(storedFields(), (QStringList{QStringLiteral("Height at withers|number|<null>|0|1"),
                                          QStringLiteral("Eyes|text|<null>|0|2"),
                                          QStringLiteral("Coat|text|<null>|0|2")}));
    QCOMPARE(open.shownCards().size(), 3);
    // Height at withers now has the lowest order, 1, so its card moves to the top.
    QCOMPARE(open.shownCards().first(), QStringLiteral("Height at withers: Number"));
}

// Each row names an input the dialog refuses, together with the message it has to show.
void TestCustomFieldSection::refusedSaveKeepsTheDialogOpen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty name") << ""
                                << "Black"
                                << "Field name is required";
    QTest::newRow("name of spaces") << "   "
                                    << "Black"
                                    << "Field name is required";
    // The message quotes the option after trimming: the line " Red|Blue " is reported as
    // "Red|Blue". Since "|" separates the stored options, this one would come back as two.
    QTest::newRow("option holding |")
        << "Colour"
        << "Black\n Red|Blue \nRed"
        << "The option \"Red|Blue\" cannot hold \"|\": put each option on a line of its own";
}

void TestCustomFieldSection::refusedSaveKeepsTheDialogOpen()
{
    QFETCH(QString, name);
    QFETCH(QString, options);
    QFETCH(QString, message);
    const OpenEditor open = openEditor(insertBreed(QStringLiteral("Kelpie")));
    // Created after the editor has opened, so it counts only messages from the save.
    QSignalSpy shown(open.messages(), &TransientMessages::messageShown);
    open.pressAdd();
    QTRY_VERIFY(open.dialog());
    open.fill(name, QStringLiteral("Dropdown"), options, true);

    open.answer(QStringLiteral("Save"));

    QTRY_COMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(0).toString(), message);
    QVERIFY(open.dialog());
    // The dialog keeps what was typed, untrimmed: three spaces stay three spaces, and the blanks
    // around the options remain.
    QCOMPARE(open.nameField()->text(), name);
    QCOMPARE(open.typeBox()->currentText(), QStringLiteral("Dropdown"));
    QCOMPARE(open.optionsField()->text(), options);
    QVERIFY(open.pedigreeBox()->isChecked());
    // Nothing reached the table, since a refused input must not be stored even in part.
    QCOMPARE(storedFields(), QStringList());
}

void TestCustomFieldSection::failedSaveKeepsTheDialogOpen_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QString>("trigger");

    // A temporary trigger makes the statement fail with a text the test can look for in the
    // message. It must be called Refuse, the name cleanup() drops.
    QTest::newRow("new field") << false
                               << "CREATE TEMP TRIGGER Refuse BEFORE INSERT ON CustomFields"
                                  " BEGIN SELECT RAISE(ABORT, 'the disk is full'); END";
    // Editing runs an UPDATE, which the trigger for inserts would let through.
    QTest::newRow("changed field") << true
                                   << "CREATE TEMP TRIGGER Refuse BEFORE UPDATE ON CustomFields"
                                      " BEGIN SELECT RAISE(ABORT, 'the disk is full'); END";
}

void TestCustomFieldSection::failedSaveKeepsTheDialogOpen()
{
    QFETCH(bool, existing);
    QFETCH(QString, trigger);
    const qint64 breed = insertBreed(QStringLiteral("Kelpie"));
    if (existing)
        insertField(breed, QStringLiteral("Colour"), QStringLiteral("text"), {}, 0);
    const QStringList before = storedFields();
    const OpenEditor open = openEditor(breed);
    // The section has to finish loading before the trigger is set and a card is pressed.
    QTRY_COMPARE(open.cards().size(), existing ? 1 : 0);
    QSignalSpy shown(open.messages(), &TransientMessages::messageShown);
    // Set only after the fixture has inserted its own field, which the trigger for inserts would
    // otherwise be in the way of.
    execute(trigger);

    if (existing)
        open.pressOnCard(QStringLiteral("Colour"), "editFieldButton");
    else
        open.pressAdd();
    QTRY_VERIFY(open.dialog());
    open.fill(QStringLiteral("Coat colour"), QStringLiteral("Dropdown"),
              QStringLiteral("Black\nRed"), true);
    open.answer(QStringLiteral("Save"));

    QTRY_COMPARE(shown.count(), 1);
    const QString message = shown.at(0).at(0).toString();
    // The message has a fixed beginning followed by the database's own reason; both parts are
    // checked, not the wording between them.
    QVERIFY2(message.startsWith(QStringLiteral("Error saving field: ")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("the disk is full")), qPrintable(message));
    QVERIFY(open.dialog());
    QCOMPARE(open.nameField()->text(), QStringLiteral("Coat colour"));
    QCOMPARE(open.optionsField()->text(), QStringLiteral("Black\nRed"));
    QVERIFY(open.pedigreeBox()->isChecked());
    // An existing field keeps its old name and kind; a new one leaves the table empty.
    QCOMPARE(storedFields(), before);

    // The user may try again once the cause is gone.
    cleanup();
    // Same dialog, same input: a failed save must leave its Save button working.
    open.answer(QStringLiteral("Save"));
    QTRY_VERIFY(!open.dialog());
    QTRY_COMPARE(open.shownCards(),
                 QStringList{QStringLiteral("Coat colour: Dropdown \u2022 In Pedigree")});
    // Both rows end alike: the new field is the first and gets order 0, and the changed one had
    // order 0 already.
    QCOMPARE(storedFields(), QStringList{QStringLiteral("Coat colour|dropdown|Black|Red|1|0")});
}

void TestCustomFieldSection::pressesDuringASaveStartOneInsert()
{
    const OpenEditor open = openEditor(insertBreed(QStringLiteral("Kelpie")));
    QTRY_VERIFY(open.emptyHintShown());
    open.pressAdd();
    QTRY_VERIFY(open.dialog());
    open.fill(QStringLiteral("Colour"), QStringLiteral("Text"));

    auto *save = open.inDialog<QAbstractButton>("saveFieldButton");
    // Two clicks and a Return follow each other with no wait between them, so the later ones
    // arrive while the first save is still under way.
    QTest::mouseClick(save, Qt::LeftButton);
    QTest::mouseClick(save, Qt::LeftButton);
    QTest::keyClick(open.nameField()->editor(), Qt::Key_Return);

    QTRY_VERIFY(!open.dialog());
    QTRY_COMPARE(open.cards().size(), 1);
    // A second insert would show as another line here, with order 0 or 1.
    QCOMPARE(storedFields(), QStringList{QStringLiteral("Colour|text|<null>|0|0")});
}

void TestCustomFieldSection::dialogClosesByKeysAndButtons_data()
{
    // The word in "how" selects the branch in the test; "stored" is the content of the table
    // afterwards, empty for each way of leaving without saving.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("stored");

    QTest::newRow("Enter in the name")
        << QStringLiteral("enter") << QStringList{QStringLiteral("Colour|text|<null>|0|0")};
    QTest::newRow("Escape") << "escape" << QStringList();
    QTest::newRow("Cancel") << "cancel" << QStringList();
    QTest::newRow("click outside") << "outside" << QStringList();
}

void TestCustomFieldSection::dialogClosesByKeysAndButtons()
{
    QFETCH(QString, how);
    QFETCH(QStringList, stored);
    const OpenEditor open = openEditor(insertBreed(QStringLiteral("Kelpie")));
    QTRY_VERIFY(open.emptyHintShown());
    open.pressAdd();
    QTRY_VERIFY(open.dialog());
    // Typed at whatever has the focus, so the next check proves that the dialog opens with the
    // cursor in the name.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Colour"));
    QCOMPARE(open.nameField()->text(), QStringLiteral("Colour"));

    // The keys go to the focus widget as well, so they take the same way as a user's. The last
    // branch clicks the corner of the dialog's parent, the area around it.
    if (how == QLatin1String("enter"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else if (how == QLatin1String("cancel"))
        open.answer(QStringLiteral("Cancel"));
    else
        QTest::mouseClick(open.dialog()->parentWidget(), Qt::LeftButton, {}, QPoint(4, 4));

    QTRY_VERIFY(!open.dialog());
    // One card after Enter, none after the others, as many as there are stored rows.
    QTRY_COMPARE(open.cards().size(), stored.size());
    QCOMPARE(storedFields(), stored);
}

void TestCustomFieldSection::dialogTabFollowsTheVisualOrder()
{
    const OpenEditor open = openEditor(insertBreed(QStringLiteral("Kelpie")));
    open.pressAdd();
    QTRY_VERIFY(open.dialog());
    // The options field takes part in the Tab order only while it is shown, so the kind that shows
    // it is chosen.
    open.chooseType(QStringLiteral("Dropdown"));
    QPushButton *cancel = nullptr;
    QPushButton *save = nullptr;
    const auto buttons = open.dialog()->findChildren<QPushButton *>();
    // The conditional picks the variable to assign to: the button labelled Save goes to save, any
    // other to cancel.
    for (QPushButton *button : buttons)
        (button->text() == QLatin1String("Save") ? save : cancel) = button;

    // The name stands at both ends because Tab after Save must return to the start and not leave
    // the dialog.
    const QList<QWidget *> expected{
        open.nameField()->editor(), open.typeBox(), open.optionsField()->editor(),
        open.pedigreeBox(),         cancel,         save,
        open.nameField()->editor()};
    QCOMPARE(QApplication::focusWidget(), expected.first());
    QList<QWidget *> visited{QApplication::focusWidget()};
    // Six presses for seven entries, the first being the initial focus. Each goes to the widget
    // reached last; in the options editor Tab must move on instead of inserting a tab.
    for (qsizetype step = 1; step < expected.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget());
    }
    QCOMPARE(visited, expected);
}

void TestCustomFieldSection::deletionRemovesTheFieldAndItsValues()
{
    const qint64 breed = insertBreed(QStringLiteral("Kelpie"));
    insertField(breed, QStringLiteral("Height"), QStringLiteral("number"), {}, 0);
    // Inserted last, so it has the highest id. That is what lets SQLite give the same id to the
    // next field once this one is deleted.
    const qint64 colour = insertField(breed, QStringLiteral("Colour"), QStringLiteral("dropdown"),
                                      QStringLiteral("Black|Red"), 1);
    // Four values: two for Height and two for Colour.
    giveAnimalsValues(breed);
    const OpenEditor open = openEditor(breed);
    QTRY_COMPARE(open.cards().size(), 2);
    QSignalSpy shown(open.messages(), &TransientMessages::messageShown);

    // From the keyboard.
    QWidget *deleteButton = open.card(QStringLiteral("Colour"))
                                ->findChild<QWidget *>(QStringLiteral("deleteFieldButton"));
    // Focus is set as if by Tab, and Space then presses the button, so no mouse is involved up to
    // the question.
    deleteButton->setFocus(Qt::TabFocusReason);
    QTest::keyClick(deleteButton, Qt::Key_Space);
    QTRY_VERIFY(open.dialog());
    QCOMPARE(open.dialogTitle(), QStringLiteral("Delete Custom Field"));
    QCOMPARE(open.dialog()->findChild<QLabel *>(QStringLiteral("dialogText"))->text(),
             QStringLiteral("Are you sure you want to delete \"Colour\"?"));
    open.answer(QStringLiteral("Delete"));

    QTRY_COMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("Custom field deleted successfully"));
    QTRY_COMPARE(open.shownCards(),
                 QStringList{QStringLiteral("Height: Number \u2022 In Pedigree")});
    QCOMPARE(storedFields(), QStringList{QStringLiteral("Height|number|<null>|1|0")});
    // The keyboard user's place is kept in the section.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("addCustomFieldButton"));
    QCOMPARE(column(QStringLiteral("SELECT count(*) AS v FROM CustomFieldValues"
                                   " WHERE customFieldId = ?"),
                    {colour}),
             QStringList{QStringLiteral("0")});
    // Of the four values, the two for Height remain; the deletion is limited to the field's own.
    QCOMPARE(column(QStringLiteral("SELECT count(*) AS v FROM CustomFieldValues")),
             QStringList{QStringLiteral("2")});

    // SQLite gives the next field the id of the deleted one; it starts without values.
    open.addField(QStringLiteral("Coat"), QStringLiteral("Text"));
    // If values of the deleted field had stayed behind, they would now belong to Coat, which has
    // taken over its id.
    QCOMPARE(lastId(QStringLiteral("CustomFields")), colour);
    QCOMPARE(column(QStringLiteral("SELECT count(*) AS v FROM CustomFieldValues"
                                   " WHERE customFieldId = ?"),
                    {colour}),
             QStringList{QStringLiteral("0")});
}

void TestCustomFieldSection::declinedDeletionChangesNothing_data()
{
    QTest::addColumn<bool>("clickOutside");

    QTest::newRow("Cancel") << false;
    QTest::newRow("click outside the dialog") << true;
}

void TestCustomFieldSection::declinedDeletionChangesNothing()
{
    QFETCH(bool, clickOutside);
    const qint64 breed = insertBreed(QStringLiteral("Kelpie"));
    insertField(breed, QStringLiteral("Colour"), QStringLiteral("text"), {}, 0);
    giveAnimalsValues(breed);
    // Taken before the editor opens, with the ids included, so a row deleted and inserted again
    // under another id would show.
    const QStringList before = everyRow();
    const OpenEditor open = openEditor(breed);
    QTRY_COMPARE(open.cards().size(), 1);
    QSignalSpy shown(open.messages(), &TransientMessages::messageShown);

    open.pressOnCard(QStringLiteral("Colour"), "deleteFieldButton");
    QTRY_VERIFY(open.dialog());
    // Clicking beside the question counts as declining it, the same as Cancel.
    if (clickOutside)
        QTest::mouseClick(open.dialog()->parentWidget(), Qt::LeftButton, {}, QPoint(4, 4));
    else
        open.answer(QStringLiteral("Cancel"));

    QTRY_VERIFY(!open.dialog());
    QCOMPARE(everyRow(), before);
    // Declining is silent; only a deletion or its failure is reported.
    QCOMPARE(shown.count(), 0);
    QCOMPARE(open.cards().size(), 1);
}

void TestCustomFieldSection::failedDeletionChangesNothing_data()
{
    QTest::addColumn<QString>("trigger");

    // Stops the deletion at the field's values.
    QTest::newRow("the values") << "CREATE TEMP TRIGGER Refuse BEFORE DELETE ON CustomFieldValues"
                                   " BEGIN SELECT RAISE(ABORT, 'the disk is full'); END";
    // Fails at the field itself, when its values have already been deleted. They have to come
    // back, so the deletion must be one transaction.
    QTest::newRow("the field, the last statement")
        << "CREATE TEMP TRIGGER Refuse BEFORE DELETE ON CustomFields"
           " BEGIN SELECT RAISE(ABORT, 'the disk is full'); END";
}

void TestCustomFieldSection::failedDeletionChangesNothing()
{
    QFETCH(QString, trigger);
    const qint64 breed = insertBreed(QStringLiteral("Kelpie"));
    insertField(breed, QStringLiteral("Colour"), QStringLiteral("text"), {}, 0);
    giveAnimalsValues(breed);
    const QStringList before = everyRow();
    const OpenEditor open = openEditor(breed);
    QTRY_COMPARE(open.cards().size(), 1);
    QSignalSpy shown(open.messages(), &TransientMessages::messageShown);
    // Set after the snapshot and the loading, right before the deletion it is meant to stop.
    execute(trigger);

    open.pressOnCard(QStringLiteral("Colour"), "deleteFieldButton");
    QTRY_VERIFY(open.dialog());
    open.answer(QStringLiteral("Delete"));

    QTRY_COMPARE(shown.count(), 1);
    const QString message = shown.at(0).at(0).toString();
    QVERIFY2(message.startsWith(QStringLiteral("Error deleting field: ")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("the disk is full")), qPrintable(message));
    // Compares fields and values alike, which for the second row of data shows that the values
    // were restored.
    QCOMPARE(everyRow(), before);
    // The card stays in the list, since the field is still stored.
    QCOMPARE(open.shownCards(), QStringList{QStringLiteral("Colour: Text \u2022 In Pedigree")});
}

// Creates the QApplication and runs the slots above; the .moc include below brings in the
// meta-object code of the class defined here.
QTEST_MAIN(TestCustomFieldSection)
#include "tst_custom_field_section.moc"
