#pragma once

#include "VornAppFramework/graphics/Font.h"
#include "VornAppFramework/widgets/ListListener.h"
#include "VornAppFramework/widgets/ListWidget.h"
#include "tests/VornAppFramework/widgets/WidgetTestSupport.h"

// A list listener that logs its calls and a small list, shared by the tests of lists and what
// holds them.

namespace Vorn::test {

class LogListListener final : public ListListener {
public:
    explicit LogListListener(CallLog& sharedLog) : log(&sharedLog) {}
    void ListClicked(int id, int line, int clicks) override { log->push_back("Clicked" + Args({ id, line, clicks })); }
    void ListClosed(int id) override { log->push_back("Closed" + Args({ id })); }
    void ListHiliteChanged(int id, int oldLine, int newLine) override
    {
        log->push_back("Hilite" + Args({ id, oldLine, newLine }));
    }
    void ListSelectionChanged(int id) override { log->push_back("Selection" + Args({ id })); }

    CallLog* log;
};

// The lines "red", "green" and "blue", lineHeight pixels high in font.
inline void FillColourNames(ListWidget& list, Font& font, int lineHeight)
{
    list.font = &font;
    list.lineHeight = lineHeight;
    for (const char* text : { "red", "green", "blue" })
        list.AddLine(text, false);
}

} // namespace Vorn::test
