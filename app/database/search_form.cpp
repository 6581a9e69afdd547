/*
 * Puts C++ callbacks behind the SQL functions name_holds and search_form on the connection it is
 * given. Both look at the name's bytes first: an ASCII name is used as it stands, any other goes
 * through formOf(), which lower-cases or folds it. The typed text is not converted here, so it
 * must arrive already in the form that withAccents selects.
 */
#include "database/search_form.h"

#include "database/database_error.h"
#include "database/sqlite_connection.h"
#include "text/search_folding.h"

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <string_view>

namespace {

bool isAscii(std::string_view text)
{
    // char may be signed; without the cast, bytes from 0x80 up would then be negative and pass as
    // ASCII.
    return std::all_of(text.cbegin(), text.cend(), [](char byte) { return uchar(byte) < 0x80; });
}

char lowerAscii(char byte)
{
    return byte >= 'A' && byte <= 'Z' ? char(byte - 'A' + 'a') : byte;
}

// `text` is lower-case already.
bool holdsIgnoringAsciiCase(std::string_view name, std::string_view text)
{
    if (text.size() > name.size())
        return false;
    // An empty text matches at once; ll in Bella is tried at 0 and 1 and found at 2.
    for (size_t at = 0; at + text.size() <= name.size(); ++at) {
        if (std::equal(text.cbegin(), text.cend(), name.cbegin() + qsizetype(at),
                       [](char wanted, char byte) { return wanted == lowerAscii(byte); }))
            return true;
    }
    return false;
}

std::string_view textOf(sqlite3_value *value)
{
    // Asked for before the byte count, because this call may convert the value and the count must
    // be that of the result. The view borrows SQLite's memory and serves only during the callback.
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return bytes ? std::string_view(bytes, size_t(sqlite3_value_bytes(value))) : std::string_view();
}

QByteArray formOf(std::string_view name, bool withAccents)
{
    const QString text = QString::fromUtf8(name.data(), qsizetype(name.size()));
    return (withAccents ? text.toLower() : foldForSearch(text)).toUtf8();
}

void nameHolds(sqlite3_context *context, int, sqlite3_value **arguments)
{
    // A NULL name gives 0, not NULL.
    if (sqlite3_value_type(arguments[0]) != SQLITE_TEXT) {
        sqlite3_result_int(context, 0);
        return;
    }
    const std::string_view name = textOf(arguments[0]);
    const std::string_view text = textOf(arguments[1]);
    if (isAscii(name)) {
        sqlite3_result_int(context, holdsIgnoringAsciiCase(name, text));
        return;
    }
    // Nothing may unwind through SQLite's frames.
    try {
        const QByteArray form = formOf(name, sqlite3_value_int(arguments[2]) != 0);
        sqlite3_result_int(context,
                           std::string_view(form.constData(), size_t(form.size())).find(text) !=
                               std::string_view::npos);
    } catch (...) {
        sqlite3_result_error_nomem(context);
    }
}

void searchForm(sqlite3_context *context, int, sqlite3_value **arguments)
{
    sqlite3_value *name = arguments[0];
    // LIKE ignores the case of ASCII letters itself.
    if (sqlite3_value_type(name) != SQLITE_TEXT || isAscii(textOf(name))) {
        sqlite3_result_value(context, name);
        return;
    }
    try {
        const QByteArray form = formOf(textOf(name), sqlite3_value_int(arguments[1]) != 0);
        // SQLITE_TRANSIENT has SQLite copy the bytes, as form is gone when this returns.
        sqlite3_result_text(context, form.constData(), int(form.size()), SQLITE_TRANSIENT);
    } catch (...) {
        sqlite3_result_error_nomem(context);
    }
}

void addFunction(SqliteConnection &connection, const char *name, int arguments,
                 void (*function)(sqlite3_context *, int, sqlite3_value **))
{
    // SQLITE_DETERMINISTIC promises the same result for the same arguments, so the callbacks must
    // not depend on changing state. SQLite rejects calls with another number of arguments, so the
    // callbacks index them without looking at the count.
    const int result = sqlite3_create_function_v2(
        connection.handle(), name, arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
        nullptr, function, nullptr, nullptr, nullptr);
    if (result != SQLITE_OK)
        throw DatabaseError(result, QString::fromUtf8(sqlite3_errmsg(connection.handle())));
}

} // namespace

void addSearchFunctions(SqliteConnection &connection)
{
    addFunction(connection, "name_holds", 3, &nameHolds);
    addFunction(connection, "search_form", 2, &searchForm);
}
