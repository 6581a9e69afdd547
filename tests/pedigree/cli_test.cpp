/*
 * Runs the kestrova-pedigree program as a separate process and judges it by its exit code, its
 * error output and the files it leaves. One set of databases, built before the first test, serves
 * them all, so tests compare the database bytes before and after a run. The expected exit codes
 * are 0 for success, 1 for work that failed and 2 for arguments that make no sense. PDFs are read
 * back through PdfProbe, which gives the words on a page with their boxes.
 */
#include "database/database_helper.h"

#include "async_call.h"
#include "damaged_database.h"
#include "file_contents.h"
#include "pdf_probe.h"
#include "program_run.h"
#include "raw_sqlite.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

#include <sys/resource.h>

namespace {

// A limit on the size of the files the program writes, in bytes; 0 for none.
ProgramRun runPedigree(const QStringList &arguments, rlim_t fileSizeLimit = 0)
{
    // The program's path comes from the build as a macro. The callback receives the process before
    // it starts, the moment at which a child modifier has to be set.
    return runProgram(QStringLiteral(KESTROVA_PEDIGREE_PROGRAM), arguments,
                      [fileSizeLimit](QProcess &process) {
                          if (fileSizeLimit == 0)
                              return;
                          // The modifier runs in the child between fork and exec. Ignored signals
                          // and resource limits both survive exec, so they bind the program under
                          // test and leave the test process, which writes files of its own,
                          // without a limit.
                          process.setChildProcessModifier([fileSizeLimit] {
                              // Past the limit, writes fail with EFBIG instead of the signal
                              // ending the program.
                              std::signal(SIGXFSZ, SIG_IGN);
                              // Soft and hard limit get the same value. A write that would pass it
                              // fails in the program like any other write error.
                              const rlimit limit{fileSizeLimit, fileSizeLimit};
                              setrlimit(RLIMIT_FSIZE, &limit);
                          });
                      });
}

} // namespace

class PedigreeCliTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writesTheAnimalsPedigreeOverAnOldFile();
    void failsClearlyAndLeavesFilesAlone_data();
    void failsClearlyAndLeavesFilesAlone();
    void failedWriteNamesItsCauseAndKeepsTheOldFile_data();
    void failedWriteNamesItsCauseAndKeepsTheOldFile();
    void longNamePrintsCutToItsBox();
    void refusesMisuse_data();
    void refusesMisuse();
    void batchWritesEveryAnimalItCanAndNamesTheOthers();
    void batchIntoAFolderThatCannotTakeFilesFails_data();
    void batchIntoAFolderThatCannotTakeFilesFails();

private:
    // Shared by all tests, so they use different file names. Being declared first, the folder is
    // destroyed after the helper that has a database open in it.
    QTemporaryDir _folder;
    QString _database;
    QString _brokenPhoto;
    QString _newerDatabase;
    QString _damagedDatabase;
    std::unique_ptr<DatabaseHelper> _helper;
};

// Runs once, before any _data slot, so the tables below can use the paths set here. Animal 1 has a
// sire and no dam, animal 3 has a photo that is no picture, and animal 4 has a huge name that its
// child 5 shows on the sire's card.
void PedigreeCliTest::initTestCase()
{
    QVERIFY(_folder.isValid());
    _database = _folder.filePath(QStringLiteral("kennel.db"));
    _helper = std::make_unique<DatabaseHelper>(_database);
    AsyncCall opened(_helper->initDb());
    AWAIT_SUCCESS(opened);
    _brokenPhoto = _folder.filePath(QStringLiteral("broken.jpg"));
    writeFile(_brokenPhoto, "no picture here");
    RawSqlite raw(_database);
    raw.exec(QStringLiteral(
                 "INSERT INTO Animals (id, name, sex, dateOfBirth, sireId, damId, photoPath) VALUES"
                 " (1, 'Żaneta Stormy', 'f', '2021-03-07T00:00:00.000', 2, 0, NULL),"
                 " (2, 'Ranger', 'm', '2018-01-02T00:00:00.000', 0, 0, NULL),"
                 " (3, 'Broken', 'm', '2018-01-02T00:00:00.000', 0, 0, '%1')")
                 .arg(_brokenPhoto));
    // A name of a million characters, and a descendant that shows it on a parent's card.
    raw.exec(QStringLiteral(
        "INSERT INTO Animals (id, name, sex, dateOfBirth, sireId, damId) VALUES"
        " (4, substr(replace(hex(zeroblob(150000)), '00', 'Stormy '), 1, 1048576), 'm',"
        " '2018-01-02T00:00:00.000', 0, 0),"
        " (5, 'Kestrel Dawn', 'f', '2021-03-07T00:00:00.000', 4, 0)"));

    // A user_version of 2 is what makes the program take this file for a newer one. It has an
    // animal 1, so a missing animal cannot be the reason for the refusal.
    _newerDatabase = _folder.filePath(QStringLiteral("newer.db"));
    RawSqlite(_newerDatabase)
        .exec(QStringLiteral("CREATE TABLE Animals (id INTEGER PRIMARY KEY, name TEXT);"
                             "INSERT INTO Animals VALUES (1, 'Bella');"
                             "PRAGMA user_version = 2;"));
    _damagedDatabase = _folder.filePath(QStringLiteral("damaged.db"));
    writeDamagedDatabase(_damagedDatabase);
}

// The output already exists, so success also shows that an old file is replaced by a readable PDF
// instead of being refused or appended to.
void PedigreeCliTest::writesTheAnimalsPedigreeOverAnOldFile()
{
    const QString output = _folder.filePath(QStringLiteral("zaneta.pdf"));
    writeFile(output, "an older pedigree");
    const QByteArray databaseBefore = contentsOf(_database);
    const ProgramRun run = runPedigree({_database, "1", output});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.error.isEmpty(), qPrintable(run.error));
    // The database is read, never changed.
    QVERIFY(contentsOf(_database) == databaseBefore);

    const PdfProbe probe = PdfProbe::inspect(contentsOf(output));
    QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
    QCOMPARE(probe.pages().size(), 1);
    // The heading (top left corner) is the stored name.
    const QList<PdfProbe::Word> heading = probe.words(QStringLiteral("Żaneta"));
    QCOMPARE(heading.size(), 2);
    // The left margin is 32, and the heading starts exactly there. The second match is the name on
    // the subject's own card.
    QCOMPARE(heading.first().box.left(), 32.0);
    QCOMPARE(probe.words(QStringLiteral("Ranger")).size(), 1);
}

// The messages are beginnings, not full texts, because the program may add details such as what
// SQLite found in the damaged file.
void PedigreeCliTest::failsClearlyAndLeavesFilesAlone_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("animalId");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("expectedError");

    const QString output = _folder.filePath(QStringLiteral("kept.pdf"));
    QTest::newRow("database path that is a folder")
        << _folder.path() << "1" << output
        << QStringLiteral("\"") + _folder.path() + QStringLiteral("\" is a folder, not a database");
    // SQLite normally creates a missing file when it opens one. This row shows that the program
    // leaves no empty database behind after a mistyped path.
    QTest::newRow("missing database")
        << _folder.filePath(QStringLiteral("nowhere.db")) << QStringLiteral("1") << output
        << QStringLiteral("The database \"") + _folder.filePath(QStringLiteral("nowhere.db")) +
               QStringLiteral("\" does not exist");
    QTest::newRow("file that is no database")
        << _brokenPhoto << QStringLiteral("1") << output
        << QStringLiteral("\"") + _brokenPhoto + QStringLiteral("\" is not a Kestrova database");
    QTest::newRow("database of a newer version")
        << _newerDatabase << "1" << output
        << QStringLiteral("\"") + _newerDatabase +
               QStringLiteral("\" was made by a newer version of Kestrova");
    // Animal 1 lies on a sound page: the damage elsewhere must stop it all the same.
    QTest::newRow("damaged database")
        << _damagedDatabase << "1" << output
        << QStringLiteral("The database \"") + _damagedDatabase +
               QStringLiteral("\" is damaged; restore it from a backup. What SQLite found:");
    QTest::newRow("unknown animal")
        << _database << QStringLiteral("99") << output
        << QStringLiteral("There is no animal with id 99 in \"") + _database + QStringLiteral("\"");
    QTest::newRow("unreadable photo")
        << _database << QStringLiteral("3") << output
        << QStringLiteral("Could not read the image \"") + _brokenPhoto + QStringLiteral("\"");
    QTest::newRow("output folder missing")
        << _database << QStringLiteral("1")
        << _folder.filePath(QStringLiteral("no/such/folder/out.pdf"))
        << QStringLiteral("Cannot write the pedigree to \"") +
               _folder.filePath(QStringLiteral("no/such/folder/out.pdf")) + QStringLiteral("\"");
}

void PedigreeCliTest::failsClearlyAndLeavesFilesAlone()
{
    QFETCH(QString, database);
    QFETCH(QString, animalId);
    QFETCH(QString, output);
    QFETCH(QString, expectedError);
    // Taken before the run, so the comparison also holds for a path that does not exist or is a
    // folder: whatever was there must be the same afterwards.
    const bool databaseExisted = QFileInfo::exists(database);
    const QByteArray databaseBefore = contentsOf(database);
    const QString kept = _folder.filePath(QStringLiteral("kept.pdf"));
    writeFile(kept, "the previous pedigree");

    const ProgramRun run = runPedigree({database, animalId, output});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.error.startsWith(QStringLiteral("kestrova-pedigree: ") + expectedError),
             qPrintable(run.error));
    // Nothing created, nothing changed.
    QCOMPARE(QFileInfo::exists(database), databaseExisted);
    QCOMPARE(contentsOf(database), databaseBefore);
    // Seven of the eight rows aim at kept.pdf, whose old content must survive. The other aims into
    // a missing folder, where no file may appear.
    if (output == kept) {
        QCOMPARE(contentsOf(output), QByteArray("the previous pedigree"));
    } else {
        QVERIFY(!QFileInfo::exists(output));
    }
}

void PedigreeCliTest::failedWriteNamesItsCauseAndKeepsTheOldFile_data()
{
    // fileSizeLimit: bytes the program may write to a file; 0 for no limit, -1 for 100 bytes
    // fewer than the document needs, so that only its last bytes fail.
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<qint64>("fileSizeLimit");
    QTest::addColumn<QString>("expectedCause");
    QTest::newRow("full disk") << true << qint64(0) << "No space left on device";
    QTest::newRow("file size limit") << false << qint64(16 * 1024) << "File too large";
    QTest::newRow("file size limit just short of the document")
        << false << qint64(-1) << "File too large";
}

void PedigreeCliTest::failedWriteNamesItsCauseAndKeepsTheOldFile()
{
    QFETCH(bool, fullDisk);
    QFETCH(qint64, fileSizeLimit);
    QFETCH(QString, expectedCause);
    // Each row gets a folder of its own, because the full disk row mounts over it and the final
    // listing expects a single file.
    QTemporaryDir target;
    QVERIFY(target.isValid());
    if (fullDisk) {
        // A file system of 16 KB: the pedigree, with its embedded font, needs several times that.
        QProcess mount;
        mount.start(QStringLiteral("mount"),
                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                     QStringLiteral("size=16k"), QStringLiteral("tmpfs"), target.path()});
        // waitForFinished is also false when mount could not be started. The skip leaves the
        // function before the guard below exists, so nothing is unmounted that was never mounted.
        if (!mount.waitForFinished(10000) || mount.exitCode() != 0) {
            QSKIP("a small file system can be mounted only with root rights");
        }
    }
    // Created after the temporary folder and so destroyed before it: the file system is unmounted
    // first, and the folder can then be removed. It also runs when a check returns early.
    const auto unmount = qScopeGuard([&] {
        if (fullDisk) {
            QProcess::execute(QStringLiteral("umount"), {target.path()});
        }
    });
    const QString output = target.filePath(QStringLiteral("zaneta.pdf"));
    // A first run without a limit measures the document. If it takes 40000 bytes, the limit
    // becomes 39900, and the write breaks off near the end, when nearly everything is already on
    // disk.
    if (fileSizeLimit < 0) {
        QCOMPARE(runPedigree({_database, "1", output}).exitCode, 0);
        fileSizeLimit = QFileInfo(output).size() - 100;
    }
    writeFile(output, "the previous pedigree");

    const ProgramRun run = runPedigree({_database, "1", output}, rlim_t(fileSizeLimit));
    QCOMPARE(run.exitCode, 1);
    // The whole error output is compared, so the system's reason must be there and nothing may
    // follow it.
    QCOMPARE(run.error, QStringLiteral("kestrova-pedigree: Cannot write the pedigree to \"") +
                            output + QStringLiteral("\": ") + expectedCause + QStringLiteral("\n"));
    QCOMPARE(contentsOf(output), QByteArray("the previous pedigree"));
    // A partial file left under another visible name would appear in this list.
    QCOMPARE(QDir(target.path()).entryList(QDir::Files), QStringList{QStringLiteral("zaneta.pdf")});
}

// The name comes from 150000 zero bytes: each turns into "00" and then into the seven characters
// of "Stormy ", which makes 1050000, cut to 1048576. That is some 150000 words, so the limit of
// 3000 on a page tells clearly whether the name was cut before printing.
void PedigreeCliTest::longNamePrintsCutToItsBox()
{
    for (const QString animal : {"4", "5"}) {
        const QString output = _folder.filePath("long" + animal + ".pdf");
        const ProgramRun run = runPedigree({_database, animal, output});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.error.isEmpty(), qPrintable(run.error));
        const PdfProbe probe = PdfProbe::inspect(contentsOf(output));
        QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
        QCOMPARE(probe.pages().size(), 1);
        const QList<PdfProbe::Word> &words = probe.pages().first().words;
        // Only the part that fits is printed, every word of it inside the page's margins.
        QVERIFY2(words.size() < 3000, qPrintable(QString::number(words.size())));
        qsizetype cut = 0;
        for (const PdfProbe::Word &word : words) {
            // The page is 792 wide with margins of 32, so words must lie between 32 and 760. The
            // 0.01 allows for rounding in the coordinates.
            QVERIFY2(word.box.left() >= 32 - 0.01 && word.box.right() <= 792 - 32 + 0.01,
                     qPrintable(word.text));
            cut += word.text.endsWith(u'…') ? 1 : 0;
        }
        // The heading and the card each end the name with an ellipsis.
        QCOMPARE(cut, animal == QStringLiteral("4") ? 2 : 1);
        // The subject's short name must print in both places, unharmed by the long one beside it.
        if (animal == QStringLiteral("5")) {
            QCOMPARE(probe.words(QStringLiteral("Kestrel")).size(), 2);
        }
    }
}

// The names are relative and need not exist. A usage message is expected all the same, which means
// the arguments are judged before any file is opened.
void PedigreeCliTest::refusesMisuse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("nothing") << QStringList();
    QTest::newRow("no output") << QStringList{"kennel.db", "1"};
    QTest::newRow("id that is no number") << QStringList{"kennel.db", "Bella", "out.pdf"};
    QTest::newRow("batch without ids") << QStringList{"kennel.db", "--out", "folder"};
    QTest::newRow("batch without folder") << QStringList{"kennel.db", "1", "2", "--out"};
    // One bad id refuses the whole batch, although the 1 before it would be valid.
    QTest::newRow("batch with an id that is no number")
        << QStringList{"kennel.db", "1", "Bella", "--out", "folder"};
    QTest::newRow("unknown paper")
        << QStringList{"kennel.db", "1", "--out", "folder", "--paper", "b5"};
    QTest::newRow("six generations")
        << QStringList{"kennel.db", "1", "--out", "folder", "--generations", "6"};
    QTest::newRow("unknown option") << QStringList{"kennel.db", "1", "--out", "folder", "--logo"};
}

void PedigreeCliTest::refusesMisuse()
{
    QFETCH(QStringList, arguments);
    const ProgramRun run = runPedigree(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.error.startsWith(
                 QStringLiteral("Usage: kestrova-pedigree DATABASE ANIMAL_ID OUTPUT.pdf")),
             qPrintable(run.error));
}

// One failing animal must not stop those after it: 5 comes after 3 and is still written. The exit
// code is 1 as soon as any animal failed, even though others succeeded.
void PedigreeCliTest::batchWritesEveryAnimalItCanAndNamesTheOthers()
{
    // Animal 3's photo cannot be decoded and there is no animal 99.
    const QString folder = _folder.filePath("batch/pedigrees");
    const QByteArray databaseBefore = contentsOf(_database);
    // Neither the folder nor its parent "batch" exists yet, so the program has to create both.
    const ProgramRun run = runPedigree(
        {_database, "1", "3", "5", "99", "--out", folder, "--paper", "A4", "--generations", "5"});
    QCOMPARE(run.exitCode, 1);
    const QStringList lines = run.error.split(u'\n', Qt::SkipEmptyParts);
    // One line per failed animal, in the order of the arguments. The size is checked first because
    // the lines are indexed next.
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].startsWith("kestrova-pedigree: animal 3: ") &&
                 lines[0].contains(_brokenPhoto),
             qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith("kestrova-pedigree: animal 99: "), qPrintable(lines[1]));

    // The others are written whole, named as the editor names them; nothing else is left.
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QCOMPARE(files.size(), 2);
    // Sorting by name puts Kestrel before Żaneta, which fixes what files[0] and files[1] are. The
    // digits vary, so a pattern is matched.
    QVERIFY2(QRegularExpression("^pedigree_Kestrel Dawn_\\d+\\.pdf$").match(files[0]).hasMatch(),
             qPrintable(files[0]));
    QVERIFY2(QRegularExpression("^pedigree_Żaneta Stormy_\\d+\\.pdf$").match(files[1]).hasMatch(),
             qPrintable(files[1]));
    // Five generations have 2 + 4 + 8 + 16 + 32 = 62 places. Both subjects have a sire without
    // recorded parents and no dam, so 61 places print Unknown. Neither the subjects nor the sires
    // add to that count, since their dates and sexes are recorded.
    for (const QString &file : files) {
        const PdfProbe probe = PdfProbe::inspect(contentsOf(QDir(folder).filePath(file)));
        QVERIFY2(probe.error().isEmpty(), qPrintable(probe.error()));
        QCOMPARE(probe.pages().size(), 1);
        // A4 in landscape, in points rounded to whole numbers.
        QCOMPARE(probe.pages().first().size, QSizeF(842, 595));
        // Five generations: 62 ancestors' places, almost all of them empty here.
        QCOMPARE(probe.words("Unknown").size(), 61);
    }
    QCOMPARE(contentsOf(_database), databaseBefore);
}

void PedigreeCliTest::batchIntoAFolderThatCannotTakeFilesFails_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("read-only folder") << "read-only";
    QTest::newRow("a file where the folder should be") << "file";
}

void PedigreeCliTest::batchIntoAFolderThatCannotTakeFilesFails()
{
    QFETCH(QString, kind);
    const QString folder = _folder.filePath("blocked-" + kind);
    if (kind == "file") {
        writeFile(folder, "not a folder");
    } else {
        QVERIFY(QDir().mkpath(folder));
        // Reading and entering stay allowed, so the folder is found and listed normally and the
        // failure comes when a file is created in it.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    }
    // Gives write permission back so that anything inside can be deleted with the temporary
    // folder. The guard stands before the skip below, so it also runs on that way out.
    const auto restore = qScopeGuard([&] {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    // Permissions do not hold root back, so a trial file finds out whether the folder really
    // refuses writes. If it opens, the test has nothing to show and is skipped.
    if (kind != "file" && QFile(folder + "/probe").open(QIODevice::WriteOnly))
        QSKIP("this user can write into read-only folders (running as root)");
    const ProgramRun run = runPedigree({_database, "1", "5", "--out", folder});
    QCOMPARE(run.exitCode, 1);
    // A folder that cannot be created ends the batch with one message about the folder. A folder
    // that exists but takes no files is noticed per animal, so both ids must be named.
    if (kind == "file") {
        QVERIFY2(run.error.contains("Cannot create the folder"), qPrintable(run.error));
        QCOMPARE(contentsOf(folder), QByteArray("not a folder"));
    } else {
        QVERIFY2(run.error.contains("animal 1: ") && run.error.contains("animal 5: "),
                 qPrintable(run.error));
        // Hidden entries count too, so a leftover temporary file would be noticed.
        QVERIFY(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }
}

QTEST_GUILESS_MAIN(PedigreeCliTest)
#include "cli_test.moc"
