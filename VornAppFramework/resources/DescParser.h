#pragma once

#include "VornAppFramework/base/DualString.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vorn {

// One argument of a descriptor command: a token or a parenthesised list of arguments.
class DataElement {
public:
    DataElement(const DataElement&) = delete;
    DataElement& operator=(const DataElement&) = delete;
    virtual ~DataElement() = default;

    // A deep copy, owned by the caller.
    virtual std::unique_ptr<DataElement> Duplicate() const = 0;

    bool isList = false;

protected:
    explicit DataElement(bool list) : isList(list) {}
};

class SingleDataElement : public DataElement {
public:
    SingleDataElement() : DataElement(false) {}
    explicit SingleDataElement(const DualString& text) : DataElement(false), value(text) {}

    std::unique_ptr<DataElement> Duplicate() const override;

    // The token as the tokeniser made it: quote characters kept, escaping backslashes removed.
    DualString value;
};

class ListDataElement : public DataElement {
public:
    ListDataElement() : DataElement(true) {}
    ListDataElement(const ListDataElement& other);
    // Drops this list's children, then appends a duplicate of each of other's.
    ListDataElement& operator=(const ListDataElement& other);

    std::unique_ptr<DataElement> Duplicate() const override;

    std::vector<std::unique_ptr<DataElement>> elements;
};

// Reads a descriptor file: commands that end at ";", each a command word followed by arguments
// (tokens or parenthesised lists), with "#" comment lines and named values (defines) that
// arguments may refer to. The parser knows no command: a subclass executes each one in
// HandleCommand, using the conversion operations and Error. The first failing command stops the
// file. One thread at a time.
class DescParser {
public:
    DescParser() = default;
    DescParser(const DescParser&) = delete;
    DescParser& operator=(const DescParser&) = delete;
    virtual ~DescParser();

    // Reports a message and returns false; the base stores it as the error text. Every operation
    // here fails right after reporting, so an override must return false as well.
    virtual bool Error(const DualString& message);
    // The define of that name (any case), or null. Valid until the define is replaced or the
    // parser goes.
    virtual DataElement* GetDefine(const DualString& name);
    // Executes one command: a list whose first element is the command word.
    virtual bool HandleCommand(ListDataElement& command) = 0;

    // Reads and executes the whole file. False when it cannot be opened (no message), when a
    // command fails, or when its text is not valid in its encoding ("Illegal Character").
    bool LoadDescriptor(const std::string& path);
    // Tokenises one command text and executes it; an empty command succeeds without the handler.
    bool ProcessCommand(const DualString& text);
    // Appends the tokens and lists of text from position on to output. insideList: the call reads
    // a nested list, which the next ")" ends. position ends after the last character read.
    bool Tokenize(const DualString& text, ListDataElement& output, bool insideList, int& position);

    // Digit, "-", "+" or a quote first: a literal; any other token refers to a define.
    static bool IsNumberStart(const DualString& text);
    // Text beginning with a quote q is read as quoted text: each doubled q stands for one q and
    // every other q is dropped. Other text is returned unchanged.
    static DualString Unquote(const DualString& text);
    // A token as it is; a list as "(" + its children's texts joined by ", " + ")".
    static DualString ElementToText(const DataElement& element);

    // One single argument as text: the unquoted value of the define it names, else its own
    // unquoted value. False (no message) for a list or a define holding a list.
    bool DataToDualString(const DataElement& element, DualString& output);
    // As DataToDualString; characters of 256 and above become "?".
    bool DataToString(const DataElement& element, std::string& output);
    // Appends a copy of list to output with every define reference replaced by a duplicate of its
    // value; quoted tokens are unquoted, literals copied, empty tokens skipped. A result nesting
    // deeper than a command may is refused, as in Tokenize.
    bool DerefList(const ListDataElement& list, ListDataElement& output);
    // Replaces output by the dereferenced list, or by a copy of the list that a single element's
    // define holds. False without a message when the element names no list.
    bool DataToList(const DataElement& element, ListDataElement& output);
    // The values of a list of single arguments (an inline list, or a define holding one). The
    // output is cleared first and left empty on failure.
    bool DataToStringVector(const DataElement& element, std::vector<DualString>& output);
    bool DataToStringList(const DataElement& element, std::vector<DualString>& output);
    // DataToStringVector, each value converted; one value that does not convert gives false.
    bool DataToIntVector(const DataElement& element, std::vector<int>& output);
    bool DataToDoubleVector(const DataElement& element, std::vector<double>& output);

    const DualString& GetErrorText() const { return errorText; }
    // The line of the command being executed; 0 when no file is being read.
    int GetCommandLine() const { return commandLine; }
    // The text of the command being executed, so that an error report can quote it.
    const DualString& GetCommandText() const { return commandText; }

    // Lists nest at most this deep inside one command; deeper nesting is an error, so that a
    // hostile file cannot exhaust the stack.
    static constexpr int MaxListDepth = 64;

protected:
    // Stores a define under the upper-cased name, replacing one of the same name.
    void SetDefine(const DualString& name, std::unique_ptr<DataElement> value);

    DualString errorText;
    int commandLine = 0;
    DualString commandText;
    std::map<DualString, std::unique_ptr<DataElement>> defines;

private:
    bool TokenizeList(const DualString& text, ListDataElement& output, bool insideList, int depth, int& position);
    // level: how deep output itself lies, its outermost list being 1.
    bool DerefListAt(const ListDataElement& list, ListDataElement& output, int level);
};

}  // namespace Vorn
