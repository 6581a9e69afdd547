#pragma once

#include "pedigree/pdf/element.h"
#include "pedigree/pdf/text_style.h"

#include <QString>
#include <QStringList>

#include <mutex>

namespace pdf {

class Fonts;

enum class TextWrap
{
    Wrap,   // lines break at spaces to fit the width, inside a word only when it alone is too wide
    NoWrap, // one line per paragraph, which may reach past the width
    Cut,    // one line per paragraph, cut to the width and ended with an ellipsis
};

// A left-aligned run of text in one style, measured with its fonts' own metrics; each character
// is drawn in the first font that has it (see Fonts). A line break in the text starts a new line;
// an empty text still takes one line. Lines that do not fit the height are left out, and the last
// line shown ends with an ellipsis, so any text, however long, keeps to its box.
class Text final : public Element
{
public:
    Text(QString text, TextStyle style, TextWrap wrap);

    QSizeF layout(Canvas &canvas, const Constraints &constraints) const override;
    void paint(Canvas &canvas, const Constraints &constraints, QPointF origin) const override;

    // The distance from one line's top to the next, for this style.
    static double lineHeight(double size);

private:
    struct LaidOut
    {
        const Fonts *fonts = nullptr;
        double maxWidth = 0;
        double maxHeight = 0;
        QStringList lines;
        double width = 0;
    };
    // The lines and their width for these constraints. Nested rows and columns lay a text out
    // again for every level above it, always with the same constraints: the last answer is kept.
    LaidOut laidOut(Fonts &fonts, const Constraints &constraints) const;
    QStringList lines(Fonts &fonts, const Constraints &constraints) const;

    QString _text;
    TextStyle _style;
    TextWrap _wrap;
    mutable std::mutex _lastMutex;
    mutable LaidOut _last;
};

ElementPtr text(QString text, TextStyle style, TextWrap wrap = TextWrap::Wrap);

} // namespace pdf
