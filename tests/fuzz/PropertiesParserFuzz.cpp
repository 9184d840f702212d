// Hostile bytes as a properties file, handed over in a Buffer as the application's loader does.
// A false result whose error text is one of the parser's or the XML reader's messages with its
// line is the expected failure. A crash, a sanitizer report, a failure without a message (or a
// success with one), bytes that are not UTF-8 storing anything, or a second parse of the same
// bytes by the same parser answering differently is a bug.

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/resources/Buffer.h"
#include "VornAppFramework/resources/PropertiesParser.h"

#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/PropertyTablesApp.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

namespace {

using Vorn::Buffer;
using Vorn::DualString;
using Vorn::PropertiesParser;
using Vorn::VornAppBase;

using Vorn::fuzz::Check;
using Vorn::fuzz::StartsWith;

// Only the property tables matter here; a popup, should anything raise one, shows nothing.
class ParserApp : public Vorn::fuzz::PropertyTablesApp {
public:
    void Popup(const DualString&, bool) override {}
};

// Made once: the application object is the process's one global and is costly to build.
ParserApp& TheParserApp()
{
    static ParserApp app;
    return app;
}

struct Tables {
    std::map<std::string, DualString> strings;
    std::map<std::string, bool> booleans;
    std::map<std::string, int32_t> integers;
    std::map<std::string, double> doubles;

    explicit Tables(const VornAppBase& app)
        : strings(app.stringProps), booleans(app.boolProps), integers(app.intProps), doubles(app.doubleProps)
    {
    }

    bool operator==(const Tables& other) const
    {
        if (strings != other.strings || booleans != other.booleans || integers != other.integers
            || doubles.size() != other.doubles.size())
            return false;
        // Compared bit for bit, so that a stored NaN equals itself.
        for (auto a = doubles.begin(), b = other.doubles.begin(); a != doubles.end(); ++a, ++b) {
            if (a->first != b->first || std::memcmp(&a->second, &b->second, sizeof(double)) != 0)
                return false;
        }
        return true;
    }
};

// What the text decoder accepts; the parser refuses anything else before storing a thing.
bool IsDecodableUTF8(const uint8_t* data, size_t size)
{
    const uint8_t* cursor = data;
    int available = static_cast<int>(size);
    while (available > 0) {
        uint16_t unit = 0;
        const int used = Vorn::DecodeUTF8Char(cursor, available, unit);
        if (used <= 0)
            return false;
        available -= used;
    }
    return true;
}

// Every failure names one of the documented messages and ends with the line it happened on (a
// buffer has no file name to follow it). The offending text is echoed and may hold anything.
bool IsDocumentedError(const std::string& text)
{
    static const char* const prefixes[] = {
        "Invalid Section '", "Element Not Expected '", "Unexpected Section: '",
        "Invalid Boolean Value: '", "Invalid Integer Value: '", "Invalid Double Value: '",
        "Illegal Character", "Unexpected End of File", "Unexpected '<'", "Unexpected '>'",
        "Unexpected End", "End '",
    };
    bool known = false;
    for (const char* prefix : prefixes)
        known = known || StartsWith(text, prefix);
    if (!known)
        return false;

    const size_t at = text.rfind(" on Line ");
    if (at == std::string::npos)
        return false;
    const std::string line = text.substr(at + std::strlen(" on Line "));
    return !line.empty() && line[0] != '0' && line.find_first_not_of("0123456789") == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A properties file is a few kilobytes; longer inputs only slow every run.
    if (size > (1u << 16))
        return 0;

    ParserApp& app = TheParserApp();
    app.ClearTables();
    Buffer buffer;
    buffer.FromBytes(data, static_cast<int>(size));

    PropertiesParser parser(&app);
    const bool ok = parser.ParseFromBuffer(buffer);
    const std::string error = parser.GetErrorText().ToNarrowString();
    Check(ok == error.empty());
    if (!ok)
        Check(IsDocumentedError(error));
    if (!IsDecodableUTF8(data, size)) {
        Check(!ok);
        Check(StartsWith(error, "Illegal Character on Line "));
        Check(app.TablesEmpty());
    }

    // The same bytes again through the same parser, onto the tables they filled: every entry is
    // stored again over itself, so the tables, the answer and the error must all come out alike.
    const Tables first(app);
    const bool again = parser.ParseFromBuffer(buffer);
    Check(again == ok);
    Check(parser.GetErrorText().ToNarrowString() == error);
    Check(Tables(app) == first);
    return 0;
}
