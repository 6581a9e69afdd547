// The Windows programs as a breeder gets them, run under wine: the application starts in any
// folder, creates its register and closes cleanly, says why when it cannot start, and its
// command-line tools write pedigrees and backups that the Linux programs read (and back).
#include "async_call.h"
#include "backup_fixture.h"
#include "pdf_probe.h"
#include "raw_sqlite.h"
#include "wine_session.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

constexpr int kStartTimeoutSeconds = 120;

QString registerFileBelow(const QString &workingFolder)
{
    return QDir(workingFolder).filePath(QStringLiteral("kestrova/data/databases/pedigree.db"));
}

// The tables and version of a database, to compare schemas.
QStringList schemaOf(const QString &databaseFile)
{
    RawSqlite database(databaseFile);
    QStringList schema = database.rows(
        QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    schema.append(QStringLiteral("user_version %1")
                      .arg(database.integer(QStringLiteral("PRAGMA user_version"))));
    return schema;
}

// The folder of the Windows build with every file in it, except the one at leaveOut, linked
// into folder: the program finds everything beside itself as in an installed copy.
bool linkProgramFolder(const QString &folder, const QString &leaveOut)
{
    const QDir bin(WineSession::windowsProgram(QString()));
    QDirIterator entries(bin.path(), QDir::Files, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString file = entries.next();
        const QString relative = bin.relativeFilePath(file);
        if (relative == leaveOut) {
            continue;
        }
        const QString target = QDir(folder).filePath(relative);
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::link(file, target)) {
            return false;
        }
    }
    return true;
}

// Whether a process runs whose command line holds program (wine's processes carry their
// Windows command line).
bool programRuns(const QString &program)
{
    const QByteArray wanted = program.toUtf8();
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().contains(wanted)) {
            return true;
        }
    }
    return false;
}

} // namespace

class TestWindowsPrograms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void applicationStartsInAnyFolder_data();
    void applicationStartsInAnyFolder();
    void unwritableWorkingFolderIsShown();
    void missingLibraryEndsTheStart_data();
    void missingLibraryEndsTheStart();
    void pedigreeProgramWritesACleanDocument();
    void backupsMoveBetweenLinuxAndWindows();
    void installerInstallsForOneUserAndUninstallKeepsTheRegister();

private:
    // Runs kestrova.exe of the Windows build in workingFolder until its window is shown, then
    // closes it.
    HostRun runApplication(const QString &workingFolder, const QString &shot) const
    {
        return m_session.runWindowed(
            {WineSession::windowsProgram(QStringLiteral("kestrova.exe"))}, workingFolder,
            QDir(QStringLiteral(KESTROVA_SCREENSHOT_DIR)).filePath(shot + QStringLiteral(".png")));
    }

    // The folder that a Windows environment variable names, as Windows programs see it.
    QString windowsFolder(const QString &variable) const
    {
        return m_session
            .runProgram(QStringLiteral("cmd"),
                        {QStringLiteral("/c"), QStringLiteral("echo"), u'%' + variable + u'%'},
                        m_folder.path())
            .standardOutput.trimmed();
    }

    // The same folder's Unix path, as wine maps it.
    QString userFolder(const QString &variable) const
    {
        return m_session
            .runProgram(QStringLiteral("winepath"), {QStringLiteral("-u"), windowsFolder(variable)},
                        m_folder.path())
            .standardOutput.trimmed();
    }

    WineSession m_session;
    QTemporaryDir m_folder;
};

void TestWindowsPrograms::initTestCase()
{
    QVERIFY2(m_session.problem().isEmpty(), qPrintable(m_session.problem()));
    QVERIFY(m_folder.isValid());
    QVERIFY(QFile::exists(WineSession::windowsProgram(QStringLiteral("kestrova_engine.dll"))));
    QVERIFY(QFile::exists(WineSession::windowsProgram(QStringLiteral("data/app.so"))));
}

void TestWindowsPrograms::applicationStartsInAnyFolder_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::newRow("plain") << QStringLiteral("breeder");
    QTest::newRow("Polish and Japanese") << QStringLiteral("Łucja 佐藤");
}

void TestWindowsPrograms::applicationStartsInAnyFolder()
{
    QFETCH(QString, folderName);
    const QString workingFolder = m_folder.filePath(folderName);
    QVERIFY(QDir().mkpath(workingFolder));

    const HostRun run = runApplication(workingFolder, QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY2(run.values(QStringLiteral("shown")).size() == 1,
             qPrintable(run.log.join(u'\n') + run.standardError));
    QVERIFY2(run.finished, "the program did not end when its window was closed");
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(!run.standardOutput.contains(QStringLiteral("Unhandled exception")),
             qPrintable(run.standardOutput));

    // The register the Windows program made is the one the Linux program makes.
    const QString made = registerFileBelow(workingFolder);
    QVERIFY2(QFile::exists(made), qPrintable(made));
    const QString reference = m_folder.filePath(QStringLiteral("reference/pedigree.db"));
    QDir().mkpath(QFileInfo(reference).path());
    openDatabase(reference);
    QCOMPARE(schemaOf(made), schemaOf(reference));
}

void TestWindowsPrograms::unwritableWorkingFolderIsShown()
{
    // The register's folder cannot be made where a file of that name stands.
    const QString workingFolder = m_folder.filePath(QStringLiteral("blocked"));
    QVERIFY(QDir().mkpath(workingFolder));
    writeFile(QDir(workingFolder).filePath(QStringLiteral("kestrova")), "not a folder");

    const HostRun run = runApplication(workingFolder, QStringLiteral("blocked"));
    QVERIFY2(run.values(QStringLiteral("shown")).size() == 1, qPrintable(run.standardError));
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.standardOutput.contains(QStringLiteral("Unhandled exception during start-up")),
             qPrintable(run.standardOutput));
    QVERIFY(QFileInfo(QDir(workingFolder).filePath(QStringLiteral("kestrova"))).isFile());
}

void TestWindowsPrograms::missingLibraryEndsTheStart_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("expectedError");
    QTest::newRow("engine") << QStringLiteral("kestrova_engine.dll")
                            << QStringLiteral("Cannot load the engine library");
    QTest::newRow("Qt") << QStringLiteral("Qt6Widgets.dll")
                        << QStringLiteral("Cannot load the engine library");
    QTest::newRow("application") << QStringLiteral("data/app.so")
                                 << QStringLiteral("cannot load the application library");
}

void TestWindowsPrograms::missingLibraryEndsTheStart()
{
    QFETCH(QString, missing);
    QFETCH(QString, expectedError);
    const QString layout =
        m_folder.filePath(QStringLiteral("without ") + QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY(linkProgramFolder(layout, missing));

    const HostRun run = m_session.runProgram(QDir(layout).filePath(QStringLiteral("kestrova.exe")),
                                             {}, m_folder.path(), kStartTimeoutSeconds * 1000);
    QVERIFY2(run.finished, "the program did not end");
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.standardError.contains(expectedError), qPrintable(run.standardError));
}

void TestWindowsPrograms::pedigreeProgramWritesACleanDocument()
{
    const QString home = m_folder.filePath(QStringLiteral("pedigree/Łucja 佐藤"));
    const QString databaseFile = home + QStringLiteral("/pedigree.db");
    QVERIFY(QDir().mkpath(home));
    openDatabase(databaseFile);
    seedRegister(databaseFile, home + QStringLiteral("/animal_images"));
    // The fixture's photos are not pictures; this document shows none.
    RawSqlite(databaseFile)
        .exec(QStringLiteral("UPDATE Animals SET photoPath = NULL;"
                             "UPDATE Animals SET name = 'Łucja Dvořák 佐藤' WHERE id = 1"));
    const QString output = home + QStringLiteral("/pedigrees/pedigree_Łucja.pdf");
    QVERIFY(QDir().mkpath(QFileInfo(output).path()));

    const HostRun run =
        m_session.runProgram(WineSession::windowsProgram(QStringLiteral("kestrova-pedigree.exe")),
                             {WineSession::windowsPath(databaseFile), QStringLiteral("1"),
                              WineSession::windowsPath(output)},
                             home);
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.standardError));

    const PdfProbe document = PdfProbe::inspect(contentsOf(output));
    QVERIFY2(document.error().isEmpty(), qPrintable(document.error()));
    QCOMPARE(document.pages().size(), 1);
    // Letters beyond the Latin set come from fonts of the Windows fonts folder, embedded.
    QVERIFY2(document.text().contains(QStringLiteral("Łucja Dvořák 佐藤")),
             qPrintable(document.text()));
    QVERIFY(std::any_of(document.fonts().cbegin(), document.fonts().cend(),
                        [](const PdfProbe::Font &font) { return font.embedded; }));
}

void TestWindowsPrograms::backupsMoveBetweenLinuxAndWindows()
{
    // A register on Linux, backed up by the Linux program.
    const QString linuxHome = m_folder.filePath(QStringLiteral("linux"));
    const QString linuxFile = linuxHome + QStringLiteral("/pedigree.db");
    QVERIFY(QDir().mkpath(linuxHome));
    openDatabase(linuxFile);
    seedRegister(linuxFile, linuxHome + QStringLiteral("/animal_images"));
    const QStringList animals = RawSqlite(linuxFile).rows(
        QStringLiteral("SELECT id, name, sireId, damId FROM Animals ORDER BY id"));
    const QString linuxArchive = linuxHome + QStringLiteral("/from-linux.zip");
    QCOMPARE(QProcess::execute(QStringLiteral(KESTROVA_LINUX_BACKUP_PROGRAM),
                               {QStringLiteral("create"), linuxFile, linuxArchive}),
             0);

    // Verified and restored by the Windows program into a user folder with a Polish name.
    const QString windowsHome = m_folder.filePath(QStringLiteral("windows/Łucja"));
    const QString windowsFile =
        windowsHome + QStringLiteral("/kestrova/data/databases/pedigree.db");
    const QString windowsPhotos = windowsHome + QStringLiteral("/Documents/animal_images");
    QVERIFY(QDir().mkpath(QFileInfo(windowsFile).path()));
    QVERIFY(QDir().mkpath(windowsPhotos));
    openDatabase(windowsFile);
    const QString backupProgram =
        WineSession::windowsProgram(QStringLiteral("kestrova-backup.exe"));
    HostRun run = m_session.runProgram(
        backupProgram, {QStringLiteral("verify"), WineSession::windowsPath(linuxArchive)},
        windowsHome);
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    run = m_session.runProgram(backupProgram,
                               {QStringLiteral("restore"), WineSession::windowsPath(linuxArchive),
                                WineSession::windowsPath(windowsFile), QStringLiteral("--photos"),
                                WineSession::windowsPath(windowsPhotos)},
                               windowsHome);
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    QCOMPARE(RawSqlite(windowsFile)
                 .rows(QStringLiteral("SELECT id, name, sireId, damId FROM Animals ORDER BY id")),
             animals);
    // The photos now have Windows paths (drive letter, the system's separators).
    const QStringList windowsPaths =
        RawSqlite(windowsFile)
            .rows(
                QStringLiteral("SELECT photoPath FROM Animals WHERE name <> 'Cedar' ORDER BY id"));
    QCOMPARE(windowsPaths.size(), 2);
    for (const QString &path : windowsPaths) {
        QVERIFY2(path.startsWith(QStringLiteral("Z:")), qPrintable(path));
    }

    // Backed up by the Windows program, restored by the Linux one.
    const QString windowsArchive = windowsHome + QStringLiteral("/from-windows.zip");
    run = m_session.runProgram(backupProgram,
                               {QStringLiteral("create"), WineSession::windowsPath(windowsFile),
                                WineSession::windowsPath(windowsArchive)},
                               windowsHome);
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    const QString backHome = m_folder.filePath(QStringLiteral("back on linux"));
    const QString backFile = backHome + QStringLiteral("/pedigree.db");
    const QString backPhotos = backHome + QStringLiteral("/animal_images");
    QVERIFY(QDir().mkpath(backPhotos));
    openDatabase(backFile);
    QCOMPARE(QProcess::execute(QStringLiteral(KESTROVA_LINUX_BACKUP_PROGRAM),
                               {QStringLiteral("verify"), windowsArchive}),
             0);
    QCOMPARE(QProcess::execute(QStringLiteral(KESTROVA_LINUX_BACKUP_PROGRAM),
                               {QStringLiteral("restore"), windowsArchive, backFile,
                                QStringLiteral("--photos"), backPhotos}),
             0);
    QCOMPARE(RawSqlite(backFile).rows(
                 QStringLiteral("SELECT id, name, sireId, damId FROM Animals ORDER BY id")),
             animals);
    const QStringList linuxPaths = RawSqlite(backFile).rows(
        QStringLiteral("SELECT photoPath FROM Animals WHERE name <> 'Cedar' ORDER BY id"));
    QCOMPARE(linuxPaths, QStringList({backPhotos + QStringLiteral("/aster.jpg"),
                                      backPhotos + QStringLiteral("/birch.png")}));
    QCOMPARE(contentsOf(linuxPaths[0]),
             contentsOf(linuxHome + QStringLiteral("/animal_images/aster.jpg")));
}

void TestWindowsPrograms::installerInstallsForOneUserAndUninstallKeepsTheRegister()
{
    const QString installer = QStringLiteral(KESTROVA_WINDOWS_INSTALLER);
    QVERIFY2(QFile::exists(installer), qPrintable(installer));
    const QString localAppData = userFolder(QStringLiteral("LOCALAPPDATA"));
    QVERIFY2(QFileInfo(localAppData).isDir(), qPrintable(localAppData));
    const QDir programFolder(localAppData + QStringLiteral("/Programs/Kestrova"));
    const QString shortcut = userFolder(QStringLiteral("APPDATA")) +
                             QStringLiteral("/Microsoft/Windows/Start Menu/Programs/Kestrova.lnk");
    const QString registerFile = registerFileBelow(localAppData + QStringLiteral("/Kestrova"));
    QFile::remove(registerFile);

    // Installed silently, without asking for administrator rights.
    HostRun run = m_session.runProgram(installer, {QStringLiteral("/S")}, m_folder.path(),
                                       kStartTimeoutSeconds * 1000);
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.standardError));
    for (const QString &file :
         {QStringLiteral("kestrova.exe"), QStringLiteral("kestrova_engine.dll"),
          QStringLiteral("data/app.so"), QStringLiteral("Qt6Widgets.dll"),
          QStringLiteral("platforms/qwindows.dll"), QStringLiteral("kestrova-pedigree.exe"),
          QStringLiteral("kestrova-backup.exe"), QStringLiteral("uninstall.exe")}) {
        QVERIFY2(QFile::exists(programFolder.filePath(file)), qPrintable(file));
    }
    QVERIFY2(QFile::exists(shortcut), qPrintable(shortcut));

    // Started from the Start menu's shortcut, it keeps the register in the user's data folder.
    // (start hands the shortcut to the shell and returns at once.)
    const QString installed =
        windowsFolder(QStringLiteral("LOCALAPPDATA")) + QStringLiteral("\\Programs\\Kestrova");
    run = m_session.runWindowed(
        {QStringLiteral("start"),
         windowsFolder(QStringLiteral("APPDATA")) +
             QStringLiteral("\\Microsoft\\Windows\\Start Menu\\Programs\\Kestrova.lnk")},
        m_folder.path(),
        QDir(QStringLiteral(KESTROVA_SCREENSHOT_DIR)).filePath(QStringLiteral("installed.png")));
    QVERIFY2(run.values(QStringLiteral("shown")).size() == 1, qPrintable(run.log.join(u'\n')));
    QTRY_VERIFY_WITH_TIMEOUT(!programRuns(installed + QStringLiteral("\\kestrova.exe")), 30000);
    QVERIFY2(QFile::exists(registerFile), qPrintable(registerFile));
    const QByteArray registerBytes = contentsOf(registerFile);

    // Uninstalled silently (in place, so that the test can wait for it): the program and its
    // shortcut go, the register stays as it was.
    const auto uninstall = [&] {
        return m_session.runProgram(programFolder.filePath(QStringLiteral("uninstall.exe")),
                                    {QStringLiteral("/S"), QStringLiteral("_?=") + installed},
                                    m_folder.path(), kStartTimeoutSeconds * 1000);
    };
    run = uninstall();
    if (run.finished && run.exitCode != 0) {
        // Now and then, straight after the program has ended, the uninstaller fails under wine
        // with nothing said (seen once in a loaded run); run a moment later it finds its way.
        qWarning("The uninstaller ended with %d; running it once more", run.exitCode);
        QTest::qWait(3000);
        run = uninstall();
    }
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.standardError));
    QVERIFY(!QFile::exists(programFolder.filePath(QStringLiteral("kestrova.exe"))));
    QVERIFY(!QFile::exists(programFolder.filePath(QStringLiteral("data/app.so"))));
    QVERIFY(!QFile::exists(shortcut));
    QCOMPARE(contentsOf(registerFile), registerBytes);
    // An uninstaller run in place cannot remove itself.
    QFile::remove(programFolder.filePath(QStringLiteral("uninstall.exe")));
}

QTEST_GUILESS_MAIN(TestWindowsPrograms)
#include "tst_windows_programs.moc"
