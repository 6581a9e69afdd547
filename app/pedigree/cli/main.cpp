// kestrova-pedigree DATABASE ANIMAL_ID OUTPUT.pdf: writes one animal's pedigree document.
#include "pedigree_export.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <exception>

namespace {

constexpr int failed = 1;
constexpr int misused = 2;

void printError(const QString &message)
{
    std::fprintf(stderr, "kestrova-pedigree: %s\n", qUtf8Printable(message));
}

QCoro::Task<> run(QString database, qint64 animalId, QString output)
{
    try {
        co_await exportPedigree(database, animalId, output);
        QCoreApplication::exit(0);
    } catch (const std::exception &error) {
        printError(QString::fromUtf8(error.what()));
        QCoreApplication::exit(failed);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    bool isNumber = false;
    const qint64 animalId = arguments.size() == 4 ? arguments[2].toLongLong(&isNumber) : 0;
    if (!isNumber) {
        std::fprintf(stderr, "Usage: kestrova-pedigree DATABASE ANIMAL_ID OUTPUT.pdf\n");
        return misused;
    }
    QTimer::singleShot(0, [&] { run(arguments[1], animalId, arguments[3]); });
    return QCoreApplication::exec();
}
