// Waits for a program's top-level window, as a user would see it, and closes it:
//     window_probe <window title> <seconds to wait> [close]
// Prints "shown <client width> <client height>" once a visible window with that title exists
// and, with "close", closes it as the user's close button does. Exits 0 when the window was
// shown, 1 when none was shown in time.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

int wmain(int argc, wchar_t **argv)
{
    if (argc < 3) {
        std::fwprintf(stderr, L"usage: window_probe <title> <seconds> [close]\n");
        return 2;
    }
    const std::wstring title = argv[1];
    const DWORD deadline =
        GetTickCount() + static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)) * 1000;
    const bool close = argc > 3 && std::wcscmp(argv[3], L"close") == 0;

    for (;;) {
        const HWND window = FindWindowW(nullptr, title.c_str());
        if (window != nullptr && IsWindowVisible(window)) {
            RECT client{};
            GetClientRect(window, &client);
            std::printf("shown %ld %ld\n", client.right - client.left, client.bottom - client.top);
            std::fflush(stdout);
            if (close) {
                PostMessageW(window, WM_CLOSE, 0, 0);
            }
            return 0;
        }
        if (GetTickCount() > deadline) {
            std::printf("not shown\n");
            return 1;
        }
        Sleep(100);
    }
}
