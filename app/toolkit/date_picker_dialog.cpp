/*
 * Runs one date choice as a coroutine: it settles the range and the start date, fills a modal
 * dialog with a headline and a calendar, and waits for the dialog to close. The calendar's
 * selection is the only state; the headline follows it and "OK" reads it. The dialog's answer
 * travels as a QVariant and is turned back into a date at the end.
 */
#include "toolkit/date_picker_dialog.h"

#include "toolkit/calendar_view.h"
#include "toolkit/modal_dialog.h"
#include "toolkit/theme.h"
#include "toolkit/typography.h"

#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

QLabel *makeLabel(Typography::Role role, const QColor &color)
{
    auto *label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setFont(Typography::font(role));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// In the language's own order ("Sun, Mar 7, 2021"; "So., 7. März 2021"), with short names.
QString headline(QDate date)
{
    const QLocale locale;
    QString pattern = locale.dateFormat(QLocale::LongFormat);
    // Shortens only the name fields and leaves order and punctuation alone: "dddd, MMMM d, yyyy"
    // becomes "ddd, MMM d, yyyy".
    pattern.replace(QStringLiteral("dddd"), QStringLiteral("ddd"));
    pattern.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return locale.toString(date, pattern);
}

} // namespace

QCoro::Task<std::optional<QDate>> DatePickerDialog::pick(QWidget *anchor, QDate initial,
                                                         QDate first, QDate last)
{
    // std::clamp below requires the lower bound to come first; with reversed bounds its behaviour
    // is undefined.
    if (last < first) {
        std::swap(first, last);
    }
    // Without a valid initial date the start is today, moved to the nearer bound if it lies
    // outside the range.
    const QDate start = std::clamp(initial.isValid() ? initial : QDate::currentDate(), first, last);

    auto *dialog = new ModalDialog(anchor);
    dialog->setTitle(tr("Select date"));
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    QLabel *chosen = makeLabel(Typography::Role::TitleLarge, Theme::scheme().onSurfaceVariant);
    chosen->setObjectName(QStringLiteral("datePickerHeadline"));
    chosen->setText(headline(start));
    layout->addWidget(chosen);

    auto *calendar = new CalendarView;
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(start);
    calendar->setMinimumSize(320, 300);
    layout->addWidget(calendar);
    dialog->setContent(content);

    // Connected after the start date was selected, so the headline had to be given its first text
    // directly.
    QObject::connect(calendar, &QCalendarWidget::selectionChanged, chosen,
                     [chosen, calendar] { chosen->setText(headline(calendar->selectedDate())); });
    QObject::connect(calendar, &QCalendarWidget::activated, dialog,
                     [dialog](QDate date) { dialog->finish(date); });
    QObject::connect(dialog->addButton(tr("Cancel"), Button::Kind::Text), &QAbstractButton::clicked,
                     dialog, &ModalDialog::dismiss);
    QObject::connect(dialog->addButton(tr("OK"), Button::Kind::Text), &QAbstractButton::clicked,
                     dialog, [dialog, calendar] { dialog->finish(calendar->selectedDate()); });

    // A QCoro task starts running when it is called, so the dialog is already under way here and
    // the focus can be set before this coroutine suspends.
    QCoro::Task<std::optional<QVariant>> closed = dialog->exec();
    // The day grid takes the keyboard, so the arrows move through the days.
    if (auto *days = calendar->findChild<QWidget *>(QStringLiteral("qt_calendar_calendarview"))) {
        // The grid is an inner child of QCalendarWidget, found by its object name; if it is not
        // found, the focus stays where it is.
        days->setFocus(Qt::PopupFocusReason);
    }
    const std::optional<QVariant> answer = co_await closed;
    if (!answer) {
        co_return std::nullopt;
    }
    co_return answer->toDate();
}
