#include "database/row_map.h"

#include "row_printing.h"

#include <QTest>

#include <limits>

class TestRowMap : public QObject
{
    Q_OBJECT

private slots:
    void keepsInsertionOrderAndReplacesInPlace();
    void missingColumnReadsAsNull();
    void iteratesColumnsWithTheirValues();
    void keepsEveryKindOfValue();
    void rowsOfOneResultChangeAlone();
    void copiesChangeAlone();
};

namespace {

QStringList entries(const RowMap &row)
{
    QStringList seen;
    for (const auto &[column, value] : row) {
        seen << column + '=' + sqlValueLiteral(value);
    }
    return seen;
}

} // namespace

void TestRowMap::keepsInsertionOrderAndReplacesInPlace()
{
    RowMap row{{"name", QStringLiteral("Bella")}, {"id", SqlValue()}};
    row.insert("sex", QStringLiteral("f"));
    row.insert("id", qint64(7));

    QCOMPARE(row.keys(), (QList<QString>{"name", "id", "sex"}));
    QCOMPARE(entries(row), (QStringList{"name='Bella'", "id=7", "sex='f'"}));
}

void TestRowMap::missingColumnReadsAsNull()
{
    const RowMap row{{"name", QStringLiteral("Bella")}};

    QVERIFY(isSqlNull(row.value("breedId")));
    QVERIFY(!row.contains("breedId"));
    QCOMPARE(row.value("name"), SqlValue(QStringLiteral("Bella")));
    QVERIFY(RowMap().isEmpty());
    QVERIFY(isSqlNull(RowMap().value("name")));
}

void TestRowMap::iteratesColumnsWithTheirValues()
{
    const RowMap row{{"a", qint64(1)}, {"b", SqlValue()}, {"c", QStringLiteral("x")}};

    QCOMPARE(entries(row), (QStringList{"a=1", "b=NULL", "c='x'"}));
    QCOMPARE(row, (RowMap{{"a", qint64(1)}, {"b", SqlValue()}, {"c", QStringLiteral("x")}}));
    QVERIFY(!(row == RowMap{{"b", SqlValue()}, {"a", qint64(1)}, {"c", QStringLiteral("x")}}));
}

void TestRowMap::keepsEveryKindOfValue()
{
    const QString unicode = QStringLiteral("Ülkü 🐕 ßø");
    RowMap row{{"empty", QString("")},
               {"null", SqlValue()},
               {"unicode", unicode},
               {"big", std::numeric_limits<qint64>::min()},
               {"replaced", QStringLiteral("a rather long text that is replaced")}};
    row.insert("replaced", QStringLiteral("short"));
    row.insert("empty", QString(""));

    QCOMPARE(row.value("empty"), SqlValue(QString("")));
    QVERIFY(std::holds_alternative<QString>(row.value("empty")));
    QVERIFY(isSqlNull(row.value("null")));
    QCOMPARE(row.value("unicode"), SqlValue(unicode));
    QCOMPARE(row.value("big"), SqlValue(std::numeric_limits<qint64>::min()));
    QCOMPARE(row.value("replaced"), SqlValue(QStringLiteral("short")));
    QCOMPARE(row.keys(), (QList<QString>{"empty", "null", "unicode", "big", "replaced"}));
}

// Rows read together share one block of values; changing one must leave the others be.
void TestRowMap::rowsOfOneResultChangeAlone()
{
    RowMapBuilder builder({"id", "name"});
    QList<RowMap> rows;
    for (qint64 id = 1; id <= 200; ++id) {
        builder.appendInteger(id);
        const QByteArray name = QStringLiteral("Animal %1").arg(id).toUtf8();
        builder.appendText(name.constData(), name.size());
        rows << builder.takeRow();
    }

    rows[1].insert("name", QStringLiteral("Renamed"));
    rows[1].insert("sex", QStringLiteral("f"));

    QCOMPARE(rows[0], (RowMap{{"id", qint64(1)}, {"name", QStringLiteral("Animal 1")}}));
    QCOMPARE(rows[1], (RowMap{{"id", qint64(2)},
                              {"name", QStringLiteral("Renamed")},
                              {"sex", QStringLiteral("f")}}));
    QCOMPARE(rows[2], (RowMap{{"id", qint64(3)}, {"name", QStringLiteral("Animal 3")}}));
    QCOMPARE(rows[199], (RowMap{{"id", qint64(200)}, {"name", QStringLiteral("Animal 200")}}));
}

void TestRowMap::copiesChangeAlone()
{
    const RowMap original{{"id", qint64(1)}, {"name", QStringLiteral("Bella")}};
    RowMap copy = original;

    copy.insert("name", QStringLiteral("Abbey"));

    QCOMPARE(original.value("name"), SqlValue(QStringLiteral("Bella")));
    QCOMPARE(copy.value("name"), SqlValue(QStringLiteral("Abbey")));
}

QTEST_APPLESS_MAIN(TestRowMap)
#include "tst_row_map.moc"
