#include "database/database_error.h"
#include "database/sql_builder.h"

#include "row_printing.h"

#include <QTest>

#include <sqlite3.h>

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

void TestSqlBuilder::buildsStatementText_data()
{
    QTest::addColumn<SqlStatement>("built");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QList<SqlValue>>("arguments");

    const RowMap animal{{"id", SqlValue()},
                        {"name", QStringLiteral("Bella")},
                        {"photoPath", SqlValue()},
                        {"sireId", qint64(0)}};

    QTest::newRow("query, plain") << buildQuery("Breeds", {}) << "SELECT * FROM Breeds"
                                  << QList<SqlValue>{};
    QTest::newRow("query, every part")
        << buildQuery("Animals", {"name LIKE ? AND sex = ?",
                                  {QStringLiteral("%be%"), QStringLiteral("f")},
                                  "name ASC",
                                  10})
        << "SELECT * FROM Animals WHERE name LIKE ? AND sex = ? ORDER BY name ASC LIMIT 10"
        << QList<SqlValue>{QStringLiteral("%be%"), QStringLiteral("f")};
    QTest::newRow("query, order and limit only")
        << buildQuery("Animals", {{}, {}, "id DESC", 0})
        << "SELECT * FROM Animals ORDER BY id DESC LIMIT 0" << QList<SqlValue>{};
    QTest::newRow("insert, nulls written, the rest bound in map order")
        << buildInsert("Animals", animal, std::nullopt)
        << "INSERT INTO Animals (id, name, photoPath, sireId) VALUES (NULL, ?, NULL, ?)"
        << QList<SqlValue>{QStringLiteral("Bella"), qint64(0)};
    QTest::newRow("insert or replace")
        << buildInsert(
               "CustomFieldValues",
               {{"animalId", qint64(3)}, {"customFieldId", qint64(4)}, {"value", QString("x")}},
               ConflictAlgorithm::Replace)
        << "INSERT OR REPLACE INTO CustomFieldValues (animalId, customFieldId, value) VALUES "
           "(?, ?, ?)"
        << QList<SqlValue>{qint64(3), qint64(4), QStringLiteral("x")};
    QTest::newRow("insert or ignore")
        << buildInsert("Breeds", {{"name", QString("Collie")}}, ConflictAlgorithm::Ignore)
        << "INSERT OR IGNORE INTO Breeds (name) VALUES (?)"
        << QList<SqlValue>{QStringLiteral("Collie")};
    QTest::newRow("update, values first, then the condition's arguments")
        << buildUpdate("Animals", animal, "id = ?", {qint64(12)})
        << "UPDATE Animals SET id = NULL, name = ?, photoPath = NULL, sireId = ? WHERE id = ?"
        << QList<SqlValue>{QStringLiteral("Bella"), qint64(0), qint64(12)};
    QTest::newRow("update, null condition argument is bound")
        << buildUpdate("Breeds", {{"name", QString("Collie")}}, "id = ?", {SqlValue()})
        << "UPDATE Breeds SET name = ? WHERE id = ?"
        << QList<SqlValue>{QStringLiteral("Collie"), SqlValue()};
    QTest::newRow("delete") << buildDelete("CustomFields", "breedId = ?", {qint64(2)})
                            << "DELETE FROM CustomFields WHERE breedId = ?"
                            << QList<SqlValue>{qint64(2)};
    QTest::newRow("text that looks like SQL stays a bound value")
        << buildInsert("Breeds", {{"name", QString("x'); DROP TABLE Animals; --")}}, std::nullopt)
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
            buildUpdate("Breeds", {}, "id = ?", {qint64(1)});
        } else {
            buildInsert("Breeds", {}, std::nullopt);
        }
        QFAIL("an empty row was accepted");
    } catch (const DatabaseError &error) {
        QCOMPARE(error.resultCode(), SQLITE_MISUSE);
        QVERIFY2(error.text().contains("Breeds"), qPrintable(error.text()));
    }
}

QTEST_APPLESS_MAIN(TestSqlBuilder)
#include "tst_sql_builder.moc"
