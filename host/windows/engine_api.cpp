#include "engine_api.h"

#include "command_line.h"

#include <windows.h>

#include <filesystem>

namespace {

constexpr wchar_t kEngineLibraryName[] = L"kestrova_engine.dll";

std::filesystem::path programFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return std::filesystem::path(path).parent_path();
        }
        path.resize(path.size() * 2);
    }
}

// The system's own words for an error code, without the line break it ends with. For a
// library that is there but needs one that is missing, Windows says the module was not found.
std::string systemMessage(DWORD error)
{
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    if (length == 0 || text == nullptr) {
        return "unknown error";
    }
    std::wstring message(text, length);
    LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L' ' || message.back() == L'.')) {
        message.pop_back();
    }
    return utf16ToUtf8(message.c_str());
}

// Resolves one function; the detour over void (*)() is the one conversion between function
// pointer types the compiler accepts without a warning.
// Notes the first function that cannot be found in missing.
template <typename Function>
void resolve(HMODULE library, const char *name, Function &function, std::string &missing)
{
    function =
        reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
    if (function == nullptr && missing.empty()) {
        missing = name;
    }
}

} // namespace

EngineLibrary loadEngineLibrary()
{
    const std::filesystem::path path = programFolder() / kEngineLibraryName;
    // The altered search path lets the engine find its own libraries in its folder.
    const HMODULE library = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (library == nullptr) {
        const DWORD error = GetLastError();
        return {std::nullopt, "Cannot load the engine library " + utf16ToUtf8(path.c_str()) + ": " +
                                  systemMessage(error) + " (error " + std::to_string(error) + ")."};
    }
    EngineApi api{};
    std::string missing;
    resolve(library, "KvGetDpiForMonitor", api.getDpiForMonitor, missing);
    resolve(library, "KvEngineCreate", api.engineCreate, missing);
    resolve(library, "KvEngineGetPluginRegistrar", api.engineGetPluginRegistrar, missing);
    resolve(library, "KvEngineSetNextFrameCallback", api.engineSetNextFrameCallback, missing);
    resolve(library, "KvEngineReloadSystemFonts", api.engineReloadSystemFonts, missing);
    resolve(library, "KvEngineResyncOutputStreams", api.engineResyncOutputStreams, missing);
    resolve(library, "KvViewControllerCreate", api.viewControllerCreate, missing);
    resolve(library, "KvViewControllerDestroy", api.viewControllerDestroy, missing);
    resolve(library, "KvViewControllerGetEngine", api.viewControllerGetEngine, missing);
    resolve(library, "KvViewControllerGetView", api.viewControllerGetView, missing);
    resolve(library, "KvViewControllerForceRedraw", api.viewControllerForceRedraw, missing);
    resolve(library, "KvViewControllerHandleTopLevelWindowMessage",
            api.viewControllerHandleTopLevelMessage, missing);
    resolve(library, "KvViewGetNativeWindow", api.viewGetNativeWindow, missing);
    if (!missing.empty()) {
        FreeLibrary(library);
        return {std::nullopt, "The engine library " + utf16ToUtf8(path.c_str()) +
                                  " lacks the function " + missing + "."};
    }
    return {api, {}};
}
