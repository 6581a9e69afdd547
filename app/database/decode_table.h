#pragma once

#include "database/decoded_records.h"
#include "database/models/record_error.h"
#include "database/row_batch_queue.h"
#include "database/sql_builder.h"
#include "database/sqlite_connection.h"
#include "platform/thread_handover.h"

#include <QThread>

#include <exception>
#include <memory>

// Reads every row of table and decodes each into a Record, on the database worker. Reading and
// decoding a large table take about as long as each other, so they run side by side: this
// thread reads batches of rows while a thread of its own decodes the batches before, in order.
// A batch is released once decoded, so the rows of the whole table are never held at once.
// A row that decode refuses with RecordError is counted and left out.
template <typename Record, typename Decode>
DecodedRecords<Record> decodeTable(SqliteConnection &connection, const QString &table,
                                   Decode decode)
{
    constexpr qsizetype rowsPerBatch = 1024;
    DecodedRecords<Record> decoded;
    const SqlValue count =
        connection.select(QStringLiteral("SELECT COUNT(*) FROM ") + table).first().valueAt(0);
    if (const auto *rows = std::get_if<qint64>(&count)) {
        decoded.records.reserve(size_t(*rows));
    }
    SqliteStatement statement = connection.prepare(buildQuery(table, {}).sql);

    RowBatchQueue batches;
    std::exception_ptr decodeFailure;
    // A thread of Qt's own: the decoding uses Qt, and a thread Qt did not start is adopted by
    // it, whose end crashed now and then under wine (a stale clean-up at the thread's exit).
    const std::unique_ptr<QThread> decoder(
        QThread::create([&batches, &decoded, &decode, &decodeFailure] {
            // Takes every batch even after a failure, so the reading side never waits in vain.
            while (const std::optional<QList<RowMap>> batch = batches.take()) {
                if (decodeFailure) {
                    continue;
                }
                try {
                    for (const RowMap &row : *batch) {
                        try {
                            decoded.records.push_back(decode(row));
                        } catch (const RecordError &error) {
                            if (!decoded.firstError) {
                                decoded.firstError = error.text();
                            }
                            ++decoded.unreadable;
                        }
                    }
                } catch (...) {
                    decodeFailure = std::current_exception();
                }
            }
            // Read once the joiner below has waited for the thread's end, which Qt orders.
            handOver();
        }));
    decoder->start();
    // The decoder refers to this frame: it is joined before the frame goes, on every path.
    struct Joiner
    {
        RowBatchQueue &batches;
        QThread &decoder;
        ~Joiner()
        {
            batches.close();
            decoder.wait();
            takeOver();
        }
    };
    {
        const Joiner joiner{batches, *decoder};
        statement.readBatches(rowsPerBatch,
                              [&batches](QList<RowMap> batch) { batches.put(std::move(batch)); });
    }
    if (decodeFailure) {
        std::rethrow_exception(decodeFailure);
    }
    return decoded;
}
