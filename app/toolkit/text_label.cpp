/*
 * Makes plain-text labels in a typographic role, either with a given colour or with the inherited
 * one. They are created without a parent, so the caller owns them until a layout or parent takes
 * them.
 */
#include "toolkit/text_label.h"

#include <QLabel>

QLabel *makeTextLabel(const QString &text, Typography::Role role, const QColor &color)
{
    auto *label = new QLabel(text);
    label->setFont(Typography::font(role));
    label->setWordWrap(true);
    // An explicit minimum overrides the label's own, which would otherwise be as wide as its
    // longest word.
    label->setMinimumWidth(1);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QLabel *makePlainLabel(const QString &text, Typography::Role role, const QString &objectName,
                       bool wrapped)
{
    auto *label = new QLabel(text);
    label->setFont(Typography::font(role));
    label->setWordWrap(wrapped);
    label->setTextFormat(Qt::PlainText);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    return label;
}
