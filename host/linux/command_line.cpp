/*
 * Converts the program's arguments to UTF-8 with iconv, reading them in the encoding of the
 * current locale, so the locale has to be set before. An argument that cannot be converted stays
 * in the list as an empty string, which keeps the others in their positions.
 */
#include "command_line.h"

#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <memory>
#include <type_traits>

namespace {

struct IconvCloser
{
    void operator()(iconv_t converter) const { iconv_close(converter); }
};
using Converter = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

const char *localeEncoding()
{
    const char *encoding = nl_langinfo(CODESET);
    // "ANSI_X3.4-1968" is what the C and POSIX locales call ASCII.
    if (std::strcmp(encoding, "ANSI_X3.4-1968") == 0) {
        return "UTF-8";
    }
    return encoding;
}

} // namespace

std::string localeToUtf8(const char *text)
{
    if (text == nullptr || *text == '\0') {
        return {};
    }
    const iconv_t opened = iconv_open("UTF-8", localeEncoding());
    // iconv_open reports failure as -1, not null, so this is tested before the unique_ptr takes
    // the value and would later close it.
    if (opened == reinterpret_cast<iconv_t>(-1)) {
        return {};
    }
    const Converter converter(opened);

    std::string input(text);
    // Four bytes of UTF-8 are enough for any character of a single-byte or multibyte encoding.
    std::string output(input.size() * 4, '\0');
    char *in = input.data();
    size_t inLeft = input.size();
    char *out = output.data();
    size_t outLeft = output.size();
    if (iconv(converter.get(), &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) {
        return {};
    }
    // iconv lowers outLeft by what it writes: "data" gets 16 bytes of room, leaves 12 and keeps 4.
    output.resize(output.size() - outLeft);
    return output;
}

std::vector<std::string> commandLineArguments(int argc, const char *const *argv)
{
    std::vector<std::string> arguments;
    for (int index = 1; index < argc; ++index) {
        arguments.push_back(localeToUtf8(argv[index]));
    }
    return arguments;
}
