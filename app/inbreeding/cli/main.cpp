// kestrova-coi DATABASE [--mating SIRE_ID DAM_ID]: every animal's COI as CSV, or one planned
// litter's COI and common ancestors.
#include "coi_report.h"

#include "platform/binary_output.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <exception>

using namespace Qt::StringLiterals;

namespace {

// Exit statuses: 1 when reading, computing or writing fails, 2 when the command line does not fit
// the usage; success is 0.
constexpr int failed = 1;
constexpr int misused = 2;

void printLine(const QString &message)
{
    std::fprintf(stderr, "kestrova-coi: %s\n", qUtf8Printable(message));
}

bool write(const QByteArray &bytes)
{
    // Output is buffered, so a full disk may show only at the flush; a short write skips the flush
    // and already counts as failure.
    return std::fwrite(bytes.constData(), 1, bytes.size(), stdout) == std::size_t(bytes.size()) &&
           std::fflush(stdout) == 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    bool sireIsNumber = false;
    bool damIsNumber = false;
    const bool mating = arguments.size() == 5 && arguments[2] == u"--mating"_s;
    const qint64 sireId = mating ? arguments[3].toLongLong(&sireIsNumber) : 0;
    const qint64 damId = mating ? arguments[4].toLongLong(&damIsNumber) : 0;
    // Either size, 2 or 5, guarantees arguments[1] exists before it is read. "herd.db --mating 12
    // x" leaves damIsNumber false and ends here, as does an option in the database's place.
    if (!(arguments.size() == 2 || (mating && sireIsNumber && damIsNumber)) ||
        arguments[1].startsWith(u'-')) {
        std::fprintf(stderr, "Usage: kestrova-coi DATABASE\n"
                             "       kestrova-coi DATABASE --mating SIRE_ID DAM_ID\n");
        return misused;
    }
    // Must precede the first write: the CSV has its own "\r\n", which a text-mode stream on
    // Windows would turn into "\r\r\n".
    useBinaryStandardOutput();
    try {
        const std::vector<ParentLink> links = readRegisterFile(arguments[1]);
        const InbreedingRegister inbreeding(links);
        if (mating) {
            QString warning;
            const QByteArray report = matingReport(inbreeding, links, sireId, damId, warning);
            // Warnings go to standard error, so redirected output holds the report alone.
            if (!warning.isEmpty())
                printLine(warning);
            if (!write(report)) {
                printLine(u"cannot write the report to standard output"_s);
                return failed;
            }
            return 0;
        }
        // Loops are reported but are no failure: the CSV still follows and the status stays 0.
        for (const QString &line : loopLines(inbreeding, links))
            printLine(line);
        if (!write(registerCsv(inbreeding, links))) {
            printLine(u"cannot write the report to standard output"_s);
            return failed;
        }
        return 0;
    } catch (const std::exception &error) {
        printLine(QString::fromUtf8(error.what()));
        return failed;
    }
}
