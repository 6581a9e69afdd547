// Prints the resources of a program file as the system reads them, one "key value" line each:
//     icon-images <count>            images in icon group 101
//     icon-png <0|1>                 whether its first image is stored as PNG
//     manifest <text on one line>
//     fixed-file-version, fixed-product-version <a.b.c.d>
//     translation <language> <code page>
//     string <name> <value>          from the "040904e4" block
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <vector>

namespace {

#pragma pack(push, 2)
// Packing to two bytes keeps this at 14 bytes, the size of an entry in the stored resource.
// Default alignment would pad it to 16, and every entry after the first would be read from the
// wrong place.
struct IconGroupEntry
{
    BYTE width;
    BYTE height;
    BYTE colourCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytesInResource;
    // The number of the RT_ICON resource holding this image's data; the group itself holds no
    // pixels.
    WORD id;
};

// Six bytes precede the entries, so without the packing the first entry would be looked for at
// offset 8. The array is declared with one element but stands for count of them.
struct IconGroupHeader
{
    WORD reserved;
    WORD type;
    WORD count;
    IconGroupEntry entries[1];
};
#pragma pack(pop)

// Passing -1 makes the measured size include the terminator: "abc" measures 4, the string gets 3
// characters, and the second call puts its null on the string's own terminator. A failed
// measurement gives 0 and so an empty result.
std::string utf8(const wchar_t *text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string converted(static_cast<size_t>(size > 1 ? size - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, converted.data(), size, nullptr, nullptr);
    return converted;
}

std::string versionText(DWORD mostSignificant, DWORD leastSignificant)
{
    return std::to_string(HIWORD(mostSignificant)) + "." + std::to_string(LOWORD(mostSignificant)) +
           "." + std::to_string(HIWORD(leastSignificant)) + "." +
           std::to_string(LOWORD(leastSignificant));
}

// The result points into the loaded module, so it needs no freeing but must not be used after
// FreeLibrary. When the resource is not found, size keeps its former value, so callers test the
// pointer first.
const BYTE *resourceData(HMODULE module, LPCWSTR name, LPCWSTR type, DWORD &size)
{
    const HRSRC resource = FindResourceW(module, name, type);
    if (resource == nullptr) {
        return nullptr;
    }
    size = SizeofResource(module, resource);
    return static_cast<const BYTE *>(LockResource(LoadResource(module, resource)));
}

void printIcon(HMODULE module)
{
    DWORD size = 0;
    const auto *group = reinterpret_cast<const IconGroupHeader *>(
        resourceData(module, MAKEINTRESOURCEW(101), RT_GROUP_ICON, size));
    if (group == nullptr) {
        return;
    }
    std::printf("icon-images %u\n", group->count);
    // This reuses size: from here on it is the length of the image, no longer that of the group.
    const BYTE *image = resourceData(module, MAKEINTRESOURCEW(group->entries[0].id), RT_ICON, size);
    // The length test comes before memcmp so that a shorter image is not read past its end.
    const bool png =
        image != nullptr && size >= 8 && std::memcmp(image, "\x89PNG\r\n\x1a\n", 8) == 0;
    std::printf("icon-png %d\n", png ? 1 : 0);
}

void printManifest(HMODULE module)
{
    DWORD size = 0;
    const BYTE *manifest = resourceData(module, MAKEINTRESOURCEW(1), RT_MANIFEST, size);
    if (manifest == nullptr) {
        return;
    }
    // Resource data carries no terminator, so the length has to come from size.
    std::string text(reinterpret_cast<const char *>(manifest), size);
    // Each break character becomes one space, so a CR LF pair leaves two. This keeps the whole
    // manifest on the one line its key promises.
    for (char &character : text) {
        if (character == '\r' || character == '\n') {
            character = ' ';
        }
    }
    std::printf("manifest %s\n", text.c_str());
}

// Takes the path instead of the module because the version functions open the file by name. A
// program without version information prints none of these lines.
void printVersion(const wchar_t *path)
{
    const DWORD size = GetFileVersionInfoSizeW(path, nullptr);
    if (size == 0) {
        return;
    }
    // VerQueryValueW returns pointers into this block, so it has to outlive every use of value
    // below.
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoW(path, 0, size, block.data())) {
        return;
    }
    void *value = nullptr;
    UINT length = 0;
    if (VerQueryValueW(block.data(), L"\\", &value, &length)) {
        const auto *fixed = static_cast<const VS_FIXEDFILEINFO *>(value);
        std::printf("fixed-file-version %s\n",
                    versionText(fixed->dwFileVersionMS, fixed->dwFileVersionLS).c_str());
        std::printf("fixed-product-version %s\n",
                    versionText(fixed->dwProductVersionMS, fixed->dwProductVersionLS).c_str());
    }
    // The length here is in bytes, so 4 covers one language and code page pair; only the first
    // pair is printed.
    if (VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length) &&
        length >= 4) {
        const auto *translation = static_cast<const WORD *>(value);
        // The language is printed in hexadecimal and the code page in decimal, so US English with
        // Windows-1252 reads "0409 1252".
        std::printf("translation %04x %u\n", translation[0], translation[1]);
    }
    for (const wchar_t *name : {L"FileDescription", L"ProductName", L"InternalName",
                                L"OriginalFilename", L"FileVersion", L"ProductVersion"}) {
        // The block name joins language and code page, both in hexadecimal: 0409, then 04e4, which
        // is 1252. Strings stored under another pair are not found and print nothing.
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904e4\\") + name;
        if (VerQueryValueW(block.data(), query.c_str(), &value, &length)) {
            std::printf("string %s %s\n", utf8(name).c_str(),
                        utf8(static_cast<const wchar_t *>(value)).c_str());
        }
    }
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: resource_probe <program>\n");
        return 2;
    }
    // Loaded as data, the program is mapped without running its code or loading its dependencies.
    const HMODULE module =
        LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr) {
        std::fprintf(stderr, "resource_probe: cannot open the program (error %lu)\n",
                     GetLastError());
        return 2;
    }
    // Has to precede the first printf; in text mode each "\n" would go out as "\r\n".
    _setmode(_fileno(stdout), _O_BINARY);
    printIcon(module);
    printManifest(module);
    printVersion(argv[1]);
    // Only now, after the last read through a resource pointer, can the mapping go. Missing
    // resources do not change the exit code; they show only as absent lines.
    FreeLibrary(module);
    return 0;
}
