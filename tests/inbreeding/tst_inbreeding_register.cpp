/*
 * Checks the COIs, relationships and common ancestors of the inbreeding code against values worked
 * by hand and against slower, independent methods. Small pedigrees are written as strings; larger
 * ones are bred from a seed and compared with MatrixReference, with listed path pairs or with a
 * fresh computation. Tests of changes make each edit twice, in their own copy of the links or
 * graph and in the object under test, and compare after it. Several tests also check that their
 * fixture reached the cases it is meant for, so a changed draw can fail them by itself.
 */
#include "inbreeding/ancestry.h"
#include "inbreeding/coancestry.h"
#include "inbreeding/common_ancestors.h"
#include "inbreeding/inbreeding_error.h"
#include "inbreeding/inbreeding_register.h"
#include "inbreeding/live_kinship.h"
#include "inbreeding/parent_loops.h"
#include "inbreeding/pedigree_graph.h"

#include "closed_population.h"
#include "links_fixture.h"
#include "matrix_reference.h"

#include <QHash>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// The methods compared add up their terms in different orders, so their results may differ in the
// last bits and are compared within this bound.
constexpr double tolerance = 1e-12;

// Repeated full-sib matings: 1 × 2, then each pair of offspring mated again.
const QStringList fullSibLine{u"1:0:0:m"_s, u"2:0:0:f"_s,  u"3:1:2:m"_s,  u"4:1:2:f"_s,
                              u"5:3:4:m"_s, u"6:3:4:f"_s,  u"7:5:6:m"_s,  u"8:5:6:f"_s,
                              u"9:7:8:m"_s, u"10:7:8:f"_s, u"11:9:10:u"_s};

// Every path from the animal up to each ancestor, as the list of animals on it.
void pathsUp(const QHash<qint64, ParentLink> &byId, qint64 from, QList<qint64> &path,
             const std::function<void(const QList<qint64> &)> &each)
{
    // All calls share one list, extended on entry and shortened on return, so `each` has to copy a
    // path it wants to keep. An animal reached by two routes is reported once for each, and the
    // links must be free of loops or the descent would not end.
    path.append(from);
    each(path);
    const ParentLink link = byId.value(from);
    for (const qint64 parent : {link.sireId, link.damId}) {
        // An unknown parent and one without a row both end the path here.
        if (byId.contains(parent))
            pathsUp(byId, parent, path, each);
    }
    path.removeLast();
}

// Wright's contributions found the slow way: every pair of paths listed, kept when they share
// nothing but their end.
QHash<qint64, double> wrightByPathPairs(const std::vector<ParentLink> &links, qint64 sire,
                                        qint64 dam)
{
    QHash<qint64, ParentLink> byId;
    for (const ParentLink &link : links)
        byId.insert(link.id, link);
    // Needed for the ancestors' own COIs, which raise their contributions.
    const MatrixReference reference(links);
    QList<QList<qint64>> fromSire;
    QList<QList<qint64>> fromDam;
    QList<qint64> path;
    pathsUp(byId, sire, path, [&](const QList<qint64> &p) { fromSire.append(p); });
    pathsUp(byId, dam, path, [&](const QList<qint64> &p) { fromDam.append(p); });
    QHash<qint64, double> contributions;
    for (const QList<qint64> &up : fromSire) {
        for (const QList<qint64> &down : fromDam) {
            if (up.last() != down.last())
                continue;
            bool meetOnlyAtTheEnd = true;
            // The end is left out, being shared by definition. Paths 5-3-1 and 6-3-1 are dropped
            // because they meet in 3 already, where they count as 5-3 and 6-3; 5-3-1 and 6-4-1 are
            // kept.
            for (int i = 0; i + 1 < up.size() && meetOnlyAtTheEnd; ++i)
                meetOnlyAtTheEnd = !down.contains(up[i]);
            if (!meetOnlyAtTheEnd)
                continue;
            const qint64 ancestor = up.last();
            // Half to the power of the number of animals on the joined path, with the ancestor,
            // who is on both lists, counted once. 5-3-1 and 6-4-1 have 3 + 3 - 1 = 5 animals and
            // give 1/32; 5-4-1 and 6-3-1 give as much, so founder 1 contributes 0.0625.
            contributions[ancestor] += std::ldexp(1.0, -int(up.size() + down.size() - 1)) *
                                       (1.0 + reference.coi(ancestor));
        }
    }
    return contributions;
}

// The litter's pedigree cut after `generations`, built apart: the ancestors whose nearest place
// is at most that far back, their parents outside it made unknown, and the matrix over them.
double cutCoiByMatrix(const std::vector<ParentLink> &links, qint64 sire, qint64 dam,
                      int generations)
{
    QHash<qint64, ParentLink> byId;
    for (const ParentLink &link : links)
        byId.insert(link.id, link);
    // Filled one generation at a time, the sire and dam being generation 1, so the first visit to
    // an animal is its nearest place and later ones are skipped.
    QHash<qint64, int> nearest;
    QList<qint64> current{sire, dam};
    for (int generation = 1; generation <= generations; ++generation) {
        QList<qint64> next;
        for (const qint64 id : current) {
            if (!byId.contains(id) || nearest.contains(id))
                continue;
            nearest.insert(id, generation);
            next << byId[id].sireId << byId[id].damId;
        }
        current = next;
    }
    std::vector<ParentLink> cut;
    for (auto at = nearest.cbegin(); at != nearest.cend(); ++at) {
        ParentLink link = byId[at.key()];
        // A parent beyond the cut becomes unknown, which turns its offspring into a founder. A
        // parent that is inside by another, nearer place keeps its link.
        link.sireId = nearest.contains(link.sireId) ? link.sireId : 0;
        link.damId = nearest.contains(link.damId) ? link.damId : 0;
        cut.push_back(link);
    }
    // The COI of a litter is half its parents' additive relationship. The cut links come in no set
    // order, which does no harm as the matrix sorts parents first itself.
    return 0.5 * MatrixReference(cut).additive(sire, dam);
}

// Parents drawn from every animal before, as in a register open to outside breeders: nearly
// every animal may still breed at the end. Ids are shuffled, so that an animal's index tells
// nothing of its place; now and then full sibs, both parents the same animal, an unknown parent
// or one without a row.
std::vector<ParentLink> openRegister(quint32 seed, int size)
{
    QRandomGenerator random(seed);
    std::vector<qint64> ids(size);
    std::iota(ids.begin(), ids.end(), qint64(1));
    std::shuffle(ids.begin(), ids.end(), random);
    std::vector<ParentLink> links;
    for (int made = 0; made < size; ++made) {
        ParentLink link{ids[made], 0, 0, made % 2 ? u"f"_s : u"m"_s, {}};
        // Of 40 kinds, 0 to 31 draw parents afresh, 0 with both the same and 1 without a dam; 32
        // to 35 repeat the parents of the animal before; 36 names a dam without a row. The rest,
        // and the first ten animals, have no parents.
        const quint32 kind = random.bounded(40);
        if (made >= 10 && kind < 32) {
            // Drawn only from the ids already made, so no loop can arise.
            link.sireId = ids[random.bounded(made)];
            link.damId = kind == 0 ? link.sireId : kind == 1 ? 0 : ids[random.bounded(made)];
        } else if (made >= 10 && kind < 36) {
            link.sireId = links.back().sireId;
            link.damId = links.back().damId;
        } else if (made >= 10 && kind == 36) {
            // The ids run from 1 to size, so ten times the size has no row.
            link.damId = 10 * qint64(size);
        }
        links.push_back(link);
    }
    return links;
}

} // namespace

// Each slot ending in _data supplies the rows for the test of the same name. QtTest runs rows in
// the order they were added, which the matrix test relies on for its last one.
class TestInbreedingRegister : public QObject
{
    Q_OBJECT

private slots:
    void textbookMatings_data();
    void textbookMatings();
    void cutAfterGenerations_data();
    void cutAfterGenerations();
    void loopsLeaveTheRestComputed_data();
    void loopsLeaveTheRestComputed();
    void notesOnParents_data();
    void notesOnParents();
    void relationships_data();
    void relationships();
    void completenessAndAncestorLoss_data();
    void completenessAndAncestorLoss();
    void commonAncestorsOfTextbookMatings_data();
    void commonAncestorsOfTextbookMatings();
    void matchesTheMatrixOnRandomRegisters_data();
    void matchesTheMatrixOnRandomRegisters();
    void walksMatchOtherMethodsOnLargeRegisters_data();
    void walksMatchOtherMethodsOnLargeRegisters();
    void commonAncestorsFollowWrightsPaths_data();
    void commonAncestorsFollowWrightsPaths();
    void recomputationEqualsAFullComputation_data();
    void recomputationEqualsAFullComputation();
    void recomputationOfManySiresEqualsAFullComputation_data();
    void recomputationOfManySiresEqualsAFullComputation();
    void recomputationFromAKeptTableEqualsAFullComputation_data();
    void recomputationFromAKeptTableEqualsAFullComputation();
    void aCopyTakesAChangeWhileTheOriginalStands();
    void refusesWhatItCannotAnswer();
    void graphKeepsParentIdsAsStored_data();
    void graphKeepsParentIdsAsStored();
    void emptyRegister();
};

// Each row names one animal of a small pedigree and its COI, worked out by path counting: every
// path through a common ancestor gives half to the power of the animals on it, times 1 plus the
// ancestor's COI.
void TestInbreedingRegister::textbookMatings_data()
{
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<qint64>("animal");
    QTest::addColumn<double>("coi");

    const QStringList sibs{u"1:0:0:m"_s, u"2:0:0:f"_s, u"3:1:2:m"_s, u"4:1:2:f"_s};
    QTest::newRow("founder") << sibs << qint64(1) << 0.0;
    QTest::newRow("offspring of unrelated parents") << sibs << qint64(3) << 0.0;
    // Two founders, each with one path of three animals: 2 × (1/2)^3 = 0.25. The half sibs below
    // share only one founder and get half of that.
    QTest::newRow("full sibs") << sibs + QStringList{u"5:3:4"_s} << qint64(5) << 0.25;
    QTest::newRow("half sibs") << QStringList{u"1:0:0:m"_s, u"2:0:0:f"_s, u"6:0:0:f"_s,
                                              u"3:1:2:m"_s, u"4:1:6:f"_s, u"5:3:4"_s}
                               << qint64(5) << 0.125;
    QTest::newRow("parent and offspring")
        << QStringList{u"1:0:0:m"_s, u"2:0:0:f"_s, u"3:1:2:f"_s, u"4:1:3"_s} << qint64(4) << 0.25;
    // The cousins 5 and 7 meet in 1 and 2, on paths of five animals such as 5-3-1-4-7: 2 × (1/2)^5
    // = 0.0625.
    QTest::newRow("first cousins")
        << sibs + QStringList{u"6:0:0:f"_s, u"8:0:0:m"_s, u"5:3:6:m"_s, u"7:8:4:f"_s, u"9:5:7"_s}
        << qint64(9) << 0.0625;
    // In a full-sib line each COI is (1 + 2 × the last + the one before it) / 4. From 0 and 0.25
    // follow 1.5 / 4 = 0.375, then 2 / 4 = 0.5, then 2.375 / 4 = 0.59375.
    QTest::newRow("full sibs, second generation") << fullSibLine << qint64(7) << 0.375;
    QTest::newRow("full sibs, third generation") << fullSibLine << qint64(9) << 0.5;
    QTest::newRow("full sibs, fourth generation") << fullSibLine << qint64(11) << 0.59375;
    // Half sibs by a sire whose own parents were full sibs: (1/2)^3 × (1 + 1/4).
    QTest::newRow("inbred common ancestor")
        << sibs + QStringList{u"5:3:4:m"_s, u"6:0:0:f"_s, u"7:0:0:f"_s,
                              u"8:5:6:m"_s, u"9:5:7:f"_s, u"10:8:9"_s}
        << qint64(10) << 0.15625;
    // A parent mated to itself gives half of 1 plus its own COI: 0.5 × 1 = 0.5 here and 0.5 × 1.5
    // = 0.75 in the next row.
    QTest::newRow("both parents the same animal")
        << QStringList{u"1:0:0:m"_s, u"2:1:1"_s} << qint64(2) << 0.5;
    QTest::newRow("both parents the same inbred animal")
        << QStringList{u"1:0:0:m"_s, u"2:1:1"_s, u"3:2:2"_s} << qint64(3) << 0.75;
    QTest::newRow("sire id without a row counts as unknown")
        << sibs + QStringList{u"5:99:4"_s} << qint64(5) << 0.0;
    // The lowest id is the youngest animal, so a computation that took id order for parents first
    // would fail here.
    QTest::newRow("offspring stored before its parents")
        << QStringList{u"1:3:4"_s, u"3:5:6:m"_s, u"4:5:6:f"_s, u"5:0:0:m"_s, u"6:0:0:f"_s}
        << qint64(1) << 0.25;
}

void TestInbreedingRegister::textbookMatings()
{
    QFETCH(QStringList, links);
    QFETCH(qint64, animal);
    QFETCH(double, coi);

    const std::vector<ParentLink> register_ = linksFrom(links);
    const InbreedingRegister inbreeding(register_);
    const std::optional<double> found = inbreeding.coi(animal);
    QVERIFY(found);
    QVERIFY2(std::abs(*found - coi) < tolerance, qPrintable(QString::number(*found, 'g', 17)));

    // The same animal planned as a litter of its parents, when both are known.
    const auto link = std::find_if(register_.begin(), register_.end(),
                                   [animal](const ParentLink &l) { return l.id == animal; });
    // Founders and parents without a row are skipped, since plannedLitter() takes only animals
    // that are in the register.
    if (inbreeding.contains(link->sireId) && inbreeding.contains(link->damId)) {
        const PlannedLitter litter = inbreeding.plannedLitter(link->sireId, link->damId,
                                                              InbreedingRegister::mostGenerations);
        QVERIFY(litter.coi);
        QVERIFY(std::abs(*litter.coi - coi) < tolerance);
        // These pedigrees are shallower than the greatest number of generations, so the cut takes
        // nothing away and both COIs agree.
        QVERIFY(std::abs(*litter.coiGenerations - coi) < tolerance);
        // The kinship of two animals is by definition the COI of their offspring.
        QVERIFY(std::abs(litter.relationship.kinship - coi) < tolerance);
    }
}

void TestInbreedingRegister::cutAfterGenerations_data()
{
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<qint64>("animal");
    QTest::addColumn<int>("generations");
    QTest::addColumn<double>("coi");

    // The parents of 11 are 9 and 10, and each older pair is one generation further back, down to
    // 1 and 2 in generation 5. A cut makes the oldest pair it keeps into unrelated founders, so
    // the COI is that of a shorter line: cut after 3 it starts with 5 and 6 and gives 0.375, the
    // value of animal 7 in the whole line.
    QTest::newRow("full-sib line, parents only") << fullSibLine << qint64(11) << 1 << 0.0;
    QTest::newRow("full-sib line, two generations") << fullSibLine << qint64(11) << 2 << 0.25;
    QTest::newRow("full-sib line, three generations") << fullSibLine << qint64(11) << 3 << 0.375;
    QTest::newRow("full-sib line, four generations") << fullSibLine << qint64(11) << 4 << 0.5;
    QTest::newRow("full-sib line, all five") << fullSibLine << qint64(11) << 5 << 0.59375;
    QTest::newRow("full-sib line, more than there are")
        << fullSibLine << qint64(11) << 10 << 0.59375;
    // The sire is also the dam's sire: its nearest place is generation 1, so the link from
    // the dam to it stays inside a cut after the parents.
    QTest::newRow("parent and offspring, parents only")
        << QStringList{u"1:0:0:m"_s, u"2:0:0:f"_s, u"3:1:2:f"_s, u"4:1:3"_s} << qint64(4) << 1
        << 0.25;
    // First cousins meet in generation 3.
    const QStringList cousins{u"1:0:0:m"_s, u"2:0:0:f"_s, u"3:1:2:m"_s, u"4:1:2:f"_s, u"6:0:0:f"_s,
                              u"8:0:0:m"_s, u"5:3:6:m"_s, u"7:8:4:f"_s, u"9:5:7"_s};
    QTest::newRow("first cousins, two generations") << cousins << qint64(9) << 2 << 0.0;
    QTest::newRow("first cousins, three generations") << cousins << qint64(9) << 3 << 0.0625;
}

void TestInbreedingRegister::cutAfterGenerations()
{
    QFETCH(QStringList, links);
    QFETCH(qint64, animal);
    QFETCH(int, generations);
    QFETCH(double, coi);

    const InbreedingRegister inbreeding(linksFrom(links));
    const std::optional<double> found = inbreeding.coi(animal, generations);
    QVERIFY(found);
    QVERIFY2(std::abs(*found - coi) < tolerance, qPrintable(QString::number(*found, 'g', 17)));
}

void TestInbreedingRegister::loopsLeaveTheRestComputed_data()
{
    QTest::addColumn<QStringList>("links");
    // "id:coi" for computed animals, "id:-" for those without one.
    QTest::addColumn<QStringList>("expected");

    // 3 is its own sire and 4 descends from it. 2 is a parent of 3 but not below the loop, so it
    // keeps its COI, and the branch 5, 6, 7 from the same founders has to come out as if there
    // were no loop.
    QTest::newRow("an animal that is its own parent")
        << QStringList{u"1:0:0:m"_s, u"2:0:0:f"_s, u"3:3:2:m"_s, u"4:3:2"_s,
                       u"5:1:2:m"_s, u"6:1:2:f"_s, u"7:5:6"_s}
        << QStringList{u"1:0"_s, u"2:0"_s, u"3:-"_s, u"4:-"_s, u"5:0"_s, u"6:0"_s, u"7:0.25"_s};
    // 1 and 2 form the loop, 3 and 4 hang below it. 5, 6 and 7 are a separate family in which 7
    // comes from a sire and his daughter, hence 0.25.
    QTest::newRow("two animals each other's parent, and their descendants")
        << QStringList{u"1:2:0:m"_s, u"2:1:0:f"_s, u"3:1:2"_s, u"4:3:0"_s,
                       u"5:0:0:m"_s, u"6:5:0:f"_s, u"7:5:6"_s}
        << QStringList{u"1:-"_s, u"2:-"_s, u"3:-"_s, u"4:-"_s, u"5:0"_s, u"6:0"_s, u"7:0.25"_s};
}

void TestInbreedingRegister::loopsLeaveTheRestComputed()
{
    QFETCH(QStringList, links);
    QFETCH(QStringList, expected);

    const InbreedingRegister inbreeding(linksFrom(links));
    for (const QString &entry : expected) {
        const qint64 id = entry.section(u':', 0, 0).toLongLong();
        const QString value = entry.section(u':', 1);
        const AnimalInbreeding animal = inbreeding.animal(id);
        if (value == u"-"_s) {
            QVERIFY2(!animal.coi, qPrintable(entry));
            QVERIFY(animal.loop != LoopFindings::none);
            // Cutting the pedigree brings no COI back, even though a cut one would be finite.
            QVERIFY(!inbreeding.coi(id, 5));
            QVERIFY(!inbreeding.relationship(id, 5));
        } else {
            QVERIFY2(animal.coi, qPrintable(entry));
            QVERIFY2(std::abs(*animal.coi - value.toDouble()) < tolerance, qPrintable(entry));
            QCOMPARE(animal.loop, LoopFindings::none);
        }
    }
    // Both rows hold a single loop, so every animal without a COI points to the same one.
    QCOMPARE(inbreeding.loops().size(), std::size_t(1));
    // A litter with a parent below the loop has no COI either, and says which loop.
    const PlannedLitter litter = inbreeding.plannedLitter(4, 6, 5);
    QVERIFY(!litter.coi);
    // The index of the loop in loops(), where the only one has number 0.
    QCOMPARE(litter.loop, 0);
    QVERIFY(litter.commonAncestors.isEmpty());
}

void TestInbreedingRegister::notesOnParents_data()
{
    QTest::addColumn<QString>("animal");
    QTest::addColumn<ParentNotes>("notes");

    // The flags are, in order: sire without a row, dam without a row, both parents the same
    // animal, a female sire, a male dam.
    QTest::newRow("none") << u"9:1:2"_s << ParentNotes{};
    QTest::newRow("sire without a row")
        << u"9:77:2"_s << ParentNotes{true, false, false, false, false};
    QTest::newRow("dam without a row")
        << u"9:1:77"_s << ParentNotes{false, true, false, false, false};
    // Animal 1 is male, so naming it twice also raises the flag for a male dam.
    QTest::newRow("same animal both parents")
        << u"9:1:1"_s << ParentNotes{false, false, true, false, true};
    QTest::newRow("female sire, male dam")
        << u"9:2:1"_s << ParentNotes{false, false, false, true, true};
}

void TestInbreedingRegister::notesOnParents()
{
    QFETCH(QString, animal);
    QFETCH(ParentNotes, notes);

    const InbreedingRegister inbreeding(linksFrom({u"1:0:0:m"_s, u"2:0:0:f"_s, animal}));
    const AnimalInbreeding found = inbreeding.animal(9);
    QCOMPARE(found.notes, notes);
    // None of these notes takes the COI away; they only describe the parents.
    QVERIFY(found.coi);
}

void TestInbreedingRegister::relationships_data()
{
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("second");
    QTest::addColumn<double>("kinship");
    QTest::addColumn<double>("coefficient");

    // In the full-sib line: 3 and 4 are full sibs of founders, 5 and 6 of inbred parents.
    QTest::newRow("full sibs") << qint64(3) << qint64(4) << 0.25 << 0.5;
    QTest::newRow("parent and offspring") << qint64(1) << qint64(3) << 0.25 << 0.5;
    QTest::newRow("unrelated founders") << qint64(1) << qint64(2) << 0.0 << 0.0;
    // An animal's kinship with itself is half of 1 plus its COI: 5 has 0.25, so 0.5 × 1.25 =
    // 0.625. The coefficient divides that rise out again and gives 1.
    QTest::newRow("an animal with itself") << qint64(5) << qint64(5) << 0.625 << 1.0;
    // Kinship 0.375 between two animals of COI 0.25: 0.75 / 1.25; then 1 / 1.375.
    QTest::newRow("inbred full sibs") << qint64(5) << qint64(6) << 0.375 << 0.6;
    QTest::newRow("inbred full sibs, a generation on")
        << qint64(7) << qint64(8) << 0.5 << 1.0 / 1.375;
}

void TestInbreedingRegister::relationships()
{
    QFETCH(qint64, first);
    QFETCH(qint64, second);
    QFETCH(double, kinship);
    QFETCH(double, coefficient);

    const InbreedingRegister inbreeding(linksFrom(fullSibLine));
    // Asked both ways round, since the answer must not depend on which animal is named first.
    for (const auto &[a, b] : {std::pair(first, second), std::pair(second, first)}) {
        const std::optional<Relationship> found = inbreeding.relationship(a, b);
        QVERIFY(found);
        QVERIFY2(std::abs(found->kinship - kinship) < tolerance,
                 qPrintable(QString::number(found->kinship)));
        // In every row the two animals have the same COI, so the expected coefficient is simply
        // this additive relationship divided by 1 plus that COI.
        QVERIFY(std::abs(found->additive - 2 * kinship) < tolerance);
        QVERIFY2(std::abs(found->coefficient - coefficient) < tolerance,
                 qPrintable(QString::number(found->coefficient)));
    }
}

// byGeneration holds the share of filled places in each generation, counting an animal once for
// each place it fills, while the distinct count takes each animal once however often it appears.
void TestInbreedingRegister::completenessAndAncestorLoss_data()
{
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<qint64>("animal");
    QTest::addColumn<int>("generations");
    QTest::addColumn<QList<double>>("byGeneration");
    QTest::addColumn<qint64>("distinct");

    QTest::newRow("founder") << QStringList{u"1:0:0"_s} << qint64(1) << 3 << QList<double>{0, 0, 0}
                             << qint64(0);
    // The 2, 4 and 8 places are all filled, but each generation by only one pair: 9 and 10, 7 and
    // 8, 5 and 6. That makes 6 distinct animals in 14 places.
    QTest::newRow("full-sib line: places full, animals repeat")
        << fullSibLine << qint64(11) << 3 << QList<double>{1, 1, 1} << qint64(6);
    // Founders 1 and 2 stand in generation 5, so the sixth generation is empty and the distinct
    // animals are 1 to 10.
    QTest::newRow("full-sib line past its founders")
        << fullSibLine << qint64(11) << 6 << QList<double>{1, 1, 1, 1, 1, 0} << qint64(10);
    // Only animal 1 counts. Its sire 99 is named but has no row, so the second generation is
    // empty.
    QTest::newRow("one parent known, its sire without a row")
        << QStringList{u"1:99:0"_s, u"2:1:0"_s} << qint64(2) << 2 << QList<double>{0.5, 0}
        << qint64(1);
    // The animal fills one place of 2, one of 4 and one of 8, and is its own single distinct
    // ancestor. Completeness is thus still given for an animal that gets no COI.
    QTest::newRow("own parent: counted for each place, never walked forever")
        << QStringList{u"1:1:0"_s} << qint64(1) << 3 << QList<double>{0.5, 0.25, 0.125}
        << qint64(1);
}

void TestInbreedingRegister::completenessAndAncestorLoss()
{
    QFETCH(QStringList, links);
    QFETCH(qint64, animal);
    QFETCH(int, generations);
    QFETCH(QList<double>, byGeneration);
    QFETCH(qint64, distinct);

    const InbreedingRegister inbreeding(linksFrom(links));
    const PedigreeCompleteness found = inbreeding.completeness(animal, generations);
    QCOMPARE(found.byGeneration, byGeneration);
    QCOMPARE(found.distinctAncestors, distinct);
    // The places of all generations together, 2 + 4 + … up to 2^generations: for three generations
    // 16 - 2 = 14.
    QCOMPARE(found.possibleAncestors, (qint64(1) << (generations + 1)) - 2);
    // The share of the possible ancestors that are known and distinct, 6 of 14 for the full-sib
    // line, so a higher figure means fewer gaps and repeats.
    QCOMPARE(found.ancestorLoss, double(distinct) / double(found.possibleAncestors));
}

void TestInbreedingRegister::commonAncestorsOfTextbookMatings_data()
{
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<qint64>("sire");
    QTest::addColumn<qint64>("dam");
    // "id:contribution:sireGenerations:damGenerations", largest first.
    QTest::addColumn<QStringList>("ancestors");

    const QStringList sibs{u"1:0:0:m"_s, u"2:0:0:f"_s, u"3:1:2:m"_s, u"4:1:2:f"_s};
    QTest::newRow("full sibs") << sibs << qint64(3) << qint64(4)
                               << QStringList{u"1:0.125:1:1"_s, u"2:0.125:1:1"_s};
    // The sire is himself the common ancestor, 0 generations back. The path 1-4 has two animals
    // and gives (1/2)^2 = 0.25.
    QTest::newRow("parent and offspring")
        << sibs << qint64(1) << qint64(4) << QStringList{u"1:0.25:0:1"_s};
    // The path is the one animal, which gives 0.5. Its parents are not listed because every path
    // to them leads through it.
    QTest::newRow("the same animal as sire and dam")
        << sibs << qint64(3) << qint64(3) << QStringList{u"3:0.5:0:0"_s};
    QTest::newRow("unrelated") << sibs << qint64(1) << qint64(2) << QStringList{};
    // 5 and 6 are full sibs of full sibs: beside the parents, the grandparents count through
    // the paths that cross over (5-3-1-4-6 and 5-4-1-3-6), never those through one parent.
    QTest::newRow("inbred full sibs")
        << fullSibLine << qint64(5) << qint64(6)
        << QStringList{u"3:0.125:1:1"_s, u"4:0.125:1:1"_s, u"1:0.0625:2:2"_s, u"2:0.0625:2:2"_s};
    // Only 5 is listed: his parents are reached through him on both sides. His COI of 0.25 makes
    // the contribution (1/2)^3 × 1.25 = 0.15625.
    QTest::newRow("half sibs by an inbred sire")
        << sibs + QStringList{u"5:3:4:m"_s, u"6:0:0:f"_s, u"7:0:0:f"_s, u"8:5:6:m"_s, u"9:5:7:f"_s}
        << qint64(8) << qint64(9) << QStringList{u"5:0.15625:1:1"_s};
}

void TestInbreedingRegister::commonAncestorsOfTextbookMatings()
{
    QFETCH(QStringList, links);
    QFETCH(qint64, sire);
    QFETCH(qint64, dam);
    QFETCH(QStringList, ancestors);

    const InbreedingRegister inbreeding(linksFrom(links));
    // Once without a limit and once with eight generations, more than any of these pedigrees has,
    // so both ways must give the same list.
    for (const std::optional<int> generations : {std::optional<int>(), std::optional<int>(8)}) {
        const PlannedLitter litter = inbreeding.plannedLitter(sire, dam, 5, generations);
        QStringList found;
        double sum = 0;
        for (const CommonAncestor &ancestor : litter.commonAncestors) {
            found << u"%1:%2:%3:%4"_s.arg(ancestor.id)
                         .arg(ancestor.contribution)
                         .arg(ancestor.sireGenerations)
                         .arg(ancestor.damGenerations);
            sum += ancestor.contribution;
        }
        // Compared as a list, so the order counts too; in these rows equal contributions come with
        // the lower id first.
        QCOMPARE(found, ancestors);
        // The contributions share out the COI completely, so their sum has to give it back.
        QVERIFY(std::abs(sum - *litter.coi) < tolerance);
    }
}

// The size of the matrix sets the limit here: 1500 animals take 1500 × 1500 doubles, 18 MB.
void TestInbreedingRegister::matchesTheMatrixOnRandomRegisters_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("size");
    for (const quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
        QTest::addRow("seed %u, 400 animals", seed) << seed << 400;
    QTest::addRow("seed 9, 1500 animals") << 9u << 1500;
    // After a larger register on the same thread, whose kinship scratch space is kept.
    QTest::addRow("seed 10, 300 animals") << 10u << 300;
}

void TestInbreedingRegister::matchesTheMatrixOnRandomRegisters()
{
    QFETCH(quint32, seed);
    QFETCH(int, size);

    const std::vector<ParentLink> links = randomRegister(seed, size);
    const MatrixReference reference(links);
    const InbreedingRegister inbreeding(links);
    // Without loops every animal has a COI and every pair a relationship, which is why the results
    // below are read without a check.
    QVERIFY(inbreeding.loops().empty());
    double largest = 0;
    for (const ParentLink &link : links) {
        const double expected = reference.coi(link.id);
        largest = std::max(largest, expected);
        QVERIFY2(std::abs(*inbreeding.coi(link.id) - expected) < tolerance,
                 qPrintable(u"animal %1: %2, the matrix %3"_s.arg(link.id)
                                .arg(*inbreeding.coi(link.id))
                                .arg(expected)));
    }
    // The fixture is only a check when its lines are tangled enough to inbreed.
    QVERIFY(largest > 0.3);
    // The indirect method, which serves where the breeders' table would be too large.
    const Coancestry indirect(inbreeding.graph(), inbreeding.loopFindings(), 0);
    // The 0 passed above is the room in bytes allowed for the table, so none can be made and every
    // figure here comes from the indirect method.
    for (const ParentLink &link : links) {
        QVERIFY(std::abs(indirect.coi(inbreeding.graph().indexOf(link.id)) -
                         reference.coi(link.id)) < tolerance);
    }
    QRandomGenerator random(seed);
    // The two animals are drawn independently, so a pair may be parent and offspring or twice the
    // same animal; both methods must agree on those as well.
    for (int pair = 0; pair < 200; ++pair) {
        const ParentLink &a = links[random.bounded(size)];
        const ParentLink &b = links[random.bounded(size)];
        const Relationship found = *inbreeding.relationship(a.id, b.id);
        QVERIFY(std::abs(found.additive - reference.additive(a.id, b.id)) < tolerance);
        const PlannedLitter litter = inbreeding.plannedLitter(a.id, b.id, 6, 6);
        QVERIFY(std::abs(*litter.coi - 0.5 * reference.additive(a.id, b.id)) < tolerance);
        // The third argument sets the cut for coiGenerations and the fourth that for the common
        // ancestors. Both are 6 here, so the contributions below add up to the cut COI, not to the
        // full one.
        QVERIFY(std::abs(*litter.coiGenerations - cutCoiByMatrix(links, a.id, b.id, 6)) <
                tolerance);
        double sum = 0;
        for (const CommonAncestor &ancestor : litter.commonAncestors)
            sum += ancestor.contribution;
        QVERIFY(std::abs(sum - *litter.coiGenerations) < tolerance);
        // A cut can only remove paths and the inbreeding of old ancestors, so its COI cannot
        // exceed the full one except by rounding.
        QVERIFY(*litter.coiGenerations <= *litter.coi + tolerance);
    }
}

void TestInbreedingRegister::walksMatchOtherMethodsOnLargeRegisters_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("size");
    QTest::addRow("open register, 5,000 animals") << true << 5000;
    // Large enough for two threads.
    QTest::addRow("open register, 30,000 animals") << true << 30000;
    // Deeper than a pair's path coefficients can go without rounding to 0: the sire's column
    // serves every mating.
    QTest::addRow("a line 1,100 generations deep") << false << 1100;
}

void TestInbreedingRegister::walksMatchOtherMethodsOnLargeRegisters()
{
    QFETCH(bool, open);
    QFETCH(int, size);

    std::vector<ParentLink> links;
    if (open) {
        // The size also serves as the seed, so each row has its own fixed register.
        links = openRegister(quint32(size), size);
    } else {
        // A line, each animal by the one before and a founder of its own, now and then by one
        // a few before instead: the path coefficients to the oldest fall below the smallest
        // double.
        for (qint64 line = 1; line <= size; ++line) {
            links.push_back({2 * line - 1, 0, 0, u"f"_s, {}});
            const qint64 dam = line > 3 && line % 25 == 0 ? 2 * (line - 3) : 2 * line - 1;
            links.push_back({2 * line, line > 1 ? 2 * (line - 1) : 0, dam, u"m"_s, {}});
        }
    }
    const PedigreeGraph graph(links);
    const LoopFindings loops = findParentLoops(graph);
    QVERIFY(loops.loops.empty());
    // With 0 bytes of room there is no table, so the COIs have to come from the walks.
    const Coancestry walks(graph, loops, 0);
    // The line has 2,200 animals, few enough for the matrix. For 30,000 animals the matrix would
    // take 30,000 × 30,000 × 8 bytes, or 7.2 GB, so the open registers are checked in another way
    // below.
    if (!open) {
        const MatrixReference reference(links);
        double largest = 0;
        for (const ParentLink &link : links) {
            QVERIFY2(std::abs(walks.coi(graph.indexOf(link.id)) - reference.coi(link.id)) <
                         tolerance,
                     qPrintable(u"animal %1"_s.arg(link.id)));
            largest = std::max(largest, reference.coi(link.id));
        }
        QVERIFY(largest > 0.1);
        return;
    }

    // The fixture checks both kinds of walk only if each generation has sires with one mate
    // and sires with several.
    std::vector<int> generations(size, 0);
    // The dams a sire is mated to, grouped by the generation of the offspring. A sire with
    // offspring in two generations counts as two entries.
    std::map<std::pair<int, int>, std::set<int>> mates;
    // The order has parents before offspring, so both parents' generations are final when the
    // animal's own is set to one more than the larger.
    for (const int index : loops.order) {
        for (const int parent : {graph.sire(index), graph.dam(index)}) {
            if (parent != PedigreeGraph::none)
                generations[index] = std::max(generations[index], generations[parent] + 1);
        }
        if (graph.sire(index) != PedigreeGraph::none && graph.dam(index) != PedigreeGraph::none)
            mates[{generations[index], graph.sire(index)}].insert(graph.dam(index));
    }
    const auto several = std::count_if(mates.begin(), mates.end(),
                                       [](const auto &sire) { return sire.second.size() > 1; });
    // Sires with several mates must come to more than 1% of the number of animals and to less than
    // half of the entries, so that both kinds of walk are well used.
    QVERIFY2(several > size / 100 && several < std::ssize(mates) / 2,
             qPrintable(u"%1 of %2"_s.arg(several).arg(mates.size())));

    // Against the kinship of the parents, which sweeps the positions instead of walking.
    // Every animal of the smaller register, a sample of the larger.
    QRandomGenerator random(static_cast<quint32>(size));
    const int checks = std::min(size, 5000);
    for (int checked = 0; checked < checks; ++checked) {
        // With 5,000 animals each index is taken once; with more they are drawn, and some may come
        // twice.
        const int index = checks == size ? checked : int(random.bounded(size));
        const int sire = graph.sire(index);
        const int dam = graph.dam(index);
        // An unknown parent means a COI of 0; otherwise it is half the parents' additive
        // relationship.
        const double expected = sire == PedigreeGraph::none || dam == PedigreeGraph::none
                                    ? 0.0
                                    : 0.5 * walks.additive(sire, dam);
        QVERIFY2(std::abs(walks.coi(index) - expected) < tolerance,
                 qPrintable(u"animal %1: %2, from the sweeps %3"_s.arg(graph.id(index))
                                .arg(walks.coi(index))
                                .arg(expected)));
    }
}

void TestInbreedingRegister::commonAncestorsFollowWrightsPaths_data()
{
    QTest::addColumn<quint32>("seed");
    for (const quint32 seed : {11u, 12u, 13u, 14u, 15u})
        QTest::addRow("seed %u", seed) << seed;
}

// Compares the ancestors themselves, not only the sum of their contributions: two wrong shares
// that cancel out would pass the other random tests.
void TestInbreedingRegister::commonAncestorsFollowWrightsPaths()
{
    QFETCH(quint32, seed);

    // Small enough to list every path pair.
    const std::vector<ParentLink> links = randomRegister(seed, 40);
    const InbreedingRegister inbreeding(links);
    QRandomGenerator random(seed);
    int withAncestors = 0;
    for (int pair = 0; pair < 30; ++pair) {
        // Taken from the last 20 of the 40 animals made, which have the most ancestors behind
        // them. These are places in the order of making; the ids are shuffled.
        const qint64 sire = links[20 + random.bounded(20)].id;
        const qint64 dam = links[20 + random.bounded(20)].id;
        const QHash<qint64, double> expected = wrightByPathPairs(links, sire, dam);
        const PlannedLitter litter = inbreeding.plannedLitter(sire, dam, 5);
        // With equal counts and every listed contribution matching, no ancestor is missing and
        // none is listed without a path of its own.
        QCOMPARE(litter.commonAncestors.size(), expected.size());
        double sum = 0;
        for (const CommonAncestor &ancestor : litter.commonAncestors) {
            QVERIFY(std::abs(ancestor.contribution - expected.value(ancestor.id)) < tolerance);
            sum += ancestor.contribution;
        }
        QVERIFY(std::abs(sum - *litter.coi) < tolerance);
        withAncestors += expected.isEmpty() ? 0 : 1;
        for (int at = 1; at < litter.commonAncestors.size(); ++at) {
            QVERIFY(litter.commonAncestors[at - 1].contribution >=
                    litter.commonAncestors[at].contribution);
        }
    }
    // A pair without common ancestors compares two empty lists, so more than 10 of the 30 pairs
    // must have some for the test to mean anything.
    QVERIFY(withAncestors > 10);
}

void TestInbreedingRegister::recomputationEqualsAFullComputation_data()
{
    QTest::addColumn<quint32>("seed");
    for (const quint32 seed : {21u, 22u, 23u})
        QTest::addRow("seed %u", seed) << seed;
}

// Makes 60 changes in a row on one register without starting afresh, so an error left by one
// change is carried on and shows up in a later comparison.
void TestInbreedingRegister::recomputationEqualsAFullComputation()
{
    QFETCH(quint32, seed);

    std::vector<ParentLink> links = randomRegister(seed, 300);
    InbreedingRegister inbreeding(links);
    QRandomGenerator random(seed);
    for (int change = 0; change < 60; ++change) {
        const quint32 kind = random.bounded(10);
        if (kind == 0) {
            // A new animal, by the next id or by one between others.
            const qint64 id = random.bounded(2) ? qint64(links.size()) + 1000 + change : -change;
            const ParentLink link{id,
                                  links[random.bounded(int(links.size()))].id,
                                  links[random.bounded(int(links.size()))].id,
                                  u"u"_s,
                                  {}};
            links.push_back(link);
            inbreeding.addAnimal(link);
        } else {
            // New parents, now and then making an animal its own ancestor (and later undoing
            // it), or naming a parent that has no row.
            ParentLink &link = links[random.bounded(int(links.size()))];
            // Drawn from all animals, so it may be a descendant or the animal itself; that is how
            // loops arise.
            link.sireId = links[random.bounded(int(links.size()))].id;
            link.damId = kind == 1   ? 0
                         : kind == 2 ? 777777
                                     : links[random.bounded(int(links.size()))].id;
            inbreeding.changeParents(link.id, link.sireId, link.damId);
        }
        const InbreedingRegister full(links);
        // Loops have to be found and dissolved by the change itself, so their number is compared
        // after each one.
        QCOMPARE(inbreeding.loops().size(), full.loops().size());
        for (const ParentLink &link : links) {
            const std::optional<double> kept = inbreeding.coi(link.id);
            const std::optional<double> fresh = full.coi(link.id);
            // Before the values, both must agree on which animals have a COI at all, as those in
            // or below a loop have none.
            QCOMPARE(bool(kept), bool(fresh));
            if (kept)
                QVERIFY2(std::abs(*kept - *fresh) < tolerance,
                         qPrintable(QString::number(link.id)));
        }
    }
}

void TestInbreedingRegister::recomputationOfManySiresEqualsAFullComputation_data()
{
    // The sires of one generation are recomputed several at a time: one, a few, exactly a
    // batch, one past it, and several batches.
    QTest::addColumn<int>("sires");
    // 8 is the full batch of the note above, 9 leaves one sire over, and 17 makes two batches and
    // one more.
    for (const int sires : {1, 2, 3, 5, 8, 9, 17})
        QTest::addRow("%d sires", sires) << sires;
}

void TestInbreedingRegister::recomputationOfManySiresEqualsAFullComputation()
{
    QFETCH(int, sires);

    // One dam mated to every sire, then her offspring mated to each other; the dam then turns
    // out to be the first sire's daughter.
    constexpr qint64 dam = 100;
    // The ids lie in separate ranges so that none clash: sires from 1, the dam at 100, her parents
    // at 200 and 201, offspring from 301 and their offspring from 401.
    constexpr qint64 damsSire = 200;
    constexpr qint64 damsDam = 201;
    // The dam has to stay first, as the changes below reach her as links[0].
    std::vector<ParentLink> links{
        {dam, 0, 0, u"f"_s, {}}, {damsSire, 0, 0, u"m"_s, {}}, {damsDam, 0, 0, u"f"_s, {}}};
    // Animal 400 + n joins the offspring of two neighbouring sires, the last with the first: for
    // three sires 301 × 302, 302 × 303 and 303 × 301. With a single sire, 301 is mated to itself.
    for (int sire = 1; sire <= sires; ++sire) {
        links.push_back({sire, 0, 0, u"m"_s, {}});
        links.push_back({300 + sire, sire, dam, sire % 2 ? u"m"_s : u"f"_s, {}});
        links.push_back({400 + sire, 300 + sire, 300 + (sire % sires) + 1, u"u"_s, {}});
    }
    InbreedingRegister inbreeding(links);
    // The dam first becomes a daughter of sire 1 and then of 200, so the second change has to
    // lower again what the first one raised.
    for (const qint64 parents : {qint64(1), damsSire}) {
        links[0].sireId = parents;
        links[0].damId = damsDam;
        // Every litter has this dam, so one change makes the COIs of all sires' offspring, and of
        // the next generation, due for recomputation at once.
        inbreeding.changeParents(dam, parents, damsDam);
        const InbreedingRegister full(links);
        for (const ParentLink &link : links) {
            QVERIFY2(std::abs(*inbreeding.coi(link.id) - *full.coi(link.id)) < tolerance,
                     qPrintable(u"animal %1: %2, computed afresh %3"_s.arg(link.id)
                                    .arg(*inbreeding.coi(link.id))
                                    .arg(*full.coi(link.id))));
        }
        // The first sire's litter is inbred while the dam is his daughter, not after.
        QCOMPARE(*inbreeding.coi(301), parents == 1 ? 0.25 : 0.0);
    }
}

void TestInbreedingRegister::recomputationFromAKeptTableEqualsAFullComputation_data()
{
    QTest::addColumn<bool>("closed");
    QTest::addColumn<quint32>("seed");
    for (const quint32 seed : {31u, 32u, 33u}) {
        QTest::addRow("random register, seed %u", seed) << false << seed;
        QTest::addRow("closed population, seed %u", seed) << true << seed;
    }
}

// Follows a chain of 150 changes in three ways: LiveKinship resuming from a kept table, Coancestry
// recomputing descendants, and a computation from nothing that both are held against.
void TestInbreedingRegister::recomputationFromAKeptTableEqualsAFullComputation()
{
    QFETCH(bool, closed);
    QFETCH(quint32, seed);

    // Tables kept a few dozen animals apart, so that most changes resume from one, and now and
    // then one is too far back or a new parent has left the table before it.
    const std::vector<int> distances{5, 20, 60, 150};
    // 64 MiB. A square of 400 × 400 doubles takes about 1.3 MB, so the limit does not get in the
    // way here.
    constexpr std::size_t tableBytes = std::size_t(64) << 20;
    constexpr int size = 400;
    const std::vector<ParentLink> links =
        closed ? ClosedPopulation().bred(seed, size) : randomRegister(seed, size);
    PedigreeGraph graph(links);
    LoopFindings loops = findParentLoops(graph);
    QVERIFY(loops.loops.empty());
    // Filled by compute(), here and again after every change, so it holds the figures for the
    // graph as it stands.
    std::vector<double> coi;
    std::optional<LiveKinship> live =
        LiveKinship::compute(graph, loops, tableBytes, coi, distances, tableBytes);
    QVERIFY(live);
    // One table for each distance; with fewer, changes would fall back on the start more often
    // than intended.
    QCOMPARE(live->snapshotPositions().size(), distances.size());
    Coancestry coancestry(graph, loops, tableBytes, distances);

    QRandomGenerator random(seed);
    int resumed = 0;
    int refused = 0;
    int changes = 0;
    while (changes < 150) {
        // Mostly among the later animals, whose parents change most often.
        const int index = random.bounded(4) ? size - 1 - int(random.bounded(size / 3))
                                            : int(random.bounded(size));
        // Kept as stored ids rather than indexes, so that a parent without a row can be put back
        // as well.
        const qint64 sireBefore = graph.sireId(index);
        const qint64 damBefore = graph.damId(index);
        const quint32 kind = random.bounded(10);
        // New parents mostly from near the animal, now and then from anywhere.
        const auto parent = [&] {
            // One parent in three comes from the whole register, the others from the 60 places
            // before the animal. Either may be a descendant or the animal itself, which the check
            // for loops then turns away.
            if (random.bounded(3) == 0)
                return graph.id(int(random.bounded(size)));
            return graph.id(std::max(0, index - 1 - int(random.bounded(60))));
        };
        const qint64 sire = kind == 0 ? 0 : parent();
        const qint64 dam = kind == 1 ? 0 : kind == 2 ? 777777 : parent();
        graph.setParents(index, sire, dam);
        // Adjusts `loops` to the changed graph when it succeeds. When it fails, only the graph is
        // put back, so the rounds after it rely on the findings still fitting the old parents.
        if (!keepFindingsAfterChange(graph, loops, index)) {
            // A loop: not this path's concern.
            graph.setParents(index, sireBefore, damBefore);
            continue;
        }
        ++changes;
        // Starts as the figures from before the change, and only animals reported by recompute()
        // are overwritten. Comparing all animals later thus also shows whether one that changed
        // was left out.
        std::vector<double> found = coi;
        // Now and then from the first animal where no kept table serves, which keeps them anew;
        // now and then a resumption is declined as too long, which must leave the tables that
        // still stand for the changes after it.
        const bool fromStart = random.bounded(2) == 0;
        // One change in eight: half do not start afresh, and a quarter of those are declined.
        const bool decline = !fromStart && random.bounded(4) == 0;
        std::size_t asked = 0;
        // Returns false when no kept table reaches back far enough and starting afresh is not
        // allowed, or when the last callback, which is told how many animals are to be gone
        // through, says no.
        const bool served = live->recompute(
            graph, loops, index, fromStart,
            [&found](int animal, double value) { found[animal] = value; },
            [&](std::size_t animals) {
                asked = animals;
                return !decline;
            });
        // If it may begin with the first animal, it has no reason to give up.
        QVERIFY(served || !fromStart);
        QVERIFY(asked <= std::size_t(size));
        if (decline)
            QVERIFY(!served);
        resumed += served && !fromStart ? 1 : 0;
        refused += served ? 0 : 1;
        // Coancestry takes every change, including those that were declined above, so its figures
        // stay in step with the graph.
        coancestry.recomputeDescendants(graph, loops, index);
        // Also brings `coi` up to date, so the comparisons below and the next round's starting
        // figures depend on it.
        const std::optional<LiveKinship> fresh =
            LiveKinship::compute(graph, loops, tableBytes, coi, distances, tableBytes);
        QVERIFY(fresh);
        // A third opinion with loops found anew and no table, so that a mistake in keeping `loops`
        // or in the tables cannot agree with itself.
        const Coancestry full(graph, findParentLoops(graph), 0);
        for (int animal = 0; animal < size; ++animal) {
            QVERIFY2(std::abs(coi[animal] - full.coi(animal)) < tolerance,
                     qPrintable(u"change %1, animal %2"_s.arg(changes).arg(animal)));
            QVERIFY2(std::abs(coancestry.coi(animal) - coi[animal]) < tolerance,
                     qPrintable(u"change %1, animal %2"_s.arg(changes).arg(animal)));
            // Where no table served, the caller computes otherwise.
            if (served)
                QVERIFY2(std::abs(found[animal] - coi[animal]) < tolerance,
                         qPrintable(u"change %1, animal %2 resumed"_s.arg(changes).arg(animal)));
        }
    }
    // The fixture checks the resumed path only if it was taken, and the others only if it was
    // not always.
    QVERIFY2(resumed >= 3, qPrintable(QString::number(resumed)));
    // Counts declined changes as well as those for which no table served.
    QVERIFY2(refused >= 3, qPrintable(QString::number(refused)));
}

void TestInbreedingRegister::aCopyTakesAChangeWhileTheOriginalStands()
{
    // As the animal list does after an edit: the figures shown stay as they are while a copy
    // takes the change, and the kept tables the two share serve both; now and then the original
    // takes a change of its own after its copy did.
    const std::vector<int> distances{5, 20, 60, 150};
    constexpr std::size_t tableBytes = std::size_t(64) << 20;
    constexpr int size = 400;
    // In a closed population the ids follow the order of birth, so a high index means a late
    // animal and the places just before it hold likely parents.
    PedigreeGraph graph(ClosedPopulation().bred(41, size));
    LoopFindings loops = findParentLoops(graph);
    Coancestry original(graph, loops, tableBytes, distances);
    QCOMPARE(original.snapshotPositions().size(), distances.size());
    QRandomGenerator random(41);
    int changes = 0;
    while (changes < 40) {
        const int index = size - 1 - int(random.bounded(size / 3));
        const auto parent = [&] { return graph.id(std::max(0, index - 1 - int(random.bounded(60)))); };
        // The change is made on copies, so that a loop needs no undoing and the original keeps the
        // graph its figures belong to.
        PedigreeGraph changedGraph = graph;
        LoopFindings changedLoops = loops;
        changedGraph.setParents(index, parent(), parent());
        if (!keepFindingsAfterChange(changedGraph, changedLoops, index))
            continue;
        ++changes;
        // Both sides are computed afresh before the copy is changed: `before` is what the original
        // must go on showing, `after` what the copy must arrive at.
        const Coancestry before(graph, findParentLoops(graph), 0);
        const Coancestry after(changedGraph, findParentLoops(changedGraph), 0);
        // Copied with whatever tables the original holds at this point, after all the changes it
        // has taken itself.
        Coancestry copy = original;
        copy.recomputeDescendants(changedGraph, changedLoops, index);
        for (int animal = 0; animal < size; ++animal) {
            QVERIFY2(std::abs(copy.coi(animal) - after.coi(animal)) < tolerance,
                     qPrintable(u"change %1, animal %2 in the copy"_s.arg(changes).arg(animal)));
            // Checked after the copy's recomputation, as a write into shared state would show up
            // here.
            QVERIFY2(std::abs(original.coi(animal) - before.coi(animal)) < tolerance,
                     qPrintable(u"change %1, animal %2 in the original"_s.arg(changes).arg(animal)));
        }
        // In half of the rounds the original takes the same change and the graph and loops move on
        // with it; otherwise the next round starts from the same state, and its tables have served
        // one more copy.
        if (random.bounded(2) == 0) {
            original.recomputeDescendants(changedGraph, changedLoops, index);
            graph = changedGraph;
            loops = changedLoops;
            for (int animal = 0; animal < size; ++animal) {
                QVERIFY2(std::abs(original.coi(animal) - after.coi(animal)) < tolerance,
                         qPrintable(u"change %1, animal %2 changed in the original"_s.arg(changes)
                                        .arg(animal)));
            }
        }
    }
}

void TestInbreedingRegister::refusesWhatItCannotAnswer()
{
    const InbreedingRegister inbreeding(linksFrom(fullSibLine));
    // Returns the reason of the error, or nothing if none was thrown, so a call that wrongly
    // succeeds fails the comparison as well.
    const auto reason = [](const std::function<void()> &ask) {
        try {
            ask();
        } catch (const InbreedingError &error) {
            return std::optional(error.reason());
        }
        return std::optional<InbreedingError::Reason>();
    };
    using Reason = InbreedingError::Reason;
    QCOMPARE(reason([&] { inbreeding.coi(42); }), Reason::unknownAnimal);
    QCOMPARE(reason([&] { inbreeding.plannedLitter(3, 42, 5); }), Reason::unknownAnimal);
    // 0 and 21 generations lie just outside what is accepted. The bound also holds for the last
    // argument of plannedLitter(), which limits the common ancestors.
    QCOMPARE(reason([&] { inbreeding.coi(3, 0); }), Reason::generationsOutOfRange);
    QCOMPARE(reason([&] { inbreeding.completeness(3, 21); }), Reason::generationsOutOfRange);
    QCOMPARE(reason([&] { inbreeding.plannedLitter(9, 10, 5, 0); }), Reason::generationsOutOfRange);

    // Paths too many to follow end in an error, not in a wait without end.
    const Ancestry ancestry = cutAncestry(inbreeding.graph(), inbreeding.graph().indexOf(9),
                                          inbreeding.graph().indexOf(10), 10);
    // 5 is the limit on the search and far too low for this line, where the paths double with each
    // generation.
    QCOMPARE(reason([&] { commonAncestors(ancestry, 5); }), Reason::tooManyPaths);
    // The same pedigree without a given limit succeeds: the common ancestors of 9 and 10 are the
    // animals 1 to 8.
    QCOMPARE(commonAncestors(ancestry).size(), std::size_t(8));
}

void TestInbreedingRegister::graphKeepsParentIdsAsStored_data()
{
    QTest::addColumn<bool>("gaps");
    QTest::addRow("ids 1, 2, 3…") << false;
    QTest::addRow("ids with gaps") << true;
}

void TestInbreedingRegister::graphKeepsParentIdsAsStored()
{
    QFETCH(bool, gaps);

    // The graph holds parent ids only where no row has them: checked against the links as
    // stored, through edits and animals added between others and at the end.
    QRandomGenerator random(gaps ? 41 : 42);
    // Sorted by id, as the graph's indexes are, so an animal's place in this map is the index the
    // graph has to give it.
    std::map<qint64, ParentLink> stored;
    qint64 next = 1;
    for (int made = 0; made < 200; ++made) {
        // With gaps, about every fourth step skips 2 to 4 ahead, which leaves free ids between
        // others for the additions below.
        next += gaps && random.bounded(4) == 0 ? 2 + random.bounded(3) : 1;
        stored[next] = {next, 0, 0, made % 2 ? u"f"_s : u"m"_s, {}};
    }
    std::vector<qint64> ids;
    for (const auto &[id, link] : stored)
        ids.push_back(id);
    const auto anyParent = [&]() -> qint64 {
        const quint32 kind = random.bounded(8);
        if (kind == 0)
            return 0;
        if (kind == 1)
            return 100000 + random.bounded(5); // no row has it, until one is added
        // This may be the animal itself or a descendant. Loops do no harm here, as only the
        // storing of the links is tested.
        return ids[random.bounded(int(ids.size()))];
    };
    // A pass of its own, since the parents are drawn from the complete list of ids.
    for (auto &[id, link] : stored) {
        link.sireId = anyParent();
        link.damId = anyParent();
    }
    std::vector<ParentLink> links;
    for (const auto &[id, link] : stored)
        links.push_back(link);
    PedigreeGraph graph(links);
    // Compares every animal after each step, not just the one edited, because an insertion moves
    // the indexes of all animals behind it.
    const auto check = [&](int step) {
        QCOMPARE(graph.size(), int(stored.size()));
        int index = 0;
        for (const auto &[id, link] : stored) {
            QCOMPARE(graph.id(index), id);
            QCOMPARE(graph.indexOf(id), index);
            QVERIFY2(graph.sireId(index) == link.sireId && graph.damId(index) == link.damId,
                     qPrintable(u"step %1, animal %2"_s.arg(step).arg(id)));
            // An index where the parent has a row; where it has none, sire() and dam() must give
            // the same value as indexOf() for an unknown id.
            QCOMPARE(graph.sire(index), graph.indexOf(link.sireId));
            QCOMPARE(graph.dam(index), graph.indexOf(link.damId));
            QCOMPARE(graph.sex(index), link.sex.at(0).toLatin1());
            ++index;
        }
    };
    check(0);
    for (int step = 1; step <= 60; ++step) {
        if (step % 5 == 0) {
            // Between others, at the end, or one that earlier links named without a row.
            const quint32 kind = random.bounded(3);
            // The first kind takes the id just below an existing one, the second one beyond the
            // ids made at first, rising with the step. The third gives a row to an id that links
            // may already name as a parent, so those links have to gain an index.
            const qint64 id = kind == 0   ? ids[random.bounded(int(ids.size()))] - 1
                              : kind == 1 ? next + step
                                          : 100000 + random.bounded(5);
            // Often the case without gaps, where the id below is mostly taken; nothing has changed
            // then, so there is nothing to check.
            if (stored.count(id))
                continue;
            const ParentLink link{id, anyParent(), anyParent(), u"u"_s, {}};
            stored[id] = link;
            ids.push_back(id);
            // add() returns the new animal's index, which is its place among the sorted ids.
            QCOMPARE(graph.add(link), int(std::distance(stored.begin(), stored.find(id))));
        } else {
            const qint64 id = ids[random.bounded(int(ids.size()))];
            // A reference into the map, so the expected links change together with the graph.
            ParentLink &link = stored[id];
            link.sireId = anyParent();
            link.damId = anyParent();
            graph.setParents(graph.indexOf(id), link.sireId, link.damId);
        }
        check(step);
    }
}

void TestInbreedingRegister::emptyRegister()
{
    InbreedingRegister inbreeding{std::vector<ParentLink>{}};
    QCOMPARE(inbreeding.graph().size(), 0);
    QVERIFY(inbreeding.loops().empty());
    QVERIFY(!inbreeding.contains(1));
    // The first animal of an empty register has unknown parents, so its COI has to be 0 and not
    // missing.
    inbreeding.addAnimal({1, 0, 0, u"m"_s, {}});
    QCOMPARE(inbreeding.coi(1), std::optional<double>(0.0));
}

QTEST_GUILESS_MAIN(TestInbreedingRegister)
#include "tst_inbreeding_register.moc"
