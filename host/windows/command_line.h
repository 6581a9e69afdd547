#pragma once

#include <string>
#include <vector>

// The process's arguments without the program name, each in UTF-8, in order. Empty when the
// command line cannot be split.
std::vector<std::string> commandLineArguments();

// A wide text in UTF-8. Text that is not valid UTF-16 (a lone surrogate, for instance) and an
// absent text both yield the empty text.
std::string utf16ToUtf8(const wchar_t *text);
