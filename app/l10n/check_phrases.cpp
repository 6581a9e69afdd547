/*
 * Looks up the wording of the register check's titles, findings and messages in one constexpr
 * table, by phrase, language and the animal's sex. checkPhrase() finds the row, formsIn() narrows
 * it to a language and formOf() to a sex; the text is then copied into a QString. Placeholders are
 * returned unfilled, so the caller puts in names, dates and numbers. Some rows are parts for
 * others: a sex word such as SexMale goes into SireRecordedAs as %3, and NumberedName supplies the
 * animals of SameNameAndBirth, so such wordings have to fit together within each language.
 */
#include "check_phrases.h"

#include <QStringView>

#include <algorithm>
#include <iterator>

namespace {

// One text for an animal of each sex.
struct Forms
{
    // Rows fill the three texts by position: female, male, unknown. All have the same type, so a
    // swapped pair compiles and gives an animal the wrong wording, such as "his sire" for a
    // female.
    const char16_t *female;
    // In Spanish, French and German the unknown form repeats this one wherever a row writes out
    // three texts; only English has a wording of its own there, with "its".
    const char16_t *male;
    // Also what formOf() gives for a value other than Female and Male. A row that left this text
    // out would still compile, with a null pointer here and an empty string as the result.
    const char16_t *unknown;
};

// For phrases whose wording does not depend on the animal's sex. That differs by language:
// SireRecordedAs needs "her", "his" and "its" in English, while Spanish "su padre" and French "son
// père" serve for each, so one row can mix same() with written-out forms. It is constexpr because
// the table it helps to fill is.
constexpr Forms same(const char16_t *text)
{
    return {text, text, text};
}

// One row of the table: a phrase with its wording in four languages. Rows are filled by position,
// so the language order here and in the table must agree; as the four language members share a
// type, exchanging two would compile and show, say, French to a Spanish reader.
struct Entry
{
    // The search key. Rows are found by this value and not by position, so they can stand in any
    // order, but a second row for the same phrase would never be reached.
    CheckPhrase phrase;
    // Besides English itself, the wording for a language that has no member here.
    Forms en;
    Forms es;
    Forms fr;
    Forms de;
};

// Placeholders: the animal's name is %1 wherever a phrase names one animal.
constexpr Entry entries[] = {
    {CheckPhrase::Title, same(u"Check Register"), same(u"Comprobar registro"),
     same(u"Vérifier le registre"), same(u"Register prüfen")},
    {CheckPhrase::Checking, same(u"Checking the register…"), same(u"Comprobando el registro…"),
     same(u"Vérification du registre…"), same(u"Das Register wird geprüft …")},
    {CheckPhrase::NoProblems, same(u"No problems found"), same(u"No se encontraron problemas"),
     same(u"Aucun problème trouvé"), same(u"Keine Probleme gefunden")},
    // Followed by what went wrong.
    {CheckPhrase::CheckFailed, same(u"The register could not be checked: "),
     same(u"No se pudo comprobar el registro: "), same(u"Le registre n’a pas pu être vérifié : "),
     same(u"Das Register konnte nicht geprüft werden: ")},
    // Followed by what went wrong.
    {CheckPhrase::OpenFailed, same(u"The animal could not be opened: "),
     same(u"No se pudo abrir el animal: "), same(u"L’animal n’a pas pu être ouvert : "),
     same(u"Das Tier konnte nicht geöffnet werden: ")},
    // %1 the heading, %2 how many findings it has.
    {CheckPhrase::HeadingWithCount, same(u"%1 (%2)"), same(u"%1 (%2)"), same(u"%1 (%2)"),
     same(u"%1 (%2)")},
    // Dates as the animal editor shows them.
    {CheckPhrase::DatePattern, same(u"MM/dd/yyyy"), same(u"MM/dd/yyyy"), same(u"MM/dd/yyyy"),
     same(u"MM/dd/yyyy")},

    {CheckPhrase::GroupParentBornLater, same(u"Parents born on or after their offspring"),
     same(u"Progenitores nacidos el mismo día que su cría o después"),
     same(u"Parents nés le même jour que leur descendant ou après"),
     same(u"Eltern, die am selben Tag wie ihr Nachkomme oder danach geboren sind")},
    {CheckPhrase::GroupParentSex, same(u"Sires not male, dams not female"),
     same(u"Padres que no son machos, madres que no son hembras"),
     same(u"Pères qui ne sont pas mâles, mères qui ne sont pas femelles"),
     same(u"Väter, die nicht männlich sind, Mütter, die nicht weiblich sind")},
    {CheckPhrase::GroupLoop, same(u"Animals that are their own ancestors"),
     same(u"Animales que son sus propios antepasados"),
     same(u"Animaux qui sont leurs propres ancêtres"),
     same(u"Tiere, die ihre eigenen Vorfahren sind")},
    {CheckPhrase::GroupMissingParent, same(u"Parents not in the register"),
     same(u"Progenitores que no están en el registro"), same(u"Parents absents du registre"),
     same(u"Eltern, die nicht im Register sind")},
    {CheckPhrase::GroupDuplicate, same(u"Likely duplicates"), same(u"Posibles duplicados"),
     same(u"Doublons probables"), same(u"Wahrscheinliche Duplikate")},
    {CheckPhrase::GroupMissingFile, same(u"Missing files"), same(u"Archivos que faltan"),
     same(u"Fichiers manquants"), same(u"Fehlende Dateien")},
    {CheckPhrase::GroupStrayValue, same(u"Custom field values that do not belong"),
     same(u"Valores de campos personalizados que no corresponden"),
     same(u"Valeurs de champs personnalisés qui n’ont pas lieu d’être"),
     same(u"Werte benutzerdefinierter Felder, die nicht dazugehören")},
    {CheckPhrase::GroupUnreadable, same(u"Records that cannot be read"),
     same(u"Registros que no se pueden leer"), same(u"Enregistrements illisibles"),
     same(u"Einträge, die nicht gelesen werden können")},

    // %2 the animal's date of birth, %3 the parent's name, %4 the parent's date of birth.
    {CheckPhrase::BornBeforeSire,
     {u"%1: born %2, before her sire %3 (born %4)", u"%1: born %2, before his sire %3 (born %4)",
      u"%1: born %2, before its sire %3 (born %4)"},
     {u"%1: nacida el %2, antes que su padre %3 (nacido el %4)",
      u"%1: nacido el %2, antes que su padre %3 (nacido el %4)",
      u"%1: nacido el %2, antes que su padre %3 (nacido el %4)"},
     {u"%1 : née le %2, avant son père %3 (né le %4)",
      u"%1 : né le %2, avant son père %3 (né le %4)",
      u"%1 : né le %2, avant son père %3 (né le %4)"},
     {u"%1: geboren am %2, vor ihrem Vater %3 (geboren am %4)",
      u"%1: geboren am %2, vor seinem Vater %3 (geboren am %4)",
      u"%1: geboren am %2, vor seinem Vater %3 (geboren am %4)"}},
    {CheckPhrase::BornBeforeDam,
     {u"%1: born %2, before her dam %3 (born %4)", u"%1: born %2, before his dam %3 (born %4)",
      u"%1: born %2, before its dam %3 (born %4)"},
     {u"%1: nacida el %2, antes que su madre %3 (nacida el %4)",
      u"%1: nacido el %2, antes que su madre %3 (nacida el %4)",
      u"%1: nacido el %2, antes que su madre %3 (nacida el %4)"},
     {u"%1 : née le %2, avant sa mère %3 (née le %4)",
      u"%1 : né le %2, avant sa mère %3 (née le %4)",
      u"%1 : né le %2, avant sa mère %3 (née le %4)"},
     {u"%1: geboren am %2, vor ihrer Mutter %3 (geboren am %4)",
      u"%1: geboren am %2, vor seiner Mutter %3 (geboren am %4)",
      u"%1: geboren am %2, vor seiner Mutter %3 (geboren am %4)"}},
    // %2 the date of birth both share, %3 the parent's name.
    {CheckPhrase::BornWithSire,
     {u"%1: born %2, the same day as her sire %3", u"%1: born %2, the same day as his sire %3",
      u"%1: born %2, the same day as its sire %3"},
     {u"%1: nacida el %2, el mismo día que su padre %3",
      u"%1: nacido el %2, el mismo día que su padre %3",
      u"%1: nacido el %2, el mismo día que su padre %3"},
     {u"%1 : née le %2, le même jour que son père %3",
      u"%1 : né le %2, le même jour que son père %3",
      u"%1 : né le %2, le même jour que son père %3"},
     {u"%1: geboren am %2, am selben Tag wie ihr Vater %3",
      u"%1: geboren am %2, am selben Tag wie sein Vater %3",
      u"%1: geboren am %2, am selben Tag wie sein Vater %3"}},
    {CheckPhrase::BornWithDam,
     {u"%1: born %2, the same day as her dam %3", u"%1: born %2, the same day as his dam %3",
      u"%1: born %2, the same day as its dam %3"},
     {u"%1: nacida el %2, el mismo día que su madre %3",
      u"%1: nacido el %2, el mismo día que su madre %3",
      u"%1: nacido el %2, el mismo día que su madre %3"},
     {u"%1 : née le %2, le même jour que sa mère %3", u"%1 : né le %2, le même jour que sa mère %3",
      u"%1 : né le %2, le même jour que sa mère %3"},
     {u"%1: geboren am %2, am selben Tag wie ihre Mutter %3",
      u"%1: geboren am %2, am selben Tag wie seine Mutter %3",
      u"%1: geboren am %2, am selben Tag wie seine Mutter %3"}},
    // %2 the parent's name, %3 its sex as SexFemale, SexMale or SexUnknown say it.
    {CheckPhrase::SireRecordedAs,
     {u"%1: her sire %2 is recorded as %3", u"%1: his sire %2 is recorded as %3",
      u"%1: its sire %2 is recorded as %3"},
     same(u"%1: su padre %2 figura como %3"),
     same(u"%1 : son père %2 est enregistré comme %3"),
     {u"%1: ihr Vater %2 ist als %3 eingetragen", u"%1: sein Vater %2 ist als %3 eingetragen",
      u"%1: sein Vater %2 ist als %3 eingetragen"}},
    {CheckPhrase::DamRecordedAs,
     {u"%1: her dam %2 is recorded as %3", u"%1: his dam %2 is recorded as %3",
      u"%1: its dam %2 is recorded as %3"},
     same(u"%1: su madre %2 figura como %3"),
     same(u"%1 : sa mère %2 est enregistrée comme %3"),
     {u"%1: ihre Mutter %2 ist als %3 eingetragen", u"%1: seine Mutter %2 ist als %3 eingetragen",
      u"%1: seine Mutter %2 ist als %3 eingetragen"}},
    {CheckPhrase::SexFemale, same(u"female"), same(u"hembra"), same(u"femelle"), same(u"weiblich")},
    {CheckPhrase::SexMale, same(u"male"), same(u"macho"), same(u"mâle"), same(u"männlich")},
    {CheckPhrase::SexUnknown, same(u"of unknown sex"), same(u"de sexo desconocido"),
     same(u"de sexe inconnu"), same(u"Tier unbekannten Geschlechts")},
    // %2 the animals of the loop, from %1 back to %1.
    {CheckPhrase::OwnAncestor,
     {u"%1 is recorded as her own ancestor: %2", u"%1 is recorded as his own ancestor: %2",
      u"%1 is recorded as its own ancestor: %2"},
     {u"%1 figura como antepasada de sí misma: %2", u"%1 figura como antepasado de sí mismo: %2",
      u"%1 figura como antepasado de sí mismo: %2"},
     same(u"%1 figure parmi ses propres ancêtres : %2"),
     same(u"%1 ist als eigener Vorfahr eingetragen: %2")},
    // %2 the parent's number, which no animal has.
    {CheckPhrase::SireNotInRegister,
     {u"%1: her sire (no. %2) is not in the register",
      u"%1: his sire (no. %2) is not in the register",
      u"%1: its sire (no. %2) is not in the register"},
     same(u"%1: su padre (n.º %2) no está en el registro"),
     same(u"%1 : son père (n° %2) n’est pas dans le registre"),
     {u"%1: ihr Vater (Nr. %2) ist nicht im Register",
      u"%1: sein Vater (Nr. %2) ist nicht im Register",
      u"%1: sein Vater (Nr. %2) ist nicht im Register"}},
    {CheckPhrase::DamNotInRegister,
     {u"%1: her dam (no. %2) is not in the register",
      u"%1: his dam (no. %2) is not in the register",
      u"%1: its dam (no. %2) is not in the register"},
     same(u"%1: su madre (n.º %2) no está en el registro"),
     same(u"%1 : sa mère (n° %2) n’est pas dans le registre"),
     {u"%1: ihre Mutter (Nr. %2) ist nicht im Register",
      u"%1: seine Mutter (Nr. %2) ist nicht im Register",
      u"%1: seine Mutter (Nr. %2) ist nicht im Register"}},
    // %1 the animals as NumberedName gives them, %2 the date of birth they share.
    {CheckPhrase::SameNameAndBirth, same(u"%1: the same name, born %2"),
     same(u"%1: el mismo nombre, nacidos el %2"), same(u"%1 : le même nom, nés le %2"),
     same(u"%1: derselbe Name, geboren am %2")},
    // %1 the name, %2 the animal's number.
    {CheckPhrase::NumberedName, same(u"%1 (no. %2)"), same(u"%1 (n.º %2)"), same(u"%1 (n° %2)"),
     same(u"%1 (Nr. %2)")},
    // %2 the path of the file.
    {CheckPhrase::PhotoMissing, same(u"%1: the photo “%2” cannot be found"),
     same(u"%1: no se encuentra la foto «%2»"), same(u"%1 : la photo « %2 » est introuvable"),
     same(u"%1: das Foto „%2“ wurde nicht gefunden")},
    {CheckPhrase::PedigreeMissing, same(u"%1: the pedigree “%2” cannot be found"),
     same(u"%1: no se encuentra el pedigrí «%2»"), same(u"%1 : le pedigree « %2 » est introuvable"),
     same(u"%1: die Ahnentafel „%2“ wurde nicht gefunden")},
    // %2 the number of the field, which no longer exists.
    {CheckPhrase::ValueOfDeletedField,
     same(u"%1: holds a value of a custom field that no longer exists (no. %2)"),
     same(u"%1: tiene un valor de un campo personalizado que ya no existe (n.º %2)"),
     same(u"%1 : a une valeur d’un champ personnalisé qui n’existe plus (n° %2)"),
     same(u"%1: hat einen Wert eines benutzerdefinierten Felds, das es nicht mehr gibt (Nr. %2)")},
    // %2 the animal's breed, %3 the field's name, %4 the field's breed.
    {CheckPhrase::ValueOfOtherBreed, same(u"%1 (%2): holds a value of “%3”, a field of %4"),
     same(u"%1 (%2): tiene un valor de «%3», un campo de %4"),
     same(u"%1 (%2) : a une valeur de « %3 », un champ de %4"),
     same(u"%1 (%2): hat einen Wert von „%3“, einem Feld von %4")},
    {CheckPhrase::NoBreed, same(u"no breed"), same(u"sin raza"), same(u"sans race"),
     same(u"keine Rasse")},
    // %1 the breed's number.
    {CheckPhrase::NumberedBreed, same(u"breed no. %1"), same(u"la raza n.º %1"),
     same(u"la race n° %1"), same(u"Rasse Nr. %1")},
    // %1 how many animals, %2 what was wrong with the first.
    {CheckPhrase::UnreadableAnimals, same(u"Animals that cannot be read: %1 (the first: %2)"),
     same(u"Animales que no se pueden leer: %1 (el primero: %2)"),
     same(u"Animaux illisibles : %1 (le premier : %2)"),
     same(u"Tiere, die nicht gelesen werden können: %1 (das erste: %2)")},
};

// Picks by language alone: "es_MX" and "es_ES" get the same Spanish texts. The reference leads
// into the entry passed in, so it is valid as long as that entry, which for the rows of the table
// is the whole run of the program.
const Forms &formsIn(const Entry &entry, QLocale::Language language)
{
    switch (language) {
    case QLocale::Spanish:
        return entry.es;
    case QLocale::French:
        return entry.fr;
    case QLocale::German:
        return entry.de;
    // Italian, for example, or the C locale. Falling back to English keeps a phrase that has a row
    // from coming out blank merely because of the language.
    default:
        return entry.en;
    }
}

// The form follows the animal the sentence is about, not the parent it names: in BornBeforeDam a
// male animal gets "before his dam". Where the row used same(), the choice makes no difference.
const char16_t *formOf(const Forms &forms, PhraseForm form)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when PhraseForm gains one.
    switch (form) {
    case PhraseForm::Female:
        return forms.female;
    case PhraseForm::Male:
        return forms.male;
    case PhraseForm::Unknown:
        break;
    }
    // Stands outside the switch so that a value matching none of the labels also gets a text.
    return forms.unknown;
}

} // namespace

// For BornWithSire, a German locale and Female, the result is "%1: geboren am %2, am selben Tag
// wie ihr Vater %3", with its markers in place. QString::arg() called in a chain also replaces
// markers in text filled in earlier, so a name containing "%2" comes through unchanged only if the
// values are passed together in one arg() call. DatePattern yields a date format rather than words
// to show.
QString checkPhrase(CheckPhrase phrase, const QLocale &locale, PhraseForm form)
{
    // A plain scan from the top that stops at the first match, so the cost of a call grows with
    // the table.
    const auto *entry = std::find_if(std::begin(entries), std::end(entries),
                                     [phrase](const Entry &each) { return each.phrase == phrase; });
    // A phrase without a row gives a null QString and no error, so a new CheckPhrase value that is
    // not given a row shows up only as missing text.
    if (entry == std::end(entries))
        return {};
    // The view measures the literal up to its terminating null, and toString() copies it, so the
    // result owns its characters. The literals are UTF-16 already, so accents and quotation marks
    // need no decoding.
    return QStringView(formOf(formsIn(*entry, locale.language()), form)).toString();
}
