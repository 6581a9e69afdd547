/*
 * Maps custom field types to their stored names and editor labels, and stored names back to types.
 */
#include "database/models/custom_field_type.h"

QString customFieldTypeName(CustomFieldType type)
{
    // Without a default case the compiler can warn about an enumerator left out. Reaching the end
    // with any other value is undefined behaviour.
    switch (type) {
    case CustomFieldType::text:
        return QStringLiteral("text");
    case CustomFieldType::number:
        return QStringLiteral("number");
    case CustomFieldType::date:
        return QStringLiteral("date");
    case CustomFieldType::dropdown:
        return QStringLiteral("dropdown");
    }
    Q_UNREACHABLE();
}

QString customFieldTypeLabel(CustomFieldType type)
{
    switch (type) {
    case CustomFieldType::text:
        return QStringLiteral("Text");
    case CustomFieldType::number:
        return QStringLiteral("Number");
    case CustomFieldType::date:
        return QStringLiteral("Date");
    case CustomFieldType::dropdown:
        return QStringLiteral("Dropdown");
    }
    Q_UNREACHABLE();
}

CustomFieldType customFieldTypeFromStored(const SqlValue &stored)
{
    if (const auto *name = std::get_if<QString>(&stored)) {
        // Searches by way of customFieldTypeName(), so both directions use one set of names. A
        // type absent from customFieldTypes would be stored under its name yet read back as text.
        for (const CustomFieldType type : customFieldTypes) {
            if (customFieldTypeName(type) == *name) {
                return type;
            }
        }
    }
    return CustomFieldType::text;
}
