#pragma once

#include <string>
#include <vector>

// The program's arguments without its name, each converted to UTF-8, in order.
std::vector<std::string> commandLineArguments(int argc, const char *const *argv);

// text converted from the encoding of the current locale to UTF-8; empty when it is not valid
// in that encoding. The C locale is taken as UTF-8, as the desktop passes file names in it.
std::string localeToUtf8(const char *text);
