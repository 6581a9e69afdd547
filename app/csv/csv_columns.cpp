/*
 * Interprets the headers and cells of an imported CSV file. Header titles and sex words are folded
 * to a bare spelling and looked up in multilingual tables that are built on first use; a title not
 * found there becomes a custom field. Dates are first split into three numbers by shape, and then
 * the separator, or for slashes an order supplied by the caller, decides which number is the day.
 * findCsvDateOrder works out that order from a whole column, so it belongs before parseCsvDate is
 * run on the column's cells.
 */
#include "csv/csv_columns.h"

#include "csv/csv_writer.h"

#include <QHash>

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Lower case, accents dropped, only letters and digits: "Père", "pere" and "PÈRE " match.
QString folded(QStringView text)
{
    // Decomposition splits "è" into "e" and a combining accent, and the accent is neither letter
    // nor digit, so the filter drops it along with spaces and punctuation. "F. Nac." becomes
    // "fnac".
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.isLetterOrNumber())
            out += c.toLower();
    }
    // Decomposition leaves "ß" whole, so it is spelled out here. Doing it after lower-casing
    // catches the capital form as well.
    if (out.contains(u'ß'))
        out.replace(u'ß', u"ss"_s);
    return out;
}

// The keys are compared with folded titles, so a new one must be entered already folded: "Date de
// naissance" as "datedenaissance". A key with a space, capital or accent would never match.
const QHash<QString, CsvColumn> &headerWords()
{
    static const QHash<QString, CsvColumn> words = [] {
        const std::pair<CsvColumn, const char16_t *> table[] = {
            {CsvColumn::Id, u"id"},
            {CsvColumn::Id, u"animalid"},
            {CsvColumn::Id, u"tierid"},
            {CsvColumn::Id, u"kennung"},
            {CsvColumn::Id, u"identifiant"},
            {CsvColumn::Id, u"identificador"},
            {CsvColumn::Name, u"name"},
            {CsvColumn::Name, u"animalname"},
            {CsvColumn::Name, u"callname"},
            {CsvColumn::Name, u"registeredname"},
            {CsvColumn::Name, u"tiername"},
            {CsvColumn::Name, u"rufname"},
            {CsvColumn::Name, u"nom"},
            {CsvColumn::Name, u"nomdelanimal"},
            {CsvColumn::Name, u"nombre"},
            {CsvColumn::Name, u"nombredelanimal"},
            {CsvColumn::Sex, u"sex"},
            {CsvColumn::Sex, u"gender"},
            {CsvColumn::Sex, u"geschlecht"},
            {CsvColumn::Sex, u"sexe"},
            {CsvColumn::Sex, u"genre"},
            {CsvColumn::Sex, u"sexo"},
            {CsvColumn::Sex, u"genero"},
            {CsvColumn::DateOfBirth, u"dateofbirth"},
            {CsvColumn::DateOfBirth, u"birthdate"},
            {CsvColumn::DateOfBirth, u"birthday"},
            {CsvColumn::DateOfBirth, u"birth"},
            {CsvColumn::DateOfBirth, u"born"},
            {CsvColumn::DateOfBirth, u"dob"},
            {CsvColumn::DateOfBirth, u"whelped"},
            {CsvColumn::DateOfBirth, u"whelpdate"},
            {CsvColumn::DateOfBirth, u"geburtsdatum"},
            {CsvColumn::DateOfBirth, u"geburtstag"},
            {CsvColumn::DateOfBirth, u"geboren"},
            {CsvColumn::DateOfBirth, u"wurfdatum"},
            {CsvColumn::DateOfBirth, u"datedenaissance"},
            {CsvColumn::DateOfBirth, u"naissance"},
            {CsvColumn::DateOfBirth, u"nele"},
            {CsvColumn::DateOfBirth, u"ne"},
            {CsvColumn::DateOfBirth, u"fechadenacimiento"},
            {CsvColumn::DateOfBirth, u"nacimiento"},
            {CsvColumn::DateOfBirth, u"nacido"},
            {CsvColumn::DateOfBirth, u"fnac"},
            {CsvColumn::SireId, u"sireid"},
            {CsvColumn::SireId, u"idsire"},
            {CsvColumn::SireId, u"fatherid"},
            {CsvColumn::SireId, u"vaterid"},
            {CsvColumn::SireId, u"idvater"},
            {CsvColumn::SireId, u"pereid"},
            {CsvColumn::SireId, u"idpere"},
            {CsvColumn::SireId, u"iddupere"},
            {CsvColumn::SireId, u"padreid"},
            {CsvColumn::SireId, u"idpadre"},
            {CsvColumn::SireId, u"iddelpadre"},
            {CsvColumn::SireName, u"sire"},
            {CsvColumn::SireName, u"sirename"},
            {CsvColumn::SireName, u"father"},
            {CsvColumn::SireName, u"fathername"},
            {CsvColumn::SireName, u"vater"},
            {CsvColumn::SireName, u"vatername"},
            {CsvColumn::SireName, u"vatertier"},
            {CsvColumn::SireName, u"pere"},
            {CsvColumn::SireName, u"nompere"},
            {CsvColumn::SireName, u"nomdupere"},
            {CsvColumn::SireName, u"padre"},
            {CsvColumn::SireName, u"nombrepadre"},
            {CsvColumn::SireName, u"nombredelpadre"},
            {CsvColumn::DamId, u"damid"},
            {CsvColumn::DamId, u"iddam"},
            {CsvColumn::DamId, u"motherid"},
            {CsvColumn::DamId, u"mutterid"},
            {CsvColumn::DamId, u"idmutter"},
            {CsvColumn::DamId, u"mereid"},
            {CsvColumn::DamId, u"idmere"},
            {CsvColumn::DamId, u"iddelamere"},
            {CsvColumn::DamId, u"madreid"},
            {CsvColumn::DamId, u"idmadre"},
            {CsvColumn::DamId, u"iddelamadre"},
            {CsvColumn::DamName, u"dam"},
            {CsvColumn::DamName, u"damname"},
            {CsvColumn::DamName, u"mother"},
            {CsvColumn::DamName, u"mothername"},
            {CsvColumn::DamName, u"mutter"},
            {CsvColumn::DamName, u"muttername"},
            {CsvColumn::DamName, u"muttertier"},
            {CsvColumn::DamName, u"mere"},
            {CsvColumn::DamName, u"nommere"},
            {CsvColumn::DamName, u"nomdelamere"},
            {CsvColumn::DamName, u"madre"},
            {CsvColumn::DamName, u"nombremadre"},
            {CsvColumn::DamName, u"nombredelamadre"},
            {CsvColumn::Breed, u"breed"},
            {CsvColumn::Breed, u"breedname"},
            {CsvColumn::Breed, u"rasse"},
            {CsvColumn::Breed, u"race"},
            {CsvColumn::Breed, u"raza"},
        };
        QHash<QString, CsvColumn> byWord;
        for (const auto &[column, word] : table)
            byWord.insert(QString::fromUtf16(word), column);
        return byWord;
    }();
    return words;
}

// Maps to the one-letter codes m, f and u. As with the headers, keys must be in folded form, which
// is why "männlich" stands here as "mannlich" and "Hündin" as "hundin".
const QHash<QString, QString> &sexWords()
{
    static const QHash<QString, QString> words = [] {
        const char16_t *const males[] = {
            u"m",      u"male",   u"dog",      u"rude", u"mannlich", u"macho",    u"stallion",
            u"hengst", u"etalon", u"semental", u"buck", u"bock",     u"rammler",  u"ram",
            u"tom",    u"kater",  u"boar",     u"eber", u"masculin", u"masculino"};
        const char16_t *const females[] = {
            u"f",       u"female",  u"bitch",  u"hundin",  u"weiblich", u"w",
            u"femelle", u"chienne", u"hembra", u"perra",   u"mare",     u"stute",
            u"jument",  u"yegua",   u"doe",    u"hasin",   u"ewe",      u"queen",
            u"katze",   u"sow",     u"sau",    u"feminin", u"femenino", u"chatte"};
        const char16_t *const unknowns[] = {u"u",       u"unknown",     u"unbekannt",
                                            u"inconnu", u"desconocido", u"x"};
        QHash<QString, QString> byWord;
        for (const char16_t *word : males)
            byWord.insert(QString::fromUtf16(word), u"m"_s);
        for (const char16_t *word : females)
            byWord.insert(QString::fromUtf16(word), u"f"_s);
        for (const char16_t *word : unknowns)
            byWord.insert(QString::fromUtf16(word), u"u"_s);
        // "H" is "hembra" in Spanish files, not the male "Hengst".
        byWord.insert(u"h"_s, u"f"_s);
        return byWord;
    }();
    return words;
}

// The number of the digits at, or -1 when there are none or too many.
int digitsAt(QStringView text, qsizetype &at, int minimum, int maximum)
{
    int value = 0;
    int count = 0;
    // isDigit also accepts digits of other scripts, for which subtracting "0" would give a wrong
    // number; the limit of 128 keeps to ASCII.
    while (at < text.size() && text[at].isDigit() && text[at].unicode() < 128) {
        if (++count > maximum)
            return -1;
        value = value * 10 + (text[at].unicode() - u'0');
        ++at;
    }
    return count >= minimum ? value : -1;
}

// The numbers in the order they are written, not yet day, month and year: first is the year in the
// "-" shape, third in the other two.
struct DateParts
{
    int first = -1;
    int second = -1;
    int third = -1;
    QChar separator;
};

// Three numbers in one of the accepted shapes: 4-2-2 with "-", or 2.2.4 with "." or "/".
std::optional<DateParts> dateParts(QStringView value)
{
    const QStringView text = value.trimmed();
    // The shortest accepted dates, "2020-1-2" and "1.2.2020", have 8 characters.
    if (text.size() < 8)
        return std::nullopt;
    qsizetype at = 0;
    DateParts parts;
    // A "-" in fifth place marks the year-first shape, and the first number must then have exactly
    // four digits.
    const bool isoShape = text.size() > 4 && text[4] == u'-';
    parts.first = isoShape ? digitsAt(text, at, 4, 4) : digitsAt(text, at, 1, 2);
    if (parts.first < 0 || at >= text.size())
        return std::nullopt;
    parts.separator = text[at++];
    // A "-" is allowed only in the year-first shape: "05-05-2020" has a digit in fifth place, so
    // it is read as the other shape and refused here for its separator.
    if (isoShape != (parts.separator == u'-') ||
        (!isoShape && parts.separator != u'.' && parts.separator != u'/'))
        return std::nullopt;
    parts.second = digitsAt(text, at, 1, 2);
    // Both separators must be the same, so "1.2/2020" is refused. The comparison also steps past
    // the separator.
    if (parts.second < 0 || at >= text.size() || text[at++] != parts.separator)
        return std::nullopt;
    // The year always needs four digits: "01.02.20" is refused rather than guessed to a century.
    parts.third = isoShape ? digitsAt(text, at, 1, 2) : digitsAt(text, at, 4, 4);
    // Nothing may follow the date, so "2020-05-01 10:00" is refused.
    if (parts.third < 0 || at != text.size())
        return std::nullopt;
    return parts;
}

// QDate does the calendar check: 31 February or month 13 gives no date.
std::optional<QDate> validDate(int year, int month, int day)
{
    const QDate date(year, month, day);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

} // namespace

QList<CsvColumn> csvColumnChoices()
{
    return {CsvColumn::Ignore,      CsvColumn::Id,     CsvColumn::Name,     CsvColumn::Sex,
            CsvColumn::DateOfBirth, CsvColumn::SireId, CsvColumn::SireName, CsvColumn::DamId,
            CsvColumn::DamName,     CsvColumn::Breed};
}

QString csvColumnTitle(CsvColumn column)
{
    // There is no default case, so a compiler that warns about unhandled enum values can point out
    // a newly added column.
    switch (column) {
    case CsvColumn::Id:
        return u"id"_s;
    case CsvColumn::Name:
        return u"name"_s;
    case CsvColumn::Sex:
        return u"sex"_s;
    case CsvColumn::DateOfBirth:
        return u"date of birth"_s;
    case CsvColumn::SireId:
        return u"sire id"_s;
    case CsvColumn::SireName:
        return u"sire name"_s;
    case CsvColumn::DamId:
        return u"dam id"_s;
    case CsvColumn::DamName:
        return u"dam name"_s;
    case CsvColumn::Breed:
        return u"breed"_s;
    case CsvColumn::Ignore:
    case CsvColumn::CustomField:
        break;
    }
    return u"Ignore"_s;
}

CsvColumnMapping matchCsvHeader(const QString &header)
{
    const QString trimmed = unguardCsvValue(header).trimmed();
    // The lookup uses the folded title, but a custom field keeps the trimmed one, so "Größe" keeps
    // its capital and umlaut. The emptiness test looks at the trimmed title too: "#" folds to
    // nothing yet still becomes a custom field.
    const auto found = headerWords().constFind(folded(trimmed));
    if (found != headerWords().cend())
        return {*found, {}};
    if (trimmed.isEmpty())
        return {};
    return {CsvColumn::CustomField, trimmed};
}

// Gives exactly one mapping for each title, in the same order, so an index into the result is also
// the column's index in the table. For "Name", "Rufname", "Sex" the second gets the default
// mapping, because Name is already taken. Custom fields are not compared with each other.
QList<CsvColumnMapping> matchCsvHeaders(const QStringList &header)
{
    QList<CsvColumnMapping> mappings;
    QList<CsvColumn> taken;
    for (const QString &title : header) {
        CsvColumnMapping mapping = matchCsvHeader(title);
        // A second column of the same role would silently win over the first.
        if (mapping.column != CsvColumn::CustomField && mapping.column != CsvColumn::Ignore) {
            if (taken.contains(mapping.column))
                mapping = {};
            else
                taken.append(mapping.column);
        }
        mappings.append(mapping);
    }
    return mappings;
}

std::optional<QString> parseCsvSex(QStringView value)
{
    const QString word = folded(value);
    // A cell without letters or digits, such as "" or "-", counts as unknown sex. A word missing
    // from the table gives no value instead, so the caller can tell the two apart.
    if (word.isEmpty())
        return u"u"_s;
    const auto found = sexWords().constFind(word);
    if (found == sexWords().cend())
        return std::nullopt;
    return *found;
}

// The order matters only for slashes: "2020-04-03" and "03.04.2020" both mean 3 April whatever it
// is. "03/04/2020" is 3 April with DayFirst, 4 March with MonthFirst, and has no value with
// Unknown.
std::optional<QDate> parseCsvDate(QStringView value, CsvDateOrder order)
{
    const std::optional<DateParts> parts = dateParts(value);
    if (!parts)
        return std::nullopt;
    if (parts->separator == u'-')
        return validDate(parts->first, parts->second, parts->third);
    if (parts->separator == u'.')
        return validDate(parts->third, parts->second, parts->first);
    switch (order) {
    case CsvDateOrder::DayFirst:
        return validDate(parts->third, parts->second, parts->first);
    case CsvDateOrder::MonthFirst:
        return validDate(parts->third, parts->first, parts->second);
    case CsvDateOrder::Unknown:
        break;
    }
    return std::nullopt;
}

// Tries each slash date both ways and counts how often each reading is a real date. Cells that are
// not dates, or use another separator, have no say. For "03/04/2020" and "12/25/2020" day first
// works once and month first twice, so the column is MonthFirst.
CsvDateOrderFinding findCsvDateOrder(const QStringList &values)
{
    qsizetype slashDates = 0;
    qsizetype dayFirst = 0;
    qsizetype monthFirst = 0;
    bool anyDiffers = false;
    for (const QString &value : values) {
        const std::optional<DateParts> parts = dateParts(value);
        if (!parts || parts->separator != u'/')
            continue;
        ++slashDates;
        const bool asDayFirst = validDate(parts->third, parts->second, parts->first).has_value();
        const bool asMonthFirst = validDate(parts->third, parts->first, parts->second).has_value();
        dayFirst += asDayFirst;
        monthFirst += asMonthFirst;
        // Notes a date that is valid both ways but means two different days, such as 03/04/2020.
        anyDiffers = anyDiffers || (asDayFirst && asMonthFirst && parts->first != parts->second);
    }
    if (slashDates == 0)
        return {};
    if (dayFirst == slashDates && monthFirst == slashDates) {
        // 05/05/2020 reads the same either way; only a file of such dates needs no answer.
        if (anyDiffers)
            return {CsvDateOrder::Unknown, true};
        // Every date has equal day and month, so either order gives the same result and DayFirst
        // is as good as the other.
        return {CsvDateOrder::DayFirst, false};
    }
    // The reading that fits more dates wins, and a tie goes to DayFirst.
    return {dayFirst >= monthFirst ? CsvDateOrder::DayFirst : CsvDateOrder::MonthFirst, false};
}
