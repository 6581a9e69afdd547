/*
 * Restyles Qt's calendar and puts a popup list in place of its year editor. The constructor finds
 * Qt's inner widgets by object name and sets an event filter on the year button. A click or key
 * press there leads to showYears(), which refills the list from the allowed dates, and a picked
 * entry leads to yearChosen(), which moves the selected day and the page. Style sheets and icons
 * take their colours once, at construction, whereas paintCell() reads the theme at each paint.
 */
#include "toolkit/calendar_view.h"

#include "toolkit/icons.h"
#include "toolkit/theme.h"
#include "toolkit/typography.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QTextCharFormat>
#include <QToolButton>

#include <algorithm>

namespace {

// An upper limit: paintCell() shrinks the mark to fit a smaller cell.
constexpr int markDiameter = 36;

QString css(const QColor &color)
{
    return color.name(QColor::HexRgb);
}

} // namespace

// The base class has built its inner widgets by the time the members are initialised, so the year
// button can be looked up there. The object names are Qt's internal ones, so a lookup may yield
// null and each result is checked before use.
CalendarView::CalendarView(QWidget *parent)
    : QCalendarWidget(parent),
      m_yearButton(findChild<QWidget *>(QStringLiteral("qt_calendar_yearbutton"))),
      m_years(new QListWidget(this))
{
    const ColorScheme &scheme = Theme::scheme();
    setObjectName(QStringLiteral("datePickerCalendar"));
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    setGridVisible(false);
    setFont(Typography::font(Typography::Role::BodyMedium));
    // The grid and its navigation lie flat on the dialog's colour.
    QPalette flat = palette();
    for (const auto role :
         {QPalette::Base, QPalette::AlternateBase, QPalette::Window, QPalette::Button}) {
        flat.setColor(role, scheme.surfaceContainerHigh);
    }
    setPalette(flat);

    QTextCharFormat header;
    header.setForeground(scheme.onSurface);
    header.setBackground(scheme.surfaceContainerHigh);
    header.setFont(Typography::font(Typography::Role::BodyMedium));
    setHeaderTextFormat(header);
    // Weekends look like the other days.
    QTextCharFormat weekday;
    weekday.setForeground(scheme.onSurface);
    setWeekdayTextFormat(Qt::Saturday, weekday);
    setWeekdayTextFormat(Qt::Sunday, weekday);

    setStyleSheet(
        QStringLiteral(
            "QWidget#qt_calendar_navigationbar { background: %3; }\n"
            "QToolButton { color: %1; background: transparent; border: none;"
            " border-radius: 20px; min-height: 40px; padding: 0 8px; font-weight: 500; }\n"
            "QToolButton:hover { background: %2; }\n"
            "QToolButton::menu-indicator { image: none; width: 0; }\n"
            "QAbstractItemView { background: %3; outline: none;"
            " selection-background-color: transparent; }\n")
            .arg(css(scheme.onSurfaceVariant), css(scheme.surfaceContainerHighest),
                 css(scheme.surfaceContainerHigh)));

    const QColor iconColor = scheme.onSurfaceVariant;
    if (auto *previous = findChild<QToolButton *>(QStringLiteral("qt_calendar_prevmonth"))) {
        previous->setIcon(Icons::icon(Icons::Shape::ChevronLeft, iconColor));
        previous->setIconSize(QSize(24, 24));
    }
    if (auto *next = findChild<QToolButton *>(QStringLiteral("qt_calendar_nextmonth"))) {
        next->setIcon(Icons::icon(Icons::Shape::ChevronRight, iconColor));
        next->setIconSize(QSize(24, 24));
    }

    // Qt's own year spin box is drawn in the platform's style; the list keeps to the kit's.
    m_years->setObjectName(QStringLiteral("datePickerYears"));
    // As a popup the list is a window of its own that closes on a click outside it, though the
    // calendar remains its parent and deletes it.
    m_years->setWindowFlags(Qt::Popup);
    m_years->setFont(Typography::font(Typography::Role::BodyLarge));
    m_years->setStyleSheet(
        QStringLiteral("QListWidget { background: %1; color: %2; border: none; border-radius: 8px;"
                       " outline: none; padding: 4px; }\n"
                       "QListWidget::item { min-height: 36px; border-radius: 18px;"
                       " padding: 0 16px; }\n"
                       "QListWidget::item:hover { background: %3; }\n"
                       "QListWidget::item:selected { background: %4; color: %5; }\n")
            .arg(css(scheme.surfaceContainerHighest), css(scheme.onSurface),
                 css(scheme.surfaceContainerHigh), css(scheme.primary), css(scheme.onPrimary)));
    // Clicks come through the first signal and the Enter key through the second. Where the
    // platform activates items on a single click both fire, which is harmless: the second run
    // computes the same date again.
    connect(m_years, &QListWidget::itemClicked, this, &CalendarView::yearChosen);
    connect(m_years, &QListWidget::itemActivated, this, &CalendarView::yearChosen);
    if (m_yearButton)
        m_yearButton->installEventFilter(this);
}

bool CalendarView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_yearButton) {
        const QEvent::Type type = event->type();
        // The press is swallowed so that the button never starts the click that opens Qt's year
        // editor; the release opens the list instead. A quick second press arrives as a double
        // click and needs the same treatment.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            return true;
        if (type == QEvent::MouseButtonRelease) {
            showYears();
            return true;
        }
        if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
                showYears();
                return true;
            }
        }
    }
    return QCalendarWidget::eventFilter(watched, event);
}

void CalendarView::showYears()
{
    // Rebuilt at each opening, because the date range and the page shown may have changed since
    // the last one.
    m_years->clear();
    for (int year = minimumDate().year(); year <= maximumDate().year(); ++year) {
        // The locale may group digits, giving "2,024"; removing its separator leaves "2024" in the
        // locale's own digits.
        auto *item =
            new QListWidgetItem(locale().toString(year).remove(locale().groupSeparator()), m_years);
        // yearChosen() reads the number from here rather than parsing the localised text.
        item->setData(Qt::UserRole, year);
        item->setTextAlignment(Qt::AlignCenter);
        if (year == yearShown())
            m_years->setCurrentItem(item);
    }
    const QWidget *anchor = m_yearButton ? m_yearButton : this;
    const QPoint below = anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height()));
    const QSize size(160, 280);
    // Centred under the anchor: if its middle is at x = 430, the list, 160 wide, starts at 350.
    m_years->setGeometry(QRect(below - QPoint(size.width() / 2, 0), size));
    m_years->show();
    m_years->setFocus(Qt::PopupFocusReason);
    m_years->scrollToItem(m_years->currentItem(), QAbstractItemView::PositionAtCenter);
}

// The chosen day moves to the chosen year, so the headline and "OK" follow the choice.
void CalendarView::yearChosen(QListWidgetItem *item)
{
    m_years->hide();
    const int year = item->data(Qt::UserRole).toInt();
    const QDate day = selectedDate();
    // The first of the month exists in any year, so it can tell the month's length. From 29
    // February 2024 to 2023 the day becomes min(29, 28) = 28, where 29 would make an invalid date.
    const QDate first(year, day.month(), 1);
    const QDate moved(year, day.month(), std::min(day.day(), first.daysInMonth()));
    // The first and last years may be allowed only in part: with a maximum of 10 May 2024, 20
    // August 2020 moved to 2024 becomes 10 May. The page below therefore takes its month from the
    // date as selected, not from the one before.
    setSelectedDate(std::clamp(moved, minimumDate(), maximumDate()));
    setCurrentPage(year, selectedDate().month());
    if (auto *days = findChild<QWidget *>(QStringLiteral("qt_calendar_calendarview")))
        days->setFocus(Qt::PopupFocusReason);
}

void CalendarView::paintCell(QPainter *painter, const QRect &rect, QDate date) const
{
    const ColorScheme &scheme = Theme::scheme();
    const bool selectable = date >= minimumDate() && date <= maximumDate();
    const bool inShownMonth = date.month() == monthShown() && date.year() == yearShown();
    const int diameter = std::min({markDiameter, rect.width(), rect.height()});
    // QRect::center() rounds down, hence the added 1. In a cell 40 wide starting at 0 the centre
    // is 19, so a mark of 36 starts at 19 - 18 + 1 = 2 and leaves 2 on either side.
    const QRectF mark(rect.center().x() - diameter / 2.0 + 1,
                      rect.center().y() - diameter / 2.0 + 1, diameter, diameter);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QColor textColor = scheme.onSurface;
    // Selection is tested before today, so today gets the filled circle rather than the outline
    // when it is the selected day.
    if (date == selectedDate()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(scheme.primary);
        painter->drawEllipse(mark);
        textColor = scheme.onPrimary;
    } else if (date == QDate::currentDate()) {
        painter->setPen(QPen(scheme.primary, 1));
        painter->setBrush(Qt::NoBrush);
        // Half the pen's width inwards, so that the outline stays within the mark's bounds.
        painter->drawEllipse(mark.adjusted(0.5, 0.5, -0.5, -0.5));
        textColor = scheme.primary;
    }
    // Comes after the marks because it replaces their text colour. An allowed day of a
    // neighbouring month is drawn at half strength, and a day outside the range at a quarter,
    // whatever its month.
    if (!selectable || !inShownMonth) {
        textColor = scheme.onSurface;
        textColor.setAlphaF(selectable ? 0.5F : 0.25F);
    }
    painter->setPen(textColor);
    painter->setFont(font());
    painter->drawText(mark, Qt::AlignCenter, locale().toString(date.day()));
    painter->restore();
}
