/*
 * Runs Windows programs under wine for tests and gathers how they ended and what they left behind.
 * A HostLayout builds a disposable install folder, a WineSession starts programs in an environment
 * put together afresh for each run, and a HostRun carries back exit code, output and log. Both
 * ways of starting the host go through run(), which reads the engine's log once the process has
 * ended, while runWindowed() fills the log from a window probe. The session must be up before a
 * WineSession is constructed, because the display number is read there once.
 */
#include "wine_session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace {

constexpr int kRunTimeoutMs = 30'000;
// The real application takes a while to start under wine.
constexpr int kWindowTimeoutSeconds = 120;
// Used both ways: wineEnvironment() strips inherited variables with this prefix, and run() adds
// the test's own under it.
const QString kEngineSettingPrefix = QStringLiteral("KESTROVA_TEST_ENGINE_");

QString sessionFolder()
{
    return QStringLiteral(KESTROVA_WINE_SESSION_DIR);
}

// What a process printed and how it ended, waiting at most timeoutMs.
HostRun finish(QProcess &process, int timeoutMs)
{
    HostRun run;
    run.finished = process.waitForFinished(timeoutMs);
    if (!run.finished) {
        // The second wait reaps the killed process, so its exit status and the output printed up
        // to then can be read below.
        process.kill();
        process.waitForFinished();
    }
    // A killed or crashed process has no exit code of its own; -1 keeps it apart from a normal end
    // with 0.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.standardOutput = QString::fromUtf8(process.readAllStandardOutput());
    run.standardError = QString::fromUtf8(process.readAllStandardError());
    return run;
}

bool copyProgram(const QString &name, const QString &target)
{
    return QFile::copy(WineSession::windowsProgram(name), target);
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // Empty content still succeeds: opening creates the file, and writing 0 bytes matches the size
    // 0.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The text as four hexadecimal digits per UTF-16 code unit, which the launcher decodes.
QString codeUnits(const QString &text)
{
    QString hex;
    for (const QChar unit : text) {
        // Padding to four digits keeps the units separable: "A" becomes 0041 and a lone surrogate
        // stays d800. The launcher thus receives plain ASCII, and no text conversion on the way
        // can alter the argument.
        hex += QStringLiteral("%1").arg(unit.unicode(), 4, 16, QLatin1Char('0'));
    }
    return hex;
}

} // namespace

HostLayout::HostLayout(EngineFile engine, bool withAppLibrary)
{
    const QDir folder(_folder.path());
    const QString engineFile = folder.filePath(QStringLiteral("kestrova_engine.dll"));
    // Stays true for EngineFile::Missing, where having no engine file is the wanted layout.
    bool engineInPlace = true;
    switch (engine) {
    case EngineFile::Test:
        engineInPlace = copyProgram(QStringLiteral("test_engine.dll"), engineFile);
        break;
    case EngineFile::Incomplete:
        engineInPlace = copyProgram(QStringLiteral("incomplete_engine.dll"), engineFile);
        break;
    case EngineFile::Corrupt:
        engineInPlace = writeFile(engineFile, "This is not a library.\n");
        break;
    case EngineFile::Missing:
        break;
    }
    // The chain stops at the first failure, and its order matters: the data folder must exist
    // before files are written into it. The two data files are empty placeholders. Leaving out
    // app.so on request does not make the layout invalid.
    _valid = _folder.isValid() && engineInPlace &&
             copyProgram(QStringLiteral("kestrova.exe"), program()) &&
             copyProgram(QStringLiteral("file_selector_plugin.dll"),
                         folder.filePath(QStringLiteral("file_selector_plugin.dll"))) &&
             folder.mkpath(QStringLiteral("data/assets")) &&
             writeFile(folder.filePath(QStringLiteral("data/icudtl.dat")), {}) &&
             (!withAppLibrary || writeFile(folder.filePath(QStringLiteral("data/app.so")), {}));
}

bool HostLayout::isValid() const
{
    return _valid;
}

QString HostLayout::program() const
{
    return QDir(_folder.path()).filePath(QStringLiteral("kestrova.exe"));
}

QString HostLayout::logFile() const
{
    return QDir(_folder.path()).filePath(QStringLiteral("engine.log"));
}

QStringList HostRun::values(const QString &key) const
{
    QStringList found;
    // The blank belongs to the match, so key "size" finds "size 900 700" and yields "900 700", but
    // skips "sizes 3" and a bare "size".
    const QString start = key + QLatin1Char(' ');
    for (const QString &line : log) {
        if (line.startsWith(start)) {
            found.append(line.mid(start.size()));
        }
    }
    return found;
}

qsizetype HostRun::indexOf(const QString &line) const
{
    return log.indexOf(line);
}

WineSession::WineSession()
{
    QFile display(QDir(sessionFolder()).filePath(QStringLiteral("display")));
    if (display.open(QIODevice::ReadOnly)) {
        // A first line of "99" gives ":99". When the file cannot be opened _display stays empty,
        // which problem() reports.
        _display = QStringLiteral(":") + QString::fromLatin1(display.readLine()).trimmed();
    }
}

QString WineSession::problem() const
{
    if (_display.isEmpty()) {
        return QStringLiteral("No wine session runs in %1 (ctest starts it with the fixture "
                              "test winhost_session_start).")
            .arg(sessionFolder());
    }
    if (!QFile::exists(windowsProgram(QStringLiteral("kestrova.exe")))) {
        return QStringLiteral("kestrova.exe has not been built in %1.")
            .arg(QStringLiteral(KESTROVA_WINDOWS_BIN_DIR));
    }
    return {};
}

HostRun WineSession::runHost(const HostLayout &layout,
                             const QProcessEnvironment &engineSettings) const
{
    return run(layout, {layout.program()}, engineSettings);
}

HostRun WineSession::runHostWithCommandLine(const HostLayout &layout,
                                            const QString &arguments) const
{
    // Wine starts the launcher here, and the launcher is a Windows program, so it gets the host's
    // path in Windows form.
    return run(layout,
               {windowsProgram(QStringLiteral("launcher.exe")), windowsPath(layout.program()),
                codeUnits(arguments)},
               {});
}

QStringList WineSession::programResources(const QString &program) const
{
    QProcess probe;
    probe.setProcessEnvironment(wineEnvironment());
    probe.start(QStringLiteral(KESTROVA_WINE),
                {windowsProgram(QStringLiteral("resource_probe.exe")), windowsPath(program)});
    // A timeout or a failing probe yields an empty list, the same as a probe that prints nothing.
    if (!probe.waitForFinished(kRunTimeoutMs) || probe.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(probe.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool WineSession::setUserRegistryValue(const QString &key, const QString &name,
                                       std::optional<quint32> value) const
{
    const QString path = QStringLiteral("HKCU\\") + key;
    // "/f" answers reg's confirmation question in advance; without it, reg could wait for input
    // until the timeout.
    const QStringList arguments =
        value
            ? QStringList{QStringLiteral("reg"),
                          QStringLiteral("add"),
                          path,
                          QStringLiteral("/v"),
                          name,
                          QStringLiteral("/t"),
                          QStringLiteral("REG_DWORD"),
                          QStringLiteral("/d"),
                          QString::number(*value),
                          QStringLiteral("/f")}
            : QStringList{
                  QStringLiteral("reg"), QStringLiteral("delete"), path, QStringLiteral("/v"), name,
                  QStringLiteral("/f")};
    QProcess reg;
    reg.setProcessEnvironment(wineEnvironment());
    reg.start(QStringLiteral(KESTROVA_WINE), arguments);
    // Deleting a value that is not there fails, and leaves what the caller wanted.
    return reg.waitForFinished(kRunTimeoutMs) && (reg.exitCode() == 0 || !value);
}

HostRun WineSession::runProgram(const QString &program, const QStringList &arguments,
                                const QString &workingDirectory, int timeoutMs) const
{
    QProcess process;
    process.setProcessEnvironment(wineEnvironment());
    process.setWorkingDirectory(workingDirectory);
    process.start(QStringLiteral(KESTROVA_WINE), QStringList{program} + arguments);
    return finish(process, timeoutMs);
}

HostRun WineSession::runWindowed(const QStringList &wineArguments, const QString &workingDirectory,
                                 const QString &screenshotFile) const
{
    QProcess program;
    program.setProcessEnvironment(wineEnvironment());
    program.setWorkingDirectory(workingDirectory);
    // Started without waiting, so that the program keeps running while the probe below looks for
    // its window.
    program.start(QStringLiteral(KESTROVA_WINE), wineArguments);

    const QString probe = windowsProgram(QStringLiteral("window_probe.exe"));
    // The probe gets 120 seconds and its process 150, so the probe's own limit runs out first and
    // it can still report that no window was shown.
    const HostRun shown =
        runProgram(probe, {QStringLiteral("Kestrova"), QString::number(kWindowTimeoutSeconds)},
                   workingDirectory, (kWindowTimeoutSeconds + 30) * 1000);
    // Without a window there is nothing to capture or close; finish() below then waits for the
    // program and kills it if it does not end by itself.
    if (shown.exitCode == 0) {
        // The first frame is on the screen once the window is shown; the desktop's own
        // drawing follows a moment later.
        QThread::msleep(1500);
        QDir().mkpath(QFileInfo(screenshotFile).path());
        // The display is passed explicitly because this tool inherits the test's environment, not
        // wineEnvironment(). Its result is ignored, so a failed screenshot does not change the
        // run's outcome.
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-display"), _display, QStringLiteral("-window"),
                           QStringLiteral("root"), screenshotFile});
        runProgram(probe,
                   {QStringLiteral("Kestrova"), QStringLiteral("5"), QStringLiteral("close")},
                   workingDirectory);
    }

    HostRun run = finish(program, kRunTimeoutMs * 2);
    run.log = shown.standardOutput.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

QString WineSession::windowsPath(const QString &unixPath)
{
    // Expects an absolute path: "/tmp/a/b" becomes "Z:\tmp\a\b". The copy is needed because
    // replace() changes the string in place.
    return QStringLiteral("Z:") + QString(unixPath).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

QString WineSession::windowsProgram(const QString &name)
{
    return QDir(QStringLiteral(KESTROVA_WINDOWS_BIN_DIR)).filePath(name);
}

HostRun WineSession::run(const HostLayout &layout, const QStringList &wineArguments,
                         const QProcessEnvironment &engineSettings) const
{
    QProcessEnvironment environment = wineEnvironment();
    environment.insert(kEngineSettingPrefix + QStringLiteral("LOG"), windowsPath(layout.logFile()));
    environment.insert(kEngineSettingPrefix + QStringLiteral("CLOSE_AFTER_MS"),
                       QStringLiteral("0"));
    // Inserted after the defaults, so a test's own "CLOSE_AFTER_MS" replaces the "0" above.
    for (const QString &setting : engineSettings.keys()) {
        environment.insert(kEngineSettingPrefix + setting, engineSettings.value(setting));
    }

    // A layout may be run more than once; a log left from an earlier run would otherwise be read
    // as this run's if the engine writes none.
    QFile::remove(layout.logFile());
    QProcess host;
    host.setProcessEnvironment(environment);
    // Not the program's folder: the project's paths must not depend on where it is started.
    host.setWorkingDirectory(sessionFolder());
    host.start(QStringLiteral(KESTROVA_WINE), wineArguments);

    HostRun run = finish(host, kRunTimeoutMs);
    QFile log(layout.logFile());
    if (log.open(QIODevice::ReadOnly)) {
        run.log = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
        // "a\nb\n" splits into "a", "b" and an empty tail, which is dropped here. Blank lines in
        // between are kept, so positions in the list match lines in the file. An unterminated last
        // line is dropped too, and an empty file gives an empty list.
        run.log.removeLast();
    }
    return run;
}

QProcessEnvironment WineSession::wineEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Settings left in the caller's shell would otherwise reach the test engine. keys() returns a
    // separate list, so removing entries during the loop is fine.
    for (const QString &name : environment.keys()) {
        if (name.startsWith(kEngineSettingPrefix)) {
            environment.remove(name);
        }
    }
    environment.insert(QStringLiteral("WINEPREFIX"),
                       QDir(sessionFolder()).filePath(QStringLiteral("prefix")));
    // Silences wine's own diagnostics, which would otherwise mix with the program's standard
    // error.
    environment.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    // Disables both libraries, so wine does not offer to install Mono or Gecko when it sets up a
    // prefix.
    environment.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml="));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("DISPLAY"), _display);
    return environment;
}

// The value is set from the members, not the parameters, which have been moved from by then; this
// relies on _key and _name being declared before _set. The session is held by reference and must
// outlive this object.
ScopedUserRegistryValue::ScopedUserRegistryValue(const WineSession &session, QString key,
                                                 QString name, std::optional<quint32> value)
    : _session(session), _key(std::move(key)), _name(std::move(name)),
      _set(session.setUserRegistryValue(_key, _name, value))
{}

ScopedUserRegistryValue::~ScopedUserRegistryValue()
{
    // Deletes the value instead of restoring an earlier one, and does so even when setting it
    // failed, since deleting an absent value does no harm.
    _session.setUserRegistryValue(_key, _name, std::nullopt);
}

bool ScopedUserRegistryValue::isSet() const
{
    return _set;
}
