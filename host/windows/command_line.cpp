/*
 * Splits the process's wide command line and converts each argument after the program name to
 * UTF-8. One that fails to convert stays in the list as an empty string.
 */
#include "command_line.h"

#include <windows.h>

#include <shellapi.h>

#include <climits>
#include <cwchar>

std::vector<std::string> commandLineArguments()
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr) {
        return {};
    }
    std::vector<std::string> converted;
    for (int i = 1; i < count; ++i) {
        converted.push_back(utf16ToUtf8(arguments[i]));
    }
    // The pointers and their strings share one block, so this single call frees both and must
    // follow the conversion.
    LocalFree(arguments);
    return converted;
}

std::string utf16ToUtf8(const wchar_t *text)
{
    if (text == nullptr) {
        return {};
    }
    const size_t length = std::wcslen(text);
    if (length == 0 || length > INT_MAX) {
        return {};
    }
    const int wideLength = static_cast<int>(length);
    // This call only measures: "é" is one UTF-16 unit and gives 2. An unpaired surrogate gives 0
    // because of the flag.
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, wideLength, nullptr,
                                         0, nullptr, nullptr);
    if (size <= 0) {
        return {};
    }
    std::string converted(static_cast<size_t>(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, wideLength, converted.data(), size,
                            nullptr, nullptr) != size) {
        return {};
    }
    return converted;
}
