#include "KelLib/KelParser.h"

#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/resources/XMLParser.h"
#include "host/msgbox/MsgBox.h"
#include "host/text/Text.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace Vorn {

namespace {

std::string ToUtf8(const DualString& text)
{
    if (!text.IsWide())
        return host::Latin1ToUtf8(text.Bytes());
    std::u16string units;
    units.reserve(static_cast<size_t>(text.Length()));
    for (int i = 0; i < text.Length(); ++i)
        units.push_back(static_cast<char16_t>(text.CharAt(i)));
    return host::Utf16ToUtf8(units);
}

// The Retry/Cancel box of a failed load, through the installed prompt when there is one.
int AskRetry(const DualString& text, const DualString& title)
{
    if (RetryPrompt* prompt = InstalledRetryPrompt(); prompt != nullptr)
        return prompt->MsgBox(text, title, host::MB_RETRYCANCEL);
    return host::ShowMessageBox(ToUtf8(text), ToUtf8(title), host::MB_RETRYCANCEL);
}

[[noreturn]] void ExitAfterCancel()
{
    if (RetryPrompt* prompt = InstalledRetryPrompt(); prompt != nullptr)
        prompt->ExitProgram(1);
    // Without an application there is nothing to shut down: end as DoExit does.
    std::fflush(nullptr);
    std::_Exit(1);
}

// Raises a counter for the life of the object.
class NestingScope {
public:
    explicit NestingScope(int& counter) : depth(counter) { ++depth; }
    ~NestingScope() { --depth; }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;

private:
    int& depth;
};

} // namespace

KelParser::KelParser() = default;

KelParser::~KelParser() = default;

bool KelParser::LoadFile(const std::string& path, bool retry)
{
    if (!retry)
        return Parse(path);
    DualString title(GetFileName(path));
    title.Append(" error");
    while (!LoadFile(path, false)) {
        // Only Retry reads again: a box that cannot be shown (screen-saver mode answers OK)
        // must not spin here for ever.
        if (AskRetry(errorText, title) != host::IDRETRY)
            ExitAfterCancel();
    }
    return true;
}

bool KelParser::Parse(const std::string& path)
{
    hadError = false;
    errorText.Clear();
    includeStack.clear();
    current = nullptr;
    pushedBack.clear();
    included.clear();
    ifDefStack.clear();
    subs.clear();
    doSubExpansions = 0;
    doSubCharacters = 0;
    defSubNesting = 0;
    fileName = path;

    try {
        OpenFile(path);
        ParseDocument();
        if (current != nullptr && current->HasFailed())
            FailWithLocation(current->GetErrorText());
    } catch (const KelException& exception) {
        FailWithLocation(exception.message);
    }

    current = nullptr;
    includeStack.clear();
    pushedBack.clear();
    subs.clear();
    return !hadError;
}

bool KelParser::FailWithLocation(const DualString& message)
{
    hadError = true;
    errorText = message;
    for (auto parser = includeStack.rbegin(); parser != includeStack.rend(); ++parser) {
        errorText.Append(FormatString(" (%s:%d)", (*parser)->GetFileName().c_str(), (*parser)->GetLineNumber()));
    }
    return false;
}

void KelParser::Fail(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    DualString text = FormatStringArgs(format, args);
    va_end(args);
    throw KelException(text);
}

void KelParser::FailText(const DualString& text)
{
    throw KelException(text);
}

void KelParser::ThrowExpecting(int type)
{
    switch (type) {
    case XMLElement::TypeStart:
        FailText("Expecting start element");
    case XMLElement::TypeEnd:
        FailText("Expecting end element");
    case XMLElement::TypeText:
        FailText("Expecting element text");
    case XMLElement::TypeInstruction:
        FailText("Expecting instruction element");
    case XMLElement::TypeComment:
        FailText("Expecting comment element");
    default:
        FailText("Unexpected Element");
    }
}

void KelParser::OpenFile(const std::string& path)
{
    if (includeStack.size() >= MaxIncludeDepth)
        Fail("Includes nested deeper than %zu files: %s", MaxIncludeDepth, path.c_str());
    auto parser = std::make_unique<XMLParser>();
    parser->SetIfDefDepthAtOpen(static_cast<int>(ifDefStack.size()));
    includeStack.push_back(std::move(parser));
    current = includeStack.back().get();
    if (!current->OpenFile(path, true))
        FailText(current->GetErrorText());
}

bool KelParser::ReadRawElement()
{
    for (;;) {
        if (!pushedBack.empty()) {
            // The element's strict flag and suffix belong to this parser, not to the copy.
            XMLElement& oldest = pushedBack.front();
            element.type = oldest.type;
            element.value = std::move(oldest.value);
            element.attributes = std::move(oldest.attributes);
            pushedBack.pop_front();
            return true;
        }
        if (current == nullptr)
            return false;
        if (current->NextElement(element))
            return true;
        if (current->HasFailed())
            FailText(current->GetErrorText());
        if (!EndOfFile())
            return false;
    }
}

bool KelParser::EndOfFile()
{
    if (current->GetIfDefDepthAtOpen() != static_cast<int>(ifDefStack.size()))
        Fail("Mismatched IfDef from %s", ifDefStack.back().c_str());
    if (includeStack.size() < 2)
        return false;
    includeStack.pop_back();
    current = includeStack.back().get();
    return true;
}

bool KelParser::NextElement(bool process)
{
    // A loop, not a call per processed element: a file of many "DefSub" elements in a row must
    // not deepen the stack.
    for (;;) {
        if (!ReadRawElement())
            return false;
        if (!process)
            return true;

        if (element.type == XMLElement::TypeEnd && element.value == "IfDef") {
            // A file may close only the sections it opened; the includer's stay its own.
            const int openedBefore = current != nullptr ? current->GetIfDefDepthAtOpen() : 0;
            if (static_cast<int>(ifDefStack.size()) <= openedBefore)
                FailText("Mismatched end IfDef.");
            ifDefStack.pop_back();
            continue;
        }

        if (element.type == XMLElement::TypeStart && element.value == "DefSub") {
            const std::string id = element.GetStringRequired("id");
            if (defSubNesting >= MaxDefSubNesting)
                Fail("DefSub nested deeper than %d", MaxDefSubNesting);
            {
                const NestingScope nesting(defSubNesting);
                static_cast<void>(ExpectOptional(XMLElement::TypeText));
            }
            subs[id] = element.value;
            ExpectEnd(false);
            continue;
        }

        if (element.type == XMLElement::TypeStart && element.value == "DoSub") {
            const std::string id = element.GetStringRequired("id");
            const auto found = subs.find(id);
            if (found == subs.end())
                Fail("DefSub not found: %s", id.c_str());
            if (++doSubExpansions > MaxDoSubExpansions)
                Fail("More than %d DoSub expansions in one parse", MaxDoSubExpansions);
            // The count alone does not bound the work: a few expansions of a large text can
            // make gigabytes.
            doSubCharacters += found->second.Length();
            if (doSubCharacters > MaxDoSubCharacters)
                Fail("DoSub expansions add more than %lld characters in one parse",
                     static_cast<long long>(MaxDoSubCharacters));
            const DualString text = found->second;
            ExpectEnd(false);
            if (current == nullptr)
                FailText("DoSub outside a file");
            // Parsed as XML in place of the "DoSub" element.
            if (current->IsReadingBinary())
                ExpandIntoPushedBack(text);
            else
                current->PutBackString(text);
            continue;
        }

        return true;
    }
}

void KelParser::ExpandIntoPushedBack(const DualString& text)
{
    // A binary cache delivers records, not characters, so the text cannot join its input: it is
    // parsed on its own, and its elements go first in the pushed-back list. The elements of a
    // "DoSub" that came from that list so take its place, as in a text file.
    XMLParser textParser;
    textParser.SetStringSource(text);
    std::deque<XMLElement> expanded;
    XMLElement item;
    while (textParser.NextElement(item))
        expanded.push_back(item);
    if (textParser.HasFailed())
        FailText(textParser.GetErrorText());
    pushedBack.insert(pushedBack.begin(), expanded.begin(), expanded.end());
}

void KelParser::PutBack()
{
    if (element.type != XMLElement::TypeNone)
        pushedBack.push_back(element);
}

void KelParser::ExpectElement(int type, bool process)
{
    if (!NextElement(process) || element.type != type)
        ThrowExpecting(type);
}

bool KelParser::ExpectOptional(int type)
{
    if (!NextElement(true))
        return false;
    if (element.type != type)
        ThrowExpecting(type);
    return true;
}

void KelParser::ExpectEnd(bool process)
{
    ExpectElement(XMLElement::TypeEnd, process);
}

void KelParser::HandleInclude()
{
    const std::string path = element.GetStringRequired("path");
    const bool once = element.GetBool("once", false);
    if (current == nullptr)
        FailText("Include outside a file");
    std::string fullPath;
    std::string error;
    // Refused by its text (absolute, or climbing above the data folder); the installation's own
    // links inside the data folder are followed.
    if (!ResolveDataPath(path, GetFileDir(current->GetFileName(), true), fullPath, error))
        FailText(error);
    ExpectEnd(true);
    const bool seenBefore = !included.insert(fullPath).second;
    if (!(once && seenBefore))
        OpenFile(fullPath);
}

void KelParser::PushIfDef()
{
    if (current == nullptr)
        FailText("IfDef outside a file");
    ifDefStack.push_back(FormatStringNarrow("%s:%d", current->GetFileName().c_str(), current->GetLineNumber()));
}

bool KelParser::TestIfDef()
{
    const std::string value = element.GetStringRequired("val");
    const bool invert = element.GetBool("invert", false);
    return (defines.count(value) != 0) != invert;
}

void KelParser::HandleIfDef()
{
    PushIfDef();
    if (element.GetBool("else", false)) {
        // An earlier branch of this chain was taken.
        SkipSection();
        return;
    }
    if (TestIfDef())
        return;
    for (;;) {
        SkipSection();
        if (!NextElement(true))
            return;
        const bool elseBranch = element.type == XMLElement::TypeStart && element.value == "IfDef"
                                && element.GetBool("else", false);
        if (!elseBranch) {
            PutBack();
            return;
        }
        PushIfDef();
        // A plain else has no attribute but "else"; an else-if has a condition.
        if (element.attributes.size() == 1 || TestIfDef())
            return;
    }
}

void KelParser::SkipSection()
{
    const size_t depth = ifDefStack.size();
    for (;;) {
        if (!NextElement(true))
            return;
        if (ifDefStack.size() < depth) {
            PutBack();
            return;
        }
        if (element.type == XMLElement::TypeStart && element.value == "IfDef")
            PushIfDef();
    }
}

void KelParser::ParseDocument()
{
}

void KelParser::AddDefine(const std::string& name)
{
    if (!name.empty())
        defines.insert(name);
}

void KelParser::ClearDefines()
{
    defines.clear();
}

}  // namespace Vorn
