/*
 * Implements Sha256 with OpenSSL's EVP functions: the constructor prepares a digest context, add
 * feeds it, and hexDigest finishes it.
 */
#include "backup/sha256.h"

#include "backup/backup_error.h"

#include <openssl/evp.h>

struct Sha256::Context
{
    struct Free
    {
        void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> handle{EVP_MD_CTX_new()};
};

Sha256::Sha256() : _context(std::make_unique<Context>())
{
    if (!_context->handle || EVP_DigestInit_ex(_context->handle.get(), EVP_sha256(), nullptr) != 1)
        throw BackupError(QStringLiteral("SHA-256 is not available"));
}

// Defined here because unique_ptr needs the complete Context to delete it.
Sha256::~Sha256() = default;

void Sha256::add(const char *data, qsizetype size)
{
    EVP_DigestUpdate(_context->handle.get(), data, size_t(size));
}

QString Sha256::hexDigest()
{
    // The buffer fits the longest digest OpenSSL has; length tells the part used, 32 bytes for
    // SHA-256 and so 64 hex digits.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(_context->handle.get(), digest, &length);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(digest), int(length)).toHex());
}
