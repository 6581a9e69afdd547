/*
 * Exports in two steps: a snapshot is read from the database, then the table is built and written
 * on another thread, so the file holds the register as it stood at the snapshot.
 */
#include "csv_export_work.h"

#include "csv/csv_export.h"
#include "database/off_thread.h"
#include "database/register_exchange.h"

#include <QLocale>

QCoro::Task<qsizetype> exportRegisterCsv(DatabaseHelper &database, QString path,
                                         std::optional<QString> nameFilter)
{
    // Made outside the co_await: GCC 12 destroys temporaries inside one twice.
    auto read = readRegisterSnapshot(database);
    RegisterSnapshot snapshot = co_await std::move(read);
    const QChar separator = localeCsvSeparator(QLocale());
    // The lambda owns copies of what it needs and touches no database.
    auto written = offThread([snapshot = std::move(snapshot), path, nameFilter, separator] {
        const RegisterCsv csv = registerCsv(snapshot, separator, nameFilter);
        writeCsvFile(path, csv.text);
        return csv.animals;
    });
    co_return co_await std::move(written);
}
