#include "database/search_connection.h"

#include "database/search_form.h"

SqliteConnection &SearchConnection::beside(SqliteConnection &main)
{
    if (_connection)
        return *_connection;
    const QString path = main.path();
    if (path.isEmpty() || path.endsWith(QLatin1String(":memory:"))) {
        if (!_functionOnMain) {
            addSearchFunctions(main);
            _functionOnMain = true;
        }
        return main;
    }
    SqliteConnection opened = SqliteConnection::openForReading(path);
    // 16 MiB at most, taken only as pages are read: the name index of half a million animals.
    opened.execute(QStringLiteral("PRAGMA cache_size = -16384"));
    addSearchFunctions(opened);
    return _connection.emplace(std::move(opened));
}
