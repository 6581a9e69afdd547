#pragma once

#include <QString>

// An animal's value of one custom field, in its stored form ("yyyy-MM-dd" for a date, the
// option itself for a drop-down).
struct CustomValue
{
    qint64 customFieldId = 0;
    QString text;

    friend bool operator==(const CustomValue &, const CustomValue &) = default;
};
