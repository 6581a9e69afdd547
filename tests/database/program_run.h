#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QProcess;

// How one of the command-line tools ended. exitCode stays -1 when the program crashed or did not
// end within a minute, so that no exit code a test expects can be mistaken for it.
struct ProgramRun
{
    int exitCode = -1;
    // Standard output as written, for tools whose output is compared byte for byte.
    QByteArray outputBytes;
    QString output;
    QString error;
};

// Runs program with arguments to its end; prepare, when given, sets the process up before it
// starts (a resource limit in the child, for instance).
ProgramRun runProgram(const QString &program, const QStringList &arguments,
                      const std::function<void(QProcess &)> &prepare = {});
