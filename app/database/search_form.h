#pragma once

class SqliteConnection;

// Adds search_form(name, withAccents) to connection: the form of a name that a search for a
// NameSearch's text compares with it, for LIKE. ASCII names come back as they are (LIKE ignores
// the case of ASCII letters itself, and most names are ASCII); others lower-cased when the typed
// text has accents of its own, folded by foldForSearch() when it has none.
void addSearchFormFunction(SqliteConnection &connection);
