// Import of a CSV file of 100,000 and 500,000 animals into an empty register, and export of
// such a register to a file, each as the window does it (without the dialog's own drawing).

#include "csv/csv_columns.h"
#include "csv/csv_export.h"
#include "csv/csv_import_plan.h"
#include "csv/csv_reader.h"
#include "csv/csv_writer.h"
#include "database/database_helper.h"
#include "database/register_exchange.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

// On disk, in the working directory: the temporary folder may live in memory.
QTemporaryDir *folder = nullptr;

// Valid only while `folder` points at the directory made in main: the benchmarks are registered
// before main starts, but their bodies run after it is set.
QString filePath(const QString &name)
{
    return folder->filePath(name);
}

// A breeder's file: two breeds with a field each, parents among the earlier animals by id and
// name, one animal in ten of them with a parent that comes later in the file.
QString csvFile(int animals)
{
    const QString path = filePath(QStringLiteral("animals_%1.csv").arg(animals));
    // Import and export of the same size share one file, generated at the first request. Neither
    // calls this inside its timed loop.
    if (QFile::exists(path))
        return path;
    QRandomGenerator random(20261217);
    QString text;
    appendCsvLine(text,
                  {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("sex"),
                   QStringLiteral("date of birth"), QStringLiteral("sire id"),
                   QStringLiteral("sire name"), QStringLiteral("dam id"),
                   QStringLiteral("dam name"), QStringLiteral("breed"), QStringLiteral("Colour")},
                  u',');
    for (int id = 1; id <= animals; ++id) {
        // Animals 1 and 2 get no parents. Every tenth animal points forward: 10 gets sire 11 and
        // dam 12. Where that would pass the end of the file, as for the last animal, it falls back
        // to the draw, which gives 1 to id - 1 and so never the animal itself.
        const auto parent = [&](int offset) {
            if (id <= 2)
                return QString();
            const int other = id % 10 == 0 && id + offset <= animals
                                  ? id + offset
                                  : 1 + int(random.bounded(quint32(id - 1)));
            return QString::number(other);
        };
        // Drawn once and kept, because each call may advance the generator: a second call for the
        // name column could name a different animal than the id column.
        const QString sire = parent(1);
        const QString dam = parent(2);
        // Animal 12, for example, is a female Dachshund born on 2000-01-13 with an empty colour.
        appendCsvLine(text,
                      {QString::number(id), QStringLiteral("Animal %1").arg(id),
                       id % 2 ? QStringLiteral("male") : QStringLiteral("female"),
                       QDate(2000, 1, 1).addDays(id % 9000).toString(Qt::ISODate), sire,
                       sire.isEmpty() ? QString() : QStringLiteral("Animal ") + sire, dam,
                       dam.isEmpty() ? QString() : QStringLiteral("Animal ") + dam,
                       id % 3 ? QStringLiteral("Beagle") : QStringLiteral("Dachshund"),
                       id % 4 ? QStringLiteral("tricolour") : QString()},
                      u',');
    }
    QFile file(path);
    // The text is preceded by the UTF-8 byte order mark. A failure ends the whole program here, as
    // no benchmark could run without its source.
    if (!file.open(QIODevice::WriteOnly) || file.write("\xEF\xBB\xBF" + text.toUtf8()) < 0)
        qFatal("cannot write the benchmark's file");
    return path;
}

// QCoro::waitFor of this QCoro loses an exception and waits for ever, so failures come back as
// text.
QCoro::Task<QString> importFile(DatabaseHelper &helper, QString path, qsizetype expected)
{
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            co_return file.errorString();
        const QByteArray bytes = file.readAll();
        // The encoding is detected on the raw bytes, the separator only on the decoded text, so
        // the order is fixed.
        const QString text = decodeCsvText(bytes, detectCsvEncoding(bytes));
        const CsvTable table = parseCsv(text, detectCsvSeparator(text));
        // The task is made in a statement of its own, as in the backup benchmark, because GCC 12
        // destroys temporaries inside co_await twice. The same holds for the store below, whose
        // arguments include a temporary shared pointer.
        auto read = readRegisterSnapshot(helper);
        const RegisterSnapshot snapshot = co_await std::move(read);
        const CsvImportPlan plan =
            planCsvImport(table, matchCsvHeaders(table.header), snapshot, {});
        auto stored = storeImport(helper, plan.batch, std::make_shared<ImportControl>());
        const QList<qint64> ids = co_await std::move(stored);
        // An empty text means success to the callers. A count that differs from the file's is
        // reported like an exception, so a partial import cannot pass as a fast one.
        co_return ids.size() == expected ? QString() : QStringLiteral("animals missing");
    } catch (const std::exception &error) {
        co_return QString::fromUtf8(error.what());
    }
}

QCoro::Task<QString> exportFile(DatabaseHelper &helper, QString path, qsizetype expected)
{
    try {
        // The measured export covers all three stages: reading the register, building the text and
        // writing it.
        auto read = readRegisterSnapshot(helper);
        const RegisterSnapshot snapshot = co_await std::move(read);
        const RegisterCsv csv = registerCsv(snapshot, u',');
        writeCsvFile(path, csv.text);
        co_return csv.animals == expected ? QString() : QStringLiteral("animals missing");
    } catch (const std::exception &error) {
        co_return QString::fromUtf8(error.what());
    }
}

QCoro::Task<QString> open(DatabaseHelper &helper)
{
    try {
        // Awaited for its effect alone: the database is open before the caller starts or resumes
        // measuring.
        co_await helper.db();
        co_return QString();
    } catch (const std::exception &error) {
        co_return QString::fromUtf8(error.what());
    }
}

void import(benchmark::State &state)
{
    const int animals = int(state.range(0));
    const QString source = csvFile(animals);
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new name for each round, so every import starts with a database file of its own.
        const QString database =
            filePath(QStringLiteral("import_%1_%2.db").arg(animals).arg(++run));
        auto helper = std::make_unique<DatabaseHelper>(database);
        QString error = QCoro::waitFor(open(*helper));
        state.ResumeTiming();
        if (error.isEmpty())
            error = QCoro::waitFor(importFile(*helper, source, animals));
        if (!error.isEmpty())
            state.SkipWithError(qPrintable(error));
        // The helper is destroyed before the file it uses is deleted, both off the clock. The
        // timer must be running again at the end of the body, since the next round begins by
        // pausing it.
        state.PauseTiming();
        helper.reset();
        QFile::remove(database);
        state.ResumeTiming();
    }
}

void exportRegister(benchmark::State &state)
{
    const int animals = int(state.range(0));
    const QString database = filePath(QStringLiteral("export_%1.db").arg(animals));
    DatabaseHelper helper(database);
    QString error = QCoro::waitFor(open(helper));
    // Filling the register happens once, before the loop, and is not measured. A failure here is
    // carried in `error` into the loop, which then skips the export and reports it.
    if (error.isEmpty())
        error = QCoro::waitFor(importFile(helper, csvFile(animals), animals));
    const QString target = filePath(QStringLiteral("exported_%1.csv").arg(animals));
    for (auto _ : state) {
        if (error.isEmpty())
            error = QCoro::waitFor(exportFile(helper, target, animals));
        if (!error.isEmpty())
            state.SkipWithError(qPrintable(error));
    }
}

// Wall time counts, because part of the work runs on the database worker rather than on this
// thread. Each argument reaches the function as `state.range(0)`.
BENCHMARK(import)
    ->Arg(100'000)
    ->Arg(500'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
// `export` is a reserved word in C++, so the name shown in the results is set separately.
BENCHMARK(exportRegister)
    ->Name("export")
    ->Arg(100'000)
    ->Arg(500'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // Must exist before the benchmarks run: QCoro::waitFor turns an event loop until its task
    // ends.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Removed with its contents when main returns, including the CSV files and export databases
    // that the benchmarks leave behind.
    QTemporaryDir space(QDir::current().filePath(QStringLiteral("kestrova_bench_XXXXXX")));
    folder = &space;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
