#include "database_fixture.h"

#include "database/database_factory.h"
#include "database/database_helper.h"

void openDatabaseIn(const QString &folder)
{
    DatabaseFactory::setDatabasesPathForTesting(folder);
    resultOf(DatabaseHelper::instance().initDb());
}

void execute(const QString &sql, const QList<SqlValue> &arguments)
{
    resultOf(resultOf(DatabaseHelper::instance().db()).execute(sql, arguments));
}

void clearRegister()
{
    for (const char *table : {"CustomFieldValues", "CustomFields", "Animals", "Breeds"})
        execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
}

QList<RowMap> select(const QString &sql, const QList<SqlValue> &arguments)
{
    return resultOf(resultOf(DatabaseHelper::instance().db()).rawQuery(sql, arguments));
}

QString valueText(const RowMap &row, const QString &column)
{
    const SqlValue value = row.value(column);
    if (const auto *text = std::get_if<QString>(&value))
        return *text;
    if (const auto *number = std::get_if<qint64>(&value))
        return QString::number(*number);
    return QStringLiteral("<null>");
}
