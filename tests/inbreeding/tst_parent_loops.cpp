/*
 * Exercises the search for animals that are their own ancestors, and the repair of its findings
 * after one animal's parents change. Test rows describe a register as strings of the form
 * "id:sire:dam", where 0 stands for no parent; linksFrom turns them into links and PedigreeGraph
 * resolves the ids to indices. Findings are compared as text, and their order is checked by rule
 * in verifyOrder, since more than one order can be valid. In the tests of a change, the graph is
 * altered first and keepFindingsAfterChange is called afterwards with the earlier findings.
 */
#include "inbreeding/parent_loops.h"
#include "inbreeding/pedigree_graph.h"

#include "links_fixture.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Keeps the sequence of the ids, so {1, 2} gives "1 2" and a comparison also fails when the same
// ids come in another order.
QString idsText(const std::vector<qint64> &ids)
{
    QStringList parts;
    for (const qint64 id : ids)
        parts << QString::number(id);
    return parts.join(u' ');
}

// Every animal free of loops appears once, after each of its known parents.
void verifyOrder(const PedigreeGraph &graph, const LoopFindings &findings)
{
    // A place of -1 means "not in the order". The first pass fills in places and would meet a
    // value other than -1 if an animal were listed twice.
    std::vector<int> place(graph.size(), -1);
    for (int at = 0; at < static_cast<int>(findings.order.size()); ++at) {
        QCOMPARE(place[findings.order[at]], -1);
        place[findings.order[at]] = at;
    }
    for (int index = 0; index < graph.size(); ++index) {
        // Works both ways: a free animal missing from the order fails, and so does an affected
        // animal that appears in it.
        QCOMPARE(place[index] == -1, findings.isAffected(index));
        if (place[index] == -1)
            continue;
        // Unknown parents and parents without a row resolve to none and set no condition, so
        // founders may stand anywhere.
        for (const int parent : {graph.sire(index), graph.dam(index)}) {
            if (parent != PedigreeGraph::none)
                QVERIFY(place[parent] < place[index]);
        }
    }
}

} // namespace

// Qt Test calls each "_data" slot first and then runs the slot of the same name once per row, with
// QFETCH reading that row's columns.
class TestParentLoops : public QObject
{
    Q_OBJECT

private slots:
    void findsAndNamesLoops_data();
    void findsAndNamesLoops();
    void longChainsNeitherHangNorOverflow_data();
    void longChainsNeitherHangNorOverflow();
    void parentsResolveById();
    void changeOfParentsKeepsFindingsWhenNoLoopCanChange_data();
    void changeOfParentsKeepsFindingsWhenNoLoopCanChange();
};

void TestParentLoops::findsAndNamesLoops_data()
{
    QTest::addColumn<QStringList>("links");
    // Each loop as "cycle / members", by loop index.
    QTest::addColumn<QStringList>("loops");
    // Every animal on or below a loop as "id:loop:on" or "id:loop:below".
    QTest::addColumn<QStringList>("affected");

    QTest::newRow("empty register") << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("three generations, no loop")
        << QStringList{u"1:0:0"_s, u"2:0:0"_s, u"3:1:2"_s, u"4:3:2"_s, u"5:4:3"_s} << QStringList{}
        << QStringList{};
    // Only 3, 2, 1 is a valid order here: 3 is a parent of both others, and 2 is the dam of 1.
    // Taking the rows as stored would fail.
    QTest::newRow("offspring stored before its parents")
        << QStringList{u"1:3:2"_s, u"2:3:0"_s, u"3:0:0"_s} << QStringList{} << QStringList{};
    // Ids 99 and 98 resolve to no index, so 1 counts as a founder and 2 only has to follow 1.
    QTest::newRow("parent id without a row is no loop")
        << QStringList{u"1:99:98"_s, u"2:1:99"_s} << QStringList{} << QStringList{};
    QTest::newRow("both parents the same animal is no loop")
        << QStringList{u"1:0:0"_s, u"2:1:1"_s} << QStringList{} << QStringList{};
    QTest::newRow("own sire") << QStringList{u"1:1:0"_s, u"2:1:0"_s, u"3:0:0"_s}
                              << QStringList{u"1 / 1"_s}
                              << QStringList{u"1:0:on"_s, u"2:0:below"_s};
    // Animal 2 reaches itself through both parent links, yet its loop is expected once. Loop
    // indices follow the lists: 0 for animal 1, 1 for animal 2.
    QTest::newRow("own dam, and own sire as well")
        << QStringList{u"1:0:1"_s, u"2:2:2"_s} << QStringList{u"1 / 1"_s, u"2 / 2"_s}
        << QStringList{u"1:0:on"_s, u"2:1:on"_s};
    // Being below a loop passes down the generations: 3 has sire 1, and 4 has sire 3. It does not
    // pass to a mate, so 5, the dam of 3, and her offspring 6 stay free.
    QTest::newRow("two animals each other's parent, with descendants")
        << QStringList{u"1:2:0"_s, u"2:0:1"_s, u"3:1:5"_s, u"4:3:0"_s, u"5:0:0"_s, u"6:5:0"_s}
        << QStringList{u"1 2 / 1 2"_s}
        << QStringList{u"1:0:on"_s, u"2:0:on"_s, u"3:0:below"_s, u"4:0:below"_s};
    // The cycle is written from child to parent: the dam of 1 is 2, the sire of 2 is 3, and the
    // dam of 3 is 1 again.
    QTest::newRow("three animals round through sire and dam")
        << QStringList{u"1:0:2"_s, u"2:3:0"_s, u"3:0:1"_s, u"4:0:0"_s}
        << QStringList{u"1 2 3 / 1 2 3"_s} << QStringList{u"1:0:on"_s, u"2:0:on"_s, u"3:0:on"_s};
    // The ways 1-2-1 and 1-3-1 share animal 1. The cycle names one way round, while the members
    // hold all three animals.
    QTest::newRow("one knot with two ways round is one loop")
        << QStringList{u"1:2:3"_s, u"2:1:0"_s, u"3:0:1"_s} << QStringList{u"1 2 / 1 2 3"_s}
        << QStringList{u"1:0:on"_s, u"2:0:on"_s, u"3:0:on"_s};
    // Animal 30 has a parent on each loop but carries one loop index, here 0, and its offspring 31
    // takes the same one.
    QTest::newRow("two loops and an animal below both")
        << QStringList{u"10:11:0"_s, u"11:10:0"_s, u"20:0:20"_s, u"30:10:20"_s, u"31:0:30"_s}
        << QStringList{u"10 11 / 10 11"_s, u"20 / 20"_s}
        << QStringList{u"10:0:on"_s, u"11:0:on"_s, u"20:1:on"_s, u"30:0:below"_s, u"31:0:below"_s};
    // Animal 9 has a sound sire and a dam on the loop, which is enough to put it below. Its sire 3
    // and the founders 1 and 2 must still appear in the order.
    QTest::newRow("loop above a sound line stays apart from it")
        << QStringList{u"1:0:0"_s, u"2:0:0"_s, u"3:1:2"_s, u"7:8:0"_s, u"8:7:0"_s, u"9:3:7"_s}
        << QStringList{u"7 8 / 7 8"_s} << QStringList{u"7:0:on"_s, u"8:0:on"_s, u"9:0:below"_s};
}

void TestParentLoops::findsAndNamesLoops()
{
    QFETCH(QStringList, links);
    QFETCH(QStringList, loops);
    QFETCH(QStringList, affected);

    const PedigreeGraph graph(linksFrom(links));
    const LoopFindings findings = findParentLoops(graph);

    QStringList foundLoops;
    for (const ParentLoop &loop : findings.loops)
        foundLoops << idsText(loop.cycle) + u" / "_s + idsText(loop.members);
    QCOMPARE(foundLoops, loops);
    QStringList foundAffected;
    // Walks by index, so the expected list of a row must name its animals in index order.
    for (int index = 0; index < graph.size(); ++index) {
        if (findings.isAffected(index)) {
            foundAffected << u"%1:%2:%3"_s.arg(graph.id(index))
                                 .arg(findings.loopOf[index])
                                 .arg(findings.onLoop[index] ? u"on"_s : u"below"_s);
        }
    }
    QCOMPARE(foundAffected, affected);
    verifyOrder(graph, findings);
}

void TestParentLoops::longChainsNeitherHangNorOverflow_data()
{
    QTest::addColumn<bool>("closed");
    QTest::newRow("a loop of 200,000 animals") << true;
    QTest::newRow("200,000 generations below a loop of one") << false;
}

// A walk that recursed once per generation would go 200,000 calls deep, and one that climbed anew
// from each animal would need about 200,000 x 200,000 / 2 = 20 billion steps.
void TestParentLoops::longChainsNeitherHangNorOverflow()
{
    QFETCH(bool, closed);
    constexpr qint64 count = 200'000;
    std::vector<ParentLink> links;
    // Each animal's sire is the one before it; the first is its own sire, or the last's offspring.
    for (qint64 id = 1; id <= count; ++id)
        links.push_back({id, id == 1 ? (closed ? count : 1) : id - 1, 0, u"m"_s, {}});
    const PedigreeGraph graph(links);
    const LoopFindings findings = findParentLoops(graph);

    QCOMPARE(findings.loops.size(), std::size_t(1));
    QCOMPARE(findings.loops[0].members.size(), std::size_t(closed ? count : 1));
    QCOMPARE(findings.loops[0].cycle.size(), std::size_t(closed ? count : 1));
    QCOMPARE(findings.loops[0].cycle.front(), qint64(1));
    // From child to parent, the sire of 1 is 200,000, so that id comes second. In the open case
    // the cycle has a single entry and there is no element 1 to read.
    if (closed)
        QCOMPARE(findings.loops[0].cycle[1], count);
    // Empty in both cases: each animal is either on the loop or descends from animal 1, which is
    // on it.
    QVERIFY(findings.order.empty());
    // Ids run from 1 without gaps, so index count - 1 is animal 200,000. It is on the loop when
    // the chain is closed and merely below it otherwise, but loop 0 is named either way.
    QCOMPARE(findings.onLoop[count - 1], closed);
    QCOMPARE(findings.loopOf[count - 1], 0);
}

void TestParentLoops::parentsResolveById()
{
    PedigreeGraph graph(linksFrom({u"5:9:7:f"_s, u"7:0:0:f"_s, u"9:0:0:m"_s}));
    QCOMPARE(graph.size(), 3);
    QCOMPARE(graph.indexOf(5), 0);
    // Id 6 lies between stored ids and must not match a neighbour; 0 means "no parent" and must
    // not match an animal.
    QCOMPARE(graph.indexOf(6), PedigreeGraph::none);
    QCOMPARE(graph.indexOf(0), PedigreeGraph::none);
    QCOMPARE(graph.sire(0), graph.indexOf(9));
    QCOMPARE(graph.dam(0), graph.indexOf(7));
    QCOMPARE(graph.sex(graph.indexOf(9)), 'm');

    // A parent recorded before its row exists resolves once the row is added; indices after
    // the new animal move up.
    graph.setParents(graph.indexOf(7), 8, 0);
    QCOMPARE(graph.sire(graph.indexOf(7)), PedigreeGraph::none);
    // The unresolved id is kept beside the missing index; without it the later add could not link
    // 7 to its sire.
    QCOMPARE(graph.sireId(graph.indexOf(7)), qint64(8));
    const int added = graph.add({8, 0, 0, u"m"_s, {}});
    // Indices follow the ids: 8 goes between 7 (index 1) and 9, which moves from 2 to 3.
    QCOMPARE(added, 2);
    QCOMPARE(graph.sire(graph.indexOf(7)), added);
    // The link of 5 to its sire held index 2 before the add. Left unshifted, it would now point at
    // 8 instead of 9.
    QCOMPARE(graph.sire(graph.indexOf(5)), graph.indexOf(9));
    QCOMPARE(graph.indexOf(9), 3);
}

void TestParentLoops::changeOfParentsKeepsFindingsWhenNoLoopCanChange_data()
{
    QTest::addColumn<QStringList>("links");
    // The animal's new parents, "id:sireId:damId".
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("kept");

    // Kahn's order places 5 after 2 and 3; 2 and its offspring 3 must follow 5 now.
    const QStringList line{u"1:0:0"_s, u"2:1:0"_s, u"3:2:0"_s, u"4:0:0"_s, u"5:4:0"_s};
    QTest::newRow("new sire placed after the animal") << line << u"2:5:0"_s << true;
    QTest::newRow("parents removed") << line << u"3:0:0"_s << true;
    QTest::newRow("a parent without a row") << line << u"3:99:0"_s << true;
    // With 3 as sire of 1, the way 1-3-2-1 closes, so the old findings no longer hold.
    QTest::newRow("its own offspring as sire") << line << u"1:3:0"_s << false;
    QTest::newRow("itself as dam") << line << u"1:0:1"_s << false;
    const QStringList loop{u"1:2:0"_s, u"2:1:0"_s, u"3:1:0"_s, u"4:0:0"_s};
    // The new sire takes 1 off the loop, which also frees 2 and 3; the stored loop cannot stay.
    QTest::newRow("an animal on a loop") << loop << u"1:4:0"_s << false;
    // No loop arises, but 4 was free and now descends from one through 3.
    QTest::newRow("a new parent below a loop") << loop << u"4:3:0"_s << false;
}

void TestParentLoops::changeOfParentsKeepsFindingsWhenNoLoopCanChange()
{
    QFETCH(QStringList, links);
    QFETCH(QString, change);
    QFETCH(bool, kept);

    PedigreeGraph graph(linksFrom(links));
    LoopFindings findings = findParentLoops(graph);
    // A copy, because keepFindingsAfterChange may rewrite the order in place; the refused case is
    // measured against it.
    const LoopFindings before = findings;
    const QStringList parts = change.split(u':');
    const int changed = graph.indexOf(parts[0].toLongLong());
    graph.setParents(changed, parts[1].toLongLong(), parts[2].toLongLong());

    QCOMPARE(keepFindingsAfterChange(graph, findings, changed), kept);
    if (kept) {
        // Loop membership has one right answer and is compared with a fresh search. The order is
        // only held to its rule, as a repaired order may differ from a new one.
        QCOMPARE(findings.loopOf, findParentLoops(graph).loopOf);
        verifyOrder(graph, findings);
    } else {
        // A refusal must leave the findings as they were, not half rewritten.
        QCOMPARE(findings.order, before.order);
        QCOMPARE(findings.loopOf, before.loopOf);
    }
}

QTEST_GUILESS_MAIN(TestParentLoops)
#include "tst_parent_loops.moc"
