#pragma once

#include "database/sql_value.h"

#include <QString>

#include <array>

// The kinds of custom field, in the order in which they are offered.
enum class CustomFieldType
{
    text,
    number,
    date,
    dropdown,
};

inline constexpr std::array<CustomFieldType, 4> customFieldTypes{
    CustomFieldType::text, CustomFieldType::number, CustomFieldType::date,
    CustomFieldType::dropdown};

// The name stored in the fieldType column: "text", "number", "date", "dropdown".
QString customFieldTypeName(CustomFieldType type);
// The label under which the breed editor offers it: "Text", "Number", "Date", "Dropdown".
QString customFieldTypeLabel(CustomFieldType type);
// The type whose stored name equals the value exactly; text for anything else (another
// text, a name in other case, NULL, a number).
CustomFieldType customFieldTypeFromStored(const SqlValue &stored);
