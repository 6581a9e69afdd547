// Stays on wine's desktop for the whole test session. The desktop process closes a second after
// its last program has gone, and starting it again costs every later program over a second.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t *, int)
{
    // A message-only window makes this program a user of the desktop.
    CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    return 0;
}
