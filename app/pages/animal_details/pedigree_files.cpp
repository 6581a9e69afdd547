#include "pages/animal_details/pedigree_files.h"

#include "pedigree/pedigree_file.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent>

PedigreeFileError::PedigreeFileError(const QString &message) : m_utf8(message.toUtf8())
{}

QCoro::Task<> makeFolder(QString folder)
{
    // Started outside the co_await: GCC 12 destroys a lambda inside one twice.
    QFuture<void> work = QtConcurrent::run([folder] {
        if (QFileInfo(folder).isDir())
            return;
        if (QFileInfo::exists(folder)) {
            throw PedigreeFileError(
                QStringLiteral("Cannot create the folder \"%1\": a file of that name is in the way")
                    .arg(folder));
        }
        if (!QDir().mkpath(folder))
            throw PedigreeFileError(QStringLiteral("Cannot create the folder \"%1\"").arg(folder));
    });
    co_await work;
}

QCoro::Task<> writeWholeFile(QString path, QByteArray bytes)
{
    QFuture<void> work =
        QtConcurrent::run([path, bytes = std::move(bytes)] { writePedigreeFile(path, bytes); });
    co_await work;
}

QCoro::Task<> removeFileIfPresent(QString path)
{
    QFuture<void> work = QtConcurrent::run([path] {
        QFile file(path);
        if (QFileInfo(path).isFile() && !file.remove()) {
            throw PedigreeFileError(
                QStringLiteral("Cannot delete \"%1\": %2").arg(path, file.errorString()));
        }
    });
    co_await work;
}

QCoro::Task<bool> isExistingFile(QString path)
{
    QFuture<bool> test = QtConcurrent::run([path] { return QFileInfo(path).isFile(); });
    co_return co_await test;
}
