/*
 * Builds small SQLite databases, reads pedigrees out of them with assemblePedigree and checks the
 * rows, field values, breeder settings and rendered document that come back. Before a test runs,
 * DatabaseHelper creates the tables in a new file, and a second, raw connection then writes rows
 * straight into them. A test seeds its animals, waits for the asynchronous call through AsyncCall
 * and inspects the resulting PedigreeData. The resolution helpers flatten that data into one line
 * of ids, so a whole family tree is compared as a single string.
 */
#include "pedigree/pdf/pdf_error.h"
#include "pedigree/pedigree_assembly.h"
#include "pedigree/pedigree_document.h"
#include "pedigree/pedigree_error.h"
#include "pedigree/pedigree_positions.h"

#include "database/database_error.h"
#include "database/database_helper.h"
#include "database/models/row_reader.h"

#include "async_call.h"
#include "pedigree_fixture.h"
#include "raw_sqlite.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

// Positions in document order: the subject, then each generation from the sire's side down.
const QStringList positions{QStringLiteral(""),    QStringLiteral("S"),   QStringLiteral("D"),
                            QStringLiteral("SS"),  QStringLiteral("SD"),  QStringLiteral("DS"),
                            QStringLiteral("DD"),  QStringLiteral("SSS"), QStringLiteral("SSD"),
                            QStringLiteral("SDS"), QStringLiteral("SDD"), QStringLiteral("DSS"),
                            QStringLiteral("DSD"), QStringLiteral("DDS"), QStringLiteral("DDD")};

qint64 idOf(const RowMap &row)
{
    return RowReader(row, QLatin1StringView("test")).integer(QStringLiteral("id"));
}

// The animal at each position, as its id or "-" when missing.
QString resolution(const PedigreeData &data)
{
    QStringList ids;
    for (const QString &position : positions) {
        // Null means that nobody stands at this position. The dash keeps the place, so the entries
        // stay aligned with the positions list.
        const RowMap *row = resolvePedigreePosition(data, position);
        ids.append(row ? QString::number(idOf(*row)) : QStringLiteral("-"));
    }
    return ids.join(u' ');
}

// Every position `generations` back from the subject, in document order: "S", "D", "SS" …
QStringList positionsBack(int generations)
{
    // The empty path is the subject itself. For g generations the result has 2^(g+1) - 1 entries,
    // 7 for two and 63 for five, with the farthest generation last; readsAsManyGenerationsAsAsked
    // cuts its tail off by that count.
    QStringList found{QString()};
    QStringList previous{QString()};
    for (int generation = 1; generation <= generations; ++generation) {
        QStringList next;
        // Extending a path by S and then by D keeps document order: S and D become SS, SD, DS, DD.
        // The new paths collect in a separate list, so the one being walked does not change under
        // the loop.
        for (const QString &position : std::as_const(previous)) {
            next.append(position + u'S');
            next.append(position + u'D');
        }
        found.append(next);
        previous = next;
    }
    return found;
}

// The same line of ids for positions the caller picks, needed where a pedigree reaches past the
// three generations of the fixed list.
QString resolution(const PedigreeData &data, const QStringList &wanted)
{
    QStringList ids;
    for (const QString &position : wanted) {
        const RowMap *row = resolvePedigreePosition(data, position);
        ids.append(row ? QString::number(idOf(*row)) : QStringLiteral("-"));
    }
    return ids.join(u' ');
}

// Writes a field row as one string, such as "1 Secret=hidden (0)": animal id, field name, value
// and, in brackets, the includeInPedigree flag. The order of the rows is kept, so callers can
// check it too.
QStringList fieldTexts(const QList<RowMap> &rows)
{
    QStringList texts;
    for (const RowMap &row : rows) {
        const RowReader reader(row, QLatin1StringView("test"));
        // Name and value go in through one arg call, which replaces both in a single pass. With
        // two calls, a name containing "%3" would swallow the value.
        texts.append(
            QStringLiteral("%1 %2=%3 (%4)")
                .arg(reader.integer(QStringLiteral("animalId")))
                .arg(reader.text(QStringLiteral("fieldName")), reader.text(QStringLiteral("value")))
                .arg(reader.integer(QStringLiteral("includeInPedigree"))));
    }
    return texts;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row.
class PedigreeAssemblyTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void resolvesEveryPositionById_data();
    void resolvesEveryPositionById();
    void readsAsManyGenerationsAsAsked_data();
    void readsAsManyGenerationsAsAsked();
    void refusesGenerationCountsNoDocumentShows_data();
    void refusesGenerationCountsNoDocumentShows();
    void fetchesEveryValueOnceAndPrintsOnlyMarkedFields();
    void readsTheFirstBreederRecord_data();
    void readsTheFirstBreederRecord();
    void unknownAnimalHasNoRowsAndCannotBeRendered();
    void failedReadEndsAssembly();
    void rendersOffTheCallingThreadAndResumesOnIt();
    void renderingErrorReachesTheCaller();

private:
    void seed(const QStringList &animals);

    // Declared first, so it is destroyed last, after the two objects that work on the database
    // file inside it.
    std::unique_ptr<QTemporaryDir> _folder;
    std::unique_ptr<DatabaseHelper> _helper;
    std::unique_ptr<RawSqlite> _raw;
};

// Runs before each test function and again for each data row, so ids such as 1 can be reused
// without clashing with an earlier row's animals.
void PedigreeAssemblyTest::init()
{
    _folder = std::make_unique<QTemporaryDir>();
    QVERIFY(_folder->isValid());
    const QString file = _folder->filePath(QStringLiteral("kestrova.db"));
    _helper = std::make_unique<DatabaseHelper>(file);
    // initDb is asynchronous. It has to finish before the raw connection is used, because seed
    // inserts into the tables it sets up.
    AsyncCall opened(_helper->initDb());
    AWAIT_SUCCESS(opened);
    _raw = std::make_unique<RawSqlite>(file);
}

// Goes backwards through init: both users of the database file are let go before the temporary
// folder, whose destructor deletes the file.
void PedigreeAssemblyTest::cleanup()
{
    _raw.reset();
    _helper.reset();
    _folder.reset();
}

// Each animal as "id:sireId:damId".
void PedigreeAssemblyTest::seed(const QStringList &animals)
{
    // An entry needs all three parts. "1:9:3" becomes animal 1, named A1, with sire 9 and dam 3. A
    // parent id of 0 stands for none recorded, and an id without an entry of its own, like 9 here,
    // plays a deleted animal.
    for (const QString &animal : animals) {
        const QStringList ids = animal.split(u':');
        _raw->exec(QStringLiteral("INSERT INTO Animals (id, name, sex, dateOfBirth, sireId, damId) "
                                  "VALUES (%1, 'A%1', 'u', '2020-01-01T00:00:00.000', %2, %3)")
                       .arg(ids[0], ids[1], ids[2]));
    }
}

// rowCount is checked apart from the resolved ids because the two can differ: an animal filling
// several positions may come back as one row or as several, depending on how it is reached.
void PedigreeAssemblyTest::resolvesEveryPositionById_data()
{
    QTest::addColumn<QStringList>("animals");
    QTest::addColumn<qsizetype>("rowCount");
    QTest::addColumn<QString>("expected");

    QStringList full;
    // Animal i has sire 2i and dam 2i + 1, and 8 to 15 have no parents. Following SSD from 1 gives
    // 2, 4, 9, which is also the ninth position, so a correct tree reads 1 to 15 in order.
    for (int id = 1; id <= 15; ++id) {
        full.append(id < 8 ? QStringLiteral("%1:%2:%3").arg(id).arg(2 * id).arg(2 * id + 1)
                           : QStringLiteral("%1:0:0").arg(id));
    }
    QTest::newRow("three full generations")
        << full << qsizetype(15) << "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15";
    QTest::newRow("no recorded parents") << QStringList{QStringLiteral("1:0:0")} << qsizetype(1)
                                         << QStringLiteral("1 - - - - - - - - - - - - - -");
    // Animal 9 has no row, so S and everything behind it stay empty, while the dam's side must
    // still resolve: D is 3, DS is 4 and DD is 5.
    QTest::newRow("sire deleted, dam side intact")
        << QStringList{QStringLiteral("1:9:3"), QStringLiteral("3:4:5"), QStringLiteral("4:0:0"),
                       QStringLiteral("5:0:0")}
        << qsizetype(4) << "1 - 3 - - 4 5 - - - - - - - -";
    // Five positions are filled from three rows. Animal 2 is both parents of the same child and
    // comes back once, and so does its sire 3 behind it.
    QTest::newRow("sire equal to dam")
        << QStringList{QStringLiteral("1:2:2"), QStringLiteral("2:3:0"), QStringLiteral("3:0:0")}
        << qsizetype(3) << "1 2 2 3 - 3 - - - - - - - - -";
    // Animal 4 is reached through two different children, 2 and 3, and gives a row for each path,
    // as does its sire 5 behind it: 1, 2, 3, 4, 4, 5, 5 make seven.
    QTest::newRow("one animal at SS and DS")
        << QStringList{QStringLiteral("1:2:3"), QStringLiteral("2:4:0"), QStringLiteral("3:4:0"),
                       QStringLiteral("4:5:0"), QStringLiteral("5:0:0")}
        << qsizetype(7) << "1 2 3 4 - 4 - 5 - - - 5 - - -";
    // Animal 3 is needed at two depths, as D and as SS, so it comes back twice and four rows
    // result from three animals.
    QTest::newRow("parent that is also a grandparent")
        << QStringList{QStringLiteral("1:2:3"), QStringLiteral("2:3:0"), QStringLiteral("3:0:0")}
        << qsizetype(4) << "1 2 3 3 - - - - - - - - - - -";
    // The loop in the records must end at the generation limit: one row each for the subject, S,
    // SS and SSS.
    QTest::newRow("animal recorded as its own sire")
        << QStringList{QStringLiteral("1:1:0")} << qsizetype(4)
        << QStringLiteral("1 1 - 1 - - - 1 - - - - - - -");
}

// Passes no generation count, so this also fixes the default at three generations: the animal that
// is its own sire must give four rows, not more.
void PedigreeAssemblyTest::resolvesEveryPositionById()
{
    QFETCH(QStringList, animals);
    QFETCH(qsizetype, rowCount);
    QFETCH(QString, expected);
    seed(animals);
    AsyncCall assembled(assemblePedigree(*_helper, 1));
    AWAIT_SUCCESS(assembled);
    const PedigreeData data = assembled.value();
    QCOMPARE(data.rows.size(), rowCount);
    QCOMPARE(resolution(data), expected);
}

void PedigreeAssemblyTest::readsAsManyGenerationsAsAsked_data()
{
    QTest::addColumn<QStringList>("animals");
    QTest::addColumn<int>("generations");
    QTest::addColumn<qsizetype>("rowCount");
    // The ids at the positions of the farthest generation asked for.
    QTest::addColumn<QString>("farthest");

    // Six generations recorded: animal i has sire 2i and dam 2i + 1, up to 127.
    QStringList full;
    // Animals 64 to 127 form the sixth generation, one more than the largest count asked for
    // below, so a read that runs too deep shows up in the row count.
    for (int id = 1; id <= 127; ++id) {
        full.append(id < 64 ? QStringLiteral("%1:%2:%3").arg(id).arg(2 * id).arg(2 * id + 1)
                            : QStringLiteral("%1:0:0").arg(id));
    }
    // With this numbering, generation g holds the ids from 2^g to 2^(g+1) - 1 in document order.
    // The third is 8 to 15, hence idsFrom(8, 8).
    const auto idsFrom = [](int first, int count) {
        QStringList ids;
        for (int id = first; id < first + count; ++id)
            ids.append(QString::number(id));
        return ids.join(u' ');
    };
    QTest::newRow("three of six") << full << 3 << qsizetype(15) << idsFrom(8, 8);
    QTest::newRow("four of six") << full << 4 << qsizetype(31) << idsFrom(16, 16);
    QTest::newRow("five of six") << full << 5 << qsizetype(63) << idsFrom(32, 32);

    // One pair of animals on both sides of every generation: each path still gives its row.
    QStringList repeated{"1:2:3"};
    // Both animals of a pair share the next pair as parents: 2 and 3 have 4 and 5, and so on to 10
    // and 11, the fifth generation. Since each path gives its own row, 1 + 2 + 4 + 8 + 16 + 32 =
    // 63 rows come from eleven animals. The pair 12 and 13 lies one generation beyond and must not
    // be read.
    for (int id = 2; id <= 10; id += 2) {
        repeated.append(QStringLiteral("%1:%2:%3").arg(id).arg(id + 2).arg(id + 3));
        repeated.append(QStringLiteral("%1:%2:%3").arg(id + 1).arg(id + 2).arg(id + 3));
    }
    repeated.append({"12:0:0", "13:0:0"});
    QTest::newRow("one pair on both sides of every generation")
        << repeated << 5 << qsizetype(63) << QStringList(16, "10 11").join(u' ');

    // Sire and dam are the same animal at each step, so one row per level is enough: six rows fill
    // all 63 positions.
    QTest::newRow("animal recorded as its own sire and dam")
        << QStringList{"1:1:1"} << 5 << qsizetype(6) << QStringList(32, "1").join(u' ');
    QTest::newRow("five asked, two recorded") << QStringList{"1:2:0", "2:0:3", "3:0:0"} << 5
                                              << qsizetype(3) << QStringList(32, "-").join(u' ');
}

// Checks the row count, the depth and the farthest generation. The last matters because an
// ancestor is found there only if the path leading to it resolves at each step.
void PedigreeAssemblyTest::readsAsManyGenerationsAsAsked()
{
    QFETCH(QStringList, animals);
    QFETCH(int, generations);
    QFETCH(qsizetype, rowCount);
    QFETCH(QString, farthest);
    seed(animals);
    AsyncCall assembled(assemblePedigree(*_helper, 1, generations));
    AWAIT_SUCCESS(assembled);
    const PedigreeData data = assembled.value();
    QCOMPARE(data.rows.size(), rowCount);
    // No row may have a depth above generations + 1, which leaves one level for the subject and
    // one for each generation. With three asked for, a row at depth 5 fails.
    qint64 deepest = 0;
    for (const RowMap &row : data.rows)
        deepest = std::max(deepest, RowReader(row, QLatin1StringView("test")).integer("depth"));
    QVERIFY(deepest <= generations + 1);
    const QStringList wanted = positionsBack(generations);
    // The last generation has 2^generations positions, and 1 << generations computes that. For
    // three, the list holds 15 entries and mid(7) leaves the eight from SSS to DDD.
    QCOMPARE(resolution(data, wanted.mid(wanted.size() - (1 << generations))), farthest);
}

// Two and six lie just outside the three to five generations that the other tests read
// successfully.
void PedigreeAssemblyTest::refusesGenerationCountsNoDocumentShows_data()
{
    QTest::addColumn<int>("generations");
    QTest::newRow("two") << 2;
    QTest::newRow("six") << 6;
    QTest::newRow("negative") << -1;
}

void PedigreeAssemblyTest::refusesGenerationCountsNoDocumentShows()
{
    QFETCH(int, generations);
    // An animal that is its own sire and dam has ancestors at any depth, so the refusal can come
    // only from the count and not from a lack of animals.
    seed({"1:1:1"});
    AsyncCall assembled(assemblePedigree(*_helper, 1, generations));
    AWAIT_FAILURE(assembled);
    QVERIFY(assembled.error<PedigreeError>());
}

void PedigreeAssemblyTest::fetchesEveryValueOnceAndPrintsOnlyMarkedFields()
{
    // Animal 4 is SS and DS; animal 9 is outside the pedigree.
    seed({QStringLiteral("1:2:3"), QStringLiteral("2:4:0"), QStringLiteral("3:4:0"),
          QStringLiteral("4:0:0"), QStringLiteral("9:0:0")});
    _raw->exec(QStringLiteral(
        "INSERT INTO Breeds (id, name) VALUES (1, 'Collie');"
        "INSERT INTO CustomFields (id, breedId, fieldName, fieldType, includeInPedigree, "
        "displayOrder) VALUES (1, 1, 'Hips', 'text', 1, 3), (2, 1, 'Secret', 'text', 0, 1),"
        " (3, 1, 'Colour', 'text', 1, 2);"
        "INSERT INTO CustomFieldValues (animalId, customFieldId, value) VALUES"
        " (1, 1, 'A/A'), (1, 2, 'hidden'), (1, 3, 'Red'), (4, 3, 'Sable'),"
        " (9, 3, 'Black');"));
    // Expected are four values for the subject and its ancestors: three for animal 1 and one for
    // animal 4. The 'Black' of animal 9 must stay out, and 'Sable' must come once although animal
    // 4 stands at two positions.
    AsyncCall assembled(assemblePedigree(*_helper, 1));
    AWAIT_SUCCESS(assembled);
    const PedigreeData data = assembled.value();

    QCOMPARE(data.fieldRows.first().keys(),
             QList<QString>({QStringLiteral("animalId"), QStringLiteral("fieldName"),
                             QStringLiteral("includeInPedigree"), QStringLiteral("value")}));
    // The display order is Secret 1, Colour 2, Hips 3, unlike both the id order and the alphabet.
    // Two rows share the Colour place and their order is not fixed here, so only the first and
    // last are checked before sorting.
    QStringList fetched = fieldTexts(data.fieldRows);
    QCOMPARE(fetched.first(), QStringLiteral("1 Secret=hidden (0)"));
    QCOMPARE(fetched.last(), QStringLiteral("1 Hips=A/A (1)"));
    fetched.sort();
    QCOMPARE(
        fetched,
        QStringList({QStringLiteral("1 Colour=Red (1)"), QStringLiteral("1 Hips=A/A (1)"),
                     QStringLiteral("1 Secret=hidden (0)"), QStringLiteral("4 Colour=Sable (1)")}));

    // Secret is fetched with a flag of 0 but dropped here. Choosing what prints is the work of
    // pedigreeFieldRows, not of the read.
    QCOMPARE(fieldTexts(pedigreeFieldRows(data, pedigreeSubject(data))),
             QStringList({QStringLiteral("1 Colour=Red (1)"), QStringLiteral("1 Hips=A/A (1)")}));
    // Both positions lead to animal 4, so both must find the value that was fetched once.
    for (const QString &position : QStringList{QStringLiteral("SS"), QStringLiteral("DS")}) {
        QCOMPARE(fieldTexts(pedigreeFieldRows(data, *resolvePedigreePosition(data, position))),
                 QStringList({QStringLiteral("4 Colour=Sable (1)")}));
    }
    // Animal 2 is in the pedigree but has no values, which gives an empty list.
    QVERIFY(pedigreeFieldRows(data, *resolvePedigreePosition(data, u"S")).isEmpty());
}

// The rows are pasted behind VALUES without column names, so each tuple must match the table's
// columns in number and order. An empty expectedBreeder means that no settings may come back at
// all.
void PedigreeAssemblyTest::readsTheFirstBreederRecord_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("expectedBreeder");
    QTest::newRow("none") << QString() << QString();
    QTest::newRow("one") << "(1, 'Kestrel Kennels', NULL, '555', NULL, NULL)"
                         << "Kestrel Kennels";
    QTest::newRow("two") << "(1, 'First', NULL, NULL, NULL, NULL), (2, 'Second', NULL, NULL, NULL, "
                            "NULL)"
                         << "First";
}

void PedigreeAssemblyTest::readsTheFirstBreederRecord()
{
    QFETCH(QString, rows);
    QFETCH(QString, expectedBreeder);
    seed({QStringLiteral("1:0:0")});
    if (!rows.isEmpty()) {
        _raw->exec(QStringLiteral("INSERT INTO BreederSettings VALUES ") + rows);
    }
    AsyncCall assembled(assemblePedigree(*_helper, 1));
    AWAIT_SUCCESS(assembled);
    const PedigreeData data = assembled.value();
    // Tells a missing record from a present one before the name is read, since an empty optional
    // has no name to compare.
    QCOMPARE(data.settings.has_value(), !expectedBreeder.isEmpty());
    if (data.settings) {
        QCOMPARE(data.settings->breederName, expectedBreeder);
    }
}

// An id without an animal is no error for assemblePedigree, which succeeds with empty lists; the
// refusal comes when the data is rendered. The value stored for animal 7 shows that field rows are
// not fetched for an animal that is itself missing.
void PedigreeAssemblyTest::unknownAnimalHasNoRowsAndCannotBeRendered()
{
    seed({QStringLiteral("1:0:0")});
    _raw->exec(QStringLiteral(
        "INSERT INTO Breeds (id, name) VALUES (1, 'Collie');"
        "INSERT INTO CustomFields (id, breedId, fieldName, fieldType, includeInPedigree) "
        "VALUES (1, 1, 'Hips', 'text', 1);"
        "INSERT INTO CustomFieldValues (animalId, customFieldId, value) VALUES (7, 1, 'x')"));
    AsyncCall assembled(assemblePedigree(*_helper, 7));
    AWAIT_SUCCESS(assembled);
    const PedigreeData data = assembled.value();
    QVERIFY(data.rows.isEmpty());
    QVERIFY(data.fieldRows.isEmpty());
    QVERIFY_THROWS_EXCEPTION(PedigreeError,
                             PedigreeDocument::render(data, QStringLiteral("Ghost")));
}

void PedigreeAssemblyTest::failedReadEndsAssembly()
{
    seed({QStringLiteral("1:0:0")});
    // Animals can still be read, but the field values cannot. The whole call must then fail with
    // SQLite's own message instead of returning rows without fields.
    _raw->exec(QStringLiteral("DROP TABLE CustomFieldValues"));
    AsyncCall call(assemblePedigree(*_helper, 1));
    AWAIT_FAILURE(call);
    const std::optional<DatabaseError> error = call.error<DatabaseError>();
    QVERIFY(error);
    QVERIFY2(error->text().contains(QStringLiteral("no such table")), qPrintable(error->text()));
}

void PedigreeAssemblyTest::rendersOffTheCallingThreadAndResumesOnIt()
{
    seed({QStringLiteral("1:2:3"), QStringLiteral("2:0:0"), QStringLiteral("3:0:0")});
    AsyncCall assembled(assemblePedigree(*_helper, 1));
    AWAIT_SUCCESS(assembled);
    AsyncCall call(renderPedigreeDocument(assembled.value(), QStringLiteral("A1")));
    AWAIT_SUCCESS(call);
    // completedOn is compared with the thread running the test, so a call that went on in a worker
    // thread after rendering would fail here.
    QCOMPARE(call.completedOn(), QThread::currentThread());
    QVERIFY(call.value().startsWith("%PDF-"));
}

void PedigreeAssemblyTest::renderingErrorReachesTheCaller()
{
    const QString photo = _folder->filePath(QStringLiteral("broken.png"));
    QFile file(photo);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file exists and can be opened but holds no image data. Assembly therefore still succeeds
    // with this path, and the failure first appears while rendering.
    file.write("not a picture");
    file.close();
    seed({QStringLiteral("1:0:0")});
    _raw->exec(QStringLiteral("UPDATE Animals SET photoPath = '%1'").arg(photo));
    AsyncCall assembled(assemblePedigree(*_helper, 1));
    AWAIT_SUCCESS(assembled);
    AsyncCall call(renderPedigreeDocument(assembled.value(), QStringLiteral("A1")));
    AWAIT_FAILURE(call);
    // The error must arrive with its own type, not as a general failure, and name the photo so
    // that the user can find it.
    const std::optional<pdf::PdfError> error = call.error<pdf::PdfError>();
    QVERIFY(error);
    QVERIFY2(error->message().contains(photo), qPrintable(error->message()));
}

// The guiless main creates a QCoreApplication, so the test needs no display. The moc output is
// included below because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(PedigreeAssemblyTest)
#include "assembly_test.moc"
