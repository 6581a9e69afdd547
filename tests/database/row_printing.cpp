/*
 * Formats rows and values as SQL literals for QTest's failure messages. Results come from qstrdup
 * because QTest releases them with delete[].
 */
#include "row_printing.h"

#include <QStringList>

char *toString(const RowMap &row)
{
    QStringList entries;
    for (const auto &[column, value] : row) {
        entries << column + QStringLiteral(": ") + sqlValueLiteral(value);
    }
    return qstrdup((u'{' + entries.join(QStringLiteral(", ")) + u'}').toUtf8().constData());
}

template <> char *QTest::toString(const SqlValue &value)
{
    return qstrdup(sqlValueLiteral(value).toUtf8().constData());
}
