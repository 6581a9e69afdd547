// The register's files on Windows: folders named in any script and deep folders, given with
// the system's own backslashes, and SHA-256 from the system's cryptography.
#include "backup_fixture.h"

#include "async_call.h"
#include "raw_sqlite.h"

#include "backup/backup_check.h"
#include "backup/backup_creator.h"
#include "backup/backup_restorer.h"
#include "backup/sha256.h"
#include "pedigree/pedigree_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A folder name of the given length in UTF-16 units, made of a word in several scripts.
QString longName(int length)
{
    QString name;
    while (name.size() < length) {
        name += QStringLiteral("Łucja-佐藤-Жучка-");
    }
    // The word has 15 units, so 100 is cut from seven repeats (105) and 120 is exactly eight. Each
    // character takes one unit, so the cut cannot split a surrogate pair. Both lengths stay below
    // the 255 units that Windows file systems commonly allow a single name.
    return name.left(length);
}

} // namespace

class TestWindowsFiles : public QObject
{
    Q_OBJECT

private slots:
    void sha256MatchesKnownDigests_data();
    void sha256MatchesKnownDigests();
    void registerLivesInAnyFolder_data();
    void registerLivesInAnyFolder();

private:
    // Shared by the rows of the folder test, which keep apart by their folder names; removed with
    // everything in it when the test object is destroyed.
    QTemporaryDir _folder;
};

void TestWindowsFiles::sha256MatchesKnownDigests_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("pieceSize");
    // The loop in the test adds no piece for this row, so it checks the digest of a hash that was
    // never fed.
    QTest::newRow("nothing") << QByteArray() << 1;
    QTest::newRow("abc") << QByteArray("abc") << 3;
    QTest::newRow("abc a byte at a time") << QByteArray("abc") << 1;
    QByteArray large(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    for (qsizetype i = 0; i < large.size(); ++i) {
        // The pattern repeats every 251 bytes, which has no common factor with the 64-byte blocks
        // of SHA-256, so neighbouring blocks differ.
        large[i] = char(i * 31 % 251);
    }
    // 3145745 bytes make 47 pieces of 65537 and a last one of 65506. As 65537 is one more than a
    // multiple of 64, no inner boundary falls on the edge of a block.
    QTest::newRow("3 MiB in odd pieces") << large << 65537;
}

void TestWindowsFiles::sha256MatchesKnownDigests()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, pieceSize);
    Sha256 hash;
    for (qsizetype start = 0; start < bytes.size(); start += pieceSize) {
        // The last piece is cut to what is left. The template argument is spelled out because
        // pieceSize is an int and the remainder a qsizetype.
        hash.add(bytes.constData() + start, std::min<qsizetype>(pieceSize, bytes.size() - start));
    }
    // Qt hashes the bytes in one go, so the result may not depend on how they were cut into
    // pieces.
    QCOMPARE(
        hash.hexDigest(),
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
}

void TestWindowsFiles::registerLivesInAnyFolder_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::newRow("Polish") << QStringLiteral("Łucja Kowalska");
    QTest::newRow("Japanese") << QStringLiteral("佐藤 花子");
    // With the temporary folder and the files inside, the paths pass 260 characters.
    QTest::newRow("deep") << longName(120) + QStringLiteral("\\") + longName(100);
}

void TestWindowsFiles::registerLivesInAnyFolder()
{
    QFETCH(QString, folderName);
    QVERIFY(_folder.isValid());
    // The paths as a Windows program meets them: with backslashes.
    const QString home = QDir::toNativeSeparators(_folder.filePath(folderName));
    const QString databaseFile = home + QStringLiteral("\\data\\pedigree.db");
    const QString photos = home + QStringLiteral("\\Documents\\animal_images");
    // Creates home along with the data folder inside it.
    QVERIFY(QDir().mkpath(home + QStringLiteral("\\data")));

    Database database = openDatabase(databaseFile);
    // Fills the register by its path while database stays open on the same file; the backup is
    // then made through database.
    seedRegister(databaseFile, photos);
    const QStringList animals =
        RawSqlite(databaseFile)
            .rows(QStringLiteral("SELECT id, name, sireId, damId FROM Animals ORDER BY id"));
    QCOMPARE(animals.size(), 3);

    const QString archive = home + QStringLiteral("\\kestrova-backup-2026-12-16.zip");
    AsyncCall<BackupSummary> made(createBackup(database, archive));
    AWAIT_SUCCESS(made);
    // Three animals but two photos: the queries for photo paths leave out Cedar.
    QCOMPARE(made.value().photos, 2);
    AsyncCall<VerifiedBackup> verified(verifyBackup(archive));
    AWAIT_SUCCESS(verified);

    // Restored on another user's computer, into a database of their own.
    const QString otherHome = home + QStringLiteral("\\Другой пользователь");
    const QString otherFile = otherHome + QStringLiteral("\\pedigree.db");
    const QString otherPhotos = otherHome + QStringLiteral("\\Documents\\animal_images");
    QVERIFY(QDir().mkpath(otherPhotos));
    // The target must be an open database before restoreBackup() can fill it.
    Database other = openDatabase(otherFile);
    AsyncCall<RestoreSummary> restored(restoreBackup(other, archive, otherPhotos));
    AWAIT_SUCCESS(restored);
    QCOMPARE(restored.value().photosCopied, 2);
    // Ids, names and the links to both parents must all survive the move, so the rows are compared
    // whole and in the order of their ids.
    QCOMPARE(RawSqlite(otherFile).rows(
                 QStringLiteral("SELECT id, name, sireId, damId FROM Animals ORDER BY id")),
             animals);
    for (const QString &photo : RawSqlite(otherFile).rows(
             QStringLiteral("SELECT photoPath FROM Animals WHERE name <> 'Cedar' ORDER BY id"))) {
        QVERIFY2(QFileInfo::exists(photo), qPrintable(photo));
        // The stored path may be written with slashes or backslashes; either way it must lie in
        // the new user's folder and not in the old one.
        QVERIFY2(photo.startsWith(QDir::fromNativeSeparators(otherPhotos)) ||
                     photo.startsWith(otherPhotos),
                 qPrintable(photo));
    }

    const QString pedigree = home + QStringLiteral("\\pedigrees\\pedigree_Łucja_1765875600000.pdf");
    QVERIFY(QDir().mkpath(home + QStringLiteral("\\pedigrees")));
    // The folder was made just before, so this checks only the writing to a path with a letter
    // outside ASCII.
    writePedigreeFile(pedigree, QByteArrayLiteral("%PDF-1.4\n%%EOF\n"));
    // Compared byte for byte: a line end changed to the Windows form would show here.
    QCOMPARE(contentsOf(pedigree), QByteArrayLiteral("%PDF-1.4\n%%EOF\n"));
}

// Nothing here needs a widget or a screen, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestWindowsFiles)
#include "tst_windows_files.moc"
