/*
 * Checks that the factory settles its database folder under the working directory of the first
 * request and keeps it after the directory changes. The helper then opens its default database,
 * which must land in that folder and not in the new working directory.
 */
#include "database/database_factory.h"
#include "database/database_helper.h"

#include "async_call.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// The database folder is fixed once per process, so this test has a process of its own and
// never replaces the folder.
class TestDatabaseFolder : public QObject
{
    Q_OBJECT

private slots:
    void folderFollowsTheFirstWorkingDirectoryOnly();
};

void TestDatabaseFolder::folderFollowsTheFirstWorkingDirectoryOnly()
{
    QTemporaryDir first;
    QTemporaryDir second;
    const QString startDirectory = QDir::currentPath();
    QVERIFY(QDir::setCurrent(first.path()));

    const QString folder = DatabaseFactory::localFiles().databasesPath();
    // The canonical path is used because the working directory may be reported with symbolic links
    // resolved.
    const QString base = QDir(first.path()).canonicalPath() + u'/';
    QVERIFY(QDir::setCurrent(second.path()));

    QVERIFY2(QFileInfo(folder).isAbsolute(), qPrintable(folder));
    QVERIFY2(folder.startsWith(base), qPrintable(folder));
    // The folder must lie three levels below the base, as in "a/b/databases".
    const QStringList levels = folder.mid(base.size()).split(u'/');
    QCOMPARE(levels.size(), 3);
    QCOMPARE(levels.last(), QStringLiteral("databases"));
    QCOMPARE(DatabaseFactory::localFiles().databasesPath(), folder);

    DatabaseHelper helper;
    AsyncCall opened(helper.initDb());
    AWAIT_SUCCESS(opened);
    QCOMPARE(opened.value().path(), folder + QStringLiteral("/pedigree.db"));
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/pedigree.db")));
    // This was the working directory while the database was opened, so a relative path would have
    // left something here.
    QVERIFY(QDir(second.path()).isEmpty());
    QVERIFY(QDir::setCurrent(startDirectory));
}

QTEST_GUILESS_MAIN(TestDatabaseFolder)
#include "tst_database_folder.moc"
