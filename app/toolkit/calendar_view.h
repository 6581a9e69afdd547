#pragma once

#include <QCalendarWidget>

// The month grid of the date picker: round marks for the chosen day and today, quiet days of
// the neighbouring months and of dates out of range.
class CalendarView final : public QCalendarWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalendarView)

public:
    explicit CalendarView(QWidget *parent = nullptr);

protected:
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;
};
