#include "database/row_map.h"

#include "row_printing.h"

#include <QTest>

class TestRowMap : public QObject
{
    Q_OBJECT

private slots:
    void keepsInsertionOrderAndReplacesInPlace();
    void missingColumnReadsAsNull();
    void iteratesColumnsWithTheirValues();
    void sharedColumnsDetachOnInsert();
};

void TestRowMap::keepsInsertionOrderAndReplacesInPlace()
{
    RowMap row{{"name", QStringLiteral("Bella")}, {"id", SqlValue()}};
    row.insert("sex", QStringLiteral("f"));
    row.insert("id", qint64(7));

    QCOMPARE(row.keys(), (QList<QString>{"name", "id", "sex"}));
    QCOMPARE(row.values(),
             (QList<SqlValue>{QStringLiteral("Bella"), qint64(7), QStringLiteral("f")}));
}

void TestRowMap::missingColumnReadsAsNull()
{
    const RowMap row{{"name", QStringLiteral("Bella")}};

    QVERIFY(isSqlNull(row.value("breedId")));
    QVERIFY(!row.contains("breedId"));
    QCOMPARE(row.value("name"), SqlValue(QStringLiteral("Bella")));
}

void TestRowMap::iteratesColumnsWithTheirValues()
{
    const RowMap row{{"a", qint64(1)}, {"b", SqlValue()}, {"c", QStringLiteral("x")}};

    QStringList seen;
    for (const auto &[column, value] : row) {
        seen << column + '=' + sqlValueLiteral(value);
    }

    QCOMPARE(seen, (QStringList{"a=1", "b=NULL", "c='x'"}));
}

void TestRowMap::sharedColumnsDetachOnInsert()
{
    const QList<QString> columns{"id", "name"};
    RowMap first(columns, {qint64(1), QStringLiteral("Ann")});
    const RowMap second(columns, {qint64(2), QStringLiteral("Bob")});

    first.insert("extra", qint64(9));

    QCOMPARE(second.keys(), columns);
    QCOMPARE(first.keys(), (QList<QString>{"id", "name", "extra"}));
}

QTEST_APPLESS_MAIN(TestRowMap)
#include "tst_row_map.moc"
