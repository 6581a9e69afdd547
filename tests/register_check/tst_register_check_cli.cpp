/*
 * Runs the check program as a separate process and compares its exit code, output and error text
 * with what each kind of argument must bring. The exit code tells the cases apart: 0 when nothing
 * is found, 3 when there are findings, 1 when the database cannot be checked and 2 for wrong
 * arguments. initTestCase seeds one database with problems and one without, and the later tests
 * only read them. Tests that name a database also compare its bytes before and after the run,
 * because a check must leave a register untouched.
 */
#include "checked_database.h"
#include "damaged_database.h"
#include "file_contents.h"
#include "program_run.h"
#include "raw_sqlite.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

ProgramRun runCheck(const QStringList &arguments)
{
    return runProgram(QStringLiteral(KESTROVA_CHECK_PROGRAM), arguments);
}

// The files in the database's folder, so a journal or log left beside it shows.
QStringList filesBeside(const QString &database)
{
    // Sorted by name, so two listings of an unchanged folder compare equal whatever order the file
    // system returns.
    return QFileInfo(database).dir().entryList(QDir::Files, QDir::Name);
}

} // namespace

class RegisterCheckCliTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void printsTheFindingsGroupedAndLeavesTheFileAsItWas();
    void saysSoWhenNothingIsFound();
    void failsInOneLine_data();
    void failsInOneLine();
    void refusesWrongArguments_data();
    void refusesWrongArguments();

private:
    // Seeded once and shared by the tests, so a test that altered either database would change the
    // results of those after it.
    CheckedDatabase m_withProblems;
    CheckedDatabase m_clean;
    QTemporaryDir m_other;
};

void RegisterCheckCliTest::initTestCase()
{
    QVERIFY(m_withProblems.isValid());
    QVERIFY(m_clean.isValid());
    QVERIFY(m_other.isValid());
    // Four rows give five findings. Bella's sire is Rosa, who is female and born in 2022, after
    // Bella in 2021, so that one link breaks two rules. Rosa's dam is 7, an id no row has. Żaneta
    // and zaneta differ only in case and accent and share a birth date, so they count as likely
    // duplicates. Bella's photo path names a file that is never created. A parent id of 0 means
    // none recorded and yields no finding.
    m_withProblems.seed(
        u"INSERT INTO Animals (id, name, sex, dateOfBirth, sireId, damId, photoPath) VALUES "
        "(1, 'Bella', 'f', '2021-03-07T00:00:00.000', 2, 0, '%DIR%/фото/Bella.jpg'),"
        "(2, 'Rosa', 'f', '2022-01-05T00:00:00.000', 0, 7, NULL),"
        "(3, 'Żaneta', 'f', '2019-01-01T00:00:00.000', 0, 0, NULL),"
        "(4, 'zaneta', 'f', '2019-01-01T00:00:00.000', 0, 0, NULL);"_s);
    // The same link with nothing wrong: Rex is male, is in the register and was born three years
    // before Bella.
    m_clean.seed(u"INSERT INTO Animals (id, name, sex, dateOfBirth, sireId, damId) VALUES "
                 "(1, 'Bella', 'f', '2021-03-07T00:00:00.000', 2, 0),"
                 "(2, 'Rex', 'm', '2018-01-05T00:00:00.000', 0, 0);"_s);
}

void RegisterCheckCliTest::printsTheFindingsGroupedAndLeavesTheFileAsItWas()
{
    const QString database = m_withProblems.path();
    const QByteArray before = contentsOf(database);
    const QStringList filesBefore = filesBeside(database);

    const ProgramRun run = runCheck({database});
    QCOMPARE(run.exitCode, 3);
    QCOMPARE(run.error, QString());
    // Dates are printed month first, so the stored 2021-03-07 reads 03/07/2021. The adjacent
    // literals join into one string before arg() runs, which is how %1 in the last line receives
    // the folder.
    QCOMPARE(run.output, u"Parents born on or after their offspring (1)\n"
                         "  Bella: born 03/07/2021, before her sire Rosa (born 01/05/2022)\n"
                         "Sires not male, dams not female (1)\n"
                         "  Bella: her sire Rosa is recorded as female\n"
                         "Parents not in the register (1)\n"
                         "  Rosa: her dam (no. 7) is not in the register\n"
                         "Likely duplicates (1)\n"
                         "  Żaneta (no. 3), zaneta (no. 4): the same name, born 01/01/2019\n"
                         "Missing files (1)\n"
                         "  Bella: the photo “%1/фото/Bella.jpg” cannot be found\n"_s.arg(
                             m_withProblems.folder()));
    QCOMPARE(contentsOf(database), before);
    QCOMPARE(filesBeside(database), filesBefore);
}

void RegisterCheckCliTest::saysSoWhenNothingIsFound()
{
    const QByteArray before = contentsOf(m_clean.path());
    const ProgramRun run = runCheck({m_clean.path()});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.output, u"No problems found\n"_s);
    QCOMPARE(run.error, QString());
    QCOMPARE(contentsOf(m_clean.path()), before);
}

void RegisterCheckCliTest::failsInOneLine_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("expectedError");

    const QString folder = m_other.path();
    QTest::newRow("a folder") << folder << "\"" + folder + "\" is a folder, not a database";
    const QString missing = m_other.filePath(u"nowhere.db"_s);
    QTest::newRow("no such file") << missing << "The database \"" + missing + "\" does not exist";
    const QString text = m_other.filePath(u"notes.txt"_s);
    QFile notes(text);
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not a register at all");
    notes.close();
    QTest::newRow("not a database") << text << "\"" + text + "\" is not a Kestrova database";
    const QString newer = m_other.filePath(u"newer.db"_s);
    // A user_version of 2 is already enough for the program to call the database newer than
    // itself.
    RawSqlite(newer).exec(u"CREATE TABLE Animals (id INTEGER PRIMARY KEY, name TEXT);"
                          "PRAGMA user_version = 2;"_s);
    QTest::newRow("made by a newer version")
        << newer << "\"" + newer + "\" was made by a newer version of Kestrova";
    const QString damaged = m_other.filePath(u"damaged.db"_s);
    writeDamagedDatabase(damaged);
    // The expected text stops at the colon because SQLite's own findings follow it on the same
    // line; the test therefore compares only the start of the error.
    QTest::newRow("damaged") << damaged
                             << "The database \"" + damaged +
                                    "\" is damaged; restore it from a backup. What SQLite found:";
}

void RegisterCheckCliTest::failsInOneLine()
{
    QFETCH(QString, database);
    QFETCH(QString, expectedError);
    // For the missing file this is false and must stay false: SQLite by default creates a database
    // it is asked to open, and a check must not leave an empty one behind.
    const bool existed = QFileInfo::exists(database);
    const QByteArray before = contentsOf(database);

    const ProgramRun run = runCheck({database});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.output, QString());
    QVERIFY2(run.error.startsWith(u"kestrova-check: "_s + expectedError), qPrintable(run.error));
    // One newline in all, and that one at the end, means the error is exactly one complete line.
    QCOMPARE(run.error.count(u'\n'), 1);
    QVERIFY(run.error.endsWith(u'\n'));
    QCOMPARE(QFileInfo::exists(database), existed);
    QCOMPARE(contentsOf(database), before);
}

void RegisterCheckCliTest::refusesWrongArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("none") << QStringList{};
    QTest::newRow("two databases") << QStringList{m_clean.path(), m_withProblems.path()};
    // Here the number of arguments is right, but the path is empty; it gets the usage line rather
    // than a message about a missing database.
    QTest::newRow("an empty path") << QStringList{QString()};
}

void RegisterCheckCliTest::refusesWrongArguments()
{
    QFETCH(QStringList, arguments);
    const ProgramRun run = runCheck(arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.output, QString());
    QCOMPARE(run.error, u"Usage: kestrova-check DATABASE\n"_s);
}

QTEST_GUILESS_MAIN(RegisterCheckCliTest)
#include "tst_register_check_cli.moc"
