#pragma once

#include <QException>
#include <QString>

#include <chrono>
#include <functional>

// Where photos are kept: a copy of each chosen image in the folder "animal_images" under the
// user's documents folder, named by the time it was made.

inline constexpr char photoFolderName[] = "animal_images";

// Reads the time since 1970-01-01 00:00 UTC; the copies are named by it.
using PhotoClock = std::function<std::chrono::system_clock::time_point()>;

// The name of a copy: milliseconds from one reading of the clock, "_", microseconds from a
// second reading, and the extension of the source.
struct PhotoCopyName
{
    qint64 milliseconds = 0;
    qint64 microseconds = 0;
    QString extension;

    static PhotoCopyName forSource(const QString &source, const PhotoClock &clock);
    QString fileName() const;
};

// From the last "." of the file's own name to its end, as written; empty without a dot or when
// the only dot starts the name (".profile").
QString sourceExtension(const QString &source);

// A step of keeping a photo that failed, in words for the user.
class PhotoStorageError final : public QException
{
public:
    explicit PhotoStorageError(QString message);

    void raise() const override { throw *this; }
    PhotoStorageError *clone() const override { return new PhotoStorageError(*this); }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QByteArray m_what;
};

// Copies source byte for byte into the photo folder under documentsFolder, creating the folder
// with its parents when missing, and yields the copy's full path in the system's separators.
// Blocks until the copy is complete, so it runs off the UI thread. An existing file is never
// overwritten: when the name is taken (two copies within one microsecond), the microseconds
// count on until a free name is found. Throws PhotoStorageError.
QString copyIntoPhotoFolder(const QString &source, const QString &documentsFolder,
                            PhotoCopyName name);
