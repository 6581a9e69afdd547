#include "main/my_home_page.h"

#include "database/database_helper.h"
#include "toolkit/navigation_bar.h"
#include "toolkit/navigation_stack.h"
#include "toolkit/title_bar.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestMyHomePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void showsTheThreeDestinationsWithAnimalsFirst();
    void createsAPageOnEverySelectionAndDropsThePrevious();
    void selectingTheShownDestinationKeepsItsPage();
    void animalListOpensTheAnimalEditor();
    void breedListOpensTheBreedEditor();

private:
    std::vector<MyHomePage::Destination> destinations()
    {
        return MyHomePage::defaultDestinations(*m_database);
    }

    QTemporaryDir m_databases;
    std::unique_ptr<DatabaseHelper> m_database;
};

namespace {

// Destinations whose pages count how often they were made.
std::vector<MyHomePage::Destination> countingDestinations(QList<int> &created)
{
    created = {0, 0, 0};
    std::vector<MyHomePage::Destination> destinations;
    for (int index = 0; index < 3; ++index) {
        destinations.push_back({QString::number(index), QIcon(), [&created, index] {
                                    ++created[index];
                                    auto *page = new QWidget;
                                    page->setObjectName(QStringLiteral("page%1").arg(index));
                                    return page;
                                }});
    }
    return destinations;
}

} // namespace

void TestMyHomePage::initTestCase()
{
    QVERIFY(m_databases.isValid());
    m_database =
        std::make_unique<DatabaseHelper>(m_databases.filePath(QStringLiteral("pedigree.db")));
}

void TestMyHomePage::showsTheThreeDestinationsWithAnimalsFirst()
{
    MyHomePage home(destinations());
    auto *bar = home.findChild<NavigationBar *>(QStringLiteral("navigationBar"));
    QVERIFY(bar);

    QCOMPARE(bar->count(), 3);
    QCOMPARE(bar->label(0), QStringLiteral("Animals"));
    QCOMPARE(bar->label(1), QStringLiteral("Breeds"));
    QCOMPARE(bar->label(2), QStringLiteral("Settings"));
    QCOMPARE(home.selectedIndex(), 0);
    QCOMPARE(bar->selectedIndex(), 0);
    QCOMPARE(home.currentPage()->objectName(), QStringLiteral("animalsPage"));

    emit bar->destinationSelected(2);
    QCOMPARE(home.currentPage()->objectName(), QStringLiteral("settingsPage"));
    QCOMPARE(bar->selectedIndex(), 2);
}

void TestMyHomePage::createsAPageOnEverySelectionAndDropsThePrevious()
{
    QList<int> created;
    MyHomePage home(countingDestinations(created));
    QPointer first = home.currentPage();
    QCOMPARE(created, QList<int>({1, 0, 0}));

    home.select(1);
    QVERIFY(!first);
    QCOMPARE(home.currentPage()->objectName(), QStringLiteral("page1"));

    home.select(0);
    QCOMPARE(created, QList<int>({2, 1, 0}));
    QCOMPARE(home.currentPage()->objectName(), QStringLiteral("page0"));
}

void TestMyHomePage::selectingTheShownDestinationKeepsItsPage()
{
    QList<int> created;
    MyHomePage home(countingDestinations(created));
    QPointer shown = home.currentPage();

    home.select(0);

    QCOMPARE(home.currentPage(), shown.data());
    QCOMPARE(created, QList<int>({1, 0, 0}));
}

void TestMyHomePage::animalListOpensTheAnimalEditor()
{
    NavigationStack stack(new MyHomePage(destinations()));
    stack.resize(800, 600);
    stack.show();
    auto *add = stack.findChild<QAbstractButton *>(QStringLiteral("addAnimalButton"));
    QVERIFY(add);
    QVERIFY(add->isVisible());

    QTest::mouseClick(add, Qt::LeftButton);

    QTRY_COMPARE(stack.depth(), 1);
    QCOMPARE(stack.currentPage()->objectName(), QStringLiteral("animalDetails"));
    QCOMPARE(stack.currentPage()->findChild<TitleBar *>()->title(), QStringLiteral("New Animal"));
}

void TestMyHomePage::breedListOpensTheBreedEditor()
{
    NavigationStack window(new MyHomePage(destinations()));
    window.resize(480, 720);
    window.show();
    auto *home = qobject_cast<MyHomePage *>(window.home());
    home->select(1);
    auto *add = home->currentPage()->findChild<QAbstractButton *>(QStringLiteral("addBreedButton"));
    QVERIFY(add);
    QTRY_VERIFY(add->isVisible());

    QTest::mouseClick(add, Qt::LeftButton);

    QTRY_COMPARE(window.depth(), 1);
    QCOMPARE(window.currentPage()->objectName(), QStringLiteral("breedDetails"));
    QCOMPARE(window.currentPage()->findChild<TitleBar *>()->title(), QStringLiteral("New Breed"));
}

QTEST_MAIN(TestMyHomePage)
#include "tst_my_home_page.moc"
