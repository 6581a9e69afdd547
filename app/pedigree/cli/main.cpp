// kestrova-pedigree DATABASE ANIMAL_ID OUTPUT.pdf: writes one animal's pedigree document.
// kestrova-pedigree DATABASE ID [ID…] --out FOLDER [--paper letter|a4] [--generations 3|4|5]:
// writes one into FOLDER for each animal.
#include "pedigree_export.h"

#include "command_line/tool_run.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString program = QStringLiteral("kestrova-pedigree");

// What the batch form asks for. Paper and generations keep the defaults of PedigreeOptions unless
// an option sets them.
struct Batch
{
    QString database;
    QList<qint64> animalIds;
    QString folder;
    PedigreeOptions options;
};

// Text that is not a whole decimal number, or one beyond 64 bits, gives none. A minus sign is
// accepted, so whether such an animal exists is left to the lookup.
std::optional<qint64> animalIdIn(const QString &argument)
{
    bool isNumber = false;
    const qint64 id = argument.toLongLong(&isNumber);
    return isNumber ? std::optional(id) : std::nullopt;
}

// The batch form's arguments after the program's name; none when they do not make one.
std::optional<Batch> batchFrom(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return std::nullopt;
    // The first argument is taken as the database whatever it looks like, so options have to
    // follow it.
    Batch batch{arguments.first(), {}, {}, {}};
    bool hasFolder = false;
    // Options and ids may be mixed, as each option skips over its own value: DB 7 --paper a4 9
    // --out pdfs gives the ids 7 and 9.
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        const QString &argument = arguments[index];
        // An option in last place has no value, so it falls through to the id test, fails there
        // and makes the whole line invalid.
        const bool hasValue = index + 1 < arguments.size();
        if (argument == u"--out"_s && hasValue) {
            batch.folder = arguments[++index];
            // When --out is repeated the last one counts, and an empty last value leaves the batch
            // without a folder.
            hasFolder = !batch.folder.isEmpty();
        } else if (argument == u"--paper"_s && hasValue) {
            const std::optional<PaperSize> paper = paperSizeNamed(arguments[++index]);
            if (!paper)
                return std::nullopt;
            batch.options.paper = *paper;
        } else if (argument == u"--generations"_s && hasValue) {
            bool isNumber = false;
            batch.options.generations = arguments[++index].toInt(&isNumber);
            if (!isNumber || !isSupportedGenerationCount(batch.options.generations))
                return std::nullopt;
        } else if (const std::optional<qint64> id = animalIdIn(argument)) {
            // Repeated ids are kept, so an animal named twice is exported twice.
            batch.animalIds.append(*id);
        } else {
            return std::nullopt;
        }
    }
    if (!hasFolder || batch.animalIds.isEmpty())
        return std::nullopt;
    return batch;
}

// Takes its arguments by value, since a coroutine's reference parameters could dangle after a
// suspension. Failures leave as exceptions, so the only value returned is success.
QCoro::Task<int> exportOne(QString database, qint64 animalId, QString output)
{
    auto exporting = exportPedigree(database, animalId, output);
    co_await std::move(exporting);
    co_return toolSucceeded;
}

// Prints each path as its file is written and the failures together at the end. A single failure
// makes the result toolFailed, even though the other animals have their files.
QCoro::Task<int> exportBatch(Batch batch)
{
    // Started outside the co_await: GCC 12 destroys a lambda inside one twice.
    QCoro::Task<QList<ExportFailure>> exporting =
        exportPedigrees(batch.database, batch.animalIds, batch.folder, batch.options,
                        [](const QString &path) { say(path); });
    const QList<ExportFailure> failures = co_await std::move(exporting);
    for (const ExportFailure &failure : failures)
        complain(u"%1: animal %2: %3"_s.arg(program).arg(failure.animalId).arg(failure.reason));
    co_return failures.isEmpty() ? toolSucceeded : toolFailed;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    // --out anywhere selects the batch form for good: DB 7 --out has three arguments, yet it ends
    // at the usage text and is not tried as the single form.
    if (arguments.contains(u"--out"_s)) {
        const std::optional<Batch> batch = batchFrom(arguments);
        if (batch)
            return runTool(program, [&] { return exportBatch(*batch); });
    } else if (arguments.size() == 3) {
        if (const std::optional<qint64> animalId = animalIdIn(arguments[1]))
            return runTool(program,
                           [&] { return exportOne(arguments[0], *animalId, arguments[2]); });
    }
    std::fprintf(stderr, "Usage: kestrova-pedigree DATABASE ANIMAL_ID OUTPUT.pdf\n"
                         "       kestrova-pedigree DATABASE ID [ID...] --out FOLDER "
                         "[--paper letter|a4] [--generations 3|4|5]\n");
    return toolMisused;
}
