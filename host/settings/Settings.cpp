/*
 * Keeps typed values under backslash-separated key paths in two hives, each stored as one text
 * file. The free functions go to the installed store, or to the file store when none is installed.
 * The file store parses a whole hive into a SettingsTree, reads or changes it there and writes the
 * whole tree back; a batch holds the tree in memory and writes it once, when the outermost batch
 * ends. SettingsTree matches names without regard to case and owns the text format. Lines it
 * cannot parse travel with the tree, so that a rewrite does not lose them.
 */
#include "host/settings/Settings.h"

#include "host/fs/Fs.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

namespace Vorn::host {

namespace {

// Far above anything the program stores; a larger file is not ours to load.
constexpr size_t MaxSettingsFileSize = size_t { 64 } << 20;

// Escape and ToHex write lower-case digits; HexValue reads either case.
constexpr char HexDigits[] = "0123456789abcdef";

// Works on single bytes: 'A' (0x41) becomes 'a' (0x61) and 0xC9 becomes 0xE9. 0xD7 stays because
// adding 0x20 would give 0xF7, the division sign, and two different characters would match.
uint8_t FoldByte(uint8_t byte)
{
    // ASCII and the Latin-1 capitals (except the multiplication sign) fold to lower case.
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7))
        return static_cast<uint8_t>(byte + 0x20);
    return byte;
}

// Folded text is the map index for key paths and value names; the spelling for the file is kept
// apart in Key::path and Value::name. Folding neither makes nor removes a backslash, so a folded
// path has the same parts.
std::string Fold(const std::string& text)
{
    std::string folded = text;
    for (char& c : folded)
        c = static_cast<char>(FoldByte(static_cast<uint8_t>(c)));
    return folded;
}

// The key names of a path joined by single backslashes; empty names (doubled, leading or trailing
// backslashes) are dropped.
std::string NormaliseKeyPath(const std::string& path)
{
    std::string normalised;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start) {
            if (!normalised.empty())
                normalised += '\\';
            normalised.append(path, start, end - start);
        }
        start = end + 1;
    }
    return normalised;
}

struct ValueAddress {
    std::string keyPath; // normalised, original case
    std::string name;
};

// "sub\name" names the value "name" of the sub-key "sub".
ValueAddress Address(const std::string& keyPath, const std::string& valueName)
{
    // The last backslash splits: key Game with value a\b\c addresses the value c of the key
    // Game\a\b. With \c the part before the backslash is empty, so the key stays Game.
    const size_t backslash = valueName.rfind('\\');
    if (backslash == std::string::npos)
        return { NormaliseKeyPath(keyPath), valueName };
    return { NormaliseKeyPath(keyPath + "\\" + valueName.substr(0, backslash)), valueName.substr(backslash + 1) };
}

// '=' ends a name, '[' opens a key line, ';' opens a comment and '%' starts an escape, so any of
// them left bare could change how ParseText reads the line. Escaping spaces, control characters
// and bytes above 0x7E keeps the written text printable ASCII. The backslash stays bare, which
// leaves key paths readable.
bool NeedsEscape(uint8_t byte)
{
    return byte < 0x21 || byte > 0x7E || byte == '%' || byte == '=' || byte == '[' || byte == ']' || byte == ';';
}

std::string Escape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        if (NeedsEscape(byte)) {
            // High half first: '=' is 0x3D, so a=b is written as a%3db.
            out += '%';
            out += HexDigits[byte >> 4];
            out += HexDigits[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Undoes Escape. Lenient with bytes a hand edit left unescaped, but a control character or a "%"
// without two hexadecimal digits makes the line malformed.
bool Unescape(const std::string& text, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<uint8_t>(text[i]);
        // This tests the raw text, not the decoded bytes: %0a is accepted and yields a line feed.
        // On failure out may hold the part decoded so far.
        if (byte < 0x20 || byte == 0x7F)
            return false;
        if (byte != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: for %3d at i = 0, i + 2 is 2 and the size 3, so it
        // passes, while %3 fails here.
        if (i + 2 >= text.size())
            return false;
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return false;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

std::string ToHex(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<uint8_t>(c);
        out += HexDigits[byte >> 4];
        out += HexDigits[byte & 15];
    }
    return out;
}

bool FromHex(const std::string& text, std::string& out)
{
    // Two digits make a byte, so an odd count cannot be whole. Empty text is valid and gives no
    // bytes, which is how an empty binary value is stored.
    if (text.size() % 2 != 0)
        return false;
    out.clear();
    out.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = HexValue(text[i]);
        const int low = HexValue(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        out += static_cast<char>(high * 16 + low);
    }
    return true;
}

// Decimal digits only, at most 4294967295.
bool ParseUint32(const std::string& text, uint32_t& value)
{
    // Ten digits are enough for 4294967295 and hold result to 9999999999 at most, so the 64-bit
    // sum cannot overflow before the range check. Leading zeros count towards the ten.
    if (text.empty() || text.size() > 10)
        return false;
    uint64_t result = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        result = result * 10 + static_cast<uint64_t>(c - '0');
    }
    if (result > UINT32_MAX)
        return false;
    value = static_cast<uint32_t>(result);
    return true;
}

// Lowest byte first, whatever the machine's own order: 258 (0x102) becomes 02 01 00 00.
std::string NumberBytes(uint32_t number)
{
    std::string bytes(4, '\0');
    for (size_t i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((number >> (8 * i)) & 0xFF);
    return bytes;
}

// Undoes NumberBytes. It reads four bytes without checking, so the caller must make sure they are
// there, as FormatValue does. The cast to uint8_t keeps a byte such as 0xFF from spreading its
// sign over the higher ones.
uint32_t BytesNumber(const std::string& bytes)
{
    uint32_t number = 0;
    for (size_t i = 0; i < 4; ++i)
        number |= uint32_t { static_cast<uint8_t>(bytes[i]) } << (8 * i);
    return number;
}

// The tag before the colon carries the type: the string "a b" becomes string:a%20b and the number
// 258 becomes number:258. A number whose data is not four bytes long takes the last form, which
// preserves its type and its exact bytes.
std::string FormatValue(uint32_t type, const std::string& bytes)
{
    if (type == SettingTypeString)
        return "string:" + Escape(bytes);
    if (type == SettingTypeBinary)
        return "binary:" + ToHex(bytes);
    if (type == SettingTypeNumber && bytes.size() == 4)
        return "number:" + std::to_string(BytesNumber(bytes));
    return "type" + std::to_string(type) + ":" + ToHex(bytes);
}

// type and bytes may have changed even when this returns false, so the caller must drop them;
// ParseText does so by skipping the line.
bool ParseValue(const std::string& text, uint32_t& type, std::string& bytes)
{
    // The first colon splits, as the tags hold none; Escape leaves colons bare, so a string may
    // contain more of them.
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        return false;
    const std::string tag = text.substr(0, colon);
    const std::string payload = text.substr(colon + 1);
    if (tag == "string") {
        type = SettingTypeString;
        return Unescape(payload, bytes);
    }
    if (tag == "binary") {
        type = SettingTypeBinary;
        return FromHex(payload, bytes);
    }
    if (tag == "number") {
        uint32_t number = 0;
        if (!ParseUint32(payload, number))
            return false;
        type = SettingTypeNumber;
        bytes = NumberBytes(number);
        return true;
    }
    // type7:00ff gives type 7 with the bytes 00 and FF. Text other than digits after "type" fails
    // in ParseUint32.
    if (tag.compare(0, 4, "type") == 0)
        return ParseUint32(tag.substr(4), type) && FromHex(payload, bytes);
    return false;
}

// Null means the settings files are used. The pointer does not own the store, which must outlive
// its installation and any call still using it.
std::atomic<SettingsStore*> installedStore { nullptr };

// The settings files, used when no store is installed.
class FileSettingsStore final : public SettingsStore {
public:
    bool WriteValue(SettingsHive hive, const std::string& keyPath, const std::string& valueName, uint32_t type,
                    const void* data, uint32_t size) override
    {
        // Held from loading to saving, so two threads writing through this store cannot undo each
        // other's change with an older copy of the file.
        std::lock_guard<std::mutex> guard(mutex);
        SettingsTree local;
        SettingsTree* tree = Acquire(hive, local);
        if (tree == nullptr)
            return false;
        // The program writes its settings again and again as they stand; the file is replaced only
        // when one of them changes.
        if (tree->HoldsValue(keyPath, valueName, type, data, size))
            return true;
        // Null data with a size above 0 also gets this far, because HoldsValue says no to it; it
        // is refused here, before anything is saved.
        if (!tree->WriteValue(keyPath, valueName, type, data, size))
            return false;
        return Commit(hive, *tree);
    }

    // Outside a batch each read parses the file anew. Inside one it sees values already written to
    // the batch's tree but not yet saved.
    bool ReadValue(SettingsHive hive, const std::string& keyPath, const std::string& valueName, uint32_t& type,
                   void* buffer, uint32_t& size) override
    {
        std::lock_guard<std::mutex> guard(mutex);
        SettingsTree local;
        const SettingsTree* tree = Acquire(hive, local);
        return tree != nullptr && tree->ReadValue(keyPath, valueName, type, buffer, size);
    }

    bool EraseValue(SettingsHive hive, const std::string& keyPath, const std::string& valueName) override
    {
        std::lock_guard<std::mutex> guard(mutex);
        SettingsTree local;
        SettingsTree* tree = Acquire(hive, local);
        if (tree == nullptr)
            return false;
        uint32_t type = 0;
        uint32_t size = 0;
        // A null buffer asks about presence only. Erasing a value that is not there succeeds
        // without rewriting the file; under a key that does not exist it fails.
        const bool present = tree->ReadValue(keyPath, valueName, type, nullptr, size);
        if (!tree->EraseValue(keyPath, valueName))
            return false;
        return !present || Commit(hive, *tree);
    }

    void BeginBatch() override
    {
        std::lock_guard<std::mutex> guard(mutex);
        // The depth belongs to the store, not to a thread: while one thread has a batch open,
        // changes from the others wait for the outermost EndBatch too.
        ++batchDepth;
    }

    bool EndBatch() override
    {
        std::lock_guard<std::mutex> guard(mutex);
        // An inner end only lowers the depth. An end without a beginning is ignored, so the depth
        // cannot fall below zero.
        if (batchDepth == 0 || --batchDepth > 0)
            return true;
        bool kept = true;
        for (const SettingsHive hive : { SettingsHive::CurrentUser, SettingsHive::LocalMachine }) {
            Batched& batched = batch[Index(hive)];
            // Save stands before kept so that the second hive is still written when the first
            // could not be.
            if (batched.changed)
                kept = Save(hive, batched.tree) && kept;
            // Dropped whether or not saving worked, so the next batch starts from what the file
            // holds.
            batched = Batched();
        }
        return kept;
    }

private:
    // A hive's tree during a batch: read once, written once at its end.
    struct Batched {
        // Stays false when loading fails, so the next call in the batch tries again.
        bool loaded = false;
        bool changed = false;
        SettingsTree tree;
    };

    static size_t Index(SettingsHive hive) { return hive == SettingsHive::LocalMachine ? 1 : 0; }

    // The hive's tree: read into local outside a batch, the batch's own inside one. Null when the
    // file cannot be read.
    SettingsTree* Acquire(SettingsHive hive, SettingsTree& local)
    {
        // The result points into the caller's own tree or into the batch, so it must be used while
        // the caller still holds the lock.
        if (batchDepth == 0)
            return Load(hive, local) ? &local : nullptr;
        Batched& batched = batch[Index(hive)];
        if (!batched.loaded) {
            if (!Load(hive, batched.tree))
                return nullptr;
            batched.loaded = true;
        }
        return &batched.tree;
    }

    // A changed tree goes to its file now, or at the end of the batch.
    bool Commit(SettingsHive hive, const SettingsTree& tree)
    {
        if (batchDepth == 0)
            return Save(hive, tree);
        batch[Index(hive)].changed = true;
        // With no settings folder the save at the end would fail, so that is reported at once.
        // Other write errors show only in what EndBatch returns.
        return !ConfigFolder().empty();
    }

    // A missing file is an empty hive; a file that cannot be read fails.
    bool Load(SettingsHive hive, SettingsTree& tree)
    {
        const std::string path = SettingsFilePath(hive);
        if (path.empty())
            return false;
        std::string text;
        // For a missing file tree is left as it came, so callers must pass an empty one.
        switch (ReadWholeFile(path, text, MaxSettingsFileSize)) {
        case ReadStatus::Missing:
            return true;
        case ReadStatus::Read:
            if (tree.ParseText(text) > 0) {
                for (const std::string& line : tree.SkippedLines())
                    TellOnce(path, line, "cannot be read; it is kept as it stands");
            }
            return true;
        // An unreadable file must not pass for an empty hive: the next save would replace all it
        // holds with the few values just written.
        case ReadStatus::Failed:
            break;
        }
        return false;
    }

    bool Save(SettingsHive hive, const SettingsTree& tree)
    {
        if (ConfigFolder().empty())
            return false;
        const std::string path = SettingsFilePath(hive);
        const std::string text = tree.ToText();
        if (!WriteFileAtomic(path, text.data(), text.size(), FileAccess::OwnerOnly))
            return false;
        // Told after the write has succeeded, since until then these lines still stand in the
        // file.
        for (const std::string& line : tree.SupersededLines())
            TellOnce(path, line, "gave way to the value the program stores under its name");
        return true;
    }

    // Says once a run what became of a line of the file that could not be read.
    void TellOnce(const std::string& path, const std::string& line, const char* fate)
    {
        // insert gives false for an entry already there. Outside a batch the file is parsed at
        // every call, and the same line would be reported each time. Line feeds separate the parts
        // because a line cannot contain one.
        if (!told.insert(path + '\n' + fate + '\n' + line).second)
            return;
        // The line as the person who wrote it would recognise it, without what a terminal acts on.
        std::string shown = line;
        for (char& c : shown) {
            if (static_cast<uint8_t>(c) < 0x20 || c == 0x7F)
                c = '?';
        }
        std::fprintf(stderr, "%s: the line \"%s\" %s\n", path.c_str(), shown.c_str(), fate);
    }

    std::mutex mutex;
    std::set<std::string> told;
    int batchDepth = 0;
    std::array<Batched, 2> batch;
};

SettingsStore& CurrentStore()
{
    // Built on the first call, which C++ makes safe among threads, and kept until the program
    // ends. The store is chosen at each call, so installing one takes effect from the next call
    // on.
    static FileSettingsStore fileStore;
    SettingsStore* store = installedStore.load();
    return store != nullptr ? *store : fileStore;
}

} // namespace

bool SettingsTree::WriteValue(const std::string& keyPath, const std::string& valueName, uint32_t type,
                              const void* data, uint32_t size)
{
    if (data == nullptr && size > 0)
        return false;
    const ValueAddress address = Address(keyPath, valueName);
    // Makes the key when it is new. A key keeps its first spelling while a value takes the latest:
    // writing VOLUME over Volume leaves one value, named VOLUME.
    Key& key = keys[Fold(address.keyPath)];
    if (key.path.empty())
        key.path = address.keyPath;
    Value& value = key.values[Fold(address.name)];
    value.name = address.name;
    value.type = type;
    if (size > 0)
        value.bytes.assign(static_cast<const char*>(data), size);
    else
        value.bytes.clear();
    return true;
}

bool SettingsTree::HoldsValue(const std::string& keyPath, const std::string& valueName, uint32_t type,
                              const void* data, uint32_t size) const
{
    if (data == nullptr && size > 0)
        return false;
    const ValueAddress address = Address(keyPath, valueName);
    const Value* held = Find(address.keyPath, address.name);
    // The name must match in case too, because WriteValue would store the new spelling; the key's
    // spelling does not count, as WriteValue would leave it alone. The test for size 0 comes first
    // so that memcmp is not handed null data.
    return held != nullptr && held->name == address.name && held->type == type && held->bytes.size() == size
           && (size == 0 || std::memcmp(held->bytes.data(), data, size) == 0);
}

// Expects a path already normalised and only folds it. The pointer leads into the tree and ends
// with the value it points to.
const SettingsTree::Value* SettingsTree::Find(const std::string& normalisedKeyPath, const std::string& name) const
{
    const auto key = keys.find(Fold(normalisedKeyPath));
    if (key == keys.end())
        return nullptr;
    const auto value = key->second.values.find(Fold(name));
    return value == key->second.values.end() ? nullptr : &value->second;
}

// size is the room in buffer on the way in and the value's length on the way out. For a value of
// 10 bytes, a size of 4 returns false with size 10 and buffer untouched, and a null buffer returns
// true with size 10. A missing value leaves type and size as they were.
bool SettingsTree::ReadValue(const std::string& keyPath, const std::string& valueName, uint32_t& type,
                             void* buffer, uint32_t& size) const
{
    const ValueAddress address = Address(keyPath, valueName);
    const Value* value = Find(address.keyPath, address.name);
    if (value == nullptr)
        return false;
    const std::string& bytes = value->bytes;
    // Values come from a uint32_t size or from a file capped far below 4 GiB.
    const auto length = static_cast<uint32_t>(bytes.size());
    type = value->type;
    if (buffer == nullptr) {
        size = length;
        return true;
    }
    if (size < length) {
        size = length;
        return false;
    }
    if (length > 0)
        std::memcpy(buffer, bytes.data(), length);
    size = length;
    return true;
}

// True when the key exists, even if the value was not there. The key stays after its last value
// has gone, and ToText goes on writing it.
bool SettingsTree::EraseValue(const std::string& keyPath, const std::string& valueName)
{
    const ValueAddress address = Address(keyPath, valueName);
    if (!HasKey(address.keyPath))
        return false;
    const auto key = keys.find(Fold(address.keyPath));
    // HasKey also accepts the empty path and a key known only as a parent, and these may have no
    // entry of their own.
    if (key != keys.end())
        key->second.values.erase(Fold(address.name));
    return true;
}

bool SettingsTree::HasKey(const std::string& keyPath) const
{
    // A key exists when it was made, or when a key below it was (making a key makes its parents).
    const std::string folded = Fold(NormaliseKeyPath(keyPath));
    if (folded.empty() || keys.count(folded) > 0)
        return true;
    // The backslash keeps out mere neighbours: game\video starts with the prefix for game,
    // gameplay does not. As the map is sorted, lower_bound lands on the first key below, if there
    // is one.
    const std::string prefix = folded + "\\";
    const auto below = keys.lower_bound(prefix);
    return below != keys.end() && below->first.compare(0, prefix.size(), prefix) == 0;
}

std::string SettingsTree::ToText() const
{
    // ParseText passes over this line because of its semicolon. The lines without a key follow
    // before the first [key] line, so that reading them again finds no key current either. Sorted
    // maps give the same text for the same contents.
    std::string text = "; Settings of the program. Names and strings are escaped with %xx.\n";
    for (const std::string& line : unplacedLines)
        text += line + "\n";
    for (const auto& [foldedPath, key] : keys) {
        text += "\n[" + Escape(key.path) + "]\n";
        // Ahead of the values: should a later reader understand one, what the program wrote still wins.
        for (const std::string& line : key.skippedLines) {
            if (!Supersedes(key, line))
                text += line + "\n";
        }
        for (const auto& [foldedName, value] : key.values)
            text += Escape(value.name) + "=" + FormatValue(value.type, value.bytes) + "\n";
    }
    return text;
}

// The skipped line volume=loud, which has no type tag, gives way once its key holds a value
// Volume. A line without '=' or with a malformed name cannot be matched to a value and is kept.
bool SettingsTree::Supersedes(const Key& key, const std::string& skippedLine) const
{
    const size_t equals = skippedLine.find('=');
    std::string name;
    if (equals == std::string::npos || !Unescape(skippedLine.substr(0, equals), name))
        return false;
    // A skipped name may contain a backslash, and WriteValue would have put that value into the
    // sub-key, so the search goes there as well.
    const ValueAddress address = Address(key.path, name);
    return Find(address.keyPath, address.name) != nullptr;
}

std::vector<std::string> SettingsTree::SkippedLines() const
{
    std::vector<std::string> lines = unplacedLines;
    for (const auto& [foldedPath, key] : keys)
        lines.insert(lines.end(), key.skippedLines.begin(), key.skippedLines.end());
    // Only these copies lose their carriage returns; the tree keeps the lines as they were read.
    for (std::string& line : lines) {
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
    }
    return lines;
}

// Uses the same test as ToText, so it lists just the lines that ToText left out.
std::vector<std::string> SettingsTree::SupersededLines() const
{
    std::vector<std::string> lines;
    for (const auto& [foldedPath, key] : keys) {
        for (const std::string& line : key.skippedLines) {
            if (Supersedes(key, line))
                lines.push_back(line.substr(0, line.find_last_not_of('\r') + 1));
        }
    }
    return lines;
}

// Replaces whatever the tree held and returns the number of lines skipped. The new contents are
// built aside and moved in at the end.
size_t SettingsTree::ParseText(const std::string& text)
{
    std::map<std::string, Key> parsed;
    std::vector<std::string> unplaced;
    Key* current = nullptr;
    size_t skipped = 0;
    // Declared outside the loop because skip cuts the current line out of text through them.
    size_t lineStart = 0;
    size_t lineEnd = 0;
    // A line that does not read under a key would not read under any, so it stays with its key;
    // one read where no key took values is kept where none does either. It is kept with its
    // carriage return, which reading it again takes off again.
    auto skip = [&]() {
        (current != nullptr ? current->skippedLines : unplaced).push_back(text.substr(lineStart, lineEnd - lineStart));
        ++skipped;
    };
    for (; lineStart < text.size(); lineStart = lineEnd + 1) {
        lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        std::string line = text.substr(lineStart, lineEnd - lineStart);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Blank lines and comments are neither kept nor counted as skipped.
        if (line.empty() || line[0] == ';')
            continue;

        if (line[0] == '[') {
            std::string path;
            if (line.back() != ']' || line.size() < 2 || !Unescape(line.substr(1, line.size() - 2), path)) {
                // The values below a malformed key line must not land in the key before it, so
                // they are skipped until the next good one.
                current = nullptr;
                skip();
                continue;
            }
            path = NormaliseKeyPath(path);
            // Two lines naming the same key, in whatever case, share one entry: the first spelling
            // stays and the values are merged.
            current = &parsed[Fold(path)];
            if (current->path.empty())
                current->path = path;
            continue;
        }

        // The first '=' splits, as Escape leaves none in a name.
        const size_t equals = line.find('=');
        std::string name;
        Value value;
        if (current == nullptr || equals == std::string::npos || !Unescape(line.substr(0, equals), name)
            || !ParseValue(line.substr(equals + 1), value.type, value.bytes)) {
            skip();
            continue;
        }
        // A backslash cannot be part of a value name: it would name a sub-key.
        if (name.find('\\') != std::string::npos) {
            skip();
            continue;
        }
        value.name = name;
        // Of two lines whose names differ at most in case, the later wins.
        current->values[Fold(name)] = std::move(value);
    }
    keys = std::move(parsed);
    unplacedLines = std::move(unplaced);
    return skipped;
}

// Same rules as the file store's tree, but nothing reaches a file. A hive other than LocalMachine
// means the user's tree.
bool MemorySettingsStore::WriteValue(SettingsHive hive, const std::string& keyPath, const std::string& valueName,
                                     uint32_t type, const void* data, uint32_t size)
{
    std::lock_guard<std::mutex> guard(mutex);
    SettingsTree& tree = hive == SettingsHive::LocalMachine ? localMachine : currentUser;
    return tree.WriteValue(keyPath, valueName, type, data, size);
}

bool MemorySettingsStore::ReadValue(SettingsHive hive, const std::string& keyPath, const std::string& valueName,
                                    uint32_t& type, void* buffer, uint32_t& size)
{
    std::lock_guard<std::mutex> guard(mutex);
    const SettingsTree& tree = hive == SettingsHive::LocalMachine ? localMachine : currentUser;
    return tree.ReadValue(keyPath, valueName, type, buffer, size);
}

bool MemorySettingsStore::EraseValue(SettingsHive hive, const std::string& keyPath, const std::string& valueName)
{
    std::lock_guard<std::mutex> guard(mutex);
    SettingsTree& tree = hive == SettingsHive::LocalMachine ? localMachine : currentUser;
    return tree.EraseValue(keyPath, valueName);
}

bool MemorySettingsStore::HasKey(SettingsHive hive, const std::string& keyPath)
{
    std::lock_guard<std::mutex> guard(mutex);
    const SettingsTree& tree = hive == SettingsHive::LocalMachine ? localMachine : currentUser;
    return tree.HasKey(keyPath);
}

// Remembers the store it displaces, so scopes can nest; they must end in reverse order for the
// right one to return.
SettingsStoreScope::SettingsStoreScope(SettingsStore& store)
    : previous(installedStore.exchange(&store))
{
}

SettingsStoreScope::~SettingsStoreScope()
{
    installedStore.store(previous);
}

SettingsStoreScope InstallSettingsStore(SettingsStore& store)
{
    // Returned without a copy or move (C++17), so the store is installed once and removed once.
    return SettingsStoreScope(store);
}

// Keeps the store it began with, so End reaches that one even if another has been installed since;
// the store must outlive the scope.
SettingsBatchScope::SettingsBatchScope()
    : store(&CurrentStore())
{
    store->BeginBatch();
}

SettingsBatchScope::~SettingsBatchScope()
{
    // The result is lost here; a caller who needs to know whether the batch was saved must call
    // End itself.
    static_cast<void>(End());
}

bool SettingsBatchScope::End()
{
    if (store == nullptr)
        return true;
    SettingsStore* ending = store;
    // Cleared before the batch ends, so that a second End or the destructor does not end an outer
    // batch as well.
    store = nullptr;
    return ending->EndBatch();
}

bool WriteSetting(SettingsHive hive, const std::string& keyPath, const std::string& valueName, uint32_t type,
                  const void* data, uint32_t size)
{
    return CurrentStore().WriteValue(hive, keyPath, valueName, type, data, size);
}

bool ReadSetting(SettingsHive hive, const std::string& keyPath, const std::string& valueName, uint32_t& type,
                 void* buffer, uint32_t& size)
{
    return CurrentStore().ReadValue(hive, keyPath, valueName, type, buffer, size);
}

bool EraseSetting(SettingsHive hive, const std::string& keyPath, const std::string& valueName)
{
    return CurrentStore().EraseValue(hive, keyPath, valueName);
}

std::string SettingsFilePath(SettingsHive hive)
{
    const std::string folder = ConfigFolderPath();
    if (folder.empty())
        return {};
    // Joined without a separator, so the folder's path has to bring its own.
    return folder + (hive == SettingsHive::LocalMachine ? "machine.settings" : "user.settings");
}

} // namespace Vorn::host
