/*
 * Each function packs its blocking work into a lambda and returns the task that offThread gives
 * for it. The lambdas capture by value, because the parameters are gone once the function has
 * returned.
 */
#include "pages/animal_details/pedigree_files.h"

#include "database/off_thread.h"
#include "pedigree/pedigree_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Stored as UTF-8 because what() hands out a pointer that must stay valid as long as the
// exception.
PedigreeFileError::PedigreeFileError(const QString &message) : m_utf8(message.toUtf8())
{}

QCoro::Task<> makeFolder(QString folder)
{
    return offThread([folder] {
        if (QFileInfo(folder).isDir())
            return;
        // Checked apart from mkpath so that the user learns the actual cause.
        if (QFileInfo::exists(folder)) {
            throw PedigreeFileError(
                QStringLiteral("Cannot create the folder \"%1\": a file of that name is in the way")
                    .arg(folder));
        }
        if (!QDir().mkpath(folder))
            throw PedigreeFileError(QStringLiteral("Cannot create the folder \"%1\"").arg(folder));
    });
}

QCoro::Task<> writeWholeFile(QString path, QByteArray bytes)
{
    return offThread([path, bytes = std::move(bytes)] { writePedigreeFile(path, bytes); });
}

QCoro::Task<> removeFileIfPresent(QString path)
{
    return offThread([path] {
        QFile file(path);
        // A missing file, or a folder at that path, passes without an error.
        if (QFileInfo(path).isFile() && !file.remove()) {
            throw PedigreeFileError(
                QStringLiteral("Cannot delete \"%1\": %2").arg(path, file.errorString()));
        }
    });
}

QCoro::Task<bool> isExistingFile(QString path)
{
    return offThread([path] { return QFileInfo(path).isFile(); });
}
