// kestrova-backup: makes, checks and restores backups of a register from the command line.
//   kestrova-backup create DATABASE ARCHIVE
//   kestrova-backup verify ARCHIVE
//   kestrova-backup restore ARCHIVE DATABASE --photos FOLDER
#include "backup/backup_check.h"
#include "backup/backup_creator.h"
#include "backup/backup_restorer.h"
#include "backup/counts_text.h"
#include "command_line/tool_run.h"
#include "database/database_helper.h"
#include "database_check.h"
#include "text/count_text.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <functional>

namespace {

constexpr char usage[] = "Usage: kestrova-backup create DATABASE ARCHIVE\n"
                         "       kestrova-backup verify ARCHIVE\n"
                         "       kestrova-backup restore ARCHIVE DATABASE --photos FOLDER\n";

// The arguments are taken by value so that the coroutine's frame holds its own copies; references
// could dangle once the caller has moved on while the work is suspended.
QCoro::Task<int> create(QString databaseFile, QString archive)
{
    // The check gives back nothing that is used here, so it can only stop the command by throwing,
    // and it does so before a helper exists for the file.
    checkIsKestrovaDatabase(databaseFile);
    DatabaseHelper helper(QFileInfo(databaseFile).absoluteFilePath());
    const Database database = co_await helper.db();
    // Tasks are made outside co_await: GCC 12 destroys temporaries inside one twice.
    auto made = createBackup(database, archive);
    const BackupSummary summary = co_await std::move(made);
    // One arg() call with several strings fills all the places in a single pass, so a "%1" within
    // a path is left as it is.
    say(QStringLiteral("Backed up %1 and %2 to %3")
            .arg(countsText(summary.counts), countOf(summary.photos, u"photo", u"photos"),
                 archive));
    // Missing photos are told but do not fail the command: it still ends with toolSucceeded.
    if (summary.missingPhotos > 0)
        say(QStringLiteral("%1 named in the register %2 missing and %3 not in the backup")
                .arg(countOf(summary.missingPhotos, u"photo", u"photos"),
                     QStringView(summary.missingPhotos == 1 ? u"was" : u"were"),
                     QStringView(summary.missingPhotos == 1 ? u"is" : u"are")));
    co_return toolSucceeded;
}

QCoro::Task<int> verify(QString archive)
{
    auto verified = verifyBackup(archive);
    const VerifiedBackup backup = co_await std::move(verified);
    // One entry of the manifest's list is not counted as a photo, so 13 entries are told as 12
    // photos.
    say(QStringLiteral("%1 is sound: %2 and %3, made %4")
            .arg(archive, countsText(backup.counts),
                 countOf(backup.manifest.files.size() - 1, u"photo", u"photos"),
                 backup.manifest.createdAt.toLocalTime().toString(Qt::ISODate)));
    co_return toolSucceeded;
}

QCoro::Task<int> restore(QString archive, QString databaseFile, QString photosFolder)
{
    // The target may be a file that does not exist yet, and then there is nothing to check; an
    // existing one must pass before it is opened for replacement.
    if (QFileInfo::exists(databaseFile))
        checkIsKestrovaDatabase(databaseFile);
    DatabaseHelper helper(QFileInfo(databaseFile).absoluteFilePath());
    const Database database = co_await helper.db();
    auto restored = restoreBackup(database, archive, photosFolder);
    const RestoreSummary summary = co_await std::move(restored);
    // Photos kept count as restored too: 5 copied and 2 already in the folder are told as 7
    // photos.
    say(QStringLiteral("Restored %1 and %2 into %3; the previous database is kept as %4")
            .arg(countsText(summary.counts),
                 countOf(summary.photosCopied + summary.photosKept, u"photo", u"photos"),
                 databaseFile, summary.previousDatabase));
    co_return toolSucceeded;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    std::function<QCoro::Task<int>()> command;
    // The sizes count the command word but not the program's name, which mid(1) took off. The
    // order is fixed: for restore, --photos must be the fourth word.
    if (arguments.size() == 3 && arguments[0] == QLatin1String("create")) {
        // The lambda is not a coroutine itself: create copies the strings into its own frame, so
        // the task does not depend on the captures.
        command = [=] {
            return create(arguments[1], arguments[2]);
        };
    } else if (arguments.size() == 2 && arguments[0] == QLatin1String("verify")) {
        command = [=] {
            return verify(arguments[1]);
        };
    } else if (arguments.size() == 5 && arguments[0] == QLatin1String("restore") &&
               arguments[3] == QLatin1String("--photos")) {
        command = [=] {
            return restore(arguments[1], arguments[2], arguments[4]);
        };
    } else {
        std::fputs(usage, stderr);
        return toolMisused;
    }
    // The command is handed over as a function, so no task is made, and no work begins, until it
    // is called.
    return runTool(QStringLiteral("kestrova-backup"), command);
}
