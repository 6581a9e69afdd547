/*
 * Reads and writes whole files for tests: an unreadable file gives empty bytes, while a failed or
 * short write throws.
 */
#include "file_contents.h"

#include <QFile>

#include <stdexcept>

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}
