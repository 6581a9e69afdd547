/*
 * Reads the animal's pedigree data, renders it to bytes in memory, writes those to a new file and
 * only then removes the file it replaces. A failure in any step before the removal leaves the
 * earlier pedigree in place.
 */
#include "pages/animal_details/pedigree_writing.h"

#include "pages/animal_details/pedigree_files.h"
#include "pages/animal_details/pedigree_output.h"
#include "pedigree/pedigree_assembly.h"
#include "pedigree/pedigree_coi.h"
#include "pedigree/pedigree_document.h"
#include "pedigree/pedigree_file_name.h"
#include "platform/clock.h"

QCoro::Task<QString> writePedigree(DatabaseHelper &database, qint64 animalId, QString name,
                                   std::function<std::optional<QString>()> previous,
                                   PedigreeOptions options,
                                   std::shared_ptr<const InbreedingRegister> inbreeding)
{
    PedigreeData data = co_await assemblePedigree(database, animalId, options.generations);
    // The register is read only when a COI will be printed and the caller passed none.
    if (options.printCoi) {
        if (!inbreeding)
            inbreeding = co_await readInbreeding(database);
        data.coi = coiOf(*inbreeding, animalId);
    }
    const QByteArray document = co_await renderPedigreeDocument(std::move(data), name, options);
    const QString folder = pedigreeFolder();
    co_await makeFolder(folder);
    const QString path = pedigreeFilePath(folder, name, Clock::current().now().toMSecsSinceEpoch());
    co_await writeWholeFile(path, document);
    // Called this late because the answer may change during the waits above. If both paths are
    // equal, deleting would remove the file just written.
    if (const std::optional<QString> replaced = previous();
        replaced && !replaced->isEmpty() && *replaced != path)
        co_await removeFileIfPresent(*replaced);
    co_return path;
}
