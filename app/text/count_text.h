#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

// A count with its noun in the number English gives it: "0 lines", "1 line", "2 lines". The
// noun may carry words that agree with it as well ("line is" / "lines are"). The number is
// written as digits alone, as the command-line tools and the plain messages write it.
QString countOf(qsizetype count, QStringView one, QStringView many);

// The same with the number written as locale writes it: "1,000 lines", "1.000 lines".
QString countOf(qsizetype count, QStringView one, QStringView many, const QLocale &locale);
