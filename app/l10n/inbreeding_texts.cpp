/*
 * Holds one complete set of the inbreeding texts per language and picks the set to show, and
 * formats fractions as percentages. The four sets are constants built at program start;
 * InbreedingTexts::current() hands out a reference to one of them and makes no copy. Both
 * functions read the default QLocale when they are called, so start-up has to set it first, as
 * MyApp does before it builds its pages. Texts with %1 or %2 are templates for the caller to fill
 * in; those ending in a colon and a space are beginnings to which the caller adds a path or an
 * error.
 */
#include "l10n/inbreeding_texts.h"

#include "l10n/texts_for_language.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

// Also the fallback for languages without a set of their own. The designated initialisers must
// follow the order of the members in InbreedingTexts, and a member left out still compiles but
// stays an empty string, so a new text has to be added in all four sets. Initialisers of static
// objects in other source files must not read these sets, as C++ does not fix which file's objects
// are built first.
const InbreedingTexts english{
    .trialMating = u"Trial Mating"_s,
    .sireLabel = u"Sire (Father)"_s,
    .damLabel = u"Dam (Mother)"_s,
    .chooseParents = u"Choose a sire and a dam to see how inbred their litter would be."_s,
    .litterCoi = u"Inbreeding of the litter (COI)"_s,
    .animalCoi = u"Inbreeding (COI)"_s,
    .allGenerations = u"All generations"_s,
    .fiveGenerations = u"5 generations"_s,
    .completeness = u"Pedigree completeness (5 generations)"_s,
    .relationship = u"Relationship of sire and dam"_s,
    .commonAncestors = u"Common Ancestors"_s,
    .noCommonAncestors = u"The parents have no common ancestors."_s,
    .ancestorsLimited =
        u"Over the last %1 generations only: over all generations the lines are too tangled to follow."_s,
    .details = u"Details"_s,
    .close = u"Close"_s,
    .computing = u"Computing…"_s,
    .printPedigree = u"Print Pedigree"_s,
    .plannedLitterHeading = u"Planned litter: %1 × %2"_s,
    .plannedLitter = u"Planned litter"_s,
    .ownAncestor = u"Cannot be computed: %1 is its own ancestor"_s,
    .pedigreeSavedTo = u"Pedigree saved to: "_s,
    .errorGeneratingPedigree = u"Error generating pedigree: "_s,
    .errorComputing = u"Error computing the inbreeding: "_s,
    .errorOpeningPedigree = u"Error opening pedigree: "_s,
    .errorLoadingAnimal = u"Error loading the animal: "_s,
    .sortByCoi = u"Sort by COI"_s,
    .coiInList = u"COI %1"_s,
};

// Placeholders must keep their numbers in a translation, though they may move within the sentence:
// in ancestorsLimited %1 is the number of generations, and in plannedLitterHeading %1 is the sire
// and %2 the dam. Accented letters stand directly in the literals, so the file has to be saved and
// compiled as UTF-8.
const InbreedingTexts spanish{
    .trialMating = u"Cruce de prueba"_s,
    .sireLabel = u"Padre (semental)"_s,
    .damLabel = u"Madre"_s,
    .chooseParents = u"Elija un padre y una madre para ver la consanguinidad de su camada."_s,
    .litterCoi = u"Consanguinidad de la camada (COI)"_s,
    .animalCoi = u"Consanguinidad (COI)"_s,
    .allGenerations = u"Todas las generaciones"_s,
    .fiveGenerations = u"5 generaciones"_s,
    .completeness = u"Pedigrí completo (5 generaciones)"_s,
    .relationship = u"Parentesco entre padre y madre"_s,
    .commonAncestors = u"Antepasados comunes"_s,
    .noCommonAncestors = u"Los padres no tienen antepasados comunes."_s,
    .ancestorsLimited =
        u"Solo en las últimas %1 generaciones: en todas, las líneas están demasiado entrelazadas para seguirlas."_s,
    .details = u"Detalles"_s,
    .close = u"Cerrar"_s,
    .computing = u"Calculando…"_s,
    .printPedigree = u"Imprimir pedigrí"_s,
    .plannedLitterHeading = u"Camada prevista: %1 × %2"_s,
    .plannedLitter = u"Camada prevista"_s,
    .ownAncestor = u"No se puede calcular: %1 es su propio antepasado"_s,
    .pedigreeSavedTo = u"Pedigrí guardado en: "_s,
    .errorGeneratingPedigree = u"Error al generar el pedigrí: "_s,
    .errorComputing = u"Error al calcular la consanguinidad: "_s,
    .errorOpeningPedigree = u"Error al abrir el pedigrí: "_s,
    .errorLoadingAnimal = u"Error al cargar el animal: "_s,
    .sortByCoi = u"Ordenar por COI"_s,
    .coiInList = u"COI %1"_s,
};

// Word order can put %1 elsewhere than in English, as in ancestorsLimited, where it comes before
// "dernières". The text is therefore one whole sentence per language and not pieces joined around
// a number.
const InbreedingTexts french{
    .trialMating = u"Accouplement test"_s,
    .sireLabel = u"Père"_s,
    .damLabel = u"Mère"_s,
    .chooseParents = u"Choisissez un père et une mère pour voir la consanguinité de leur portée."_s,
    .litterCoi = u"Consanguinité de la portée (COI)"_s,
    .animalCoi = u"Consanguinité (COI)"_s,
    .allGenerations = u"Toutes les générations"_s,
    .fiveGenerations = u"5 générations"_s,
    .completeness = u"Complétude du pedigree (5 générations)"_s,
    .relationship = u"Parenté du père et de la mère"_s,
    .commonAncestors = u"Ancêtres communs"_s,
    .noCommonAncestors = u"Les parents n’ont aucun ancêtre commun."_s,
    .ancestorsLimited =
        u"Sur les %1 dernières générations seulement : sur toutes, les lignées sont trop enchevêtrées pour être suivies."_s,
    .details = u"Détails"_s,
    .close = u"Fermer"_s,
    .computing = u"Calcul en cours…"_s,
    .printPedigree = u"Imprimer le pedigree"_s,
    .plannedLitterHeading = u"Portée prévue : %1 × %2"_s,
    .plannedLitter = u"Portée prévue"_s,
    .ownAncestor = u"Calcul impossible : %1 est son propre ancêtre"_s,
    .pedigreeSavedTo = u"Pedigree enregistré dans : "_s,
    .errorGeneratingPedigree = u"Erreur lors de la création du pedigree : "_s,
    .errorComputing = u"Erreur lors du calcul de la consanguinité : "_s,
    .errorOpeningPedigree = u"Erreur lors de l’ouverture du pedigree : "_s,
    .errorLoadingAnimal = u"Erreur lors du chargement de l’animal : "_s,
    .sortByCoi = u"Trier par COI"_s,
    .coiInList = u"COI %1"_s,
};

// The coefficient is abbreviated IK here, where the other three sets say COI. The abbreviation
// occurs in litterCoi, animalCoi, sortByCoi and coiInList, which have to agree, since they name
// the same figure in different places.
const InbreedingTexts german{
    .trialMating = u"Probeverpaarung"_s,
    .sireLabel = u"Vater"_s,
    .damLabel = u"Mutter"_s,
    .chooseParents = u"Wählen Sie Vater und Mutter, um die Inzucht ihres Wurfs zu sehen."_s,
    .litterCoi = u"Inzucht des Wurfs (IK)"_s,
    .animalCoi = u"Inzuchtkoeffizient (IK)"_s,
    .allGenerations = u"Alle Generationen"_s,
    .fiveGenerations = u"5 Generationen"_s,
    .completeness = u"Vollständigkeit der Ahnentafel (5 Generationen)"_s,
    .relationship = u"Verwandtschaft von Vater und Mutter"_s,
    .commonAncestors = u"Gemeinsame Ahnen"_s,
    .noCommonAncestors = u"Die Eltern haben keine gemeinsamen Ahnen."_s,
    .ancestorsLimited =
        u"Nur über die letzten %1 Generationen: über alle Generationen sind die Linien zu verflochten."_s,
    .details = u"Details"_s,
    .close = u"Schließen"_s,
    .computing = u"Wird berechnet…"_s,
    .printPedigree = u"Ahnentafel drucken"_s,
    .plannedLitterHeading = u"Geplanter Wurf: %1 × %2"_s,
    .plannedLitter = u"Geplanter Wurf"_s,
    .ownAncestor = u"Nicht berechenbar: %1 ist sein eigener Vorfahr"_s,
    .pedigreeSavedTo = u"Ahnentafel gespeichert unter: "_s,
    .errorGeneratingPedigree = u"Fehler beim Erstellen der Ahnentafel: "_s,
    .errorComputing = u"Fehler beim Berechnen der Inzucht: "_s,
    .errorOpeningPedigree = u"Fehler beim Öffnen der Ahnentafel: "_s,
    .errorLoadingAnimal = u"Fehler beim Laden des Tieres: "_s,
    .sortByCoi = u"Nach IK sortieren"_s,
    .coiInList = u"IK %1"_s,
};

} // namespace

// The reference stays valid until the program ends, but it is tied to the language at the time of
// the call: a caller that keeps it across a change of the default QLocale goes on showing the old
// language.
const InbreedingTexts &InbreedingTexts::current()
{
    // The four arguments have the same type, so the compiler would accept them in a wrong order;
    // they must match the parameters of textsForLanguage. Only the language counts, not the
    // country: a default locale of de_AT gives german, while it_IT gives english.
    return textsForLanguage(english, spanish, french, german);
}

// Expects a fraction, not a percentage: 0.125 becomes 12.5 and then "12.50 %" in English, or
// "12,50 %" in German. The value is not clamped, and a very small one rounds to zero: 0.00004 is
// shown as 0.00.
QString percentText(double fraction)
{
    // The no-break space keeps the number and its sign on one line. It is written as an escape
    // because in the source it would look like an ordinary space.
    return QLocale().toString(fraction * 100.0, 'f', 2) + u"\u00a0%"_s;
}
