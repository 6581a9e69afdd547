/*
 * Reads both parents, assembles and renders the pedigree of their planned litter and writes it to
 * a file whose path it yields. The steps run strictly one after another, and the first exception
 * ends the work. Since the file is written last, a missing parent or a failed rendering leaves no
 * document behind.
 */
#include "pages/trial_mating/planned_litter_pedigree.h"

#include "database/database_helper.h"
#include "l10n/inbreeding_texts.h"
#include "pedigree/pedigree_file_name.h"
#include "pages/animal_details/pedigree_files.h"
#include "pages/animal_details/pedigree_output.h"
#include "pedigree/pedigree_document.h"
#include "pedigree/pedigree_error.h"
#include "pedigree/pedigree_preferences.h"
#include "pedigree/planned_litter_assembly.h"
#include "platform/clock.h"

using namespace Qt::StringLiterals;

QCoro::Task<QString> writePlannedLitterPedigree(DatabaseHelper &database, qint64 sireId,
                                                qint64 damId)
{
    const InbreedingTexts &texts = InbreedingTexts::current();
    // The ids may come from a page opened some time ago, so each parent is read again; one deleted
    // since then stops the work here.
    const std::optional<Animal> sire = co_await database.animal(sireId);
    if (!sire)
        throw PedigreeError(u"The sire is no longer in the register"_s);
    const std::optional<Animal> dam = co_await database.animal(damId);
    if (!dam)
        throw PedigreeError(u"The dam is no longer in the register"_s);

    const QString heading = texts.plannedLitterHeading.arg(sire->name, dam->name);
    // Laid out as the breeder's settings lay out every pedigree.
    const PedigreeOptions options = currentPedigreeOptions();
    PedigreeData data = co_await assemblePlannedLitter(database, sireId, damId,
                                                       texts.plannedLitter, options.generations);
    const QByteArray document =
        co_await renderPedigreeDocument(std::move(data), heading, options);
    const QString folder = pedigreeFolder();
    co_await makeFolder(folder);
    // "×" is not in every file system's or viewer's favour; the name says "x".
    const QString name = texts.plannedLitter + u' ' + sire->name + u" x "_s + dam->name;
    // The current time in milliseconds goes into the path as well, so the same pair can be printed
    // again under another name.
    const QString path = pedigreeFilePath(folder, name, Clock::current().now().toMSecsSinceEpoch());
    co_await writeWholeFile(path, document);
    co_return path;
}
