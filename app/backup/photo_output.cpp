/*
 * Supplies the default PhotoOutput, which creates plain files on disk; one stateless object serves
 * all callers.
 */
#include "backup/photo_output.h"

#include "backup/backup_error.h"

#include <QFile>

namespace {

class FileOutput final : public PhotoOutput
{
public:
    std::unique_ptr<QIODevice> create(const QString &path) override
    {
        auto file = std::make_unique<QFile>(path);
        // NewOnly makes creating the file and refusing an existing one a single step, so no
        // separate check is needed.
        if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            throw BackupError(
                QStringLiteral("cannot write the photo %1: %2").arg(path, file->errorString()));
        }
        return file;
    }
};

} // namespace

PhotoOutput &PhotoOutput::files()
{
    static FileOutput output;
    return output;
}
