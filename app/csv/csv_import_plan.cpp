/*
 * Turns a parsed table into a batch of animals, breeds and fields to import, together with the
 * issues to show the user; the register's snapshot is only read. The work goes in two passes. The
 * first checks each line by its own values and keeps the good ones as candidates; the second gives
 * the candidates their breed, parents and custom values. Parents may stand on later lines, so
 * every candidate must have its place in the batch, and be indexed by id and name, before the
 * first parent is looked up.
 */
#include "csv/csv_import_plan.h"

#include "csv/csv_writer.h"
#include "text/count_text.h"

#include <QHash>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

using Kind = CsvImportIssue::Kind;
// Relies on CustomField being the last enumerator: its value 10 gives 11 slots, so every role is a
// valid index.
constexpr int roleCount = int(CsvColumn::CustomField) + 1;

// One line that passed the checks of its own values.
struct Candidate
{
    qsizetype line = 0;
    QString fileId;
    QString name;
    QString sex;
    QDate dateOfBirth;
    QString breed;
    QString sireId;
    QString sireName;
    QString damId;
    QString damName;
    // The value of each custom column, by column.
    QList<std::pair<qsizetype, QString>> customValues;
    // The register's animal that this line repeats, when it is left out for that.
    std::optional<qint64> storedAs;
    // Index in the batch's animals; stays -1 for a line left out as already stored.
    qsizetype batchIndex = -1;
};

// Spaces around a value are a spreadsheet's padding; a tab or line break may be the value's own
// (a guarded one begins with it), so only spaces go.
QString withoutSpaces(const QString &value)
{
    // "  Rex " has begin 2 and end 5 and gives "Rex". In a value of spaces only, begin reaches the
    // end and the result is empty.
    qsizetype begin = 0;
    qsizetype end = value.size();
    while (begin < end && value[begin] == u' ')
        ++begin;
    while (end > begin && value[end - 1] == u' ')
        --end;
    return begin == 0 && end == value.size() ? value : value.sliced(begin, end - begin);
}

// Gives "Rex\n2020-03-01", the key under which a line and a stored animal count as the same. A
// stored animal without a date has nothing after the line break, so it matches no line, as lines
// without a date are refused.
QString dateKey(const QString &name, const QDate &date)
{
    return name + u'\n' + date.toString(Qt::ISODate);
}

// Worded to follow "is recorded as" in the warning about a parent's sex.
QString sexWords(const QString &sex)
{
    if (sex == u"m")
        return u"male"_s;
    if (sex == u"f")
        return u"female"_s;
    return u"of unknown sex"_s;
}

// The animal that a parent reference names, with what the checks need of it.
struct Parent
{
    // Points either to a stored animal or to a place in the batch, so the checks on sex and birth
    // need not know where the parent was found.
    ImportReference reference;
    QString name;
    QString sex;
    QDate dateOfBirth;
};

// Holds the state of a single planning run. The constructor indexes the columns and the register,
// and plan() does the rest; it moves the result out at the end, so an object serves for one call
// only.
class Planner
{
public:
    Planner(const CsvTable &table, const QList<CsvColumnMapping> &columns,
            const RegisterSnapshot &snapshot, const CsvImportOptions &options)
        : m_table(table), m_columns(columns), m_snapshot(snapshot), m_options(options)
    {
        // Zero is a real column, so the slots must start at -1 to mean that the file has no column
        // for the role.
        m_roleColumn.fill(-1);
        for (qsizetype column = 0; column < columns.size(); ++column) {
            const CsvColumn role = columns[column].column;
            // Every custom column is kept, but of two columns with the same role only the first is
            // read; the later one is ignored without an issue.
            if (role == CsvColumn::CustomField)
                m_customColumns.append(column);
            else if (role != CsvColumn::Ignore && m_roleColumn[int(role)] < 0)
                m_roleColumn[int(role)] = column;
        }
        // By id and by name the maps hold indexes into snapshot.animals, while the name and date
        // key leads straight to the animal's id. Where two stored animals share that key, the
        // later one is kept.
        for (qsizetype index = 0; index < snapshot.animals.size(); ++index) {
            const RegisterSnapshot::Animal &animal = snapshot.animals[index];
            m_storedById.insert(animal.id, index);
            m_storedByName[animal.name].append(index);
            m_storedByKey.insert(dateKey(animal.name, animal.dateOfBirth), animal.id);
        }
        for (const RegisterSnapshot::Breed &breed : snapshot.breeds) {
            m_storedBreeds.insert(breed.name, breed.id);
            // Breeds whose names differ only in case share one entry here, the last one winning;
            // breed() therefore tries the exact name first.
            m_storedBreedsFolded.insert(breed.name.toCaseFolded(), breed.id);
            m_breedNames.insert(breed.id, breed.name);
        }
        for (const RegisterSnapshot::Field &field : snapshot.fields)
            m_storedFields[field.breedId].append(field);
    }

    CsvImportPlan plan()
    {
        // Must come before the lines are read, because readLine parses dates with the order found
        // here.
        findDateOrder();
        for (const CsvRecord &record : m_table.rows)
            readLine(record);
        for (Candidate &candidate : m_candidates) {
            if (candidate.storedAs)
                continue;
            candidate.batchIndex = m_plan.batch.animals.size();
            m_plan.batch.animals.append(ImportBatch::Animal());
            // Appended in step with the batch's animals, so both lists share their indexes.
            m_plan.lines.append(candidate.line);
        }
        indexCandidates();
        for (const Candidate &candidate : m_candidates) {
            if (candidate.batchIndex >= 0)
                buildAnimal(candidate);
        }
        // Refusals and skips were raised in the first pass and the other warnings in the second,
        // so the list is not yet in file order. The stable sort keeps the issues of one line in
        // the order they were raised.
        std::stable_sort(m_plan.issues.begin(), m_plan.issues.end(),
                         [](const CsvImportIssue &left, const CsvImportIssue &right) {
                             return left.line < right.line;
                         });
        return std::move(m_plan);
    }

private:
    // A role without a column reads like an empty cell. The index is not checked against the
    // record, so callers must first make sure that the record is as long as the header, and the
    // mappings must not outnumber the header's columns.
    QString value(const CsvRecord &record, CsvColumn role) const
    {
        const qsizetype column = m_roleColumn[int(role)];
        return column < 0 ? QString() : withoutSpaces(unguardCsvValue(record.fields[column]));
    }

    void issue(qsizetype line, Kind kind, const QString &text)
    {
        m_plan.issues.append({line, kind, text});
    }

    // An order chosen in the options stands and the file's dates are not examined. Without a date
    // column there is nothing to examine either.
    void findDateOrder()
    {
        m_dateOrder = m_options.dateOrder;
        if (m_dateOrder != CsvDateOrder::Unknown || m_roleColumn[int(CsvColumn::DateOfBirth)] < 0)
            return;
        QStringList dates;
        dates.reserve(m_table.rows.size());
        for (const CsvRecord &record : m_table.rows) {
            // Lines of the wrong length are refused later; here they are passed over, as value()
            // could read beyond their end.
            if (record.fields.size() == m_table.header.size())
                dates.append(value(record, CsvColumn::DateOfBirth));
        }
        const CsvDateOrderFinding finding = findCsvDateOrder(dates);
        m_dateOrder = finding.order;
        m_plan.dateOrderAmbiguous = finding.ambiguous;
    }

    // Counts the line and records its issue together, so refusedLines agrees with the number of
    // Refused issues.
    void refuse(const CsvRecord &record, const QString &text)
    {
        ++m_plan.refusedLines;
        issue(record.line, Kind::Refused, text);
    }

    // Stops at the first check that fails, so a line is refused once and with one reason. The
    // length check comes first because the reads after it index the record by column.
    void readLine(const CsvRecord &record)
    {
        if (record.fields.size() != m_table.header.size()) {
            refuse(record, u"it has %1 where the header has %2"_s.arg(
                               countOf(record.fields.size(), u"value", u"values"),
                               countOf(m_table.header.size(), u"column", u"columns")));
            return;
        }
        Candidate candidate;
        candidate.line = record.line;
        candidate.name = value(record, CsvColumn::Name);
        // withoutSpaces leaves tabs and line breaks in place, so a name made only of those is
        // caught by trimmed(). The name itself is kept untrimmed.
        if (candidate.name.trimmed().isEmpty()) {
            refuse(record, u"it has no name"_s);
            return;
        }
        const QString sexText = value(record, CsvColumn::Sex);
        const std::optional<QString> sex = parseCsvSex(sexText);
        if (!sex) {
            refuse(record, u"the sex \"%1\" is neither male, female nor unknown"_s.arg(sexText));
            return;
        }
        candidate.sex = *sex;
        const QString dateText = value(record, CsvColumn::DateOfBirth);
        if (dateText.isEmpty()) {
            refuse(record, u"it has no date of birth"_s);
            return;
        }
        const std::optional<QDate> date = parseCsvDate(dateText, m_dateOrder);
        if (!date) {
            // Only a slash date can suffer from the open order; any other text that fails, such as
            // 31.02.2020, gets the general reason even in an ambiguous file.
            if (m_plan.dateOrderAmbiguous && dateText.contains(u'/'))
                refuse(record,
                       u"the date of birth \"%1\" reads both as day/month and as "
                       u"month/day; the order of the file's dates must be chosen"_s.arg(dateText));
            else
                refuse(record, u"the date of birth \"%1\" cannot be read or does not exist"_s.arg(
                                   dateText));
            return;
        }
        candidate.dateOfBirth = *date;
        candidate.fileId = value(record, CsvColumn::Id);
        candidate.breed = value(record, CsvColumn::Breed);
        candidate.sireId = value(record, CsvColumn::SireId);
        candidate.sireName = value(record, CsvColumn::SireName);
        candidate.damId = value(record, CsvColumn::DamId);
        candidate.damName = value(record, CsvColumn::DamName);
        for (const qsizetype column : std::as_const(m_customColumns)) {
            const QString text = withoutSpaces(unguardCsvValue(record.fields[column]));
            if (!text.isEmpty())
                candidate.customValues.append({column, text});
        }
        // Compares with the register only, and by exact name: two equal lines of the file both
        // stay. With skipDuplicates off, a match is still counted, but the line is imported as a
        // further animal.
        const auto stored = m_storedByKey.constFind(dateKey(candidate.name, candidate.dateOfBirth));
        if (stored != m_storedByKey.cend()) {
            ++m_plan.duplicates;
            if (m_options.skipDuplicates) {
                ++m_plan.skippedDuplicates;
                // The line stays a candidate though it gets no place in the batch, so that its
                // offspring in the file can still find it by the file's id or name and be linked
                // to the stored animal.
                candidate.storedAs = *stored;
                issue(record.line, Kind::Skipped,
                      u"\"%1\", born %2, is already in the register"_s.arg(
                          candidate.name, candidate.dateOfBirth.toString(Qt::ISODate)));
            }
        }
        m_candidates.append(std::move(candidate));
    }

    // An id used on several lines belongs to the first of them, whereas a name keeps all its
    // lines, so that findParent can tell when it is ambiguous. The indexes stay valid because no
    // candidate is added after this.
    void indexCandidates()
    {
        for (qsizetype index = 0; index < m_candidates.size(); ++index) {
            const Candidate &candidate = m_candidates[index];
            if (!candidate.fileId.isEmpty() && !m_fileById.contains(candidate.fileId))
                m_fileById.insert(candidate.fileId, index);
            m_fileByName[candidate.name].append(index);
        }
    }

    // Sex and date of birth are those of the line, even where the reference goes to a stored
    // animal. For an imported one batchIndex must already be set.
    Parent fromFile(qsizetype index) const
    {
        const Candidate &candidate = m_candidates[index];
        const ImportReference reference = candidate.storedAs
                                              ? ImportReference::stored(*candidate.storedAs)
                                              : ImportReference::imported(candidate.batchIndex);
        return {reference, candidate.name, candidate.sex, candidate.dateOfBirth};
    }

    Parent fromRegister(qsizetype index) const
    {
        const RegisterSnapshot::Animal &animal = m_snapshot.animals[index];
        return {ImportReference::stored(animal.id), animal.name, animal.sex, animal.dateOfBirth};
    }

    // Tries the id in the file, then the id in the register, then the name in the file and last
    // the name in the register. Nothing is returned, with a warning, when the reference given
    // leads to no single animal.
    std::optional<Parent> findParent(const Candidate &child, qsizetype self, const QString &role,
                                     const QString &idText, const QString &name)
    {
        if (!idText.isEmpty()) {
            const auto inFile = m_fileById.constFind(idText);
            // The file's id column gives its own numbering, so a match here is taken before the
            // same number in the register and without comparing names. The child's own line does
            // not count.
            if (inFile != m_fileById.cend() && *inFile != self)
                return fromFile(*inFile);
            // Ids of the file may be any text; only one that reads as a whole number can be an id
            // of the register.
            bool isNumber = false;
            const qint64 id = idText.toLongLong(&isNumber);
            const auto stored = isNumber ? m_storedById.constFind(id) : m_storedById.cend();
            // An id from another register may name an unrelated animal of this one; the name,
            // where the file gives it, must agree.
            if (stored != m_storedById.cend() &&
                (name.isEmpty() || m_snapshot.animals[*stored].name == name))
                return fromRegister(*stored);
            // With a name at hand, an unmatched id raises no warning yet, and the search goes on
            // by name.
            if (name.isEmpty()) {
                issue(child.line, Kind::Warning,
                      u"the %1 id \"%2\" matches no animal; the %1 is imported as unknown"_s.arg(
                          role, idText));
                return std::nullopt;
            }
        }
        // Neither id nor name was given: the parent is simply unknown, which is no reason for a
        // warning.
        if (name.isEmpty())
            return std::nullopt;
        // A copy of the list, so taking out the child leaves the index intact. Without that step,
        // an animal named like its sire could become its own parent.
        QList<qsizetype> inFile = m_fileByName.value(name);
        inFile.removeAll(self);
        if (inFile.size() == 1)
            return fromFile(inFile.front());
        // The register counts only when no other line has the name. With two lines called "Rex"
        // the count is 2, and a single stored Rex does not settle it.
        const qsizetype matches =
            inFile.isEmpty() ? m_storedByName.value(name).size() : inFile.size();
        if (inFile.isEmpty() && matches == 1)
            return fromRegister(m_storedByName.value(name).front());
        if (matches == 0)
            issue(child.line, Kind::Warning,
                  u"the %1 \"%2\" matches no animal; the %1 is imported as unknown"_s.arg(role,
                                                                                          name));
        else
            issue(
                child.line, Kind::Warning,
                u"the %1 \"%2\" matches %3 animals; the %1 is imported as unknown"_s.arg(role, name)
                    .arg(matches));
        return std::nullopt;
    }

    // The checks after the lookup only add warnings; the parent that was found is returned
    // whatever they say.
    ImportReference parent(const Candidate &child, qsizetype self, bool sire)
    {
        const QString role = sire ? u"sire"_s : u"dam"_s;
        const std::optional<Parent> found =
            findParent(child, self, role, sire ? child.sireId : child.damId,
                       sire ? child.sireName : child.damName);
        if (!found)
            return {};
        // A parent of unknown sex is reported too, not only one of the opposite sex.
        if (found->sex != (sire ? u"m"_s : u"f"_s))
            issue(
                child.line, Kind::Warning,
                u"the %1 \"%2\" is recorded as %3"_s.arg(role, found->name, sexWords(found->sex)));
        // The parent may be a stored animal without a date, which is not compared. A parent born
        // on the same day passes without a warning.
        if (found->dateOfBirth.isValid() && found->dateOfBirth > child.dateOfBirth)
            issue(child.line, Kind::Warning,
                  u"the %1 \"%2\" was born on %3, after this animal"_s.arg(
                      role, found->name, found->dateOfBirth.toString(Qt::ISODate)));
        return found->reference;
    }

    // Looks for the exact name, then for one that differs only in case, and last among the breeds
    // this import has already met. No breed on the line means no reference and no warning.
    ImportReference breed(const Candidate &candidate)
    {
        if (candidate.breed.isEmpty())
            return {};
        const QString folded = candidate.breed.toCaseFolded();
        if (const auto stored = m_storedBreeds.constFind(candidate.breed);
            stored != m_storedBreeds.cend())
            return ImportReference::stored(*stored);
        if (const auto stored = m_storedBreedsFolded.constFind(folded);
            stored != m_storedBreedsFolded.cend())
            return ImportReference::stored(*stored);
        auto added = m_newBreeds.constFind(folded);
        // Reached once for each new folded name: "Collie" and then "collie" give one missing
        // breed, spelled as on the first line. The -1 remembers a breed that may not be created,
        // so it is not listed again.
        if (added == m_newBreeds.cend()) {
            m_plan.missingBreeds.append(candidate.breed);
            if (m_options.createMissingBreeds) {
                m_plan.batch.breeds.append(candidate.breed);
                added = m_newBreeds.insert(folded, m_plan.batch.breeds.size() - 1);
            } else {
                added = m_newBreeds.insert(folded, -1);
            }
        }
        // Unlike the entry in missingBreeds, this warning is given for every line that names the
        // breed.
        if (*added < 0) {
            issue(candidate.line, Kind::Warning,
                  u"the breed \"%1\" is not in the register; the animal is imported without "
                  u"a breed"_s.arg(candidate.breed));
            return {};
        }
        return ImportReference::imported(*added);
    }

    // Tells a header meant for another breed from a field name that merely contains a slash. For a
    // Beagle, "Collie / Coat" is another breed's once Collie is known, while "Front / Back" stays
    // a field name if no breed is called Front.
    bool namesOtherBreed(const QString &header, const QString &breedName) const
    {
        const qsizetype slash = header.indexOf(u" / "_s);
        if (slash < 0)
            return false;
        const QString prefix = header.first(slash).toCaseFolded();
        return prefix != breedName.toCaseFolded() &&
               (m_storedBreedsFolded.contains(prefix) || m_newBreeds.contains(prefix));
    }

    // The field of the breed that the column holds, made for a breed of this import.
    std::optional<ImportReference> field(const ImportReference &breedReference,
                                         const QString &breedName, qsizetype column)
    {
        // The breed reference must be Stored or Imported; buildAnimal handles None before calling.
        // A stored breed gains no fields here, so a header that it lacks gives nothing, whereas a
        // new breed gets the field made for it.
        const QString &header = m_columns[column].customField;
        const QString qualifiedPrefix = breedName + u" / "_s;
        if (breedReference.kind == ImportReference::Kind::Stored) {
            // Exact spelling is tried on all fields before case is ignored, so a breed with both
            // "Coat" and "coat" gets the one the header names.
            for (const RegisterSnapshot::Field &field :
                 m_storedFields.value(breedReference.value)) {
                if (field.name == header || qualifiedPrefix + field.name == header)
                    return ImportReference::stored(field.id);
            }
            for (const RegisterSnapshot::Field &field :
                 m_storedFields.value(breedReference.value)) {
                if (field.name.compare(header, Qt::CaseInsensitive) == 0 ||
                    (qualifiedPrefix + field.name).compare(header, Qt::CaseInsensitive) == 0)
                    return ImportReference::stored(field.id);
            }
            return std::nullopt;
        }
        if (namesOtherBreed(header, breedName))
            return std::nullopt;
        // For the new breed Beagle, "Beagle / Coat" becomes "Coat"; a header without the prefix is
        // taken whole.
        const QString name = header.startsWith(qualifiedPrefix, Qt::CaseInsensitive)
                                 ? header.sliced(qualifiedPrefix.size())
                                 : header;
        // Only breeds of this import come this far, so the number is an index in the batch: the
        // first new breed's Coat has the key "0\ncoat". Later lines, and headers differing only in
        // case or prefix, reuse the field made first.
        const QString key = QString::number(breedReference.value) + u'\n' + name.toCaseFolded();
        auto made = m_newFields.constFind(key);
        if (made == m_newFields.cend()) {
            m_plan.batch.fields.append({breedReference, name});
            made = m_newFields.insert(key, m_plan.batch.fields.size() - 1);
        }
        return ImportReference::imported(*made);
    }

    // Fills the place that plan() reserved. The breed has to be settled before the custom values,
    // since it decides which field a column stands for.
    void buildAnimal(const Candidate &candidate)
    {
        // Works only on an element of m_candidates itself; for a copy the pointer difference would
        // be meaningless.
        const qsizetype self = &candidate - m_candidates.constData();
        // The reference stays valid through the calls below because they append to the batch's
        // breeds and fields, but not to its animals.
        ImportBatch::Animal &animal = m_plan.batch.animals[candidate.batchIndex];
        animal.name = candidate.name;
        animal.sex = candidate.sex;
        animal.dateOfBirth = candidate.dateOfBirth;
        animal.breed = breed(candidate);
        animal.sire = parent(candidate, self, true);
        animal.dam = parent(candidate, self, false);
        // The name as the register or the batch spells it, which can differ in case from the
        // line's, so that prefixes and messages are the same for all animals of the breed.
        const QString breedName = animal.breed.kind == ImportReference::Kind::Stored
                                      ? m_breedNames.value(animal.breed.value)
                                      : (animal.breed.kind == ImportReference::Kind::Imported
                                             ? m_plan.batch.breeds[animal.breed.value]
                                             : QString());
        // readLine kept only values with text, so an empty cell neither makes a field nor raises a
        // warning.
        for (const auto &[column, text] : candidate.customValues) {
            const QString &header = m_columns[column].customField;
            if (animal.breed.kind == ImportReference::Kind::None) {
                issue(candidate.line, Kind::Warning,
                      u"\"%1\" is left out: the animal has no breed to hold it"_s.arg(header));
                continue;
            }
            const std::optional<ImportReference> found = field(animal.breed, breedName, column);
            if (!found) {
                issue(candidate.line, Kind::Warning,
                      u"\"%1\" is left out: the breed \"%2\" has no such field"_s.arg(header,
                                                                                      breedName));
                continue;
            }
            animal.values.append({*found, text});
        }
    }

    // The four arguments are referred to, not copied, and must outlive the planner.
    const CsvTable &m_table;
    const QList<CsvColumnMapping> &m_columns;
    const RegisterSnapshot &m_snapshot;
    const CsvImportOptions &m_options;
    CsvDateOrder m_dateOrder = CsvDateOrder::Unknown;
    // Column of each role, indexed by the enumerator's value.
    std::array<qsizetype, roleCount> m_roleColumn{};
    QList<qsizetype> m_customColumns;

    QHash<qint64, qsizetype> m_storedById;
    QHash<QString, QList<qsizetype>> m_storedByName;
    QHash<QString, qint64> m_storedByKey;
    QHash<QString, qint64> m_storedBreeds;
    QHash<QString, qint64> m_storedBreedsFolded;
    QHash<qint64, QString> m_breedNames;
    QHash<qint64, QList<RegisterSnapshot::Field>> m_storedFields;

    // Lines that passed, in file order, including those left out as already stored. It must not
    // grow once indexCandidates has run, as indexes and element addresses are used from then on.
    QList<Candidate> m_candidates;
    QHash<QString, qsizetype> m_fileById;
    QHash<QString, QList<qsizetype>> m_fileByName;
    // Breeds of this import by folded name: their index in the batch, -1 when not created.
    QHash<QString, qsizetype> m_newBreeds;
    // Index in the batch's fields, by the breed's index and the folded field name.
    QHash<QString, qsizetype> m_newFields;
    CsvImportPlan m_plan;
};

} // namespace

// The planner lives only for this expression, so its references to the arguments hold, and the
// plan returned does not depend on it.
CsvImportPlan planCsvImport(const CsvTable &table, const QList<CsvColumnMapping> &columns,
                            const RegisterSnapshot &snapshot, const CsvImportOptions &options)
{
    return Planner(table, columns, snapshot, options).plan();
}
