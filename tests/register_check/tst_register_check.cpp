/*
 * Tests the register check on whole registers seeded by SQL, on a very long line of sires, and on
 * generated animals whose duplicate groups are compared with a simple map. Further tables cover
 * name folding and the wording in four languages. The seeded cases go through CheckedDatabase and
 * checkedLines(), so reading the rows, finding the problems and writing the text are tested
 * together, while the others call the check's functions directly with no database. Reports are
 * compared whole, so a finding too many fails as surely as one missing.
 */
#include "checked_database.h"

#include "register_check/finding_text.h"
#include "register_check/folded_name.h"
#include "register_check/register_check.h"

#include "database/checked_register.h"

#include <QRandomGenerator>
#include <QTest>

#include <map>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// Animals as the statements below seed them: INSERT INTO Animals with these columns.
const QString animals =
    u"INSERT INTO Animals (id, name, sex, dateOfBirth, sireId, damId, photoPath, pedigreePath, "
    "breedId) VALUES "_s;

} // namespace

// QTest runs each slot once, or once a row where a slot of the same name ending in _data has
// filled a table.
class RegisterCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void findsEachProblem_data();
    void findsEachProblem();
    void longLineBelowALoopEnds();
    void groupsDuplicatesAsAPlainGroupingDoes();
    void foldsNamesAsDuplicatesShareThem_data();
    void foldsNamesAsDuplicatesShareThem();
    void speaksTheChosenLanguage_data();
    void speaksTheChosenLanguage();
};

void RegisterCheckTest::findsEachProblem_data()
{
    // The files are created below the register's folder, the statements fill its tables, and
    // expected is the complete report, headings included. An empty list therefore means that
    // nothing at all may be found.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("statements");
    QTest::addColumn<QStringList>("expected");

    // Parents born the day before, no parent recorded (0), sexes as they should be, an existing
    // photo under a Unicode path, a value of the animal's own breed, a NULL value of a deleted
    // field (which is no value), and equal names born on different days.
    QTest::newRow("clean register")
        << QStringList{u"фото/Żaneta.jpg"_s}
        << QString(u"INSERT INTO Breeds (id, name) VALUES (1, 'Labrador');"
                   "INSERT INTO CustomFields (id, breedId, fieldName, fieldType) VALUES "
                   "(5, 1, 'Coat', 'text');"_s +
                   animals +
                   u"(1, 'Rex', 'm', '2021-03-06T23:59:00.000', 0, 0, NULL, NULL, 1),"
                   "(2, 'Rosa', 'f', '2021-03-06T00:00:00.000', 0, 0, '', '', 1),"
                   "(3, 'Żaneta', 'f', '2021-03-07T00:00:00.000', 1, 2, '%DIR%/фото/Żaneta.jpg', "
                   "NULL, 1),"
                   "(4, 'Żaneta', 'f', '2021-03-08T00:00:00.000', 1, 0, NULL, NULL, 1);"
                   "INSERT INTO CustomFieldValues (animalId, customFieldId, value) VALUES "
                   "(3, 5, 'black'), (4, 99, NULL);"_s)
        << QStringList{};
    // Rosa is female and has a row of her own, so the dates alone are wrong: 7 March 2021 for
    // Bella against 5 January 2022 for her dam. The report writes dates month first, which makes
    // the latter 01/05/2022.
    QTest::newRow("dam born after her offspring")
        << QStringList{}
        << animals + u"(1, 'Bella', 'f', '2021-03-07T00:00:00.000', 0, 2, NULL, NULL, NULL),"
                     "(2, 'Rosa', 'f', '2022-01-05T00:00:00.000', 0, 0, NULL, NULL, NULL);"_s
        << QStringList{u"Parents born on or after their offspring (1)"_s,
                       u"  Bella: born 03/07/2021, before her dam Rosa (born 01/05/2022)"_s};
    // Equal dates count, whatever the hour.
    QTest::newRow("sire born the same day")
        << QStringList{}
        << animals + u"(1, 'Max', 'm', '2021-03-07T00:00:00.000', 2, 0, NULL, NULL, NULL),"
                     "(2, 'Rex', 'm', '2021-03-07T18:30:00.000', 0, 0, NULL, NULL, NULL);"_s
        << QStringList{u"Parents born on or after their offspring (1)"_s,
                       u"  Max: born 03/07/2021, the same day as his sire Rex"_s};
    // An unknown sex fits a parent as little as the opposite one does: Pat, recorded as 'u', is
    // reported as a dam. The pronoun follows the offspring's own sex, so Bella gets "her" and Odd,
    // whose 'x' is neither male nor female, gets "its". That 'x' is not reported in itself. The
    // parents are all born in 2018, which keeps the date rule out of this row.
    QTest::newRow("sire not male, dam not female")
        << QStringList{}
        << animals + u"(1, 'Bella', 'f', '2021-03-07T00:00:00.000', 2, 3, NULL, NULL, NULL),"
                     "(2, 'Rosa', 'f', '2018-01-01T00:00:00.000', 0, 0, NULL, NULL, NULL),"
                     "(3, 'Pat', 'u', '2018-01-01T00:00:00.000', 0, 0, NULL, NULL, NULL),"
                     "(4, 'Odd', 'x', '2021-03-07T00:00:00.000', 0, 5, NULL, NULL, NULL),"
                     "(5, 'Duke', 'm', '2018-01-01T00:00:00.000', 0, 0, NULL, NULL, NULL);"_s
        << QStringList{u"Sires not male, dams not female (3)"_s,
                       u"  Bella: her sire Rosa is recorded as female"_s,
                       u"  Bella: her dam Pat is recorded as of unknown sex"_s,
                       u"  Odd: its dam Duke is recorded as male"_s};
    // One row breaks two rules: compared with herself, Bella is born the same day as her dam, and
    // the loop is one step long, shown as Bella → Bella. Her sex does suit a dam, so there is no
    // third finding.
    QTest::newRow("animal that is its own dam")
        << QStringList{}
        << animals + u"(1, 'Bella', 'f', '2021-03-07T00:00:00.000', 0, 1, NULL, NULL, NULL);"_s
        << QStringList{u"Parents born on or after their offspring (1)"_s,
                       u"  Bella: born 03/07/2021, the same day as her dam Bella"_s,
                       u"Animals that are their own ancestors (1)"_s,
                       u"  Bella is recorded as her own ancestor: Bella → Bella"_s};
    // The animals below the loop descend from it but are not on it.
    QTest::newRow("loop of two with animals below it")
        << QStringList{}
        << animals + u"(1, 'Rex', 'm', '2019-01-01T00:00:00.000', 2, 0, NULL, NULL, NULL),"
                     "(2, 'Duke', 'm', '2018-01-01T00:00:00.000', 1, 0, NULL, NULL, NULL),"
                     "(3, 'Pup', 'f', '2022-01-01T00:00:00.000', 2, 0, NULL, NULL, NULL),"
                     "(4, 'Grandpup', 'f', '2023-01-01T00:00:00.000', 0, 3, NULL, NULL, NULL);"_s
        << QStringList{u"Parents born on or after their offspring (1)"_s,
                       u"  Duke: born 01/01/2018, before his sire Rex (born 01/01/2019)"_s,
                       u"Animals that are their own ancestors (1)"_s,
                       u"  Rex is recorded as his own ancestor: Rex → Duke → Rex"_s};
    // The dam of 5 is 7, of 7 is 6 and of 6 is 5, so the path Zora → Mia → Ada → Zora reads from
    // offspring to parent. A loop is reported once, not once for each animal on it, and here
    // starts at its lowest id. Dates cannot all be in order round a loop: Zora (2019) is younger
    // than Mia (2017), which is fine, but Mia is older than Ada (2018) and Ada older than Zora,
    // which gives two of the three date findings.
    QTest::newRow("two loops apart")
        << QStringList{}
        << animals + u"(1, 'Rex', 'm', '2019-01-01T00:00:00.000', 1, 0, NULL, NULL, NULL),"
                     "(5, 'Zora', 'f', '2019-01-01T00:00:00.000', 0, 7, NULL, NULL, NULL),"
                     "(6, 'Ada', 'f', '2018-01-01T00:00:00.000', 0, 5, NULL, NULL, NULL),"
                     "(7, 'Mia', 'f', '2017-01-01T00:00:00.000', 0, 6, NULL, NULL, NULL);"_s
        << QStringList{u"Parents born on or after their offspring (3)"_s,
                       u"  Ada: born 01/01/2018, before her dam Zora (born 01/01/2019)"_s,
                       u"  Mia: born 01/01/2017, before her dam Ada (born 01/01/2018)"_s,
                       u"  Rex: born 01/01/2019, the same day as his sire Rex"_s,
                       u"Animals that are their own ancestors (2)"_s,
                       u"  Rex is recorded as his own ancestor: Rex → Rex"_s,
                       u"  Zora is recorded as her own ancestor: Zora → Mia → Ada → Zora"_s};
    // Only 0 means that no parent is recorded. Another id without a row is reported even when
    // negative, like -7, and the text gives the number because there is no name to show.
    QTest::newRow("parent with no row")
        << QStringList{}
        << animals + u"(1, 'Bella', 'f', '2021-03-07T00:00:00.000', 0, 42, NULL, NULL, NULL),"
                     "(2, 'Max', 'm', '2021-03-07T00:00:00.000', -7, 0, NULL, NULL, NULL);"_s
        << QStringList{u"Parents not in the register (2)"_s,
                       u"  Bella: her dam (no. 42) is not in the register"_s,
                       u"  Max: his sire (no. -7) is not in the register"_s};
    // A parent whose row cannot be read is there all the same: its row is reported instead.
    QTest::newRow("parent whose row cannot be read")
        << QStringList{}
        << animals + u"(1, 'Bella', 'f', '2021-03-07T00:00:00.000', 0, 2, NULL, NULL, NULL),"
                     "(2, 'Rosa', 'f', 'last spring', 0, 0, NULL, NULL, NULL);"_s
        << QStringList{u"Records that cannot be read (1)"_s,
                       u"  Animals that cannot be read: 1 (the first: Animals.dateOfBirth: 'last "
                       "spring' is not an ISO 8601 date or date-time)"_s};
    // Animals 1 and 2 fold to "lucja" and share 1 May, their hours being ignored; 3 has the same
    // name but was born a day later and stays out. Bjorna shares a birth date with Bjørn and bjorn
    // and begins like them, but the whole name has to match. Each group is one finding, with its
    // ids rising. The groups come as Bjørn, Zoë, Łucja, which is not the order of the folded names
    // (bjorn, lucja, zoe).
    QTest::newRow("likely duplicates")
        << QStringList{}
        << animals + u"(1, 'Łucja', 'f', '2020-05-01T00:00:00.000', 0, 0, NULL, NULL, NULL),"
                     "(2, 'lucja', 'f', '2020-05-01T12:00:00.000', 0, 0, NULL, NULL, NULL),"
                     "(3, 'LUCJA', 'f', '2020-05-02T00:00:00.000', 0, 0, NULL, NULL, NULL),"
                     "(4, 'Zoë Straße', 'f', '2019-01-01T00:00:00.000', 0, 0, NULL, NULL, NULL),"
                     "(5, 'ZOE STRASSE', 'f', '2019-01-01T00:00:00.000', 0, 0, NULL, NULL, NULL),"
                     "(6, 'Bjørn', 'm', '2019-01-01T00:00:00.000', 0, 0, NULL, NULL, NULL),"
                     "(7, 'bjorn', 'm', '2019-01-01T00:00:00.000', 0, 0, NULL, NULL, NULL),"
                     "(8, 'Bjorna', 'm', '2019-01-01T00:00:00.000', 0, 0, NULL, NULL, NULL);"_s
        << QStringList{u"Likely duplicates (3)"_s,
                       u"  Bjørn (no. 6), bjorn (no. 7): the same name, born 01/01/2019"_s,
                       u"  Zoë Straße (no. 4), ZOE STRASSE (no. 5): the same name, born "
                       "01/01/2019"_s,
                       u"  Łucja (no. 1), lucja (no. 2): the same name, born 05/01/2020"_s};
    // Both of Żaneta's files exist and yield nothing. The folder фото exists as well, made for her
    // photo, yet is reported for the third animal: a path has to lead to a file. The dog in
    // Bélla's path takes two UTF-16 units and has to pass through the database and the text
    // unbroken.
    QTest::newRow("missing files under Unicode paths")
        << QStringList{u"фото/Żaneta.jpg"_s, u"pedigrees/Żaneta.pdf"_s}
        << animals +
               u"(1, 'Żaneta', 'f', '2021-03-07T00:00:00.000', 0, 0, '%DIR%/фото/Żaneta.jpg', "
               "'%DIR%/pedigrees/Żaneta.pdf', NULL),"
               "(2, 'Bélla', 'f', '2021-03-07T00:00:00.000', 0, 0, '%DIR%/фото/Bélla 🐕.jpg', "
               "'%DIR%/pedigrees/Bélla.pdf', NULL),"
               "(3, 'Folder', 'f', '2021-03-07T00:00:00.000', 0, 0, '%DIR%/фото', NULL, NULL);"_s
        << QStringList{u"Missing files (3)"_s,
                       u"  Bélla: the photo “%DIR%/фото/Bélla 🐕.jpg” cannot be found"_s,
                       u"  Bélla: the pedigree “%DIR%/pedigrees/Bélla.pdf” cannot be found"_s,
                       u"  Folder: the photo “%DIR%/фото” cannot be found"_s};
    // Six values give four findings. Bella's value of field 6 is in order, as Hips belongs to
    // breed 1 and so does she. The value of animal 40 is passed over, there being no such animal
    // to report it for. Max has no breed, so a Labrador field cannot be his. Field 7 belongs to
    // breed 3, which has no row, so the text falls back on the breed's number.
    QTest::newRow("values of a deleted field and of another breed's field")
        << QStringList{}
        << u"INSERT INTO Breeds (id, name) VALUES (1, 'Labrador'), (2, 'Poodle');"
           "INSERT INTO CustomFields (id, breedId, fieldName, fieldType) VALUES "
           "(5, 2, 'Coat', 'text'), (6, 1, 'Hips', 'text'), (7, 3, 'Eyes', 'text');"_s +
               animals +
               u"(1, 'Bella', 'f', '2021-03-07T00:00:00.000', 0, 0, NULL, NULL, 1),"
               "(2, 'Max', 'm', '2021-03-07T00:00:00.000', 0, 0, NULL, NULL, NULL),"
               "(3, 'Rex', 'm', '2021-03-07T00:00:00.000', 0, 0, NULL, NULL, 1);"
               "INSERT INTO CustomFieldValues (animalId, customFieldId, value) VALUES "
               "(1, 5, 'curly'), (1, 6, 'good'), (1, 99, 'old'), (2, 6, 'fair'),"
               "(3, 7, 'blue'), (40, 99, 'of an animal that is gone');"_s
        << QStringList{u"Custom field values that do not belong (4)"_s,
                       u"  Bella (Labrador): holds a value of “Coat”, a field of Poodle"_s,
                       u"  Bella: holds a value of a custom field that no longer exists (no. 99)"_s,
                       u"  Max (no breed): holds a value of “Hips”, a field of Labrador"_s,
                       u"  Rex (Labrador): holds a value of “Eyes”, a field of breed no. 3"_s};
    // Groups in their fixed order, each with its count.
    QTest::newRow("several kinds at once")
        << QStringList{}
        << animals + u"(1, 'Bella', 'f', '2021-03-07T00:00:00.000', 2, 9, '%DIR%/gone.jpg', NULL, "
                     "NULL),"
                     "(2, 'Rosa', 'f', '2022-01-05T00:00:00.000', 0, 0, NULL, NULL, NULL);"_s
        << QStringList{u"Parents born on or after their offspring (1)"_s,
                       u"  Bella: born 03/07/2021, before her sire Rosa (born 01/05/2022)"_s,
                       u"Sires not male, dams not female (1)"_s,
                       u"  Bella: her sire Rosa is recorded as female"_s,
                       u"Parents not in the register (1)"_s,
                       u"  Bella: her dam (no. 9) is not in the register"_s,
                       u"Missing files (1)"_s,
                       u"  Bella: the photo “%DIR%/gone.jpg” cannot be found"_s};
}

void RegisterCheckTest::findsEachProblem()
{
    QFETCH(QStringList, files);
    QFETCH(QString, statements);
    QFETCH(QStringList, expected);
    CheckedDatabase database;
    QVERIFY(database.isValid());
    // The files have to be there before the check runs, or each photo and pedigree would count as
    // missing.
    for (const QString &file : std::as_const(files))
        database.writeFile(file);
    database.seed(statements);
    // The folder is new for each row and its path is known only now, so the placeholder is filled
    // in here, as seed() does for the statements.
    for (QString &line : expected)
        line.replace(u"%DIR%"_s, database.folder());

    QCOMPARE(checkedLines(database.helper()), expected);
}

// Twenty thousand generations, each the sire of the next, below a loop of two: a walk up the line
// that followed the loop round, or recursed once a generation, would never end or overflow.
void RegisterCheckTest::longLineBelowALoopEnds()
{
    CheckedDatabase database;
    QVERIFY(database.isValid());
    // The query yields ids 3 to 20002, each with id - 1 as sire, so that 3 hangs below Duke on the
    // loop. Birth dates rise by a day an id: 3 is born on 5 January 1990, three days after Duke,
    // and each later son a day after his sire. With distinct names and male sires as well, the
    // line gives no findings of its own. date() writes no time, so dates without one are read here
    // too.
    database.seed(animals +
                  u"(1, 'Rex', 'm', '1990-01-01T00:00:00.000', 2, 0, NULL, NULL, NULL),"
                  "(2, 'Duke', 'm', '1990-01-02T00:00:00.000', 1, 0, NULL, NULL, NULL);"
                  "WITH RECURSIVE line(id) AS (SELECT 3 UNION ALL SELECT id + 1 FROM line "
                  "WHERE id < 20002) "
                  "INSERT INTO Animals (id, name, sex, dateOfBirth, sireId, damId) "
                  "SELECT id, 'Son ' || id, 'm', date('1990-01-02', '+' || id || ' days'), "
                  "id - 1, 0 FROM line;"_s);

    // Both findings come from the loop. None of the sons below it may be called his own ancestor,
    // though each of them descends from it.
    QCOMPARE(checkedLines(database.helper()),
             (QStringList{u"Parents born on or after their offspring (1)"_s,
                          u"  Rex: born 01/01/1990, before his sire Duke (born 01/02/1990)"_s,
                          u"Animals that are their own ancestors (1)"_s,
                          u"  Rex is recorded as his own ancestor: Rex → Duke → Rex"_s}));
}

// Thousands of generated animals with few names and few days, so that many look alike: the
// check's grouping (by day and a hash of the folded name) against a plain map of both.
void RegisterCheckTest::groupsDuplicatesAsAPlainGroupingDoes()
{
    // Ten spellings that fold to five names: three for bella, two each for lucja, bjorn and
    // strasse, one for rex. With 20 numbers and 30 days that makes 5 × 20 × 30 = 3000 possible
    // keys for 3000 animals, enough for many to meet and many to stay alone.
    const QStringList names{u"Bella"_s, u"bella"_s, u"Bélla"_s,  u"Łucja"_s,   u"lucja"_s,
                            u"Bjørn"_s, u"BJORN"_s, u"Straße"_s, u"strasse"_s, u"Rex"_s};
    // A fixed seed, so that a failing run can be repeated with the same animals.
    QRandomGenerator random(20261217);
    CheckedRegister data;
    std::map<std::pair<QString, qint64>, std::vector<qint64>> plain;
    for (qint64 id = 1; id <= 3000; ++id) {
        const QString name =
            names[random.bounded(int(names.size()))] + u' ' + QString::number(random.bounded(20));
        const QDate born = QDate(2020, 1, 1).addDays(random.bounded(30));
        // No parents, files or breed are recorded, so duplicates are the only problem these
        // animals can have; the test of each finding's kind below counts on that.
        data.animals.records.push_back(Animal(id, name, 0, 0, u"f"_s, born.startOfDay(),
                                              std::nullopt, std::nullopt, std::nullopt));
        // Uses the same foldedName() as the names are meant to be matched by, so this test is
        // about the grouping and leaves the folding to its own table. Ids are added in rising
        // order, which leaves each group sorted.
        plain[{foldedName(name), born.toJulianDay()}].push_back(id);
    }
    // A set of id lists, so that the order in which the groups are reported does not matter.
    std::set<std::vector<qint64>> expected;
    for (const auto &[key, ids] : plain) {
        // An animal alone under its key is no duplicate.
        if (ids.size() > 1)
            expected.insert(ids);
    }

    std::set<std::vector<qint64>> found;
    for (const Finding &finding : findRegisterProblems(data).findings) {
        QCOMPARE(finding.kind, FindingKind::Duplicate);
        std::vector<qint64> ids;
        for (const FindingAnimal &animal : finding.animals)
            ids.push_back(animal.id);
        // Ids within a finding must rise as they do in the plain groups, or equal groups would
        // compare as different.
        QVERIFY(std::is_sorted(ids.begin(), ids.end()));
        found.insert(ids);
    }
    // Makes sure the comparison has something to compare: two empty sets would be equal as well.
    QVERIFY(expected.size() > 100);
    QVERIFY(found == expected);
}

void RegisterCheckTest::foldsNamesAsDuplicatesShareThem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folded");

    QTest::newRow("ASCII") << u"Bella of ASHFORD"_s << u"bella of ashford"_s;
    QTest::newRow("accents") << u"Zoë Ångström"_s << u"zoe angstrom"_s;
    // An e followed by a combining diaeresis, two code points that must fold just as the single
    // letter ë does.
    QTest::newRow("decomposed already") << u"Zoe\u0308"_s << u"zoe"_s;
    // Unicode does not decompose ł or ø into a letter and a mark, as it does ë and å, so dropping
    // the marks is not enough for this row and the next.
    QTest::newRow("Polish l") << u"ŁUCJA łucja"_s << u"lucja lucja"_s;
    QTest::newRow("Danish o") << u"BJØRN bjørn"_s << u"bjorn bjorn"_s;
    // One letter becomes two, for the small ß and the capital ẞ alike, so a folded name can be
    // longer than the name itself.
    QTest::newRow("sharp s") << u"Straße STRAẞE"_s << u"strasse strasse"_s;
    // The accent goes, and the capital sigma at the end becomes σ, not the ς that Greek writes at
    // the end of a word.
    QTest::newRow("Greek") << u"ΖΕΎΣ"_s << u"ζευσ"_s;
    // The dog is a surrogate pair in UTF-16 and has to come out whole.
    QTest::newRow("beyond the first plane") << u"Rex 🐕"_s << u"rex 🐕"_s;
}

void RegisterCheckTest::foldsNamesAsDuplicatesShareThem()
{
    QFETCH(QString, name);
    QFETCH(QString, folded);
    QCOMPARE(foldedName(name), folded);
}

void RegisterCheckTest::speaksTheChosenLanguage_data()
{
    // Four lines are expected for each language: heading and text of a birth date finding, then
    // heading and text of a sex finding. Dates stay month first in all four, so 7 March 2021 is
    // 03/07/2021 in German too. The lines have no indent, as that is added by checkedLines().
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("English") << QLocale(QLocale::English)
                             << QStringList{u"Parents born on or after their offspring (1)"_s,
                                            u"Bella: born 03/07/2021, before her dam Rosa (born "
                                            "01/05/2022)"_s,
                                            u"Sires not male, dams not female (1)"_s,
                                            u"Max: his sire Rosa is recorded as female"_s};
    // "Nacida" agrees with Bella and Rosa, both female. The word for the parent follows the
    // recorded role instead: Rosa is "su padre" to Max although the same sentence calls her
    // "hembra".
    QTest::newRow("Spanish")
        << QLocale(QLocale::Spanish)
        << QStringList{u"Progenitores nacidos el mismo día que su cría o después (1)"_s,
                       u"Bella: nacida el 03/07/2021, antes que su madre Rosa (nacida el "
                       "01/05/2022)"_s,
                       u"Padres que no son machos, madres que no son hembras (1)"_s,
                       u"Max: su padre Rosa figura como hembra"_s};
    // The possessive agrees with the parent here, "sa mère" but "son père", whatever the sex of
    // the offspring. The space before the colon shows that punctuation belongs to the translated
    // sentence as well.
    QTest::newRow("French")
        << QLocale(QLocale::French)
        << QStringList{u"Parents nés le même jour que leur descendant ou après (1)"_s,
                       u"Bella : née le 03/07/2021, avant sa mère Rosa (née le 01/05/2022)"_s,
                       u"Pères qui ne sont pas mâles, mères qui ne sont pas femelles (1)"_s,
                       u"Max : son père Rosa est enregistré comme femelle"_s};
    // The German possessive depends on both animals: "ihrer Mutter" for Bella, a female with a
    // dam, and "sein Vater" for Max, a male with a sire. A sentence pieced together from single
    // words would not get this right.
    QTest::newRow("German")
        << QLocale(QLocale::German)
        << QStringList{
               u"Eltern, die am selben Tag wie ihr Nachkomme oder danach geboren sind (1)"_s,
               u"Bella: geboren am 03/07/2021, vor ihrer Mutter Rosa (geboren am "
               "01/05/2022)"_s,
               u"Väter, die nicht männlich sind, Mütter, die nicht weiblich sind (1)"_s,
               u"Max: sein Vater Rosa ist als weiblich eingetragen"_s};
}

void RegisterCheckTest::speaksTheChosenLanguage()
{
    QFETCH(QLocale, locale);
    QFETCH(QStringList, expected);
    // Made by hand from id, name, sex and birth date, as the wording needs neither a database nor
    // a run of the check.
    const FindingAnimal bella{1, u"Bella"_s, u"f"_s, QDate(2021, 3, 7)};
    const FindingAnimal max{2, u"Max"_s, u"m"_s, QDate(2023, 3, 7)};
    const FindingAnimal rosa{3, u"Rosa"_s, u"f"_s, QDate(2022, 1, 5)};
    Finding bornLater;
    bornLater.kind = FindingKind::ParentBornLater;
    // The order has a meaning: the offspring comes first and the parent second. Swapped, the text
    // would be about Rosa.
    bornLater.animals = {bella, rosa};
    bornLater.parent = ParentRole::Dam;
    Finding wrongSex;
    wrongSex.kind = FindingKind::ParentSex;
    wrongSex.animals = {max, rosa};
    // The role picks the word for the parent, while the sex in the text comes from Rosa's own "f";
    // the finding is about the two disagreeing.
    wrongSex.parent = ParentRole::Sire;

    // Follows the order of the expected lines. The count of 1 is what the headings show in
    // brackets.
    const QStringList shown{
        findingHeading(bornLater.kind, 1, locale), findingText(bornLater, locale),
        findingHeading(wrongSex.kind, 1, locale), findingText(wrongSex, locale)};
    QCOMPARE(shown, expected);
}

QTEST_GUILESS_MAIN(RegisterCheckTest)
#include "tst_register_check.moc"
