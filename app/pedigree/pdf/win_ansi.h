#pragma once

#include <QByteArray>
#include <QStringView>

#include <optional>

namespace pdf {

// The text in the Windows Latin character set (code page 1252) that the PDF standard fonts show,
// or nothing when a character lies outside it.
std::optional<QByteArray> toWinAnsi(QStringView text);
bool inWinAnsi(char32_t character);

} // namespace pdf
