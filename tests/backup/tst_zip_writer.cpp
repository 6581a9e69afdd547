/*
 * Writes ZIP archives from files of known content and reads them back, then provokes failures
 * while writing. The first test compares digests and bytes for sizes around one mebibyte. The
 * second runs one failing row at a time and requires an error with the right cause, an untouched
 * earlier archive and no new file beside it.
 */
#include "backup/backup_error.h"
#include "backup/zip_reader.h"
#include "backup/zip_writer.h"

#include "backup_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The size is also the seed, so the same size gives the same bytes each time. The tests can
// therefore build the expected content again instead of keeping it.
QByteArray noise(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(size);
    for (char &byte : bytes)
        byte = char(random.generate());
    return bytes;
}

QString sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace

// The archive writer reads the files on a thread of its own in blocks and writes the archive
// through a buffer; the files' sizes around those blocks, and every way a write can fail.
class TestZipWriter : public QObject
{
    Q_OBJECT

private slots:
    void storesEveryFileWithItsDigest();
    void failedArchiveLeavesThePathAsItWas_data();
    void failedArchiveLeavesThePathAsItWas();

private:
    QTemporaryDir _folder;
};

void TestZipWriter::storesEveryFileWithItsDigest()
{
    constexpr qsizetype mebibyte = 1 << 20;
    // The empty file, a single byte, one byte either side of a mebibyte, the exact mebibyte, and
    // several with a remainder: the places where reading in blocks may lose or repeat bytes.
    const QList<qsizetype> sizes{0, 1, mebibyte - 1, mebibyte, mebibyte + 1, 3 * mebibyte + 5};
    const QString archive = _folder.filePath(QStringLiteral("sizes.zip"));
    {
        // The inner scope ends the writer before the reader opens the archive. The digests are
        // asked for after close, when the files have been read to the end.
        ZipWriter writer(archive);
        for (qsizetype size : sizes) {
            const QString file = _folder.filePath(QString::number(size));
            writeFile(file, noise(size));
            writer.addFile(QString::number(size), file, size, nullptr);
        }
        writer.addData(QStringLiteral("note.txt"), "written last");
        writer.close();
        for (qsizetype size : sizes)
            QCOMPARE(writer.digestOf(QString::number(size)), sha256(noise(size)));
    }

    const ZipReader reader(archive);
    QCOMPARE(reader.entryNames().size(), sizes.size() + 1);
    for (qsizetype size : sizes)
        QCOMPARE(reader.read(QString::number(size), 8 * mebibyte), noise(size));
    QCOMPARE(reader.read(QStringLiteral("note.txt"), 100), QByteArray("written last"));
}

void TestZipWriter::failedArchiveLeavesThePathAsItWas_data()
{
    QTest::addColumn<qint64>("plannedSize");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("archiveFolder");
    QTest::addColumn<QString>("cause");

    // photo.jpg always holds 2000 bytes. A planned size of 1000 makes it look as if it had grown
    // since it was planned, and 3000 as if it had shrunk.
    QTest::newRow("file grew") << qint64(1000) << "photo.jpg"
                               << ""
                               << "changed while it was";
    QTest::newRow("file shrank") << qint64(3000) << "photo.jpg"
                                 << ""
                                 << "changed while it was";
    QTest::newRow("file gone") << qint64(2000) << "gone.jpg"
                               << ""
                               << "cannot read";
    QTest::newRow("folder missing") << qint64(2000) << "photo.jpg"
                                    << "no/such"
                                    << "cannot write";
    // The 2000 is only a placeholder here; the test replaces it with the real size of large.bin,
    // so that the full disk and not a wrong size is the cause.
    QTest::newRow("disk full") << qint64(2000) << "large.bin"
                               << "tiny"
                               << "No space left on device";
}

void TestZipWriter::failedArchiveLeavesThePathAsItWas()
{
    QFETCH(qint64, plannedSize);
    QFETCH(QString, source);
    QFETCH(QString, archiveFolder);
    QFETCH(QString, cause);
    writeFile(_folder.filePath(QStringLiteral("photo.jpg")), noise(2000));
    writeFile(_folder.filePath(QStringLiteral("large.bin")), noise(3 << 20));
    if (source == QStringLiteral("large.bin"))
        plannedSize = 3 << 20;
    const QString folder = _folder.filePath(archiveFolder);
    // The mount comes before the earlier archive is written, which must lie on the small file
    // system itself. large.bin has 3 MiB and cannot fit into its 1 MiB.
    if (archiveFolder == QStringLiteral("tiny")) {
        QDir().mkpath(folder);
        QProcess mount;
        mount.start(QStringLiteral("mount"),
                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                     QStringLiteral("size=1m"), QStringLiteral("tmpfs"), folder});
        if (!mount.waitForFinished(10000) || mount.exitStatus() != QProcess::NormalExit ||
            mount.exitCode() != 0)
            QSKIP("a tmpfs cannot be mounted here");
    }
    const auto unmount = qScopeGuard([&] {
        if (archiveFolder == QStringLiteral("tiny"))
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), folder});
    });
    const QString archive = QDir(folder).filePath(QStringLiteral("backup.zip"));
    // Only the "folder missing" row has no folder, and so no earlier archive to protect.
    const bool earlier = QDir(folder).exists();
    if (earlier)
        writeFile(archive, "the backup before");
    // Hidden files are listed too, so a temporary file with a leading dot would not go unnoticed.
    const QStringList filesBefore = QDir(folder).entryList(QDir::Files | QDir::Hidden);

    try {
        // Opening, adding and closing share one try block, since a failure may show at any of
        // these steps. Leaving the block also destroys the writer, so the folder is looked at only
        // after its clean-up.
        ZipWriter writer(archive);
        writer.addFile(QStringLiteral("photo"), _folder.filePath(source), plannedSize, nullptr);
        writer.close();
        QFAIL("the archive was written");
    } catch (const BackupError &error) {
        QVERIFY2(error.message().contains(cause), qPrintable(error.message()));
    }

    if (earlier)
        QCOMPARE(contentsOf(archive), QByteArray("the backup before"));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), filesBefore);
}

QTEST_GUILESS_MAIN(TestZipWriter)
#include "tst_zip_writer.moc"
