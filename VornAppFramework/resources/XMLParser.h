#pragma once

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/resources/FileReader.h"
#include "VornAppFramework/resources/XMLBinaryCache.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorn {

class DataSync;
class XMLElement;

// Reads the system's own XML dialect one element at a time: start and end tags with their
// attributes, runs of text and processing instructions; comments are dropped. Attribute values
// may be unquoted, ten entities are decoded (no numeric references), white space in text is
// trimmed and collapsed, and nesting is checked by name. Instead of the text it can read the
// file's binary cache (the path followed by ".bin"), see OpenFile.
//
// Failures never throw: NextElement returns false, HasFailed is set and GetErrorText holds the
// message (without file or line; the clients add those).
class XMLParser : public FileReader {
public:
    XMLParser();
    ~XMLParser() override;

    // FileReader::Reset, then the error, the failed flag and the open path are cleared.
    void Reset() override;
    // FileReader::Close, then the binary reader is dropped.
    void Close() override;
    // Opens the text file only.
    using FileReader::OpenFile;
    // Chooses the text or its cache: with preferBinary, a cache inside the installed pak wins;
    // otherwise the text is read when it opens, and the cache only when the text is missing.
    // False (with the error recorded) when neither can be read or the cache is not valid.
    virtual bool OpenFile(const std::string& path, bool preferBinary);

    // The next element into element (its strict flag and attrSuffix stay). False at the end of the
    // input, or on a failure, which HasFailed then reports.
    bool NextElement(XMLElement& element);

    bool HasFailed() const { return failed; }
    DualString GetErrorText() const { return errorText; }
    void Fail(const DualString& text);

    // Keep blank runs: a run of spaces inside text stays as many spaces (off by default).
    void SetKeepBlankRuns(bool keep) { keepBlankRuns = keep; }
    bool GetKeepBlankRuns() const { return keepBlankRuns; }

    // The names of the open elements joined by "/", outermost first (text input only).
    DualString GetOpenPath() const;
    bool IsReadingBinary() const { return binaryReader != nullptr; }

    // Number of open conditional sections when this file was opened; kept for the section parser.
    int GetIfDefDepthAtOpen() const { return ifDefDepthAtOpen; }
    void SetIfDefDepthAtOpen(int depth) { ifDefDepthAtOpen = depth; }

private:
    // Reads one element of the text form.
    class TextTokenizer;

    bool NextTextElement(XMLElement& element);
    // Reads the pushed-back end of a self-closing tag in one step when it is still untouched;
    // false when the characters must go through the rules.
    bool TakeSyntheticEnd(XMLElement& element, bool& result);
    // Pushes "</name>" back for a self-closing tag (name in DualString's byte layout).
    void PushSyntheticEnd(const std::string& nameBytes, bool wide);
    bool NextBinaryElement(XMLElement& element);
    // Reads the cache from openCache when given, else by its path; checks its version.
    bool OpenBinaryCache(const std::string& cachePath, PFILE* openCache);
    // Closes an end element (its name in DualString's byte layout) against the open path; false
    // after recording the failure.
    bool CloseEndElement(const std::string& nameBytes, bool nameWide);

    DualString errorText;
    bool failed = false;
    std::u16string openPath;
    bool keepBlankRuns = false;
    std::unique_ptr<DataSync> binaryReader;
    XMLBinaryReadState binaryState;
    int ifDefDepthAtOpen = 0;
    // Working text of the element being read, kept from element to element so that reading
    // allocates little once warm.
    std::string scratchValue;
    std::string scratchAttrName;
    std::string scratchAttrValue;
    std::string scratchLastName;
    std::string scratchEndTag;
    // The end element that a self-closing tag pushed back, while it is still on top of the stack
    // untouched (same push generation and stack size): the next call then takes it in one step.
    // Armed only for names whose characters the rules would append one by one.
    bool syntheticEndArmed = false;
    uint32_t syntheticEndGeneration = 0;
    size_t syntheticEndStackSize = 0;
    std::string syntheticEndName;
    bool syntheticEndWide = false;
};

}  // namespace Vorn
