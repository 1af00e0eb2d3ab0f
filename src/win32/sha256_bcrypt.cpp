#include "win32/sha256_bcrypt.h"

namespace tx {
namespace {

bool succeeded(NTSTATUS status) { return status >= 0; }

}  // namespace

BcryptSha256::~BcryptSha256() {
    drop_hash();
    if (algorithm_ != nullptr) BCryptCloseAlgorithmProvider(algorithm_, 0);
}

void BcryptSha256::drop_hash() {
    if (hash_ != nullptr) BCryptDestroyHash(hash_);
    hash_ = nullptr;
}

bool BcryptSha256::start() {
    drop_hash();
    if (algorithm_ == nullptr && !succeeded(BCryptOpenAlgorithmProvider(&algorithm_, BCRYPT_SHA256_ALGORITHM, nullptr, 0))) {
        algorithm_ = nullptr;
        return false;
    }
    if (!succeeded(BCryptCreateHash(algorithm_, &hash_, nullptr, 0, nullptr, 0, 0))) {
        hash_ = nullptr;
        return false;
    }
    return true;
}

bool BcryptSha256::add(std::span<const std::uint8_t> bytes) {
    if (hash_ == nullptr) return false;
    while (!bytes.empty()) {
        const ULONG n = bytes.size() > 0x40000000u ? 0x40000000u : static_cast<ULONG>(bytes.size());
        if (!succeeded(BCryptHashData(hash_, const_cast<PUCHAR>(bytes.data()), n, 0))) {
            drop_hash();
            return false;
        }
        bytes = bytes.subspan(n);
    }
    return true;
}

std::optional<Sha256Digest> BcryptSha256::finish() {
    if (hash_ == nullptr) return std::nullopt;
    Sha256Digest digest{};
    const bool ok = succeeded(BCryptFinishHash(hash_, digest.data(), static_cast<ULONG>(digest.size()), 0));
    drop_hash();
    if (!ok) return std::nullopt;
    return digest;
}

}  // namespace tx
