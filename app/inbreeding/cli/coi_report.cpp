/*
 * Turns a register's parent links into report texts: a CSV line per animal, a line per loop of
 * animals that are their own ancestors, and the report on one planned mating. readRegisterFile()
 * supplies the links; the other public functions take them beside an InbreedingRegister, which
 * does the calculating. They look up names in the links, so both arguments have to describe the
 * same register. A COI that cannot be given travels as an empty optional and ends as an empty
 * field, with the reason in a note or a warning.
 */
#include "coi_report.h"

#include "database_check.h"
#include "pedigree/pedigree_error.h"

#include "inbreeding/inbreeding_error.h"

#include "database/damage_check.h"
#include "database/sqlite_connection.h"
#include "text/count_text.h"

#include <QByteArrayList>
#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The headings ending in _5gen in registerCsv() spell this number out and have to change with it.
constexpr int reportGenerations = 5;
// Over all generations a long closed line can have too many paths; this many still answer.
constexpr int fallbackGenerations = 10;

QByteArray csvField(const QString &text)
{
    QByteArray field = text.toUtf8();
    if (field.contains(',') || field.contains('"') || field.contains('\n') ||
        field.contains('\r')) {
        // Inner quotes are doubled before the outer ones go on, or the outer ones would be doubled
        // too: Rex "Ace" becomes "Rex ""Ace""".
        field.replace('"', "\"\"");
        field = '"' + field + '"';
    }
    return field;
}

QByteArray csvLine(const QStringList &fields)
{
    QByteArrayList line;
    for (const QString &field : fields)
        line << csvField(field);
    return line.join(',') + "\r\n";
}

QString fraction(double value)
{
    // QString::number writes a decimal point whatever the locale, so the comma between fields
    // stays unambiguous: 0.25 gives 0.250000.
    return QString::number(value, 'f', 6);
}

// An empty field says that there is no COI, which is not the same as 0.000000 for an animal that
// is not inbred.
QString fraction(std::optional<double> value)
{
    return value ? fraction(*value) : QString();
}

QHash<qint64, QString> namesById(const std::vector<ParentLink> &links)
{
    QHash<qint64, QString> names;
    names.reserve(static_cast<qsizetype>(links.size()));
    // If an id occurs twice, the later name wins. Looking up an id that has no link gives an empty
    // name.
    for (const ParentLink &link : links)
        names.insert(link.id, link.name);
    return names;
}

QString loopText(const ParentLoop &loop, const QHash<qint64, QString> &names)
{
    QStringList steps;
    for (const qint64 id : loop.cycle)
        steps << u"%1 (%2)"_s.arg(id).arg(names.value(id));
    // The first animal is repeated to close the circle, so a cycle of 1 and 2 shows 1, 2 and 1
    // again. The cycle must not be empty.
    steps << u"%1 (%2)"_s.arg(loop.cycle.front()).arg(names.value(loop.cycle.front()));
    return steps.join(u" → "_s);
}

QString noteText(const InbreedingRegister &inbreeding, const AnimalInbreeding &animal,
                 const ParentLink &link, const QHash<qint64, QString> &names)
{
    QStringList notes;
    // The test also guards the lookup: loop is an index into loops() only when it is not none.
    if (animal.loop != LoopFindings::none) {
        const QString loop = loopText(inbreeding.loops()[animal.loop], names);
        notes << (animal.onLoop
                      ? u"its own ancestor: %1"_s.arg(loop)
                      : u"descends from animals that are their own ancestors: %1"_s.arg(loop));
    }
    if (animal.notes.sireWithoutRow)
        notes << u"sire %1 is not in the register"_s.arg(link.sireId);
    if (animal.notes.damWithoutRow)
        notes << u"dam %1 is not in the register"_s.arg(link.damId);
    if (animal.notes.sameAnimalBothParents)
        notes << u"sire and dam are the same animal"_s;
    if (animal.notes.femaleSire)
        notes << u"the sire is female"_s;
    if (animal.notes.maleDam)
        notes << u"the dam is male"_s;
    return notes.join(u"; "_s);
}

} // namespace

std::vector<ParentLink> readRegisterFile(const QString &path)
{
    checkIsKestrovaDatabase(path);
    SqliteConnection connection = SqliteConnection::openForReading(path);
    // Damage is looked for before the links are read, so they are returned only from a file in
    // which findDamage() reported nothing.
    if (const std::optional<QString> findings = findDamage(connection)) {
        // One line, as every failure of the program is reported.
        const QString found = QString(*findings).replace(u'\n', u"; "_s);
        // Both texts go in through a single arg() call, so a %2 inside the path is not taken for a
        // placeholder.
        throw PedigreeError(u"The database \"%1\" is damaged; restore it from a backup. What "
                            "SQLite found: %2"_s.arg(path, found));
    }
    return readParentLinks(connection);
}

QByteArray registerCsv(const InbreedingRegister &inbreeding, const std::vector<ParentLink> &links)
{
    const QHash<qint64, QString> names = namesById(links);
    QByteArray csv = csvLine({u"id"_s, u"name"_s, u"coi"_s, u"coi_5gen"_s, u"completeness_5gen"_s,
                              u"ancestor_loss_5gen"_s, u"note"_s});
    // Pointers are sorted to avoid copying the links, which therefore have to stay in place until
    // the loop ends. The stable sort keeps rows with the same id in their given order.
    std::vector<const ParentLink *> byId(links.size());
    std::transform(links.begin(), links.end(), byId.begin(),
                   [](const ParentLink &link) { return &link; });
    std::stable_sort(byId.begin(), byId.end(),
                     [](const ParentLink *a, const ParentLink *b) { return a->id < b->id; });
    for (const ParentLink *link : byId) {
        const AnimalInbreeding animal = inbreeding.animal(link->id);
        const PedigreeCompleteness completeness =
            inbreeding.completeness(link->id, reportGenerations);
        // Each generation weighs by its places, as the ancestor loss counts them.
        double known = 0;
        // Generation g has 2^g places. With both parents known, half of the grandparents and
        // nobody further back, the sum is 1 * 2 + 0.5 * 4 = 4; out of the 2 + 4 + 8 + 16 + 32 = 62
        // places of five generations that is 0.064516.
        for (int generation = 1; generation <= reportGenerations; ++generation)
            known += completeness.byGeneration[generation - 1] * double(1 << generation);
        csv += csvLine({QString::number(link->id), link->name, fraction(animal.coi),
                        fraction(inbreeding.coi(link->id, reportGenerations)),
                        fraction(known / double(completeness.possibleAncestors)),
                        fraction(completeness.ancestorLoss),
                        noteText(inbreeding, animal, *link, names)});
    }
    return csv;
}

QStringList loopLines(const InbreedingRegister &inbreeding, const std::vector<ParentLink> &links)
{
    const QHash<qint64, QString> names = namesById(links);
    const LoopFindings &findings = inbreeding.loopFindings();
    QStringList lines;
    for (int loop = 0; loop < static_cast<int>(inbreeding.loops().size()); ++loop) {
        // loopOf marks the loop's own members as well, so they are taken off: 10 animals marked
        // with this loop, 3 of them on it, leave 7 descending from them.
        const auto below = std::count_if(findings.loopOf.begin(), findings.loopOf.end(),
                                         [loop](int of) { return of == loop; }) -
                           static_cast<qsizetype>(inbreeding.loops()[loop].members.size());
        lines << u"animals that are their own ancestors: %1; they and %2 descending from them "
                 "have no COI"_s.arg(loopText(inbreeding.loops()[loop], names),
                                     countOf(below, u"animal", u"animals"));
    }
    return lines;
}

// The report opens with the litter's COI on a line of its own, followed by the headings and one
// line per common ancestor. warning is written only when there is something to tell, so the caller
// should pass it in empty.
QByteArray matingReport(const InbreedingRegister &inbreeding, const std::vector<ParentLink> &links,
                        qint64 sireId, qint64 damId, QString &warning)
{
    PlannedLitter litter;
    try {
        litter = inbreeding.plannedLitter(sireId, damId, reportGenerations);
    } catch (const InbreedingError &error) {
        // Only too many paths is answered with a second, limited try; any other error goes on to
        // the caller, as does one thrown by the second try itself.
        if (error.reason() != InbreedingError::Reason::tooManyPaths)
            throw;
        litter = inbreeding.plannedLitter(sireId, damId, reportGenerations, fallbackGenerations);
        warning = u"the lines meet over too many paths to list their common ancestors over all "
                  "generations; those of the last %1 generations follow"_s.arg(fallbackGenerations);
    }
    const QHash<qint64, QString> names = namesById(links);
    // Without a COI, litter.loop has to be a valid index into loops(). This text replaces a
    // warning set by the second try above.
    if (!litter.coi) {
        warning =
            u"no COI: the parents descend from animals that are their own ancestors: %1"_s.arg(
                loopText(inbreeding.loops()[litter.loop], names));
    }
    QByteArray report = fraction(litter.coi).toUtf8() + "\r\n";
    report += csvLine(
        {u"id"_s, u"name"_s, u"contribution"_s, u"sire_generations"_s, u"dam_generations"_s});
    for (const CommonAncestor &ancestor : litter.commonAncestors) {
        report +=
            csvLine({QString::number(ancestor.id), names.value(ancestor.id),
                     fraction(ancestor.contribution), QString::number(ancestor.sireGenerations),
                     QString::number(ancestor.damGenerations)});
    }
    return report;
}
