/*
 * Opens the date picker on a fresh window for each row, works it by mouse and keyboard, and checks
 * the date it yields. pick() returns a coroutine task; TaskResult runs it and keeps the result, so
 * a test can start the picker, act on its widgets and then wait with QTRY_VERIFY. The result is an
 * optional date, empty when the picker was cancelled. Widgets are looked up below the test window
 * by object name or button text, so renaming them breaks the tests.
 */
#include "task_result.h"
#include "toolkit/date_picker_dialog.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// The range used by the tests unless a row brings its own; both ends can be chosen.
const QDate first(2000, 1, 1);
const QDate last(2100, 1, 1);

// Matches the exact text and passes over hidden buttons; returns null if there is no match.
QPushButton *buttonWithText(QWidget *window, const QString &text)
{
    const auto buttons = window->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (button->text() == text && button->isVisible()) {
            return button;
        }
    }
    return nullptr;
}

} // namespace

class TestDatePickerDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void initialDateIsKeptWithinBounds_data();
    void initialDateIsKeptWithinBounds();
    void keyboardCannotLeaveTheBounds_data();
    void keyboardCannotLeaveTheBounds();
    void cancelAndEscapeYieldNothing_data();
    void cancelAndEscapeYieldNothing();
    void enterOnADayConfirmsIt();
    void headlineFollowsTheLanguage_data();
    void headlineFollowsTheLanguage();
    void yearIsChosenFromAList_data();
    void yearIsChosenFromAList();

private:
    QCalendarWidget *calendar() const;

    std::unique_ptr<QWidget> m_window;
};

// Qt Test calls this before every row of every test, so no dialog left from an earlier row can be
// found by the lookups.
void TestDatePickerDialog::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(800, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// Runs after a failed row too, and takes whatever is still open in the window down with it.
void TestDatePickerDialog::cleanup()
{
    m_window.reset();
}

// Looks the calendar up anew at each call; null while no picker is open in the window.
QCalendarWidget *TestDatePickerDialog::calendar() const
{
    return m_window->findChild<QCalendarWidget *>(QStringLiteral("datePickerCalendar"));
}

void TestDatePickerDialog::initialDateIsKeptWithinBounds_data()
{
    QTest::addColumn<QDate>("initial");
    QTest::addColumn<QDate>("rangeStart");
    QTest::addColumn<QDate>("rangeEnd");
    QTest::addColumn<QDate>("shown");

    QTest::newRow("inside") << QDate(2021, 3, 7) << first << last << QDate(2021, 3, 7);
    QTest::newRow("before the first") << QDate(1999, 12, 31) << first << last << first;
    QTest::newRow("after the last") << QDate(2100, 1, 2) << first << last << last;
    QTest::newRow("on the first") << first << first << last << first;
    // Without a date the picker still has to start inside the range; here that is its last day.
    QTest::newRow("no date, range in the past")
        << QDate() << QDate(1900, 1, 1) << QDate(1950, 6, 30) << QDate(1950, 6, 30);
}

void TestDatePickerDialog::initialDateIsKeptWithinBounds()
{
    QFETCH(QDate, initial);
    QFETCH(QDate, rangeStart);
    QFETCH(QDate, rangeEnd);
    QFETCH(QDate, shown);
    // The task runs as far as waiting for the user while this object is being made, so the
    // calendar can be looked up on the next line without turning the event loop.
    TaskResult<std::optional<QDate>> picked(
        DatePickerDialog::pick(m_window.get(), initial, rangeStart, rangeEnd));
    QVERIFY(calendar());
    QCOMPARE(calendar()->minimumDate(), rangeStart);
    QCOMPARE(calendar()->maximumDate(), rangeEnd);
    QCOMPARE(calendar()->selectedDate(), shown);

    QTest::mouseClick(buttonWithText(m_window.get(), QStringLiteral("OK")), Qt::LeftButton);

    // The click lets the task go on, but its result may arrive only after further events, so the
    // test waits.
    QTRY_VERIFY(picked.isReady());
    QCOMPARE(picked.value(), std::optional<QDate>(shown));
}

void TestDatePickerDialog::keyboardCannotLeaveTheBounds_data()
{
    QTest::addColumn<QDate>("initial");
    QTest::addColumn<int>("key");
    QTest::addColumn<QDate>("expected");

    // Keys are stored as int, the type of the column, and turned back into Qt::Key when sent.
    QTest::newRow("left from the first day") << first << int(Qt::Key_Left) << first;
    QTest::newRow("a month back from the first") << first << int(Qt::Key_PageUp) << first;
    QTest::newRow("right from the last day") << last << int(Qt::Key_Right) << last;
    // Shows that the keys do work inside the range: one row down is a week, from the 7th to the
    // 14th.
    QTest::newRow("a week on inside")
        << QDate(2021, 3, 7) << int(Qt::Key_Down) << QDate(2021, 3, 14);
}

void TestDatePickerDialog::keyboardCannotLeaveTheBounds()
{
    QFETCH(QDate, initial);
    QFETCH(int, key);
    QFETCH(QDate, expected);
    TaskResult<std::optional<QDate>> picked(
        DatePickerDialog::pick(m_window.get(), initial, first, last));
    // The focus sits on a view inside the calendar, not on the calendar itself, and it may arrive
    // late. The key below goes to that inner widget.
    QTRY_VERIFY(calendar()->isAncestorOf(QApplication::focusWidget()));

    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
    QTest::mouseClick(buttonWithText(m_window.get(), QStringLiteral("OK")), Qt::LeftButton);

    QTRY_VERIFY(picked.isReady());
    QCOMPARE(picked.value(), std::optional<QDate>(expected));
}

void TestDatePickerDialog::cancelAndEscapeYieldNothing_data()
{
    QTest::addColumn<bool>("escape");

    QTest::newRow("Cancel") << false;
    QTest::newRow("Escape") << true;
}

void TestDatePickerDialog::cancelAndEscapeYieldNothing()
{
    QFETCH(bool, escape);
    TaskResult<std::optional<QDate>> picked(
        DatePickerDialog::pick(m_window.get(), QDate(2021, 3, 7), first, last));
    // Moves the selection first, so the test also shows that a changed date is dropped and not
    // only the initial one.
    calendar()->setSelectedDate(QDate(2022, 5, 1));

    if (escape) {
        // Escape is sent to the widget with the focus, so there has to be one.
        QTRY_VERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else {
        QTest::mouseClick(buttonWithText(m_window.get(), QStringLiteral("Cancel")), Qt::LeftButton);
    }

    // Being ready and having a date are two things: isReady() says the picker has closed, while
    // the value it holds is an optional that is empty after cancelling.
    QTRY_VERIFY(picked.isReady());
    QVERIFY(!picked.value().has_value());
}

void TestDatePickerDialog::enterOnADayConfirmsIt()
{
    TaskResult<std::optional<QDate>> picked(
        DatePickerDialog::pick(m_window.get(), QDate(2021, 3, 7), first, last));

    QTRY_VERIFY(calendar()->isAncestorOf(QApplication::focusWidget()));

    // Right moves from the 7th to the 8th, and Return then confirms without the OK button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    QTRY_VERIFY(picked.isReady());
    QCOMPARE(picked.value(), std::optional<QDate>(QDate(2021, 3, 8)));
}

void TestDatePickerDialog::headlineFollowsTheLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("dayFirst");

    QTest::newRow("English") << "en_US" << false;
    QTest::newRow("German") << "de_DE" << true;
    QTest::newRow("French") << "fr_FR" << true;
    QTest::newRow("Spanish") << "es_ES" << true;
}

// Compares the order of day and month in the headline with what each language expects, taking the
// month and weekday names from QLocale itself.
void TestDatePickerDialog::headlineFollowsTheLanguage()
{
    QFETCH(QString, locale);
    QFETCH(bool, dayFirst);
    const QLocale language(locale);
    const QLocale before;
    // Set before the picker opens, since the headline is written in the default locale; the locale
    // used so far is kept in before.
    QLocale::setDefault(language);
    TaskResult<std::optional<QDate>> picked(
        DatePickerDialog::pick(m_window.get(), QDate(2021, 3, 17), first, last));
    auto *headline = m_window->findChild<QLabel *>(QStringLiteral("datePickerHeadline"));
    QVERIFY(headline);
    const QString text = headline->text();
    // Put back ahead of the checks on the text, because a failing check leaves the function at
    // once and the language would carry over to later tests.
    QLocale::setDefault(before);

    // The day 17 can't be mistaken for part of 2021. A missing text gives -1, so both positions
    // are checked before they are compared.
    const qsizetype day = text.indexOf(QStringLiteral("17"));
    const qsizetype month = text.indexOf(language.monthName(3, QLocale::ShortFormat));
    QVERIFY2(day >= 0 && month >= 0, qPrintable(text));
    QCOMPARE(day < month, dayFirst);
    QVERIFY2(text.contains(QStringLiteral("2021")), qPrintable(text));
    // 17 March 2021 is a Wednesday, day 3 in QLocale, where Monday is 1.
    QVERIFY2(text.startsWith(language.dayName(3, QLocale::ShortFormat)), qPrintable(text));
    // Closes the picker so that its task comes to an end before the test does.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(picked.isReady());
}

void TestDatePickerDialog::yearIsChosenFromAList_data()
{
    QTest::addColumn<bool>("byKeyboard");

    QTest::newRow("clicks") << false;
    QTest::newRow("keys") << true;
}

void TestDatePickerDialog::yearIsChosenFromAList()
{
    QFETCH(bool, byKeyboard);
    TaskResult<std::optional<QDate>> picked(
        DatePickerDialog::pick(m_window.get(), QDate(2020, 2, 29), first, last));
    // The name comes from inside QCalendarWidget, not from the picker.
    auto *yearButton = calendar()->findChild<QWidget *>(QStringLiteral("qt_calendar_yearbutton"));
    QVERIFY(yearButton);

    if (byKeyboard) {
        yearButton->setFocus();
        QTest::keyClick(yearButton, Qt::Key_Space);
    } else {
        QTest::mouseClick(yearButton, Qt::LeftButton);
    }
    auto *years = calendar()->findChild<QListWidget *>(QStringLiteral("datePickerYears"));
    QVERIFY(years);
    QTRY_VERIFY(years->isVisible());
    // Every year the picker offers, the shown one marked; never Qt's spin box.
    QCOMPARE(years->count(), 101);
    QCOMPARE(years->item(0)->text(), QStringLiteral("2000"));
    QCOMPARE(years->currentItem()->text(), QStringLiteral("2020"));
    // Qt's own year editor may be missing or merely hidden; either will do.
    auto *spin = calendar()->findChild<QWidget *>(QStringLiteral("qt_calendar_yearedit"));
    QVERIFY(!spin || !spin->isVisible());

    if (byKeyboard) {
        // One step down from the marked year 2020 gives 2021, which Return then chooses.
        QTest::keyClick(years, Qt::Key_Down);
        QTest::keyClick(years, Qt::Key_Return);
    } else {
        // The list starts at 2000, so item 23 is 2023. It is scrolled into view first, as its
        // rectangle could otherwise lie outside the viewport; the rectangle is in viewport
        // coordinates, so the click goes there.
        QListWidgetItem *year2023 = years->item(23);
        years->scrollToItem(year2023);
        QTest::mouseClick(years->viewport(), Qt::LeftButton, {},
                          years->visualItemRect(year2023).center());
    }

    QTRY_VERIFY(!years->isVisible());
    // The 29th of February moves to the last day of February of a common year.
    const QDate expected = byKeyboard ? QDate(2021, 2, 28) : QDate(2023, 2, 28);
    // The month page and the selected day are separate in QCalendarWidget, so both must have moved
    // to the new year.
    QCOMPARE(calendar()->yearShown(), expected.year());
    QCOMPARE(calendar()->selectedDate(), expected);
    QTest::mouseClick(buttonWithText(m_window.get(), QStringLiteral("OK")), Qt::LeftButton);
    QTRY_VERIFY(picked.isReady());
    QCOMPARE(picked.value(), std::optional<QDate>(expected));
}

QTEST_MAIN(TestDatePickerDialog)
#include "tst_date_picker_dialog.moc"
