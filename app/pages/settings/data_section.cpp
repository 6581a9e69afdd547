/*
 * Shows where the register lies, its size, its animal count and the last backup, and runs backup,
 * restore, CSV export and CSV import from four buttons. Each action is a detached coroutine that
 * follows one path: leave if busy, get the platform's dialog, ask for a file, do the work through
 * whileBusy, then report in a transient message. setBusy is the one place that locks the buttons
 * and shows the status. Progress travels from the work to the bar through a shared atomic number
 * that a timer polls. The section may be deleted during a wait, which the QPointer checks guard
 * against.
 */
#include "data_section.h"

#include "csv_export_work.h"

#include "pages/csv_import/csv_import_dialog.h"

#include "backup/backup_check.h"
#include "backup/backup_creator.h"
#include "backup/backup_restorer.h"
#include "backup/counts_text.h"
#include "csv/csv_error.h"
#include "database/off_thread.h"
#include "database/register_exchange.h"
#include "database/database_helper.h"
#include "platform/clock.h"
#include "platform/file_picker.h"
#include "platform/file_saver.h"
#include "platform/platform_services.h"
#include "platform/standard_folders.h"
#include "text/count_text.h"
#include "toolkit/button.h"
#include "toolkit/detached_task.h"
#include "toolkit/modal_dialog.h"
#include "toolkit/page_work.h"
#include "toolkit/transient_messages.h"
#include "toolkit/typography.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QSettings>
#include <QVBoxLayout>

#include <optional>

namespace {

const QString lastBackupKey = QStringLiteral("backup/lastBackup");
const QString backupFilter = QStringLiteral("Kestrova backups (*.zip)");

// Kept with this computer's settings, not in the register: a restored register would carry
// the time of another computer's backup.
QDateTime lastBackup()
{
    // With no backup recorded the value is an invalid QDateTime, which showLastBackup turns into
    // "Never".
    return QSettings(QStringLiteral("Kestrova"), QStringLiteral("Kestrova"))
        .value(lastBackupKey)
        .toDateTime();
}

// Expects UTC, as backUpRegister passes it; showLastBackup converts to local time for display.
void setLastBackup(const QDateTime &time)
{
    QSettings(QStringLiteral("Kestrova"), QStringLiteral("Kestrova")).setValue(lastBackupKey, time);
}

// Empty when the platform offers no standard folders.
QString documentsFolder()
{
    StandardFolders *folders = PlatformServices::standardFolders();
    return folders ? folders->documentsFolder() : QString();
}

// A file in the documents folder named with today's date ("%1" in name), so that one day's file
// is not offered to replace another day's.
QString datedInDocuments(const QString &name)
{
    // The local date, so the name carries the day the user sees on the calendar. Year first makes
    // the files sort by age when sorted by name.
    const QDate today = Clock::current().now().toLocalTime().date();
    return QDir(documentsFolder()).filePath(name.arg(today.toString(QStringLiteral("yyyy-MM-dd"))));
}

// Makes the archive and then records the time. The path and the report are taken by value, since a
// coroutine outlives the call that started it.
QCoro::Task<BackupSummary> backUpRegister(DatabaseHelper &helper, QString archive,
                                          ProgressMeter::Report report)
{
    const Database database = co_await helper.db();
    // Tasks are made outside co_await: GCC 12 destroys temporaries inside one twice.
    auto made = createBackup(database, archive, report);
    BackupSummary summary = co_await std::move(made);
    // Reached only when createBackup has succeeded; a failure throws at the wait above and leaves
    // the earlier time in place.
    setLastBackup(Clock::current().now().toUTC());
    co_return summary;
}

// What the confirmation of a restore shows: the backup, checked, and the current register.
struct RestoreChoice
{
    VerifiedBackup backup;
    RegisterCounts current;
};

// Only reads. A backup that does not pass verifyBackup throws before the current register is
// counted, so no confirmation is shown for it.
QCoro::Task<RestoreChoice> checkBeforeRestore(DatabaseHelper &helper, QString archive,
                                              ProgressMeter::Report report)
{
    auto verified = verifyBackup(archive, report);
    VerifiedBackup backup = co_await std::move(verified);
    const RegisterCounts current = co_await helper.registerCounts();
    co_return RestoreChoice{std::move(backup), current};
}

QCoro::Task<RestoreSummary> restoreRegister(DatabaseHelper &helper, QString archive,
                                            ProgressMeter::Report report)
{
    const Database database = co_await helper.db();
    RestoreOptions options;
    options.progress = report;
    // The third argument places the photos in the animal_images folder within the documents
    // folder.
    auto restored =
        restoreBackup(database, archive,
                      QDir(documentsFolder()).filePath(QStringLiteral("animal_images")), options);
    co_return co_await std::move(restored);
}

// Where the register lies and how many animals it holds; each stays unknown when it cannot be
// read, and the buttons report the failure when pressed.
struct RegisterDetails
{
    std::optional<QString> location;
    std::optional<qint64> animals;
};

// Both reads go through attempt, so a failure comes back as an outcome to test and the details
// that could be read are still shown.
QCoro::Task<RegisterDetails> readDetails(DatabaseHelper &database)
{
    RegisterDetails details;
    auto opened = attempt(database.db());
    WorkOutcome<Database> open = co_await std::move(opened);
    // Without an open database there is nothing to count either, so both details stay unknown.
    if (open.hasFailed())
        co_return details;
    details.location = open.value().path();
    auto counted = attempt(database.registerCounts());
    WorkOutcome<RegisterCounts> counts = co_await std::move(counted);
    // A failed count leaves only the animals unknown; the location found above is kept.
    if (!counts.hasFailed())
        details.animals = counts.value().animals;
    co_return details;
}

// What the import dialog starts from: the file, and the register it is checked against.
struct ImportSource
{
    QByteArray bytes;
    RegisterSnapshot snapshot;
};

// Reads the file first and the register second, so an unreadable file ends the import before a
// snapshot is taken.
QCoro::Task<ImportSource> readForImport(DatabaseHelper &database, QString path)
{
    auto reading = offThread([path] {
        // Opened and read on the worker, so a slow disk does not hold up the window. The error
        // text is taken there too, while the QFile still exists.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw CsvError(QStringLiteral("cannot read %1: %2")
                               .arg(QDir::toNativeSeparators(path), file.errorString()));
        return file.readAll();
    });
    QByteArray bytes = co_await std::move(reading);
    auto read = readRegisterSnapshot(database);
    RegisterSnapshot snapshot = co_await std::move(read);
    co_return ImportSource{std::move(bytes), std::move(snapshot)};
}

// The text can be selected, so that a path can be copied, and it wraps because a path may be
// longer than the section is wide.
QLabel *valueLabel(const char *name)
{
    auto *label = new QLabel;
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

// The platform's dialogs, or none after saying so after errorPrefix ("Error backing up: ").
FileSaver *availableSaver(QWidget *page, const QString &errorPrefix)
{
    FileSaver *saver = PlatformServices::fileSaver();
    if (!saver)
        showTransientMessage(page, errorPrefix + QStringLiteral("the save dialog is not available"));
    return saver;
}

// Works as availableSaver does: null means the user has already been told, so the caller simply
// returns.
FilePicker *availablePicker(QWidget *page, const QString &errorPrefix)
{
    FilePicker *picker = PlatformServices::filePicker();
    if (!picker)
        showTransientMessage(page, errorPrefix + QStringLiteral("the open dialog is not available"));
    return picker;
}

} // namespace

// The labels, the bar and the buttons are made without a parent in the initialiser list; adding
// them to the layouts below gives them to this section, which then deletes them.
DataSection::DataSection(DatabaseHelper &database, QWidget *parent)
    : QWidget(parent), m_database(database), m_locationLabel(valueLabel("databaseLocationLabel")),
      m_sizeLabel(valueLabel("databaseSizeLabel")), m_animalsLabel(valueLabel("animalCountLabel")),
      m_lastBackupLabel(valueLabel("lastBackupLabel")),
      m_statusLabel(valueLabel("backupStatusLabel")), m_progressBar(new QProgressBar),
      m_backUpButton(new Button(QStringLiteral("Back Up…"), Button::Kind::Tonal)),
      m_restoreButton(new Button(QStringLiteral("Restore…"), Button::Kind::Outlined)),
      m_exportButton(new Button(QStringLiteral("Export…"), Button::Kind::Outlined)),
      m_importButton(new Button(QStringLiteral("Import…"), Button::Kind::Outlined)),
      m_progress(std::make_shared<std::atomic<int>>(0))
{
    setObjectName(QStringLiteral("dataSection"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto *heading = new QLabel(QStringLiteral("Data"));
    QFont headingFont = Typography::font(Typography::Role::TitleLarge);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    layout->addWidget(heading);

    auto *facts = new QGridLayout;
    facts->setHorizontalSpacing(16);
    facts->setColumnStretch(1, 1);
    // The order here is the order of the rows on the page.
    const std::pair<const char *, QLabel *> rows[] = {{"Database", m_locationLabel},
                                                      {"Size", m_sizeLabel},
                                                      {"Animals", m_animalsLabel},
                                                      {"Last backup", m_lastBackupLabel}};
    int row = 0;
    for (const auto &[title, label] : rows) {
        auto *caption = new QLabel(QLatin1String(title));
        caption->setFont(Typography::font(Typography::Role::TitleSmall));
        facts->addWidget(caption, row, 0, Qt::AlignTop);
        // The row number goes up only here, after the caption has used it, so both land on the
        // same row.
        facts->addWidget(label, row++, 1);
    }
    layout->addLayout(facts);

    m_backUpButton->setObjectName(QStringLiteral("backUpButton"));
    m_restoreButton->setObjectName(QStringLiteral("restoreButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_backUpButton);
    buttons->addWidget(m_restoreButton);
    m_exportButton->setObjectName(QStringLiteral("exportCsvButton"));
    buttons->addWidget(m_exportButton);
    m_importButton->setObjectName(QStringLiteral("importCsvButton"));
    buttons->addWidget(m_importButton);
    buttons->addStretch();
    layout->addLayout(buttons);

    m_progressBar->setObjectName(QStringLiteral("backupProgressBar"));
    // Thousandths, matching what progressReport stores: a share of 0.25 becomes 250.
    m_progressBar->setRange(0, 1000);
    m_progressBar->setTextVisible(false);
    m_progressBar->hide();
    m_statusLabel->hide();
    layout->addWidget(m_statusLabel);
    layout->addWidget(m_progressBar);

    // The bar is fed by polling ten times a second, so the thread doing the work writes only a
    // number and never touches a widget.
    m_progressTimer.setInterval(100);
    connect(&m_progressTimer, &QTimer::timeout, this,
            [this] { m_progressBar->setValue(m_progress->load()); });
    connect(m_backUpButton, &QPushButton::clicked, this,
            [this] { runDetached(_backUp(), QStringLiteral("Backing up")); });
    connect(m_restoreButton, &QPushButton::clicked, this,
            [this] { runDetached(_restore(), QStringLiteral("Restoring")); });
    connect(m_exportButton, &QPushButton::clicked, this,
            [this] { runDetached(_exportCsv(), QStringLiteral("Exporting the animals")); });
    connect(m_importButton, &QPushButton::clicked, this,
            [this] { runDetached(_importCsv(), QStringLiteral("Importing animals")); });

    // Read from the settings at once, while the other three facts wait for the database.
    showLastBackup();
    runDetached(_loadInfo(), QStringLiteral("Reading the database's details"));
}

// Runs at creation and again after a restore or an import, the two actions here that change the
// register. readDetails reports failures as unknown values, so there is no error to show.
QCoro::Task<> DataSection::_loadInfo()
{
    QPointer self(this);
    const RegisterDetails details = co_await readDetails(m_database);
    if (!self)
        co_return;
    const QString unknown = QStringLiteral("Unknown");
    const std::optional<QString> &location = details.location;
    m_locationLabel->setText(location ? QDir::toNativeSeparators(*location) : unknown);
    // The size is that of the file at the location, so it is unknown whenever the location is.
    m_sizeLabel->setText(location ? QLocale().formattedDataSize(QFileInfo(*location).size())
                                  : unknown);
    m_animalsLabel->setText(details.animals ? QString::number(*details.animals) : unknown);
}

// The button is disabled during other work; the test of m_isBusy also stops a click that was
// already on its way.
QCoro::Task<> DataSection::_backUp()
{
    if (m_isBusy)
        co_return;
    QPointer self(this);
    FileSaver *saver = availableSaver(this, QStringLiteral("Error backing up: "));
    if (!saver)
        co_return;
    const QString suggested = datedInDocuments(QStringLiteral("kestrova-backup-%1.zip"));
    // Made before the await: GCC 12 cannot keep a braced list across one.
    const QStringList filters{backupFilter};
    const std::optional<QString> archive =
        co_await saver->saveFile(this, QStringLiteral("Back Up"), suggested, filters);
    // No file means that the dialog was cancelled, which needs no message. The QPointer is tested
    // first, since the section may have gone while the dialog was open.
    if (!self || !archive)
        co_return;

    auto made = whileBusy(this, QStringLiteral("Error backing up: "),
                          backUpRegister(m_database, *archive, progressReport()),
                          busyShowing(QStringLiteral("Backing up…")));
    // An empty summary means there is no finished backup to report, so the label and the message
    // below are left alone.
    const std::optional<BackupSummary> summary = co_await std::move(made);
    if (!summary)
        co_return;
    // backUpRegister has stored the new time by now, so reading the settings again is enough.
    showLastBackup();
    QString message = QStringLiteral("Backup saved to: ") + QDir::toNativeSeparators(*archive);
    // Missing photos do not fail the backup, so they are added to the message of success. The verb
    // is passed to countOf with the noun, so that both agree with the number.
    if (summary->missingPhotos > 0)
        message += QStringLiteral(" (%1 missing)")
                       .arg(countOf(summary->missingPhotos, u"photo was", u"photos were"));
    showTransientMessage(this, message);
}

// Works in two busy stages with a question between them: the backup is checked and both registers
// are counted, the user compares the counts, and only a yes lets restoreRegister replace anything.
QCoro::Task<> DataSection::_restore()
{
    if (m_isBusy)
        co_return;
    QPointer self(this);
    FilePicker *picker = availablePicker(this, QStringLiteral("Error restoring backup: "));
    if (!picker)
        co_return;
    const QList<FileFilter> filters{
        FileFilter{QStringLiteral("Kestrova backups"), {QStringLiteral("*.zip")}}};
    const std::optional<QString> archive =
        co_await picker->pickFile(this, QStringLiteral("Restore from Backup"), filters);
    if (!self || !archive)
        co_return;

    auto checked = whileBusy(this, QStringLiteral("Error restoring backup: "),
                             checkBeforeRestore(m_database, *archive, progressReport()),
                             busyShowing(QStringLiteral("Checking the backup…")));
    const std::optional<RestoreChoice> choice = co_await std::move(checked);
    // Without a checked backup the question is never asked.
    if (!choice)
        co_return;

    auto *dialog = new ModalDialog(this);
    dialog->setObjectName(QStringLiteral("restoreDialog"));
    dialog->setTitle(QStringLiteral("Restore Backup?"));
    // The three texts go in with one arg call, so a percent sign and digit inside one of them
    // would not be taken for a place to fill.
    dialog->setText(
        QStringLiteral("Backup of %1:\n%2\n\nCurrent register:\n%3\n\nThe current register will "
                       "be replaced. A copy of its database is kept beside it.")
            .arg(QLocale().toString(choice->backup.manifest.createdAt.toLocalTime(),
                                    QLocale::ShortFormat),
                 countsText(choice->backup.counts), countsText(choice->current)));
    dialog->addAnswerButton(QStringLiteral("Cancel"), false);
    dialog->addAnswerButton(QStringLiteral("Restore"), true, Button::Kind::Danger);
    auto answered = dialog->exec();
    const std::optional<QVariant> answer = co_await std::move(answered);
    // Going on takes an explicit true: Cancel answers false, and a dialog closed without an answer
    // gives an empty optional.
    if (!self || !answer || !answer->toBool())
        co_return;

    auto restored = whileBusy(this, QStringLiteral("Error restoring backup: "),
                              restoreRegister(m_database, *archive, progressReport()),
                              busyShowing(QStringLiteral("Restoring…")));
    const std::optional<RestoreSummary> summary = co_await std::move(restored);
    if (!summary)
        co_return;
    // Sent before this section reads its own details again, so what others hold of the old
    // register can be renewed first. The last backup is not reread, as a restore does not alter
    // it.
    emit registerReplaced();
    runDetached(_loadInfo(), QStringLiteral("Reading the database's details"));
    showTransientMessage(this, QStringLiteral("Backup restored: %1")
                                   .arg(countOf(summary->counts.animals, u"animal", u"animals")));
}

// The function is called at each export, not here, so it gives the search text of that moment.
// Without one the whole register is exported.
void DataSection::setListSearchText(std::function<QString()> searchText)
{
    m_listSearchText = std::move(searchText);
}

// The two layers of the result answer different questions. An empty outer optional means
// cancelled; a filled outer one with an empty inner one means every animal; a text inside means
// only the animals whose names contain it.
QCoro::Task<std::optional<std::optional<QString>>> DataSection::chooseAnimalsToExport()
{
    const QString filter = m_listSearchText ? m_listSearchText() : QString();
    // With no search text both choices would give the same file, so the question is skipped and
    // every animal is taken.
    if (filter.isEmpty())
        co_return std::optional<QString>();
    enum Choice
    {
        Every,
        Shown,
    };
    auto *dialog = new ModalDialog(this);
    dialog->setObjectName(QStringLiteral("exportChoiceDialog"));
    dialog->setTitle(QStringLiteral("Export Animals"));
    dialog->setText(QStringLiteral("The animal list shows the animals whose name contains "
                                   "\"%1\". Export only those, or every animal?")
                        .arg(filter));
    dialog->addAnswerButton(QStringLiteral("Cancel"), QVariant());
    dialog->addAnswerButton(QStringLiteral("Every Animal"), Every)
        ->setObjectName(QStringLiteral("exportEveryButton"));
    dialog->addAnswerButton(QStringLiteral("Only Those Shown"), Shown, Button::Kind::Filled)
        ->setObjectName(QStringLiteral("exportShownButton"));
    const std::optional<QVariant> answer = co_await dialog->exec();
    // Must come before toInt(): Cancel's invalid QVariant would convert to 0, which is also the
    // value of Every.
    if (!answer || !answer->isValid())
        co_return std::nullopt;
    // Both branches make an inner optional, so nullopt here means every animal, unlike the nullopt
    // above, which means cancelled.
    co_return answer->toInt() == Shown ? std::optional(filter) : std::nullopt;
}

// Asks which animals before asking where to save, so cancelling the first question never opens the
// save dialog.
QCoro::Task<> DataSection::_exportCsv()
{
    if (m_isBusy)
        co_return;
    QPointer self(this);
    FileSaver *saver = availableSaver(this, QStringLiteral("Error exporting: "));
    if (!saver)
        co_return;
    auto chosen = chooseAnimalsToExport();
    const std::optional<std::optional<QString>> filter = co_await std::move(chosen);
    // Tests the outer layer only; an empty inner filter is a valid choice and goes on to the
    // export.
    if (!self || !filter)
        co_return;
    const QString suggested = datedInDocuments(QStringLiteral("kestrova-animals-%1.csv"));
    const QStringList filters{QStringLiteral("CSV files (*.csv)")};
    const std::optional<QString> file =
        co_await saver->saveFile(this, QStringLiteral("Export Animals"), suggested, filters);
    if (!self || !file)
        co_return;

    // The export does not count its progress: the bar only shows that it runs.
    m_progressBar->setRange(0, 0);
    auto exported = whileBusy(this, QStringLiteral("Error exporting: "),
                              exportRegisterCsv(m_database, *file, *filter),
                              busyShowing(QStringLiteral("Exporting…")));
    const std::optional<qsizetype> animals = co_await std::move(exported);
    if (!self)
        co_return;
    // Put back before the test for failure. Otherwise a failed export would leave the range at 0
    // to 0, and the next backup would show a bar that only moves to and fro.
    m_progressBar->setRange(0, 1000);
    if (!animals)
        co_return;
    // Both texts go in with one arg call, so a file name containing %2 is shown as it is.
    showTransientMessage(
        this, QStringLiteral("%1 exported to: %2")
                  .arg(countOf(*animals, u"animal", u"animals"), QDir::toNativeSeparators(*file)));
}

// Reads the file and a snapshot under a status, then hands both to the dialog, which yields how
// many animals it imported.
QCoro::Task<> DataSection::_importCsv()
{
    if (m_isBusy)
        co_return;
    QPointer self(this);
    FilePicker *picker = availablePicker(this, QStringLiteral("Error importing: "));
    if (!picker)
        co_return;
    const QList<FileFilter> filters{FileFilter{QStringLiteral("CSV files"),
                                               {QStringLiteral("*.csv"), QStringLiteral("*.txt")}}};
    const std::optional<QString> file =
        co_await picker->pickFile(this, QStringLiteral("Import Animals"), filters);
    if (!self || !file)
        co_return;

    auto read =
        whileBusy(this, QStringLiteral("Error importing: "), readForImport(m_database, *file),
                  busyShowing(QStringLiteral("Reading the file…")));
    // Not const, because the bytes and the snapshot are moved out of it into the dialog.
    std::optional<ImportSource> source = co_await std::move(read);
    if (!self || !source)
        co_return;
    // Given no status, so the buttons are locked for as long as the dialog is open while the label
    // and the bar stay hidden.
    setBusy(true);
    auto imported = CsvImportDialog::run(this, m_database, *file, std::move(source->bytes),
                                         std::move(source->snapshot));
    const qsizetype animals = co_await std::move(imported);
    if (!self)
        co_return;
    setBusy(false);
    // Zero means that the register did not change, so there is nothing to reread or announce.
    if (animals > 0) {
        runDetached(_loadInfo(), QStringLiteral("Reading the database's details"));
        showTransientMessage(
            this, QStringLiteral("%1 imported").arg(countOf(animals, u"animal", u"animals")));
    }
}

// Makes the callback that whileBusy uses to turn the busy state on and off. It holds a plain
// pointer to this section, so it may be called only while the section exists.
std::function<void(bool)> DataSection::busyShowing(const QString &status)
{
    return [this, status](bool busy) {
        setBusy(busy, status);
    };
}

ProgressMeter::Report DataSection::progressReport() const
{
    // Captures the shared number and not this section, so work that goes on after the section is
    // deleted still has somewhere valid to write. A share of 0.375 is stored as 375.
    return [progress = m_progress](double share) {
        *progress = int(share * 1000);
    };
}

// Switches everything that depends on being busy together. The four buttons lock as one, so a
// restore cannot be started from here during a backup.
void DataSection::setBusy(bool busy, const QString &status)
{
    m_isBusy = busy;
    m_backUpButton->setEnabled(!busy);
    m_restoreButton->setEnabled(!busy);
    m_exportButton->setEnabled(!busy);
    m_importButton->setEnabled(!busy);
    m_statusLabel->setText(status);
    // Work without a status (an open import dialog) shows its own progress.
    m_statusLabel->setVisible(busy && !status.isEmpty());
    m_progressBar->setVisible(busy && !status.isEmpty());
    *m_progress = 0;
    // The number and the bar both return to zero before the timer starts, so a new run does not
    // open with the last run's progress.
    m_progressBar->setValue(0);
    if (busy)
        m_progressTimer.start();
    else
        m_progressTimer.stop();
}

void DataSection::showLastBackup()
{
    const QDateTime last = lastBackup();
    // Shown in the user's own time zone and date format; the stored time is UTC.
    m_lastBackupLabel->setText(last.isValid()
                                   ? QLocale().toString(last.toLocalTime(), QLocale::ShortFormat)
                                   : QStringLiteral("Never"));
}
