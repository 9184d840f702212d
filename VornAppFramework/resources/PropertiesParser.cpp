/*
 * Reads typed settings from XML text into a PropertyStore. ParseFromBuffer checks the encoding and
 * then pulls elements from one shared reader; ReadSection takes over inside a Properties element,
 * ReadValue consumes an entry up to its end tag, and StoreEntry converts and stores it. A false
 * return stops the levels above, but the parse fails only if an error was recorded. Entries are
 * stored as they are read, so those before an error remain in the store.
 */
#include "VornAppFramework/resources/PropertiesParser.h"

#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/resources/Buffer.h"
#include "VornAppFramework/resources/PropertyStore.h"
#include "VornAppFramework/resources/XMLElement.h"
#include "VornAppFramework/resources/XMLParser.h"

#include <string>

namespace Vorn {

namespace {

// The line of the first byte that is not valid UTF-8, or 0 when every byte is valid. The text
// decoder stops at such a byte, so without this check the rest of the file would vanish without
// a word, even in the middle of a section, and the parse would still succeed.
int FirstInvalidUTF8Line(const Buffer& buffer)
{
    const uint8_t* cursor = buffer.GetDataPtr();
    int available = buffer.GetDataLen();
    int line = 1;
    while (available > 0) {
        uint16_t unit = 0;
        const int used = DecodeUTF8Char(cursor, available, unit);
        if (used <= 0)
            return line;
        available -= used;
        if (unit == '\n')
            ++line;
    }
    return 0;
}

// The prefix brings the opening quote and this adds the closing one: "Invalid Section '" with Foo
// gives "Invalid Section 'Foo'".
DualString Quoted(const char* prefix, const DualString& text)
{
    return DualString(prefix) + text + "'";
}

} // namespace

PropertiesParser::PropertiesParser(PropertyStore* application) : app(application) {}

PropertiesParser::~PropertiesParser() = default;

bool PropertiesParser::ParseFromBuffer(const Buffer& buffer)
{
    errorText.Clear();
    failed = false;
    if (const int badLine = FirstInvalidUTF8Line(buffer); badLine > 0) {
        // The line is passed in because no reader exists yet, and the shorter RecordError would
        // ask the reader for it.
        RecordError("Illegal Character", badLine, std::string());
        return false;
    }

    reader = std::make_unique<XMLParser>();
    reader->SetStringSource(buffer.ToUTF8String());
    XMLElement element;
    while (reader->NextElement(element)) {
        if (element.type == XMLElement::TypeStart) {
            if (element.value != "Properties") {
                RecordError(Quoted("Invalid Section '", element.value));
                break;
            }
            // False also means that the input ended inside the section, which records no error, so
            // the result can still be success.
            if (!ReadSection())
                break;
        } else if (element.type == XMLElement::TypeText) {
            RecordError(Quoted("Element Not Expected '", element.value));
            break;
        }
        // End elements and instructions at the top level carry nothing.
    }
    // Must run before the reader is released, since RecordError takes the line and file name from
    // it. An error recorded earlier is kept.
    if (reader->HasFailed())
        RecordError(reader->GetErrorText());
    reader.reset();
    return !failed;
}

bool PropertiesParser::ReadSection()
{
    XMLElement element;
    // The end of the input ends the section without a message: a last section that lacks its
    // end tag is accepted.
    while (reader->NextElement(element)) {
        // ReadValue has already consumed the end tag of each entry, so an end tag seen here closes
        // the section itself.
        if (element.type == XMLElement::TypeEnd)
            return true;
        if (element.type == XMLElement::TypeText) {
            RecordError(Quoted("Element Not Expected '", element.value));
            return false;
        }
        if (element.type != XMLElement::TypeStart)
            continue;

        // Declared anew for each entry, so an element without text stores an empty value and not
        // the one before it.
        DualString value;
        if (!ReadValue(value))
            return false;
        const std::string* id = element.FindAttribute("id");
        // ReadValue reads into an element of its own, so this one still holds the start tag with
        // its kind and id. An entry without an id is stored under the empty one.
        if (!StoreEntry(element.value, id != nullptr ? *id : std::string(), value))
            return false;
    }
    return false;
}

bool PropertiesParser::ReadValue(DualString& value)
{
    XMLElement element;
    while (reader->NextElement(element)) {
        if (element.type == XMLElement::TypeStart) {
            RecordError(Quoted("Unexpected Section: '", element.value));
            return false;
        }
        // Assigned, not appended: if several texts arrive within one entry, the last one counts.
        if (element.type == XMLElement::TypeText)
            value = element.value;
        else if (element.type == XMLElement::TypeEnd)
            return true;
    }
    // Input that ends inside an entry leaves that entry unstored, and no error is recorded at this
    // point.
    return false;
}

bool PropertiesParser::StoreEntry(const DualString& kind, const std::string& id, const DualString& value)
{
    if (kind == "String") {
        app->SetString(id, value);
    } else if (kind == "Boolean") {
        // Upper case makes the comparison ignore case, so "Yes" is true; the error message below
        // therefore quotes the text in upper case.
        const DualString upper = UpperCase(value);
        if (upper == "1" || upper == "YES" || upper == "ON" || upper == "TRUE") {
            app->SetBoolean(id, true);
        } else if (upper == "0" || upper == "NO" || upper == "OFF" || upper == "FALSE") {
            app->SetBoolean(id, false);
        } else {
            RecordError(Quoted("Invalid Boolean Value: '", upper));
            return false;
        }
    } else if (kind == "Integer") {
        int number = 0;
        // Converted before anything is stored, so a bad number leaves the store's value for this
        // id as it was.
        if (!StringToInt(value, number)) {
            RecordError(Quoted("Invalid Integer Value: '", value));
            return false;
        }
        app->SetInteger(id, number);
    } else if (kind == "Double") {
        double number = 0.0;
        if (!StringToDouble(value, number)) {
            RecordError(Quoted("Invalid Double Value: '", value));
            return false;
        }
        app->SetDouble(id, number);
    } else {
        RecordError(Quoted("Invalid Section '", kind));
        return false;
    }
    return true;
}

void PropertiesParser::RecordError(const DualString& text)
{
    RecordError(text, reader->GetLineNumber(), reader->GetFileName());
}

void PropertiesParser::RecordError(const DualString& text, int lineNumber, const std::string& fileName)
{
    // The first error is kept, because later ones may merely follow from it.
    if (failed)
        return;
    failed = true;
    errorText = text;
    if (lineNumber > 0)
        errorText.Append(FormatStringNarrow(" on Line %d", lineNumber));
    if (!fileName.empty())
        errorText.Append(" in File '" + fileName + "'");
}

} // namespace Vorn
