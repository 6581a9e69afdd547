#pragma once

#include "pedigree/pdf/element.h"
#include "pedigree/pdf/text_style.h"

#include <QString>
#include <QStringList>

namespace pdf {

struct FontFace;

enum class TextWrap
{
    Wrap,
    NoWrap
};

// A left-aligned run of text in one style, measured with its font's own metrics. With Wrap its
// lines break at spaces (inside a word only when the word alone is too wide) to fit the width;
// with NoWrap it keeps to one line per paragraph and may reach past its width. A line break in the
// text starts a new line; an empty text still takes one line.
class Text final : public Element
{
public:
    Text(QString text, TextStyle style, TextWrap wrap);

    QSizeF layout(Canvas &canvas, const Constraints &constraints) const override;
    void paint(Canvas &canvas, const Constraints &constraints, QPointF origin) const override;

    // The distance from one line's top to the next, for this style.
    static double lineHeight(double size);

private:
    QStringList lines(const FontFace &face, double maxWidth) const;
    QSizeF measure(const FontFace &face, const QStringList &lines,
                   const Constraints &constraints) const;

    QString _text;
    TextStyle _style;
    TextWrap _wrap;
};

ElementPtr text(QString text, TextStyle style, TextWrap wrap = TextWrap::Wrap);

} // namespace pdf
