/*
 * Checks how a planned litter's pedigree is put together from the database: the litter takes the
 * subject's place and its sire and dam bring their own lines. Each test gets a fresh database
 * file, seeds animals through a raw connection, runs assemblePlannedLitter for sire 2 and dam 3,
 * and waits for the result before reading it. The resolution helper flattens the assembled data
 * into one string, so a whole family can be compared at once.
 */
#include "pedigree/pedigree_error.h"
#include "pedigree/pedigree_positions.h"
#include "pedigree/planned_litter_assembly.h"

#include "database/database_helper.h"
#include "database/models/row_reader.h"

#include "async_call.h"
#include "raw_sqlite.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The litter, then its parents, grandparents and great-grandparents: 1 + 2 + 4 + 8 = 15 positions.
// The expected strings list their entries in this order.
const QStringList positions{"",    "S",   "D",   "SS",  "SD",  "DS",  "DD", "SSS",
                            "SSD", "SDS", "SDD", "DSS", "DSD", "DDS", "DDD"};

// The animal at each position by id, "-" when missing and "L" for the litter itself.
QString resolution(const PedigreeData &data)
{
    QStringList ids;
    for (const QString &position : positions) {
        const RowMap *row = resolvePedigreePosition(data, position);
        if (!row) {
            ids.append(QStringLiteral("-"));
            continue;
        }
        const std::optional<qint64> id =
            RowReader(*row, QLatin1StringView("test")).integerOrNull("id");
        // A row without an id is the litter, which is not a stored animal.
        ids.append(id ? QString::number(*id) : QStringLiteral("L"));
    }
    return ids.join(u' ');
}

} // namespace

class PlannedLitterTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void parentsAndTheirLinesFillThePositions_data();
    void parentsAndTheirLinesFillThePositions();
    void litterCardCarriesNoStoredAnimalsValues();
    void missingParentEndsAssembly_data();
    void missingParentEndsAssembly();

private:
    // Each animal as "id:sireId:damId".
    void seed(const QStringList &animals);

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<DatabaseHelper> m_helper;
    std::unique_ptr<RawSqlite> m_raw;
};

// Runs before each test and each data row. The raw connection is opened after initDb has
// succeeded, because seed inserts into Animals without creating it.
void PlannedLitterTest::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    const QString file = m_folder->filePath("kestrova.db");
    m_helper = std::make_unique<DatabaseHelper>(file);
    AsyncCall opened(m_helper->initDb());
    AWAIT_SUCCESS(opened);
    m_raw = std::make_unique<RawSqlite>(file);
}

// Both users of the database file are released before the folder is deleted, since some platforms
// refuse to delete open files.
void PlannedLitterTest::cleanup()
{
    m_raw.reset();
    m_helper.reset();
    m_folder.reset();
}

// "2:4:0" becomes animal 2, named A2, with sire 4 and dam 0. A parent may be inserted after its
// child, or not at all, as some rows rely on.
void PlannedLitterTest::seed(const QStringList &animals)
{
    for (const QString &animal : animals) {
        const QStringList ids = animal.split(u':');
        m_raw->exec(
            QStringLiteral("INSERT INTO Animals (id, name, sex, dateOfBirth, sireId, damId) "
                           "VALUES (%1, 'A%1', 'u', '2020-01-01T00:00:00.000', %2, %3)")
                .arg(ids[0], ids[1], ids[2]));
    }
}

void PlannedLitterTest::parentsAndTheirLinesFillThePositions_data()
{
    QTest::addColumn<QStringList>("animals");
    QTest::addColumn<QString>("expected");

    QStringList full;
    // Ids 2 to 7 get parents 2 * id and 2 * id + 1, while 8 to 15 get none, so each position
    // resolves to its place in the list counted from 1.
    for (int id = 2; id <= 15; ++id) {
        full.append(id < 8 ? QStringLiteral("%1:%2:%3").arg(id).arg(2 * id).arg(2 * id + 1)
                           : QStringLiteral("%1:0:0").arg(id));
    }
    QTest::newRow("three full generations") << full << "L 2 3 4 5 6 7 8 9 10 11 12 13 14 15";
    QTest::newRow("parents without parents")
        << QStringList{"2:0:0", "3:0:0"} << "L 2 3 - - - - - - - - - - - -";
    // Sire 4 and his sire 8 must appear on both sides, at SS and DS and at SSS and DSS.
    QTest::newRow("half siblings share their sire")
        << QStringList{"2:4:0", "3:4:0", "4:8:0", "8:0:0"} << "L 2 3 4 - 4 - 8 - - - 8 - - -";
    // Animal 2 fills both S and DS.
    QTest::newRow("sire mated to his daughter")
        << QStringList{"2:0:0", "3:2:0"} << "L 2 3 - - 2 - - - - - - - - -";
    // Animal 99 is not in the table, so SS is missing while SD still resolves to 5.
    QTest::newRow("sire with a deleted sire")
        << QStringList{"2:99:5", "3:0:0", "5:0:0"} << "L 2 3 - 5 - - - - - - - - - -";
}

void PlannedLitterTest::parentsAndTheirLinesFillThePositions()
{
    QFETCH(QStringList, animals);
    QFETCH(QString, expected);
    seed(animals);
    AsyncCall assembled(assemblePlannedLitter(*m_helper, 2, 3, QStringLiteral("Planned litter")));
    AWAIT_SUCCESS(assembled);
    const PedigreeData data = assembled.value();
    QCOMPARE(resolution(data), expected);
    const RowReader subject(pedigreeSubject(data), QLatin1StringView("test"));
    QCOMPARE(subject.text("name"), QStringLiteral("Planned litter"));
}

// Both parents hold a value for a custom field. Each must keep its own single field row, and
// neither may show up on the litter's card.
void PlannedLitterTest::litterCardCarriesNoStoredAnimalsValues()
{
    seed({"2:0:0", "3:0:0"});
    m_raw->exec("INSERT INTO Breeds (id, name) VALUES (1, 'Collie');"
                "INSERT INTO CustomFields (id, breedId, fieldName, fieldType, includeInPedigree, "
                "displayOrder) VALUES (1, 1, 'Colour', 'text', 1, 1);"
                "INSERT INTO CustomFieldValues (animalId, customFieldId, value) VALUES"
                " (2, 1, 'Sable'), (3, 1, 'Red');"
                "INSERT INTO BreederSettings VALUES (1, 'Kestrel Kennels', NULL, NULL, NULL, "
                "NULL)");
    AsyncCall assembled(assemblePlannedLitter(*m_helper, 2, 3, QStringLiteral("Planned litter")));
    AWAIT_SUCCESS(assembled);
    const PedigreeData data = assembled.value();
    QVERIFY(pedigreeFieldRows(data, pedigreeSubject(data)).isEmpty());
    QCOMPARE(pedigreeFieldRows(data, *resolvePedigreePosition(data, u"S")).size(), 1);
    QCOMPARE(pedigreeFieldRows(data, *resolvePedigreePosition(data, u"D")).size(), 1);
    QVERIFY(data.settings);
    QCOMPARE(data.settings->breederName, QStringLiteral("Kestrel Kennels"));
}

// Each row seeds one of the two parents, so the message must name the one that is absent.
void PlannedLitterTest::missingParentEndsAssembly_data()
{
    QTest::addColumn<QStringList>("animals");
    QTest::addColumn<QString>("message");
    QTest::newRow("sire gone") << QStringList{"3:0:0"} << "The sire is no longer in the register";
    QTest::newRow("dam gone") << QStringList{"2:0:0"} << "The dam is no longer in the register";
}

void PlannedLitterTest::missingParentEndsAssembly()
{
    QFETCH(QStringList, animals);
    QFETCH(QString, message);
    seed(animals);
    AsyncCall assembled(assemblePlannedLitter(*m_helper, 2, 3, QStringLiteral("Planned litter")));
    AWAIT_FAILURE(assembled);
    const std::optional<PedigreeError> error = assembled.error<PedigreeError>();
    // Checked before error is dereferenced below.
    QVERIFY(error);
    QCOMPARE(error->message(), message);
}

// Starts the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(PlannedLitterTest)
#include "planned_litter_test.moc"
