#pragma once

#include "VornAppFramework/base/DualString.h"

namespace Vorn {

class Graphics;

// Hears the clicks, hilite and selection changes of lists and may draw their lines; every
// operation does nothing unless overridden.
class ListListener {
public:
    virtual void ListClicked(int id, int line, int clicks);
    // The list left the widget manager.
    virtual void ListClosed(int id);
    // Draws one line of an owner-drawn list; g is clipped to the list's text area.
    virtual void ListDrawLine(Graphics& g, int id, int line, int y, const DualString& text, int x, int baseline);
    virtual void ListHiliteChanged(int id, int oldLine, int newLine);
    virtual void ListSelectionChanged(int id);

protected:
    // Listeners are never deleted through this interface.
    ~ListListener() = default;
};

} // namespace Vorn
