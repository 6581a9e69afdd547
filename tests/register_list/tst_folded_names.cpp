/*
 * Checks FoldedNames against the plain way of doing the same work. Each data row generates names
 * from one script, builds the lower-cased and the folded form of them, and compares the sort
 * order, the equality of neighbours and the results of substring searches with those of
 * std::stable_sort and QString::contains. Names are identified throughout by their index in the
 * generated list.
 */
#include "register_list/folded_names.h"

#include "generated_names.h"
#include "text/search_folding.h"

#include <QTest>

#include <algorithm>
#include <numeric>
#include <string>

// The list's own sort and search of names, held against a plain stable sort and search of the
// same names lower-cased or folded, over thousands of generated names in each script.
class TestFoldedNames : public QObject
{
    Q_OBJECT

private slots:
    void agreesWithAPlainSortAndSearch_data();
    void agreesWithAPlainSortAndSearch();
};

namespace {

// Comparing these strings orders names by UTF-16 code unit, without regard to locale. A letter
// beyond the 16-bit range counts as its two surrogates, so it sorts before the units from 0xE000
// up.
std::u16string units(const QString &text)
{
    return std::u16string(reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size()));
}

// Animal i carries name i, so an index from the sort or search also finds the name in the test's
// own lists. The other values are filler.
std::vector<Animal> animalsNamed(const QList<QString> &names)
{
    std::vector<Animal> animals;
    for (const QString &name : names)
        animals.emplace_back(std::nullopt, name, 0, 0, QStringLiteral("f"), QDateTime(),
                             std::nullopt, std::nullopt, std::nullopt);
    return animals;
}

} // namespace

void TestFoldedNames::agreesWithAPlainSortAndSearch_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("count");

    // ASCII only, Latin-1 once lower-cased, then scripts whose lower-cased names need two bytes
    // a letter; "mixed" holds letters whose lower case is longer than they are (İ), title-case
    // letters, final sigma and letters beyond the 16-bit range.
    QTest::newRow("latin") << QStringLiteral(
                                  "Bel bel BEL la Max ax Luna of Ash ford de vom - . 0 1")
                           << 5000;
    QTest::newRow("western") << QStringLiteral("Zoë zoe ZOË Ørn øre Æsa æ Straße ß É é Ça ñ Bel")
                             << 5000;
    QTest::newRow("polish") << QStringLiteral("Łu łu cja CJA Ż ż ółw Ó Ś ś Ą ą Ę ę Bel Dvořák")
                            << 5000;
    QTest::newRow("japanese") << QStringLiteral("佐 藤 さ く ら サ ク ラ 太 郎 ー ゝ 𠮷") << 5000;
    QTest::newRow("mixed") << QStringLiteral(
                                  "Bel bel Zoë Ø Łu ł 佐 さ サ 𠮷 😀 Σ σ ς İ ı Ǆ ǅ ǆ Ⅻ ß ẞ Bella")
                           << 8000;
    QTest::newRow("one name") << QStringLiteral("Bel") << 1;
}

void TestFoldedNames::agreesWithAPlainSortAndSearch()
{
    QFETCH(QString, script);
    QFETCH(int, count);
    // The fixed seed makes a failure repeat with the same names.
    const QList<QString> names = generatedNames(script, count, 20261217);
    QList<QString> lowered;
    for (const QString &name : names)
        lowered.append(name.toLower());

    const std::vector<Animal> animals = animalsNamed(names);
    const FoldedNames folded(animals, FoldedNames::Form::LowerCased);
    const FoldedNames accentBlind(animals, FoldedNames::Form::Folded);
    QList<QString> foldedNames;
    for (const QString &name : names)
        foldedNames.append(foldForSearch(name));

    std::vector<int> expected(size_t(names.size()));
    std::iota(expected.begin(), expected.end(), 0);
    // Starting from 0, 1, 2 and sorting stably leaves names that are equal once lower-cased in
    // index order: "BEL" at 3 stays ahead of "bel" at 9. FoldedNames must break ties the same way.
    std::stable_sort(expected.begin(), expected.end(), [&lowered](int first, int second) {
        return units(lowered[first]) < units(lowered[second]);
    });
    const std::vector<int> sorted = folded.sorted();
    QCOMPARE(sorted.size(), expected.size());
    // Compared one by one so that a failure names the position and both names.
    for (size_t at = 0; at < sorted.size(); ++at) {
        QVERIFY2(sorted[at] == expected[at],
                 qPrintable(QStringLiteral("position %1: \"%2\", expected \"%3\"")
                                .arg(at)
                                .arg(names[sorted[at]], names[expected[at]])));
    }
    // Equal names stand next to each other once sorted, so comparing neighbours covers every
    // boundary between groups. With a single name there is no pair and the loop does not run.
    for (size_t at = 1; at < sorted.size(); ++at) {
        QCOMPARE(folded.equal(sorted[at - 1], sorted[at]),
                 lowered[sorted[at - 1]] == lowered[sorted[at]]);
    }

    // Texts cut from the names themselves, so most of them are found, and a few found nowhere.
    QList<QString> texts{QString(), QStringLiteral(" "), QStringLiteral("zzz"), lowered.first()};
    // 5000 names give a step of 125 and so 40 texts. For the single name the division gives 0, and
    // qMax raises it to 1, without which the loop would never end.
    for (int index = 0; index < int(names.size()); index += qMax(1, int(names.size()) / 40)) {
        const QString &name = lowered[index];
        // At index 125 a name of 7 units is cut from unit 125 % 7 = 6 for 1 + 125 % 4 = 2 units,
        // and mid() shortens that to the one unit left. Cuts fall between code units, so a text
        // may be half of a surrogate pair.
        texts.append(name.mid(index % qMax(1, int(name.size())), 1 + index % 4));
    }
    for (const QString &text : std::as_const(texts)) {
        const std::vector<bool> containing = folded.containing(text);
        // The folded form is searched with text folded in the same way; an accent left in the text
        // could not match names that have lost theirs.
        const QString foldedText = foldForSearch(text);
        const std::vector<bool> containingFolded = accentBlind.containing(foldedText);
        QCOMPARE(containing.size(), size_t(names.size()));
        QCOMPARE(containingFolded.size(), size_t(names.size()));
        for (int index = 0; index < int(names.size()); ++index) {
            QVERIFY2(containing[size_t(index)] == lowered[index].contains(text),
                     qPrintable(QStringLiteral("\"%1\" in \"%2\"").arg(text, names[index])));
            QVERIFY2(containingFolded[size_t(index)] == foldedNames[index].contains(foldedText),
                     qPrintable(
                         QStringLiteral("\"%1\" in \"%2\" folded").arg(foldedText, names[index])));
        }
    }
}

QTEST_GUILESS_MAIN(TestFoldedNames)
#include "tst_folded_names.moc"
