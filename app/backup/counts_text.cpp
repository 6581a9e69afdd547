#include "backup/counts_text.h"

QString countsText(const RegisterCounts &counts)
{
    return QStringLiteral("%1 animals, %2 breeds, %3 custom fields, %4 custom field values")
        .arg(counts.animals)
        .arg(counts.breeds)
        .arg(counts.customFields)
        .arg(counts.customFieldValues);
}
