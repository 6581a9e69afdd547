/*
 * Implements Sha256 with Windows' CNG. The hashes share one provider handle, while each Context
 * owns a hash object that the constructor creates, add feeds and hexDigest finishes.
 */
#include "backup/sha256.h"

#include "backup/backup_error.h"

#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <array>
#include <limits>

namespace {

// The system's SHA-256 provider, opened once for the process (a provider handle may be shared
// by threads; each hash has its own object).
BCRYPT_ALG_HANDLE sha256Provider()
{
    // The initializer runs once even when threads race here. A failure is kept as well: after a
    // null handle, each later constructor throws.
    static const BCRYPT_ALG_HANDLE provider = [] {
        BCRYPT_ALG_HANDLE handle = nullptr;
        if (!BCRYPT_SUCCESS(
                BCryptOpenAlgorithmProvider(&handle, BCRYPT_SHA256_ALGORITHM, nullptr, 0))) {
            return BCRYPT_ALG_HANDLE(nullptr);
        }
        return handle;
    }();
    return provider;
}

constexpr ULONG kDigestSize = 32;

} // namespace

struct Sha256::Context
{
    BCRYPT_HASH_HANDLE handle = nullptr;
    // The handle is still null when the constructor throws because no hash could be created;
    // Context is destroyed then too.
    ~Context()
    {
        if (handle != nullptr)
            BCryptDestroyHash(handle);
    }
};

Sha256::Sha256() : _context(std::make_unique<Context>())
{
    const BCRYPT_ALG_HANDLE provider = sha256Provider();
    // Passing no buffer for the hash object leaves it to CNG to allocate and free that memory.
    if (provider == nullptr ||
        !BCRYPT_SUCCESS(BCryptCreateHash(provider, &_context->handle, nullptr, 0, nullptr, 0, 0)))
        throw BackupError(QStringLiteral("SHA-256 is not available"));
}

Sha256::~Sha256() = default;

void Sha256::add(const char *data, qsizetype size)
{
    // The system takes at most 4 GiB a call.
    while (size > 0) {
        // ULONG has 32 bits, so 5 GiB go in two calls: 4 GiB less one byte, then 1 GiB and one
        // byte.
        const auto piece = ULONG(std::min<qsizetype>(size, std::numeric_limits<ULONG>::max()));
        BCryptHashData(_context->handle, reinterpret_cast<PUCHAR>(const_cast<char *>(data)), piece,
                       0);
        data += piece;
        size -= piece;
    }
}

QString Sha256::hexDigest()
{
    // BCryptFinishHash wants a buffer of exactly the digest's length.
    std::array<unsigned char, kDigestSize> digest{};
    BCryptFinishHash(_context->handle, digest.data(), kDigestSize, 0);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(digest.data()), int(digest.size())).toHex());
}
