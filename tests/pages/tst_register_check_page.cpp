/*
 * Drives the register check page with a test database and a navigation stack, from the running
 * check to its findings, its clean result, its failure and the editor behind a row. A test fills
 * the emptied register with SQL, then openPage pushes the page and returns once the check has
 * ended, so the assertions see a settled page. Tests that need the running state or the way in
 * from the animal list build the stack themselves. Opening an editor and leaving the page may take
 * a while, so the stack's depth is polled; the home page does not count in it.
 */
#include "pages/register_check/register_check_page.h"

#include "database/models/animal.h"
#include "database_fixture.h"
#include "pages/animals/animals_page.h"
#include "toolkit/icon_button.h"
#include "toolkit/navigation_stack.h"
#include "toolkit/progress_indicator.h"
#include "toolkit/title_bar.h"

#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Two findings come from this: Bella was born on 2021-03-07 but her dam, id 2, on 2022-01-05, and
// Max names sire 44, an id that no row has. A parent id of 0 yields no finding, so Rosa's two
// zeros add nothing.
const QString seedProblems =
    u"INSERT INTO Animals (id, name, sex, dateOfBirth, sireId, damId) VALUES "
    "(1, 'Bella', 'f', '2021-03-07T00:00:00.000', 0, 2),"
    "(2, 'Rosa', 'f', '2022-01-05T00:00:00.000', 0, 0),"
    "(3, 'Max', 'm', '2020-01-01T00:00:00.000', 44, 0)"_s;

// An editor that tells which animals it was opened for.
struct EditorDouble
{
    QStringList openedFor;

    // The lambda keeps a pointer to this object, so an EditorDouble must outlive the page that
    // holds the factory. The tests declare it before their OpenPage, which is therefore destroyed
    // first.
    RegisterCheckPage::EditorFactory factory()
    {
        return [this](const Animal *animal) {
            openedFor.append(animal->name);
            auto *editor = new QWidget;
            editor->setObjectName(u"editorDouble"_s);
            return editor;
        };
    }
};

// The page as the animal list opens it: pushed on a navigation stack above a home page.
struct OpenPage
{
    std::unique_ptr<NavigationStack> stack;
    // Turns null when the page is deleted after it leaves the stack; escapeLeavesThePage waits for
    // that.
    QPointer<RegisterCheckPage> page;

    QListWidget *list() const { return page->findChild<QListWidget *>(u"findingList"_s); }
    QWidget *shownBody() const { return page->findChild<QStackedWidget *>()->currentWidget(); }
    QStringList rows() const
    {
        QStringList shown;
        for (int row = 0; row < list()->count(); ++row)
            shown.append(list()->item(row)->text());
        return shown;
    }
    int rowOf(const QString &startOfText) const
    {
        for (int row = 0; row < list()->count(); ++row) {
            if (list()->item(row)->text().startsWith(startOfText))
                return row;
        }
        return -1;
    }
    void clickRow(int row) const
    {
        // visualItemRect gives viewport coordinates, so the click has to go to the viewport and
        // not to the list itself.
        const QRect rect = list()->visualItemRect(list()->item(row));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rect.center());
    }
};

OpenPage openPage(const RegisterCheckPage::EditorFactory &editor)
{
    OpenPage open{std::make_unique<NavigationStack>(new QWidget), nullptr};
    open.stack->resize(480, 720);
    // Shown before the page is pushed, because isVisible() is false for any child of a hidden
    // window.
    open.stack->show();
    open.page = new RegisterCheckPage(testDatabase(), editor);
    open.stack->push(open.page);
    // Waiting here runs the event loop, which lets the check finish. A timeout throws, since
    // QVERIFY's bare return does not fit a function that returns a value.
    if (!QTest::qWaitFor([&open] { return !open.page->isChecking(); }, 10000))
        throw std::runtime_error("the register check did not finish");
    return open;
}

} // namespace

class TestRegisterCheckPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void showsProgressThenFindingsUnderHeadingsWithCounts();
    void cleanRegisterSaysSo();
    void rowOpensItsAnimalInTheEditor_data();
    void rowOpensItsAnimalInTheEditor();
    void closedEditorChecksAgain();
    void failedCheckSaysWhatWentWrong();
    void escapeLeavesThePage();
    void speaksTheChosenLanguage_data();
    void speaksTheChosenLanguage();
    void animalListOpensTheCheck();

private:
    QTemporaryDir m_folder;
};

void TestRegisterCheckPage::initTestCase()
{
    QVERIFY(m_folder.isValid());
    openDatabaseIn(m_folder.path());
}

// Qt Test calls this before every test function and every data row. The seeds use fixed ids from 1
// to 3, so rows left by the run before would clash with them.
void TestRegisterCheckPage::init()
{
    clearRegister();
}

void TestRegisterCheckPage::showsProgressThenFindingsUnderHeadingsWithCounts()
{
    execute(seedProblems);
    NavigationStack stack(new QWidget);
    stack.resize(480, 720);
    stack.show();
    // Built by hand, because openPage would wait past the state looked at here. No event loop runs
    // between the push and the first checks, so the page has had no chance to show a result. The
    // empty factory will do, as no row is opened.
    auto *page = new RegisterCheckPage(testDatabase(), {});
    stack.push(page);
    auto *indicator = page->findChild<ProgressIndicator *>(u"checkingIndicator"_s);
    QVERIFY(page->isChecking());
    QVERIFY(indicator->isVisible());
    QVERIFY(indicator->isAnimating());
    QCOMPARE(page->findChild<QLabel *>(u"checkingText"_s)->text(), u"Checking the register…"_s);

    QTRY_VERIFY_WITH_TIMEOUT(!page->isChecking(), 10000);
    QVERIFY(!indicator->isVisible());
    auto *list = page->findChild<QListWidget *>(u"findingList"_s);
    QVERIFY(list->isVisible());
    QStringList rows;
    for (int row = 0; row < list->count(); ++row)
        rows.append(list->item(row)->text());
    // Dates are written month first, so 2022-01-05 shows as 01/05/2022. The number in a heading
    // counts the findings under it, not the heading itself.
    QCOMPARE(rows, (QStringList{u"Parents born on or after their offspring (1)"_s,
                                u"Bella: born 03/07/2021, before her dam Rosa (born 01/05/2022)"_s,
                                u"Parents not in the register (1)"_s,
                                u"Max: his sire (no. 44) is not in the register"_s}));
    // Headings are not rows to stop at.
    QVERIFY(!(list->item(0)->flags() & Qt::ItemIsSelectable));
}

void TestRegisterCheckPage::cleanRegisterSaysSo()
{
    // The same dam link as in seedProblems, but Rosa is now born in 2019, before Bella in 2021, so
    // it gives no finding.
    execute(u"INSERT INTO Animals (id, name, sex, dateOfBirth, sireId, damId) VALUES "
            "(1, 'Bella', 'f', '2021-03-07T00:00:00.000', 0, 2),"
            "(2, 'Rosa', 'f', '2019-01-05T00:00:00.000', 0, 0)"_s);
    EditorDouble editor;
    const OpenPage open = openPage(editor.factory());
    auto *clean = open.page->findChild<QLabel *>(u"noProblemsText"_s);
    QCOMPARE(open.shownBody(), clean);
    QVERIFY(clean->isVisible());
    QCOMPARE(clean->text(), u"No problems found"_s);
}

void TestRegisterCheckPage::rowOpensItsAnimalInTheEditor_data()
{
    QTest::addColumn<bool>("byKeys");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("animal");

    QTest::newRow("click on the first finding") << false << u"Bella:"_s << u"Bella"_s;
    QTest::newRow("click on a later finding") << false << u"Max:"_s << u"Max"_s;
    // The cursor keys pass over the heading between the two findings.
    QTest::newRow("Down past the heading, then Enter") << true << u"Max:"_s << u"Max"_s;
}

void TestRegisterCheckPage::rowOpensItsAnimalInTheEditor()
{
    QFETCH(bool, byKeys);
    QFETCH(QString, row);
    QFETCH(QString, animal);
    execute(seedProblems);
    EditorDouble editor;
    const OpenPage open = openPage(editor.factory());

    if (byKeys) {
        open.list()->setFocus();
        open.list()->setCurrentRow(open.rowOf(u"Bella:"_s));
        // The rows are 0 heading, 1 Bella, 2 heading, 3 Max, so a single Down must take the
        // current row from 1 to 3.
        QTest::keyClick(open.list(), Qt::Key_Down);
        QCOMPARE(open.list()->currentRow(), open.rowOf(row));
        QTest::keyClick(open.list(), Qt::Key_Return);
    } else {
        open.clickRow(open.rowOf(row));
    }

    QTRY_COMPARE_WITH_TIMEOUT(open.stack->depth(), 2, 10000);
    QCOMPARE(open.stack->currentPage()->objectName(), u"editorDouble"_s);
    // Comparing the whole list also catches an editor opened twice or for a second animal.
    QCOMPARE(editor.openedFor, QStringList{animal});
}

void TestRegisterCheckPage::closedEditorChecksAgain()
{
    execute(seedProblems);
    EditorDouble editor;
    const OpenPage open = openPage(editor.factory());
    open.clickRow(open.rowOf(u"Bella:"_s));
    QTRY_COMPARE_WITH_TIMEOUT(open.stack->depth(), 2, 10000);

    // What the breeder mends in the editor.
    execute(u"UPDATE Animals SET dateOfBirth = '2019-01-05T00:00:00.000' WHERE id = 2"_s);
    execute(u"UPDATE Animals SET sireId = 0 WHERE id = 3"_s);
    // The SQL above goes past the page, so coming back from the editor is what has to start the
    // new check. Rosa now predates Bella, and Max no longer names a sire.
    open.stack->pop();

    auto *clean = open.page->findChild<QLabel *>(u"noProblemsText"_s);
    QTRY_VERIFY_WITH_TIMEOUT(clean->isVisible(), 10000);
    // The old findings must be gone from the list, not just hidden behind the other text.
    QCOMPARE(open.list()->count(), 0);
}

void TestRegisterCheckPage::failedCheckSaysWhatWentWrong()
{
    // Takes away a table the check reads, so that it fails even though the register is empty.
    execute(u"ALTER TABLE CustomFieldValues RENAME TO ValuesAway"_s);
    EditorDouble editor;
    const OpenPage open = openPage(editor.factory());
    // Renamed back before the first comparison: a failed QCOMPARE leaves the function at once, and
    // later tests would then miss the table.
    execute(u"ALTER TABLE ValuesAway RENAME TO CustomFieldValues"_s);

    auto *failure = open.page->findChild<QLabel *>(u"checkFailure"_s);
    QCOMPARE(open.shownBody(), failure);
    QVERIFY2(failure->text().startsWith(u"The register could not be checked: "_s),
             qPrintable(failure->text()));
    QVERIFY(failure->text().contains(u"CustomFieldValues"_s));
}

void TestRegisterCheckPage::escapeLeavesThePage()
{
    execute(seedProblems);
    EditorDouble editor;
    const OpenPage open = openPage(editor.factory());
    open.list()->setFocus();
    QTest::keyClick(open.list(), Qt::Key_Escape);
    QTRY_COMPARE_WITH_TIMEOUT(open.stack->depth(), 0, 10000);
    // The page can be deleted later than it leaves the stack, so its end is waited for separately.
    QTRY_VERIFY_WITH_TIMEOUT(open.page.isNull(), 10000);
    QVERIFY(editor.openedFor.isEmpty());
}

void TestRegisterCheckPage::speaksTheChosenLanguage_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("clean");

    QTest::newRow("Spanish") << QLocale(QLocale::Spanish) << u"Comprobar registro"_s
                             << u"No se encontraron problemas"_s;
    QTest::newRow("French") << QLocale(QLocale::French) << u"Vérifier le registre"_s
                            << u"Aucun problème trouvé"_s;
    QTest::newRow("German") << QLocale(QLocale::German) << u"Register prüfen"_s
                            << u"Keine Probleme gefunden"_s;
}

// The window makes the chosen language the default locale before it builds a page.
void TestRegisterCheckPage::speaksTheChosenLanguage()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, title);
    QFETCH(QString, clean);
    // A default-constructed QLocale takes the current default, so this must come before
    // setDefault. The guard puts it back even when a comparison below returns early; otherwise
    // later tests would meet translated texts where they expect English ones such as "Check
    // Register".
    const QLocale before;
    QLocale::setDefault(locale);
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
    EditorDouble editor;
    const OpenPage open = openPage(editor.factory());

    QCOMPARE(open.page->findChild<TitleBar *>()->title(), title);
    QCOMPARE(open.page->findChild<QLabel *>(u"noProblemsText"_s)->text(), clean);
}

void TestRegisterCheckPage::animalListOpensTheCheck()
{
    execute(seedProblems);
    auto *animals = new Animals(testDatabase());
    QStringList openedFor;
    // Captures openedFor by reference, which works because openedFor is declared before the stack
    // and so outlives the pages on it. A null animal is recorded as "<new>", so it would show up
    // in the final comparison.
    animals->setEditorFactory([&openedFor](const Animal *animal) {
        openedFor.append(animal ? animal->name : u"<new>"_s);
        return new QWidget;
    });
    NavigationStack stack(animals);
    stack.resize(480, 720);
    stack.show();
    auto *button = animals->findChild<IconButton *>(u"checkRegisterButton"_s);
    QVERIFY(button);
    QCOMPARE(button->toolTip(), u"Check Register"_s);

    QTest::mouseClick(button, Qt::LeftButton);
    // The animal list is the home page here and does not count, so depth 1 is the check and depth
    // 2 the editor above it.
    QTRY_COMPARE_WITH_TIMEOUT(stack.depth(), 1, 10000);
    auto *page = qobject_cast<RegisterCheckPage *>(stack.currentPage());
    QVERIFY(page);
    QTRY_VERIFY_WITH_TIMEOUT(!page->isChecking(), 10000);
    auto *list = page->findChild<QListWidget *>(u"findingList"_s);
    QCOMPARE(list->count(), 4);

    // The list's own editor opens from the check, above it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(3)).center());
    QTRY_COMPARE_WITH_TIMEOUT(stack.depth(), 2, 10000);
    QCOMPARE(openedFor, QStringList{u"Max"_s});
}

// The Q_OBJECT class sits in a source file, so its .moc must be included after it or the program
// does not link.
QTEST_MAIN(TestRegisterCheckPage)
#include "tst_register_check_page.moc"
