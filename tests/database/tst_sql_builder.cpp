/*
 * Checks the SQL text and the bound arguments that the builder functions make for queries,
 * inserts, updates and deletes, without opening a database. One table holds ready-built statements
 * beside the text and arguments expected of them, and a single test compares each pair. A second
 * table covers rows without columns, which must be refused with a DatabaseError. The order of the
 * arguments matters throughout, because it has to follow the question marks in the text from left
 * to right.
 */
#include "database/database_error.h"
#include "database/sql_builder.h"

#include "row_printing.h"

#include <QTest>

#include <sqlite3.h>

// Test table columns hold their cells by meta-type, so addColumn and QFETCH need SqlStatement to
// be declared as one before they are used with it.
Q_DECLARE_METATYPE(SqlStatement)

class TestSqlBuilder : public QObject
{
    Q_OBJECT

private slots:
    void buildsStatementText_data();
    void buildsStatementText();
    void refusesEmptyRows_data();
    void refusesEmptyRows();
};

// The statements are built while the table is being filled, so a builder that throws fails here
// and not in the test that compares them.
void TestSqlBuilder::buildsStatementText_data()
{
    QTest::addColumn<SqlStatement>("built");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QList<SqlValue>>("arguments");

    // Shared by the insert and update rows. It mixes nulls with a text and a zero, because zero is
    // a real value and must be bound, not written as NULL.
    const RowMap animal{{QStringLiteral("id"), SqlValue()},
                        {QStringLiteral("name"), QStringLiteral("Bella")},
                        {QStringLiteral("photoPath"), SqlValue()},
                        {QStringLiteral("sireId"), qint64(0)}};

    QTest::newRow("query, plain") << buildQuery(QStringLiteral("Breeds"), {})
                                  << QStringLiteral("SELECT * FROM Breeds") << QList<SqlValue>{};
    // The options are the condition, its arguments, the order and the limit. The limit of 10 goes
    // into the text as a number, so only the two condition values are bound.
    QTest::newRow("query, every part")
        << buildQuery(QStringLiteral("Animals"), {QStringLiteral("name LIKE ? AND sex = ?"),
                                                  {QStringLiteral("%be%"), QStringLiteral("f")},
                                                  QStringLiteral("name ASC"),
                                                  10})
        << "SELECT * FROM Animals WHERE name LIKE ? AND sex = ? ORDER BY name ASC LIMIT 10"
        << QList<SqlValue>{QStringLiteral("%be%"), QStringLiteral("f")};
    // A limit of 0 is still a limit and has to appear in the text; taking it for "none" would
    // return every animal.
    QTest::newRow("query, order and limit only")
        << buildQuery(QStringLiteral("Animals"), {{}, {}, QStringLiteral("id DESC"), 0})
        << "SELECT * FROM Animals ORDER BY id DESC LIMIT 0" << QList<SqlValue>{};
    // A null takes no question mark, so four columns give two marks and two arguments: Bella for
    // name and 0 for sireId.
    QTest::newRow("insert, nulls written, the rest bound in map order")
        << buildInsert(QStringLiteral("Animals"), animal, std::nullopt)
        << "INSERT INTO Animals (id, name, photoPath, sireId) VALUES (NULL, ?, NULL, ?)"
        << QList<SqlValue>{QStringLiteral("Bella"), qint64(0)};
    QTest::newRow("insert or replace")
        << buildInsert(QStringLiteral("CustomFieldValues"),
                       {{QStringLiteral("animalId"), qint64(3)},
                        {QStringLiteral("customFieldId"), qint64(4)},
                        {QStringLiteral("value"), QString(QStringLiteral("x"))}},
                       ConflictAlgorithm::Replace)
        << "INSERT OR REPLACE INTO CustomFieldValues (animalId, customFieldId, value) VALUES "
           "(?, ?, ?)"
        << QList<SqlValue>{qint64(3), qint64(4), QStringLiteral("x")};
    QTest::newRow("insert or ignore")
        << buildInsert(QStringLiteral("Breeds"),
                       {{QStringLiteral("name"), QString(QStringLiteral("Collie"))}},
                       ConflictAlgorithm::Ignore)
        << "INSERT OR IGNORE INTO Breeds (name) VALUES (?)"
        << QList<SqlValue>{QStringLiteral("Collie")};
    // The marks in SET come before the one in WHERE, so the arguments are Bella, 0 and then 12. In
    // another order the id would end up in a column and the condition would match a different row.
    QTest::newRow("update, values first, then the condition's arguments")
        << buildUpdate(QStringLiteral("Animals"), animal, QStringLiteral("id = ?"), {qint64(12)})
        << "UPDATE Animals SET id = NULL, name = ?, photoPath = NULL, sireId = ? WHERE id = ?"
        << QList<SqlValue>{QStringLiteral("Bella"), qint64(0), qint64(12)};
    // The condition's text already contains its question mark, so a null argument has to stay in
    // the list. Dropping it would leave two marks with one argument.
    QTest::newRow("update, null condition argument is bound")
        << buildUpdate(QStringLiteral("Breeds"),
                       {{QStringLiteral("name"), QString(QStringLiteral("Collie"))}},
                       QStringLiteral("id = ?"), {SqlValue()})
        << "UPDATE Breeds SET name = ? WHERE id = ?"
        << QList<SqlValue>{QStringLiteral("Collie"), SqlValue()};
    QTest::newRow("delete") << buildDelete(QStringLiteral("CustomFields"),
                                           QStringLiteral("breedId = ?"), {qint64(2)})
                            << "DELETE FROM CustomFields WHERE breedId = ?"
                            << QList<SqlValue>{qint64(2)};
    // The quote and the semicolon reach only the argument list; the statement's text is the same
    // as for any other name.
    QTest::newRow("text that looks like SQL stays a bound value")
        << buildInsert(
               QStringLiteral("Breeds"),
               {{QStringLiteral("name"), QString(QStringLiteral("x'); DROP TABLE Animals; --"))}},
               std::nullopt)
        << "INSERT INTO Breeds (name) VALUES (?)"
        << QList<SqlValue>{QStringLiteral("x'); DROP TABLE Animals; --")};
}

void TestSqlBuilder::buildsStatementText()
{
    QFETCH(SqlStatement, built);
    QFETCH(QString, sql);
    QFETCH(QList<SqlValue>, arguments);

    QCOMPARE(built.sql, sql);
    QCOMPARE(built.arguments, arguments);
}

void TestSqlBuilder::refusesEmptyRows_data()
{
    QTest::addColumn<bool>("update");
    QTest::newRow("insert") << false;
    QTest::newRow("update") << true;
}

void TestSqlBuilder::refusesEmptyRows()
{
    QFETCH(bool, update);
    try {
        if (update) {
            // Without columns there would be nothing to write between SET and WHERE, nor in the
            // column list of an insert.
            buildUpdate(QStringLiteral("Breeds"), {}, QStringLiteral("id = ?"), {qint64(1)});
        } else {
            buildInsert(QStringLiteral("Breeds"), {}, std::nullopt);
        }
        // Reached only when the builder returned without throwing.
        QFAIL("an empty row was accepted");
    } catch (const DatabaseError &error) {
        // The code is SQLite's own for wrong use of its interface, although no SQLite call is made
        // here. The text must name the table, so that a reader of the error can tell which write
        // was empty.
        QCOMPARE(error.resultCode(), SQLITE_MISUSE);
        QVERIFY2(error.text().contains(QStringLiteral("Breeds")), qPrintable(error.text()));
    }
}

QTEST_APPLESS_MAIN(TestSqlBuilder)
#include "tst_sql_builder.moc"
