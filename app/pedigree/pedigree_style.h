/*
 * Holds the colours and text styles shared by the pedigree's heading and cards. Each style
 * combines a weight, a size and a colour, and the inline constants have one definition however
 * many sources include them.
 */
#pragma once

#include "pedigree/pdf/text_style.h"

#include <QColor>

// The pedigree document's colours and text styles.
namespace PedigreeStyle {

// Must stay above the styles, which use it for their "unknown" text.
inline const QColor midGrey(0x9E, 0x9E, 0x9E);
inline const QColor lightGrey(0xE0, 0xE0, 0xE0);

inline const pdf::TextStyle headingName{pdf::FontWeight::Bold, 14, Qt::black};
inline const pdf::TextStyle headingBreeder{pdf::FontWeight::Bold, 9, Qt::black};
inline const pdf::TextStyle headingDetail{pdf::FontWeight::Normal, 8, Qt::black};
// Names shrink with the card: 9 here, 7 when compact, 6 on one line.
inline const pdf::TextStyle cardName{pdf::FontWeight::Bold, 9, Qt::black};
inline const pdf::TextStyle cardBirthAndSex{pdf::FontWeight::Normal, 8, Qt::black};
inline const pdf::TextStyle cardField{pdf::FontWeight::Normal, 7, Qt::black};
inline const pdf::TextStyle emptyCardUnknown{pdf::FontWeight::Normal, 10, midGrey};
inline const pdf::TextStyle emptyCardBlank{pdf::FontWeight::Normal, 8, Qt::black};
// Compact cards; nothing on the page is smaller than 6 points.
inline const pdf::TextStyle compactName{pdf::FontWeight::Bold, 7, Qt::black};
inline const pdf::TextStyle compactDetail{pdf::FontWeight::Normal, 6, Qt::black};
inline const pdf::TextStyle compactUnknown{pdf::FontWeight::Normal, 7, midGrey};
// Already at the smallest size, so only the bold weight sets it apart from compactDetail.
inline const pdf::TextStyle oneLineName{pdf::FontWeight::Bold, 6, Qt::black};
inline const pdf::TextStyle oneLineUnknown{pdf::FontWeight::Normal, 6, midGrey};

} // namespace PedigreeStyle
