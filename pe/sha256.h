// SHA-256 (FIPS 180-4), fed in pieces: what an Authenticode signature
// records of a Windows file, recomputed to tell whether the file changed
// after it was signed.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::size_t sha256Size = 32;

struct Sha256 {
    std::uint32_t state[8];
    std::uint64_t length;  // bytes fed so far
    unsigned char block[64];
    std::size_t used;  // bytes of block waiting for the rest of it
};

void sha256Start(Sha256& hash);
void sha256Add(Sha256& hash, const void* data, std::size_t length);
// The digest of everything added; hash is spent afterwards.
void sha256Finish(Sha256& hash, unsigned char (&digest)[sha256Size]);
