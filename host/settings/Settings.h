#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// The program's registry: typed values under keys, in two hives (the current user's and the
// machine-wide one). Key paths are relative to the hive, with "\" between key names
// ("SOFTWARE\Zumel\Quorvane2"). A value name may hold a sub-key: "sub\name" is the value "name"
// of the sub-key "sub". Key and value names are the framework's narrow text (bytes, Latin-1) and
// compare without case. Values keep their type and raw bytes exactly.
namespace Vorn::host {

// The value types the framework uses, with the numbers it expects. Any other number is stored and
// returned unchanged.
constexpr uint32_t SettingTypeString = 1;
constexpr uint32_t SettingTypeBinary = 3;
constexpr uint32_t SettingTypeNumber = 4; // 32-bit, little-endian

enum class SettingsHive { CurrentUser, LocalMachine };

// The keys and values of one hive, and their text form. Not locked: the stores lock around it.
//
// Text form, one item a line:
//   [SOFTWARE\Zumel\Quorvane2]        a key; its values follow
//   MusicVolume=number:85             a 32-bit number of 4 bytes, decimal
//   Name=string:Zo%eb%20Smith         a string: its bytes, escaped
//   Is3D=binary:0100                  binary: hexadecimal bytes
//   Odd=type7:00ff                    any other type or size: the type and hexadecimal bytes
// In names, key paths and strings every byte outside "!".."~", and each of "%", "=", "[", "]" and
// ";", is written as "%" and two hexadecimal digits, so no name or value can start another line,
// key or value. Blank lines and lines starting with ";" are ignored.
// A malformed line is skipped and the rest is kept; the values after a malformed key line are
// skipped too (they cannot be placed), up to the next valid key line. Skipped lines are kept for
// the person who wrote them: ToText writes them back as they were, where they still read as
// nothing, so that none can ever become a value. A line skipped under a key stays under it, ahead
// of the key's values, unless it names a value the key holds (as "a=number:-5" names "a"): then
// the value stands alone and the line goes, so that no name stands twice in the file. A line read
// while no key could take values (before the first key, a malformed key line and what follows it)
// goes before the first key.
class SettingsTree {
public:
    // A missing key is created (with the keys above it); false only for data null with size > 0.
    [[nodiscard]] bool WriteValue(const std::string& keyPath, const std::string& valueName, uint32_t type,
                                  const void* data, uint32_t size);
    // True when the value is there exactly so: its name as written, the type and the bytes.
    [[nodiscard]] bool HoldsValue(const std::string& keyPath, const std::string& valueName, uint32_t type,
                                  const void* data, uint32_t size) const;
    // False when the key or the value is missing. size: in, the buffer's room; out, the value's
    // length. A buffer that is too small gives false with type and size set (a null buffer asks
    // for type and size only, and gives true).
    [[nodiscard]] bool ReadValue(const std::string& keyPath, const std::string& valueName, uint32_t& type,
                                 void* buffer, uint32_t& size) const;
    // False when the key is missing; true when it exists, whether or not it held the value.
    [[nodiscard]] bool EraseValue(const std::string& keyPath, const std::string& valueName);
    bool HasKey(const std::string& keyPath) const;

    std::string ToText() const;
    // Replaces the contents by what text holds; returns the number of malformed lines skipped.
    size_t ParseText(const std::string& text);
    // The skipped lines without their carriage returns: those before the first key, then each
    // key's, keys in order.
    std::vector<std::string> SkippedLines() const;
    // The skipped lines that ToText leaves out because they name a value the tree holds.
    std::vector<std::string> SupersededLines() const;

private:
    struct Value {
        std::string name;
        uint32_t type = 0;
        std::string bytes;
    };
    struct Key {
        std::string path;
        std::map<std::string, Value> values; // by case-folded name
        std::vector<std::string> skippedLines;
    };

    // The value of that name under the key of that (normalised) path; null when missing.
    const Value* Find(const std::string& normalisedKeyPath, const std::string& name) const;
    // Whether the line skipped under the key names a value the tree holds.
    bool Supersedes(const Key& key, const std::string& skippedLine) const;

    std::map<std::string, Key> keys; // by case-folded path
    std::vector<std::string> unplacedLines;
};

// Where registry calls go.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    [[nodiscard]] virtual bool WriteValue(SettingsHive hive, const std::string& keyPath, const std::string& valueName,
                                          uint32_t type, const void* data, uint32_t size) = 0;
    [[nodiscard]] virtual bool ReadValue(SettingsHive hive, const std::string& keyPath, const std::string& valueName,
                                         uint32_t& type, void* buffer, uint32_t& size) = 0;
    [[nodiscard]] virtual bool EraseValue(SettingsHive hive, const std::string& keyPath,
                                          const std::string& valueName) = 0;
    // A batch of changes (see SettingsBatchScope); batches nest. A store that writes at once needs
    // neither. EndBatch answers false when what the batch changed could not be kept.
    virtual void BeginBatch() {}
    virtual bool EndBatch() { return true; }
};

// The test double: both hives in memory. Thread-safe.
class MemorySettingsStore final : public SettingsStore {
public:
    bool WriteValue(SettingsHive hive, const std::string& keyPath, const std::string& valueName, uint32_t type,
                    const void* data, uint32_t size) override;
    bool ReadValue(SettingsHive hive, const std::string& keyPath, const std::string& valueName, uint32_t& type,
                   void* buffer, uint32_t& size) override;
    bool EraseValue(SettingsHive hive, const std::string& keyPath, const std::string& valueName) override;
    bool HasKey(SettingsHive hive, const std::string& keyPath);

private:
    std::mutex mutex;
    SettingsTree currentUser;
    SettingsTree localMachine;
};

class SettingsStoreScope;

// Sends the registry calls to store until the returned scope ends.
[[nodiscard]] SettingsStoreScope InstallSettingsStore(SettingsStore& store);

class SettingsStoreScope {
public:
    ~SettingsStoreScope();
    SettingsStoreScope(const SettingsStoreScope&) = delete;
    SettingsStoreScope& operator=(const SettingsStoreScope&) = delete;

private:
    friend SettingsStoreScope InstallSettingsStore(SettingsStore& store);
    explicit SettingsStoreScope(SettingsStore& store);

    SettingsStore* previous = nullptr;
};

// Changes made while a batch scope lives reach the settings files once, when the outermost scope
// ends: a run of writes (every setting saved at exit) replaces each file at most once, and reads
// meanwhile see the changes. A write in a batch answers whether the value was taken; End tells
// whether the files took the batch. Process-wide, for the store that is current when it begins.
class SettingsBatchScope {
public:
    SettingsBatchScope();
    ~SettingsBatchScope();
    SettingsBatchScope(const SettingsBatchScope&) = delete;
    SettingsBatchScope& operator=(const SettingsBatchScope&) = delete;

    // Ends the batch now (once); false when its changes could not be written.
    bool End();

private:
    SettingsStore* store = nullptr;
};

// The registry calls. Without an installed store they use the settings files: one per hive in the
// config folder (see host/fs), mode 0600, read afresh by every call and replaced atomically by
// every change (outside a batch); writing a value as it already stands leaves the file alone. A
// read never creates a file or folder. A file that exists but cannot be read makes every call on
// its hive fail, so that a write never replaces what could not be read. Each line of a file that
// cannot be read as a value or key (see SettingsTree) is said once a run on standard error, and so
// is its leaving when the program stores a value of the name it gives.
[[nodiscard]] bool WriteSetting(SettingsHive hive, const std::string& keyPath, const std::string& valueName,
                                uint32_t type, const void* data, uint32_t size);
[[nodiscard]] bool ReadSetting(SettingsHive hive, const std::string& keyPath, const std::string& valueName,
                               uint32_t& type, void* buffer, uint32_t& size);
[[nodiscard]] bool EraseSetting(SettingsHive hive, const std::string& keyPath, const std::string& valueName);

// The settings file of a hive; empty when the program identity is not set.
std::string SettingsFilePath(SettingsHive hive);

} // namespace Vorn::host
