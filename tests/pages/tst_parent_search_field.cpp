/*
 * Types and clicks in a ParentSearchField inside an active window, then checks its list, text,
 * signals and searches against a test database. SearchDouble supplies the field's search function,
 * notes the texts asked for and can hold one search at a gate, so a test decides which search ends
 * last. openField() builds the window, and OpenField reads back both what the field holds and what
 * its list shows. The database is opened once, and init() refills the Animals table before each
 * test, so a test may change rows but has to leave the table itself in place. Searches end
 * asynchronously, so checks on them poll or first let the database's queue run dry.
 */
#include "pages/animal_details/parent_search_field.h"

#include "database_fixture.h"
#include "toolkit/completion.h"
#include "toolkit/outlined_text_field.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace {

// One row for insert(); a seed that leaves out the date, such as {8, "Benny", "m"}, is born on the
// first of January 2020.
struct Seed
{
    qint64 id;
    QString name;
    QString sex;
    QString dateOfBirth = QStringLiteral("2020-01-01T00:00:00.000");
};

// Ids are given rather than assigned by the database, so that a test can expect a fixed one, as
// choosingAnEntry() expects 7.
void insert(const QList<Seed> &animals)
{
    for (const Seed &animal : animals) {
        execute(QStringLiteral("INSERT INTO Animals (id, name, sex, dateOfBirth, sireId, damId)"
                               " VALUES (?, ?, ?, ?, 0, 0)"),
                {animal.id, animal.name, animal.sex, animal.dateOfBirth});
    }
}

// What the editor gives the field: the register's search for one sex. It notes each text it is
// asked for, and a search for `heldText` waits until the test opens the gate.
struct SearchDouble
{
    // Read when a search reaches the database, not when function() is called, so it has to be set
    // before anything is typed.
    QString sex = QStringLiteral("m");
    QStringList texts;
    QString heldText;
    Completion<bool> gate;

    // The returned function keeps a pointer to this object, so the double must outlive the field.
    // Tests declare it before the OpenField, which is therefore destroyed first. The coroutine
    // reaches that pointer through the function object, which has to stay alive as well until a
    // waiting search has ended.
    ParentSearchField::Search function()
    {
        return [this](QString text) -> QCoro::Task<QList<Animal>> {
            texts.append(text);
            // Other texts go straight to the database: with "B" held, typing "B" and then "r" lets
            // the search for "Br" end first.
            if (text == heldText) {
                Completion<bool> wait = gate;
                co_await wait;
            }
            // The register's own search answers, so matching, order and the limit on results are
            // the real ones and not the double's.
            co_return co_await testDatabase().searchAnimals(text, sex);
        };
    }
};

// The field at the top of a window, as in a form.
struct OpenField
{
    // Owns the field, which the layout makes a child of this window; `field` is valid only as long
    // as the window lives.
    std::unique_ptr<QWidget> window;
    ParentSearchField *field;

    // Found by object name, as are the list and the clear button, so renaming one of these
    // children in the field breaks the tests here.
    QLineEdit *editor() const { return field->findChild<QLineEdit *>(QStringLiteral("editor")); }
    QListWidget *list() const
    {
        return field->findChild<QListWidget *>(QStringLiteral("parentResults"));
    }
    QAbstractButton *clearButton() const
    {
        return field->findChild<QAbstractButton *>(QStringLiteral("clearButton"));
    }
    // Sends one key press per character: "Bru" edits the text three times.
    void type(const QString &text) const { QTest::keyClicks(editor(), text); }
    // What the user sees: a hidden list gives no names even if it still has rows.
    QStringList shownNames() const
    {
        QStringList names;
        if (!list()->isVisible())
            return names;
        for (int row = 0; row < list()->count(); ++row)
            names.append(list()->item(row)->text());
        return names;
    }
    // What the field holds, whether or not the list is visible. Tests compare it with shownNames()
    // to show that the two agree.
    QStringList resultNames() const
    {
        QStringList names;
        for (const Animal &animal : field->results())
            names.append(animal.name);
        return names;
    }
};

// Failure is thrown, because the QTest macros leave a function with a plain return and this one
// has to return a value.
OpenField openField(SearchDouble &search)
{
    auto window = std::make_unique<QWidget>();
    auto *field = new ParentSearchField(QStringLiteral("Sire (Father)"), search.function());
    auto *layout = new QVBoxLayout(window.get());
    layout->addWidget(field);
    layout->addStretch();
    // The move leaves `window` empty, so the widget is reached through open.window from here on.
    OpenField open{std::move(window), field};
    open.window->resize(400, 500);
    open.window->show();
    open.window->activateWindow();
    // A widget has the keyboard focus only while its window is active, so setFocus() and the later
    // hasFocus() checks depend on this wait.
    if (!QTest::qWaitForWindowActive(open.window.get()))
        throw std::runtime_error("the field's window did not become active");
    open.editor()->setFocus();
    return open;
}

// Standard output into a file for as long as it lives: a failed search writes its line there.
class StdoutCapture
{
public:
    explicit StdoutCapture(const QString &path) : m_path(path)
    {
        // Text still in the buffer belongs to the old output; unflushed, it would land in the file
        // and count as a logged line.
        std::fflush(stdout);
        // Keeps the old output open under a second descriptor, since dup2() closes what
        // STDOUT_FILENO referred to.
        m_saved = dup(STDOUT_FILENO);
        const int file =
            open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(file, STDOUT_FILENO);
        close(file);
    }
    // The flush comes first, so that text buffered during the capture goes to the file and not to
    // the restored output.
    ~StdoutCapture()
    {
        std::fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
    }
    // A copy would restore and close the same saved descriptor a second time.
    Q_DISABLE_COPY_MOVE(StdoutCapture)

    QStringList lines() const
    {
        // Output to a file is buffered, so a line just printed might not be in it yet. The file is
        // opened afresh on each call, which lets a test poll while the capture runs.
        std::fflush(stdout);
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Skipping empty parts keeps the final line break from counting: "a\n" gives one line, not
        // two.
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QString m_path;
    int m_saved;
};

} // namespace

// QtTest runs a test once for each row of its _data function, with init() before each row.
class TestParentSearchField : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void entriesShowNameIdAndDateOfBirth();
    void longResultsScrollInABoxOf200();
    void searchOffersOnlyTheFieldsSex_data();
    void searchOffersOnlyTheFieldsSex();
    void searchIgnoresCaseAndAccents_data();
    void searchIgnoresCaseAndAccents();
    void overtakenSearchIsDiscarded_data();
    void overtakenSearchIsDiscarded();
    void emptiedTextShowsNoListAndRunsNoQuery();
    void choosingAnEntry_data();
    void choosingAnEntry();
    void escapeClosesTheResults();
    void clearButtonEmptiesTextAndResults();
    void textSetByTheEditorStartsNoSearch();
    void failedSearchKeepsTheResultsAndLogsOneLine();

private:
    // One folder for the whole run, holding the database and the captured output.
    QTemporaryDir m_folder;
};

void TestParentSearchField::initTestCase()
{
    QVERIFY(m_folder.isValid());
    openDatabaseIn(m_folder.path());
}

// The seed tells the sexes apart: "Be" is in Benny, Bert, Bella and Abel, but a field for "m" may
// offer only Benny, and Bert with "u" belongs to neither field.
void TestParentSearchField::init()
{
    execute(QStringLiteral("DELETE FROM Animals"));
    insert({{7, QStringLiteral("Bruno"), QStringLiteral("m"),
             QStringLiteral("2021-03-05T00:00:00.000")},
            {8, QStringLiteral("Benny"), QStringLiteral("m")},
            {9, QStringLiteral("Bella"), QStringLiteral("f")},
            {10, QStringLiteral("Bert"), QStringLiteral("u")},
            {11, QStringLiteral("Abel"), QStringLiteral("f")}});
}

void TestParentSearchField::entriesShowNameIdAndDateOfBirth()
{
    SearchDouble search;
    const OpenField open = openField(search);

    open.type(QStringLiteral("Bru"));

    QTRY_COMPARE_WITH_TIMEOUT(open.shownNames(), QStringList{QStringLiteral("Bruno")}, 10000);
    // Id and date are in the item's UserRole, apart from its text. The month comes first, so the
    // stored 2021-03-05 is expected as 03/05/2021.
    QCOMPARE(open.list()->item(0)->data(Qt::UserRole).toString(),
             QStringLiteral("ID: 7 - 03/05/2021"));
    const QRect textField = open.field->findChild<OutlinedTextField *>()->geometry();
    // QRect::bottom() is the last row inside the rectangle, so + 1 means directly below without a
    // gap: a text field with top 0 and height 50 has bottom 49, and the list starts at 50.
    QCOMPARE(open.list()->geometry().top(), textField.bottom() + 1);
    // Each key press starts its own search; none are merged or left out.
    QCOMPARE(search.texts,
             (QStringList{QStringLiteral("B"), QStringLiteral("Br"), QStringLiteral("Bru")}));
}

void TestParentSearchField::longResultsScrollInABoxOf200()
{
    // Names run against ids: id 101 is "Ace 12" and id 112 is "Ace 01". A list in id order would
    // start with "Ace 12", so finding "Ace 01" first shows that names decide. The padding to two
    // digits makes text order and number order the same.
    for (int number = 1; number <= 12; ++number)
        insert({{100 + number, QStringLiteral("Ace %1").arg(13 - number, 2, 10, QLatin1Char('0')),
                 QStringLiteral("m")}});
    SearchDouble search;
    const OpenField open = openField(search);

    open.type(QStringLiteral("Ace"));

    // Twelve animals match and ten are expected, so "Ace 11" and "Ace 12" are cut off.
    QTRY_COMPARE_WITH_TIMEOUT(open.shownNames().size(), 10, 10000);
    QCOMPARE(open.shownNames().first(), QStringLiteral("Ace 01"));
    QCOMPARE(open.shownNames().last(), QStringLiteral("Ace 10"));
    QCOMPARE(open.list()->height(), 200);
    QVERIFY(open.list()->verticalScrollBar()->maximum() > 0);
}

void TestParentSearchField::searchOffersOnlyTheFieldsSex_data()
{
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("offered");

    QTest::newRow("sire field") << "m"
                                << "Be" << QStringList{QStringLiteral("Benny")};
    QTest::newRow("dam field") << "f"
                               << "Bell" << QStringList{QStringLiteral("Bella")};
    // "Abel" has the text in its middle, so a search bound to the start of the name would miss it.
    QTest::newRow("inside the name, any case")
        << "f"
        << "bE" << QStringList{QStringLiteral("Abel"), QStringLiteral("Bella")};
    // Trimmed to "B", this text would find Benny and Bruno; with the space kept it finds nobody.
    QTest::newRow("spaces kept") << "m"
                                 << "B " << QStringList{};
}

void TestParentSearchField::searchOffersOnlyTheFieldsSex()
{
    QFETCH(QString, sex);
    QFETCH(QString, text);
    QFETCH(QStringList, offered);
    SearchDouble search;
    search.sex = sex;
    const OpenField open = openField(search);
    QSignalSpy resultsChanged(open.field, &ParentSearchField::resultsChanged);

    open.type(text);

    QTRY_COMPARE_WITH_TIMEOUT(search.texts.size(), text.size(), 10000);
    QCOMPARE(search.texts.last(), text);
    // A field whose search has not ended can be empty too, so polling for an empty list would pass
    // too early.
    if (offered.isEmpty()) {
        // Wait for the last search through the database's queue before asserting nothing.
        settleDatabaseWork();
    }
    QTRY_COMPARE_WITH_TIMEOUT(open.resultNames(), offered, 10000);
    QCOMPARE(open.shownNames(), offered);
}

// The editor's parent fields find names as the animal list does, blind to case and accents
// unless the typed text has accents of its own.
void TestParentSearchField::searchIgnoresCaseAndAccents_data()
{
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("offered");

    QTest::newRow("stroke") << "f"
                            << "lucja" << QStringList{QStringLiteral("Łucja")};
    // Without an accent in the text both spellings match, the plain one listed first.
    QTest::newRow("diaeresis") << "f"
                               << "zoe"
                               << QStringList{QStringLiteral("Zoe"), QStringLiteral("Zoë")};
    // The typed accent rules out "Zoe", while case is still ignored.
    QTest::newRow("an accent typed asks for it") << "f"
                                                 << "ZOË" << QStringList{QStringLiteral("Zoë")};
    QTest::newRow("caron and acute") << "m"
                                     << "dvorak" << QStringList{QStringLiteral("Dvořák")};
    QTest::newRow("slashed o typed") << "m"
                                     << "SØR" << QStringList{QStringLiteral("Søren")};
    QTest::newRow("only the field's sex") << "m"
                                          << "zoe" << QStringList{};
}

void TestParentSearchField::searchIgnoresCaseAndAccents()
{
    QFETCH(QString, sex);
    QFETCH(QString, text);
    QFETCH(QStringList, offered);
    // These come on top of the animals from init().
    insert({{20, QStringLiteral("Łucja"), QStringLiteral("f")},
            {21, QStringLiteral("Zoë"), QStringLiteral("f")},
            {22, QStringLiteral("Zoe"), QStringLiteral("f")},
            {23, QStringLiteral("Dvořák"), QStringLiteral("m")},
            {24, QStringLiteral("Søren"), QStringLiteral("m")},
            {25, QStringLiteral("Lucy"), QStringLiteral("m")}});
    SearchDouble search;
    search.sex = sex;
    const OpenField open = openField(search);

    open.type(text);

    QTRY_COMPARE_WITH_TIMEOUT(search.texts.size(), text.size(), 10000);
    if (offered.isEmpty()) {
        // Wait for the last search through the database's queue before asserting nothing.
        resultOf(testDatabase().animal(0));
        QTest::qWait(0);
    }
    QTRY_COMPARE_WITH_TIMEOUT(open.resultNames(), offered, 10000);
}

void TestParentSearchField::overtakenSearchIsDiscarded_data()
{
    QTest::addColumn<QString>("followingKeys");
    QTest::addColumn<QStringList>("offered");

    QTest::newRow("longer text") << "r" << QStringList{QStringLiteral("Bruno")};
    // "\b" is only a marker: the test turns it into a press of Backspace.
    QTest::newRow("text emptied") << "\b" << QStringList{};
}

void TestParentSearchField::overtakenSearchIsDiscarded()
{
    QFETCH(QString, followingKeys);
    QFETCH(QStringList, offered);
    SearchDouble search;
    // The search for "B" stays open while the text changes. Released at the end, it would bring
    // Benny and Bruno, which differs from what either row expects.
    search.heldText = QStringLiteral("B");
    const OpenField open = openField(search);

    open.type(QStringLiteral("B"));
    if (followingKeys == QStringLiteral("\b"))
        QTest::keyClick(open.editor(), Qt::Key_Backspace);
    else
        open.type(followingKeys);
    QTRY_COMPARE_WITH_TIMEOUT(open.resultNames(), offered, 10000);

    // The search for "B" ends last; its animals must not replace those of the current text.
    search.gate.complete(true);
    // Lets the released search pass through the database and reach the field; without this the
    // checks could pass merely because the late answer was still on its way.
    settleDatabaseWork();

    QCOMPARE(open.resultNames(), offered);
    QCOMPARE(open.shownNames(), offered);
}

void TestParentSearchField::emptiedTextShowsNoListAndRunsNoQuery()
{
    SearchDouble search;
    const OpenField open = openField(search);
    open.type(QStringLiteral("B"));
    QTRY_COMPARE_WITH_TIMEOUT(open.resultNames().size(), 2, 10000);

    QTest::keyClick(open.editor(), Qt::Key_Backspace);

    // Checked without polling: the results have to be gone when the key press returns, not after
    // some later event.
    QVERIFY(open.field->results().isEmpty());
    QVERIFY(!open.list()->isVisible());
    QCOMPARE(search.texts, QStringList{QStringLiteral("B")});
}

void TestParentSearchField::choosingAnEntry_data()
{
    QTest::addColumn<bool>("byKeyboard");

    QTest::newRow("click") << false;
    QTest::newRow("down and enter") << true;
}

void TestParentSearchField::choosingAnEntry()
{
    QFETCH(bool, byKeyboard);
    SearchDouble search;
    const OpenField open = openField(search);
    QList<Animal> chosen;
    connect(open.field, &ParentSearchField::parentChosen, this,
            [&chosen](const Animal &animal) { chosen.append(animal); });
    QSignalSpy edited(open.field, &ParentSearchField::textEdited);
    open.type(QStringLiteral("B"));
    QTRY_COMPARE_WITH_TIMEOUT(
        open.shownNames(), (QStringList{QStringLiteral("Benny"), QStringLiteral("Bruno")}), 10000);

    if (byKeyboard) {
        // The first Down moves the focus from the editor into the list, the second moves on inside
        // it. Bruno is row 1, so the first press has to end on row 0.
        QTest::keyClick(open.editor(), Qt::Key_Down);
        QVERIFY(open.list()->hasFocus());
        QTest::keyClick(open.list(), Qt::Key_Down);
        QTest::keyClick(open.list(), Qt::Key_Return);
    } else {
        // visualItemRect() gives viewport coordinates, so the click is sent to the viewport and
        // not to the list.
        const QRect entry = open.list()->visualItemRect(open.list()->item(1));
        QTest::mouseClick(open.list()->viewport(), Qt::LeftButton, {}, entry.center());
    }

    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first().id, std::optional<qint64>(7));
    QCOMPARE(chosen.first().name, QStringLiteral("Bruno"));
    QCOMPARE(open.field->text(), QStringLiteral("Bruno"));
    QVERIFY(open.field->results().isEmpty());
    QVERIFY(!open.list()->isVisible());
    QVERIFY(open.clearButton()->isVisible());
    QVERIFY(open.editor()->hasFocus());
    // Putting the chosen name into the editor is not typing: the one search and the one edit are
    // those of "B".
    QCOMPARE(search.texts, QStringList{QStringLiteral("B")});
    QCOMPARE(edited.size(), 1);
}

void TestParentSearchField::escapeClosesTheResults()
{
    SearchDouble search;
    const OpenField open = openField(search);
    QSignalSpy chosen(open.field, &ParentSearchField::parentChosen);
    open.type(QStringLiteral("B"));
    QTRY_COMPARE_WITH_TIMEOUT(open.shownNames().size(), 2, 10000);

    QTest::keyClick(open.editor(), Qt::Key_Down);
    QTest::keyClick(open.list(), Qt::Key_Escape);

    // Escape in the list drops the results but keeps the typed text, hands the focus back to the
    // editor and chooses nobody.
    QVERIFY(!open.list()->isVisible());
    QVERIFY(open.field->results().isEmpty());
    QCOMPARE(open.field->text(), QStringLiteral("B"));
    QVERIFY(open.editor()->hasFocus());
    QCOMPARE(chosen.size(), 0);
}

void TestParentSearchField::clearButtonEmptiesTextAndResults()
{
    SearchDouble search;
    const OpenField open = openField(search);
    QSignalSpy edited(open.field, &ParentSearchField::textEdited);
    QSignalSpy chosen(open.field, &ParentSearchField::parentChosen);
    open.type(QStringLiteral("Be"));
    QTRY_COMPARE_WITH_TIMEOUT(open.shownNames().size(), 1, 10000);
    QVERIFY(open.clearButton()->isVisible());

    QTest::mouseClick(open.clearButton(), Qt::LeftButton);

    QCOMPARE(open.field->text(), QString());
    QVERIFY(open.field->results().isEmpty());
    QVERIFY(!open.list()->isVisible());
    QVERIFY(!open.clearButton()->isVisible());
    // Clearing counts as an edit, so the last textEdited carries the empty text, yet the searches
    // stay at the two for "B" and "Be".
    QCOMPARE(edited.last().first().toString(), QString());
    QCOMPARE(chosen.size(), 0);
    QCOMPARE(search.texts.size(), 2);
}

void TestParentSearchField::textSetByTheEditorStartsNoSearch()
{
    SearchDouble search;
    search.heldText = QStringLiteral("B");
    const OpenField open = openField(search);
    QSignalSpy edited(open.field, &ParentSearchField::textEdited);
    open.type(QStringLiteral("B"));

    // Set while the search for "B" is still held, so the checks cover two things: the new text
    // starts no search and no textEdited, and the late answer to "B" is dropped.
    open.field->setText(QStringLiteral("Bruno"));
    search.gate.complete(true);
    // This query queues behind the released search, and processing events then delivers the answer
    // to the field.
    resultOf(testDatabase().animal(0));
    QCoreApplication::processEvents();

    QCOMPARE(open.field->text(), QStringLiteral("Bruno"));
    QCOMPARE(search.texts, QStringList{QStringLiteral("B")});
    QCOMPARE(edited.size(), 1);
    QVERIFY(open.field->results().isEmpty());
    QVERIFY(!open.list()->isVisible());
}

void TestParentSearchField::failedSearchKeepsTheResultsAndLogsOneLine()
{
    SearchDouble search;
    const OpenField open = openField(search);
    open.type(QStringLiteral("Be"));
    QTRY_COMPARE_WITH_TIMEOUT(open.resultNames().size(), 1, 10000);

    // Makes the next search fail in SQLite with "no such table" while the results for "Be" are on
    // show.
    execute(QStringLiteral("ALTER TABLE Animals RENAME TO AnimalsAway"));
    QStringList logged;
    {
        // The block ends the capture before the checks, so that QtTest's own report goes to the
        // real output.
        const StdoutCapture capture(m_folder.filePath(QStringLiteral("stdout.txt")));
        open.type(QStringLiteral("n"));
        QTRY_VERIFY_WITH_TIMEOUT(!capture.lines().isEmpty(), 10000);
        logged = capture.lines();
    }
    // init() deletes from Animals before the next test, so the table needs its name back.
    execute(QStringLiteral("ALTER TABLE AnimalsAway RENAME TO Animals"));

    QCOMPARE(logged.size(), 1);
    QVERIFY2(logged.first().contains(QStringLiteral("no such table")), qPrintable(logged.first()));
    // The text is now "Ben", but the results are still those found for "Be".
    QCOMPARE(open.resultNames(), QStringList{QStringLiteral("Benny")});
    QCOMPARE(open.shownNames(), QStringList{QStringLiteral("Benny")});
}

// Supplies main() with a QApplication. The .moc file is included because the Q_OBJECT class is
// declared in a .cpp file.
QTEST_MAIN(TestParentSearchField)
#include "tst_parent_search_field.moc"
