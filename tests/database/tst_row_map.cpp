/*
 * Checks that RowMap behaves as an ordered list of columns with their values, both when filled
 * directly and when produced by RowMapBuilder. The tests fill rows, change some of them with
 * insert, and compare keys, single values or the text that entries makes of a whole row. The last
 * two tests change one of several rows, or one of two copies, and then read the others, because a
 * change that reached shared storage would show there. Nothing here needs an application object,
 * so the main at the end creates none.
 */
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

// Goes through the row in its own iteration order and writes each pair as column=literal, so text
// Bella under name gives name='Bella' and a null under b gives b=NULL. Since the order is kept,
// comparing the list checks order and values at once.
QStringList entries(const RowMap &row)
{
    QStringList seen;
    for (const auto &[column, value] : row) {
        seen << column + u'=' + sqlValueLiteral(value);
    }
    return seen;
}

} // namespace

void TestRowMap::keepsInsertionOrderAndReplacesInPlace()
{
    RowMap row{{QStringLiteral("name"), QStringLiteral("Bella")},
               {QStringLiteral("id"), SqlValue()}};
    row.insert(QStringLiteral("sex"), QStringLiteral("f"));
    // The column id already stands second with a null, so this call must change its value there.
    // The insert of sex before it names a new column, which goes to the end: name, id, sex.
    row.insert(QStringLiteral("id"), qint64(7));

    QCOMPARE(row.keys(),
             (QList<QString>{QStringLiteral("name"), QStringLiteral("id"), QStringLiteral("sex")}));
    QCOMPARE(entries(row), (QStringList{QStringLiteral("name='Bella'"), QStringLiteral("id=7"),
                                        QStringLiteral("sex='f'")}));
}

void TestRowMap::missingColumnReadsAsNull()
{
    const RowMap row{{QStringLiteral("name"), QStringLiteral("Bella")}};

    // A null result alone could also come from a column that holds null, so contains is asked as
    // well.
    QVERIFY(isSqlNull(row.value(QStringLiteral("breedId"))));
    QVERIFY(!row.contains(QStringLiteral("breedId")));
    QCOMPARE(row.value(QStringLiteral("name")), SqlValue(QStringLiteral("Bella")));
    QVERIFY(RowMap().isEmpty());
    QVERIFY(isSqlNull(RowMap().value(QStringLiteral("name"))));
}

void TestRowMap::iteratesColumnsWithTheirValues()
{
    const RowMap row{{QStringLiteral("a"), qint64(1)},
                     {QStringLiteral("b"), SqlValue()},
                     {QStringLiteral("c"), QStringLiteral("x")}};

    QCOMPARE(entries(row), (QStringList{QStringLiteral("a=1"), QStringLiteral("b=NULL"),
                                        QStringLiteral("c='x'")}));
    QCOMPARE(row, (RowMap{{QStringLiteral("a"), qint64(1)},
                          {QStringLiteral("b"), SqlValue()},
                          {QStringLiteral("c"), QStringLiteral("x")}}));
    // Equality takes order into account: the same three pairs with a and b swapped make a
    // different row.
    QVERIFY(!(row == RowMap{{QStringLiteral("b"), SqlValue()},
                            {QStringLiteral("a"), qint64(1)},
                            {QStringLiteral("c"), QStringLiteral("x")}}));
}

void TestRowMap::keepsEveryKindOfValue()
{
    const QString unicode = QStringLiteral("Ülkü 🐕 ßø");
    RowMap row{{QStringLiteral("empty"), QString(QStringLiteral(""))},
               {QStringLiteral("null"), SqlValue()},
               {QStringLiteral("unicode"), unicode},
               {QStringLiteral("big"), std::numeric_limits<qint64>::min()},
               {QStringLiteral("replaced"), QStringLiteral("a rather long text that is replaced")}};
    // The new text is shorter than the one it replaces, so anything left over from the longer text
    // would make the comparison below fail.
    row.insert(QStringLiteral("replaced"), QStringLiteral("short"));
    row.insert(QStringLiteral("empty"), QString(QStringLiteral("")));

    QCOMPARE(row.value(QStringLiteral("empty")), SqlValue(QString(QStringLiteral(""))));
    // Comparing values is not enough here: the column must come back holding the text alternative
    // and not the null one.
    QVERIFY(std::holds_alternative<QString>(row.value(QStringLiteral("empty"))));
    QVERIFY(isSqlNull(row.value(QStringLiteral("null"))));
    QCOMPARE(row.value(QStringLiteral("unicode")), SqlValue(unicode));
    QCOMPARE(row.value(QStringLiteral("big")), SqlValue(std::numeric_limits<qint64>::min()));
    QCOMPARE(row.value(QStringLiteral("replaced")), SqlValue(QStringLiteral("short")));
    // Two of these columns were inserted a second time, and still stand first and last.
    QCOMPARE(row.keys(), (QList<QString>{QStringLiteral("empty"), QStringLiteral("null"),
                                         QStringLiteral("unicode"), QStringLiteral("big"),
                                         QStringLiteral("replaced")}));
}

// Rows read together share one block of values; changing one must leave the others be.
void TestRowMap::rowsOfOneResultChangeAlone()
{
    RowMapBuilder builder({QStringLiteral("id"), QStringLiteral("name")});
    QList<RowMap> rows;
    for (qint64 id = 1; id <= 200; ++id) {
        // Values are appended in the order of the column names given to the builder, id and then
        // name, before takeRow hands over the finished row.
        builder.appendInteger(id);
        const QByteArray name = QStringLiteral("Animal %1").arg(id).toUtf8();
        // The byte array ends with this pass of the loop while the rows are read after it, so a
        // row must not depend on this pointer.
        builder.appendText(name.constData(), name.size());
        rows << builder.takeRow();
    }

    // One change replaces a value and the next adds a column the builder was never told of; both
    // touch only the row with id 2.
    rows[1].insert(QStringLiteral("name"), QStringLiteral("Renamed"));
    rows[1].insert(QStringLiteral("sex"), QStringLiteral("f"));

    QCOMPARE(rows[0], (RowMap{{QStringLiteral("id"), qint64(1)},
                              {QStringLiteral("name"), QStringLiteral("Animal 1")}}));
    QCOMPARE(rows[1], (RowMap{{QStringLiteral("id"), qint64(2)},
                              {QStringLiteral("name"), QStringLiteral("Renamed")},
                              {QStringLiteral("sex"), QStringLiteral("f")}}));
    QCOMPARE(rows[2], (RowMap{{QStringLiteral("id"), qint64(3)},
                              {QStringLiteral("name"), QStringLiteral("Animal 3")}}));
    // The row at index n holds id n + 1, so the last of the 200 is at index 199. With the rows on
    // both sides of the changed one, it shows that the change stayed in place.
    QCOMPARE(rows[199], (RowMap{{QStringLiteral("id"), qint64(200)},
                                {QStringLiteral("name"), QStringLiteral("Animal 200")}}));
}

void TestRowMap::copiesChangeAlone()
{
    const RowMap original{{QStringLiteral("id"), qint64(1)},
                          {QStringLiteral("name"), QStringLiteral("Bella")}};
    RowMap copy = original;

    copy.insert(QStringLiteral("name"), QStringLiteral("Abbey"));

    QCOMPARE(original.value(QStringLiteral("name")), SqlValue(QStringLiteral("Bella")));
    QCOMPARE(copy.value(QStringLiteral("name")), SqlValue(QStringLiteral("Abbey")));
}

QTEST_APPLESS_MAIN(TestRowMap)
#include "tst_row_map.moc"
