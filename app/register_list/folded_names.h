#pragma once

#include "database/models/animal.h"

#include <QString>

#include <string>
#include <string_view>
#include <vector>

// Every name of one load lower-cased (or folded for a search blind to accents), one after
// another in one buffer, each ended by a NUL, so that one search runs through all of them at
// once rather than one call per name. Kept one byte a code unit while every name so written is
// Latin-1, as the names of most registers are, and two bytes once one is not; either way names
// compare by their UTF-16 code units.
class FoldedNames final
{
public:
    enum class Form
    {
        LowerCased,
        // As foldForSearch() writes them.
        Folded,
    };

    FoldedNames() = default;
    FoldedNames(const std::vector<Animal> &animals, Form form);

    // Whether every name is ASCII, which lower-casing and folding write alike.
    bool allAscii() const { return _ascii; }

    // For each record, whether its name in this form contains `foldedText`, itself in this form.
    std::vector<bool> containing(const QString &foldedText) const;
    // The records' indexes ordered by name in this form, equal names in the records' order.
    std::vector<int> sorted() const;
    bool equal(int first, int second) const;

private:
    template <typename Char> std::basic_string_view<Char> name(int index) const;
    template <typename Char> const std::basic_string<Char> &units() const;
    template <typename Char> std::vector<bool> containingIn(const QString &foldedText) const;
    template <typename Char> std::vector<int> sortedIn() const;

    bool _wide = false;
    bool _ascii = true;
    std::string _latin1;
    std::u16string _utf16;
    // Where each name begins, and one entry more for the end of the last.
    std::vector<quint32> _starts{0};
};
