/*
 * Drives MyHomePage through its navigation bar, select() and simulated clicks. Two tests use pages
 * that count their own creation, to pin down when a page is built and dropped; the others use the
 * real destinations over one database helper that initTestCase() creates. The editor tests put the
 * home page in a NavigationStack, because the editor they open becomes that stack's current page.
 * The export test installs its own process-wide file saver and has to remove it again at its end.
 */
#include "main/my_home_page.h"

#include "database/database_helper.h"
#include "platform/file_saver.h"
#include "platform/platform_services.h"
#include "toolkit/modal_dialog.h"
#include "toolkit/navigation_bar.h"
#include "toolkit/navigation_stack.h"
#include "toolkit/title_bar.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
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
    void exportOffersTheAnimalsTheListLastShowed();

private:
    // Dereferences m_database, so it may be called only after initTestCase() has filled it.
    std::vector<MyHomePage::Destination> destinations()
    {
        return MyHomePage::defaultDestinations(*m_database);
    }

    // Must stay above m_database: members are destroyed in reverse order, so the helper is gone
    // before its folder is deleted.
    QTemporaryDir m_databases;
    std::unique_ptr<DatabaseHelper> m_database;
};

namespace {

// Destinations whose pages count how often they were made.
std::vector<MyHomePage::Destination> countingDestinations(QList<int> &created)
{
    // The factories below index this list without growing it, so its three slots must exist before
    // the first page is made.
    created = {0, 0, 0};
    std::vector<MyHomePage::Destination> destinations;
    for (int index = 0; index < 3; ++index) {
        // The list is captured by reference and must outlive the destinations; index is captured
        // by value, because the loop variable has changed or gone by the time a page is made.
        destinations.push_back({QString::number(index), QIcon(), [&created, index] {
                                    ++created[index];
                                    auto *page = new QWidget;
                                    page->setObjectName(QStringLiteral("page%1").arg(index));
                                    return page;
                                }});
    }
    return destinations;
}

// A save dialog that the user cancels, counting how often it was shown.
class CancelledSaver final : public FileSaver
{
public:
    explicit CancelledSaver(int &shown) : m_shown(shown) {}
    QCoro::Task<std::optional<QString>> saveFile(QWidget *, QString, QString, QStringList) override
    {
        ++m_shown;
        // An empty optional stands for a cancelled dialog, so an export gets as far as asking for
        // a path and writes no file.
        co_return std::nullopt;
    }

private:
    // Refers to the test's own counter, which has to live as long as the saver is installed.
    int &m_shown;
};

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

    // Emitting the bar's signal stands for a user's choice, so this covers the connection from the
    // bar to the page and the way back to the bar's own index.
    emit bar->destinationSelected(2);
    QCOMPARE(home.currentPage()->objectName(), QStringLiteral("settingsPage"));
    QCOMPARE(bar->selectedIndex(), 2);
}

void TestMyHomePage::createsAPageOnEverySelectionAndDropsThePrevious()
{
    QList<int> created;
    MyHomePage home(countingDestinations(created));
    // A QPointer turns null when its object is deleted, which lets the test see the page go
    // without touching freed memory.
    QPointer first = home.currentPage();
    // Only the first destination's page is built at construction; the other two wait until they
    // are selected.
    QCOMPARE(created, QList<int>({1, 0, 0}));

    home.select(1);
    // Checked without running the event loop, so the old page must be deleted before select()
    // returns.
    QVERIFY(!first);
    QCOMPARE(home.currentPage()->objectName(), QStringLiteral("page1"));

    home.select(0);
    // Page 0 was made once at construction and once more on return, page 1 once, page 2 not at
    // all: 2, 1, 0.
    QCOMPARE(created, QList<int>({2, 1, 0}));
    QCOMPARE(home.currentPage()->objectName(), QStringLiteral("page0"));
}

void TestMyHomePage::selectingTheShownDestinationKeepsItsPage()
{
    QList<int> created;
    MyHomePage home(countingDestinations(created));
    QPointer shown = home.currentPage();

    home.select(0);

    // A rebuilt page would leave shown null and raise the first count to 2.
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
    // The click needs a button that is on screen, which is why the stack is sized and shown first.
    QVERIFY(add->isVisible());

    QTest::mouseClick(add, Qt::LeftButton);

    // Retries while events are processed, so the editor may be opened after the click handler has
    // returned. Depth 1 goes with one page above the home page.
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
    // The search starts at the current page and follows select(1), because the breed list does not
    // exist before it is selected.
    auto *add = home->currentPage()->findChild<QAbstractButton *>(QStringLiteral("addBreedButton"));
    QVERIFY(add);
    QTRY_VERIFY(add->isVisible());

    QTest::mouseClick(add, Qt::LeftButton);

    QTRY_COMPARE(window.depth(), 1);
    QCOMPARE(window.currentPage()->objectName(), QStringLiteral("breedDetails"));
    QCOMPARE(window.currentPage()->findChild<TitleBar *>()->title(), QStringLiteral("New Breed"));
}

void TestMyHomePage::exportOffersTheAnimalsTheListLastShowed()
{
    int saves = 0;
    PlatformServices::setFileSaver(std::make_unique<CancelledSaver>(saves));
    MyHomePage home(destinations());
    home.resize(800, 900);
    home.show();
    auto *search = home.currentPage()->findChild<QLineEdit *>();
    QVERIFY(search);
    QTest::keyClicks(search, "ju");

    // The list is gone once the settings are shown; its search stays for the export.
    home.select(2);
    // With a search remembered, the export asks what to take before it asks for a file, so a
    // choice dialog that quotes "ju" must come up.
    QTest::mouseClick(home.findChild<QAbstractButton *>("exportCsvButton"), Qt::LeftButton);
    QTRY_VERIFY(home.findChild<ModalDialog *>("exportChoiceDialog"));
    auto *choice = home.findChild<ModalDialog *>("exportChoiceDialog");
    QVERIFY2(choice->findChild<QLabel *>("dialogText")->text().contains("\"ju\""),
             qPrintable(choice->findChild<QLabel *>("dialogText")->text()));
    // The button is found by its text. Cancelling here has to end the export before the saver is
    // reached, so saves stays 0.
    for (QAbstractButton *button : choice->findChildren<QAbstractButton *>()) {
        if (button->text() == "Cancel")
            QTest::mouseClick(button, Qt::LeftButton);
    }
    QTRY_VERIFY(!home.findChild<ModalDialog *>("exportChoiceDialog"));
    QCOMPARE(saves, 0);

    // A list shown again starts without a search, and the export then takes every animal.
    home.select(0);
    home.select(2);
    QTest::mouseClick(home.findChild<QAbstractButton *>("exportCsvButton"), Qt::LeftButton);
    // Waiting for the saver first makes the next check meaningful: once saves is 1 the export has
    // passed the point where the choice dialog would have opened.
    QTRY_COMPARE(saves, 1);
    QVERIFY(!home.findChild<ModalDialog *>("exportChoiceDialog"));
    // The installed saver refers to the local variable saves, so it must not stay in place after
    // this function returns.
    PlatformServices::setFileSaver(nullptr);
}

QTEST_MAIN(TestMyHomePage)
#include "tst_my_home_page.moc"
