#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vorn {

class Buffer;

constexpr size_t MD5DigestLength = 16;
constexpr size_t MD5BlockLength = 64;

using MD5Digest = std::array<uint8_t, MD5DigestLength>;

// The running state of one MD5 computation (RFC 1321).
struct MD5Context {
    // Bytes processed so far, as a 64-bit count split in two words.
    uint32_t countLow = 0;
    uint32_t countHigh = 0;
    std::array<uint32_t, 4> state {};
    // The partial block waiting for more input: countLow % 64 bytes of it are used.
    std::array<uint8_t, MD5BlockLength> block {};
};

// HMAC-MD5 (RFC 2104): the inner hash runs in md5; the pads are kept for the outer hash.
struct HMACMD5Context {
    MD5Context md5;
    std::array<uint8_t, MD5BlockLength> innerPad {};
    std::array<uint8_t, MD5BlockLength> outerPad {};
};

void MD5Init(MD5Context& context);
// Feeds length bytes; nothing for a length of 0 or less. bytes may be null only then.
void MD5Update(MD5Context& context, const uint8_t* bytes, int64_t length);
// Pads, writes the digest and leaves the context finished (start again with MD5Init).
void MD5Final(MD5Context& context, MD5Digest& digest);
// One compression of a 64-byte block into the chaining words.
void MD5Transform(const uint8_t* block, MD5Context& context);

// A key longer than 64 bytes is hashed first, as RFC 2104 asks; a length of 0 or less is the
// empty key.
void HMACMD5Init(HMACMD5Context& context, const uint8_t* key, int64_t keyLength);
void HMACMD5Update(HMACMD5Context& context, const uint8_t* bytes, int64_t length);
void HMACMD5Final(HMACMD5Context& context, MD5Digest& digest);
void HMACMD5(const uint8_t* key, int64_t keyLength, const uint8_t* bytes, int64_t length, MD5Digest& digest);

// HMAC-MD5 of the bytes with the program's signing key (see SigningKey.h).
void SignData(const uint8_t* bytes, int64_t length, MD5Digest& digest);
// A Buffer holding the 16 signing digest bytes of data; an empty Buffer for empty data.
Buffer MakeDigestBuffer(const std::vector<uint8_t>& data);

// Compares count bytes in a time that depends on count only, so that a forged digest cannot
// be found byte by byte from how long a refusal takes.
[[nodiscard]] bool ConstantTimeEqual(const uint8_t* a, const uint8_t* b, size_t count);

// Overwrites the bytes in a way the compiler may not drop, for keys and what was made from them.
void SecureZero(void* bytes, size_t count);

} // namespace Vorn
