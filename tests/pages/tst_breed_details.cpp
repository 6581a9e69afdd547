/*
 * Drives the breed editor page through simulated clicks and key presses and checks both what the
 * page shows and what ends up in the Breeds table. Each test gets a page through openEditor, which
 * puts it on a shown, active navigation stack, and reads the table back through storedBreeds.
 * Saves finish asynchronously, so a test attaches a signal spy to the stack's messages before it
 * presses save and then waits for the message count to rise. All tests share one database in a
 * temporary folder, which makes clearing rows and dropping triggers between tests essential.
 */
#include "pages/breed_details/breed_details.h"

#include "database/models/breed.h"
#include "database_fixture.h"
#include "toolkit/navigation_stack.h"
#include "toolkit/outlined_text_field.h"
#include "toolkit/title_bar.h"
#include "toolkit/transient_messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace {

// The editor as the breed list opens it: pushed on a navigation stack over a home page.
struct OpenEditor
{
    // Owns the window, so the editor and its messages last only as long as this struct stays in
    // scope.
    std::unique_ptr<NavigationStack> stack;
    // Turns null by itself once the page is deleted. The accessors below dereference it unchecked,
    // so they may be used only while the page is open.
    QPointer<BreedDetails> page;

    OutlinedTextField *name() const
    {
        return page->findChild<OutlinedTextField *>(QStringLiteral("breedNameField"));
    }
    OutlinedTextField *description() const
    {
        return page->findChild<OutlinedTextField *>(QStringLiteral("descriptionField"));
    }
    QAbstractButton *saveButton() const
    {
        return page->findChild<QAbstractButton *>(QStringLiteral("saveBreedButton"));
    }
    // Returns without waiting for the database. A refusal by the form can be checked at once, but
    // the outcome of a save has to be waited for.
    void save() const { QTest::mouseClick(saveButton(), Qt::LeftButton); }
    QString title() const { return page->findChild<TitleBar *>()->title(); }
    QWidget *section() const
    {
        return page->findChild<QWidget *>(QStringLiteral("customFieldSection"));
    }
    // A widget counts as visible only if its ancestors are shown too, which is why openEditor
    // shows the stack first.
    bool sectionShown() const { return section() && section()->isVisible(); }
    TransientMessages *messages() const { return TransientMessages::of(stack.get()); }
};

// Without an argument the page starts as a new breed; with one it edits that breed's row.
OpenEditor openEditor(std::optional<Breed> breed = std::nullopt)
{
    // The plain widget is the home page. It isn't counted in the stack's depth: the tests expect 1
    // with the editor open and 0 after going back.
    OpenEditor open{std::make_unique<NavigationStack>(new QWidget), nullptr};
    open.stack->resize(480, 900);
    open.stack->show();
    open.messages()->setTimeScale(0.01);
    open.page = new BreedDetails(testDatabase(), std::move(breed));
    // The push completes only when the page is popped; nobody waits for it here.
    (void)open.stack->push(open.page);
    // Focus and Tab handling need an active window. QVERIFY can't be used here because it expands
    // to a plain return, so a failure is thrown instead, and the unique_ptr frees the stack on the
    // way out.
    if (!QTest::qWaitForWindowActive(open.stack.get()))
        throw std::runtime_error("the editor's window did not become active");
    return open;
}

// Leaving out the description stores NULL, which storedBreeds shows as "<null>".
qint64 insertBreed(const QString &name, const SqlValue &description = {})
{
    execute(QStringLiteral("INSERT INTO Breeds (name, description) VALUES (?, ?)"),
            {name, description});
    // The new row is taken to be the one with the highest id, which holds as long as ids grow and
    // nothing else inserts in between.
    return std::get<qint64>(select(QStringLiteral("SELECT max(id) AS id FROM Breeds"))
                                .first()
                                .value(QStringLiteral("id")));
}

// The id must belong to a stored row, since the first result is taken without checking that there
// is one.
Breed storedBreed(qint64 id)
{
    return Breed::fromMap(
        select(QStringLiteral("SELECT * FROM Breeds WHERE id = ?"), {id}).first());
}

// "name|description" of every stored breed in id order; "<null>" for a missing description.
QStringList storedBreeds()
{
    QStringList breeds;
    const QList<RowMap> rows = select(QStringLiteral("SELECT * FROM Breeds ORDER BY id"));
    for (const RowMap &row : rows)
        breeds.append(valueText(row, QStringLiteral("name")) + u'|' +
                      valueText(row, QStringLiteral("description")));
    return breeds;
}

// The key goes to the given widget rather than to the page, so a test can show that Ctrl+S works
// while a text field is being edited.
void pressSaveShortcut(QWidget *focused)
{
    QTest::keyClick(focused, Qt::Key_S, Qt::ControlModifier);
}

} // namespace

// Qt Test runs initTestCase once, and init and cleanup around every test function and every data
// row. A function ending in _data fills the table for the test of the same name.
class TestBreedDetails : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void newBreedIsSavedWithoutLeavingThePage();
    void nameAndDescriptionRules_data();
    void nameAndDescriptionRules();
    void storedBreedOpensWithItsValuesAndUpdatesItsRow();
    void failedSaveKeepsWhatWasTyped_data();
    void failedSaveKeepsWhatWasTyped();
    void namesDifferingOnlyInCaseAreDifferentBreeds();
    void pressesDuringASaveStartOneInsert();
    void goingBackDropsUnsavedEdits();
    void tabFollowsTheVisualOrder();

private:
    // Removes the folder with the database when the test object is destroyed, after the last test.
    QTemporaryDir m_folder;
};

void TestBreedDetails::initTestCase()
{
    QVERIFY(m_folder.isValid());
    openDatabaseIn(m_folder.path());
}

void TestBreedDetails::init()
{
    // The tests compare the whole Breeds table with an exact list, so a row left by an earlier
    // test would make them fail.
    clearRegister();
}

void TestBreedDetails::cleanup()
{
    // These triggers would otherwise outlast the test that made them and block saves in later
    // ones. IF EXISTS is needed because most tests create neither.
    for (const char *trigger : {"RefuseInsert", "RefuseUpdate"})
        execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(QLatin1String(trigger)));
}

void TestBreedDetails::newBreedIsSavedWithoutLeavingThePage()
{
    const OpenEditor open = openEditor();
    QSignalSpy shown(open.messages(), &TransientMessages::messageShown);
    QCOMPARE(open.title(), QStringLiteral("New Breed"));
    QVERIFY(!open.sectionShown());

    // The padding is typed on purpose: the stored name must be trimmed while the field keeps the
    // spaces.
    QTest::keyClicks(open.name()->editor(), QStringLiteral("  Border Collie "));
    QTest::keyClicks(open.description()->editor(), QStringLiteral("Herding dog"));
    // Return adds a line break inside the description, and that break must survive trimming and
    // saving.
    QTest::keyClick(open.description()->editor(), Qt::Key_Return);
    QTest::keyClicks(open.description()->editor(), QStringLiteral("from the borders  "));
    pressSaveShortcut(open.description()->editor());

    QTRY_COMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("Breed saved successfully"));
    QCOMPARE(storedBreeds(),
             QStringList{QStringLiteral("Border Collie|Herding dog\nfrom the borders")});
    // Looking the row up by the page's own id proves that the page took over the id of the row it
    // inserted.
    QCOMPARE(open.page->breedId(), storedBreed(open.page->breedId().value()).id);
    QCOMPARE(open.title(), QStringLiteral("Edit Breed"));
    QVERIFY(open.sectionShown());
    auto *empty = open.section()->findChild<QLabel *>(QStringLiteral("noCustomFields"));
    QVERIFY(empty->isVisible());
    QCOMPARE(empty->text(), QStringLiteral("No custom fields yet. Tap + to add one."));
    // What was typed stays as typed.
    QCOMPARE(open.name()->text(), QStringLiteral("  Border Collie "));
    QCOMPARE(open.stack->depth(), 1);
    // The section appeared only after the first save, so this checks that it still comes right
    // after the save button in the Tab order.
    open.saveButton()->setFocus();
    QTest::keyClick(open.saveButton(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("addCustomFieldButton"));

    // An emptied description must be stored as NULL, not as empty text. The table still holding
    // one row shows that the second save updated instead of inserting.
    open.description()->setText(QString());
    open.save();

    QTRY_COMPARE(shown.count(), 2);
    QCOMPARE(shown.at(1).at(0).toString(), QStringLiteral("Breed saved successfully"));
    QCOMPARE(storedBreeds(), QStringList{QStringLiteral("Border Collie|<null>")});
}

void TestBreedDetails::nameAndDescriptionRules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    // What is stored, or nothing when the form is refused.
    QTest::addColumn<QStringList>("stored");

    const QString required = QStringLiteral("Breed name is required");
    // Long enough to reveal any cut or limit between the field and the table.
    const QString longName(10000, u'x');
    QTest::newRow("empty") << ""
                           << "Kept" << QStringList();
    QTest::newRow("spaces only") << "   "
                                 << "Kept" << QStringList();
    QTest::newRow("tabs and line breaks only") << "\t \n\t"
                                               << "" << QStringList();
    // Tabs count as padding like spaces, and a description of nothing but spaces becomes NULL.
    QTest::newRow("padded name, blank description")
        << "\tKelpie  " << QStringLiteral("   ") << QStringList{QStringLiteral("Kelpie|<null>")};
    QTest::newRow("10,000 characters")
        << longName << QStringLiteral("") << QStringList{longName + QStringLiteral("|<null>")};
    QTest::newRow("right to left") << " كلب الراعي " << QStringLiteral("سلالة قديمة")
                                   << QStringList{QStringLiteral("كلب الراعي|سلالة قديمة")};
    QTest::newRow("emoji") << "🐕 Collie 🐑" << QStringLiteral("🐾")
                           << QStringList{QStringLiteral("🐕 Collie 🐑|🐾")};
}

void TestBreedDetails::nameAndDescriptionRules()
{
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QStringList, stored);
    const OpenEditor open = openEditor();
    QSignalSpy shown(open.messages(), &TransientMessages::messageShown);

    // Set directly rather than typed, because a typed Tab would move the focus instead of entering
    // the name.
    open.name()->setText(name);
    open.description()->setText(description);
    open.save();

    // An empty list marks a row the form must refuse. The error has to be there as soon as the
    // click returns, so nothing is waited for.
    if (stored.isEmpty()) {
        QCOMPARE(open.name()->errorText(), QStringLiteral("Breed name is required"));
        QVERIFY(open.name()->findChild<QLabel *>(QStringLiteral("errorText"))->isVisible());
        QCOMPARE(open.title(), QStringLiteral("New Breed"));
        QCOMPARE(open.description()->text(), description);
        QCOMPARE(shown.count(), 0);
    } else {
        QTRY_COMPARE(shown.count(), 1);
        QCOMPARE(open.name()->errorText(), QString());
        QCOMPARE(open.title(), QStringLiteral("Edit Breed"));
    }
    QCOMPARE(storedBreeds(), stored);
}

void TestBreedDetails::storedBreedOpensWithItsValuesAndUpdatesItsRow()
{
    const qint64 id = insertBreed(QStringLiteral("Kelpie"));
    // A second breed that isn't edited shows that the update touches only the opened row.
    insertBreed(QStringLiteral("Beagle"), QStringLiteral("Scent hound"));
    const OpenEditor open = openEditor(storedBreed(id));
    QSignalSpy shown(open.messages(), &TransientMessages::messageShown);

    QCOMPARE(open.title(), QStringLiteral("Edit Breed"));
    QCOMPARE(open.name()->text(), QStringLiteral("Kelpie"));
    QCOMPARE(open.description()->text(), QString());
    QVERIFY(open.sectionShown());

    open.name()->setText(QStringLiteral("Australian Kelpie "));
    open.description()->setText(QStringLiteral(" Working dog"));
    open.save();

    QTRY_COMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("Breed saved successfully"));
    QCOMPARE(storedBreeds(), (QStringList{QStringLiteral("Australian Kelpie|Working dog"),
                                          QStringLiteral("Beagle|Scent hound")}));
    QCOMPARE(open.page->breedId(), id);
}

// The breakage column holds SQL that makes the save fail. It is empty where the Beagle row
// inserted by the test is enough to break the unique name.
void TestBreedDetails::failedSaveKeepsWhatWasTyped_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("breakage");
    QTest::addColumn<QString>("cause");

    QTest::newRow("new breed, name taken") << false << "Beagle"
                                           << ""
                                           << "UNIQUE constraint failed: Breeds.name";
    QTest::newRow("stored breed renamed to a taken name")
        << true << "Beagle"
        << ""
        << "UNIQUE constraint failed: Breeds.name";
    // RAISE(ABORT) cancels the statement and passes its text on as the error, which is how the
    // cause becomes recognisable in the message.
    QTest::newRow("new breed, insert fails")
        << false << "Kelpie"
        << "CREATE TEMP TRIGGER RefuseInsert BEFORE INSERT ON Breeds"
           " BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"
        << "the disk is full";
    QTest::newRow("stored breed, update fails")
        << true << "Kelpie"
        << "CREATE TEMP TRIGGER RefuseUpdate BEFORE UPDATE ON Breeds"
           " BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"
        << "the disk is full";
}

void TestBreedDetails::failedSaveKeepsWhatWasTyped()
{
    QFETCH(bool, existing);
    QFETCH(QString, name);
    QFETCH(QString, breakage);
    QFETCH(QString, cause);
    insertBreed(QStringLiteral("Beagle"), QStringLiteral("Scent hound"));
    const qint64 collie = insertBreed(QStringLiteral("Collie"));
    // Taken after both inserts, so it is the exact state a failed save must leave behind.
    const QStringList before = storedBreeds();
    const OpenEditor open =
        existing ? openEditor(storedBreed(collie)) : openEditor(std::optional<Breed>());
    QSignalSpy shown(open.messages(), &TransientMessages::messageShown);
    // Has to come after the inserts above, since the RefuseInsert trigger would stop those as
    // well. A temporary trigger exists only on the connection that made it, so it reaches the
    // page's save only if both use the same one.
    if (!breakage.isEmpty())
        execute(breakage);

    open.name()->setText(name);
    open.description()->setText(QStringLiteral("Typed before the failure"));
    open.save();

    QTRY_COMPARE(shown.count(), 1);
    const QString message = shown.at(0).at(0).toString();
    QVERIFY2(message.startsWith(QStringLiteral("Error saving breed: ")), qPrintable(message));
    QVERIFY2(message.contains(cause), qPrintable(message));
    QCOMPARE(storedBreeds(), before);
    QCOMPARE(open.name()->text(), name);
    QCOMPARE(open.description()->text(), QStringLiteral("Typed before the failure"));
    QCOMPARE(open.title(), existing ? QStringLiteral("Edit Breed") : QStringLiteral("New Breed"));
    QCOMPARE(open.sectionShown(), existing);
    // A failed insert must not leave an id on the page, or the retry would try to update a row
    // that doesn't exist.
    QCOMPARE(open.page->breedId(), existing ? std::optional<qint64>(collie) : std::nullopt);

    // Once the cause is gone the same input saves.
    cleanup();
    // A different name is needed because dropping the triggers doesn't free "Beagle".
    open.name()->setText(QStringLiteral("Border Collie"));
    open.save();
    QTRY_COMPARE(shown.count(), 2);
    QCOMPARE(shown.at(1).at(0).toString(), QStringLiteral("Breed saved successfully"));
    QVERIFY(storedBreeds().contains(QStringLiteral("Border Collie|Typed before the failure")));
    // Beagle and Collie are there from the start. Editing Collie renames it and leaves 2 rows,
    // while a new breed makes 3.
    QCOMPARE(storedBreeds().size(), existing ? 2 : 3);
}

// The unique constraint on the name compares case, so both spellings are stored.
void TestBreedDetails::namesDifferingOnlyInCaseAreDifferentBreeds()
{
    insertBreed(QStringLiteral("Border Collie"));
    const OpenEditor open = openEditor();
    QSignalSpy shown(open.messages(), &TransientMessages::messageShown);

    open.name()->setText(QStringLiteral("border collie"));
    open.save();

    QTRY_COMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("Breed saved successfully"));
    QCOMPARE(storedBreeds(), (QStringList{QStringLiteral("Border Collie|<null>"),
                                          QStringLiteral("border collie|<null>")}));
}

void TestBreedDetails::pressesDuringASaveStartOneInsert()
{
    const OpenEditor open = openEditor();
    QSignalSpy shown(open.messages(), &TransientMessages::messageShown);
    open.name()->setText(QStringLiteral("Kelpie"));

    // The first press starts the save; the other three, by mouse and by shortcut, arrive before
    // its result and must be ignored.
    open.save();
    open.save();
    pressSaveShortcut(open.name()->editor());
    open.save();

    QTRY_COMPARE(shown.count(), 1);
    // Statements run and complete in the order submitted, so a second insert, and the failure
    // the unique name gives it, would have shown by the time this query returns.
    QCOMPARE(storedBreeds(), QStringList{QStringLiteral("Kelpie|<null>")});
    // A second message could be waiting its turn instead of being shown, so the queue is checked
    // as well as the count.
    QCOMPARE(open.messages()->pendingMessages(), QStringList());
    QCOMPARE(shown.count(), 1);
    // A button left disabled would swallow the next click, and the wait for the second message
    // would time out.
    QVERIFY(open.saveButton()->isEnabled());
    // The first save has given the page its id: later presses update that row.
    open.save();
    QTRY_COMPARE(shown.count(), 2);
    QCOMPARE(storedBreeds(), QStringList{QStringLiteral("Kelpie|<null>")});
}

void TestBreedDetails::goingBackDropsUnsavedEdits()
{
    const qint64 id = insertBreed(QStringLiteral("Kelpie"), QStringLiteral("Working dog"));
    const OpenEditor open = openEditor(storedBreed(id));
    open.name()->setText(QStringLiteral("Never saved"));

    QTest::mouseClick(open.page->findChild<QAbstractButton *>(QStringLiteral("backButton")),
                      Qt::LeftButton);

    // The page is deleted some time after the click, so this waits for the pointer to clear. From
    // here on the accessors that go through the page must not be called.
    QTRY_VERIFY(!open.page);
    QCOMPARE(open.stack->depth(), 0);
    QCOMPARE(storedBreeds(), QStringList{QStringLiteral("Kelpie|Working dog")});
}

void TestBreedDetails::tabFollowsTheVisualOrder()
{
    const qint64 id = insertBreed(QStringLiteral("Kelpie"));
    // Height is inserted last but has the lower displayOrder, so insertion order and display order
    // differ.
    execute(QStringLiteral("INSERT INTO CustomFields (breedId, fieldName, fieldType, displayOrder)"
                           " VALUES (?, 'Colour', 'text', 1), (?, 'Height', 'number', 0)"),
            {id, id});
    const OpenEditor open = openEditor(storedBreed(id));
    // The cards load after the page opens. Collecting them earlier would leave the expected list
    // short.
    QTRY_COMPARE(open.page->findChildren<QWidget *>(QStringLiteral("customFieldCard")).size(), 2);

    // Four fixed stops plus two buttons for each of the two cards make 8 entries.
    QList<QWidget *> expected{
        open.name()->editor(), open.description()->editor(), open.saveButton(),
        open.section()->findChild<QWidget *>(QStringLiteral("addCustomFieldButton"))};
    const auto cards = open.page->findChildren<QWidget *>(QStringLiteral("customFieldCard"));
    for (QWidget *card : cards) {
        expected.append(card->findChild<QWidget *>(QStringLiteral("editFieldButton")));
        expected.append(card->findChild<QWidget *>(QStringLiteral("deleteFieldButton")));
    }
    open.name()->editor()->setFocus();
    QList<QWidget *> visited{QApplication::focusWidget()};
    // Starts at 1 because the name field is already recorded, so 8 entries take 7 presses. Each
    // Tab goes to whichever widget has the focus by then, so one wrong stop shows up in the final
    // comparison.
    for (qsizetype step = 1; step < expected.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget());
    }
    QCOMPARE(visited, expected);
}

// Supplies main with a QApplication, which widgets need. The moc output is included below because
// the Q_OBJECT class is declared in this source file rather than in a header.
QTEST_MAIN(TestBreedDetails)
#include "tst_breed_details.moc"
