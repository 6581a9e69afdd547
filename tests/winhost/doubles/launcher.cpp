// Starts a program with an exact command line and returns its exit code. Wine builds a Windows
// command line from Unix arguments, which cannot carry every UTF-16 text (a lone surrogate,
// for one), so the tail of the command line comes in as hexadecimal UTF-16 code units:
//     launcher <program> <hex code units of the text after the program name>
#include <windows.h>

#include <cwchar>
#include <string>

namespace {

std::wstring decodeCodeUnits(const wchar_t *hex)
{
    std::wstring text;
    const size_t length = std::wcslen(hex);
    for (size_t i = 0; i + 4 <= length; i += 4) {
        const std::wstring unit(hex + i, 4);
        text.push_back(static_cast<wchar_t>(std::wcstoul(unit.c_str(), nullptr, 16)));
    }
    return text;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 3) {
        std::fwprintf(stderr, L"usage: launcher <program> <hex UTF-16 arguments>\n");
        return 2;
    }
    std::wstring commandLine = L"\"" + std::wstring(argv[1]) + L"\"";
    const std::wstring arguments = decodeCodeUnits(argv[2]);
    if (!arguments.empty()) {
        commandLine += L" " + arguments;
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(argv[1], commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fwprintf(stderr, L"launcher: cannot start %ls (error %lu)\n", argv[1], GetLastError());
        return 2;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 2;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(exitCode);
}
