/*
 * Copies a chosen image into the photo folder under a name that no file there has yet. The name is
 * made first, from the clock and the source; the copy then goes through folder, source, target and
 * bytes in that order, and a step that fails ends it with a PhotoStorageError. The target is
 * created only once the source is open, so a source that cannot be read from the start leaves no
 * file behind.
 */
#include "pages/animal_details/photo_storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

constexpr qint64 copyChunk = 1 << 20;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Opens a file of that name only if none exists yet, so a copy never replaces another.
// Nothing when the name is taken.
std::unique_ptr<QFile> createNew(const QString &path)
{
    auto file = std::make_unique<QFile>(path);
    // NewOnly checks for the file and creates it in one step, so two copies running at once cannot
    // both get the name.
    if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return file;
    // Tells a taken name, which the caller answers with the next one, from a real failure such as
    // a folder without write access, on which the caller's loop would never end.
    if (QFileInfo::exists(path))
        return nullptr;
    throw PhotoStorageError(QStringLiteral("the photo cannot be written to %1 (%2)")
                                .arg(shown(path), file->errorString()));
}

} // namespace

PhotoCopyName PhotoCopyName::forSource(const QString &source, const PhotoClock &clock)
{
    namespace chrono = std::chrono;
    const auto first = clock();
    const auto second = clock();
    return {chrono::duration_cast<chrono::milliseconds>(first.time_since_epoch()).count(),
            chrono::duration_cast<chrono::microseconds>(second.time_since_epoch()).count(),
            sourceExtension(source)};
}

QString PhotoCopyName::fileName() const
{
    return QString::number(milliseconds) + QLatin1Char('_') + QString::number(microseconds) +
           extension;
}

QString sourceExtension(const QString &source)
{
    const QString name = QFileInfo(source).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Covers both no dot (-1) and a leading dot (0); "cat.tar.gz" gives ".gz".
    return dot <= 0 ? QString() : name.mid(dot);
}

PhotoStorageError::PhotoStorageError(QString message) : m_what(message.toUtf8())
{}

QString copyIntoPhotoFolder(const QString &source, const QString &documentsFolder,
                            PhotoCopyName name)
{
    if (documentsFolder.isEmpty())
        throw PhotoStorageError(QStringLiteral("the documents folder cannot be found"));
    const QString folder = QDir(documentsFolder).filePath(QLatin1String(photoFolderName));
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        throw PhotoStorageError(
            QStringLiteral("the folder %1 cannot be created").arg(shown(folder)));

    const QFileInfo sourceInfo(source);
    if (!sourceInfo.exists())
        throw PhotoStorageError(QStringLiteral("%1 no longer exists").arg(shown(source)));
    if (sourceInfo.isDir())
        throw PhotoStorageError(QStringLiteral("%1 is a folder, not an image").arg(shown(source)));
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        throw PhotoStorageError(
            QStringLiteral("%1 cannot be read (%2)").arg(shown(source), input.errorString()));

    QString target = QDir(folder).filePath(name.fileName());
    std::unique_ptr<QFile> output = createNew(target);
    while (!output) {
        // Only the second number moves, so "5_5000.jpg" is followed by "5_5001.jpg"; name is this
        // call's own copy.
        ++name.microseconds;
        target = QDir(folder).filePath(name.fileName());
        output = createNew(target);
    }

    const auto writeFailure = [&] {
        return QStringLiteral("the photo cannot be written to %1 (%2)")
            .arg(shown(target), output->errorString());
    };
    QString failure;
    while (failure.isEmpty()) {
        const QByteArray chunk = input.read(copyChunk);
        // An empty read means either the end or a failure, and only error() tells them apart; an
        // empty source therefore gives an empty copy.
        if (chunk.isEmpty()) {
            if (input.error() != QFileDevice::NoError)
                failure = QStringLiteral("%1 cannot be read (%2)")
                              .arg(shown(source), input.errorString());
            break;
        }
        if (output->write(chunk) != chunk.size())
            failure = writeFailure();
    }
    // QFile buffers what it is given, so a full disk may show only here or on closing, after
    // write() has accepted the bytes.
    if (failure.isEmpty() && !output->flush())
        failure = writeFailure();
    output->close();
    if (failure.isEmpty() && output->error() != QFileDevice::NoError)
        failure = writeFailure();
    if (!failure.isEmpty()) {
        // A partial copy would show as a broken photo and is nobody's.
        output->remove();
        throw PhotoStorageError(failure);
    }
    return shown(target);
}
