/*
 * Drives a NavigationBar of three destinations with mouse and keys, and checks after each action
 * both selectedIndex and how often destinationSelected was emitted. The bar is a single widget
 * that works out the destination from the click position, so centreOf turns an index into a point
 * on it. init shows a fresh bar for each test, with the first destination selected.
 */
#include "toolkit/icons.h"
#include "toolkit/navigation_bar.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

class TestNavigationBar : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startsOnTheFirstDestination();
    void clickSelectsAndTells_data();
    void clickSelectsAndTells();
    void pressAndReleaseOnDifferentDestinationsSelectsNothing();
    void arrowKeysMoveWithinTheDestinations();

private:
    QPoint centreOf(int index) const;

    std::unique_ptr<NavigationBar> m_bar;
};

void TestNavigationBar::init()
{
    m_bar = std::make_unique<NavigationBar>();
    m_bar->addDestination(Icons::icon(Icons::Shape::Star, Qt::black), QStringLiteral("Animals"));
    m_bar->addDestination(Icons::icon(Icons::Shape::PawPrints, Qt::black),
                          QStringLiteral("Breeds"));
    m_bar->addDestination(Icons::icon(Icons::Shape::Gear, Qt::black), QStringLiteral("Settings"));
    m_bar->resize(600, m_bar->sizeHint().height());
    m_bar->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_bar.get()));
}

void TestNavigationBar::cleanup()
{
    m_bar.reset();
}

// Takes the destinations to share the width equally: at 600 wide with three of them each gets 200,
// so index 1 is centred at x = 200 + 100 = 300. The bar needs at least one destination, as the
// width is divided by their count.
QPoint TestNavigationBar::centreOf(int index) const
{
    const int width = m_bar->width() / m_bar->count();
    return {width * index + width / 2, m_bar->height() / 2};
}

void TestNavigationBar::startsOnTheFirstDestination()
{
    QCOMPARE(m_bar->count(), 3);
    QCOMPARE(m_bar->selectedIndex(), 0);
    QCOMPARE(m_bar->label(2), QStringLiteral("Settings"));
}

void TestNavigationBar::clickSelectsAndTells_data()
{
    QTest::addColumn<int>("clicked");

    // A click on the selected destination is still reported once, although the index does not
    // change.
    QTest::newRow("Animals, already selected") << 0;
    QTest::newRow("Breeds") << 1;
    QTest::newRow("Settings") << 2;
}

void TestNavigationBar::clickSelectsAndTells()
{
    QFETCH(int, clicked);
    QSignalSpy selected(m_bar.get(), &NavigationBar::destinationSelected);

    QTest::mouseClick(m_bar.get(), Qt::LeftButton, {}, centreOf(clicked));

    QCOMPARE(m_bar->selectedIndex(), clicked);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toInt(), clicked);
}

void TestNavigationBar::pressAndReleaseOnDifferentDestinationsSelectsNothing()
{
    QSignalSpy selected(m_bar.get(), &NavigationBar::destinationSelected);

    // Press and release must land on the same destination to count as a click; here they fall on 1
    // and 2, so index 0 stays selected.
    QTest::mousePress(m_bar.get(), Qt::LeftButton, {}, centreOf(1));
    QTest::mouseRelease(m_bar.get(), Qt::LeftButton, {}, centreOf(2));

    QCOMPARE(selected.count(), 0);
    QCOMPARE(m_bar->selectedIndex(), 0);
}

void TestNavigationBar::arrowKeysMoveWithinTheDestinations()
{
    QSignalSpy selected(m_bar.get(), &NavigationBar::destinationSelected);

    QTest::keyClick(m_bar.get(), Qt::Key_Left);
    QCOMPARE(selected.count(), 0);
    QTest::keyClick(m_bar.get(), Qt::Key_Right);
    QTest::keyClick(m_bar.get(), Qt::Key_Right);
    QTest::keyClick(m_bar.get(), Qt::Key_Right);

    QCOMPARE(m_bar->selectedIndex(), 2);
    // Four presses give two signals: Left on the first destination and the third Right, already on
    // the last, neither move nor wrap around.
    QCOMPARE(selected.count(), 2);
}

QTEST_MAIN(TestNavigationBar)
#include "tst_navigation_bar.moc"
