/*
 * Exercises DatabaseHelper against real SQLite files, checking reads, inserts, updates, deletes,
 * searches, combined saves and the index added on opening. init gives each test, and each data
 * row, a new folder and an opened helper; cleanup takes them down in reverse. Tests seed and
 * inspect the file through separate RawSqlite connections, so that what the helper wrote is judged
 * by what SQLite holds. Helper calls return tasks, which AsyncCall runs on the event loop; a value
 * is read after the call has been awaited.
 */
#include "database/database_error.h"
#include "database/database_helper.h"
#include "database/models/animal.h"
#include "database/models/breed.h"
#include "database/models/breeder_settings.h"
#include "database/models/custom_field.h"

#include "async_call.h"
#include "raw_sqlite.h"
#include "row_printing.h"
#include "test_folder.h"

#include <QTest>

#include <memory>
#include <optional>

using RecordPointer = std::shared_ptr<const BaseModel>;
// Lets a data column hold the pointer. Pointing at the base type allows one column to carry
// animals, breeds, settings and custom fields.
Q_DECLARE_METATYPE(RecordPointer)

namespace {

// Local midnight. It is what the stored text '2021-03-04' decodes to, and it is written back as
// '2021-03-04T00:00:00.000', so tests that seed the short form see the long one after an update.
const QDateTime march4 = QDateTime(QDate(2021, 3, 4), QTime(0, 0));

// Keeps the order of the animals, so comparing the result with a list checks the sorting as well
// as which animals were found.
QStringList names(const QList<Animal> &animals)
{
    QStringList result;
    for (const Animal &animal : animals) {
        result << animal.name;
    }
    return result;
}

} // namespace

class TestDatabaseHelper : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void queryAllRecordsYieldsEveryColumnInOrder();
    void animalsDecodesEveryRowInOrder();
    void animalReadsOneById_data();
    void animalReadsOneById();
    void insertedRecordsReadBackFromTheirTable_data();
    void insertedRecordsReadBackFromTheirTable();
    void insertedAnimalTakesTheNextId();
    void updateRewritesEveryColumn();
    void updateWithoutIdChangesNothing();
    void duplicateBreedNameIsRefused();
    void deleteRemovesOneRowAndNothingElse();
    void searchAnimals_data();
    void searchAnimals();
    void searchSeesEveryChangeSinceTheLast();
    void saveAnimalWritesTheRowAndItsValuesTogether_data();
    void saveAnimalWritesTheRowAndItsValuesTogether();
    void customValuesSkipNull();
    void openingAddsOnlyTheParentSearchIndex();
    void fileThatCannotTakeTheIndexStillOpens();

private:
    // Opens a new connection on each call. Used as a temporary, as in file().exec(...), it closes
    // at the end of the statement and holds no lock on the file while the helper works.
    RawSqlite file() const { return RawSqlite(_folder->databaseFile()); }

    std::optional<TestFolder> _folder;
    std::unique_ptr<DatabaseHelper> _helper;
};

// The folder comes first: its constructor sets the factory's database path, which must be in place
// before the helper opens its default file.
void TestDatabaseHelper::init()
{
    _folder.emplace();
    _helper = std::make_unique<DatabaseHelper>();
    AsyncCall opened(_helper->initDb());
    AWAIT_SUCCESS(opened);
}

// The helper goes before the folder, so that the database is let go before its directory is
// deleted.
void TestDatabaseHelper::cleanup()
{
    _helper.reset();
    _folder.reset();
}

void TestDatabaseHelper::queryAllRecordsYieldsEveryColumnInOrder()
{
    // Rex is inserted first but has the higher id, so the expected order, Bella then Rex, is that
    // of the ids and not of insertion.
    file().exec(QStringLiteral(
        "INSERT INTO Animals VALUES (2, 'Rex', 'm', '2020-01-01', 0, 0, NULL, NULL, 1),"
        " (1, 'Bella', 'f', '2021-03-04T00:00:00.000', 2, 0, '/p/b.jpg', NULL, NULL)"));

    // Both queries are started before either is awaited, so the helper has to cope with
    // overlapping calls.
    AsyncCall all(_helper->queryAllRecords(QStringLiteral("Animals")));
    AsyncCall none(_helper->queryAllRecords(QStringLiteral("BreederSettings")));
    AWAIT_SUCCESS(all);
    AWAIT_SUCCESS(none);

    QCOMPARE(all.value().size(), 2);
    QCOMPARE(all.value()[0],
             (RowMap{{QStringLiteral("id"), qint64(1)},
                     {QStringLiteral("name"), QStringLiteral("Bella")},
                     {QStringLiteral("sex"), QStringLiteral("f")},
                     {QStringLiteral("dateOfBirth"), QStringLiteral("2021-03-04T00:00:00.000")},
                     {QStringLiteral("sireId"), qint64(2)},
                     {QStringLiteral("damId"), qint64(0)},
                     {QStringLiteral("photoPath"), QStringLiteral("/p/b.jpg")},
                     {QStringLiteral("pedigreePath"), SqlValue()},
                     {QStringLiteral("breedId"), SqlValue()}}));
    QCOMPARE(std::get<QString>(all.value()[1].value(QStringLiteral("name"))),
             QStringLiteral("Rex"));
    QVERIFY(none.value().isEmpty());
}

// More rows than one batch of the reading side holds, with unreadable ones among them: the
// records come in the table's order whichever batch they were read in.
void TestDatabaseHelper::animalsDecodesEveryRowInOrder()
{
    // Must equal the limit written into the SQL below, which is a plain literal.
    constexpr int rows = 3000;
    // Every column is computed from i so that the loop below can work it out again. Row 1 gets
    // substr('mfu', 2, 1), which is 'f', and the date 2020-01-02. Rows 700, 1400, 2100 and 2800
    // get the date 'soon', which cannot be decoded; these are the four unreadable records
    // expected.
    file().exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
        "INSERT INTO Animals SELECT i, 'Animal ' || i, substr('mfu', i % 3 + 1, 1), "
        "CASE WHEN i % 700 = 0 THEN 'soon' "
        "ELSE printf('2020-01-%02dT00:00:00.000', i % 28 + 1) END, "
        "i - 1, 0, CASE WHEN i % 2 = 0 THEN '/p/' || i || '.jpg' END, NULL, NULL FROM n"));

    AsyncCall all(_helper->animals());
    AWAIT_SUCCESS(all);

    const DecodedRecords<Animal> decoded = all.value();
    QCOMPARE(decoded.unreadable, 4);
    QCOMPARE(decoded.firstError,
             QStringLiteral("Animals.dateOfBirth: 'soon' is not an ISO 8601 date or date-time"));
    QCOMPARE(decoded.records.size(), size_t(rows - 4));
    qint64 expectedId = 0;
    for (const Animal &animal : decoded.records) {
        // Steps over the unreadable rows: after 699 the increment gives 700, a multiple of 700, so
        // the next record must be 701.
        if (++expectedId % 700 == 0)
            ++expectedId;
        QCOMPARE(animal.id, expectedId);
        QCOMPARE(animal.name, QStringLiteral("Animal %1").arg(expectedId));
        // C++ indexes from 0 and substr from 1, hence no + 1 here: id 1 gives index 1, 'f', as in
        // the SQL.
        QCOMPARE(animal.sex, QString(QChar(u"mfu"[expectedId % 3])));
        QCOMPARE(animal.dateOfBirth,
                 QDateTime(QDate(2020, 1, int(expectedId % 28 + 1)), QTime(0, 0)));
        QCOMPARE(animal.sireId, expectedId - 1);
        QCOMPARE(animal.photoPath.has_value(), expectedId % 2 == 0);
    }
}

void TestDatabaseHelper::animalReadsOneById_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QStringList>("found");

    QTest::newRow("an animal") << qint64(2) << QStringList{QStringLiteral("Rex")};
    QTest::newRow("no such id") << qint64(99) << QStringList{};
    // Id 7 exists in Breeds, and both animals carry it as breedId, so a lookup in the wrong table
    // or column would find something.
    QTest::newRow("a breed's id is not an animal's") << qint64(7) << QStringList{};
}

void TestDatabaseHelper::animalReadsOneById()
{
    QFETCH(qint64, id);
    QFETCH(QStringList, found);
    file().exec(QStringLiteral(
        "INSERT INTO Animals VALUES (1, 'Bella', 'f', '2021-03-04', 0, 0, NULL, NULL, 7),"
        " (2, 'Rex', 'm', '2020-01-01', 0, 0, NULL, NULL, 7);"
        "INSERT INTO Breeds VALUES (7, 'Collie', NULL)"));

    AsyncCall animal(_helper->animal(id));
    AWAIT_SUCCESS(animal);

    // Turns the optional into a list of one name or none, so that found and missing animals are
    // compared in the same way.
    QCOMPARE(names(animal.value() ? QList<Animal>{*animal.value()} : QList<Animal>()), found);
}

void TestDatabaseHelper::insertedRecordsReadBackFromTheirTable_data()
{
    QTest::addColumn<RecordPointer>("record");

    // The records are built without an id, because the table is to assign it.
    QTest::newRow("animal") << RecordPointer(
        std::make_shared<Animal>(std::nullopt, QStringLiteral("Bella"), 0, 0, QStringLiteral("f"),
                                 march4, QStringLiteral("/p/b.jpg"), std::nullopt, 3));
    QTest::newRow("breed") << RecordPointer(
        std::make_shared<Breed>(std::nullopt, QStringLiteral("Collie"), QStringLiteral("herding")));
    QTest::newRow("breeder settings") << RecordPointer(std::make_shared<BreederSettings>(
        std::nullopt, QStringLiteral("Ann"), std::nullopt, QStringLiteral("555 0100"), std::nullopt,
        QStringLiteral("https://example.org")));
    QTest::newRow("custom field") << RecordPointer(std::make_shared<CustomField>(
        std::nullopt, 3, QStringLiteral("Colour"), CustomFieldType::dropdown,
        QStringList{QStringLiteral("Red"), QStringLiteral("Blue")}, true, 1));
}

void TestDatabaseHelper::insertedRecordsReadBackFromTheirTable()
{
    QFETCH(RecordPointer, record);

    AsyncCall inserted(_helper->insertRecord(*record));
    AWAIT_SUCCESS(inserted);
    AsyncCall rows(_helper->queryAllRecords(record->tableName()));
    AWAIT_SUCCESS(rows);

    // The database is new for each data row, so the first insert into any of the tables gets id 1.
    QCOMPARE(inserted.value(), qint64(1));
    RowMap expected = record->toMap();
    // The record itself has no id, so the assigned one is put into the expected map before the
    // whole row is compared.
    expected.insert(QStringLiteral("id"), qint64(1));
    QCOMPARE(rows.value(), QList<RowMap>{expected});
}

void TestDatabaseHelper::insertedAnimalTakesTheNextId()
{
    // With 41 as the highest id in the table, the next insert must get 42 and not fill the gap at
    // 1.
    file().exec(QStringLiteral(
        "INSERT INTO Animals VALUES (41, 'Old', 'u', '2001-01-01', 0, 0, NULL, NULL, NULL)"));

    AsyncCall inserted(_helper->insertRecord(Animal(std::nullopt, QStringLiteral("Bella"), 0, 0,
                                                    QStringLiteral("f"), march4, std::nullopt,
                                                    std::nullopt, std::nullopt)));
    AWAIT_SUCCESS(inserted);

    QCOMPARE(inserted.value(), qint64(42));
    // typeof shows how the value is stored: a parent id written as text would read "text" here
    // though it prints the same 0.
    QCOMPARE(file().rows(QStringLiteral(
                 "SELECT id, typeof(sireId), sireId, damId, dateOfBirth FROM Animals "
                 "WHERE name = 'Bella'")),
             QStringList{QStringLiteral("42|integer|0|0|2021-03-04T00:00:00.000")});
}

void TestDatabaseHelper::updateRewritesEveryColumn()
{
    file().exec(QStringLiteral(
        "INSERT INTO Breeds VALUES (1, 'Collie', 'herding'), (2, 'Boxer', 'guarding');"
        "INSERT INTO Animals VALUES (5, 'Bella', 'f', '2021-03-04', 1, 2, '/p/b.jpg', "
        "'/d/p.pdf', 1)"));

    // The breed's second field is empty and must overwrite 'herding' with NULL; an update that
    // skipped empty values would leave the old text. The animal's parents, photo and breed are
    // cleared in the same way. Boxer has another id and must stay as it is.
    AsyncCall breed(_helper->updateRecord(Breed(1, QStringLiteral("Rough Collie"), std::nullopt)));
    AsyncCall animal(
        _helper->updateRecord(Animal(5, QStringLiteral("Bella"), 0, 0, QStringLiteral("u"), march4,
                                     std::nullopt, QStringLiteral("/d/new.pdf"), std::nullopt)));
    AWAIT_SUCCESS(breed);
    AWAIT_SUCCESS(animal);

    QCOMPARE(breed.value(), qint64(1));
    QCOMPARE(animal.value(), qint64(1));
    QCOMPARE(
        file().rows(QStringLiteral("SELECT * FROM Breeds ORDER BY id")),
        (QStringList{QStringLiteral("1|Rough Collie|NULL"), QStringLiteral("2|Boxer|guarding")}));
    QCOMPARE(
        file().rows(QStringLiteral("SELECT * FROM Animals")),
        QStringList{QStringLiteral("5|Bella|u|2021-03-04T00:00:00.000|0|0|NULL|/d/new.pdf|NULL")});
}

// An update without an id matches no row, so it succeeds with a count of 0 instead of failing or
// rewriting Collie.
void TestDatabaseHelper::updateWithoutIdChangesNothing()
{
    file().exec(QStringLiteral("INSERT INTO Breeds VALUES (1, 'Collie', 'herding')"));

    AsyncCall updated(
        _helper->updateRecord(Breed(std::nullopt, QStringLiteral("Boxer"), std::nullopt)));
    AWAIT_SUCCESS(updated);

    QCOMPARE(updated.value(), qint64(0));
    QCOMPARE(file().rows(QStringLiteral("SELECT * FROM Breeds")),
             QStringList{QStringLiteral("1|Collie|herding")});
}

void TestDatabaseHelper::duplicateBreedNameIsRefused()
{
    file().exec(QStringLiteral("INSERT INTO Breeds VALUES (1, 'Collie', 'herding')"));

    AsyncCall inserted(_helper->insertRecord(
        Breed(std::nullopt, QStringLiteral("Collie"), QStringLiteral("again"))));
    AWAIT_FAILURE(inserted);

    // error<DatabaseError>() is empty when the task threw another type, so this also checks which
    // exception reaches the caller.
    const std::optional<DatabaseError> error = inserted.error<DatabaseError>();
    QVERIFY(error);
    QVERIFY(error->isUniqueConstraintViolation());
    QVERIFY2(error->text().contains(QStringLiteral("UNIQUE constraint failed: Breeds.name")),
             qPrintable(error->text()));
    QCOMPARE(file().rows(QStringLiteral("SELECT * FROM Breeds")),
             QStringList{QStringLiteral("1|Collie|herding")});
}

void TestDatabaseHelper::deleteRemovesOneRowAndNothingElse()
{
    file().exec(QStringLiteral(
        "INSERT INTO Breeds VALUES (1, 'Collie', NULL), (2, 'Boxer', NULL);"
        "INSERT INTO CustomFields (id, breedId, fieldName, fieldType) "
        "VALUES (1, 1, 'Colour', 'text');"
        "INSERT INTO Animals VALUES (5, 'Bella', 'f', '2021-03-04', 0, 0, NULL, NULL, 1)"));

    AsyncCall deleted(_helper->deleteRecord(QStringLiteral("Breeds"), 1));
    // Deleting an id that does not exist is no error; it reports 0 rows.
    AsyncCall missing(_helper->deleteRecord(QStringLiteral("Breeds"), 99));
    AWAIT_SUCCESS(deleted);
    AWAIT_SUCCESS(missing);

    QCOMPARE(deleted.value(), qint64(1));
    QCOMPARE(missing.value(), qint64(0));
    QCOMPARE(file().rows(QStringLiteral("SELECT id FROM Breeds")),
             QStringList{QStringLiteral("2")});
    // The declared cascade is not carried out, and nothing else is touched.
    QCOMPARE(file().rows(QStringLiteral("SELECT id, breedId FROM CustomFields")),
             QStringList{QStringLiteral("1|1")});
    QCOMPARE(file().rows(QStringLiteral("SELECT breedId FROM Animals")),
             QStringList{QStringLiteral("1")});
}

void TestDatabaseHelper::searchAnimals_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QStringList>("found");

    // The match ignores case but the sorting does not: 'B' sorts before 'a' by character code,
    // which puts alberta after Bella.
    QTest::newRow("part of a name, any case, capitals first")
        << "be" << QStringLiteral("f")
        << QStringList{QStringLiteral("Abbey"), QStringLiteral("Bella"), QStringLiteral("alberta")};
    QTest::newRow("males only") << "be" << QStringLiteral("m")
                                << QStringList{QStringLiteral("Ben")};
    // The underscore acts as a LIKE wildcard and needs one character, so the animal seeded with an
    // empty name is left out.
    QTest::newRow("underscore matches any one character")
        << "_" << QStringLiteral("f")
        << QStringList{QStringLiteral("Abbey"), QStringLiteral("Bella"), QStringLiteral("Zoe"),
                       QStringLiteral("alberta"), QStringLiteral("x%y")};
    QTest::newRow("percent matches anything")
        << "%" << QStringLiteral("u") << QStringList{QStringLiteral("Nameless")};
    // The leading space stays part of the pattern, and no seeded name contains " Bella".
    QTest::newRow("not trimmed") << " Bella"
                                 << "f" << QStringList{};
    QTest::newRow("no match") << "qq"
                              << "f" << QStringList{};
    // Max11 also matches but falls outside the limit of ten.
    QTest::newRow("ten of eleven matches")
        << QStringLiteral("Max") << QStringLiteral("m")
        << QStringList{QStringLiteral("Max01"), QStringLiteral("Max02"), QStringLiteral("Max03"),
                       QStringLiteral("Max04"), QStringLiteral("Max05"), QStringLiteral("Max06"),
                       QStringLiteral("Max07"), QStringLiteral("Max08"), QStringLiteral("Max09"),
                       QStringLiteral("Max10")};
    QTest::newRow("sex must match exactly") << "be"
                                            << "F" << QStringList{};
}

void TestDatabaseHelper::searchAnimals()
{
    QFETCH(QString, query);
    QFETCH(QString, sex);
    QFETCH(QStringList, found);
    RawSqlite seeded = file();
    seeded.exec(
        QStringLiteral("INSERT INTO Animals (name, sex, dateOfBirth, sireId, damId) VALUES "
                       "('Bella', 'f', '2021-03-04', 0, 0), ('Ben', 'm', '2021-03-04', 0, 0),"
                       "('alberta', 'f', '2021-03-04', 0, 0), ('Abbey', 'f', '2021-03-04', 0, 0),"
                       "('Zoe', 'f', '2021-03-04', 0, 0), ('x%y', 'f', '2021-03-04', 0, 0),"
                       "('', 'f', '2021-03-04', 0, 0), ('Nameless', 'u', '2021-03-04', 0, 0)"));
    // Inserted from 11 down to 1, so ten results in insertion order would begin with Max11 and
    // fail. The number is padded to two digits, 1 becoming 01, because as text Max10 would sort
    // before Max2.
    for (int i = 11; i >= 1; --i) {
        seeded.exec(QStringLiteral("INSERT INTO Animals (name, sex, dateOfBirth, sireId, damId) "
                                   "VALUES ('Max%1', 'm', '2021-03-04', 0, 0)")
                        .arg(i, 2, 10, QLatin1Char('0')));
    }

    AsyncCall search(_helper->searchAnimals(query, sex));
    AWAIT_SUCCESS(search);

    QCOMPARE(names(search.value()), found);
    // Whole records, every column read.
    for (const Animal &animal : search.value()) {
        QCOMPARE(animal.sex, sex);
        QCOMPARE(animal.dateOfBirth, march4);
        QCOMPARE(animal.sireId, qint64(0));
    }
}

// Searches read through a connection of their own, which keeps the pages it read: each search
// must still see what was written since, by this program or another.
void TestDatabaseHelper::searchSeesEveryChangeSinceTheLast()
{
    // The QTest macros return without a value when they fail, which a lambda returning a list
    // cannot do. A timeout or error therefore yields a marker that equals none of the expected
    // lists.
    const auto search = [this](const QString &query) {
        AsyncCall found(_helper->searchAnimals(query, QStringLiteral("f")));
        if (!QTest::qWaitFor([&found] { return found.isFinished(); }, 5000) || found.failed())
            return QStringList{QStringLiteral("<no answer>")};
        return names(found.value());
    };
    Animal bella(std::nullopt, QStringLiteral("Bella"), 0, 0, QStringLiteral("f"), march4,
                 std::nullopt, std::nullopt, std::nullopt);
    AsyncCall inserted(_helper->insertRecord(bella));
    AWAIT_SUCCESS(inserted);
    QCOMPARE(search(QStringLiteral("bel")), QStringList{QStringLiteral("Bella")});

    // The update finds its row by id, so the id assigned by the insert has to be set on the local
    // copy first.
    bella.id = inserted.value();
    bella.name = QStringLiteral("Mabel");
    AsyncCall updated(_helper->updateRecord(bella));
    AWAIT_SUCCESS(updated);
    // "bel" matches both the old and the new name, so the result shows which version was read:
    // Bella would mean stale pages.
    QCOMPARE(search(QStringLiteral("bel")), QStringList{QStringLiteral("Mabel")});
    QCOMPARE(search(QStringLiteral("bella")), QStringList{});

    // Written through another connection, so the helper gets no call that could tell it about the
    // change.
    file().exec(QStringLiteral("INSERT INTO Animals (name, sex, dateOfBirth, sireId, damId) VALUES "
                               "('Belle', 'f', '2021-03-04', 0, 0)"));
    QCOMPARE(search(QStringLiteral("bel")),
             (QStringList{QStringLiteral("Belle"), QStringLiteral("Mabel")}));

    AsyncCall removed(_helper->deleteRecord(QStringLiteral("Animals"), *bella.id));
    AWAIT_SUCCESS(removed);
    QCOMPARE(search(QStringLiteral("bel")), QStringList{QStringLiteral("Belle")});
}

void TestDatabaseHelper::saveAnimalWritesTheRowAndItsValuesTogether_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("lastValueFails");

    QTest::newRow("new animal") << false << false;
    QTest::newRow("stored animal") << true << false;
    QTest::newRow("new animal, last value refused") << false << true;
    QTest::newRow("stored animal, last value refused") << true << true;
}

void TestDatabaseHelper::saveAnimalWritesTheRowAndItsValuesTogether()
{
    QFETCH(bool, stored);
    QFETCH(bool, lastValueFails);
    RawSqlite seeded = file();
    seeded.exec(QStringLiteral(
        "INSERT INTO CustomFields (id, breedId, fieldName, fieldType) VALUES"
        " (1, 3, 'Colour', 'text'), (2, 3, 'Weight', 'number'), (3, 3, 'Horns', 'text')"));
    if (stored) {
        // Field 9 is not among the values saved below; its row must survive the save.
        seeded.exec(QStringLiteral(
            "INSERT INTO Animals VALUES (5, 'Bella', 'f', '2021-03-04', 0, 0, NULL, NULL, 3);"
            "INSERT INTO CustomFieldValues (animalId, customFieldId, value) VALUES"
            " (5, 1, 'Red'), (5, 2, '450'), (5, 3, 'Horned'), (5, 9, 'kept')"));
    }
    if (lastValueFails) {
        // Refuses just the value for field 3, the last one passed, so the animal and the earlier
        // values may already be written when the save fails. The seeded 'Horned' is not affected,
        // because the trigger is created after it.
        seeded.exec(QStringLiteral(
            "CREATE TRIGGER RefuseHorns BEFORE INSERT ON CustomFieldValues"
            " WHEN NEW.customFieldId = 3 BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
    }
    // A copy of both tables, compared again after a refused save. For a new animal it is empty, so
    // not even the Animals row may remain.
    const QStringList before =
        seeded.rows(QStringLiteral("SELECT * FROM Animals")) +
        seeded.rows(QStringLiteral("SELECT * FROM CustomFieldValues ORDER BY id"));
    const Animal animal(stored ? std::optional<qint64>(5) : std::nullopt,
                        QStringLiteral("Bella II"), 0, 0, QStringLiteral("u"), march4, std::nullopt,
                        std::nullopt, 3);

    // Covers three kinds of value: " Black \t" is stored trimmed as "Black", the blank one for
    // field 2 leaves no row and removes a stored '450', and "Polled" replaces 'Horned'.
    AsyncCall saved(_helper->saveAnimal(animal, {{1, QStringLiteral(" Black \t")},
                                                 {2, QStringLiteral("  ")},
                                                 {3, QStringLiteral("Polled")}}));

    if (lastValueFails) {
        AWAIT_FAILURE(saved);
        QVERIFY2(saved.errorText().contains(QStringLiteral("the disk is full")),
                 qPrintable(saved.errorText()));
        QCOMPARE(seeded.rows(QStringLiteral("SELECT * FROM Animals")) +
                     seeded.rows(QStringLiteral("SELECT * FROM CustomFieldValues ORDER BY id")),
                 before);
        return;
    }
    AWAIT_SUCCESS(saved);
    const qint64 id = saved.value();
    // A stored animal keeps its id 5; a new one gets 1, as the table was empty.
    QCOMPARE(id, qint64(stored ? 5 : 1));
    QCOMPARE(seeded.rows(QStringLiteral("SELECT * FROM Animals")),
             QStringList{
                 QStringLiteral("%1|Bella II|u|2021-03-04T00:00:00.000|0|0|NULL|NULL|3").arg(id)});
    // Field 2 is missing for new and stored animals alike, because a blank value is not kept.
    QStringList values{QStringLiteral("1|Black"), QStringLiteral("3|Polled")};
    if (stored)
        values.append(QStringLiteral("9|kept"));
    QCOMPARE(seeded.rows(QStringLiteral("SELECT customFieldId, value FROM CustomFieldValues"
                                        " ORDER BY customFieldId")),
             values);
}

void TestDatabaseHelper::customValuesSkipNull()
{
    // Only the NULL is skipped: the empty text of field 3 is a value and must be returned. The row
    // of animal 6 checks that values of other animals stay out.
    file().exec(
        QStringLiteral("INSERT INTO CustomFieldValues (animalId, customFieldId, value) VALUES"
                       " (5, 1, 'Red'), (5, 2, NULL), (6, 1, 'Black'), (5, 3, '')"));

    AsyncCall values(_helper->customValues(5));
    AWAIT_SUCCESS(values);

    QCOMPARE(values.value(),
             (QList<CustomValue>{{1, QStringLiteral("Red")}, {3, QStringLiteral("")}}));
}

void TestDatabaseHelper::openingAddsOnlyTheParentSearchIndex()
{
    RawSqlite opened = file();

    // SQLite's automatic indexes, such as the one behind a UNIQUE column, have NULL in the sql
    // column, so this lists just those made by CREATE INDEX.
    QCOMPARE(
        opened.rows(QStringLiteral("SELECT name, tbl_name FROM sqlite_schema WHERE type = 'index'"
                                   " AND sql IS NOT NULL")),
        QStringList{QStringLiteral("AnimalsBySexAndName|Animals")});
    // Adding the index must not raise the schema version.
    QCOMPARE(opened.integer(QStringLiteral("PRAGMA user_version")), 1);
    // The index has to serve a search shaped like this one. A pattern starting with % cannot be
    // looked up in an index, but sex can, and the names then come out already sorted.
    const QStringList plan = opened.rows(QStringLiteral(
        "EXPLAIN QUERY PLAN SELECT * FROM Animals WHERE name LIKE '%b%' AND sex = 'f'"
        " ORDER BY name ASC LIMIT 10"));
    QVERIFY2(plan.join(u'\n').contains(QStringLiteral("USING INDEX AnimalsBySexAndName")),
             qPrintable(plan.join(u'\n')));
}

void TestDatabaseHelper::fileThatCannotTakeTheIndexStillOpens()
{
    const QString path = _folder->filePath(QStringLiteral("without_animals.db"));
    // The file has no Animals table, so the index cannot be created. The temporary connection
    // closes at the end of the statement, before the helper opens the file.
    RawSqlite(path).exec(
        QStringLiteral("PRAGMA user_version = 1;"
                       " CREATE TABLE Breeds (id INTEGER PRIMARY KEY, name TEXT)"));
    DatabaseHelper helper(path);

    AsyncCall opened(helper.initDb());

    AWAIT_SUCCESS(opened);
    // Opening must leave the schema as it was, with neither an index nor the absent table added.
    // An INTEGER PRIMARY KEY creates no index of its own, so Breeds is the single entry.
    QCOMPARE(RawSqlite(path).rows(QStringLiteral("SELECT name FROM sqlite_schema")),
             QStringList{QStringLiteral("Breeds")});
}

QTEST_GUILESS_MAIN(TestDatabaseHelper)
#include "tst_database_helper.moc"
