#pragma once

#include "VornAppFramework/base/DualString.h"

#include <memory>

namespace Vorn {

class Buffer;
class PropertyStore;
class XMLParser;

// Reads a properties file: any number of "Properties" sections, each holding "String",
// "Boolean", "Integer" and "Double" entries with an id attribute and the value as text, and
// stores every entry through the store's setters (a later entry of the same id and kind
// replaces the earlier one). No includes, no conditional sections, no binary cache.
//
// Failures do not throw: ParseFromBuffer answers false and GetErrorText holds the first error of
// the parse with " on Line n" after it. Entries stored before the error stay stored.
class PropertiesParser {
public:
    // app receives the entries; not owned, and must outlive the parser.
    explicit PropertiesParser(PropertyStore* application);
    PropertiesParser(const PropertiesParser&) = delete;
    PropertiesParser& operator=(const PropertiesParser&) = delete;
    virtual ~PropertiesParser();

    // Decodes the buffer's bytes as UTF-8 (a leading byte-order mark is skipped) and parses them.
    // Bytes that are not valid UTF-8 fail the whole parse before anything is stored. True when
    // no error was recorded.
    [[nodiscard]] bool ParseFromBuffer(const Buffer& buffer);
    DualString GetErrorText() const { return errorText; }

private:
    // Each answers false when the enclosing read must stop; the error, if any, is recorded.
    bool ReadSection();
    bool ReadValue(DualString& value);
    bool StoreEntry(const DualString& kind, const std::string& id, const DualString& value);
    // Keeps only the first error of a parse, with its place appended.
    void RecordError(const DualString& text, int lineNumber, const std::string& fileName);
    void RecordError(const DualString& text);

    PropertyStore* app = nullptr;
    // Exists only while a parse runs.
    std::unique_ptr<XMLParser> reader;
    DualString errorText;
    bool failed = false;
};

} // namespace Vorn
