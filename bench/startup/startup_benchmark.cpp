// Starts the Linux host in a fresh process for every repetition, from a folder laid out as
// delivered, on the offscreen platform: the time from starting the process to its first drawn
// frame, and its resident memory one second later, when it is idle.
//
//   bench_startup [--app=PATH_TO_APP_SO] [benchmark options]
//
// Without --app it runs the tests' stand-in application library.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

QString appLibraryPath = QStringLiteral(DEFAULT_APP_LIBRARY_PATH);

// The kernel gives VmRSS in kB: from "VmRSS: 51200 kB" the number 51200 is cut out and becomes 50.
// A status file that cannot be opened or lacks that line gives 0.
double residentMegabytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    return 0;
}

bool waitForLine(QProcess &process, const QByteArray &line, int timeoutMilliseconds)
{
    QElapsedTimer clock;
    clock.start();
    // Output is gathered across reads because the text may arrive in pieces, and each wait gets
    // only what is left of the time limit. If the process ends early, what it wrote is searched
    // once more and the wait is over.
    QByteArray output;
    while (!output.contains(line) && clock.elapsed() < timeoutMilliseconds) {
        process.waitForReadyRead(timeoutMilliseconds - static_cast<int>(clock.elapsed()));
        output += process.readAllStandardOutput();
        if (process.state() == QProcess::NotRunning) {
            return output.contains(line);
        }
    }
    return output.contains(line);
}

void startToFirstFrame(benchmark::State &state)
{
    QTemporaryDir folder;
    const QDir root(folder.path());
    const QString program = root.filePath(QStringLiteral("kestrova"));
    if (!QFile::copy(QStringLiteral(PROBE_PATH), program) || !root.mkpath(QStringLiteral("data")) ||
        !QFile::copy(appLibraryPath, root.filePath(QStringLiteral("data/app.so")))) {
        state.SkipWithError("cannot lay out the program and its data folder");
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    for (auto _ : state) {
        QProcess host;
        host.setProcessEnvironment(environment);
        // Standard output stays readable for waitForLine(), while the host's error messages go
        // straight to this program's own error output.
        host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer clock;
        clock.start();
        host.start(program, {});
        if (!waitForLine(host, "first frame", 20000)) {
            state.SkipWithError("the host drew no first frame");
            break;
        }
        // Taken before the second's sleep and the shutdown, so neither counts. Manual time is
        // given in seconds, hence the division by 1e9.
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);

        std::this_thread::sleep_for(std::chrono::seconds(1));
        state.counters["idle_rss_MB"] = residentMegabytes(host.processId());
        host.terminate();
        if (!host.waitForFinished(20000) || host.exitCode() != 0) {
            state.SkipWithError("the host did not end with exit code 0");
            break;
        }
    }
}

} // namespace

// The function runs anew for each of the ten repetitions, with one start of the host in each. Only
// the aggregates, such as mean and median, are printed.
BENCHMARK(startToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    const char *appOption = "--app=";
    // The other arguments move down over the --app ones, which the check for unrecognized
    // arguments below would refuse. With the program, --app=x and one benchmark option, the option
    // moves to argv[1] and argc becomes 2. If --app is given twice, the last one counts.
    int kept = 1;
    for (int index = 1; index < argc; ++index) {
        if (std::strncmp(argv[index], appOption, std::strlen(appOption)) == 0) {
            appLibraryPath = QString::fromLocal8Bit(argv[index] + std::strlen(appOption));
        } else {
            argv[kept++] = argv[index];
        }
    }
    argc = kept;

    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
