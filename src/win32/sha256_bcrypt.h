// SHA-256 through the system's cryptography (BCrypt).
#pragma once

#include <windows.h>
#include <bcrypt.h>

#include "platform/digest.h"

namespace tx {

class BcryptSha256 final : public Sha256 {
public:
    BcryptSha256() = default;
    BcryptSha256(const BcryptSha256&) = delete;
    BcryptSha256& operator=(const BcryptSha256&) = delete;
    ~BcryptSha256() override;

    bool start() override;
    bool add(std::span<const std::uint8_t> bytes) override;
    std::optional<Sha256Digest> finish() override;

private:
    void drop_hash();
    BCRYPT_ALG_HANDLE algorithm_ = nullptr;
    BCRYPT_HASH_HANDLE hash_ = nullptr;
};

}  // namespace tx
