/*
 * Drives the settings page through its own widgets and checks what ends up in the BreederSettings
 * table. A test gets a page from openPage, which returns once loading has ended, types into fields
 * found by object name, clicks the save button and reads the table back with storedRows. Saving
 * finishes some time after the click, so its results are polled with the QTRY macros. The database
 * is opened once for the run and the table is emptied before each test, so every test starts
 * without rows.
 */
#include "pages/settings/settings_page.h"

#include "toolkit/outlined_text_field.h"
#include "toolkit/transient_messages.h"

#include "database_fixture.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

namespace {

// Has no ORDER BY: the tests that call first() and last() on the result rely on SQLite returning
// the rows in table order.
QList<RowMap> storedRows()
{
    return select(QStringLiteral("SELECT * FROM BreederSettings"));
}

OutlinedTextField *field(QWidget *page, const char *name)
{
    return page->findChild<OutlinedTextField *>(QString::fromLatin1(name));
}

void save(QWidget *page)
{
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("saveSettingsButton")),
                      Qt::LeftButton);
}

// Turns a column into text that QCOMPARE can print. Whatever is not held as a string, a number as
// much as SQL NULL, reads as "<null>", so it suits text columns only.
QString value(const RowMap &row, const QString &column)
{
    const SqlValue stored = row.value(column);
    if (const auto *text = std::get_if<QString>(&stored))
        return *text;
    return QStringLiteral("<null>");
}

} // namespace

class TestSettingsPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void firstSaveInsertsAndLaterSavesUpdateThatRow();
    void nameRule_data();
    void nameRule();
    void valuesSurviveLeavingThePage();
    void showsAndUpdatesTheFirstOfSeveralRows();
    void failedLoadIsSilentAndDoesNotAddASecondRow();
    void pressesDuringASaveStartNoSecondInsert();

private:
    std::unique_ptr<SettingsPage> openPage();

    QTemporaryDir m_databases;
};

void TestSettingsPage::initTestCase()
{
    QVERIFY(m_databases.isValid());
    openDatabaseIn(m_databases.path());
}

void TestSettingsPage::init()
{
    // Runs before each data row as well, so the second row of nameRule cannot count a breeder
    // stored by the first.
    execute(QStringLiteral("DELETE FROM BreederSettings"));
}

std::unique_ptr<SettingsPage> TestSettingsPage::openPage()
{
    auto page = std::make_unique<SettingsPage>(testDatabase());
    page->resize(600, 800);
    page->show();
    TransientMessages::of(page.get())->setTimeScale(0.01);
    // qWaitFor keeps the event loop turning, which the load needs to finish. QVERIFY cannot be
    // used here because it returns without a value, so a timeout throws instead.
    if (!QTest::qWaitFor([&] { return !page->isLoading(); }, 10000))
        throw std::runtime_error("the settings page did not finish loading within 10 seconds");
    return page;
}

void TestSettingsPage::firstSaveInsertsAndLaterSavesUpdateThatRow()
{
    auto page = openPage();
    QVERIFY(!page->isLoading());
    QCOMPARE(field(page.get(), "breederNameField")->text(), QString());
    auto *messages = TransientMessages::of(page.get());
    QSignalSpy shown(messages, &TransientMessages::messageShown);

    field(page.get(), "breederNameField")->setText(QStringLiteral("Hillside Kennels"));
    save(page.get());
    // The message marks the end of the first save. The second has to start after it, since a press
    // made during a save is not taken up.
    QTRY_COMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("Settings saved successfully"));

    field(page.get(), "breederNameField")->setText(QStringLiteral("Hillside Farm"));
    field(page.get(), "emailField")->setText(QStringLiteral("info@hillside.example"));
    save(page.get());
    QTRY_COMPARE(shown.count(), 2);

    const QList<RowMap> rows = storedRows();
    // Still one row after two saves: the second one updated what the first inserted.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(value(rows[0], QStringLiteral("breederName")), QStringLiteral("Hillside Farm"));
    QCOMPARE(value(rows[0], QStringLiteral("email")), QStringLiteral("info@hillside.example"));
    // The phone was never typed, and an empty field is stored as NULL, not as an empty string.
    QCOMPARE(value(rows[0], QStringLiteral("phone")), QStringLiteral("<null>"));
}

void TestSettingsPage::nameRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("storedRows");

    QTest::newRow("empty is refused") << ""
                                      << "Breeder name is required" << 0;
    // The name is not trimmed: three spaces pass the rule and are stored as three spaces.
    QTest::newRow("spaces are a name") << "   "
                                       << "" << 1;
}

void TestSettingsPage::nameRule()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(int, storedRows);
    auto page = openPage();
    QVERIFY(!page->isLoading());
    auto *nameField = field(page.get(), "breederNameField");

    nameField->setText(name);
    save(page.get());

    // Compared right after the click without waiting, so the page has to check the name within the
    // click itself.
    QCOMPARE(nameField->errorText(), message);
    // The leading :: is needed because the fetched column storedRows hides the function of that
    // name.
    QTRY_COMPARE(::storedRows().size(), storedRows);
    if (storedRows > 0)
        QCOMPARE(value(::storedRows().first(), QStringLiteral("breederName")), name);
}

void TestSettingsPage::valuesSurviveLeavingThePage()
{
    const QString address = QStringLiteral("12 Mill Lane\nLittle Hadham\nSG11 2AB");
    {
        // The block destroys this page before the next one opens, so the values seen later can
        // only come from the database.
        auto page = openPage();
        QVERIFY(!page->isLoading());
        field(page.get(), "breederNameField")->setText(QStringLiteral("Ølstykke Kennel"));
        field(page.get(), "phoneField")->setText(QStringLiteral("+45 12 34 56 78"));
        field(page.get(), "addressField")->setText(address);
        field(page.get(), "websiteField")->setText(QStringLiteral("https://olstykke.example"));
        save(page.get());
        QTRY_COMPARE(storedRows().size(), 1);

        field(page.get(), "phoneField")->setText(QString());
        field(page.get(), "websiteField")->setText(QStringLiteral("typed but never saved"));
        save(page.get());
        // The first save stored a number here, so the change to NULL shows that the second save
        // has reached the table. The website travels with it, and is accepted although it is no
        // web address.
        QTRY_COMPARE(value(storedRows().first(), QStringLiteral("phone")),
                     QStringLiteral("<null>"));
        // Typed after the last save: the reopened page has to show the earlier text.
        field(page.get(), "websiteField")->setText(QStringLiteral("unsaved"));
    }

    auto page = openPage();
    QVERIFY(!page->isLoading());
    QCOMPARE(field(page.get(), "breederNameField")->text(), QStringLiteral("Ølstykke Kennel"));
    QCOMPARE(field(page.get(), "phoneField")->text(), QString());
    QCOMPARE(field(page.get(), "addressField")->text(), address);
    QCOMPARE(field(page.get(), "websiteField")->text(), QStringLiteral("typed but never saved"));
}

void TestSettingsPage::showsAndUpdatesTheFirstOfSeveralRows()
{
    // Explicit ids, 7 before 9, settle which row is first and keep the page from getting by with
    // an assumed id of 1.
    execute(QStringLiteral("INSERT INTO BreederSettings (id, breederName) VALUES (7, 'First')"));
    execute(QStringLiteral("INSERT INTO BreederSettings (id, breederName) VALUES (9, 'Second')"));
    auto page = openPage();
    QVERIFY(!page->isLoading());
    QCOMPARE(field(page.get(), "breederNameField")->text(), QStringLiteral("First"));

    field(page.get(), "breederNameField")->setText(QStringLiteral("First, renamed"));
    save(page.get());

    QTRY_COMPARE(value(storedRows().first(), QStringLiteral("breederName")),
                 QStringLiteral("First, renamed"));
    // The update has to name the loaded row; one without a condition would rename the second row
    // too.
    QCOMPARE(value(storedRows().last(), QStringLiteral("breederName")), QStringLiteral("Second"));
}

void TestSettingsPage::failedLoadIsSilentAndDoesNotAddASecondRow()
{
    execute(QStringLiteral("INSERT INTO BreederSettings (breederName) VALUES ('Stored')"));
    // With the table renamed, the page's load fails on a missing table. The name is put back once
    // loading has ended, so only the load is affected and the save finds its table again.
    execute(QStringLiteral("ALTER TABLE BreederSettings RENAME TO HiddenSettings"));
    auto page = openPage();
    QVERIFY(!page->isLoading());
    auto *messages = TransientMessages::of(page.get());
    execute(QStringLiteral("ALTER TABLE HiddenSettings RENAME TO BreederSettings"));

    QCOMPARE(field(page.get(), "breederNameField")->text(), QString());
    QCOMPARE(messages->currentMessage(), QString());

    field(page.get(), "breederNameField")->setText(QStringLiteral("Typed after the failure"));
    save(page.get());

    // The page never saw the stored row, yet its save has to change that row. A save that took the
    // failed load for an empty table would insert a second one.
    QTRY_COMPARE(value(storedRows().first(), QStringLiteral("breederName")),
                 QStringLiteral("Typed after the failure"));
    QCOMPARE(storedRows().size(), 1);
}

void TestSettingsPage::pressesDuringASaveStartNoSecondInsert()
{
    auto page = openPage();
    QVERIFY(!page->isLoading());
    field(page.get(), "breederNameField")->setText(QStringLiteral("Quick Clicker"));
    auto *messages = TransientMessages::of(page.get());
    QSignalSpy shown(messages, &TransientMessages::messageShown);

    // Three presses with no wait for the first save's message, on a table that is still empty:
    // each one acted upon would insert a row of its own.
    save(page.get());
    save(page.get());
    save(page.get());

    QTRY_COMPARE(shown.count(), 1);
    QCOMPARE(storedRows().size(), 1);
}

QTEST_MAIN(TestSettingsPage)
#include "tst_settings_page.moc"
