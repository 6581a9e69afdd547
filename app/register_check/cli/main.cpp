// kestrova-check DATABASE: lists what is wrong in a register, grouped.
#include "register_report.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <exception>

namespace {

constexpr int clean = 0;
constexpr int failed = 1;
constexpr int misused = 2;
constexpr int problemsFound = 3;

QCoro::Task<> run(QString database)
{
    try {
        const QString report = co_await registerReport(database);
        if (report.isEmpty()) {
            std::fprintf(stdout, "No problems found\n");
            QCoreApplication::exit(clean);
        } else {
            std::fputs(report.toUtf8().constData(), stdout);
            QCoreApplication::exit(problemsFound);
        }
    } catch (const std::exception &error) {
        // SQLite's findings in a damaged file come one a line; scripts read one line.
        QString message = QString::fromUtf8(error.what());
        message.replace(u'\n', QStringLiteral("; "));
        std::fprintf(stderr, "kestrova-check: %s\n", qUtf8Printable(message));
        QCoreApplication::exit(failed);
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2 || arguments[1].isEmpty()) {
        std::fprintf(stderr, "Usage: kestrova-check DATABASE\n");
        return misused;
    }
    QTimer::singleShot(0, [&] { run(arguments[1]); });
    return QCoreApplication::exec();
}
