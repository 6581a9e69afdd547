/*
 * Replaces one function pointer in the running program's import table so that its calls to
 * DwmSetWindowAttribute pass through a logging function first. The setup finds the pointer's slot
 * by library and function name, keeps the old address and writes the recorder's in its place. The
 * recorder then logs each call and forwards it to the kept address, so the caller still gets the
 * real result. Only calls made through the main program's own import table are seen.
 */
#include "dwm_recorder.h"

#include "engine_log.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace {

using SetWindowAttribute = HRESULT(WINAPI *)(HWND, DWORD, LPCVOID, DWORD);

SetWindowAttribute originalSetWindowAttribute = nullptr;

HRESULT WINAPI recordingSetWindowAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size)
{
    // Appended piece by piece: GCC 12 at -O3 takes "text" + std::string for an overlapping copy
    // (a false -Wrestrict).
    std::string line = "dwm-attribute ";
    line += std::to_string(attribute);
    // Only a value of DWORD size is read and logged; for others the line has just the size.
    // Attribute 20 set to 1 gives "dwm-attribute 20 1 size 4".
    if (size == sizeof(DWORD)) {
        line += ' ';
        line += std::to_string(*static_cast<const DWORD *>(value));
    }
    line += " size ";
    line += std::to_string(size);
    logLine(line);
    return originalSetWindowAttribute(window, attribute, value, size);
}

// The import address table entry of module's import of function from library, or null.
ULONG_PTR *importSlot(HMODULE module, const char *library, const char *function)
{
    auto *base = reinterpret_cast<BYTE *>(module);
    const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY &imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) {
        return nullptr;
    }
    for (auto *descriptor =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress);
         descriptor->Name != 0; ++descriptor) {
        // Library names are compared without regard to case, as Windows treats them; function
        // names below must match exactly.
        if (_stricmp(reinterpret_cast<const char *>(base + descriptor->Name), library) != 0) {
            continue;
        }
        // Two parallel tables: the loader overwrites the FirstThunk entries with addresses, so the
        // names survive only in the OriginalFirstThunk one. Both pointers must advance together
        // for a name to lead to its slot.
        const auto *names =
            reinterpret_cast<const IMAGE_THUNK_DATA *>(base + descriptor->OriginalFirstThunk);
        auto *slots = reinterpret_cast<IMAGE_THUNK_DATA *>(base + descriptor->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            // An import by ordinal has no name to follow.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
                continue;
            }
            const auto *byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME *>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char *>(byName->Name), function) == 0) {
                return &slots->u1.Function;
            }
        }
    }
    return nullptr;
}

} // namespace

void recordDwmWindowAttributes()
{
    ULONG_PTR *slot = importSlot(GetModuleHandleW(nullptr), "dwmapi.dll", "DwmSetWindowAttribute");
    if (slot == nullptr) {
        logLine("dwm-import-missing");
        return;
    }
    DWORD protection = 0;
    VirtualProtect(slot, sizeof(*slot), PAGE_READWRITE, &protection);
    // Saved before the slot is overwritten, since the recorder forwards through it.
    originalSetWindowAttribute = reinterpret_cast<SetWindowAttribute>(*slot);
    *slot = reinterpret_cast<ULONG_PTR>(&recordingSetWindowAttribute);
    VirtualProtect(slot, sizeof(*slot), protection, &protection);
}
