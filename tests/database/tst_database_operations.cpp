/*
 * Drives the asynchronous database layer against a real SQLite file and compares what it reports
 * with what the file then holds. The fixture opens the database through the helper and seeds four
 * breeds, and many of the expected counts rest on those rows. A test typically wraps a submitted
 * statement in an AsyncCall, awaits its success or failure, and then looks at the file through
 * RawSqlite, so the layer is not judged by its own reading alone. Several tests submit a batch
 * before awaiting any of it, which makes the order of submission part of what they check. The
 * worker test needs none of this and runs plain jobs on a worker of its own.
 */
#include "database/database.h"
#include "database/database_error.h"
#include "database/database_helper.h"
#include "database/database_worker.h"
#include "database/sqlite_connection.h"

#include "async_call.h"
#include "raw_sqlite.h"
#include "row_printing.h"
#include "test_folder.h"

#include <QCoreApplication>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

#include <sqlite3.h>

// Qt Test calls init() before and cleanup() after each test function, and again for each row of a
// data-driven one. A test may therefore delete or rename breeds freely, as the next one starts
// from a new folder, helper and seed.
class TestDatabaseOperations : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void queryAppliesConditionOrderAndLimit();
    void rawQueryYieldsColumnsAsSelected();
    void insertYieldsTheRowIdAndWritesNulls();
    void insertFollowsItsConflictRule();
    void updateAndRemoveCountTheirRows();
    void valuesAreBoundNeverSpliced();
    void emptyRowIsRefusedBeforeAnyStatement_data();
    void emptyRowIsRefusedBeforeAnyStatement();
    void errorsCarryCodeStatementAndArguments();
    void unsafeStatementTextsAreRefused_data();
    void unsafeStatementTextsAreRefused();
    void statementsRunInSubmissionOrderAndCompleteOnTheUiThread();
    void workerRunsOneJobAtATimeInOrder();
    void transactionTakesEffectWhole();
    void transactionThatThrowsChangesNothing();

private:
    Database open();

    // The three members depend on each other in this order. Destroying them in reverse gives the
    // same sequence that cleanup() spells out.
    std::optional<TestFolder> _folder;
    std::unique_ptr<DatabaseHelper> _helper;
    std::optional<Database> _database;
};

// The folder is made first, then the helper. The seed has to wait until db() has succeeded,
// because it inserts into Breeds and nothing in this class creates that table.
void TestDatabaseOperations::init()
{
    _folder.emplace();
    _helper = std::make_unique<DatabaseHelper>();
    AsyncCall opened(_helper->db());
    AWAIT_SUCCESS(opened);
    _database = opened.value();
    // The seed goes in without passing through Database. Two descriptions are NULL and two are
    // set, and one name starts in lower case, so that conditions on NULL and the sort order have
    // something to tell apart.
    RawSqlite(_folder->databaseFile())
        .exec(QStringLiteral(
            "INSERT INTO Breeds (id, name, description) VALUES (1, 'Collie', 'herding'),"
            " (2, 'Boxer', NULL), (3, 'Akita', 'spitz'), (4, 'beagle', NULL)"));
}

// Releases in the reverse of init(): the handle before the helper, and the helper before the
// folder that holds the file.
void TestDatabaseOperations::cleanup()
{
    _database.reset();
    _helper.reset();
    _folder.reset();
}

void TestDatabaseOperations::queryAppliesConditionOrderAndLimit()
{
    AsyncCall all(_database->query(QStringLiteral("Breeds")));
    // The condition matches ids 1 and 3 by their description and id 4 by the bound 3, which leaves
    // out Boxer. Sorted by name descending that is beagle, Collie, Akita, and the limit of 2 cuts
    // off Akita.
    AsyncCall some(_database->query(QStringLiteral("Breeds"),
                                    {QStringLiteral("description IS NOT NULL OR id > ?"),
                                     {qint64(3)},
                                     QStringLiteral("name DESC"),
                                     2}));
    AWAIT_SUCCESS(all);
    AWAIT_SUCCESS(some);

    QCOMPARE(all.value().size(), 4);
    // A query given only a table name yields whole rows, here with all three columns of the first
    // breed.
    QCOMPARE(all.value().first(),
             (RowMap{{QStringLiteral("id"), qint64(1)},
                     {QStringLiteral("name"), QStringLiteral("Collie")},
                     {QStringLiteral("description"), QStringLiteral("herding")}}));
    // Byte order: the lower-case name sorts after the capitals.
    QCOMPARE(some.value().size(), 2);
    QCOMPARE(some.value()[0].value(QStringLiteral("name")), SqlValue(QStringLiteral("beagle")));
    QCOMPARE(some.value()[1].value(QStringLiteral("name")), SqlValue(QStringLiteral("Collie")));
}

void TestDatabaseOperations::rawQueryYieldsColumnsAsSelected()
{
    // One row covers each kind of value a column can yield. The aliases are deliberately out of
    // alphabetical order, and the first column comes from a bound argument.
    AsyncCall row(
        _database->rawQuery(QStringLiteral("SELECT ? AS second, 1 AS first, NULL AS missing, 2.5 "
                                           "AS real, x'414243' AS blob, '' AS "
                                           "empty"),
                            {QStringLiteral("bound")}));
    AWAIT_SUCCESS(row);

    QCOMPARE(row.value().size(), 1);
    // SqlValue gets integers as qint64, but a real arrives as its text, 2.5 as "2.5", and a blob
    // as the text of its bytes: 41, 42 and 43 in hexadecimal are A, B and C. Empty text stays
    // distinct from NULL.
    QCOMPARE(row.value().first(), (RowMap{{QStringLiteral("second"), QStringLiteral("bound")},
                                          {QStringLiteral("first"), qint64(1)},
                                          {QStringLiteral("missing"), SqlValue()},
                                          {QStringLiteral("real"), QStringLiteral("2.5")},
                                          {QStringLiteral("blob"), QStringLiteral("ABC")},
                                          {QStringLiteral("empty"), QStringLiteral("")}}));
}

void TestDatabaseOperations::insertYieldsTheRowIdAndWritesNulls()
{
    // The NULL id leaves the choice to SQLite. The two absent paths are given differently on
    // purpose, one as an empty SqlValue and one as a null QString, and breedId is not mentioned at
    // all.
    AsyncCall inserted(_database->insert(
        QStringLiteral("Animals"),
        {{QStringLiteral("id"), SqlValue()},
         {QStringLiteral("name"), QStringLiteral("Bella")},
         {QStringLiteral("sex"), QStringLiteral("f")},
         {QStringLiteral("dateOfBirth"), QStringLiteral("2021-03-04T00:00:00.000")},
         {QStringLiteral("sireId"), qint64(0)},
         {QStringLiteral("damId"), qint64(0)},
         {QStringLiteral("photoPath"), SqlValue()},
         {QStringLiteral("pedigreePath"), QString()}}));
    AWAIT_SUCCESS(inserted);

    // Animals is still empty in a new database, so the first id handed out is 1.
    QCOMPARE(inserted.value(), qint64(1));
    // Looking at typeof() separates cases that would print alike. A parent of 0 stays an integer,
    // the empty SqlValue becomes NULL, the null QString becomes text rather than NULL, and the
    // unmentioned column is NULL.
    QCOMPARE(RawSqlite(_folder->databaseFile())
                 .rows(QStringLiteral(
                     "SELECT id, typeof(sireId), typeof(photoPath), typeof(pedigreePath), "
                     "typeof(breedId) FROM Animals")),
             QStringList{QStringLiteral("1|integer|null|text|null")});
}

void TestDatabaseOperations::insertFollowsItsConflictRule()
{
    const RowMap value{{QStringLiteral("animalId"), qint64(1)},
                       {QStringLiteral("customFieldId"), qint64(2)},
                       {QStringLiteral("value"), QString(QStringLiteral("a"))}};
    // Only the value differs from the first row. That it still replaces that row shows that the
    // clash lies in the other two columns.
    RowMap replacement = value;
    replacement.insert(QStringLiteral("value"), QStringLiteral("b"));

    // All four inserts are submitted before any is awaited, and each expected outcome depends on
    // the ones ahead of it having run. Reordering these calls changes what every later check
    // should say.
    AsyncCall first(_database->insert(QStringLiteral("CustomFieldValues"), value));
    AsyncCall duplicate(_database->insert(QStringLiteral("CustomFieldValues"), value));
    AsyncCall replaced(_database->insert(QStringLiteral("CustomFieldValues"), replacement,
                                         ConflictAlgorithm::Replace));
    AsyncCall ignored(
        _database->insert(QStringLiteral("CustomFieldValues"), value, ConflictAlgorithm::Ignore));
    AWAIT_SUCCESS(first);
    AWAIT_FAILURE(duplicate);
    AWAIT_SUCCESS(replaced);
    AWAIT_SUCCESS(ignored);

    // This is SQLite's extended code, which says which constraint failed, and not the general
    // SQLITE_CONSTRAINT.
    QCOMPARE(duplicate.error<DatabaseError>()->resultCode(), SQLITE_CONSTRAINT_UNIQUE);
    // REPLACE deletes the clashing row and inserts a new one, so the id moves on by one. An update
    // in place would have kept the first id.
    QCOMPARE(replaced.value(), first.value() + 1);
    // A skipped insert reports 0 and not the id of the row that stood in its way.
    QCOMPARE(ignored.value(), qint64(0));
    // One row with "b" is left: the plain duplicate failed, the replacement won, and the ignored
    // "a" did not overwrite it.
    QCOMPARE(
        RawSqlite(_folder->databaseFile())
            .rows(QStringLiteral("SELECT animalId, customFieldId, value FROM CustomFieldValues")),
        QStringList{QStringLiteral("1|2|b")});
}

void TestDatabaseOperations::updateAndRemoveCountTheirRows()
{
    // Only Collie and Akita still have a description, so two rows are counted although all four
    // have an id of at least 1.
    AsyncCall updated(
        _database->update(QStringLiteral("Breeds"), {{QStringLiteral("description"), SqlValue()}},
                          QStringLiteral("description IS NOT NULL AND id >= ?"), {qint64(1)}));
    // Matching no row is a success with a count of 0, not an error.
    AsyncCall none(_database->update(QStringLiteral("Breeds"),
                                     {{QStringLiteral("name"), QString(QStringLiteral("x"))}},
                                     QStringLiteral("id = ?"), {qint64(99)}));
    AsyncCall removed(_database->remove(QStringLiteral("Breeds"), QStringLiteral("id IN (?, ?)"),
                                        {qint64(2), qint64(3)}));
    AsyncCall created(_database->execute(QStringLiteral("CREATE TABLE Extra (x INTEGER)")));
    AWAIT_SUCCESS(updated);
    AWAIT_SUCCESS(none);
    AWAIT_SUCCESS(removed);
    AWAIT_SUCCESS(created);

    QCOMPARE(updated.value(), qint64(2));
    QCOMPARE(none.value(), qint64(0));
    QCOMPARE(removed.value(), qint64(2));
    RawSqlite file(_folder->databaseFile());
    // Boxer and Akita were removed, and Collie has lost its "herding" to the update, which ran
    // before the removal.
    QCOMPARE(file.rows(QStringLiteral("SELECT * FROM Breeds ORDER BY id")),
             (QStringList{QStringLiteral("1|Collie|NULL"), QStringLiteral("4|beagle|NULL")}));
    QCOMPARE(file.integer(QStringLiteral("SELECT count(*) FROM Extra")), 0);
}

void TestDatabaseOperations::valuesAreBoundNeverSpliced()
{
    // Pasted between quotes in a statement, this text would end the literal at its first
    // apostrophe and leave the rest to be read as SQL.
    const QString hostile = QStringLiteral("O'Brien'); DROP TABLE Breeds; --");

    AsyncCall inserted(
        _database->insert(QStringLiteral("Breeds"), {{QStringLiteral("name"), hostile}}));
    AWAIT_SUCCESS(inserted);
    // Binding has to hold on the way back too, so the same text serves as the argument of a
    // condition. The empty order and the missing limit leave both clauses unused.
    AsyncCall found(_database->query(QStringLiteral("Breeds"),
                                     {QStringLiteral("name = ?"), {hostile}, {}, std::nullopt}));
    AWAIT_SUCCESS(found);

    QCOMPARE(found.value().size(), 1);
    QCOMPARE(found.value().first().value(QStringLiteral("name")), SqlValue(hostile));
    // Four seeded breeds and the new one make 5, which also shows that the table is still there.
    QCOMPARE(
        RawSqlite(_folder->databaseFile()).integer(QStringLiteral("SELECT count(*) FROM Breeds")),
        5);
}

// The flag picks the operation, so that insert and update share one test body and one set of
// expectations.
void TestDatabaseOperations::emptyRowIsRefusedBeforeAnyStatement_data()
{
    QTest::addColumn<bool>("update");
    QTest::newRow("insert") << false;
    QTest::newRow("update") << true;
}

void TestDatabaseOperations::emptyRowIsRefusedBeforeAnyStatement()
{
    QFETCH(bool, update);
    // Had a statement run, the missing table would be the error.
    AsyncCall refused(update ? _database->update(QStringLiteral("NoSuchTable"), {},
                                                 QStringLiteral("id = ?"), {qint64(1)})
                             : _database->insert(QStringLiteral("NoSuchTable"), {}));
    AWAIT_FAILURE(refused);

    const std::optional<DatabaseError> error = refused.error<DatabaseError>();
    QVERIFY(error);
    QCOMPARE(error->resultCode(), SQLITE_MISUSE);
    // The error carries no statement text because none was built or run. Compare the errors in
    // errorsCarryCodeStatementAndArguments(), which quote theirs.
    QVERIFY(error->statement().isEmpty());
    QVERIFY2(!error->text().contains(QStringLiteral("no such table")), qPrintable(error->text()));
}

void TestDatabaseOperations::errorsCarryCodeStatementAndArguments()
{
    // The apostrophe in the description and the NULL id are there for the message checked below,
    // which has to show both legibly.
    AsyncCall duplicate(_database->insert(
        QStringLiteral("Breeds"), {{QStringLiteral("id"), SqlValue()},
                                   {QStringLiteral("name"), QStringLiteral("Collie")},
                                   {QStringLiteral("description"), QStringLiteral("it's new")}}));
    AsyncCall missingTable(
        _database->rawQuery(QStringLiteral("SELECT * FROM Dogs WHERE id = ?"), {qint64(7)}));
    AWAIT_FAILURE(duplicate);
    AWAIT_FAILURE(missingTable);

    const DatabaseError unique = *duplicate.error<DatabaseError>();
    // The extended code is the primary one with a detail in the higher bits: SQLITE_CONSTRAINT is
    // 19, and 19 + 8 * 256 = 2067. The primary code is the lowest eight bits of that.
    QCOMPARE(unique.resultCode(), SQLITE_CONSTRAINT_UNIQUE);
    QCOMPARE(unique.primaryResultCode(), SQLITE_CONSTRAINT);
    QVERIFY(unique.isUniqueConstraintViolation());
    // The NULL id is written into the statement itself, so only two placeholders and two arguments
    // remain. Arguments are shown as SQL literals, with the apostrophe doubled.
    QCOMPARE(
        unique.text(),
        QStringLiteral(
            "UNIQUE constraint failed: Breeds.name (SQLite code 2067) in statement: INSERT INTO "
            "Breeds (id, name, description) VALUES (NULL, ?, ?) with arguments ['Collie', "
            "'it''s new']"));
    QCOMPARE(QString::fromUtf8(unique.what()), unique.text());

    // A missing table gives only the general SQLITE_ERROR, so the message is what identifies the
    // problem.
    const DatabaseError missing = *missingTable.error<DatabaseError>();
    QCOMPARE(missing.resultCode(), SQLITE_ERROR);
    QVERIFY(!missing.isUniqueConstraintViolation());
    QVERIFY2(missing.text().contains(QStringLiteral("no such table: Dogs")),
             qPrintable(missing.text()));
    QVERIFY2(missing.text().contains(QStringLiteral("SELECT * FROM Dogs WHERE id = ?")),
             qPrintable(missing.text()));
    QCOMPARE(
        RawSqlite(_folder->databaseFile()).integer(QStringLiteral("SELECT count(*) FROM Breeds")),
        4);
}

// Each text begins with a DELETE that would hit breed 1 if it ran, so a refusal that came too late
// would show in the row count.
void TestDatabaseOperations::unsafeStatementTextsAreRefused_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QList<SqlValue>>("arguments");
    QTest::addColumn<int>("resultCode");

    // The argument fits the first statement, which leaves the second one as the only reason for
    // refusal.
    QTest::newRow("a second statement") << "DELETE FROM Breeds WHERE id = ?; DROP TABLE Animals"
                                        << QList<SqlValue>{qint64(1)} << SQLITE_MISUSE;
    // SQLite treats an unbound placeholder as NULL. Without the check on the count this would run
    // as id = 1 OR name = NULL and delete breed 1.
    QTest::newRow("too few arguments") << "DELETE FROM Breeds WHERE id = ? OR name = ?"
                                       << QList<SqlValue>{qint64(1)} << SQLITE_RANGE;
    QTest::newRow("too many arguments") << "DELETE FROM Breeds WHERE id = ?"
                                        << QList<SqlValue>{qint64(1), qint64(2)} << SQLITE_RANGE;
}

void TestDatabaseOperations::unsafeStatementTextsAreRefused()
{
    QFETCH(QString, sql);
    QFETCH(QList<SqlValue>, arguments);
    QFETCH(int, resultCode);

    AsyncCall refused(_database->execute(sql, arguments));
    AWAIT_FAILURE(refused);

    QCOMPARE(refused.error<DatabaseError>()->resultCode(), resultCode);
    // A refusal must leave nothing half done: all four breeds remain, and Animals is still listed
    // in the schema.
    RawSqlite file(_folder->databaseFile());
    QCOMPARE(file.integer(QStringLiteral("SELECT count(*) FROM Breeds")), 4);
    QCOMPARE(
        file.integer(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'Animals'")),
        1);
}

// Several coroutines run at once, each awaiting its own statements one after another, so their
// statements interleave. Each statement records the number it drew when it was submitted; the
// row ids show the order in which they ran.
void TestDatabaseOperations::statementsRunInSubmissionOrderAndCompleteOnTheUiThread()
{
    // The table is awaited before the writers start, since each of them inserts into it at once.
    AsyncCall table(_database->execute(QStringLiteral("CREATE TABLE Log (id INTEGER PRIMARY KEY, "
                                                      "submitted INTEGER, writer INTEGER)")));
    AWAIT_SUCCESS(table);

    // 4 writers with 25 statements each make 100 rows and 99 pairs of neighbours. Writers running
    // one after another would change hands only 3 times, while the check below asks for at least 4
    // * 24 = 96 changes.
    constexpr int writers = 4;
    constexpr int statementsEach = 25;
    int submitted = 0;
    QList<QThread *> resumedOn;
    // The captures live in this lambda object and not in the coroutines started from it, so it has
    // to outlive them and is kept as a named local. The id is a parameter and is copied into each
    // coroutine.
    const auto writer = [&](qint64 id) -> QCoro::Task<> {
        for (int i = 0; i < statementsEach; ++i) {
            const Database database = co_await _helper->db();
            // The number is drawn after the last suspension before the insert. No other writer can
            // get in between, so numbers are handed out in exactly the order of submission.
            const RowMap row{{QStringLiteral("submitted"), qint64(submitted++)},
                             {QStringLiteral("writer"), id}};
            co_await database.insert(QStringLiteral("Log"), row);
            // Reached only once the insert has completed, so this notes the thread on which the
            // coroutine was resumed.
            resumedOn << QThread::currentThread();
        }
    };
    std::vector<std::unique_ptr<AsyncCall<void>>> calls;
    // All writers are started before the first is awaited. Awaiting each in this loop would run
    // them one after another and nothing would interleave.
    for (int id = 0; id < writers; ++id) {
        calls.push_back(std::make_unique<AsyncCall<void>>(writer(id)));
    }
    for (const auto &call : calls) {
        AWAIT_SUCCESS(*call);
    }

    RawSqlite file(_folder->databaseFile());
    // SQLite assigns the ids as rows are inserted, so sorting by id gives the order of execution.
    // It has to read 0 to 99.
    const QStringList ran = file.rows(QStringLiteral("SELECT submitted FROM Log ORDER BY id"));
    QStringList inSubmissionOrder;
    for (int i = 0; i < writers * statementsEach; ++i) {
        inSubmissionOrder << QString::number(i);
    }
    QCOMPARE(ran, inSubmissionOrder);
    // The writers really took turns.
    QVERIFY(file.integer(QStringLiteral("SELECT count(*) FROM Log a JOIN Log b ON b.id = a.id + 1 "
                                        "WHERE a.writer <> b.writer")) >=
            writers * (statementsEach - 1));
    QCOMPARE(resumedOn.size(), writers * statementsEach);
    QVERIFY(std::all_of(resumedOn.cbegin(), resumedOn.cend(), [](QThread *thread) {
        return thread == QCoreApplication::instance()->thread();
    }));
}

void TestDatabaseOperations::workerRunsOneJobAtATimeInOrder()
{
    DatabaseWorker worker;
    // A job raises this count on entry and lowers it on exit, so two jobs overlapping at any
    // moment would push the maximum to 2.
    std::atomic<int> running = 0;
    std::atomic<int> mostAtOnce = 0;
    QList<int> order; // written by the jobs, on the worker
    // This id and the flag below are plain values that the jobs write. The test reads them only
    // after all three submitters have finished.
    std::thread::id workerThread;
    bool oneThread = true;

    // The number is copied into the job because this parameter is gone by the time the worker runs
    // it. The counters and the list are shared by reference.
    const auto job = [&](int number) {
        return [&, number] {
            mostAtOnce = std::max(mostAtOnce.load(), ++running);
            // A default-constructed id stands for no thread, so the first job records its own
            // thread and the later ones compare themselves with it.
            if (workerThread == std::thread::id()) {
                workerThread = std::this_thread::get_id();
            }
            oneThread = oneThread && workerThread == std::this_thread::get_id();
            // The pause keeps a job in progress long enough for an overlapping one to be noticed.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            order << number;
            --running;
            return number;
        };
    };
    // The three submitters take every third number: 0, 3, ... 27, then 1, 4, ... 28, and 2, 5, ...
    // 29. Each awaits its job before submitting the next, so the full run from 0 to 29 comes out
    // only if jobs and completions both keep their order.
    const auto submitter = [&](int first) -> QCoro::Task<> {
        for (int number = first; number < first + 30; number += 3) {
            co_await awaitResult(worker.submit(job(number)));
        }
    };
    AsyncCall a(submitter(0));
    AsyncCall b(submitter(1));
    AsyncCall c(submitter(2));
    AWAIT_SUCCESS(a);
    AWAIT_SUCCESS(b);
    AWAIT_SUCCESS(c);

    QList<int> expected(30);
    std::iota(expected.begin(), expected.end(), 0);
    QCOMPARE(order, expected);
    QCOMPARE(mostAtOnce.load(), 1);
    QVERIFY(oneThread);
    // The jobs must also stay off the thread that awaits them, which a worker running them on the
    // spot would fail.
    QVERIFY(workerThread != std::this_thread::get_id());
}

namespace {

// Reduces rows to their ids, keeping the row order, so that a whole result compares as one list.
QList<SqlValue> ids(const QList<RowMap> &rows)
{
    QList<SqlValue> values;
    for (const RowMap &row : rows)
        values.append(row.value(QStringLiteral("id")));
    return values;
}

} // namespace

void TestDatabaseOperations::transactionTakesEffectWhole()
{
    // The function receives the connection itself and runs its statements directly, without
    // awaiting. What it returns becomes the value of the call.
    AsyncCall deleted(_database->transaction([](SqliteConnection &connection) {
        connection.execute(QStringLiteral("DELETE FROM Breeds WHERE id = ?"), {qint64(1)});
        connection.execute(QStringLiteral("DELETE FROM Breeds WHERE id = ?"), {qint64(2)});
        // Counts the rows of the latest statement only, hence 1 and not 2 after two deletions.
        return connection.changes();
    }));
    // Submitted while the transaction may still be pending. It must nevertheless see both
    // deletions, since it stands behind them in order.
    AsyncCall after(_database->rawQuery(QStringLiteral("SELECT id FROM Breeds ORDER BY id")));
    AWAIT_SUCCESS(deleted);
    AWAIT_SUCCESS(after);
    QCOMPARE(deleted.value(), qint64(1));
    QCOMPARE(deleted.completedOn(), QThread::currentThread());
    QCOMPARE(ids(after.value()), (QList<SqlValue>{qint64(3), qint64(4)}));
}

// The second statement breaks the uniqueness of the breed's name: the first one's deletion
// is undone with it, and the connection is usable afterwards.
void TestDatabaseOperations::transactionThatThrowsChangesNothing()
{
    AsyncCall failed(_database->transaction([](SqliteConnection &connection) {
        connection.execute(QStringLiteral("DELETE FROM Breeds WHERE id = 1"));
        // Breed 2 already holds the name Boxer, so this fails after the first deletion has been
        // carried out.
        connection.execute(QStringLiteral("UPDATE Breeds SET name = 'Boxer' WHERE id = 3"));
    }));
    AWAIT_FAILURE(failed);
    QVERIFY(failed.error<DatabaseError>().has_value());

    // Submitted only after the failure, to show that the connection accepts new work. Had the
    // deletion survived, id 1 would be missing from the list.
    AsyncCall after(_database->rawQuery(QStringLiteral("SELECT id FROM Breeds ORDER BY id")));
    AWAIT_SUCCESS(after);
    QCOMPARE(ids(after.value()), (QList<SqlValue>{qint64(1), qint64(2), qint64(3), qint64(4)}));
}

// The application object made here, without a GUI, is the one whose thread the interleaving test
// compares against.
QTEST_GUILESS_MAIN(TestDatabaseOperations)
#include "tst_database_operations.moc"
