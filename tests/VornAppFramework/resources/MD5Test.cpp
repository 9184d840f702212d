/*
 * Checks MD5, HMAC-MD5, the byte comparison and the choice of signing key, mostly by comparing
 * digests as hex text. Small helpers turn strings into pointer and length, run one whole
 * calculation and format the result. The hash tests use known digests and then show that cutting
 * the input differently changes nothing. SignData takes no key argument but finds it through the
 * settings, so the signing tests first set up a store or a settings file, then compare with an
 * HMAC made under the key they expect.
 */
#include "VornAppFramework/resources/MD5.h"

#include "VornAppFramework/resources/Buffer.h"
#include "VornAppFramework/resources/SigningKey.h"
#include "host/fs/Fs.h"
#include "host/settings/Settings.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace Vorn {
namespace {

// Two lower-case digits per byte, zero-padded: 0x0c must give "0c", or the text would be shorter
// than the 32 digits it is compared with.
std::string Hex(const MD5Digest& digest)
{
    std::string text;
    for (const uint8_t byte : digest) {
        char pair[3] = {};
        std::snprintf(pair, sizeof(pair), "%02x", byte);
        text += pair;
    }
    return text;
}

// The pointer refers to the string's own storage and is valid only while that string lives. With a
// literal argument, the temporary string lasts until the end of the full expression, which is
// enough for a call that does not keep the pointer.
const uint8_t* BytesOf(const std::string& text)
{
    return reinterpret_cast<const uint8_t*>(text.data());
}

// Lengths are passed apart from the bytes, so messages and keys may contain zero bytes.
int64_t Length(const std::string& text)
{
    return static_cast<int64_t>(text.size());
}

// The full sequence for one message: Init, one Update, Final. The other MD5 tests vary the Update
// step and compare with this result or a known digest.
std::string MD5Hex(const std::string& message)
{
    MD5Context context;
    MD5Init(context);
    MD5Update(context, BytesOf(message), Length(message));
    MD5Digest digest {};
    MD5Final(context, digest);
    return Hex(digest);
}

std::string HMACHex(const std::string& key, const std::string& message)
{
    MD5Digest digest {};
    HMACMD5(BytesOf(key), Length(key), BytesOf(message), Length(message), digest);
    return Hex(digest);
}

// The result depends on the settings in force at the moment of the call, so a store must be
// installed before it.
std::string SignHex(const std::string& message)
{
    MD5Digest digest {};
    SignData(BytesOf(message), Length(message), digest);
    return Hex(digest);
}

// The MD5 rows leave key empty and do not use it; the HMAC rows fill in both inputs.
struct DigestRow {
    const char* name;
    std::string key;
    std::string message;
    const char* digest;
};

// Padding adds at least one marker byte and eight length bytes. 55 + 9 = 64 still fits one block,
// while 56 + 9 = 65 spills into a second; 119 and 120 repeat that edge one block later.
TEST(MD5, Rfc1321TestSuiteAndPaddingBoundaries)
{
    static const DigestRow rows[] = {
        { "empty", "", "", "d41d8cd98f00b204e9800998ecf8427e" },
        { "a", "", "a", "0cc175b9c0f1b6a831c399e269772661" },
        { "abc", "", "abc", "900150983cd24fb0d6963f7d28e17f72" },
        { "message digest", "", "message digest", "f96b697d7cb7938d525a2f31aaf161d0" },
        { "alphabet", "", "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b" },
        { "alphanumerics", "", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
          "d174ab98d277d9f5a5611c2c9f419d9f" },
        { "eight times 1..0", "", "1234567890123456789012345678901234567890123456789012345678901234567890123456789"
                                  "0",
          "57edf4a22be3c955ac49da2e2107b67a" },
        // The last lengths that pad in the same block, the first that need another, whole blocks.
        { "55", "", std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65" },
        { "56", "", std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218" },
        { "63", "", std::string(63, 'a'), "b06521f39153d618550606be297466d5" },
        { "64", "", std::string(64, 'a'), "014842d480b571495a4a0363793f7367" },
        { "65", "", std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435" },
        { "119", "", std::string(119, 'a'), "8a7bd0732ed6a28ce75f6dabc90e1613" },
        { "120", "", std::string(120, 'a'), "5f61c0ccad4cac44c75ff505e1f1e537" },
        { "128", "", std::string(128, 'a'), "e510683b3f5ffe4093d021808bc6ff70" },
    };
    for (const DigestRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(MD5Hex(row.message), row.digest);
    }
}

TEST(MD5, UpdateSplitAtAnyPointGivesTheSameDigest)
{
    // 200 bytes make three full blocks and 8 bytes over. Stepping by 7 modulo 256 gives no value
    // twice in this range, so bytes that are lost, repeated or swapped alter the input.
    std::string message;
    for (int i = 0; i < 200; ++i)
        message += static_cast<char>(i * 7 + 3);
    const std::string whole = MD5Hex(message);

    // Both ends are included. At first = 0 the updates are 0, 100 and 100 bytes; at 200 the last
    // two are empty. At first = 10 they are 10, 95 and 95: the second fills the block begun by the
    // first and leaves 41 bytes waiting.
    for (size_t first = 0; first <= message.size(); ++first) {
        // Two cuts, so that a partial block is both filled up and left over.
        const size_t second = first + (message.size() - first) / 2;
        MD5Context context;
        MD5Init(context);
        MD5Update(context, BytesOf(message), static_cast<int64_t>(first));
        MD5Update(context, BytesOf(message) + first, static_cast<int64_t>(second - first));
        MD5Update(context, BytesOf(message) + second, static_cast<int64_t>(message.size() - second));
        MD5Digest digest {};
        MD5Final(context, digest);
        ASSERT_EQ(Hex(digest), whole) << "cuts at " << first << " and " << second;
    }

    // No single update holds a whole block here, so every block has to be gathered from buffered
    // bytes.
    MD5Context byteByByte;
    MD5Init(byteByByte);
    for (size_t i = 0; i < message.size(); ++i)
        MD5Update(byteByByte, BytesOf(message) + i, 1);
    MD5Digest digest {};
    MD5Final(byteByByte, digest);
    EXPECT_EQ(Hex(digest), whole);
}

// The skipped calls come before the real one, so a change they made to the buffered bytes or the
// running length would show in the digest of "abc". The null pointer is passed with length zero.
TEST(MD5, UpdateOfZeroOrNegativeLengthFeedsNothing)
{
    MD5Context context;
    MD5Init(context);
    MD5Update(context, BytesOf("abc"), 0);
    MD5Update(context, BytesOf("abc"), -5);
    MD5Update(context, nullptr, 0);
    MD5Update(context, BytesOf("abc"), 3);
    MD5Digest digest {};
    MD5Final(context, digest);
    EXPECT_EQ(Hex(digest), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(HMACMD5, Rfc2202TestCases)
{
    std::string key4;
    for (char byte = 1; byte <= 25; ++byte)
        key4 += byte;
    // Built byte by byte because it begins with a zero byte, where a string made from a plain
    // literal would end. '@' is 64, so key65 simply continues the sequence.
    std::string key64;
    for (int byte = 0; byte < 64; ++byte)
        key64 += static_cast<char>(byte);
    const std::string key65 = key64 + '@';

    static const DigestRow rows[] = {
        { "case 1", std::string(16, '\x0b'), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d" },
        { "case 2", "Jefe", "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738" },
        { "case 3", std::string(16, '\xaa'), std::string(50, '\xdd'), "56be34521d144c88dbb8c733f0e8b3f6" },
        { "case 4", key4, std::string(50, '\xcd'), "697eaf0aca3a3aea3a75164746ffaa79" },
        { "case 5", std::string(16, '\x0c'), "Test With Truncation", "56461ef2342edc00f9bab995690efd4c" },
        // Keys longer than a block are hashed first: cutting them to 64 bytes fails these two.
        { "case 6", std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
          "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd" },
        { "case 7", std::string(80, '\xaa'),
          "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
          "6f630fad67cda0ee1fb1f562db3aa53e" },
        // The signing key's length, and one past it (the first length that is hashed).
        { "64-byte key", key64, "Sixty-four byte key", "4d4d507c5a5edc9d32a1952362df77e6" },
        { "65-byte key", key65, "Sixty-five byte key", "5390ef7fffdebf21b4a992beedba842c" },
    };
    for (const DigestRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(HMACHex(row.key, row.message), row.digest);
    }
}

// Feeds the 28 bytes of case 2 as 10 and 18 and expects the digest of that case.
TEST(HMACMD5, StepwiseEqualsOneCall)
{
    const std::string key = "Jefe";
    const std::string message = "what do ya want for nothing?";
    HMACMD5Context context;
    HMACMD5Init(context, BytesOf(key), Length(key));
    HMACMD5Update(context, BytesOf(message), 10);
    HMACMD5Update(context, BytesOf(message) + 10, Length(message) - 10);
    MD5Digest digest {};
    HMACMD5Final(context, digest);
    EXPECT_EQ(Hex(digest), "750c783e6ab0b503eaa86e310a5db738");
}

// A difference in the first or the last byte must count, but one beyond the given length must not:
// with length 3 the differing fourth byte is ignored. With length 0 any two arrays are equal.
TEST(ConstantTimeEqual, ComparesEveryByte)
{
    const uint8_t base[4] = { 1, 2, 3, 4 };
    const uint8_t firstDiffers[4] = { 0, 2, 3, 4 };
    const uint8_t lastDiffers[4] = { 1, 2, 3, 5 };
    EXPECT_TRUE(ConstantTimeEqual(base, base, 4));
    EXPECT_FALSE(ConstantTimeEqual(base, firstDiffers, 4));
    EXPECT_FALSE(ConstantTimeEqual(base, lastDiffers, 4));
    EXPECT_TRUE(ConstantTimeEqual(base, lastDiffers, 3));
    EXPECT_TRUE(ConstantTimeEqual(base, firstDiffers, 0));
}

// Every test of the key runs against an empty in-memory store unless it installs values.
class SigningKeyTest : public testing::Test {
protected:
    // Writes to the place the key is looked up. A failed ASSERT here leaves this helper only; the
    // calling test goes on, already marked as failed.
    void WriteKey(uint32_t type, const std::string& bytes)
    {
        ASSERT_TRUE(store.WriteValue(host::SettingsHive::CurrentUser, DataKeysSettingsPath, SigningKeySettingName,
                                     type, bytes.data(), static_cast<uint32_t>(bytes.size())));
    }

    // Must stay declared before scope: members are destroyed in reverse order, so the installation
    // ends while the store still exists. Each test gets a new fixture, so no key carries over.
    host::MemorySettingsStore store;
    host::SettingsStoreScope scope = host::InstallSettingsStore(store);
};

TEST_F(SigningKeyTest, DefaultKeyIsFixed)
{
    // Pinned: a changed built-in key would make every file signed so far fail its check.
    EXPECT_EQ(SignHex("<Properties/>"), "8ec4cb9182cbe4870d4fdc6c77876f3d");
    // Ties the pinned value to its parts: a signature is HMAC-MD5 under the bytes of the default
    // key.
    const SigningKey key = DefaultSigningKey();
    const std::string keyBytes(key.begin(), key.end());
    EXPECT_EQ(SignHex("data"), HMACHex(keyBytes, "data"));
}

TEST_F(SigningKeyTest, A64ByteBinarySettingReplacesTheKey)
{
    const std::string override(64, 'K');
    WriteKey(host::SettingTypeBinary, override);
    const SigningKey key = GetSigningKey();
    EXPECT_EQ(std::string(key.begin(), key.end()), override);
    // SignData has to pick up the override by itself, since no key is handed to it.
    EXPECT_EQ(SignHex("data"), HMACHex(override, "data"));
}

TEST_F(SigningKeyTest, AMalformedSettingLeavesTheDefault)
{
    // Each row breaks one condition: too short, too long, empty, or the right length with the
    // wrong type. A malformed key is replaced by the default as a whole, neither cut nor padded.
    struct Row {
        const char* name;
        uint32_t type;
        std::string bytes;
    };
    static const Row rows[] = {
        { "63 bytes", host::SettingTypeBinary, std::string(63, 'K') },
        { "65 bytes", host::SettingTypeBinary, std::string(65, 'K') },
        { "empty", host::SettingTypeBinary, std::string() },
        { "a string of 64", host::SettingTypeString, std::string(64, 'K') },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteKey(row.type, row.bytes);
        // Capture has to begin before the lookup that logs, and be collected in every pass,
        // because the test library allows one stderr capture at a time.
        testing::internal::CaptureStderr();
        EXPECT_EQ(GetSigningKey(), DefaultSigningKey());
        const std::string logged = testing::internal::GetCapturedStderr();
        // The message must name the setting. That name holds a single K, so the search for four in
        // a row below can match only the value.
        EXPECT_NE(logged.find("SigningKey"), std::string::npos);
        // The rejected value is not echoed either.
        EXPECT_EQ(logged.find("KKKK"), std::string::npos);
    }
}

// Uses no fixture, so no in-memory store stands in front of the settings file.
TEST(SigningKeyFile, AHandWrittenSettingsFileOverridesTheKey)
{
    const test::TempFolder temp;
    // Set before anything asks for the configuration folder, so that the file is looked for inside
    // the temporary one.
    const test::ScopedEnvironment config("XDG_CONFIG_HOME", temp.path + "config");
    ASSERT_TRUE(host::SetProgramIdentity("Zumel", "Quorvane2"));
    ASSERT_FALSE(host::ConfigFolder().empty());
    // 64 pairs make 128 hex digits, which are read back as 64 bytes of 0x5a, the length a key must
    // have.
    std::string hex;
    for (int i = 0; i < 64; ++i)
        hex += "5a";
    const std::string path = host::SettingsFilePath(host::SettingsHive::CurrentUser);
    // The doubled backslashes are C++ escapes; the file holds single ones. The "binary:" prefix
    // gives the value its type, without which it would be plain text.
    const std::string text = "[SOFTWARE\\Vorn\\DataKeys]\nSigningKey=binary:" + hex + "\n";
    ASSERT_TRUE(host::WriteFileAtomic(path, text.data(), text.size(), host::FileAccess::OwnerOnly));

    EXPECT_EQ(SignHex("data"), HMACHex(std::string(64, '\x5a'), "data"));
}

// Empty input gives an empty buffer, not the digest of an empty message. Other input gives the
// same 16 bytes as SignData under the same store.
TEST(MakeDigestBuffer, HoldsTheSigningDigest)
{
    host::MemorySettingsStore store;
    const auto scope = host::InstallSettingsStore(store);
    EXPECT_EQ(MakeDigestBuffer({}).GetDataLen(), 0);

    const std::vector<uint8_t> data = { 'd', 'a', 't', 'a' };
    const Buffer digest = MakeDigestBuffer(data);
    // Stops the test on a wrong length, because the comparison below reads 16 bytes from the
    // buffer.
    ASSERT_EQ(digest.GetDataLen(), 16);
    MD5Digest expected {};
    SignData(data.data(), 4, expected);
    EXPECT_TRUE(ConstantTimeEqual(digest.GetDataPtr(), expected.data(), 16));
}

} // namespace
} // namespace Vorn
