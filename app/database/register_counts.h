#pragma once

#include <QtGlobal>

// How many records a register holds; shown side by side before a restore.
struct RegisterCounts
{
    qint64 animals = 0;
    qint64 breeds = 0;
    qint64 customFields = 0;
    qint64 customFieldValues = 0;

    friend bool operator==(const RegisterCounts &, const RegisterCounts &) = default;
};
