#include "folded_names.h"

#include "text/search_folding.h"

#include <QStringView>

#include <algorithm>
#include <numeric>
#include <type_traits>
#include <utility>

namespace {

bool isAscii(QStringView name)
{
    return std::all_of(name.cbegin(), name.cend(),
                       [](QChar unit) { return unit.unicode() < 0x80; });
}

// Writes `name` lower-cased at `out`, ended by a NUL, and yields where it ended: ASCII letters
// here, the rest already lower-cased by QString's full case mapping (which may change a name's
// length) and copied as they are.
template <typename Char> Char *writeFolded(Char *out, QStringView name)
{
    for (const QChar unit : name) {
        const char16_t code = unit.unicode();
        *out++ = Char(code >= u'A' && code <= u'Z' ? code + (u'a' - u'A') : code);
    }
    *out++ = Char(0);
    return out;
}

// The code unit at `depth`, or -1 past the end, which sorts a name before its extensions.
template <typename Char> int unitAt(std::basic_string_view<Char> name, size_t depth)
{
    return depth < name.size() ? int(std::make_unsigned_t<Char>(name[depth])) : -1;
}

using Indexes = std::vector<int>::iterator;

// Sorts records whose names agree in their first `depth` code units: three-way partitions on
// one code unit at a time (multikey quicksort). Registers hold many names with a long common
// beginning ("Bella of Ashford 12"), which a sort comparing whole names reads again and again.
template <typename Char, typename Name>
void sortNames(Indexes first, Indexes last, size_t depth, const Name &name)
{
    while (last - first > 1) {
        if (last - first <= 16) {
            std::sort(first, last, [&](int a, int b) {
                const auto restOf = [depth](std::basic_string_view<Char> whole) {
                    return whole.substr(std::min(depth, whole.size()));
                };
                const int order = restOf(name(a)).compare(restOf(name(b)));
                return order != 0 ? order < 0 : a < b;
            });
            return;
        }
        const int pivot = unitAt(name(first[(last - first) / 2]), depth);
        Indexes below = first;
        Indexes above = last;
        for (Indexes at = first; at < above;) {
            const int unit = unitAt(name(*at), depth);
            if (unit < pivot)
                std::iter_swap(below++, at++);
            else if (unit > pivot)
                std::iter_swap(at, --above);
            else
                ++at;
        }
        sortNames<Char>(first, below, depth, name);
        sortNames<Char>(above, last, depth, name);
        if (pivot < 0) {
            // Names that are equal in full.
            std::sort(below, above);
            return;
        }
        first = below;
        last = above;
        ++depth;
    }
}

} // namespace

FoldedNames::FoldedNames(const std::vector<Animal> &animals, Form form)
{
    // Names beyond ASCII are rare: they are lower-cased once, here, and kept until copied.
    std::vector<std::pair<size_t, QString>> mapped;
    size_t unitCount = 0;
    for (size_t index = 0; index < animals.size(); ++index) {
        const QString &name = animals[index].name;
        if (isAscii(name)) {
            unitCount += size_t(name.size()) + 1;
            continue;
        }
        QString lower = form == Form::LowerCased ? name.toLower() : foldForSearch(name);
        _wide = _wide || std::any_of(lower.cbegin(), lower.cend(),
                                     [](QChar unit) { return unit.unicode() > 0xff; });
        unitCount += size_t(lower.size()) + 1;
        mapped.emplace_back(index, std::move(lower));
    }
    const auto fill = [&](auto &units) {
        units.resize(unitCount);
        _starts.clear();
        _starts.reserve(animals.size() + 1);
        auto *const first = units.data();
        auto *out = first;
        auto nextMapped = mapped.cbegin();
        for (size_t index = 0; index < animals.size(); ++index) {
            _starts.push_back(quint32(out - first));
            const bool isMapped = nextMapped != mapped.cend() && nextMapped->first == index;
            out = writeFolded(out, isMapped ? QStringView((nextMapped++)->second)
                                            : QStringView(animals[index].name));
        }
        _starts.push_back(quint32(out - first));
    };
    _ascii = mapped.empty();
    if (_wide)
        fill(_utf16);
    else
        fill(_latin1);
}

template <typename Char> const std::basic_string<Char> &FoldedNames::units() const
{
    if constexpr (std::is_same_v<Char, char>)
        return _latin1;
    else
        return _utf16;
}

template <typename Char> std::basic_string_view<Char> FoldedNames::name(int index) const
{
    const size_t start = _starts[size_t(index)];
    return std::basic_string_view<Char>(units<Char>())
        .substr(start, _starts[size_t(index) + 1] - start - 1);
}

std::vector<bool> FoldedNames::containing(const QString &foldedText) const
{
    return _wide ? containingIn<char16_t>(foldedText) : containingIn<char>(foldedText);
}

template <typename Char>
std::vector<bool> FoldedNames::containingIn(const QString &foldedText) const
{
    const size_t count = _starts.size() - 1;
    std::vector<bool> contains(count, false);
    if (foldedText.isEmpty())
        return std::vector<bool>(count, true);
    std::basic_string<Char> text;
    for (const QChar unit : foldedText) {
        if (std::is_same_v<Char, char> && unit.unicode() > 0xff)
            return contains; // no name here holds that character
        text.push_back(Char(unit.unicode()));
    }
    if (text.find(Char(0)) != text.npos) {
        // Such a text could match across the end of one name into the next.
        for (size_t index = 0; index < count; ++index)
            contains[index] = name<Char>(int(index)).find(text) != text.npos;
        return contains;
    }
    // Each place where the text's first character stands is found by a vectorised scan and
    // compared there; a general substring search would walk every code unit one by one.
    const std::basic_string_view<Char> all(units<Char>());
    const auto findFirst = [&all, first = text.front()](size_t from) -> size_t {
        if constexpr (std::is_same_v<Char, char>) {
            return all.find(first, from);
        } else {
            const qsizetype at = QStringView(all.data(), qsizetype(all.size()))
                                     .indexOf(QChar(first), qsizetype(from));
            return at < 0 ? all.npos : size_t(at);
        }
    };
    size_t from = 0;
    while ((from = findFirst(from)) != all.npos) {
        if (all.compare(from, text.size(), text) != 0) {
            ++from;
            continue;
        }
        const auto next = std::upper_bound(_starts.cbegin(), _starts.cend(), from);
        contains[size_t(next - _starts.cbegin() - 1)] = true;
        from = *next;
    }
    return contains;
}

std::vector<int> FoldedNames::sorted() const
{
    return _wide ? sortedIn<char16_t>() : sortedIn<char>();
}

template <typename Char> std::vector<int> FoldedNames::sortedIn() const
{
    std::vector<int> order(_starts.size() - 1);
    std::iota(order.begin(), order.end(), 0);
    sortNames<Char>(order.begin(), order.end(), 0, [this](int index) { return name<Char>(index); });
    return order;
}

bool FoldedNames::equal(int first, int second) const
{
    return _wide ? name<char16_t>(first) == name<char16_t>(second)
                 : name<char>(first) == name<char>(second);
}
