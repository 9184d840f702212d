#pragma once

#include "KelLib/RetryPrompt.h"
#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/resources/XMLElement.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Vorn {

class XMLParser;

// The base of every XML-driven reader. A subclass reads its document in ParseDocument, element by
// element through NextElement and the Expect operations, and reports bad data by throwing
// KelException (Fail). The base keeps a stack of open files so that files can include others,
// handles the processing elements "DefSub" and "DoSub" and the ends of "IfDef" sections, offers
// include and "IfDef" handling to subclasses that support them, and turns every error into one
// message followed by " (file:line)" for every open file, innermost first.
//
// A parser object is reused: each Parse starts from a clean reading state; the defines persist.
class KelParser {
public:
    KelParser();
    KelParser(const KelParser&) = delete;
    KelParser& operator=(const KelParser&) = delete;

    // Called when the current file has no more elements: true when an including file continues.
    virtual bool EndOfFile();
    // The condition of the current "IfDef" element: its "val" is a define ("invert" negates).
    virtual bool TestIfDef();
    // Reads the whole document; nothing in the base.
    virtual void ParseDocument();
    virtual ~KelParser();
    // Parses the file. With retry, a failure shows the error in a Retry/Cancel box titled with the
    // file's name and " error" until a parse succeeds; Cancel (or any answer but Retry) ends the
    // process with exit code 1, through the installed RetryPrompt when there is one.
    virtual bool LoadFile(const std::string& path, bool retry);

    // Parses one document; false when an error was recorded.
    bool Parse(const std::string& path);
    bool HadError() const { return hadError; }
    DualString GetErrorText() const { return errorText; }
    // Records message with the location of every open file; always false.
    bool FailWithLocation(const DualString& message);
    // Throws KelException with the formatted text. The format must be a literal: data goes in as
    // an argument ("%s") or through FailText, never as the format.
    [[noreturn]] static void Fail(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // Throws KelException with the text as it is.
    [[noreturn]] static void FailText(const DualString& text);

    // The next element, without the processing rules.
    bool ReadRawElement();
    // The next element; with process, "DefSub", "DoSub" and the ends of "IfDef" sections are
    // handled here and never reach the caller.
    bool NextElement(bool process);
    // Returns the current element to the input; delivered before new ones, oldest first.
    void PutBack();
    // Reads the next element; throws the expecting error of type when there is none or it differs.
    void ExpectElement(int type, bool process);
    // Reads the next element with processing: false at the end of the input, true when it has the
    // type; throws the expecting error otherwise.
    bool ExpectOptional(int type);
    void ExpectEnd(bool process);

    // Opens a file on top of the include stack (its binary cache preferred); throws on failure.
    void OpenFile(const std::string& path);
    // The current element is an include element: reads its end and opens the file named by its
    // "path" (resolved inside the data folder, and refused when a link on the disk leads out of
    // it), unless "once" is set and the file was included before in this parse.
    void HandleInclude();
    // The current element is a start "IfDef": reads on inside the branch of its chain whose
    // condition holds, skipping the others.
    void HandleIfDef();
    // Skips to the end of the current "IfDef" section.
    void SkipSection();
    // An empty name is ignored.
    void AddDefine(const std::string& name);
    void ClearDefines();

    // Bounds that keep hostile data from exhausting the stack or the memory.
    static constexpr size_t MaxIncludeDepth = 32;
    static constexpr int MaxDoSubExpansions = 10000;
    // The characters all "DoSub" texts of one parse may add to the input together.
    static constexpr int64_t MaxDoSubCharacters = 8 * 1024 * 1024;
    static constexpr int MaxDefSubNesting = 32;

protected:
    void PushIfDef();
    // The "DoSub" text for a file read from its binary cache.
    void ExpandIntoPushedBack(const DualString& text);
    [[noreturn]] static void ThrowExpecting(int type);

    // The files being read, outermost first; the last one is current.
    std::vector<std::unique_ptr<XMLParser>> includeStack;
    std::deque<XMLElement> pushedBack;
    std::map<std::string, DualString> subs;
    std::set<std::string> included;
    std::set<std::string> defines;
    // One "file:line" per open "IfDef" section.
    std::vector<std::string> ifDefStack;
    // Null outside a parse.
    XMLParser* current = nullptr;
    XMLElement element { true };
    std::string fileName;
    bool hadError = false;
    DualString errorText;

private:
    int doSubExpansions = 0;
    int64_t doSubCharacters = 0;
    int defSubNesting = 0;
};

}  // namespace Vorn
