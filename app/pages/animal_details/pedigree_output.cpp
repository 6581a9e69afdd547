/*
 * Both functions fetch a platform service that may be null and turn its absence into an exception,
 * so callers handle one kind of failure.
 */
#include "pages/animal_details/pedigree_output.h"

#include "pages/animal_details/pedigree_files.h"
#include "platform/file_opener.h"
#include "platform/platform_services.h"
#include "platform/standard_folders.h"

#include <stdexcept>

QString pedigreeFolder()
{
    StandardFolders *folders = PlatformServices::standardFolders();
    const QString documents = folders ? folders->documentsFolder() : QString();
    // Covers a missing service as well; without this test the result would be "/pedigrees", a
    // folder at the root.
    if (documents.isEmpty())
        throw PedigreeFileError(QStringLiteral("The documents folder could not be found"));
    return documents + QStringLiteral("/pedigrees");
}

QCoro::Task<> openWithSystem(QString path)
{
    FileOpener *opener = PlatformServices::fileOpener();
    if (!opener)
        throw std::runtime_error("This system offers no program to open files with");
    co_await opener->openFile(path);
}
