#pragma once

#include <QCoreApplication>
#include <QCoroTask>
#include <QDate>

#include <optional>

class QWidget;

// A calendar in a modal dialog, with month and year navigation, titled "Select date", with the
// buttons "Cancel" and "OK". Month and day names follow the default QLocale; the texts are
// translated with the toolkit's translations.
class DatePickerDialog
{
    Q_DECLARE_TR_FUNCTIONS(DatePickerDialog)

public:
    // Completes with the date confirmed with "OK" (or by double-clicking a day or pressing Enter
    // on it), or with none after "Cancel", a click beside the dialog or Escape. Only dates from
    // `first` to `last` can be chosen; an `initial` date outside them (or a null one) is replaced
    // by the nearest of the two.
    static QCoro::Task<std::optional<QDate>> pick(QWidget *anchor, QDate initial, QDate first,
                                                  QDate last);
};
