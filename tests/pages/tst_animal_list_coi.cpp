/*
 * Checks the inbreeding coefficient (COI) shown for each animal in the list page, against a real
 * database seeded with one small pedigree. Every test starts from a freshly seeded register and
 * calls openList(), which builds the page in a navigation stack and returns once the coefficients
 * are there. Tests then read the rows as "name COI …" strings through the model, or drive the sort
 * menu, the list and the title bar button. The database lives in a temporary folder that one test
 * object holds for the whole run.
 */
#include "pages/animals/animals_page.h"

#include "database_fixture.h"
#include "pages/animals/animal_list_model.h"
#include "register_list/animal_order.h"
#include "pages/animals/sort_menu.h"
#include "toolkit/icon_button.h"
#include "toolkit/navigation_stack.h"
#include "toolkit/transient_messages.h"

#include <QAbstractItemModelTester>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace {

QString coiText(const QString &number)
{
    return QStringLiteral("COI ") + number +
           (number == "–" ? QString() : QStringLiteral("\u00a0%"));
}

// The list as the window holds it, its editor a stand-in that names the animal it was opened
// for; waits until the coefficients are shown.
struct OpenList
{
    std::unique_ptr<NavigationStack> stack;
    Animals *page;
    // Declared after the stack, so it is destroyed first and stops watching the model before the
    // stack goes.
    std::unique_ptr<QAbstractItemModelTester> tester;

    QAbstractItemModel *model() const
    {
        return page->findChild<QListView *>(QStringLiteral("animalList"))->model();
    }
    // "name COI …" of every row, top to bottom.
    QStringList rows() const
    {
        QStringList shown;
        for (int row = 0; row < model()->rowCount(); ++row) {
            const QModelIndex index = model()->index(row, 0);
            shown.append(index.data().toString() + " " +
                         index.data(AnimalListModel::CoiRole).toString());
        }
        return shown;
    }
    bool coiShown() const
    {
        // Looks at the first row only. An empty list counts as not shown, while a dash counts as
        // shown because the text is not empty.
        return model()->rowCount() > 0 &&
               !model()->index(0, 0).data(AnimalListModel::CoiRole).toString().isEmpty();
    }
    SortMenu *sortMenu() const { return page->findChild<SortMenu *>(); }
    void chooseSort(AnimalSortKey key) const { sortMenu()->entry(key)->trigger(); }
};

OpenList openList()
{
    auto *page = new Animals(testDatabase());
    page->setEditorFactory([](const Animal *animal) {
        auto *editor = new QWidget;
        editor->setObjectName(QStringLiteral("editorOf") + (animal ? animal->name : QString()));
        return editor;
    });
    OpenList open{std::make_unique<NavigationStack>(page), page, nullptr};
    // Attached before the wait below, so the model changes made while the list loads are checked
    // too and reported as test failures.
    open.tester = std::make_unique<QAbstractItemModelTester>(
        open.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    open.stack->resize(480, 720);
    open.stack->show();
    TransientMessages::of(page)->setTimeScale(0.01);
    // Runs the event loop for up to ten seconds. A failure is thrown because QVERIFY can only
    // leave a function that returns void.
    if (!QTest::qWaitFor([&open] { return !open.page->isLoading() && open.coiShown(); }, 10000))
        throw std::runtime_error("the animal list did not show its coefficients");
    return open;
}

// Gus and Gina are founders; Rex and Bella their full sibs, Duke (Gus × Hilda) a half brother
// of Bella's; Pup is Rex × Bella, Half is Duke × Bella; Loopy is recorded as his own sire.
const QStringList family{"Gus:m:-:-",       "Gina:f:-:-",        "Hilda:f:-:-",
                         "Rex:m:Gus:Gina",  "Bella:f:Gus:Gina",  "Duke:m:Gus:Hilda",
                         "Pup:f:Rex:Bella", "Half:m:Duke:Bella", "Loopy:m:=:-"};

} // namespace

// Lets the sort keys travel in a test data column; the macro has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(AnimalSortKey)

class TestAnimalListCoi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void rowsShowTheirCoefficients();
    void sortByCoi_data();
    void sortByCoi();
    void editedParentsRecomputeTheDescendants_data();
    void editedParentsRecomputeTheDescendants();
    void titleBarOpensTrialMating();

private:
    QTemporaryDir m_folder;
};

void TestAnimalListCoi::initTestCase()
{
    QVERIFY(m_folder.isValid());
    openDatabaseIn(m_folder.path());
}

// Qt Test calls this before each test function and again before each data row, so an edit made by
// one row cannot reach the next.
void TestAnimalListCoi::init()
{
    clearRegister();
    seedFamily(family);
}

void TestAnimalListCoi::rowsShowTheirCoefficients()
{
    const OpenList open = openList();
    // Rows are expected in name order. Rex and Bella share two parents, each adding (1/2)^3, so
    // Pup has 2 × 12.5 = 25 %. Duke and Bella share only Gus, which leaves Half 12.5 %. Loopy is
    // his own ancestor and gets the dash.
    QCOMPARE(open.rows(), (QStringList{
                              "Bella " + coiText("0.00"),
                              "Duke " + coiText("0.00"),
                              "Gina " + coiText("0.00"),
                              "Gus " + coiText("0.00"),
                              "Half " + coiText("12.50"),
                              "Hilda " + coiText("0.00"),
                              "Loopy " + coiText("–"),
                              "Pup " + coiText("25.00"),
                              "Rex " + coiText("0.00"),
                          }));
}

void TestAnimalListCoi::sortByCoi_data()
{
    QTest::addColumn<QList<AnimalSortKey>>("choices");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<Qt::SortOrder>("arrow");
    const auto coi = AnimalSortKey::Coi;
    // Ties keep the name order; an animal without a coefficient comes last either way.
    QTest::newRow("highest first")
        << QList<AnimalSortKey>{coi}
        << QStringList{"Pup", "Half", "Bella", "Duke", "Gina", "Gus", "Hilda", "Rex", "Loopy"}
        << Qt::DescendingOrder;
    // Choosing the active key again turns the direction round: the six animals at 0.00 lead in
    // name order, then Half at 12.50 and Pup at 25.00.
    QTest::newRow("chosen again: lowest first")
        << QList<AnimalSortKey>{coi, coi}
        << QStringList{"Bella", "Duke", "Gina", "Gus", "Hilda", "Rex", "Half", "Pup", "Loopy"}
        << Qt::AscendingOrder;
    // Coming from another key starts with the highest again.
    QTest::newRow("from date of birth")
        << QList<AnimalSortKey>{AnimalSortKey::DateOfBirth, coi}
        << QStringList{"Pup", "Half", "Bella", "Duke", "Gina", "Gus", "Hilda", "Rex", "Loopy"}
        << Qt::DescendingOrder;
}

void TestAnimalListCoi::sortByCoi()
{
    QFETCH(QList<AnimalSortKey>, choices);
    QFETCH(QStringList, names);
    QFETCH(Qt::SortOrder, arrow);
    const OpenList open = openList();
    QCOMPARE(open.sortMenu()->entry(AnimalSortKey::Coi)->text(), "Sort by COI");
    for (AnimalSortKey choice : choices)
        open.chooseSort(choice);
    // The name is the text before the first space, which works because no name in the family
    // contains one. The rows are read without waiting, so sorting has to be finished when the menu
    // entry's trigger returns.
    QStringList shown;
    for (const QString &row : open.rows())
        shown.append(row.section(u' ', 0, 0));
    QCOMPARE(shown, names);
    QCOMPARE(open.sortMenu()->arrowOn(AnimalSortKey::Coi), std::optional(arrow));
}

// "changed" lists the full new text of the rows that differ or are new, and "removed" names a row
// that disappears; all others must stay as they were. In the first case Duke and Bella are linked
// through Gus (12.5) and through Gus as Gina's sire (6.25), which makes Half 18.75.
void TestAnimalListCoi::editedParentsRecomputeTheDescendants_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QStringList>("changed");
    QTest::addColumn<QString>("removed");

    // Gina is given Gus as her sire: Rex and Bella become inbred, and so does Pup below them.
    QTest::newRow("a founder's parents")
        << "UPDATE Animals SET sireId = (SELECT id FROM Animals WHERE name = 'Gus')"
           " WHERE name = 'Gina'"
        << QStringList{"Bella " + coiText("25.00"), "Pup " + coiText("37.50"),
                       "Rex " + coiText("25.00"), "Half " + coiText("18.75")}
        << QString();
    QTest::newRow("a loop broken") << "UPDATE Animals SET sireId = 0 WHERE name = 'Loopy'"
                                   << QStringList{"Loopy " + coiText("0.00")} << QString();
    // Gus descends from Pup, Pup from Rex and Rex from Gus. Duke and Half are below the loop and
    // lose their coefficients too; Gina and Hilda have no recorded parents and keep 0.00.
    QTest::newRow("a loop made")
        << "UPDATE Animals SET sireId = (SELECT id FROM Animals WHERE name = 'Pup')"
           " WHERE name = 'Gus'"
        << QStringList{"Gus " + coiText("–"),  "Rex " + coiText("–"), "Bella " + coiText("–"),
                       "Duke " + coiText("–"), "Pup " + coiText("–"), "Half " + coiText("–")}
        << QString();
    // Zed's parents are Rex and Rex's daughter Pup: half of Rex's kinship with himself (0.5) plus
    // half of that with Bella (0.25) gives 37.5 %.
    QTest::newRow("an animal added below")
        << "INSERT INTO Animals (name, sex, dateOfBirth, sireId, damId) VALUES ('Zed', 'm',"
           " '2023-01-01T00:00:00.000', (SELECT id FROM Animals WHERE name = 'Rex'),"
           " (SELECT id FROM Animals WHERE name = 'Pup'))"
        << QStringList{"Zed " + coiText("37.50")} << QString();
    // Pup's sire is unknown now: everything is computed anew.
    QTest::newRow("an animal deleted") << "DELETE FROM Animals WHERE name = 'Rex'"
                                       << QStringList{"Pup " + coiText("0.00")} << "Rex";
}

void TestAnimalListCoi::editedParentsRecomputeTheDescendants()
{
    QFETCH(QString, edit);
    QFETCH(QStringList, changed);
    QFETCH(QString, removed);
    const OpenList open = openList();
    // The rows before the edit are the baseline, so a row that changes without being listed fails
    // the test.
    QStringList expected = open.rows();

    // The edit is stored while an editor is open; the list reloads once it closes.
    QTest::mouseClick(open.page->findChild<QListView *>("animalList")->viewport(), Qt::LeftButton,
                      {}, QPoint(100, 36));
    // The editor must be on the stack before the edit runs, since closing it is what triggers the
    // reload.
    QTRY_VERIFY(open.stack->depth() == 1);
    execute(edit);
    open.stack->pop();

    for (const QString &row : changed) {
        const QString name = row.section(u' ', 0, 0);
        const auto at = std::find_if(expected.begin(), expected.end(), [&](const QString &shown) {
            return shown.section(u' ', 0, 0) == name;
        });
        // A name not found in the baseline is a new animal, such as Zed.
        if (at == expected.end())
            expected.append(row);
        else
            *at = row;
    }
    // With an empty "removed" nothing is dropped, because each row starts with a name.
    expected.removeIf([&](const QString &row) { return row.section(u' ', 0, 0) == removed; });
    // Restores name order after an append; the names differ, so the text after them never decides.
    std::sort(expected.begin(), expected.end());
    // Retries because the old rows may still show until the reload and the computation are done.
    QTRY_COMPARE_WITH_TIMEOUT(open.rows(), expected, 10000);
}

void TestAnimalListCoi::titleBarOpensTrialMating()
{
    const OpenList open = openList();
    auto *button = open.page->findChild<IconButton *>("trialMatingButton");
    QVERIFY(button);
    // The button stays hidden until a factory for the trial mating page is set, and must then
    // appear at once.
    QVERIFY(!button->isVisible());
    open.page->setTrialMatingFactory([] {
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("trialMating"));
        return page;
    });
    QVERIFY(button->isVisible());
    QCOMPARE(button->toolTip(), "Trial Mating");
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(open.stack->currentPage()->objectName(), "trialMating");
}

// Supplies a main() with an application object. The moc output is included because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(TestAnimalListCoi)
#include "tst_animal_list_coi.moc"
