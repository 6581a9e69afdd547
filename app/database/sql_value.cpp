/*
 * Renders values as SQL-style literals for people to read, the list form joining what the single
 * form gives.
 */
#include "database/sql_value.h"

#include <QStringList>

QString sqlValueLiteral(const SqlValue &value)
{
    if (const auto *integer = std::get_if<qint64>(&value)) {
        return QString::number(*integer);
    }
    if (const auto *text = std::get_if<QString>(&value)) {
        // A copy, since replace() edits the string it is called on and value is const.
        QString quoted = *text;
        return u'\'' + quoted.replace(u'\'', QStringLiteral("''")) + u'\'';
    }
    return QStringLiteral("NULL");
}

QString sqlValueListLiteral(const QList<SqlValue> &values)
{
    QStringList literals;
    literals.reserve(values.size());
    for (const SqlValue &value : values) {
        literals << sqlValueLiteral(value);
    }
    return u'[' + literals.join(QStringLiteral(", ")) + u']';
}
