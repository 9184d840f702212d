/*
 * Turns a descriptor text file into commands and resolves their arguments. LoadDescriptor cuts the
 * text at semicolons outside quotes, and ProcessCommand tokenises each piece into a tree of single
 * and list elements, which goes to HandleCommand. The DataTo methods convert such elements to
 * strings, lists or numbers, looking names up in the table that SetDefine fills. Failures are
 * returned as false; those that pass through Error also record a message, and the load stops at
 * the first command that fails.
 */
#include "VornAppFramework/resources/DescParser.h"

#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/resources/FileReader.h"

#include <utility>

namespace Vorn {

namespace {

// '\r' is not listed because LoadDescriptor drops it from the file's text.
bool IsSeparator(int ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == ',';
}

bool IsQuote(int ch)
{
    return ch == '\'' || ch == '"';
}

// 0 for a token, 1 for a list of tokens, one more for each level of lists inside.
int ListDepth(const DataElement& element)
{
    if (!element.isList)
        return 0;
    int deepest = 0;
    for (const std::unique_ptr<DataElement>& child : static_cast<const ListDataElement&>(element).elements) {
        const int depth = ListDepth(*child);
        if (depth > deepest)
            deepest = depth;
    }
    // An empty list therefore has depth 1, and (1, (2, 3)) has depth 2.
    return deepest + 1;
}

// The state of the command splitter, set afresh for every command.
struct SplitState {
    // True until the line's first character that is not blank; '#' opens a comment only in that
    // place.
    bool atLineStart = true;
    bool inComment = false;
    bool inSingleQuotes = false;
    bool inDoubleQuotes = false;
    // Set by a backslash inside quotes and held until the next character shows what the pair
    // means.
    bool backslashPending = false;
};

} // namespace

std::unique_ptr<DataElement> SingleDataElement::Duplicate() const
{
    return std::make_unique<SingleDataElement>(value);
}

// The elements are unique_ptrs and cannot be copied directly, so the assignment duplicates the
// whole tree.
ListDataElement::ListDataElement(const ListDataElement& other)
    : DataElement(true)
{
    *this = other;
}

ListDataElement& ListDataElement::operator=(const ListDataElement& other)
{
    if (&other == this)
        return *this;
    // Duplicated aside first: other may be a child of this list.
    std::vector<std::unique_ptr<DataElement>> copies;
    copies.reserve(other.elements.size());
    for (const std::unique_ptr<DataElement>& child : other.elements)
        copies.push_back(child->Duplicate());
    // Only the finished copies are moved in, so an exception while duplicating leaves the old
    // elements in place.
    elements = std::move(copies);
    return *this;
}

std::unique_ptr<DataElement> ListDataElement::Duplicate() const
{
    return std::make_unique<ListDataElement>(*this);
}

DescParser::~DescParser() = default;

bool DescParser::Error(const DualString& message)
{
    errorText = message;
    return false;
}

DataElement* DescParser::GetDefine(const DualString& name)
{
    // The table owns the result; the pointer is good until the same name is defined again.
    const auto found = defines.find(UpperCase(name));
    return found == defines.end() ? nullptr : found->second.get();
}

void DescParser::SetDefine(const DualString& name, std::unique_ptr<DataElement> value)
{
    // Keys are kept in upper case, so Width and WIDTH are one define, and a later value replaces
    // the earlier one.
    defines[UpperCase(name)] = std::move(value);
}

bool DescParser::LoadDescriptor(const std::string& path)
{
    errorText.Clear();
    FileReader reader;
    // A file that does not open returns false with the error text left empty.
    if (!reader.OpenFile(path))
        return false;

    bool ok = true;
    SplitState state;
    commandText.Clear();
    for (;;) {
        const int ch = reader.GetChar();
        // The end of the file closes a command too, so the last one needs no semicolon.
        bool endOfCommand = ch < 0;
        // Dropped wherever it stands, so files with CRLF line ends parse like those with LF.
        if (ch == '\r') {
            continue;
        } else if (ch < 0) {
            // The reader stops at a malformed sequence too; the rest of the file must not be
            // dropped without a word.
            if (reader.HasBadEncoding()) {
                ok = Error("Illegal Character");
                break;
            }
        } else if (state.atLineStart && (ch == ' ' || ch == '\t' || ch == '\n')) {
            continue;
        } else {
            if (state.atLineStart) {
                state.atLineStart = false;
                if (ch == '#')
                    state.inComment = true;
            }
            // Taken before the branches below flip the quote flags, so it describes the state in
            // front of this character.
            const bool inQuotes = state.inSingleQuotes || state.inDoubleQuotes;
            DualString append;
            if (ch == '\n') {
                state.atLineStart = true;
                // A comment goes together with its newline. When it stands inside a command, the
                // newline of the line before was already kept, so the tokens around it stay apart.
                if (state.inComment) {
                    state.inComment = false;
                    continue;
                }
                append.AppendChar(ch);
            } else if (state.inComment) {
                continue;
            } else if (ch == '\\') {
                if (!inQuotes) {
                    // Outside quotes the backslash passes straight through, and the tokeniser
                    // treats it as an escape.
                    append.AppendChar(ch);
                } else if (!state.backslashPending) {
                    state.backslashPending = true;
                } else {
                    // Both are kept because the tokeniser removes one: two backslashes inside
                    // quotes end up as a single one in the token.
                    append = "\\\\";
                    state.backslashPending = false;
                }
            } else if ((ch == '\'' && !state.inDoubleQuotes) || (ch == '"' && !state.inSingleQuotes)) {
                if (state.backslashPending) {
                    // An escaped quote is kept for the tokeniser and does not change the quotes.
                    append.AppendChar('\\');
                    state.backslashPending = false;
                } else if (ch == '\'') {
                    state.inSingleQuotes = !state.inSingleQuotes;
                } else {
                    state.inDoubleQuotes = !state.inDoubleQuotes;
                }
                append.AppendChar(ch);
            } else if (ch == ';' && !inQuotes) {
                // Quoted semicolons fall through to the next branch and stay in the text.
                endOfCommand = true;
            } else {
                append.AppendChar(ch);
            }
            if (state.backslashPending && ch != '\\') {
                // Only a backslash or a quote may follow a pending backslash without it being
                // written out first; the branches above cleared it for those.
                DualString withBackslash("\\");
                // A quoted backslash followed by t thus reaches the tokeniser as both characters,
                // and it reduces them to t.
                withBackslash.Append(append);
                append = std::move(withBackslash);
                state.backslashPending = false;
            }
            if (!append.Empty()) {
                // Recorded with the first character kept, so a command spread over several lines
                // carries the line it starts on.
                if (commandText.Empty())
                    commandLine = reader.GetLineNumber();
                commandText.Append(append);
            }
        }

        if (endOfCommand) {
            // A lone semicolon or a blank end of file leaves the text empty and is passed over.
            if (!commandText.Empty() && !ProcessCommand(commandText)) {
                ok = false;
                break;
            }
            commandText.Clear();
            // This also sets the line start again, so a '#' after the semicolon on the same line
            // opens a comment.
            state = SplitState();
            if (ch < 0)
                break;
        }
    }
    // The breaks above can leave a failed command's text behind, so it is cleared here as well.
    commandText.Clear();
    commandLine = 0;
    reader.Close();
    return ok;
}

bool DescParser::ProcessCommand(const DualString& text)
{
    ListDataElement command;
    int position = 0;
    if (!Tokenize(text, command, false, position))
        return false;
    // Text made of separators alone, such as a single comma, is neither a command nor an error.
    if (command.elements.empty())
        return true;
    // The first element names the command, so text starting with a list, such as "(a) b", is
    // refused.
    if (command.elements.front()->isList)
        return Error("Missing Command");
    return HandleCommand(command);
}

bool DescParser::Tokenize(const DualString& text, ListDataElement& output, bool insideList, int& position)
{
    // Inside a list the opening bracket has already been consumed, so that list counts as the
    // first level.
    return TokenizeList(text, output, insideList, insideList ? 1 : 0, position);
}

// Handles one list level per call. An opening bracket recurses with the same position, and the
// nested call returns just past its closing bracket, where the outer loop goes on. So "set (1, 2)
// x" gives three elements: a token, a list of two and a token.
bool DescParser::TokenizeList(const DualString& text, ListDataElement& output, bool insideList, int depth,
                              int& position)
{
    bool inSingleQuotes = false;
    bool inDoubleQuotes = false;
    bool escapePending = false;
    // Points into an element that output owns. It stays valid when the vector grows, because the
    // element itself lives on the heap.
    SingleDataElement* token = nullptr;
    const auto addToToken = [&](int ch) {
        // An element is created with its first character, so a run of separators makes no empty
        // tokens: "a, , b" gives two.
        if (token == nullptr) {
            auto created = std::make_unique<SingleDataElement>();
            token = created.get();
            output.elements.push_back(std::move(created));
        }
        token->value.AppendChar(ch);
    };

    const int length = text.Length();
    while (position < length) {
        const int ch = text.CharAt(position++);
        // Tested before everything else, so an escaped quote, bracket or separator becomes
        // ordinary text of the token.
        if (escapePending) {
            addToToken(ch);
            escapePending = false;
        } else if (ch == '\'') {
            if (!inDoubleQuotes)
                inSingleQuotes = !inSingleQuotes;
            // The quotes stay in the value. DerefListAt tells quoted text from names by its first
            // character, and Unquote takes the quotes off later.
            addToToken(ch);
        } else if (ch == '"') {
            if (!inSingleQuotes)
                inDoubleQuotes = !inDoubleQuotes;
            addToToken(ch);
        } else if (ch == '\\') {
            escapePending = true;
        } else if (inSingleQuotes || inDoubleQuotes) {
            addToToken(ch);
        } else if (ch == ')') {
            if (insideList)
                return true;
            return Error("Unexpected List End");
        } else if (ch == '(') {
            // A list must be set apart from the token before it: "a (1)" passes and "a(1)" does
            // not.
            if (token != nullptr)
                return Error("Unexpected List Start");
            // Each level is one more recursive call, so this limit also bounds the use of the
            // stack.
            if (depth >= MaxListDepth)
                return Error(FormatString("Lists nested deeper than %d levels", MaxListDepth));
            auto list = std::make_unique<ListDataElement>();
            if (!TokenizeList(text, *list, true, depth + 1, position))
                return false;
            output.elements.push_back(std::move(list));
        } else if (IsSeparator(ch)) {
            token = nullptr;
        } else {
            addToToken(ch);
        }
    }
    if (inSingleQuotes)
        return Error("Unterminated Single Quotes");
    if (inDoubleQuotes)
        return Error("Unterminated Double Quotes");
    if (insideList)
        return Error("Unterminated List");
    return true;
}

bool DescParser::IsNumberStart(const DualString& text)
{
    // Only the first character is judged, so 12abc passes too; whether it is a number is settled
    // when it is converted.
    const int first = text.CharAt(0);
    return (first >= '0' && first <= '9') || first == '-' || first == '+' || IsQuote(first);
}

DualString DescParser::Unquote(const DualString& text)
{
    const int quote = text.CharAt(0);
    if (!IsQuote(quote))
        return text;
    // Read as a quoted text: a doubled quote stands for one, a lone quote is dropped. So the
    // empty text '' unquotes to nothing, not to one quote.
    DualString result;
    result.Reserve(text.Length());
    const int length = text.Length();
    // Starts past the opening quote. 'it''s' becomes it's: the pair yields one quote and the
    // closing one is dropped. Quotes of the other kind are kept as text.
    for (int i = 1; i < length; ++i) {
        const int ch = text.CharAt(i);
        if (ch != quote) {
            result.AppendChar(ch);
        } else if (i + 1 < length && text.CharAt(i + 1) == quote) {
            result.AppendChar(ch);
            ++i;
        }
    }
    return result;
}

DualString DescParser::ElementToText(const DataElement& element)
{
    if (!element.isList)
        return static_cast<const SingleDataElement&>(element).value;
    const auto& list = static_cast<const ListDataElement&>(element);
    DualString text("(");
    for (size_t i = 0; i < list.elements.size(); ++i) {
        if (i > 0)
            text.Append(", ");
        // Tokens are added as stored, quotes included. A list of a and a list of b and c reads
        // "(a, (b, c))".
        text.Append(ElementToText(*list.elements[i]));
    }
    text.Append(")");
    return text;
}

bool DescParser::DataToDualString(const DataElement& element, DualString& output)
{
    if (element.isList)
        return false;
    const auto& single = static_cast<const SingleDataElement&>(element);
    // The token is looked up as written, so 'Width' in quotes does not match a define named Width.
    // Only one step is taken: a define whose value is another define's name yields that name.
    if (const DataElement* define = GetDefine(single.value)) {
        if (define->isList)
            return false;
        output = Unquote(static_cast<const SingleDataElement*>(define)->value);
        return true;
    }
    // A name without a define stands for its own text here, whereas DerefListAt reports it as an
    // error.
    output = Unquote(single.value);
    return true;
}

bool DescParser::DataToString(const DataElement& element, std::string& output)
{
    DualString text;
    if (!DataToDualString(element, text))
        return false;
    output = text.ToNarrowString();
    return true;
}

bool DescParser::DerefList(const ListDataElement& list, ListDataElement& output)
{
    return DerefListAt(list, output, 1);
}

bool DescParser::DerefListAt(const ListDataElement& list, ListDataElement& output, int level)
{
    // A command's own list and the lists nested in it make at most MaxListDepth + 1 levels; a
    // define's value must not take the result deeper, or defines built from defines could nest
    // without bound.
    constexpr int MaxLevels = MaxListDepth + 1;
    for (const std::unique_ptr<DataElement>& child : list.elements) {
        if (child->isList) {
            if (level + 1 > MaxLevels)
                return Error(FormatString("Lists nested deeper than %d levels", MaxListDepth));
            auto nested = std::make_unique<ListDataElement>();
            // Appended first so that a failure leaves what was read, as the tokeniser does.
            ListDataElement& target = *nested;
            output.elements.push_back(std::move(nested));
            if (!DerefListAt(static_cast<const ListDataElement&>(*child), target, level + 1))
                return false;
            continue;
        }
        const DualString& value = static_cast<const SingleDataElement&>(*child).value;
        if (value.Empty())
            continue;
        // Must come before IsNumberStart, which accepts quotes as well and would leave them on the
        // copy.
        if (IsQuote(value.CharAt(0))) {
            output.elements.push_back(std::make_unique<SingleDataElement>(Unquote(value)));
        } else if (IsNumberStart(value)) {
            output.elements.push_back(child->Duplicate());
        } else if (const DataElement* define = GetDefine(value)) {
            // level is that of the list being filled, so the define's deepest list would sit at
            // level + ListDepth. A define at level 2 with depth 3 reaches level 5, and a single
            // token adds nothing.
            if (level + ListDepth(*define) > MaxLevels)
                return Error(FormatString("Lists nested deeper than %d levels", MaxListDepth));
            // Copied because the table keeps its own element. A define holding a list goes in as
            // one nested list, and names inside it are not looked up again.
            output.elements.push_back(define->Duplicate());
        } else {
            DualString message("Unable to Dereference \"");
            message.Append(value);
            message.Append("\"");
            return Error(message);
        }
    }
    return true;
}

bool DescParser::DataToList(const DataElement& element, ListDataElement& output)
{
    if (element.isList) {
        // Resolved aside, so a failure leaves output as it was.
        ListDataElement result;
        if (!DerefList(static_cast<const ListDataElement&>(element), result))
            return false;
        output.elements = std::move(result.elements);
        return true;
    }
    const DataElement* define = GetDefine(static_cast<const SingleDataElement&>(element).value);
    // An unknown name or a define holding a single value returns false without setting a message.
    if (define == nullptr || !define->isList)
        return false;
    // The define's list is copied as stored, without resolving the names in it.
    output = static_cast<const ListDataElement&>(*define);
    return true;
}

bool DescParser::DataToStringVector(const DataElement& element, std::vector<DualString>& output)
{
    output.clear();
    ListDataElement dereferenced;
    // Refers either to the resolved copy or to the define's own list, which is read in place.
    const ListDataElement* source = nullptr;
    if (element.isList) {
        if (!DerefList(static_cast<const ListDataElement&>(element), dereferenced))
            return false;
        source = &dereferenced;
    } else {
        const DualString& name = static_cast<const SingleDataElement&>(element).value;
        const DataElement* define = GetDefine(name);
        if (define == nullptr) {
            DualString message("Unable to Dereference \"");
            message.Append(name);
            message.Append("\"");
            return Error(message);
        }
        if (!define->isList)
            return false;
        source = static_cast<const ListDataElement*>(define);
    }
    for (const std::unique_ptr<DataElement>& child : source->elements) {
        // A nested list may be written out or come from a define named inside the list. Either way
        // it has no single text, and the strings gathered so far are dropped.
        if (child->isList) {
            output.clear();
            return false;
        }
        output.push_back(static_cast<const SingleDataElement&>(*child).value);
    }
    return true;
}

bool DescParser::DataToStringList(const DataElement& element, std::vector<DualString>& output)
{
    return DataToStringVector(element, output);
}

bool DescParser::DataToIntVector(const DataElement& element, std::vector<int>& output)
{
    output.clear();
    std::vector<DualString> texts;
    if (!DataToStringVector(element, texts))
        return false;
    // Filled aside, so one item that StringToInt rejects leaves output empty rather than cut
    // short.
    std::vector<int> values;
    values.reserve(texts.size());
    for (const DualString& text : texts) {
        int value = 0;
        if (!StringToInt(text, value))
            return false;
        values.push_back(value);
    }
    output = std::move(values);
    return true;
}

bool DescParser::DataToDoubleVector(const DataElement& element, std::vector<double>& output)
{
    output.clear();
    std::vector<DualString> texts;
    if (!DataToStringVector(element, texts))
        return false;
    // As in DataToIntVector, output receives the numbers only once the whole list has converted.
    std::vector<double> values;
    values.reserve(texts.size());
    for (const DualString& text : texts) {
        double value = 0;
        if (!StringToDouble(text, value))
            return false;
        values.push_back(value);
    }
    output = std::move(values);
    return true;
}

}  // namespace Vorn
