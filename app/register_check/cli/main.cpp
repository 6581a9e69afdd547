// kestrova-check DATABASE: lists what is wrong in a register, grouped.
#include "register_report.h"

#include "command_line/tool_run.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

// Exit code for a check that ran to its end and has findings to show.
constexpr int problemsFound = 3;

QCoro::Task<int> check(QString database)
{
    const QString report = co_await registerReport(database);
    if (report.isEmpty()) {
        std::fprintf(stdout, "No problems found\n");
        co_return toolSucceeded;
    }
    // The report can hold percent signs from names or paths; fputs prints them as they are, where
    // printf would read them as formats.
    std::fputs(report.toUtf8().constData(), stdout);
    co_return problemsFound;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // The program's own name comes first, so one DATABASE makes two entries.
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2 || arguments[1].isEmpty()) {
        std::fprintf(stderr, "Usage: kestrova-check DATABASE\n");
        return toolMisused;
    }
    // check() takes the path by value, so its coroutine keeps its own copy while suspended.
    return runTool(QStringLiteral("kestrova-check"), [&] { return check(arguments[1]); });
}
