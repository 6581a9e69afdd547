#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// SHA-256 fed piece by piece: OpenSSL's on Linux, the system's (CNG) on Windows; both use the
// processor's SHA instructions where there are some, so hashing keeps up with copying.
class Sha256
{
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    void add(const char *data, qsizetype size);
    // The digest in lower-case hex; the hash cannot be fed afterwards.
    QString hexDigest();

private:
    struct Context;
    std::unique_ptr<Context> _context;
};

// The SHA-256 of a whole file in lower-case hex and its size; throws BackupError when the file
// cannot be read.
struct FileDigest
{
    QString sha256;
    qint64 size = 0;
};
FileDigest digestOfFile(const QString &path);
