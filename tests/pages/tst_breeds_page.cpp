/*
 * Drives the breed list through real clicks against an SQLite database in a temporary folder and
 * checks both what is displayed and what the tables hold afterwards. A test seeds rows, opens the
 * page inside a navigation stack, waits for loading to end, then presses buttons and waits for a
 * message or a changed list. The helpers share that one database, which is emptied before each
 * test run, so a test that renames tables or damages the file has to put them right itself.
 * Message spies are set up before the action whose message they count.
 */
#include "pages/breeds/breeds_page.h"

#include "database/models/breed.h"
#include "database_fixture.h"
#include "pages/breed_details/breed_details.h"
#include "toolkit/outlined_text_field.h"
#include "toolkit/floating_action_button.h"
#include "toolkit/navigation_stack.h"
#include "toolkit/transient_messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace {

// The page as the window holds it: the home page of a navigation stack.
struct OpenPage
{
    // Move-only because of this member, and it must outlive any use of `page`, which is a plain
    // pointer to the stack's home page.
    std::unique_ptr<NavigationStack> stack;
    BreedsPage *page;

    QList<QWidget *> rows() const
    {
        return page->findChildren<QWidget *>(QStringLiteral("breedRow"));
    }
    // Names come in the order findChildren returns the rows, so the tests of sorting compare that
    // order as well as the content.
    QStringList names() const
    {
        QStringList shown;
        const QList<QWidget *> all = rows();
        for (QWidget *row : all)
            shown.append(row->findChild<QLabel *>(QStringLiteral("breedName"))->text());
        return shown;
    }
    // Gives nullptr when no row has that name. With duplicate names the first match wins.
    QWidget *row(const QString &name) const
    {
        const QList<QWidget *> all = rows();
        for (QWidget *row : all) {
            if (row->findChild<QLabel *>(QStringLiteral("breedName"))->text() == name)
                return row;
        }
        return nullptr;
    }
    // The name must be listed at the time of the call, since the row is used without a check. The
    // click only opens the confirmation; the deletion itself starts with answer("Delete").
    void pressDelete(const QString &name) const
    {
        QTest::mouseClick(
            row(name)->findChild<QAbstractButton *>(QStringLiteral("deleteBreedButton")),
            Qt::LeftButton);
    }
    QAbstractButton *addButton() const
    {
        return page->findChild<FloatingActionButton *>(QStringLiteral("addBreedButton"));
    }
    TransientMessages *messages() const { return TransientMessages::of(page); }
    // Searches from the stack instead of the page, and skips hidden dialogs, so nullptr means that
    // no dialog is showing. Tests poll this both for the dialog to appear and for it to go away.
    QWidget *dialog() const
    {
        const auto dialogs = stack->findChildren<QWidget *>(QStringLiteral("modalDialog"));
        for (QWidget *dialog : dialogs) {
            if (dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }
    // Needs a visible dialog, so callers wait for dialog() first. The button is matched by its
    // exact text; if none matches, nothing is clicked and the caller's next wait runs out.
    void answer(const QString &button) const
    {
        const auto buttons = dialog()->findChildren<QPushButton *>();
        for (QPushButton *candidate : buttons) {
            if (candidate->text() == button)
                QTest::mouseClick(candidate, Qt::LeftButton);
        }
    }
};

// Returns only once the first load has ended, whether it succeeded or failed, so callers can read
// the rows straight away. Without a factory the page stays as constructed, which
// withoutAnEditorNothingOpens relies on.
OpenPage openPage(const BreedsPage::EditorFactory &editor = {})
{
    auto *page = new BreedsPage(testDatabase());
    if (editor)
        page->setEditorFactory(editor);
    // The stack takes its size before it is shown; the layout check for long names depends on this
    // narrow 480-pixel width.
    OpenPage open{std::make_unique<NavigationStack>(page), page};
    open.stack->resize(480, 720);
    open.stack->show();
    open.messages()->setTimeScale(0.01);
    // qWaitFor keeps the event loop running so that the load can finish, for at most 10 seconds. A
    // timeout throws because QVERIFY is made for functions that return nothing, while this one
    // must return a page.
    if (!QTest::qWaitFor([page] { return !page->isLoading(); }, 10000))
        throw std::runtime_error("the breed list did not finish loading");
    return open;
}

// An omitted description is stored as NULL, which differs from an empty string in the table though
// the list treats both alike.
qint64 insertBreed(const QString &name, const SqlValue &description = {})
{
    execute(QStringLiteral("INSERT INTO Breeds (name, description) VALUES (?, ?)"),
            {name, description});
    // The highest id is the new row's because the tests insert one breed at a time and let SQLite
    // pick the id. std::get throws if the id does not come back as an integer.
    return std::get<qint64>(select(QStringLiteral("SELECT max(id) AS id FROM Breeds"))
                                .first()
                                .value(QStringLiteral("id")));
}

// Two breeds, each with custom fields, animals of its own with values for them, and an animal
// without a breed.
struct Register
{
    // Ids of "Angus", the breed the tests delete or try to delete, and of "Zebu", whose rows must
    // survive that.
    qint64 target;
    qint64 other;
};

// Angus gets two fields and Zebu one, so the number of values is 2 × animalsOfTarget + 1. With 2
// animals that makes 4 values for Angus and 1 for Zebu, 5 in total; with 0 only Zebu's value
// exists. The counts expected by the deletion tests follow from this.
Register seedRegister(int animalsOfTarget)
{
    const qint64 target = insertBreed(QStringLiteral("Angus"), QStringLiteral("Beef cattle"));
    const qint64 other = insertBreed(QStringLiteral("Zebu"));
    const auto addField = [](qint64 breed, const QString &name) {
        execute(QStringLiteral("INSERT INTO CustomFields (breedId, fieldName, fieldType)"
                               " VALUES (?, ?, 'text')"),
                {breed, name});
    };
    addField(target, QStringLiteral("Colour"));
    addField(target, QStringLiteral("Horns"));
    addField(other, QStringLiteral("Hump"));
    const auto addAnimal = [](const QString &name, const SqlValue &breed) {
        execute(
            QStringLiteral("INSERT INTO Animals (name, sex, dateOfBirth, sireId, damId, breedId)"
                           " VALUES (?, 'f', '2020-01-01T00:00:00.000', 0, 0, ?)"),
            {name, breed});
    };
    for (int index = 1; index <= animalsOfTarget; ++index)
        addAnimal(QStringLiteral("Angus %1").arg(index), target);
    addAnimal(QStringLiteral("Zebu 1"), other);
    addAnimal(QStringLiteral("Stray"), SqlValue());
    // The join pairs an animal with the fields of its own breed. "Stray" has a NULL breedId, which
    // equals nothing in SQL, so it gets no value.
    execute(QStringLiteral("INSERT INTO CustomFieldValues (animalId, customFieldId, value)"
                           " SELECT Animals.id, CustomFields.id, 'x' FROM Animals"
                           " JOIN CustomFields ON CustomFields.breedId = Animals.breedId"));
    return {target, other};
}

// The query must name its result column "v" unless another name is passed. A query for a single
// count or group_concat gives a list of one entry.
QStringList column(const QString &sql, const QString &name = QStringLiteral("v"))
{
    QStringList values;
    const QList<RowMap> rows = select(sql);
    for (const RowMap &row : rows)
        values.append(valueText(row, name));
    return values;
}

// Every row of the tables a deletion touches, as text.
QString everyRow()
{
    return column(QStringLiteral(
                      "SELECT v FROM (SELECT 'B' || id || name || ifnull(description, '-') AS v"
                      " FROM Breeds"
                      " UNION ALL SELECT 'F' || id || breedId || fieldName FROM CustomFields"
                      " UNION ALL SELECT 'A' || id || name || ifnull(breedId, '-') FROM Animals"
                      " UNION ALL SELECT 'V' || id || animalId || customFieldId || value"
                      " FROM CustomFieldValues) ORDER BY v"))
        .join(u';');
}

// Every change to the tables a deletion touches, in the order made.
void startChangeLog()
{
    execute(QStringLiteral("CREATE TEMP TABLE ChangeLog (id INTEGER PRIMARY KEY, tableName TEXT)"));
    const QStringList triggers{
        QStringLiteral(
            "CREATE TEMP TRIGGER LogValues AFTER DELETE ON CustomFieldValues"
            " BEGIN INSERT INTO ChangeLog (tableName) VALUES ('CustomFieldValues'); END"),
        QStringLiteral("CREATE TEMP TRIGGER LogAnimals AFTER UPDATE ON Animals"
                       " BEGIN INSERT INTO ChangeLog (tableName) VALUES ('Animals'); END"),
        QStringLiteral("CREATE TEMP TRIGGER LogFields AFTER DELETE ON CustomFields"
                       " BEGIN INSERT INTO ChangeLog (tableName) VALUES ('CustomFields'); END"),
        QStringLiteral("CREATE TEMP TRIGGER LogBreeds AFTER DELETE ON Breeds"
                       " BEGIN INSERT INTO ChangeLog (tableName) VALUES ('Breeds'); END"),
    };
    for (const QString &trigger : triggers)
        execute(trigger);
}

// The tables in the order in which they were first changed after each other.
QStringList changedTables()
{
    QStringList order;
    const QStringList changes =
        column(QStringLiteral("SELECT tableName AS v FROM ChangeLog ORDER BY id"));
    for (const QString &table : changes) {
        if (order.isEmpty() || order.last() != table)
            order.append(table);
    }
    return order;
}

// Runs after each test, including those that never started the log, hence IF EXISTS. The triggers
// go before the table they write to, since a trigger left behind would make later deletions fail.
void stopChangeLog()
{
    for (const char *trigger : {"LogValues", "LogAnimals", "LogFields", "LogBreeds"})
        execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(QLatin1String(trigger)));
    execute(QStringLiteral("DROP TABLE IF EXISTS temp.ChangeLog"));
}

// An editor that tells which breed it was opened for.
struct EditorDouble
{
    QStringList openedFor;

    // The returned function keeps a pointer to this object, so the double must still exist
    // whenever the page opens an editor. A null breed means a new one is being added and is
    // recorded as "<new>".
    BreedsPage::EditorFactory factory()
    {
        return [this](const Breed *breed) {
            openedFor.append(breed ? breed->name : QStringLiteral("<new>"));
            return new QWidget;
        };
    }
};

} // namespace

// Qt Test runs the private slots as tests, apart from the specially named ones. A slot ending in
// _data supplies the rows for its namesake, and init() and cleanup() run around each row, so rows
// do not see each other's data.
class TestBreedsPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listsByCodeUnitsWithDescriptions();
    void emptyTableShowsTheHint();
    void longNameKeepsTheDeleteButtonOnThePage();
    void failedLoadSaysSoAndKeepsTheList();
    void damagedBreeds_data();
    void damagedBreeds();
    void deletionRemovesDependentsInOrder_data();
    void deletionRemovesDependentsInOrder();
    void declinedDeletionChangesNothing_data();
    void declinedDeletionChangesNothing();
    void failedDeletionChangesNothingAndCanBeRepeated_data();
    void failedDeletionChangesNothingAndCanBeRepeated();
    void closedEditorReloads();
    void withoutAnEditorNothingOpens();
    void breedAddedInTheEditorIsListed();

private:
    // Holds the database file for the whole run; the folder is removed when this object is
    // destroyed.
    QTemporaryDir m_folder;
};

void TestBreedsPage::initTestCase()
{
    QVERIFY(m_folder.isValid());
    openDatabaseIn(m_folder.path());
}

// Empties the tables before a test instead of after it, so what an earlier failed test left in
// them does not matter.
void TestBreedsPage::init()
{
    clearRegister();
}

// Qt Test calls this even when a check has failed and returned early, which is why the log is
// removed here and not at the end of the test that started it.
void TestBreedsPage::cleanup()
{
    stopChangeLog();
}

// Code unit order puts capitals before small letters and accented letters after both: A is 0x41, Z
// 0x5A, a 0x61 and Ñ 0xD1. A case-insensitive or locale-aware sort would place "alpaca" first. An
// empty description must behave like a missing one: the row has no description label at all.
void TestBreedsPage::listsByCodeUnitsWithDescriptions()
{
    insertBreed(QStringLiteral("alpaca"));
    insertBreed(QStringLiteral("Zebu"), QStringLiteral(""));
    insertBreed(QStringLiteral("Ñandú"), QStringLiteral("Not a cow"));
    insertBreed(QStringLiteral("Angus"), QStringLiteral("Beef cattle"));

    const OpenPage open = openPage();

    QCOMPARE(open.names(), (QStringList{QStringLiteral("Angus"), QStringLiteral("Zebu"),
                                        QStringLiteral("alpaca"), QStringLiteral("Ñandú")}));
    const auto description = [&](const QString &name) {
        auto *label = open.row(name)->findChild<QLabel *>(QStringLiteral("breedDescription"));
        return label ? label->text() : QStringLiteral("<none>");
    };
    QCOMPARE(description(QStringLiteral("Angus")), QStringLiteral("Beef cattle"));
    QCOMPARE(description(QStringLiteral("Zebu")), QStringLiteral("<none>"));
    QCOMPARE(description(QStringLiteral("alpaca")), QStringLiteral("<none>"));
    QCOMPARE(open.page->findChild<QWidget *>(QStringLiteral("emptyView"))->isVisible(), false);
}

void TestBreedsPage::emptyTableShowsTheHint()
{
    const OpenPage open = openPage();

    auto *hint = open.page->findChild<QWidget *>(QStringLiteral("emptyView"));
    QVERIFY(hint->isVisible());
    QStringList lines;
    const auto labels = hint->findChildren<QLabel *>();
    for (QLabel *label : labels)
        lines.append(label->text());
    QCOMPARE(lines, (QStringList{QStringLiteral("No breeds found."),
                                 QStringLiteral("Tap + to add a breed.")}));
    QVERIFY(open.rows().isEmpty());
}

// 10000 characters are far wider than the page, so a label that demanded room for its full text
// would push the button out of sight.
void TestBreedsPage::longNameKeepsTheDeleteButtonOnThePage()
{
    insertBreed(QString(10000, u'x'), QString(10000, u'y'));
    const OpenPage open = openPage();
    QCOMPARE(open.rows().size(), 1);

    auto *button = open.rows().first()->findChild<QWidget *>(QStringLiteral("deleteBreedButton"));
    // The button's position is relative to its parent, so it is mapped to page coordinates before
    // the comparison. On failure the right edge is printed.
    const QRect onPage(button->mapTo(open.page, QPoint(0, 0)), button->size());
    QVERIFY2(open.page->rect().contains(onPage), qPrintable(QString::number(onPage.right())));
}

void TestBreedsPage::failedLoadSaysSoAndKeepsTheList()
{
    insertBreed(QStringLiteral("Angus"));
    const OpenPage open = openPage();
    QCOMPARE(open.names(), QStringList{QStringLiteral("Angus")});
    QSignalSpy shown(open.messages(), &TransientMessages::messageShown);
    // Renaming the table makes the next load fail while its rows stay intact, so the list already
    // shown can be compared afterwards.
    execute(QStringLiteral("ALTER TABLE Breeds RENAME TO HiddenBreeds"));

    // Closing an editor reloads the list.
    EditorDouble editor;
    open.page->setEditorFactory(editor.factory());
    QTest::mouseClick(open.addButton(), Qt::LeftButton);
    open.stack->pop();

    QTRY_COMPARE(shown.count(), 1);
    // Renamed back before the checks, because a failing check returns at once and would leave the
    // table missing for the tests that follow.
    execute(QStringLiteral("ALTER TABLE HiddenBreeds RENAME TO Breeds"));
    QVERIFY(shown.at(0).at(0).toString().startsWith(QStringLiteral("Error loading breeds: ")));
    QVERIFY(shown.at(0).at(0).toString().contains(QStringLiteral("no such table: Breeds")));
    QVERIFY(!open.page->isLoading());
    QCOMPARE(open.names(), QStringList{QStringLiteral("Angus")});
}

void TestBreedsPage::damagedBreeds_data()
{
    QTest::addColumn<QStringList>("breakage");
    QTest::addColumn<bool>("flipPageByte");
    QTest::addColumn<QStringList>("repair");
    QTest::addColumn<QStringList>("shown");
    // Above the list, or in place of the empty list's hint when nothing is listed.
    QTest::addColumn<QString>("problem");

    // Breeds.name refuses NULL; a copy of the table without its constraints takes one.
    QTest::newRow("NULL name")
        << QStringList{QStringLiteral("ALTER TABLE Breeds RENAME TO StrictBreeds"),
                       QStringLiteral("CREATE TABLE Breeds AS SELECT * FROM StrictBreeds"),
                       QStringLiteral("INSERT INTO Breeds (id, name) VALUES (90, NULL)")}
        << false
        << QStringList{QStringLiteral("DROP TABLE Breeds"),
                       QStringLiteral("ALTER TABLE StrictBreeds RENAME TO Breeds")}
        << QStringList{QStringLiteral("Angus"), QStringLiteral("Zebu")}
        << "1 breed could not be read and is not listed. First error: Breeds.name: expected text, "
           "found NULL";
    // An empty `shown` marks a load that failed as a whole, in contrast to the row above, where
    // one unreadable breed is left out and the rest is still listed.
    QTest::newRow("table renamed")
        << QStringList{QStringLiteral("ALTER TABLE Breeds RENAME TO HiddenBreeds")} << false
        << QStringList{QStringLiteral("ALTER TABLE HiddenBreeds RENAME TO Breeds")} << QStringList{}
        << "The breeds could not be loaded: no such table: Breeds";
    QTest::newRow("flipped byte in the table's page")
        << QStringList{} << true << QStringList{} << QStringList{}
        << "The breeds could not be loaded: database disk image is malformed";
}

// Covers both partial and complete load failures, and checks that loading leaves the database file
// unchanged, byte for byte, even when it is damaged.
void TestBreedsPage::damagedBreeds()
{
    QFETCH(QStringList, breakage);
    QFETCH(bool, flipPageByte);
    QFETCH(QStringList, repair);
    QFETCH(QStringList, shown);
    QFETCH(QString, problem);
    insertBreed(QStringLiteral("Zebu"));
    insertBreed(QStringLiteral("Angus"));
    // Taken before any damage, since this copy is what the flipped-byte case is restored from.
    const QByteArray sound = databaseFileBytes();
    for (const QString &statement : breakage)
        execute(statement);
    if (flipPageByte)
        damageFirstPageOf(QStringLiteral("Breeds"));
    // Taken after the breakage, so the later comparison sees only what loading the page did to the
    // file.
    const QByteArray damaged = databaseFileBytes();

    const OpenPage open = openPage();
    // The file is read before the repair, which changes it, and the repair comes before the
    // checks, so that a failing check cannot pass the damage on to the next row.
    const QByteArray afterLoad = databaseFileBytes();
    if (flipPageByte)
        restoreDatabaseFile(sound);
    for (const QString &statement : repair)
        execute(statement);

    QVERIFY(afterLoad == damaged);
    QCOMPARE(open.names(), shown);
    auto *problemText = open.page->findChild<QLabel *>(QStringLiteral("loadProblem"));
    auto *failure = open.page->findChild<QLabel *>(QStringLiteral("loadFailure"));
    // The two labels exclude each other: `loadFailure` replaces the list, `loadProblem`
    // accompanies it. After a failure the hint for an empty table must stay hidden too, since it
    // would claim that there are no breeds. The failure text is compared by its start only, so
    // further detail may follow.
    if (shown.isEmpty()) {
        QVERIFY(failure->isVisible());
        QVERIFY2(failure->text().startsWith(problem), qPrintable(failure->text()));
        QVERIFY(!open.page->findChild<QWidget *>(QStringLiteral("emptyView"))->isVisible());
        QVERIFY(!problemText->isVisible());
    } else {
        QVERIFY(!failure->isVisible());
        QVERIFY(problemText->isVisible());
        QCOMPARE(problemText->text(), problem);
    }
}

void TestBreedsPage::deletionRemovesDependentsInOrder_data()
{
    QTest::addColumn<int>("animalsOfBreed");
    QTest::addColumn<QStringList>("changes");

    QTest::newRow("three animals")
        << 3
        << QStringList{QStringLiteral("CustomFieldValues"), QStringLiteral("Animals"),
                       QStringLiteral("CustomFields"), QStringLiteral("Breeds")};
    // Without animals the first two steps affect no row, so the triggers log nothing for them and
    // only the last two tables remain.
    QTest::newRow("no animal") << 0
                               << QStringList{QStringLiteral("CustomFields"),
                                              QStringLiteral("Breeds")};
}

void TestBreedsPage::deletionRemovesDependentsInOrder()
{
    QFETCH(int, animalsOfBreed);
    QFETCH(QStringList, changes);
    const Register seeded = seedRegister(animalsOfBreed);
    // Leaves out breedId, the one column of Animals that the deletion may change. Any other
    // altered value, or a lost animal, shows up as a difference when the same query runs again at
    // the end.
    const QString animalsBefore =
        column(QStringLiteral(
                   "SELECT group_concat(name || sex || dateOfBirth || sireId || damId, ';') AS v"
                   " FROM (SELECT * FROM Animals ORDER BY id)"))
            .join(QString());
    const OpenPage open = openPage();
    QSignalSpy shown(open.messages(), &TransientMessages::messageShown);
    startChangeLog();

    open.pressDelete(QStringLiteral("Angus"));
    QTRY_VERIFY(open.dialog());
    QCOMPARE(open.dialog()->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(),
             QStringLiteral("Delete Breed"));
    QCOMPARE(open.dialog()->findChild<QLabel *>(QStringLiteral("dialogText"))->text(),
             QStringLiteral("Are you sure you want to delete \"Angus\"? This will:\n"
                            "\u2022 Reset all animals of this breed to \"No Breed\"\n"
                            "\u2022 Delete all custom field values for these animals\n"
                            "\u2022 Delete all custom field definitions for this breed"));
    open.answer(QStringLiteral("Delete"));

    QTRY_COMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("Breed deleted successfully"));
    QCOMPARE(changedTables(), changes);
    QCOMPARE(column(QStringLiteral("SELECT id AS v FROM Breeds")),
             QStringList{QString::number(seeded.other)});
    QCOMPARE(column(QStringLiteral("SELECT DISTINCT breedId AS v FROM CustomFields")),
             QStringList{QString::number(seeded.other)});
    // Only Zebu's animal still has a value, and it appears once because that breed has a single
    // field.
    QCOMPARE(column(QStringLiteral("SELECT name AS v FROM Animals"
                                   " JOIN CustomFieldValues ON animalId = Animals.id")),
             QStringList{QStringLiteral("Zebu 1")});
    // The deleted breed's animals join "Stray", which had no breed from the start: 3 + 1 = 4 in
    // the first row, 0 + 1 = 1 in the second.
    QCOMPARE(column(QStringLiteral("SELECT count(*) AS v FROM Animals WHERE breedId IS NULL")),
             QStringList{QString::number(animalsOfBreed + 1)});
    QCOMPARE(column(QStringLiteral(
                        "SELECT group_concat(name || sex || dateOfBirth || sireId || damId, ';')"
                        " AS v FROM (SELECT * FROM Animals ORDER BY id)"))
                 .join(QString()),
             animalsBefore);
    // Waits instead of comparing at once, because the list may still be reloading when the message
    // appears.
    QTRY_COMPARE(open.names(), QStringList{QStringLiteral("Zebu")});
}

void TestBreedsPage::declinedDeletionChangesNothing_data()
{
    QTest::addColumn<bool>("clickOutside");

    QTest::newRow("Cancel") << false;
    QTest::newRow("click outside the dialog") << true;
}

void TestBreedsPage::declinedDeletionChangesNothing()
{
    QFETCH(bool, clickOutside);
    seedRegister(2);
    const OpenPage open = openPage();
    QSignalSpy shown(open.messages(), &TransientMessages::messageShown);

    open.pressDelete(QStringLiteral("Angus"));
    QTRY_VERIFY(open.dialog());
    if (clickOutside) {
        // The dialog's parent is the surface around it, and a point 4 pixels from its corner lies
        // outside the dialog.
        QWidget *scrim = open.dialog()->parentWidget();
        QTest::mouseClick(scrim, Qt::LeftButton, {}, QPoint(4, 4));
    } else {
        open.answer(QStringLiteral("Cancel"));
    }

    QTRY_VERIFY(!open.dialog());
    // Statements run in the order started, so anything the declined deletion did would show
    // before this one's message.
    open.pressDelete(QStringLiteral("Zebu"));
    QTRY_VERIFY(open.dialog());
    open.answer(QStringLiteral("Delete"));
    QTRY_COMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("Breed deleted successfully"));
    // Of the seeded register only Zebu's part may be gone: Angus keeps its 2 animals, and their 2
    // fields each give the 4 values. Had the declined deletion run, these counts would be 0.
    QCOMPARE(column(QStringLiteral("SELECT name AS v FROM Breeds")),
             QStringList{QStringLiteral("Angus")});
    QCOMPARE(column(QStringLiteral("SELECT count(*) AS v FROM Animals WHERE breedId IS NOT NULL")),
             QStringList{QStringLiteral("2")});
    QCOMPARE(column(QStringLiteral("SELECT count(*) AS v FROM CustomFieldValues")),
             QStringList{QStringLiteral("4")});
}

void TestBreedsPage::failedDeletionChangesNothingAndCanBeRepeated_data()
{
    QTest::addColumn<QString>("breakage");
    QTest::addColumn<QString>("repair");
    QTest::addColumn<QString>("cause");

    // One row for each of the deletion's statements, in the order they run.
    QTest::newRow("values") << "ALTER TABLE CustomFieldValues RENAME TO Hidden"
                            << "ALTER TABLE Hidden RENAME TO CustomFieldValues"
                            << "no such table: CustomFieldValues";
    QTest::newRow("animals' link") << "CREATE TEMP TRIGGER KeepAnimals BEFORE UPDATE ON Animals"
                                      " BEGIN SELECT RAISE(ABORT, 'animals are read-only'); END"
                                   << "DROP TRIGGER temp.KeepAnimals"
                                   << "animals are read-only";
    QTest::newRow("definitions") << "ALTER TABLE CustomFields RENAME TO Hidden"
                                 << "ALTER TABLE Hidden RENAME TO CustomFields"
                                 << "no such table: CustomFields";
    // The most telling case: the three earlier statements have already succeeded when this one
    // aborts, so unchanged tables show that their work was undone as well.
    QTest::newRow("breed row, the last statement")
        << "CREATE TEMP TRIGGER KeepBreeds BEFORE DELETE ON Breeds"
           " BEGIN SELECT RAISE(ABORT, 'breeds are read-only'); END"
        << "DROP TRIGGER temp.KeepBreeds"
        << "breeds are read-only";
}

// Lets one statement of the deletion fail, checks that the message gives the cause and that the
// tables are as before, then deletes again to show that the page is still usable.
void TestBreedsPage::failedDeletionChangesNothingAndCanBeRepeated()
{
    QFETCH(QString, breakage);
    QFETCH(QString, repair);
    QFETCH(QString, cause);
    seedRegister(2);
    const QString before = everyRow();
    const OpenPage open = openPage();
    QSignalSpy shown(open.messages(), &TransientMessages::messageShown);
    // Comes after the page has loaded, so that only the deletion meets the breakage.
    execute(breakage);

    open.pressDelete(QStringLiteral("Angus"));
    QTRY_VERIFY(open.dialog());
    open.answer(QStringLiteral("Delete"));
    QTRY_COMPARE(shown.count(), 1);
    // Needed before the snapshot below, which reads the renamed tables by their usual names, and
    // before the second attempt.
    execute(repair);

    const QString message = shown.at(0).at(0).toString();
    QVERIFY2(message.startsWith(QStringLiteral("Error deleting breed: ")), qPrintable(message));
    QVERIFY2(message.contains(cause), qPrintable(message));
    QCOMPARE(everyRow(), before);
    QCOMPARE(open.names(), (QStringList{QStringLiteral("Angus"), QStringLiteral("Zebu")}));

    open.pressDelete(QStringLiteral("Angus"));
    QTRY_VERIFY(open.dialog());
    open.answer(QStringLiteral("Delete"));

    // The spy still holds the first message, so success is the second entry. What remains is
    // Zebu's one value and one field, and 3 animals without a breed: Angus's 2 and "Stray".
    QTRY_COMPARE(shown.count(), 2);
    QCOMPARE(shown.at(1).at(0).toString(), QStringLiteral("Breed deleted successfully"));
    QCOMPARE(column(QStringLiteral("SELECT count(*) AS v FROM CustomFieldValues")),
             QStringList{QStringLiteral("1")});
    QCOMPARE(column(QStringLiteral("SELECT count(*) AS v FROM CustomFields")),
             QStringList{QStringLiteral("1")});
    QCOMPARE(column(QStringLiteral("SELECT count(*) AS v FROM Animals WHERE breedId IS NULL")),
             QStringList{QStringLiteral("3")});
    QTRY_COMPARE(open.names(), QStringList{QStringLiteral("Zebu")});
}

void TestBreedsPage::closedEditorReloads()
{
    insertBreed(QStringLiteral("Zebu"));
    EditorDouble editor;
    const OpenPage open = openPage(editor.factory());
    QVERIFY(open.addButton()->isVisible());

    QTest::mouseClick(open.row(QStringLiteral("Zebu")), Qt::LeftButton);
    QCOMPARE(editor.openedFor, QStringList{QStringLiteral("Zebu")});
    // The home page does not count towards the depth: 1 means one page is open above it, 0 that
    // the list is on top.
    QCOMPARE(open.stack->depth(), 1);
    // Inserted behind the page's back while the editor is open, so the name can appear only
    // through a reload after the editor closes.
    insertBreed(QStringLiteral("Angus"));
    open.stack->pop();
    QTRY_COMPARE(open.names(), (QStringList{QStringLiteral("Angus"), QStringLiteral("Zebu")}));

    // Closed without a change, the list loads all the same.
    QTest::mouseClick(open.addButton(), Qt::LeftButton);
    QCOMPARE(editor.openedFor, (QStringList{QStringLiteral("Zebu"), QStringLiteral("<new>")}));
    execute(QStringLiteral("UPDATE Breeds SET name = 'Brahman' WHERE name = 'Zebu'"));
    open.stack->pop();
    QTRY_COMPARE(open.names(), (QStringList{QStringLiteral("Angus"), QStringLiteral("Brahman")}));
}

// With no factory set, the add button is hidden and a click on a row is ignored, so the stack
// stays at its home page.
void TestBreedsPage::withoutAnEditorNothingOpens()
{
    insertBreed(QStringLiteral("Zebu"));
    const OpenPage open = openPage();

    QVERIFY(!open.addButton()->isVisible());
    QTest::mouseClick(open.row(QStringLiteral("Zebu")), Qt::LeftButton);

    QCOMPARE(open.stack->depth(), 0);
}

// Uses the real editor in place of the double, to cover the way from typing a name to seeing it in
// the list.
void TestBreedsPage::breedAddedInTheEditorIsListed()
{
    insertBreed(QStringLiteral("Beagle"));
    const OpenPage open = openPage([](const Breed *breed) {
        // The factory gets a pointer, while the editor takes an optional breed of its own: the
        // breed is copied, and null becomes nullopt for a new one.
        return new BreedDetails(testDatabase(),
                                breed ? std::optional<Breed>(*breed) : std::nullopt);
    });
    QSignalSpy shown(open.messages(), &TransientMessages::messageShown);

    QTest::mouseClick(open.addButton(), Qt::LeftButton);
    QTRY_COMPARE(open.stack->depth(), 1);
    QWidget *editor = open.stack->currentPage();
    QTest::keyClicks(
        editor->findChild<OutlinedTextField *>(QStringLiteral("breedNameField"))->editor(),
        QStringLiteral("Border Collie"));
    QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("saveBreedButton")),
                      Qt::LeftButton);
    // The save has to be reported before the back button is pressed, so the reload that follows
    // finds the new breed in the table.
    QTRY_COMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("Breed saved successfully"));
    QTest::mouseClick(editor->findChild<QAbstractButton *>(QStringLiteral("backButton")),
                      Qt::LeftButton);

    QTRY_COMPARE(open.names(),
                 (QStringList{QStringLiteral("Beagle"), QStringLiteral("Border Collie")}));
    QCOMPARE(open.stack->depth(), 0);

    // A row opens the editor on that breed.
    QTest::mouseClick(open.row(QStringLiteral("Beagle")), Qt::LeftButton);
    QTRY_COMPARE(open.stack->depth(), 1);
    QCOMPARE(open.stack->currentPage()
                 ->findChild<OutlinedTextField *>(QStringLiteral("breedNameField"))
                 ->text(),
             QStringLiteral("Beagle"));
}

// Q_OBJECT is used in a .cpp file here, so the moc output has to be included after the class it
// describes.
QTEST_MAIN(TestBreedsPage)
#include "tst_breeds_page.moc"
