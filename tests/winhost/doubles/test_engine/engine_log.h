#pragma once

#include <string>

// Appends one line to the file named by KESTROVA_TEST_ENGINE_LOG, if it is set; the file is
// opened and closed for each line, so every line is on disk at once.
void logLine(const std::string &line);

// A wide text as UTF-8, for the log.
std::string toUtf8(const std::wstring &text);
