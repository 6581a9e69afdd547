#pragma once

class SqliteConnection;

// Adds the two functions through which searches compare names with a NameSearch's text, blind to
// case and accents as the animal list is:
// - name_holds(name, text, withAccents): whether the name, lower-cased when the typed text has
//   accents of its own and folded by foldForSearch() when it has none, holds the text;
// - search_form(name, withAccents): that form of the name, for a LIKE with a text that holds
//   LIKE's own % or _.
// ASCII names, most names, are compared as they are, without a copy.
void addSearchFunctions(SqliteConnection &connection);
