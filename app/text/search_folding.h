#pragma once

#include <QString>
#include <QStringView>

// A name as searches compare it, blind to case and accents: lower-cased, each letter decomposed
// and its accents dropped ("Dvořák" → "dvorak", "Zoë" → "zoe"), and the letters that hold their
// stroke or ligature in themselves written as a reader types them without it (ł → l, ø → o,
// đ → d, ß → ss, æ → ae, œ → oe). Marks that make a different letter in scripts other than the
// Latin, Greek and Cyrillic (the Japanese voicing marks) stay.
QString foldForSearch(QStringView text);

// A typed search text in the form the names are compared with. A text typed with accents of its
// own asks for exactly those: "zoe" finds "Zoë" and "Zoe", "zoë" finds "Zoë" alone, as a breeder
// who typed the accent means it. Such a text is looked for, lower-cased, in the lower-cased
// names; any other, folded, in the folded names.
struct NameSearch
{
    explicit NameSearch(QStringView typed);

    QString text;
    bool withAccents = false;

    // Whether every name this search finds is found by `other` too, which then need not look
    // again at the names `other` left out.
    bool narrows(const NameSearch &other) const
    {
        return withAccents == other.withAccents && text.contains(other.text);
    }
};
