/*
 * Computes MD5 digests and HMAC-MD5 keyed digests over byte ranges, with helpers to compare
 * digests and wipe memory. Both follow the order Init, any number of Updates, Final; Final wipes
 * the context, so it needs a new Init before reuse. MD5Update hashes whole 64-byte blocks and
 * parks the remainder in the context, whose byte count also tells how full that block is. The HMAC
 * functions run two MD5 passes over this, and SignData and MakeDigestBuffer apply them with the
 * key from GetSigningKey.
 */
#include "VornAppFramework/resources/MD5.h"

#include "VornAppFramework/resources/Buffer.h"
#include "VornAppFramework/resources/SigningKey.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace Vorn {

namespace {

// Per-round shift amounts and the sine-derived constants of RFC 1321, section 3.4.
constexpr std::array<uint32_t, 64> Shifts = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21,
};

constexpr std::array<uint32_t, 64> SineTable = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// The count must lie between 1 and 31, because a count of 0 would shift right by 32, which is
// undefined. The Shifts table stays between 4 and 23.
uint32_t RotateLeft(uint32_t value, uint32_t count)
{
    return (value << count) | (value >> (32 - count));
}

// Built byte by byte, so neither alignment nor host byte order matters: 01 02 03 04 gives
// 0x04030201.
uint32_t LoadLittleEndian32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8
        | static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void StoreLittleEndian32(uint32_t value, uint8_t* bytes)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Joins the two halves so that a carry reaches countHigh: countLow 0xFFFFFFF0 plus 0x20 leaves
// countLow 0x10 and raises countHigh by one.
void AddToCount(MD5Context& context, uint64_t byteCount)
{
    const uint64_t total = ((static_cast<uint64_t>(context.countHigh) << 32) | context.countLow) + byteCount;
    context.countLow = static_cast<uint32_t>(total);
    context.countHigh = static_cast<uint32_t>(total >> 32);
}

} // namespace

void MD5Init(MD5Context& context)
{
    context.countLow = 0;
    context.countHigh = 0;
    context.state = { 0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476 };
    context.block.fill(0);
}

// Mixes exactly 64 bytes at block into the state. It leaves the byte count alone, which is
// MD5Update's task.
void MD5Transform(const uint8_t* block, MD5Context& context)
{
    std::array<uint32_t, 16> words {};
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = LoadLittleEndian32(block + 4 * i);

    uint32_t a = context.state[0];
    uint32_t b = context.state[1];
    uint32_t c = context.state[2];
    uint32_t d = context.state[3];
    for (uint32_t step = 0; step < 64; ++step) {
        uint32_t mixed = 0;
        uint32_t wordIndex = 0;
        // Each run of 16 steps has its own mixing function and its own order of visiting the
        // words. Step 17 falls in case 1 and uses word (5 * 17 + 1) % 16 = 6 with a shift of 9.
        switch (step / 16) {
        case 0:
            mixed = (b & c) | (~b & d);
            wordIndex = step;
            break;
        case 1:
            mixed = (d & b) | (~d & c);
            wordIndex = (5 * step + 1) % 16;
            break;
        case 2:
            mixed = b ^ c ^ d;
            wordIndex = (3 * step + 5) % 16;
            break;
        default:
            mixed = c ^ (b | ~d);
            wordIndex = (7 * step) % 16;
            break;
        }
        const uint32_t rotated = RotateLeft(a + mixed + SineTable[step] + words[wordIndex], Shifts[step]);
        // The order matters: each value moves on before it is overwritten, and b is changed last,
        // after c has received its old value.
        a = d;
        d = c;
        c = b;
        b += rotated;
    }
    // Adding to the previous state instead of replacing it chains each block to those before it.
    context.state[0] += a;
    context.state[1] += b;
    context.state[2] += c;
    context.state[3] += d;
}

void MD5Update(MD5Context& context, const uint8_t* bytes, int64_t length)
{
    // An empty or negative length changes nothing, and bytes is not read, so it may be null then.
    if (length <= 0)
        return;
    auto remaining = static_cast<uint64_t>(length);
    // Must be read before AddToCount, which changes the count it comes from. With 60 bytes parked
    // and 70 arriving, 4 complete the block, 64 are hashed directly and 2 are parked.
    size_t used = context.countLow % MD5BlockLength;
    AddToCount(context, remaining);

    if (used != 0) {
        const size_t take = static_cast<size_t>(std::min<uint64_t>(remaining, MD5BlockLength - used));
        std::memcpy(context.block.data() + used, bytes, take);
        bytes += take;
        remaining -= take;
        used += take;
        // The block is still not full, so its bytes wait for the next call.
        if (used < MD5BlockLength)
            return;
        MD5Transform(context.block.data(), context);
    }
    // Full blocks are hashed straight from the caller's memory, without passing through
    // context.block.
    for (; remaining >= MD5BlockLength; remaining -= MD5BlockLength, bytes += MD5BlockLength)
        MD5Transform(bytes, context);
    if (remaining > 0)
        std::memcpy(context.block.data(), bytes, static_cast<size_t>(remaining));
}

void MD5Final(MD5Context& context, MD5Digest& digest)
{
    // Taken before any padding, because the padding goes through MD5Update and raises the count as
    // well.
    const uint64_t bitCount = ((static_cast<uint64_t>(context.countHigh) << 32) | context.countLow) * 8;
    std::array<uint8_t, 8> lengthBytes {};
    for (size_t i = 0; i < lengthBytes.size(); ++i)
        lengthBytes[i] = static_cast<uint8_t>(bitCount >> (8 * i));

    // One 0x80 byte, then zeros up to 56 bytes modulo 64, then the bit length.
    const size_t used = context.countLow % MD5BlockLength;
    // Leaves exactly 8 bytes for the length. With 3 bytes used the padding is 53; with 60 used the
    // length no longer fits in this block, so 60 bytes of padding carry it into the next one.
    const size_t padLength = used < 56 ? 56 - used : 120 - used;
    std::array<uint8_t, MD5BlockLength + 8> padding {};
    padding[0] = 0x80;
    MD5Update(context, padding.data(), static_cast<int64_t>(padLength));
    // Brings the total to a multiple of 64, so this call runs the last transform and the state is
    // final.
    MD5Update(context, lengthBytes.data(), static_cast<int64_t>(lengthBytes.size()));

    for (size_t i = 0; i < context.state.size(); ++i)
        StoreLittleEndian32(context.state[i], digest.data() + 4 * i);
    SecureZero(&context, sizeof(context));
}

void HMACMD5Init(HMACMD5Context& context, const uint8_t* key, int64_t keyLength)
{
    // A long key is replaced by its MD5 digest (RFC 2104, section 2).
    MD5Digest hashedKey {};
    // A key of exactly 64 bytes is still used as it is.
    if (keyLength > static_cast<int64_t>(MD5BlockLength)) {
        MD5Context keyHash;
        MD5Init(keyHash);
        MD5Update(keyHash, key, keyLength);
        MD5Final(keyHash, hashedKey);
        key = hashedKey.data();
        keyLength = static_cast<int64_t>(hashedKey.size());
    }

    // Filling the pads first has the same effect as extending a short key with zeros: bytes past
    // the key keep the plain constant. A key byte 0x41 gives 0x77 in the inner pad and 0x1d in the
    // outer.
    context.innerPad.fill(0x36);
    context.outerPad.fill(0x5c);
    for (int64_t i = 0; i < keyLength; ++i) {
        context.innerPad[static_cast<size_t>(i)] ^= key[i];
        context.outerPad[static_cast<size_t>(i)] ^= key[i];
    }
    // Only possible after the loop, since key may point into hashedKey until then.
    SecureZero(hashedKey.data(), hashedKey.size());

    // The inner hash begins with the key pad, so HMACMD5Update has nothing but message bytes to
    // add.
    MD5Init(context.md5);
    MD5Update(context.md5, context.innerPad.data(), static_cast<int64_t>(context.innerPad.size()));
}

void HMACMD5Update(HMACMD5Context& context, const uint8_t* bytes, int64_t length)
{
    MD5Update(context.md5, bytes, length);
}

void HMACMD5Final(HMACMD5Context& context, MD5Digest& digest)
{
    MD5Digest innerDigest {};
    // This wipes context.md5, so it is initialised again for the outer pass, which hashes the
    // outer pad followed by the inner digest.
    MD5Final(context.md5, innerDigest);
    MD5Init(context.md5);
    MD5Update(context.md5, context.outerPad.data(), static_cast<int64_t>(context.outerPad.size()));
    MD5Update(context.md5, innerDigest.data(), static_cast<int64_t>(innerDigest.size()));
    MD5Final(context.md5, digest);
    SecureZero(innerDigest.data(), innerDigest.size());
    // The pads are the key XORed with known constants, so they are wiped along with the hash
    // state.
    SecureZero(&context, sizeof(context));
}

void HMACMD5(const uint8_t* key, int64_t keyLength, const uint8_t* bytes, int64_t length, MD5Digest& digest)
{
    HMACMD5Context context;
    HMACMD5Init(context, key, keyLength);
    HMACMD5Update(context, bytes, length);
    HMACMD5Final(context, digest);
}

void SignData(const uint8_t* bytes, int64_t length, MD5Digest& digest)
{
    SigningKey key = GetSigningKey();
    HMACMD5(key.data(), static_cast<int64_t>(key.size()), bytes, length, digest);
    // The key bytes are overwritten as soon as the digest has been made.
    SecureZero(key.data(), key.size());
}

Buffer MakeDigestBuffer(const std::vector<uint8_t>& data)
{
    Buffer result;
    // Empty data gives an empty buffer, not the digest of an empty message.
    if (data.empty())
        return result;
    MD5Digest digest {};
    SignData(data.data(), static_cast<int64_t>(data.size()), digest);
    result.WriteBytes(digest.data(), static_cast<int>(digest.size()));
    return result;
}

// Both ranges must hold count bytes, so differing lengths have to be ruled out by the caller. A
// count of 0 compares equal.
bool ConstantTimeEqual(const uint8_t* a, const uint8_t* b, size_t count)
{
    // Every byte is visited and the differences are gathered without a branch on them.
    uint32_t difference = 0;
    for (size_t i = 0; i < count; ++i)
        difference |= static_cast<uint32_t>(a[i] ^ b[i]);
    // Through a volatile so the compiler cannot turn the loop back into an early exit.
    volatile uint32_t result = difference;
    return result == 0;
}

// Writing through a volatile pointer keeps the compiler from dropping the stores when the memory
// is not read again, as with a context about to go out of scope.
void SecureZero(void* bytes, size_t count)
{
    volatile auto* cursor = static_cast<volatile uint8_t*>(bytes);
    for (size_t i = 0; i < count; ++i)
        cursor[i] = 0;
}

} // namespace Vorn
