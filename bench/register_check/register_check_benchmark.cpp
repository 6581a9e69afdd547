// The register check on registers of 100,000 and 500,000 animals drawn from a fixed seed, as an
// imported register looks: three generations and more of parents, a photo file for every third
// animal (a tenth of them gone), a pedigree file for every tenth, two custom values an animal,
// and about one animal in a hundred with a mistake of each kind the check looks for.
//   checkRegister: from the call to the findings back on this thread (the reads on the database
//     worker, the looking through on the thread pool);
//   findRegisterProblems: the looking through alone, on this thread, from data already read.

#include "database/checked_register.h"
#include "database/database_helper.h"
#include "database/sqlite_connection.h"
#include "database/sqlite_statement.h"
#include "database/sqlite_transaction.h"
#include "register_check/register_check.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString benchFolder;

struct Register
{
    std::unique_ptr<DatabaseHelper> helper;
    qsizetype findings = 0;
};

void seed(const QString &folder, const QString &file, int animals)
{
    static const char *const names[] = {"Bella", "Max",   "Luna",  "Charlie", "Daisy", "Buddy",
                                        "Molly", "Rocky", "Łucja", "Zoë",     "Bjørn", "Straße"};
    QRandomGenerator random(20261217);
    const QString photos = QDir(folder).filePath(u"animal_images"_s);
    QDir().mkpath(photos);
    SqliteConnection connection = SqliteConnection::open(file);
    SqliteTransaction transaction(connection);
    connection.execute(u"INSERT INTO Breeds (id, name) VALUES (1, 'Labrador'), (2, 'Poodle')"_s);
    connection.execute(u"INSERT INTO CustomFields (id, breedId, fieldName, fieldType) VALUES "
                       "(1, 1, 'Coat', 'text'), (2, 1, 'Hips', 'text'), (3, 2, 'Eyes', 'text')"_s);
    SqliteStatement insert = connection.prepare(
        u"INSERT INTO Animals (id, name, sex, dateOfBirth, sireId, damId, photoPath, pedigreePath, "
        "breedId) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    SqliteStatement value = connection.prepare(
        u"INSERT INTO CustomFieldValues (animalId, customFieldId, value) VALUES (?, ?, ?)"_s);
    const QDate firstDay(1990, 1, 1);
    const int days = 12'000;
    for (qint64 id = 1; id <= animals; ++id) {
        // Odd ids male, even ids female; dates rise with the id, so parents are older.
        const bool male = id % 2 == 1;
        const int mistake = random.bounded(100);
        QString name = QString::fromUtf8(names[random.bounded(int(std::size(names)))]) + u' ' +
                       QString::number(random.bounded(1, 100'000));
        const QDate born = firstDay.addDays(qint64(days) * id / animals);
        qint64 sire = 0;
        qint64 dam = 0;
        if (id > 1000) {
            sire = 1 + 2 * random.bounded(int(id - 500) / 2);
            dam = 2 + 2 * random.bounded(int(id - 500) / 2);
        }
        if (mistake == 0)
            sire = dam; // a dam given as the sire
        else if (mistake == 1 && id > 1000)
            sire = id + random.bounded(1, 400); // a younger sire, which may close a loop
        else if (mistake == 2)
            dam = animals + id; // no such row
        QString photo;
        if (id % 3 == 0) {
            photo = QDir(photos).filePath(u"animal_%1.jpg"_s.arg(id));
            if (id % 30 != 0) {
                QFile file(photo);
                if (!file.open(QIODevice::WriteOnly))
                    throw std::runtime_error("cannot write a photo");
            }
        }
        insert.bindAll({id, name, male ? u"m"_s : u"f"_s,
                        born.toString(Qt::ISODate) + u"T00:00:00.000"_s, sire, dam,
                        photo.isEmpty() ? SqlValue() : SqlValue(photo),
                        id % 10 == 0 ? SqlValue(u"/nowhere/pedigree_%1.pdf"_s.arg(id)) : SqlValue(),
                        qint64(mistake == 3 ? 2 : 1)});
        insert.run();
        insert.reset();
        for (const qint64 field : {1, mistake == 4 ? 3 : 2}) {
            value.bindAll({id, qint64(field), u"value"_s});
            value.run();
            value.reset();
        }
    }
    transaction.commit();
}

Register &registerOf(int animals)
{
    static std::map<int, Register> registers;
    Register &held = registers[animals];
    if (!held.helper) {
        const QString folder = QDir(benchFolder).filePath(QString::number(animals));
        QDir().mkpath(folder);
        const QString file = QDir(folder).filePath(u"pedigree.db"_s);
        held.helper = std::make_unique<DatabaseHelper>(file);
        QCoro::waitFor([&held]() -> QCoro::Task<> {
            co_await held.helper->initDb();
        }());
        seed(folder, file, animals);
    }
    return held;
}

void BM_CheckRegister(benchmark::State &state)
{
    Register &held = registerOf(int(state.range(0)));
    for (auto _ : state) {
        const RegisterFindings found = QCoro::waitFor(checkRegister(*held.helper));
        held.findings = qsizetype(found.findings.size());
    }
    state.counters["findings"] = double(held.findings);
}

void BM_FindRegisterProblems(benchmark::State &state)
{
    Register &held = registerOf(int(state.range(0)));
    const CheckedRegister data = QCoro::waitFor(held.helper->checkedRegister());
    for (auto _ : state) {
        const RegisterFindings found = findRegisterProblems(data);
        benchmark::DoNotOptimize(found.findings.size());
    }
}

BENCHMARK(BM_CheckRegister)
    ->Arg(100'000)
    ->Arg(500'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_FindRegisterProblems)
    ->Arg(100'000)
    ->Arg(500'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // In the working directory rather than the temporary folder, which may live in memory.
    QTemporaryDir folder(QDir::current().filePath(u"kestrova_bench_XXXXXX"_s));
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    benchFolder = folder.path();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
