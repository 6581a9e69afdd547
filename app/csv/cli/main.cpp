// kestrova-csv: the register as a CSV file, and animals from one, from the command line.
//   kestrova-csv export DATABASE FILE.csv
//   kestrova-csv import FILE.csv DATABASE [--dry-run]
#include "csv/csv_error.h"
#include "csv/csv_export.h"
#include "csv/csv_import_plan.h"
#include "command_line/tool_run.h"
#include "csv/csv_reader.h"
#include "database/database_helper.h"
#include "database/register_exchange.h"
#include "database_check.h"
#include "text/count_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr char usage[] = "Usage: kestrova-csv export DATABASE FILE.csv\n"
                         "       kestrova-csv import FILE.csv DATABASE [--dry-run]\n";

// The CSV file is written last, so a failed check or read leaves an existing file at that path
// untouched. The arguments are copies because the coroutine outlives the call that starts it.
QCoro::Task<int> exportRegister(QString databaseFile, QString csvFile)
{
    checkIsKestrovaDatabase(databaseFile);
    DatabaseHelper helper(QFileInfo(databaseFile).absoluteFilePath());
    co_await checkIsUndamaged(helper, databaseFile);
    // Tasks are made outside co_await: GCC 12 destroys temporaries inside one twice.
    auto read = readRegisterSnapshot(helper);
    const RegisterSnapshot snapshot = co_await std::move(read);
    // Spreadsheets of every locale read a comma-separated file through their import; a script
    // must not write a different file on another computer.
    const RegisterCsv csv = registerCsv(snapshot, u',');
    writeCsvFile(csvFile, csv.text);
    say(u"Exported %1 to %2"_s.arg(countOf(csv.animals, u"animal", u"animals"), csvFile));
    co_return toolSucceeded;
}

CsvTable readTable(const QString &csvFile)
{
    QFile file(csvFile);
    if (!file.open(QIODevice::ReadOnly))
        throw CsvError(u"Cannot read \"%1\": %2"_s.arg(csvFile, file.errorString()));
    // The encoding is judged from the raw bytes and the separator from the decoded text, so the
    // steps cannot be swapped.
    const QByteArray bytes = file.readAll();
    const QString text = decodeCsvText(bytes, detectCsvEncoding(bytes));
    return parseCsv(text, detectCsvSeparator(text));
}

// Works in the order parse, check, plan, store. Everything that can refuse the file comes before
// storeImport, and a dry run takes the same path up to that point, so it reports the same issues.
QCoro::Task<int> importFile(QString csvFile, QString databaseFile, bool dryRun)
{
    const CsvTable table = readTable(csvFile);
    const bool exists = QFileInfo::exists(databaseFile);
    if (exists)
        checkIsKestrovaDatabase(databaseFile);
    else if (dryRun)
        throw CsvError(u"The database \"%1\" does not exist"_s.arg(databaseFile));
    // A new register is made only once the file is known to import.
    std::unique_ptr<DatabaseHelper> helper;
    // Stays empty for a database that does not exist yet; the plan is then made against a register
    // without animals.
    RegisterSnapshot snapshot;
    if (exists) {
        helper = std::make_unique<DatabaseHelper>(QFileInfo(databaseFile).absoluteFilePath());
        co_await checkIsUndamaged(*helper, databaseFile);
        auto read = readRegisterSnapshot(*helper);
        snapshot = co_await std::move(read);
    }
    const CsvImportPlan plan =
        planCsvImport(table, matchCsvHeaders(table.header), snapshot, CsvImportOptions());

    // Issues go to standard error as "file:line: kind: text", for example "animals.csv:7: skipped:
    // ...", also when the import then goes ahead.
    for (const CsvImportIssue &issue : plan.issues) {
        const QString kind = issue.kind == CsvImportIssue::Kind::Refused   ? u"refused"_s
                             : issue.kind == CsvImportIssue::Kind::Skipped ? u"skipped"_s
                                                                           : u"warning"_s;
        complain(u"%1:%2: %3: %4"_s.arg(csvFile).arg(issue.line).arg(kind, issue.text));
    }
    // One refused line stops the whole import. The exception reaches runTool, which prints it and
    // ends with toolFailed.
    if (plan.hasRefusals()) {
        throw CsvError(u"%1 refused; nothing was imported"_s.arg(
            countOf(plan.refusedLines, u"line", u"lines")));
    }
    const QString counts =
        u"%1, %2 and %3"_s.arg(countOf(plan.batch.animals.size(), u"animal", u"animals"),
                               countOf(plan.batch.breeds.size(), u"new breed", u"new breeds"),
                               countOf(plan.batch.fields.size(), u"new field", u"new fields"));
    const QString skipped =
        plan.skippedDuplicates > 0
            ? u" (%1 already in the register left out)"_s.arg(plan.skippedDuplicates)
            : QString();
    // Leaves before anything is stored; the counts come from the plan, so they are the ones a real
    // import would report.
    if (dryRun) {
        say(u"Would import %1%2 into %3"_s.arg(counts, skipped, databaseFile));
        co_return toolSucceeded;
    }
    // The helper is missing only when the database did not exist. By now the plan has no refusals,
    // so a file that cannot be imported does not leave a new register behind.
    if (!helper)
        helper = std::make_unique<DatabaseHelper>(QFileInfo(databaseFile).absoluteFilePath());
    auto stored = storeImport(*helper, plan.batch, std::make_shared<ImportControl>());
    co_await std::move(stored);
    say(u"Imported %1%2 into %3"_s.arg(counts, skipped, databaseFile));
    co_return toolSucceeded;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // Drops the program's own name, so the word export or import is at index 0.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    std::function<QCoro::Task<int>()> command;
    if (arguments.size() == 3 && arguments[0] == u"export") {
        // Captures copies, because the command runs later, from the event loop.
        command = [=] {
            return exportRegister(arguments[1], arguments[2]);
        };
    } else if ((arguments.size() == 3 || (arguments.size() == 4 && arguments[3] == u"--dry-run")) &&
               arguments[0] == u"import") {
        command = [=] {
            // A fourth argument can only be --dry-run here, as the condition above admits no
            // other, so the count alone decides.
            return importFile(arguments[1], arguments[2], arguments.size() == 4);
        };
    } else {
        // Wrong usage ends with exit code 2 before the event loop starts, which lets a script tell
        // it from a failed run.
        std::fputs(usage, stderr);
        return toolMisused;
    }
    return runTool(u"kestrova-csv"_s, command);
}
