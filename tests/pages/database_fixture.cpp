/*
 * Keeps one register open for the test process and offers SQL shortcuts to it, along with ways to
 * damage and restore its file. openDatabaseIn() has to come first, as the other helpers reach the
 * database through testDatabase(), which throws without it. To test damage, save
 * databaseFileBytes(), call damageFirstPageOf(), and later hand the saved bytes to
 * restoreDatabaseFile().
 */
#include "database_fixture.h"

#include "database/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <memory>

namespace {

// Returned by reference so that openDatabaseIn() can replace the helper; it is null until then.
std::unique_ptr<DatabaseHelper> &openRegister()
{
    static std::unique_ptr<DatabaseHelper> helper;
    return helper;
}

QString databasePath()
{
    return resultOf(testDatabase().db()).path();
}

// Bytes 24 to 27 of the header: a connection that finds them changed drops its cached pages.
constexpr qsizetype changeCounterOffset = 24;

// Takes a copy, so the caller's saved bytes keep their own counter.
void writeWithNewChangeCounter(QByteArray bytes)
{
    const QByteArray onDisk = databaseFileBytes();
    // Counts on from the file, not from the bytes being written. If the file says 9 and the saved
    // copy says 5, 10 is written; 6 might be a number the connection has already seen.
    const quint32 counter = qFromBigEndian<quint32>(onDisk.constData() + changeCounterOffset);
    qToBigEndian<quint32>(counter + 1, bytes.data() + changeCounterOffset);
    QFile file(databasePath());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("the database file could not be written");
}

} // namespace

void openDatabaseIn(const QString &folder)
{
    // Opening a second folder destroys the helper of the first, so references from testDatabase()
    // end here.
    openRegister() = std::make_unique<DatabaseHelper>(
        QDir(folder).filePath(QString::fromLatin1(DatabaseHelper::databaseFileName)));
    resultOf(openRegister()->initDb());
}

DatabaseHelper &testDatabase()
{
    if (!openRegister())
        throw std::logic_error("no register is open: call openDatabaseIn() first");
    return *openRegister();
}

void execute(const QString &sql, const QList<SqlValue> &arguments)
{
    resultOf(resultOf(testDatabase().db()).execute(sql, arguments));
}

void settleDatabaseWork()
{
    const Database database = resultOf(testDatabase().db());
    // An empty job, waited for so that work queued before it is through; the events processed next
    // deliver what that work has posted to this thread.
    resultOf(database.run([](SqliteConnection &) {}));
    QCoreApplication::processEvents();
}

void clearRegister()
{
    // Rows that refer to others go first: values name animals and fields, and fields and animals
    // name breeds.
    for (const char *table : {"CustomFieldValues", "CustomFields", "Animals", "Breeds"})
        execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
}

QList<RowMap> select(const QString &sql, const QList<SqlValue> &arguments)
{
    return resultOf(resultOf(testDatabase().db()).rawQuery(sql, arguments));
}

QString valueText(const RowMap &row, const QString &column)
{
    const SqlValue value = row.value(column);
    if (const auto *text = std::get_if<QString>(&value))
        return *text;
    if (const auto *number = std::get_if<qint64>(&value))
        return QString::number(*number);
    // Covers whatever is neither text nor an integer, not just null.
    return QStringLiteral("<null>");
}

qint64 idOfAnimal(const QString &name)
{
    const QList<RowMap> rows =
        select(QStringLiteral("SELECT id FROM Animals WHERE name = ?"), {name});
    if (rows.isEmpty())
        throw std::runtime_error("no animal of the name " + name.toStdString());
    return valueText(rows.first(), QStringLiteral("id")).toLongLong();
}

// Each entry reads "name:sex:sire:dam", with "-" for an unknown parent and "=" for the animal
// itself. Parents must be listed before their offspring, or idOfAnimal() throws.
void seedFamily(const QStringList &animals)
{
    for (const QString &animal : animals) {
        const QStringList parts = animal.split(u':');
        const auto parent = [](const QString &name) {
            return name == u"-" || name == u"=" ? 0 : idOfAnimal(name);
        };
        execute(QStringLiteral("INSERT INTO Animals (name, sex, dateOfBirth, sireId, damId)"
                               " VALUES (?, ?, '2020-01-01T00:00:00.000', ?, ?)"),
                {parts[0], parts[1], parent(parts[2]), parent(parts[3])});
        // An animal's own id exists only after the insert, so "=" is first stored as 0 and then
        // set. The update goes by name, so names must be unique.
        if (parts[2] == u"=")
            execute(QStringLiteral("UPDATE Animals SET sireId = id WHERE name = ?"), {parts[0]});
        if (parts[3] == u"=")
            execute(QStringLiteral("UPDATE Animals SET damId = id WHERE name = ?"), {parts[0]});
    }
}

QByteArray databaseFileBytes()
{
    QFile file(databasePath());
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the database file could not be read");
    return file.readAll();
}

void damageFirstPageOf(const QString &table)
{
    const qint64 page = std::get<qint64>(
        select(QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name = ?"), {table})
            .first()
            .valueAt(0));
    const qint64 pageSize =
        std::get<qint64>(select(QStringLiteral("PRAGMA page_size")).first().valueAt(0));
    QByteArray bytes = databaseFileBytes();
    // SQLite numbers pages from 1: page 3 at 4096 bytes starts at offset 8192. The first byte
    // there gives the page's kind, and 0xff is no valid kind, so reading the table fails.
    bytes[(page - 1) * pageSize] = char(0xff);
    writeWithNewChangeCounter(bytes);
}

void restoreDatabaseFile(const QByteArray &bytes)
{
    // Restores the content but with a new change counter; otherwise the connection could go on
    // using cached pages of the damaged file.
    writeWithNewChangeCounter(bytes);
}
