// Reads and writes of the storage layer on a register of 100,000 animals in a file on disk,
// through the whole asynchronous path (the worker and back to this thread's event loop), with
// the same read on the bare SQLite C API beside it for comparison.

#include "database/damage_check.h"
#include "database/database_factory.h"
#include "database/database_helper.h"
#include "database/models/animal.h"
#include "database/sqlite_connection.h"
#include "database/sqlite_statement.h"
#include "database/sqlite_transaction.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

constexpr int animalCount = 100'000;

struct Register
{
    // In the working directory rather than the temporary folder, which may live in memory.
    QTemporaryDir folder{QDir::current().filePath(QStringLiteral("kestrova_bench_XXXXXX"))};
    DatabaseHelper helper;
    QString file;
};
Register *theRegister = nullptr;

// Names of a few syllables, the three sexes, dates over twenty years, parents among the
// animals before, a photo for every third and a pedigree file for every tenth.
void seed(const QString &file)
{
    static const char *const syllables[] = {"ba", "lo", "ri", "ne", "ka", "tu", "mi", "so",
                                            "de", "ra", "vi", "go", "le", "zu", "pe", "an"};
    static const char *const sexes[] = {"m", "f", "u"};
    QRandomGenerator random(20240601);
    SqliteConnection connection = SqliteConnection::open(file);
    SqliteTransaction transaction(connection);
    SqliteStatement insert = connection.prepare(QStringLiteral(
        "INSERT INTO Animals (name, sex, dateOfBirth, sireId, damId, photoPath, pedigreePath, "
        "breedId) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    const QDate firstDay(2004, 1, 1);
    for (qint64 id = 1; id <= animalCount; ++id) {
        QString name;
        for (int syllable = 0, count = 2 + random.bounded(3); syllable < count; ++syllable) {
            name += QLatin1String(syllables[random.bounded(16)]);
        }
        name[0] = name[0].toUpper();
        const QString photo = QStringLiteral("/home/breeder/Documents/animal_images/animal_%1.jpg");
        const QString pedigree =
            QStringLiteral("/home/breeder/Documents/pedigrees/pedigree_%1.pdf");
        insert.bind(1, name + QStringLiteral(" %1").arg(id));
        insert.bind(2, QString::fromLatin1(sexes[random.bounded(3)]));
        insert.bind(3, firstDay.addDays(random.bounded(7300)).toString(Qt::ISODate) +
                           QStringLiteral("T00:00:00.000"));
        insert.bind(4, id > 1 ? qint64(random.bounded(int(id))) : 0);
        insert.bind(5, id > 1 ? qint64(random.bounded(int(id))) : 0);
        insert.bind(6, id % 3 == 0 ? SqlValue(photo.arg(id)) : SqlValue());
        insert.bind(7, id % 10 == 0 ? SqlValue(pedigree.arg(id)) : SqlValue());
        insert.bind(8, qint64(1 + random.bounded(20)));
        insert.step();
        insert.reset();
    }
    transaction.commit();
}

void check(int result, sqlite3 *connection)
{
    if (result != SQLITE_OK && result != SQLITE_DONE && result != SQLITE_ROW) {
        throw std::runtime_error(sqlite3_errmsg(connection));
    }
}

void BM_QueryAllAnimalsAsync(benchmark::State &state)
{
    for (auto _ : state) {
        const QList<RowMap> rows =
            QCoro::waitFor(theRegister->helper.queryAllRecords(QStringLiteral("Animals")));
        if (rows.size() < animalCount) {
            state.SkipWithError("rows missing");
        }
        benchmark::DoNotOptimize(rows.constData());
    }
    state.SetItemsProcessed(state.iterations() * animalCount);
}

// The same statement on a connection of its own, opened as the worker opens its connection
// (without SQLite's mutex): prepare, step, read every column by its type, finalize.
void BM_QueryAllAnimalsBareC(benchmark::State &state)
{
    sqlite3 *connection = nullptr;
    check(sqlite3_open_v2(theRegister->file.toUtf8().constData(), &connection,
                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr),
          connection);
    for (auto _ : state) {
        sqlite3_stmt *statement = nullptr;
        check(sqlite3_prepare_v2(connection, "SELECT * FROM Animals", -1, &statement, nullptr),
              connection);
        qint64 checksum = 0;
        int rows = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int column = 0, count = sqlite3_column_count(statement); column < count;
                 ++column) {
                switch (sqlite3_column_type(statement, column)) {
                case SQLITE_INTEGER:
                    checksum += sqlite3_column_int64(statement, column);
                    break;
                case SQLITE_NULL:
                    break;
                default:
                    benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
                    checksum += sqlite3_column_bytes(statement, column);
                }
            }
            ++rows;
        }
        sqlite3_finalize(statement);
        if (rows < animalCount) {
            state.SkipWithError("rows missing");
        }
        benchmark::DoNotOptimize(checksum);
    }
    sqlite3_close(connection);
    state.SetItemsProcessed(state.iterations() * animalCount);
}

// The rows built as the worker builds them, on this thread: the price of the row maps alone.
void BM_QueryAllAnimalsRowMapsHere(benchmark::State &state)
{
    SqliteConnection connection = SqliteConnection::open(theRegister->file);
    for (auto _ : state) {
        const QList<RowMap> rows = connection.select(QStringLiteral("SELECT * FROM Animals"));
        benchmark::DoNotOptimize(rows.constData());
    }
    state.SetItemsProcessed(state.iterations() * animalCount);
}

// What a reader pays afterwards: every value of every row taken out once (texts become
// QStrings only here).
void BM_ReadEveryValueOfAllAnimals(benchmark::State &state)
{
    const QList<RowMap> rows =
        QCoro::waitFor(theRegister->helper.queryAllRecords(QStringLiteral("Animals")));
    for (auto _ : state) {
        qsizetype texts = 0;
        for (const RowMap &row : rows) {
            for (const auto &[column, value] : row) {
                texts += std::holds_alternative<QString>(value) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(texts);
    }
    state.SetItemsProcessed(state.iterations() * animalCount);
}

void BM_SearchAnimalsOneLetter(benchmark::State &state)
{
    for (auto _ : state) {
        const QList<Animal> found = QCoro::waitFor(
            theRegister->helper.searchAnimals(QStringLiteral("a"), QStringLiteral("f")));
        if (found.size() != 10) {
            state.SkipWithError("expected ten animals");
        }
        benchmark::DoNotOptimize(found.constData());
    }
}

// The damage check that runs once per start, through the worker: every page of the file read.
void BM_QuickCheck(benchmark::State &state)
{
    for (auto _ : state) {
        const std::optional<QString> findings =
            QCoro::waitFor([]() -> QCoro::Task<std::optional<QString>> {
                const Database database = co_await theRegister->helper.db();
                co_return co_await findDamage(database);
            }());
        if (findings) {
            state.SkipWithError("the register is damaged");
        }
    }
    state.counters["file_MB"] = double(QFileInfo(theRegister->file).size()) / 1e6;
}

QCoro::Task<> insertAnimals(int count)
{
    const QDateTime born(QDate(2021, 3, 4), QTime(0, 0));
    for (int i = 0; i < count; ++i) {
        co_await theRegister->helper.insertRecord(
            Animal(std::nullopt, QStringLiteral("New %1").arg(i), 0, 0, QStringLiteral("f"), born,
                   std::nullopt, std::nullopt, std::nullopt));
    }
}

void BM_InsertThousandAnimals(benchmark::State &state)
{
    for (auto _ : state) {
        QCoro::waitFor(insertAnimals(1000));
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

} // namespace

BENCHMARK(BM_QueryAllAnimalsAsync)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_QueryAllAnimalsBareC)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_QueryAllAnimalsRowMapsHere)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_ReadEveryValueOfAllAnimals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchAnimalsOneLetter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickCheck)->Unit(benchmark::kMillisecond)->MinTime(3)->MeasureProcessCPUTime();
BENCHMARK(BM_InsertThousandAnimals)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    Register state;
    if (!state.folder.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    DatabaseFactory::setDatabasesPathForTesting(state.folder.filePath(QStringLiteral("databases")));
    state.file = QCoro::waitFor([&state]() -> QCoro::Task<QString> {
        const Database database = co_await state.helper.db();
        co_return database.path();
    }());
    seed(state.file);
    theRegister = &state;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theRegister = nullptr;
    return 0;
}
