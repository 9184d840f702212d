/*
 * Checks how LoadProperties fills the application's string, boolean, integer and double tables
 * from an XML file, and when it refuses one. The tests write a properties file, with or without a
 * .sig companion, then compare the tables, the recorded popups and the number of signature checks.
 * Settings, message boxes and, in one test, the pak are held in memory, so the signing key, the
 * popups and the source of the bytes are under the test's control. Sign uses the key that is in
 * the settings store when it runs, so a key change must come before the signing it is meant for.
 */
#include "VornAppFramework/app/VornAppBase.h"

#include "VornAppFramework/resources/MD5.h"
#include "VornAppFramework/resources/MemFile.h"
#include "VornAppFramework/resources/PakInterface.h"
#include "VornAppFramework/resources/SigningKey.h"
#include "host/msgbox/MsgBox.h"
#include "host/settings/Settings.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace Vorn {
namespace {

// One entry of each kind, so a single load touches the four tables. ExpectFileApplied holds the
// same values and must change with this text; the Boolean "on" has to come out as true.
const std::string PropertiesText = "<Properties>\n"
                                   "  <String id=\"Greeting\">Hello</String>\n"
                                   "  <Boolean id=\"Fast\">on</Boolean>\n"
                                   "  <Integer id=\"Lives\">3</Integer>\n"
                                   "  <Double id=\"Speed\">1.5</Double>\n"
                                   "</Properties>\n";

// Signs with the key the settings store gives at the time of the call, so the same bytes give
// another result once the SigningKey setting has changed.
std::string Sign(const std::string& bytes)
{
    MD5Digest digest {};
    SignData(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int64_t>(bytes.size()), digest);
    // The digest is raw binary and may hold zero bytes, so the string is built from the range and
    // not from a C string, which would end at the first zero.
    return std::string(digest.begin(), digest.end());
}

// Popups go to the host's box, which the fixture's answerer records. The box's answer does not
// matter: every properties popup has only an OK button.
class SignatureCountingApp : public VornAppBase {
public:
    int signatureChecks = 0;

    // Counts the call before handing it to the real check, so refused signatures count as well and
    // the verdict stays the framework's own.
    bool CheckSignature(const Buffer& data, const std::string& fileName) override
    {
        ++signatureChecks;
        return VornAppBase::CheckSignature(data, fileName);
    }
};

// Each test gets an empty settings store (so the built-in signing key), a message-box answerer
// and a temp folder for its files.
class VornAppBaseProperties : public testing::Test {
protected:
    // A copy of the four property tables, compared as a whole to show that a failed load changed
    // nothing.
    struct Tables {
        std::map<std::string, DualString> strings;
        std::map<std::string, bool> booleans;
        std::map<std::string, int32_t> integers;
        std::map<std::string, double> doubles;
        bool operator==(const Tables& other) const
        {
            return strings == other.strings && booleans == other.booleans && integers == other.integers
                && doubles == other.doubles;
        }
    };

    // Copies the maps, so later loads do not alter a snapshot. The initialisers follow the order
    // of the fields in Tables.
    Tables Snapshot() const { return { app.stringProps, app.boolProps, app.intProps, app.doubleProps }; }

    void ExpectFileApplied() const
    {
        // The fallbacks passed here differ from the values in the file, so an entry that was not
        // loaded fails the check instead of passing by its default.
        EXPECT_EQ(app.GetString("Greeting", ""), "Hello");
        EXPECT_TRUE(app.GetBoolean("Fast", false));
        EXPECT_EQ(app.GetInteger("Lives", 0), 3);
        // The count is asserted first because at() throws on a missing key. The failed assertion
        // leaves this helper alone; the calling test goes on.
        ASSERT_EQ(app.doubleProps.count("Speed"), 1u);
        EXPECT_EQ(app.doubleProps.at("Speed"), 1.5);
    }

    // The one popup shown, with the application's error caption and icon.
    void ExpectOnePopup(const std::string& text) const
    {
        // Stops before calls[0] is read from an empty list. Exactly one call is allowed, so a test
        // that provokes several popups must clear the list in between.
        ASSERT_EQ(answerer.calls.size(), 1u);
        EXPECT_EQ(answerer.calls[0].text, text);
        EXPECT_EQ(answerer.calls[0].caption, "FATAL ERROR");
        EXPECT_EQ(answerer.calls[0].flags, host::MB_ICONERROR);
    }

    // The order of these members matters: members are destroyed in reverse, so the application
    // goes first, and each scope ends before the store or answerer it was given.
    host::MemorySettingsStore store;
    host::SettingsStoreScope settingsScope = host::InstallSettingsStore(store);
    host::MessageBoxAnswerer answerer;
    host::MessageBoxAnswererScope boxScope = host::InstallMessageBoxAnswerer(answerer);
    test::TempFolder temp { "vorn-properties" };
    SignatureCountingApp app;
};

TEST_F(VornAppBaseProperties, AFileFillsTheFourTables)
{
    const std::string path = temp.Write("params.xml", PropertiesText);
    // The second argument makes the file required and the third asks for the signature check. With
    // the third false, the absence of a .sig file goes unnoticed and CheckSignature is not called.
    EXPECT_TRUE(app.LoadProperties(path, true, false, false));
    ExpectFileApplied();
    EXPECT_EQ(app.signatureChecks, 0);
    EXPECT_TRUE(answerer.calls.empty());
}

TEST_F(VornAppBaseProperties, AMissingOptionalFileLeavesTheTablesUnchanged)
{
    const Tables before = Snapshot();
    // A missing file that is not required counts as success. The signature check is asked for
    // here, yet the count stays 0, because there are no bytes to check.
    EXPECT_TRUE(app.LoadProperties(temp.path + "missing.xml", false, true, false));
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_EQ(app.signatureChecks, 0);
    EXPECT_TRUE(answerer.calls.empty());
}

TEST_F(VornAppBaseProperties, AMissingRequiredFileFailsWithAPopup)
{
    const Tables before = Snapshot();
    const std::string path = temp.path + "missing.xml";
    EXPECT_FALSE(app.LoadProperties(path, true, false, false));
    ExpectOnePopup("Unable to open properties file " + path);
    EXPECT_TRUE(Snapshot() == before);
}

TEST_F(VornAppBaseProperties, PopupTextsComeFromTheStringTable)
{
    // The popup text is the table's string followed directly by the path, so the blank between
    // them has to be part of the string: "Cannot read " + "nowhere.xml".
    app.SetString("UNABLE_OPEN_PROPERTIES", "Cannot read ");
    app.SetString("FATAL_ERROR", "Trouble");
    EXPECT_FALSE(app.LoadProperties("nowhere.xml", true, false, false));
    ASSERT_EQ(answerer.calls.size(), 1u);
    EXPECT_EQ(answerer.calls[0].text, "Cannot read nowhere.xml");
    EXPECT_EQ(answerer.calls[0].caption, "Trouble");
}

TEST_F(VornAppBaseProperties, SignatureCases)
{
    const std::string digest = Sign(PropertiesText);
    std::string flipped = digest;
    // Flips the lowest bit of the last of the 16 digest bytes, so a comparison that stops one byte
    // early would accept it.
    flipped[15] = static_cast<char>(flipped[15] ^ 0x01);
    struct Row {
        const char* name;
        bool hasSig;
        std::string sig;
        bool accepted;
    };
    // The accepted row stands last on purpose. Once it has filled the tables, loading the same
    // text again would leave them equal to the snapshot, and a refused file that was applied all
    // the same would go unseen.
    const Row rows[] = {
        { "15 bytes of it", true, digest.substr(0, 15), false },
        { "one more byte", true, digest + '\0', false },
        { "one bit changed", true, flipped, false },
        { "empty", true, "", false },
        { "missing", false, "", false },
        { "the digest", true, digest, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The answerer is shared by the rows, and ExpectOnePopup wants exactly one call.
        answerer.calls.clear();
        // Each row gets its own file name. With a shared name the "missing" row would find the
        // .sig left by an earlier row.
        const std::string path = temp.Write(std::string(row.name) + ".xml", PropertiesText);
        if (row.hasSig)
            temp.Write(std::string(row.name) + ".xml.sig", row.sig);
        const Tables before = Snapshot();
        // The counter runs on through the rows, so the check compares against its value before
        // this load. The rise of one is expected even where there is no .sig file.
        const int checksBefore = app.signatureChecks;

        EXPECT_EQ(app.LoadProperties(path, true, true, false), row.accepted);
        EXPECT_EQ(app.signatureChecks, checksBefore + 1);
        if (row.accepted) {
            ExpectFileApplied();
            EXPECT_TRUE(answerer.calls.empty());
        } else {
            // The popup text as given, with its closing quote and no opening one.
            ExpectOnePopup("Signature check failed on " + path + "'");
            EXPECT_TRUE(Snapshot() == before);
        }
    }
}

TEST_F(VornAppBaseProperties, AnEmptyFileNeedsARealSignatureToo)
{
    const std::string path = temp.Write("empty.xml", "");
    // File and signature are both empty here. Two empty byte strings being equal must not pass as
    // a valid signature.
    temp.Write("empty.xml.sig", "");
    EXPECT_FALSE(app.LoadProperties(path, true, true, false));
    ExpectOnePopup("Signature check failed on " + path + "'");

    answerer.calls.clear();
    // The signature of zero bytes is still a full digest, and with it the empty file loads as a
    // success without any entries.
    temp.Write("empty.xml.sig", Sign(""));
    EXPECT_TRUE(app.LoadProperties(path, true, true, false));
    EXPECT_TRUE(answerer.calls.empty());
}

TEST_F(VornAppBaseProperties, APlayedDemoChecksTheSignatureBytesItRecorded)
{
    const std::string path = temp.Write("params.xml", PropertiesText);
    const std::string signaturePath = temp.Write("params.xml.sig", Sign(PropertiesText));
    SignatureCountingApp recorder;
    recorder.recordingDemo = true;
    // The recorder reads both files from disk and puts them in its demoBuffer, so this has to
    // happen before they are removed.
    ASSERT_TRUE(recorder.LoadProperties(path, true, true, false));

    // The replay must take both files from the demo: the disk no longer has them.
    std::filesystem::remove(path);
    std::filesystem::remove(signaturePath);
    app.playingDemo = true;
    // The player works on a copy of the recorded stream. The copy is rewound before the load, so
    // that reading starts at the first record.
    app.demoBuffer = recorder.demoBuffer;
    app.demoBuffer.SeekFront();
    EXPECT_TRUE(app.LoadProperties(path, true, true, false));
    EXPECT_FALSE(app.demoBroken);
    EXPECT_TRUE(answerer.calls.empty());
    ExpectFileApplied();
}

TEST_F(VornAppBaseProperties, TheSigningKeySettingIsUsedForTheCheck)
{
    const std::string path = temp.Write("params.xml", PropertiesText);
    // Signed while the store is still empty, thus with the built-in key. The key stored next makes
    // this signature wrong although the file has not changed.
    temp.Write("params.xml.sig", Sign(PropertiesText));

    const std::string otherKey(SigningKeyLength, 'k');
    ASSERT_TRUE(store.WriteValue(host::SettingsHive::CurrentUser, DataKeysSettingsPath, SigningKeySettingName,
                                 host::SettingTypeBinary, otherKey.data(), static_cast<uint32_t>(otherKey.size())));
    EXPECT_FALSE(app.LoadProperties(path, true, true, false));

    // The same text signed again, now with the stored key. That it passes shows that signing and
    // checking both follow the setting.
    temp.Write("params.xml.sig", Sign(PropertiesText));
    answerer.calls.clear();
    EXPECT_TRUE(app.LoadProperties(path, true, true, false));
    EXPECT_TRUE(answerer.calls.empty());
    ExpectFileApplied();
}

TEST_F(VornAppBaseProperties, AParseErrorShowsTheParserTextAndKeepsEarlierEntries)
{
    const std::string path = temp.Write("bad.xml", "<Properties>\n"
                                                   "  <String id=\"Kept\">yes</String>\n"
                                                   "  <Integer id=\"Lives\">three</Integer>\n"
                                                   "</Properties>\n");
    EXPECT_FALSE(app.LoadProperties(path, true, false, false));
    ExpectOnePopup("Invalid Integer Value: 'three' on Line 3");
    EXPECT_EQ(app.GetString("Kept", ""), "yes");
    EXPECT_EQ(app.intProps.count("Lives"), 0u);
}

// Serves named files from memory and nothing from the disk, so a read that succeeds came
// through the pak.
class MemoryPak : public PakInterface {
public:
    std::map<std::string, std::string> files;

    // Looks the name up exactly as given and answers null for an unknown one, without falling back
    // to the disk.
    std::unique_ptr<PFILE> FOpen(const std::string& fileName, const char* mode, bool /*pakOnly*/) override
    {
        const auto found = files.find(fileName);
        if (found == files.end())
            return nullptr;
        return MemFile::Create(reinterpret_cast<const uint8_t*>(found->second.data()),
                               static_cast<int32_t>(found->second.size()), mode, false);
    }
    int64_t GetFileTimeUnix(const std::string& /*fileName*/) override { return 0; }
    uint64_t GetFileTime(const std::string& /*fileName*/) override { return 0; }
    bool LocatePiece(const std::string&, std::string&, int32_t&, int32_t&) override { return false; }
};

TEST_F(VornAppBaseProperties, TheFileAndItsSignatureComeThroughThePak)
{
    auto pak = std::make_unique<MemoryPak>();
    pak->files["properties/params.xml"] = PropertiesText;
    pak->files["properties/params.xml.sig"] = Sign(PropertiesText);
    SetPakInterface(std::move(pak));

    const bool loaded = app.LoadProperties("properties/params.xml", true, true, false);
    // The pak is installed through a free function and not held by the fixture, so it is taken out
    // before the checks; otherwise later tests would read through it.
    SetPakInterface(nullptr);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(answerer.calls.empty());
    ExpectFileApplied();
}

} // namespace
} // namespace Vorn
