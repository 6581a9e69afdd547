/*
 * Builds a sound SQLite file through RawSqlite, notes the page size and the root page of Animals,
 * then edits the raw bytes. The root page leads to its right-most leaf, where the high byte of the
 * first cell offset is flipped.
 */
#include "damaged_database.h"

#include "raw_sqlite.h"

#include <QFile>
#include <QtEndian>

#include <stdexcept>

void writeDamagedDatabase(const QString &file)
{
    qint64 pageSize = 0;
    qint64 root = 0;
    {
        // This scope closes the connection before the file is read and rewritten as plain bytes.
        RawSqlite raw(file);
        raw.exec(QStringLiteral(
            "CREATE TABLE Animals (id INTEGER PRIMARY KEY, name NVARCHAR(300) NOT NULL, "
            "sex CHAR(1) NOT NULL, dateOfBirth DATE NOT NULL, sireId BIGINT NOT NULL, "
            "damId BIGINT NOT NULL, photoPath TEXT, pedigreePath TEXT, breedId INTEGER);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
            "INSERT INTO Animals SELECT i, 'Animal number ' || i, 'f', "
            "'2020-01-01T00:00:00.000', 0, 0, NULL, NULL, NULL FROM n;"
            "PRAGMA user_version = 1;"));
        pageSize = raw.integer(QStringLiteral("PRAGMA page_size"));
        root = raw.integer(
            QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Animals'"));
    }
    QFile database(file);
    if (!database.open(QIODevice::ReadWrite)) {
        throw std::runtime_error("cannot open the database file to damage it");
    }
    QByteArray bytes = database.readAll();
    // Pages count from 1, so root page 2 with 4096-byte pages starts at byte 4096.
    const qint64 rootOffset = (root - 1) * pageSize;
    // 0x05: an interior page of a table; its right-most child, a leaf, is at offset 8.
    if (bytes.size() < rootOffset + pageSize || quint8(bytes[rootOffset]) != 0x05) {
        throw std::runtime_error("the Animals table does not span several pages");
    }
    const qint64 leaf = qFromBigEndian<quint32>(bytes.constData() + rootOffset + 8);
    // A leaf's header is 8 bytes; the offsets of its cells follow, two bytes each.
    const qint64 firstCellOffset = (leaf - 1) * pageSize + 8;
    // With 4096-byte pages the high byte is at most 0x0f; 0x0f becomes 0xf0, an offset of at least
    // 61440.
    bytes[firstCellOffset] = char(bytes[firstCellOffset] ^ 0xff);
    // readAll left the position at the end, where a write would append.
    if (!database.seek(0) || database.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write the damaged database");
    }
}
