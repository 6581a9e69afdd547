#pragma once

#include <QCalendarWidget>

class QListWidget;
class QListWidgetItem;

// The month grid of the date picker: round marks for the chosen day and today, quiet days of
// the neighbouring months and of dates out of range. The year in the heading opens a list of
// the years in range, to jump to one.
class CalendarView final : public QCalendarWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalendarView)

public:
    explicit CalendarView(QWidget *parent = nullptr);

    // The list the year in the heading opens.
    QListWidget *yearList() const { return m_years; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;

private:
    void showYears();
    void yearChosen(QListWidgetItem *item);

    QWidget *m_yearButton;
    QListWidget *m_years;
};
