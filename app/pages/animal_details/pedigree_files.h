#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QException>
#include <QString>

// The file operations of saving and opening a pedigree. Each runs on a worker thread, so a slow
// disk or a network folder never stalls the window, and resumes on the caller's thread.

// Why a file operation failed, in words for the user. A QException, so it crosses from the
// worker thread as itself.
class PedigreeFileError final : public QException
{
public:
    explicit PedigreeFileError(const QString &message);

    const char *what() const noexcept override { return m_utf8.constData(); }
    void raise() const override { throw *this; }
    PedigreeFileError *clone() const override { return new PedigreeFileError(*this); }

private:
    QByteArray m_utf8;
};

// Creates `folder` with any missing parents unless it exists.
QCoro::Task<> makeFolder(QString folder);

// Replaces the file at `path` with `bytes` as a whole: a failed write leaves neither part of the
// new content nor a changed earlier file behind.
QCoro::Task<> writeWholeFile(QString path, QByteArray bytes);

// Deletes the file at `path` if there is one.
QCoro::Task<> removeFileIfPresent(QString path);

QCoro::Task<bool> isExistingFile(QString path);
