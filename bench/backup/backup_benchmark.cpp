// Backup and restore of a register of 100,000 animals with 500 photos of about 200 KB, each
// beside a plain copy of the same bytes with the C++ standard library, in the same run.

#include "backup/backup_creator.h"
#include "backup/backup_restorer.h"
#include "database/database_helper.h"
#include "database/sqlite_connection.h"
#include "database/sqlite_statement.h"
#include "database/sqlite_transaction.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr int animalCount = 100'000;
constexpr int photoCount = 500;
constexpr int photoSize = 200 * 1024;

struct Workspace
{
    // On disk, in the working directory: the temporary folder may live in memory.
    QTemporaryDir folder{QDir::current().filePath(QStringLiteral("kestrova_bench_XXXXXX"))};
    QString databaseFile;
    QString archive;
    std::vector<std::filesystem::path> sources;
    std::unique_ptr<DatabaseHelper> helper;
    std::unique_ptr<DatabaseHelper> restoreHelper;
};
Workspace *workspace = nullptr;

void seed(const QString &file, const QString &photoFolder)
{
    QDir().mkpath(photoFolder);
    QRandomGenerator random(20261216);
    std::vector<quint32> words(photoSize / sizeof(quint32));
    for (int photo = 1; photo <= photoCount; ++photo) {
        // Noise: as incompressible as a JPEG, each photo different.
        random.fillRange(words.data(), qsizetype(words.size()));
        std::ofstream(
            QDir(photoFolder).filePath(QStringLiteral("animal_%1.jpg").arg(photo)).toStdString(),
            std::ios::binary)
            .write(reinterpret_cast<const char *>(words.data()), std::streamsize(photoSize));
    }
    SqliteConnection connection = SqliteConnection::open(file);
    SqliteTransaction transaction(connection);
    SqliteStatement insert = connection.prepare(QStringLiteral(
        "INSERT INTO Animals (name, sex, dateOfBirth, sireId, damId, photoPath, pedigreePath, "
        "breedId) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (qint64 id = 1; id <= animalCount; ++id) {
        insert.bind(1, QStringLiteral("Animal %1").arg(id));
        insert.bind(2, QStringLiteral("f"));
        insert.bind(3, QStringLiteral("2020-01-01T00:00:00.000"));
        insert.bind(4, id > 2 ? qint64(random.bounded(int(id))) : 0);
        insert.bind(5, id > 2 ? qint64(random.bounded(int(id))) : 0);
        insert.bind(
            6, id <= photoCount
                   ? SqlValue(QDir(photoFolder).filePath(QStringLiteral("animal_%1.jpg").arg(id)))
                   : SqlValue());
        insert.bind(7, id % 10 == 0 ? SqlValue(QStringLiteral("/p/pedigree_%1.pdf").arg(id))
                                    : SqlValue());
        insert.bind(8, qint64(1 + random.bounded(20)));
        insert.step();
        insert.reset();
    }
    transaction.commit();
}

// The plain copy: every byte read once and written once through the standard streams.
void copyFile(const std::filesystem::path &from, std::ofstream &to, std::vector<char> &buffer)
{
    std::ifstream in(from, std::ios::binary);
    while (in) {
        in.read(buffer.data(), std::streamsize(buffer.size()));
        to.write(buffer.data(), in.gcount());
    }
}

void removeAll(const QString &path)
{
    std::filesystem::remove_all(path.toStdString());
}

// The archive's bytes, plainly: the database and the photos one after the other in one file.
// Like the backups below, each run writes a new file, as a breeder's backup of the day does: the
// file of the run before is removed outside the measurement (on ext4, replacing a file that
// holds 100 MB costs tens of milliseconds of its own).
void plainCopyForBackup(benchmark::State &state)
{
    std::vector<char> buffer(1 << 20);
    const QString target = workspace->folder.filePath(QStringLiteral("plain.bin"));
    for (auto _ : state) {
        state.PauseTiming();
        removeAll(target);
        state.ResumeTiming();
        std::ofstream out(target.toStdString(), std::ios::binary | std::ios::trunc);
        for (const auto &source : workspace->sources)
            copyFile(source, out, buffer);
    }
    removeAll(target);
}

// QCoro::waitFor of this QCoro loses an exception and waits for ever, so failures come back as
// text.
QCoro::Task<QString> backUp(DatabaseHelper &helper, QString archive)
{
    try {
        const Database database = co_await helper.db();
        // Made outside co_await: GCC 12 destroys temporaries inside one twice.
        auto made = createBackup(database, archive);
        const BackupSummary summary = co_await std::move(made);
        co_return summary.photos == photoCount ? QString() : QStringLiteral("photos missing");
    } catch (const std::exception &error) {
        co_return QString::fromUtf8(error.what());
    }
}

QCoro::Task<QString> restoreInto(DatabaseHelper &helper, QString archive, QString photos,
                                 RestoreOptions options)
{
    try {
        const Database database = co_await helper.db();
        auto restored = restoreBackup(database, archive, photos, options);
        const RestoreSummary summary = co_await std::move(restored);
        co_return summary.photosCopied == photoCount ? QString() : QStringLiteral("photos missing");
    } catch (const std::exception &error) {
        co_return QString::fromUtf8(error.what());
    }
}

void backup(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        removeAll(workspace->archive);
        state.ResumeTiming();
        const QString error = QCoro::waitFor(backUp(*workspace->helper, workspace->archive));
        if (!error.isEmpty())
            state.SkipWithError(qPrintable(error));
    }
}

// What a restore writes, plainly: each photo and the database copied to a folder of their own.
void plainCopyForRestore(benchmark::State &state)
{
    std::vector<char> buffer(1 << 20);
    const QString target = workspace->folder.filePath(QStringLiteral("plain"));
    for (auto _ : state) {
        state.PauseTiming();
        removeAll(target);
        std::filesystem::create_directories(target.toStdString());
        state.ResumeTiming();
        for (const auto &source : workspace->sources) {
            std::ofstream out(std::filesystem::path(target.toStdString()) / source.filename(),
                              std::ios::binary);
            copyFile(source, out, buffer);
        }
    }
    removeAll(target);
}

void restore(benchmark::State &state)
{
    const QString photos = workspace->folder.filePath(QStringLiteral("restored/animal_images"));
    for (auto _ : state) {
        state.PauseTiming();
        removeAll(workspace->folder.filePath(QStringLiteral("restored")));
        for (const QString &previous :
             QDir(workspace->folder.path()).entryList({QStringLiteral("target.before-restore-*")}))
            QFile::remove(workspace->folder.filePath(previous));
        RestoreOptions options;
        options.now = QDateTime::currentDateTime().addSecs(state.iterations());
        state.ResumeTiming();
        const QString error = QCoro::waitFor(
            restoreInto(*workspace->restoreHelper, workspace->archive, photos, options));
        if (!error.isEmpty())
            state.SkipWithError(qPrintable(error));
    }
}

// The restores read the archive the backup benchmark writes, so it runs first.
BENCHMARK(plainCopyForBackup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(backup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(plainCopyForRestore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(restore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    Workspace space;
    workspace = &space;
    space.databaseFile = space.folder.filePath(QStringLiteral("pedigree.db"));
    space.archive = space.folder.filePath(QStringLiteral("backup.zip"));
    space.helper = std::make_unique<DatabaseHelper>(space.databaseFile);
    QCoro::waitFor([&space]() -> QCoro::Task<> {
        co_await space.helper->db();
    }());
    const QString photos = space.folder.filePath(QStringLiteral("animal_images"));
    seed(space.databaseFile, photos);
    space.sources.push_back(space.databaseFile.toStdString());
    for (int photo = 1; photo <= photoCount; ++photo)
        space.sources.push_back(
            QDir(photos).filePath(QStringLiteral("animal_%1.jpg").arg(photo)).toStdString());
    space.restoreHelper =
        std::make_unique<DatabaseHelper>(space.folder.filePath(QStringLiteral("target.db")));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
