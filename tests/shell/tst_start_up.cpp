#include "main/my_app.h"
#include "main/start_up.h"

#include "database/database_factory.h"

#include "kestrova/app_entry.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Keeps the root the application hands over, as the engine's view does.
class RecordingHost final : public AppHost
{
public:
    void setRoot(QWidget *root) override { this->root.reset(root); }
    std::unique_ptr<QWidget> root;
};

} // namespace

class TestStartUp : public QObject
{
    Q_OBJECT

private slots:
    void unopenableDatabaseShowsWhyInsteadOfTheShell();
    void firstStartCreatesTheDatabaseAndShowsTheShell();
};

// Runs first: once a database has been opened the process keeps its connection.
void TestStartUp::unopenableDatabaseShowsWhyInsteadOfTheShell()
{
    QTemporaryDir folder;
    const QString blocker = folder.filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // A plain file stands where the database folder should be created.
    DatabaseFactory::setDatabasesPathForTesting(blocker + QStringLiteral("/databases"));
    RecordingHost host;

    startApplication(host);

    QTRY_VERIFY(host.root);
    QCOMPARE(host.root->objectName(), QStringLiteral("startUpErrorPage"));
    const auto *path = host.root->findChild<QLabel *>(QStringLiteral("databasePath"));
    QVERIFY(path);
    QVERIFY2(path->text().contains(blocker + QStringLiteral("/databases/pedigree.db")),
             qPrintable(path->text()));
    QVERIFY(!host.root->findChild<QLabel *>(QStringLiteral("error"))->text().isEmpty());
}

void TestStartUp::firstStartCreatesTheDatabaseAndShowsTheShell()
{
    QTemporaryDir folder;
    DatabaseFactory::setDatabasesPathForTesting(folder.filePath(QStringLiteral("a/b/databases")));
    RecordingHost host;

    startApplication(host);

    QTRY_VERIFY(host.root);
    QVERIFY(qobject_cast<MyApp *>(host.root.get()));
    QVERIFY(QFile::exists(folder.filePath(QStringLiteral("a/b/databases/pedigree.db"))));
}

QTEST_MAIN(TestStartUp)
#include "tst_start_up.moc"
