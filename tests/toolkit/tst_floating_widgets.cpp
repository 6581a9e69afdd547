/*
 * Checks two widgets that react to what happens to their page: a FloatingActionButton must keep
 * its distance to the lower right corner when the page is resized, and a ProgressIndicator must
 * animate only while it is visible. Each test builds its own page on the stack and gives it to the
 * widget as parent, so the page deletes the widget at the end of the test.
 */
#include "toolkit/floating_action_button.h"
#include "toolkit/icons.h"
#include "toolkit/progress_indicator.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// The widgets that place or animate themselves: the floating button and the progress indicator.
class TestFloatingWidgets : public QObject
{
    Q_OBJECT

private slots:
    void floatingButtonFollowsTheLowerRightCorner();
    void floatingButtonClicksAndTellsWhatItDoes();
    void progressIndicatorTurnsOnlyWhileShown();
};

void TestFloatingWidgets::floatingButtonFollowsTheLowerRightCorner()
{
    QWidget page;
    page.resize(400, 300);
    auto *button = new FloatingActionButton(Icons::icon(Icons::Shape::Add, Qt::black),
                                            QStringLiteral("Add New Animal"), &page);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // QRect::bottomRight lies one pixel inside the true edge, so the distance is the gap plus one:
    // on a page 400 wide, a button with left 320 and width 64 has its right at 383, which gives 17
    // for a gap of 16.
    const auto distanceToCorner = [&] {
        return QPoint(page.width(), page.height()) - button->geometry().bottomRight();
    };
    const QPoint before = distanceToCorner();
    QVERIFY(before.x() > 0 && before.x() <= 32);
    QVERIFY(before.y() > 0 && before.y() <= 32);

    page.resize(700, 500);

    // Waits, as the button may move only after the page has handled its resize.
    QTRY_COMPARE(distanceToCorner(), before);
}

void TestFloatingWidgets::floatingButtonClicksAndTellsWhatItDoes()
{
    QWidget page;
    page.resize(400, 300);
    auto *button = new FloatingActionButton(Icons::icon(Icons::Shape::Add, Qt::black),
                                            QStringLiteral("Add New Breed"), &page);
    button->setShape(FloatingActionButton::Shape::Circular);
    page.show();
    QSignalSpy clicked(button, &QAbstractButton::clicked);

    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());

    QCOMPARE(clicked.count(), 1);
    QCOMPARE(button->toolTip(), QStringLiteral("Add New Breed"));
}

void TestFloatingWidgets::progressIndicatorTurnsOnlyWhileShown()
{
    QWidget page;
    auto *indicator = new ProgressIndicator(&page);
    // The page has not been shown yet, so its child is not visible either.
    QVERIFY(!indicator->isAnimating());

    page.show();
    QVERIFY(indicator->isAnimating());

    indicator->hide();
    QVERIFY(!indicator->isAnimating());
}

QTEST_MAIN(TestFloatingWidgets)
#include "tst_floating_widgets.moc"
