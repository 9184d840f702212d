/*
 * Turns the story XML into nested vectors: chapters hold panels, and panels hold entries with a
 * picture name, a text and the start element they came from. ParseDocument drives ReadStory, which
 * calls ReadPanel, and they all draw their elements from NextStoryElement, so includes and
 * conditional sections are resolved before the structure is checked. Each reader looks one element
 * ahead and puts back what it cannot use, leaving the end element for its own ExpectEnd. The
 * finished chapters are then reached through range-checked getters.
 */
#include "game/app/StoryParser.h"

#include "VornAppFramework/resources/XMLParser.h"

#include <algorithm>
#include <utility>

namespace Vorn {

namespace {

// These sizes are reserved in advance and are not limits; a longer story makes the vectors grow.
constexpr size_t ChapterRoom = 20;
constexpr size_t PanelRoom = 20;
constexpr size_t EntryRoom = 5;

// An attribute missing from this list is not checked at load, so one newly read as a number by the
// screen belongs here too.
constexpr const char* IntAttributes[] = { "x", "y", "width", "height", "justify", "valign", "px1", "px2", "px3",
                                          "py", "pymid", "color", "outlinecolor" };

bool IsBubbleType(const std::string& type)
{
    return DualString(type).CompareNoCase(DualString("Bubble")) == 0;
}

} // namespace

std::string StoryPicturePath(const std::string& name)
{
    // A leading slash and any backslash are refused at once; the loop below then looks at the
    // parts between slashes.
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos)
        return std::string();
    size_t start = 0;
    while (start <= name.size()) {
        // When no slash is left, find gives npos, and min turns that into the end of the name, so
        // the last part is compared as well. Whole parts are compared: "a/../b" is refused, "a..b"
        // is not.
        const size_t end = std::min(name.find('/', start), name.size());
        if (name.compare(start, end - start, "..") == 0)
            return std::string();
        start = end + 1;
    }
    return "images/story/" + name;
}

StoryElement::StoryElement(const XMLElement& source)
    : element(source)
    , kind(IsBubbleType(source.GetString("type")) ? KindBubble : KindText)
{
    // Changes the copy alone; the source element keeps its own strictness.
    element.strict = false;
}

void StoryParser::ParseDocument()
{
    // Built aside, so a failed load leaves an empty story rather than half of one.
    chapters.clear();
    std::vector<Chapter> story;
    story.reserve(ChapterRoom);
    current->SetKeepBlankRuns(true);
    while (NextStoryElement()) {
        if (element.type != XMLElement::TypeStart || !(element.value == "Story"))
            FailText("Expecting story section.");
        ReadStory(story);
    }
    chapters = std::move(story);
}

bool StoryParser::NextStoryElement()
{
    // Loops on after an include or a condition instead of returning, so callers see the first
    // element that follows and never the directive itself.
    while (NextElement(true)) {
        if (element.type == XMLElement::TypeStart && element.value == "IncludeFile") {
            HandleInclude();
            // Every included file reads its texts as the story does.
            current->SetKeepBlankRuns(true);
        } else if (element.type == XMLElement::TypeStart && element.value == "IfDef") {
            HandleIfDef();
        } else {
            return true;
        }
    }
    return false;
}

void StoryParser::ReadStory(std::vector<Chapter>& story)
{
    // The chapter is added before it is read, so a Story element without panels still counts as a
    // chapter. The reference below holds because story does not grow until the next call.
    story.emplace_back();
    Chapter& chapter = story.back();
    chapter.reserve(PanelRoom);
    while (NextStoryElement()) {
        if (element.type != XMLElement::TypeStart) {
            // The element that ended the loop should be the closing one, and ExpectEnd has to read
            // it again.
            PutBack();
            break;
        }
        if (!(element.value == "Panel"))
            FailText("Expecting panel section.");
        ReadPanel(chapter);
    }
    ExpectEnd(true);
}

// Reads the panel's attributes, then its optional text, then its captions. The panel ends up with
// at least one entry, which the lookup of the previous picture relies on when it takes front().
void StoryParser::ReadPanel(Chapter& chapter)
{
    CheckLayoutAttributes();
    RefPtr<StoryElement> own = new StoryElement(element);
    own->imageName = element.GetString("image");
    // A panel without a picture of its own keeps the previous panel's; the first panel of a
    // chapter has none to keep and so has no picture.
    if (own->imageName.empty() && !chapter.empty() && !chapter.back().empty())
        own->imageName = chapter.back().front()->imageName;

    chapter.emplace_back();
    StoryPanel& panel = chapter.back();
    panel.reserve(EntryRoom);

    if (NextStoryElement()) {
        if (element.type == XMLElement::TypeText && element.HasNonBlankText()) {
            own->text = element.value;
            panel.push_back(own);
        } else {
            PutBack();
        }
    }
    while (NextStoryElement()) {
        if (element.type != XMLElement::TypeStart) {
            PutBack();
            break;
        }
        int32_t kind = StoryElement::KindText;
        if (element.value == "Text")
            kind = StoryElement::KindText;
        else if (element.value == "Bubble")
            kind = StoryElement::KindBubble;
        else
            FailText("Expecting text or bubble section.");
        CheckLayoutAttributes();
        RefPtr<StoryElement> entry = new StoryElement(element);
        // The element's name decides the kind here and overrides what the constructor took from
        // the "type" attribute.
        entry->kind = kind;
        ExpectElement(XMLElement::TypeText, true);
        entry->text = element.value;
        panel.push_back(entry);
        ExpectEnd(true);
    }
    if (panel.empty())
        panel.push_back(own);
    ExpectEnd(true);
}

// The values read are thrown away; the reads are made for the error a malformed one raises.
void StoryParser::CheckLayoutAttributes() const
{
    int value = 0;
    for (const char* name : IntAttributes)
        static_cast<void>(element.TryGetInt(name, value));
    bool flag = false;
    static_cast<void>(element.TryGetBool("tint", flag));
}

int32_t StoryParser::GetPanelCount(int32_t chapter) const
{
    if (chapter < 0 || chapter >= GetChapterCount())
        return 0;
    return static_cast<int32_t>(chapters[static_cast<size_t>(chapter)].size());
}

const StoryPanel* StoryParser::GetPanel(int32_t chapter, int32_t panel) const
{
    // Covers a bad chapter as well: GetPanelCount gives 0 for it, so no panel number passes.
    if (panel < 0 || panel >= GetPanelCount(chapter))
        return nullptr;
    return &chapters[static_cast<size_t>(chapter)][static_cast<size_t>(panel)];
}

} // namespace Vorn
