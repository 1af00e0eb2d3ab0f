// The SHA-256 digest, through the system's cryptography (BCrypt on Windows). The tests give
// it a reference implementation of their own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace tx {

using Sha256Digest = std::array<std::uint8_t, 32>;

class Sha256 {
public:
    virtual ~Sha256() = default;
    // Starts a new digest; false when the system cannot make one.
    virtual bool start() = 0;
    virtual bool add(std::span<const std::uint8_t> bytes) = 0;
    // The digest of everything added since start(); none after a failure.
    virtual std::optional<Sha256Digest> finish() = 0;
};

}  // namespace tx
