/*
 * Backs up and restores the register through the settings page's own buttons, with real archives
 * in a temporary folder. The file dialogs, standard folders and clock are replaced once for all
 * tests, and the dialog doubles share one Answers object with them: a test sets the path a dialog
 * will give, clicks, then reads what was asked. Before a test, init puts back the same two
 * animals, breeder name and photo and an empty Documents folder. Outcomes are read from the page's
 * labels and messages, from the stored settings, and from the files and rows themselves.
 */
#include "pages/settings/data_section.h"
#include "pages/settings/settings_page.h"

#include "backup/backup_check.h"
#include "backup/backup_creator.h"
#include "database/database_factory.h"
#include "database/database_helper.h"
#include "platform/clock.h"
#include "platform/file_picker.h"
#include "platform/file_saver.h"
#include "platform/platform_services.h"
#include "platform/standard_folders.h"
#include "database/sqlite_connection.h"
#include "toolkit/modal_dialog.h"
#include "toolkit/outlined_text_field.h"
#include "toolkit/transient_messages.h"

#include "database_fixture.h"
#include "worker_gate.h"

#include "folders_double.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The system's dialogs as the user would answer them: the next answer is set by the test.
struct Answers
{
    // An empty optional stands for a cancelled dialog. That is also what init leaves behind, so a
    // test that wants a file must set its path before it clicks.
    std::optional<QString> savePath;
    std::optional<QString> openPath;
    QString suggestedPath;
    int dialogs = 0;
};

class SaverDouble final : public FileSaver
{
public:
    explicit SaverDouble(Answers &answers) : _answers(answers) {}
    // There is no co_await in it and a QCoro task starts running when called, so the answer is
    // ready at once. That lets the tests check the dialog count right after the click, without
    // waiting.
    QCoro::Task<std::optional<QString>> saveFile(QWidget *, QString, QString suggestedPath,
                                                 QStringList) override
    {
        ++_answers.dialogs;
        _answers.suggestedPath = suggestedPath;
        // A copy: QCoro 0.8 moves from an lvalue given to co_return.
        co_return std::optional<QString>(_answers.savePath);
    }

private:
    Answers &_answers;
};

class PickerDouble final : public FilePicker
{
public:
    explicit PickerDouble(Answers &answers) : _answers(answers) {}
    QCoro::Task<std::optional<QString>> pickFile(QWidget *, QString, QList<FileFilter>) override
    {
        // Shares its counter with the save dialog, so the number covers both kinds.
        ++_answers.dialogs;
        co_return std::optional<QString>(_answers.openPath);
    }

private:
    Answers &_answers;
};

class FixedClock final : public Clock
{
public:
    // Without a time zone argument this is local time, so the date part stays 2026-03-07 wherever
    // the tests run.
    QDateTime now() const override { return QDateTime({2026, 3, 7}, {21, 45}); }
};

QString labelText(QWidget *page, const char *name)
{
    return page->findChild<QLabel *>(QLatin1String(name))->text();
}

void click(QWidget *page, const char *name)
{
    QTest::mouseClick(page->findChild<QPushButton *>(QLatin1String(name)), Qt::LeftButton);
}

// Finds a button by its visible text, so it depends on the dialog being in English. Gives null
// when no button has that text.
QPushButton *dialogButton(ModalDialog *dialog, const QString &text)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

QStringList animalNames()
{
    QStringList names;
    // Sorted by id so that comparisons such as Rex before Bella do not hang on the order in which
    // SQLite happens to return rows.
    for (const RowMap &row : select(QStringLiteral("SELECT name FROM Animals ORDER BY id")))
        names << valueText(row, QStringLiteral("name"));
    return names;
}

} // namespace

class TestSettingsBackup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void backUpSavesWhereTheUserChoseAndShowsProgress();
    void leavingThePageDuringABackupFinishesIt();
    void cancellingTheSaveDialogDoesNothing();
    void restoreAsksWithBothRegistersThenReplacesIt();
    void damagedBackupIsRefusedBeforeAnyQuestion();

private:
    std::unique_ptr<SettingsPage> openPage();
    QString path(const QString &name) const { return _folder.filePath(name); }

    QTemporaryDir _folder;
    Answers _answers;
};

void TestSettingsBackup::initTestCase()
{
    // Points QStandardPaths at separate test locations, so paths looked up there are not the
    // user's own. It comes first so that nothing below looks up a path before the switch.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(_folder.isValid());
    openDatabaseIn(path(QStringLiteral("databases")));
    PlatformServices::setFileSaver(std::make_unique<SaverDouble>(_answers));
    PlatformServices::setFilePicker(std::make_unique<PickerDouble>(_answers));
    PlatformServices::setStandardFolders(
        std::make_unique<FoldersDouble>(path("Documents"), path("Documents") + "/support"));
    Clock::setCurrent(std::make_unique<FixedClock>());
}

void TestSettingsBackup::init()
{
    // This setting lives outside the temporary folder and outlasts a test. A time left over would
    // spoil the "Never" label, and would let leavingThePageDuringABackupFinishesIt pass its wait
    // before its own backup had stored anything.
    QSettings(QStringLiteral("Kestrova"), QStringLiteral("Kestrova"))
        .remove(QStringLiteral("backup/lastBackup"));
    // Assigned in place, because both dialog doubles hold a reference to this very object.
    _answers = {};
    // Archives and restored photos from earlier tests lie in here, and
    // cancellingTheSaveDialogDoesNothing expects to find no file at all.
    QDir(path(QStringLiteral("Documents"))).removeRecursively();
    QDir().mkpath(path(QStringLiteral("Documents")));
    QDir().mkpath(path(QStringLiteral("photos")));
    QFile photo(path(QStringLiteral("photos/rex.jpg")));
    QVERIFY(photo.open(QIODevice::WriteOnly));
    // Four bytes repeated 4096 times, 16384 in all: known content that the restored copy is
    // compared with byte for byte.
    photo.write(QByteArray("REX-").repeated(4096));
    photo.close();
    execute(QStringLiteral("DELETE FROM Animals"));
    execute(QStringLiteral("DELETE FROM BreederSettings"));
    execute(QStringLiteral("INSERT INTO BreederSettings (breederName) VALUES ('Hill Kennel')"));
    // Rex has a photo and Bella has none, so a backup of this state counts two animals and one
    // photo.
    execute(QStringLiteral(
                "INSERT INTO Animals (name, sex, dateOfBirth, sireId, damId, photoPath) VALUES"
                " ('Rex', 'm', '2020-01-01T00:00:00.000', 0, 0, ?),"
                " ('Bella', 'f', '2021-01-01T00:00:00.000', 0, 0, NULL)"),
            {path(QStringLiteral("photos/rex.jpg"))});
}

// Waits up to ten seconds for the page to finish loading, so that the tests start from the
// register's values and not from a half-filled page. Rows changed by SQL must therefore be in
// place before this is called, as with "Changed Kennel" in the restore test.
std::unique_ptr<SettingsPage> TestSettingsBackup::openPage()
{
    auto page = std::make_unique<SettingsPage>(testDatabase());
    page->resize(600, 1000);
    page->show();
    TransientMessages::of(page.get())->setTimeScale(0.01);
    (void)QTest::qWaitFor([&] { return !page->isLoading(); }, 10000);
    return page;
}

void TestSettingsBackup::backUpSavesWhereTheUserChoseAndShowsProgress()
{
    // A photo gone from its folder is left out of the backup, and the message says so.
    execute(QStringLiteral("UPDATE Animals SET photoPath = ? WHERE name = 'Bella'"),
            {path(QStringLiteral("photos/gone.jpg"))});
    auto page = openPage();
    const QString database = resultOf(testDatabase().db()).path();
    QTRY_COMPARE(labelText(page.get(), "animalCountLabel"), QStringLiteral("2"));
    QCOMPARE(labelText(page.get(), "databaseLocationLabel"), QDir::toNativeSeparators(database));
    QCOMPARE(labelText(page.get(), "lastBackupLabel"), QStringLiteral("Never"));
    // Set up before the click, since a spy records just the signals sent after it was made.
    QSignalSpy shown(TransientMessages::of(page.get()), &TransientMessages::messageShown);

    _answers.savePath = path(QStringLiteral("Documents/night.zip"));
    // The database worker is held up, so the backup is surely still running when looked at.
    WorkerGate gate;
    click(page.get(), "backUpButton");

    QCOMPARE(_answers.dialogs, 1);
    // The folder comes from the standard folders double and the date from FixedClock. The user's
    // answer is another name, night.zip, so the test also shows that the suggestion is not simply
    // used.
    QCOMPARE(_answers.suggestedPath,
             path(QStringLiteral("Documents/kestrova-backup-2026-03-07.zip")));
    // While the work runs the bar shows and neither button starts a second run.
    auto *section = page->findChild<DataSection *>();
    QVERIFY(section->isBusy());
    QVERIFY(page->findChild<QProgressBar *>(QStringLiteral("backupProgressBar"))->isVisible());
    QVERIFY(!page->findChild<QPushButton *>(QStringLiteral("backUpButton"))->isEnabled());
    QVERIFY(!page->findChild<QPushButton *>(QStringLiteral("restoreButton"))->isEnabled());
    // Must come before the wait below: with the worker still held, the backup could not finish and
    // the message would not appear.
    gate.open();

    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 10000);
    QCOMPARE(shown.at(0).at(0).toString(),
             QStringLiteral("Backup saved to: ") +
                 QDir::toNativeSeparators(path(QStringLiteral("Documents/night.zip"))) +
                 QStringLiteral(" (1 photo was missing)"));
    // From here on nothing is polled, so by the time the message is shown the page must have left
    // its busy state, hidden the bar and stored the time of the backup.
    QVERIFY(!section->isBusy());
    QVERIFY(!page->findChild<QProgressBar *>(QStringLiteral("backupProgressBar"))->isVisible());
    QVERIFY(page->findChild<QPushButton *>(QStringLiteral("restoreButton"))->isEnabled());

    QCOMPARE(QSettings(QStringLiteral("Kestrova"), QStringLiteral("Kestrova"))
                 .value(QStringLiteral("backup/lastBackup"))
                 .toDateTime(),
             QDateTime({2026, 3, 7}, {21, 45}));
    QCOMPARE(labelText(page.get(), "lastBackupLabel"),
             QLocale().toString(QDateTime({2026, 3, 7}, {21, 45}), QLocale::ShortFormat));
    const VerifiedBackup backup =
        resultOf(verifyBackup(path(QStringLiteral("Documents/night.zip"))));
    // Bella is still counted although her photo file was missing: a lost photo does not cost the
    // animal its place in the backup.
    QCOMPARE(backup.counts.animals, 2);
    QCOMPARE(backup.manifest.files.size(), 2);
}

void TestSettingsBackup::leavingThePageDuringABackupFinishesIt()
{
    auto page = openPage();
    _answers.savePath = path(QStringLiteral("Documents/left.zip"));
    {
        // The inner block sets the order: the page is destroyed while the worker is held, and the
        // gate goes after it at the closing brace. Without the gate the backup might be done
        // before the page is gone, and the test would prove nothing.
        WorkerGate gate;
        click(page.get(), "backUpButton");
        QVERIFY(page->findChild<DataSection *>()->isBusy());
        page.reset();
    }
    // With the page gone there is no message to wait for, so the file and the stored time are
    // polled instead. The archive is verified last, because a file can exist before it is
    // completely written.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path(QStringLiteral("Documents/left.zip"))), 10000);
    QTRY_VERIFY(QSettings(QStringLiteral("Kestrova"), QStringLiteral("Kestrova"))
                    .value(QStringLiteral("backup/lastBackup"))
                    .toDateTime()
                    .isValid());
    QCOMPARE(resultOf(verifyBackup(path(QStringLiteral("Documents/left.zip")))).counts.animals, 2);
}

void TestSettingsBackup::cancellingTheSaveDialogDoesNothing()
{
    auto page = openPage();
    QSignalSpy shown(TransientMessages::of(page.get()), &TransientMessages::messageShown);
    // No savePath was set, so the dialog answers as cancelled within the click. The count of 1
    // shows that it did open, which keeps the checks below from passing because nothing happened.
    click(page.get(), "backUpButton");
    QCOMPARE(_answers.dialogs, 1);
    QVERIFY(!page->findChild<DataSection *>()->isBusy());
    QCOMPARE(shown.count(), 0);
    QCOMPARE(QDir(path(QStringLiteral("Documents"))).entryList(QDir::Files), QStringList());
}

void TestSettingsBackup::restoreAsksWithBothRegistersThenReplacesIt()
{
    const QString archive = path(QStringLiteral("kept.zip"));
    QFile::remove(archive);
    // Made from the state init set up, before the rows are changed, so the backup holds Rex, Bella
    // and "Hill Kennel" while the register goes on to hold Newcomer and "Changed Kennel". Each
    // later check can thus tell the two apart.
    const BackupSummary made = resultOf(createBackup(resultOf(testDatabase().db()), archive));
    QCOMPARE(made.photos, 1);
    execute(QStringLiteral("DELETE FROM Animals"));
    execute(QStringLiteral("INSERT INTO Animals (name, sex, dateOfBirth, sireId, damId) VALUES"
                           " ('Newcomer', 'u', '2024-01-01T00:00:00.000', 0, 0)"));
    execute(QStringLiteral("UPDATE BreederSettings SET breederName = 'Changed Kennel'"));

    auto page = openPage();
    auto *name = page->findChild<OutlinedTextField *>(QStringLiteral("breederNameField"));
    QCOMPARE(name->text(), QStringLiteral("Changed Kennel"));
    QSignalSpy shown(TransientMessages::of(page.get()), &TransientMessages::messageShown);
    _answers.openPath = archive;

    // "Cancel" keeps the register as it is.
    click(page.get(), "restoreButton");
    ModalDialog *dialog = nullptr;
    // The assignment is repeated until the dialog is found, and the pointer found last stays in
    // dialog for the click that follows.
    QTRY_VERIFY_WITH_TIMEOUT(
        (dialog = page->findChild<ModalDialog *>(QStringLiteral("restoreDialog"))), 10000);
    QTest::mouseClick(dialogButton(dialog, QStringLiteral("Cancel")), Qt::LeftButton);
    // The first dialog has to be gone before the second click, or the next search by the same name
    // could return the old one.
    QTRY_VERIFY(!page->findChild<ModalDialog *>(QStringLiteral("restoreDialog")));
    QCOMPARE(animalNames(), QStringList{QStringLiteral("Newcomer")});
    // The dialog's scrim goes once the dialog is gone; until then it takes the clicks.
    auto *restore = page->findChild<QPushButton *>(QStringLiteral("restoreButton"));
    // childAt gives the topmost child at a point in page coordinates, hence the mapTo. While
    // something covers the button, that child is another widget and the wait goes on.
    QTRY_COMPARE(page->childAt(restore->mapTo(page.get(), restore->rect().center())),
                 static_cast<QWidget *>(restore));

    click(page.get(), "restoreButton");
    QTRY_VERIFY_WITH_TIMEOUT(
        (dialog = page->findChild<ModalDialog *>(QStringLiteral("restoreDialog"))), 10000);
    // Joins the text of all labels, so the test does not depend on which label holds which part.
    // "2 animals" comes from the backup and "1 animal" from the present register; both must be
    // there for the user to compare.
    QString text;
    for (QLabel *label : dialog->findChildren<QLabel *>())
        text += label->text() + u'\n';
    QVERIFY2(text.contains(QStringLiteral("2 animals, 0 breeds")) &&
                 text.contains(QStringLiteral("1 animal, 0 breeds")),
             qPrintable(text));
    QVERIFY2(text.contains(QLocale().toString(
                 resultOf(verifyBackup(archive)).manifest.createdAt.toLocalTime(),
                 QLocale::ShortFormat)),
             qPrintable(text));
    QTest::mouseClick(dialogButton(dialog, QStringLiteral("Restore")), Qt::LeftButton);

    // The spy has been listening since before the cancelled attempt, so a count of 1 also shows
    // that cancelling sent no message.
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 10000);
    QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("Backup restored: 2 animals"));
    QCOMPARE(animalNames(), QStringList({QStringLiteral("Rex"), QStringLiteral("Bella")}));
    // The page shows the restored register, not what it had read before.
    QTRY_COMPARE(name->text(), QStringLiteral("Hill Kennel"));
    QTRY_COMPARE(labelText(page.get(), "animalCountLabel"), QStringLiteral("2"));
    // The photo was backed up from the photos folder but comes back under Documents, so the path
    // stored for Rex has to be rewritten to match its new place.
    const QString restoredPhoto = path(QStringLiteral("Documents/animal_images/rex.jpg"));
    QCOMPARE(valueText(
                 select(QStringLiteral("SELECT photoPath FROM Animals WHERE name = 'Rex'")).first(),
                 QStringLiteral("photoPath")),
             restoredPhoto);
    QFile photo(restoredPhoto);
    QVERIFY(photo.open(QIODevice::ReadOnly));
    QCOMPARE(photo.readAll(), QByteArray("REX-").repeated(4096));
}

void TestSettingsBackup::damagedBackupIsRefusedBeforeAnyQuestion()
{
    // Plain text under a .zip name, so the refusal must come from the content and not from the
    // file's ending.
    QFile letter(path(QStringLiteral("letter.zip")));
    QVERIFY(letter.open(QIODevice::WriteOnly));
    letter.write("not a backup at all");
    letter.close();
    auto page = openPage();
    QSignalSpy shown(TransientMessages::of(page.get()), &TransientMessages::messageShown);
    _answers.openPath = letter.fileName();

    click(page.get(), "restoreButton");

    // The message is waited for first. Checked any earlier, the missing dialog would prove
    // nothing, as it might still have been about to open.
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 10000);
    QVERIFY2(shown.at(0).at(0).toString().startsWith(QStringLiteral("Error restoring backup: ")) &&
                 shown.at(0).at(0).toString().contains(QStringLiteral("not a ZIP archive")),
             qPrintable(shown.at(0).at(0).toString()));
    QVERIFY(!page->findChild<ModalDialog *>(QStringLiteral("restoreDialog")));
    QCOMPARE(animalNames(), QStringList({QStringLiteral("Rex"), QStringLiteral("Bella")}));
    // A refused file must leave the button usable, so that the user can pick another one.
    QVERIFY(page->findChild<QPushButton *>(QStringLiteral("restoreButton"))->isEnabled());
}

QTEST_MAIN(TestSettingsBackup)
#include "tst_settings_backup.moc"
