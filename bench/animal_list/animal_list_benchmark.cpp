// The animal list on a register of 100,000 (or, with --animals=500000, 500,000) animals drawn
// from a fixed seed, driven as a user drives it: key events in the search field and a choice
// in the sort menu, each measured until the window has been painted again; the page's opening
// from creation to the painted list; the load's decoding; the resident memory of a process that
// shows the list; and the parent search.

#include "database/database_factory.h"
#include "database/database_helper.h"
#include "database/models/animal.h"
#include "database/models/row_reader.h"
#include "database/sqlite_connection.h"
#include "database/sqlite_statement.h"
#include "database/sqlite_transaction.h"
#include "pages/animals/animal_list_model.h"
#include "register_list/animal_store.h"
#include "pages/animals/animals_page.h"
#include "pages/animals/sort_menu.h"
#include "toolkit/navigation_stack.h"
#include "toolkit/outlined_text_field.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

int animalCount = 100'000;
// With --accented-names, a sixth of the first names carry accents or letters beyond ASCII.
bool accentedNames = false;
QString databasesFolder;
QString photosFolder;

// Names a breeder gives, a kennel name for half of them, and a number, as registers hold them.
void seed(const QString &file)
{
    static const char *const names[] = {
        "Bella",  "Max",   "Luna",   "Charlie", "Daisy",  "Buddy",  "Molly",  "Rocky",
        "Bailey", "Ruby",  "Toby",   "Rosie",   "Bruno",  "Abby",   "Oscar",  "Lola",
        "Milo",   "Coco",  "Teddy",  "Zoe",     "Finn",   "Nala",   "Jasper", "Maple",
        "Cooper", "Hazel", "Duke",   "Willow",  "Gus",    "Ivy",    "Archie", "Pepper",
        "Scout",  "Sadie", "Leo",    "Stella",  "Murphy", "Olive",  "Ziggy",  "Belle",
        "Thor",   "Freya", "Ranger", "Misty",   "Otis",   "Clover", "Hugo",   "Poppy"};
    static const char *const kennels[] = {"of Ashford", "vom Lindenhof", "de la Roche",
                                          "Highmoor",   "of Glenmere",   "van Duinen",
                                          "Stonebrook", "du Val",        "of Ravensdale"};
    static const char *const accented[] = {"Zoë",   "Łucja", "Dvořák", "Søren",
                                           "Chloé", "Björn", "Œdipe",  "Straße"};
    static const char *const sexes[] = {"m", "f", "m", "f", "m", "f", "u"};
    QRandomGenerator random(20261216);
    SqliteConnection connection = SqliteConnection::open(file);
    SqliteTransaction transaction(connection);
    SqliteStatement insert = connection.prepare(QStringLiteral(
        "INSERT INTO Animals (name, sex, dateOfBirth, sireId, damId, photoPath, breedId)"
        " VALUES (?, ?, ?, ?, ?, ?, ?)"));
    const QDate firstDay(2000, 1, 1);
    for (qint64 id = 1; id <= animalCount; ++id) {
        QString name = QLatin1String(names[random.bounded(int(std::size(names)))]);
        if (accentedNames && random.bounded(6) == 0)
            name = QString::fromUtf8(accented[random.bounded(int(std::size(accented)))]);
        if (random.bounded(2) == 0)
            name += u' ' + QLatin1String(kennels[random.bounded(int(std::size(kennels)))]);
        name += QStringLiteral(" %1").arg(random.bounded(1, 1000));
        const bool parents = id > 2 && random.bounded(10) < 8;
        insert.bind(1, name);
        insert.bind(2, QString::fromLatin1(sexes[random.bounded(int(std::size(sexes)))]));
        insert.bind(3, firstDay.addDays(random.bounded(9000)).toString(Qt::ISODate) +
                           QStringLiteral("T00:00:00.000"));
        insert.bind(4, parents ? qint64(random.bounded(1, int(id))) : 0);
        insert.bind(5, parents ? qint64(random.bounded(1, int(id))) : 0);
        insert.bind(
            6,
            id % 3 == 0
                ? SqlValue(QDir(photosFolder).filePath(QStringLiteral("photo_%1.jpg").arg(id % 40)))
                : SqlValue());
        insert.bind(7, qint64(1 + random.bounded(20)));
        insert.step();
        insert.reset();
    }
    transaction.commit();
}

void makePhotos()
{
    QDir().mkpath(photosFolder);
    for (int photo = 0; photo < 40; ++photo) {
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(photo * 9, 160, 200));
        image.save(QDir(photosFolder).filePath(QStringLiteral("photo_%1.jpg").arg(photo)));
    }
}

// Runs every event that is due, then paints the whole window at once.
void settleAndPaint(QWidget *window)
{
    QCoreApplication::processEvents();
    window->repaint();
}

// Sleeps in an event loop until the load ends, so the UI thread's time is its own work.
bool waitUntilLoaded(Animals *page)
{
    if (page->isLoading()) {
        QEventLoop loop;
        QObject::connect(page, &Animals::loadFinished, &loop, &QEventLoop::quit);
        QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return !page->isLoading();
}

struct ShownPage
{
    std::unique_ptr<NavigationStack> window;
    Animals *page = nullptr;

    OutlinedTextField *search() const
    {
        return page->findChild<OutlinedTextField *>(QStringLiteral("searchField"));
    }
};

ShownPage showPage()
{
    ShownPage shown;
    shown.page = new Animals(DatabaseHelper::instance());
    shown.window = std::make_unique<NavigationStack>(shown.page);
    shown.window->resize(480, 800);
    shown.window->show();
    return shown;
}

ShownPage *openPage = nullptr;

double seconds(QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e9;
}

// CPU time of this thread: on a machine shared with other work, what the UI thread itself
// spent, beside the wall time that includes waiting for a core.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void BM_OpenPage(benchmark::State &state)
{
    double uiThread = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = threadSeconds();
        ShownPage shown = showPage();
        if (!waitUntilLoaded(shown.page))
            state.SkipWithError("the list did not load");
        settleAndPaint(shown.window.get());
        state.SetIterationTime(seconds(clock));
        uiThread += threadSeconds() - cpuStart;
    }
    state.counters["ui_thread_cpu_ms"] = uiThread * 1000 / double(state.iterations());
}

// The search text before the key, and the key: the sequence a user types, "b" to "bell", then
// Backspace back to "b" and to nothing.
struct Keystroke
{
    const char *before;
    Qt::Key key;
    const char *label;
};
const Keystroke keystrokes[] = {
    {"", Qt::Key_B, "'' + b"},
    {"b", Qt::Key_E, "'b' + e"},
    {"be", Qt::Key_L, "'be' + l"},
    {"bel", Qt::Key_L, "'bel' + l"},
    {"bell", Qt::Key_Backspace, "'bell' back to 'bel'"},
    {"bel", Qt::Key_Backspace, "'bel' back to 'be'"},
    {"be", Qt::Key_Backspace, "'be' back to 'b'"},
    {"b", Qt::Key_Backspace, "'b' back to ''"},
};

void BM_Keystroke(benchmark::State &state)
{
    const Keystroke &keystroke = keystrokes[state.range(0)];
    state.SetLabel(keystroke.label);
    OutlinedTextField *search = openPage->search();
    double uiThread = 0;
    for (auto _ : state) {
        search->setText(QString::fromLatin1(keystroke.before));
        settleAndPaint(openPage->window.get());
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = threadSeconds();
        QTest::keyClick(search->editor(), keystroke.key);
        settleAndPaint(openPage->window.get());
        state.SetIterationTime(seconds(clock));
        uiThread += threadSeconds() - cpuStart;
    }
    state.counters["ui_thread_cpu_ms"] = uiThread * 1000 / double(state.iterations());
    state.counters["shown"] = openPage->page->findChild<QAbstractItemView *>()->model()->rowCount();
}

// Whether the rows show their coefficients of inbreeding, which follow the load.
bool coiShown(Animals *page)
{
    const QAbstractItemModel *model = page->findChild<QAbstractItemView *>()->model();
    return model->rowCount() > 0 &&
           !model->index(0, 0).data(AnimalListModel::CoiRole).toString().isEmpty();
}

bool waitUntilCoiShown(Animals *page)
{
    QElapsedTimer clock;
    clock.start();
    while (!coiShown(page) && clock.elapsed() < 60'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return coiShown(page);
}

// From a new page to its rows showing every coefficient: the load, the parents read on the
// worker, the computation on the thread pool, the list painted again.
void BM_CoiShown(benchmark::State &state)
{
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        ShownPage shown = showPage();
        if (!waitUntilCoiShown(shown.page))
            state.SkipWithError("the coefficients were not shown");
        settleAndPaint(shown.window.get());
        state.SetIterationTime(seconds(clock));
    }
}

// "Sort by COI" chosen in the menu once the coefficients are shown (each choice flips the
// direction), 100,000 rows shown.
void BM_SortByCoi(benchmark::State &state)
{
    openPage->search()->setText({});
    if (!waitUntilCoiShown(openPage->page))
        state.SkipWithError("the coefficients were not shown");
    settleAndPaint(openPage->window.get());
    auto *menu = openPage->page->findChild<SortMenu *>();
    double uiThread = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = threadSeconds();
        menu->entry(AnimalSortKey::Coi)->trigger();
        settleAndPaint(openPage->window.get());
        state.SetIterationTime(seconds(clock));
        uiThread += threadSeconds() - cpuStart;
    }
    state.counters["ui_thread_cpu_ms"] = uiThread * 1000 / double(state.iterations());
}

// Every choice is a real change: choosing the current key again flips the direction.
void BM_SortChange(benchmark::State &state)
{
    openPage->search()->setText({});
    settleAndPaint(openPage->window.get());
    auto *menu = openPage->page->findChild<SortMenu *>();
    double uiThread = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = threadSeconds();
        menu->entry(AnimalSortKey::DateOfBirth)->trigger();
        settleAndPaint(openPage->window.get());
        state.SetIterationTime(seconds(clock));
        uiThread += threadSeconds() - cpuStart;
    }
    state.counters["ui_thread_cpu_ms"] = uiThread * 1000 / double(state.iterations());
}

// The whole load as the page awaits it: read and decoded on the database worker, the records
// handed to this thread.
void BM_ReadAndDecodeOnWorker(benchmark::State &state)
{
    for (auto _ : state) {
        const DecodedRecords<Animal> decoded = QCoro::waitFor(DatabaseHelper::instance().animals());
        if (int(decoded.records.size()) != animalCount)
            state.SkipWithError("animals missing");
    }
}

// Decoding alone, from rows already read: Animal::fromMap for every row.
void BM_DecodeRows(benchmark::State &state)
{
    const QList<RowMap> rows =
        QCoro::waitFor(DatabaseHelper::instance().queryAllRecords(QStringLiteral("Animals")));
    for (auto _ : state) {
        TableReadCache cache;
        std::vector<Animal> animals;
        animals.reserve(size_t(rows.size()));
        for (const RowMap &row : rows)
            animals.push_back(Animal::fromMap(row, cache));
        benchmark::DoNotOptimize(animals.data());
        // Releasing the records is not part of decoding. glibc merges the small blocks freed
        // here only when the next large block is asked for, which would be the next decoding's:
        // that work is done now, as it is when a page's first load decodes.
        state.PauseTiming();
        animals = {};
        malloc_trim(0);
        state.ResumeTiming();
    }
}

// The lower-cased names and the four orders, built on the thread pool once per load.
void BM_BuildStore(benchmark::State &state)
{
    const DecodedRecords<Animal> decoded = QCoro::waitFor(DatabaseHelper::instance().animals());
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Animal> records = decoded.records;
        state.ResumeTiming();
        std::shared_ptr<const AnimalStore> store = AnimalStore::build(std::move(records));
        benchmark::DoNotOptimize(store.get());
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}

void BM_ParentSearch(benchmark::State &state)
{
    const QString text = state.range(0) == 0 ? QStringLiteral("b") : QStringLiteral("zzz");
    state.SetLabel(text.toStdString());
    for (auto _ : state) {
        const QList<Animal> found =
            QCoro::waitFor(DatabaseHelper::instance().searchAnimals(text, QStringLiteral("f")));
        benchmark::DoNotOptimize(found.constData());
    }
}

// The same statement kept from using the index, as every search ran before it: the baseline in
// the same run.
void BM_ParentSearchWithoutIndex(benchmark::State &state)
{
    const QString text = state.range(0) == 0 ? QStringLiteral("b") : QStringLiteral("zzz");
    state.SetLabel(text.toStdString());
    const QList<SqlValue> arguments{u'%' + text + u'%', QStringLiteral("f")};
    for (auto _ : state) {
        const QList<RowMap> rows = QCoro::waitFor([&]() -> QCoro::Task<QList<RowMap>> {
            const Database database = co_await DatabaseHelper::instance().db();
            co_return co_await database.rawQuery(
                QStringLiteral("SELECT * FROM Animals NOT INDEXED WHERE name LIKE ? AND sex = ?"
                               " ORDER BY name ASC LIMIT 10"),
                arguments);
        }());
        benchmark::DoNotOptimize(rows.constData());
    }
}

double residentMegabytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// In a process of its own: the database of `folder` opened, the list shown, loaded and painted,
// then the resident memory a second later.
int probeResidentMemory(const QString &folder)
{
    DatabaseFactory::setDatabasesPathForTesting(folder);
    QCoro::waitFor([]() -> QCoro::Task<> {
        co_await DatabaseHelper::instance().initDb();
    }());
    ShownPage shown = showPage();
    if (!waitUntilLoaded(shown.page))
        return 1;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    settleAndPaint(shown.window.get());
    std::printf("%.1f\n", residentMegabytes(QCoreApplication::applicationPid()));
    return 0;
}

double residentMemoryOfAProcessShowing(const QString &folder)
{
    QProcess probe;
    probe.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--rss-probe=") + folder});
    if (!probe.waitForFinished(120'000) || probe.exitCode() != 0)
        return 0;
    return probe.readAllStandardOutput().trimmed().toDouble();
}

void BM_ResidentMemory(benchmark::State &state)
{
    QTemporaryDir empty;
    double withList = 0;
    double emptyRegister = 0;
    for (auto _ : state) {
        withList = residentMemoryOfAProcessShowing(databasesFolder);
        emptyRegister = residentMemoryOfAProcessShowing(empty.path());
    }
    state.counters["rss_MB"] = withList;
    state.counters["rss_empty_register_MB"] = emptyRegister;
}

} // namespace

BENCHMARK(BM_OpenPage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_Keystroke)
    ->DenseRange(0, 7)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);
BENCHMARK(BM_SortChange)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_CoiShown)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_SortByCoi)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_ReadAndDecodeOnWorker)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DecodeRows)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BuildStore)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ParentSearch)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_ParentSearchWithoutIndex)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_ResidentMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    for (const QString &argument : arguments) {
        if (argument.startsWith(QStringLiteral("--rss-probe=")))
            return probeResidentMemory(argument.section(u'=', 1));
        if (argument.startsWith(QStringLiteral("--animals=")))
            animalCount = argument.section(u'=', 1).toInt();
        if (argument == QStringLiteral("--accented-names"))
            accentedNames = true;
    }
    // Our own option is taken out before the library reads the rest.
    int benchmarkArgc = 0;
    std::vector<char *> benchmarkArgv;
    for (int index = 0; index < argc; ++index) {
        const QByteArray argument(argv[index]);
        if (!argument.startsWith("--animals=") && argument != "--accented-names")
            benchmarkArgv.push_back(argv[index]);
    }
    benchmarkArgc = int(benchmarkArgv.size());
    benchmark::Initialize(&benchmarkArgc, benchmarkArgv.data());
    if (benchmark::ReportUnrecognizedArguments(benchmarkArgc, benchmarkArgv.data()))
        return 1;

    // In the working directory rather than the temporary folder, which may live in memory.
    QTemporaryDir folder(QDir::current().filePath(QStringLiteral("kestrova_bench_XXXXXX")));
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    databasesFolder = folder.filePath(QStringLiteral("databases"));
    photosFolder = folder.filePath(QStringLiteral("photos"));
    DatabaseFactory::setDatabasesPathForTesting(databasesFolder);
    const QString file = QCoro::waitFor([]() -> QCoro::Task<QString> {
        const Database database = co_await DatabaseHelper::instance().initDb();
        co_return database.path();
    }());
    makePhotos();
    seed(file);
    std::fprintf(stderr, "%d animals\n", animalCount);

    ShownPage shown = showPage();
    waitUntilLoaded(shown.page);
    openPage = &shown;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    openPage = nullptr;
    return 0;
}
