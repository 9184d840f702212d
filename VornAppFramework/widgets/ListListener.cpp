#include "VornAppFramework/widgets/ListListener.h"

namespace Vorn {

void ListListener::ListClicked(int /*id*/, int /*line*/, int /*clicks*/) {}
void ListListener::ListClosed(int /*id*/) {}
void ListListener::ListDrawLine(Graphics& /*g*/, int /*id*/, int /*line*/, int /*y*/, const DualString& /*text*/,
                                int /*x*/, int /*baseline*/)
{
}
void ListListener::ListHiliteChanged(int /*id*/, int /*oldLine*/, int /*newLine*/) {}
void ListListener::ListSelectionChanged(int /*id*/) {}

} // namespace Vorn
