/*
 * Inserts rows straight into the Animals table and checks what two reads of the helper return for
 * them. Qt Test calls init() and cleanup() around every data row, so each case gets its own folder
 * and helper and may reuse ids. One list of expected strings serves both reads: parentLinks() must
 * match it whole, parentIds() only in the three leading fields.
 */
#include "database/database_helper.h"

#include "async_call.h"
#include "raw_sqlite.h"
#include "test_folder.h"

#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

class TestParentLinks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readsEveryAnimalByIdWithParentsAsStored_data();
    void readsEveryAnimalByIdWithParentsAsStored();

private:
    std::optional<TestFolder> m_folder;
    std::unique_ptr<DatabaseHelper> m_helper;
};

void TestParentLinks::init()
{
    // The folder comes first because the database is opened after it, and the wait below ensures
    // the table exists before a test inserts into it.
    m_folder.emplace();
    m_helper = std::make_unique<DatabaseHelper>();
    AsyncCall opened(m_helper->initDb());
    AWAIT_SUCCESS(opened);
}

void TestParentLinks::cleanup()
{
    // Reverse of init(): the helper goes before the folder that holds its database.
    m_helper.reset();
    m_folder.reset();
}

void TestParentLinks::readsEveryAnimalByIdWithParentsAsStored_data()
{
    QTest::addColumn<QString>("values");
    // "id:sireId:damId:sex:name" by ascending id.
    QTest::addColumn<QStringList>("links");

    QTest::newRow("empty register") << QString() << QStringList{};
    QTest::newRow("rows stored out of id order")
        << u"(7, 'Rex', 'm', '2020-01-01', 0, 0), (3, 'Bella', 'f', '2020-01-01', 7, 0),"
           " (5, 'Kit', 'u', '2020-01-01', 7, 3)"_s
        << QStringList{u"3:7:0:f:Bella"_s, u"5:7:3:u:Kit"_s, u"7:0:0:m:Rex"_s};
    QTest::newRow("a parent id without a row is kept as stored")
        << u"(1, 'Orphan', 'f', '2020-01-01', 99, 98)"_s << QStringList{u"1:99:98:f:Orphan"_s};
    // Text, a fraction and a blob each read as 0, and 2.5 is not cut down to 2. The columns are
    // judged separately: the blob sire of animal 2 leaves its dam 1 intact.
    QTest::newRow("a parent id that is not a number counts as none")
        << u"(1, 'Odd', 'm', '2020-01-01', 'two', 2.5), (2, 'Kit', 'f', '2020-01-01', X'07', 1)"_s
        << QStringList{u"1:0:0:m:Odd"_s, u"2:0:1:f:Kit"_s};
    QTest::newRow("its own parent")
        << u"(4, 'Loop', 'm', '2020-01-01', 4, 0)"_s << QStringList{u"4:4:0:m:Loop"_s};
    QTest::newRow("names in any script, with separators")
        << u"(1, 'Ærø/Ørn 犬', 'f', '2020-01-01', 0, 1)"_s << QStringList{u"1:0:1:f:Ærø/Ørn 犬"_s};
}

void TestParentLinks::readsEveryAnimalByIdWithParentsAsStored()
{
    QFETCH(QString, values);
    QFETCH(QStringList, links);
    // An INSERT with nothing after VALUES is a syntax error, so the empty register skips it.
    if (!values.isEmpty()) {
        RawSqlite(m_folder->databaseFile())
            .exec(u"INSERT INTO Animals (id, name, sex, dateOfBirth, sireId, damId) VALUES "_s +
                  values);
    }

    AsyncCall read(m_helper->parentLinks());
    AWAIT_SUCCESS(read);

    QStringList found;
    for (const ParentLink &link : read.value()) {
        found << u"%1:%2:%3:%4:%5"_s.arg(link.id)
                     .arg(link.sireId)
                     .arg(link.damId)
                     .arg(link.sex, link.name);
    }
    // Compared unsorted, so ascending ids are part of the check.
    QCOMPARE(found, links);

    // The lean form for the coefficients of a whole register: the same ids, no names or sexes,
    // in a list allocated once at its size.
    AsyncCall readIds(m_helper->parentIds());
    AWAIT_SUCCESS(readIds);
    QStringList foundIds;
    for (const ParentLink &link : readIds.value()) {
        foundIds << u"%1:%2:%3"_s.arg(link.id).arg(link.sireId).arg(link.damId);
        // Stricter than isEmpty(): an empty string that is not null would fail.
        QVERIFY(link.name.isNull());
        QVERIFY(link.sex.isNull());
    }
    QStringList idsOfLinks;
    // Keeps fields 0 to 2, so "3:7:0:f:Bella" becomes "3:7:0".
    for (const QString &link : links)
        idsOfLinks << link.section(u':', 0, 2);
    QCOMPARE(foundIds, idsOfLinks);
    QCOMPARE(readIds.value().capacity(), readIds.value().size());
}

QTEST_GUILESS_MAIN(TestParentLinks)
#include "tst_parent_links.moc"
