/*
 * Converts UTF-16 text to code page 1252 bytes, all or nothing. Both public functions use the same
 * lookup, so text whose characters all pass inWinAnsi() also converts.
 */
#include "win_ansi.h"

#include <array>

namespace pdf {

namespace {

// The characters of code page 1252 at 0x80 to 0x9F; zero where the code page has none.
constexpr std::array<char16_t, 32> highControlRange = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::optional<char> winAnsiByte(char16_t character)
{
    // These ranges have the same values in both sets; line breaks and other control characters get
    // no byte.
    if ((character >= 0x20 && character < 0x7F) || (character >= 0xA0 && character <= 0xFF)) {
        return static_cast<char>(character);
    }
    for (std::size_t index = 0; index < highControlRange.size(); ++index) {
        if (highControlRange[index] != 0 && highControlRange[index] == character) {
            // The index is the distance from 0x80: U+2026 at index 5 gives 0x85.
            return static_cast<char>(0x80 + index);
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> toWinAnsi(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar character : text) {
        const std::optional<char> byte = winAnsiByte(character.unicode());
        if (!byte) {
            return std::nullopt;
        }
        bytes.append(*byte);
    }
    return bytes;
}

bool inWinAnsi(char32_t character)
{
    // The range check must come first: cut to 16 bits, 0x10041 would pass as 0x41, the letter A.
    return character <= 0xFFFF && winAnsiByte(char16_t(character)).has_value();
}

} // namespace pdf
