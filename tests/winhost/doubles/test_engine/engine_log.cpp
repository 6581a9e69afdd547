/*
 * Appends test events to a log file chosen by an environment variable, and converts wide text to
 * UTF-8 for it. Without a usable path, logging silently does nothing.
 */
#include "engine_log.h"

#include <windows.h>

#include <cstdio>

namespace {

std::wstring logPath()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(L"KESTROVA_TEST_ENGINE_LOG", path, MAX_PATH);
    // For a value that does not fit, the call returns the size needed, so a length of MAX_PATH or
    // more counts as unset.
    return length > 0 && length < MAX_PATH ? std::wstring(path, length) : std::wstring();
}

} // namespace

void logLine(const std::string &line)
{
    // Read once, at the first call; later changes to the variable have no effect.
    static const std::wstring path = logPath();
    if (path.empty()) {
        return;
    }
    if (FILE *file = _wfopen(path.c_str(), L"ab")) {
        std::fwrite(line.data(), 1, line.size(), file);
        std::fputc('\n', file);
        std::fclose(file);
    }
}

std::string toUtf8(const std::wstring &text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string converted(static_cast<size_t>(size > 0 ? size : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), converted.data(),
                        size, nullptr, nullptr);
    return converted;
}
