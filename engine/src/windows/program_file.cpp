/*
 * Asks Windows for the path of the running executable and returns it with forward slashes, or
 * empty on failure.
 */
#include "program_folder.h"

#include <QDir>

#include <windows.h>

#include <string>

QString programFilePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            return QDir::fromNativeSeparators(QString::fromStdWString(path));
        }
        // A path that was cut off fills the whole buffer, so the size grows from 260 to 520 to
        // 1040 until it fits.
        path.resize(path.size() * 2);
    }
}
