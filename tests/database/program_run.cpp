/*
 * Starts a program, waits up to 60 seconds and collects its exit code and both output streams; a
 * crash, timeout or failed start gives a default ProgramRun with exit code -1.
 */
#include "program_run.h"

#include <QProcess>

ProgramRun runProgram(const QString &program, const QStringList &arguments,
                      const std::function<void(QProcess &)> &prepare)
{
    QProcess process;
    if (prepare)
        prepare(process);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    ProgramRun run;
    run.exitCode = process.exitCode();
    run.outputBytes = process.readAllStandardOutput();
    run.output = QString::fromUtf8(run.outputBytes);
    run.error = QString::fromUtf8(process.readAllStandardError());
    return run;
}
