#pragma once

#include "KelLib/KelParser.h"
#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/resources/RefCount.h"

#include <string>
#include <vector>

namespace Vorn {

// The string table: an XML file of user-visible texts read into entries addressed by index (the
// string id of the game code). The file's top level is a sequence of "Group", "DefVals" and
// "String" elements. A "String" with id "!" is anonymous (its index becomes its id); one with id
// "@" + define replaces the entry before it when the define is set (AddDefine before the load)
// and is skipped otherwise. Attributes besides id are kept as extras. Texts are formatted with
// the markers "%s1" to "%s4".
class Localizer : public KelParser {
public:
    // An attribute of a "String" besides id.
    struct StrExtra {
        // Without one leading "_".
        std::string name;
        std::string text;
        // The value as a decimal integer (leading blanks and a sign allowed, stopping at the
        // first other character, 0 without digits, clamped to the int range).
        int number = 0;
    };

    class StrInfo : public RefCount {
    public:
        DualString text;
        // The name prefix in force, then the id.
        std::string name;
        // Empty when the element had no attribute besides id.
        std::vector<StrExtra> extras;
    };

    Localizer() = default;

    // Reads the string table; the table, the name prefix and the group are reset first. Entries
    // read before an error stay.
    void ParseDocument() override;

    // Empty outside the table.
    DualString GetText(int index) const;
    std::string GetName(int index) const;
    // The number or text of the entry's extra of that name (any case); the default (or empty)
    // outside the table or when there is none.
    int GetExtraInt(int index, const std::string& name, int defaultValue) const;
    std::string GetExtraString(int index, const std::string& name) const;

    // "%s1" to "%s4" become the arguments, "%s5" to "%s9" and "%s:" nothing, any other "%s" the
    // first argument; "%" before another character gives "%" and drops that character ("%%"
    // gives "%"), and a final "%" stays. output may be text itself.
    static void FormatText(DualString& output, const DualString& text, const DualString& first,
                           const DualString& second = EmptyDualString, const DualString& third = EmptyDualString,
                           const DualString& fourth = EmptyDualString);
    static DualString FormatText(const DualString& text, const DualString& first,
                                 const DualString& second = EmptyDualString, const DualString& third = EmptyDualString,
                                 const DualString& fourth = EmptyDualString);
    // FormatText of the entry's text.
    void Format(DualString& output, int index, const DualString& first, const DualString& second = EmptyDualString,
                const DualString& third = EmptyDualString, const DualString& fourth = EmptyDualString) const;

protected:
    // The current element is a start "String".
    void ReadString();
    // Null outside the table.
    const StrInfo* Entry(int index) const;
    const StrExtra* FindExtra(int index, const std::string& name) const;

    // The index is the string id.
    std::vector<RefPtr<StrInfo>> strings;
    std::string prefix;
    std::string groupName;
};

}  // namespace Vorn
