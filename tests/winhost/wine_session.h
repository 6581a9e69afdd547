#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

// The engine library that a layout puts beside the program.
enum class EngineFile
{
    Test,       // the test engine
    Incomplete, // a library that lacks most of the engine's functions
    Corrupt,    // a file that is not a library at all
    Missing,
};

// The Windows deliverables laid out in a temporary folder as they are installed: kestrova.exe,
// its file-selection plugin and an engine library, with the "data" folder beside them.
class HostLayout
{
public:
    HostLayout(EngineFile engine, bool withAppLibrary);

    bool isValid() const;
    QString program() const;
    QString logFile() const;

private:
    QTemporaryDir _folder;
    bool _valid = false;
};

// One run of kestrova.exe, as seen from outside, with the test engine's log.
struct HostRun
{
    bool finished = false;
    int exitCode = -1;
    QString standardOutput;
    QString standardError;
    QStringList log;

    // The rest of every log line that starts with key and a blank, in order.
    QStringList values(const QString &key) const;
    // Where the first line that is exactly line stands in the log; -1 when it is missing.
    qsizetype indexOf(const QString &line) const;
};

// The tests' wine session, started by the ctest fixture (wine_session.sh), and the Windows
// programs cross-built beside the host.
class WineSession
{
public:
    WineSession();

    // Empty when the session runs, else why it cannot be used.
    QString problem() const;

    // Runs the host with the test engine's settings (KESTROVA_TEST_ENGINE_* without the
    // prefix, e.g. "RESIZE" -> "900,700"); the window is closed as soon as it is shown unless
    // the settings say otherwise.
    HostRun runHost(const HostLayout &layout, const QProcessEnvironment &engineSettings = {}) const;

    // Runs the host with an exact command line after the program name, which may hold any
    // UTF-16 text, lone surrogates included.
    HostRun runHostWithCommandLine(const HostLayout &layout, const QString &arguments) const;

    // Runs a Windows program (a Windows or Unix path) with arguments in workingDirectory, within
    // timeoutMs; no engine log is read.
    HostRun runProgram(const QString &program, const QStringList &arguments,
                       const QString &workingDirectory, int timeoutMs = 60'000) const;

    // Runs a program that opens a window titled "Kestrova" (the wine arguments name it), waits
    // until the window is shown, keeps a screenshot of the desktop at screenshotFile, closes
    // the window as the user does and yields how the program ended. The log holds the window
    // probe's word: "shown <client width> <client height>", or "not shown".
    HostRun runWindowed(const QStringList &wineArguments, const QString &workingDirectory,
                        const QString &screenshotFile) const;

    // The environment in which wine runs the session's programs.
    QProcessEnvironment wineEnvironment() const;
    // The X display of the session's virtual desktop (":N").
    QString display() const { return _display; }

    // What the resource probe reads from a program file, one "key value" line each.
    QStringList programResources(const QString &program) const;

    // Sets a DWORD value under HKEY_CURRENT_USER, or deletes it when value is empty.
    bool setUserRegistryValue(const QString &key, const QString &name,
                              std::optional<quint32> value) const;

    static QString windowsProgram(const QString &name);
    // The path under which wine's programs see a Unix path (the root is drive Z:).
    static QString windowsPath(const QString &unixPath);

private:
    HostRun run(const HostLayout &layout, const QStringList &wineArguments,
                const QProcessEnvironment &engineSettings) const;

    QString _display;
};

// A registry value under HKEY_CURRENT_USER that a test sets; the session's prefix has none of
// these values, so it is deleted again when the test ends.
class ScopedUserRegistryValue
{
public:
    ScopedUserRegistryValue(const WineSession &session, QString key, QString name,
                            std::optional<quint32> value);
    ~ScopedUserRegistryValue();

    Q_DISABLE_COPY_MOVE(ScopedUserRegistryValue)

    bool isSet() const;

private:
    const WineSession &_session;
    QString _key;
    QString _name;
    bool _set = false;
};
