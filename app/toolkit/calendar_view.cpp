#include "toolkit/calendar_view.h"

#include "toolkit/icons.h"
#include "toolkit/theme.h"
#include "toolkit/typography.h"

#include <QPainter>
#include <QTextCharFormat>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int markDiameter = 36;

QString css(const QColor &color)
{
    return color.name(QColor::HexRgb);
}

} // namespace

CalendarView::CalendarView(QWidget *parent) : QCalendarWidget(parent)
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
}

void CalendarView::paintCell(QPainter *painter, const QRect &rect, QDate date) const
{
    const ColorScheme &scheme = Theme::scheme();
    const bool selectable = date >= minimumDate() && date <= maximumDate();
    const bool inShownMonth = date.month() == monthShown() && date.year() == yearShown();
    const int diameter = std::min({markDiameter, rect.width(), rect.height()});
    const QRectF mark(rect.center().x() - diameter / 2.0 + 1,
                      rect.center().y() - diameter / 2.0 + 1, diameter, diameter);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QColor textColor = scheme.onSurface;
    if (date == selectedDate()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(scheme.primary);
        painter->drawEllipse(mark);
        textColor = scheme.onPrimary;
    } else if (date == QDate::currentDate()) {
        painter->setPen(QPen(scheme.primary, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(mark.adjusted(0.5, 0.5, -0.5, -0.5));
        textColor = scheme.primary;
    }
    if (!selectable || !inShownMonth) {
        textColor = scheme.onSurface;
        textColor.setAlphaF(selectable ? 0.5F : 0.25F);
    }
    painter->setPen(textColor);
    painter->setFont(font());
    painter->drawText(mark, Qt::AlignCenter, locale().toString(date.day()));
    painter->restore();
}
