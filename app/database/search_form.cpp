#include "database/search_form.h"

#include "database/database_error.h"
#include "database/sqlite_connection.h"
#include "text/search_folding.h"

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <algorithm>

namespace {

void searchForm(sqlite3_context *context, int, sqlite3_value **arguments)
{
    sqlite3_value *name = arguments[0];
    if (sqlite3_value_type(name) != SQLITE_TEXT) {
        sqlite3_result_value(context, name);
        return;
    }
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(name));
    const int size = sqlite3_value_bytes(name);
    if (std::all_of(bytes, bytes + size, [](char byte) { return uchar(byte) < 0x80; })) {
        sqlite3_result_value(context, name);
        return;
    }
    // Nothing may unwind through SQLite's frames.
    try {
        const QString text = QString::fromUtf8(bytes, size);
        const QByteArray form =
            (sqlite3_value_int(arguments[1]) != 0 ? text.toLower() : foldForSearch(text)).toUtf8();
        sqlite3_result_text(context, form.constData(), int(form.size()), SQLITE_TRANSIENT);
    } catch (...) {
        sqlite3_result_error_nomem(context);
    }
}

} // namespace

void addSearchFormFunction(SqliteConnection &connection)
{
    const int result =
        sqlite3_create_function_v2(connection.handle(), "search_form", 2,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                   &searchForm, nullptr, nullptr, nullptr);
    if (result != SQLITE_OK)
        throw DatabaseError(result, QString::fromUtf8(sqlite3_errmsg(connection.handle())));
}
