#pragma once

#include "KelLib/KelParser.h"

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/resources/RefCount.h"
#include "VornAppFramework/resources/XMLElement.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

// One entry of a story panel: the panel's own picture and text, or one of its Text or Bubble
// captions. The start element it came from is kept whole, so the story screen reads the layout
// attributes from it; the copy is lenient, so a screen reading it never throws (the parser has
// already refused malformed values).
class StoryElement : public RefCount {
public:
    static constexpr int32_t KindBubble = 0;
    static constexpr int32_t KindText = 1;

    // Kind from the attribute "type" ("Bubble" in any case gives a bubble, anything else text).
    explicit StoryElement(const XMLElement& source);

    XMLElement element;
    // Set only on a panel's own entry: the picture under "images/story/", or "!aliens".
    std::string imageName;
    DualString text;
    int32_t kind = KindText;
};

using StoryPanel = std::vector<RefPtr<StoryElement>>;

// "images/story/" and the picture's name, or empty for a name that could lead out of that folder
// (an absolute path, a ".." part or a backslash).
std::string StoryPicturePath(const std::string& name);

// Reads "properties/story.xml": Story elements (chapters) of Panel elements, each with an
// optional text of its own and Text and Bubble captions. Includes, "IfDef", "DefSub" and "DoSub"
// work everywhere. A failed load leaves its error text and an empty story.
class StoryParser : public KelParser {
public:
    static constexpr const char* File = "properties/story.xml";

    void ParseDocument() override;

    // 0 for a chapter that does not exist.
    int32_t GetPanelCount(int32_t chapter) const;
    // Null when chapter or panel does not exist; valid until the next load.
    const StoryPanel* GetPanel(int32_t chapter, int32_t panel) const;
    int32_t GetChapterCount() const { return static_cast<int32_t>(chapters.size()); }

private:
    using Chapter = std::vector<StoryPanel>;

    // The next element with includes and "IfDef" sections handled; false at the end of input.
    bool NextStoryElement();
    void ReadStory(std::vector<Chapter>& story);
    void ReadPanel(Chapter& chapter);
    // Reads every attribute the screen lays out with, so a malformed number or switch is a load
    // error here and never a surprise later.
    void CheckLayoutAttributes() const;

    std::vector<Chapter> chapters;
};

} // namespace Vorn
