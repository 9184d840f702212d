#include "VornAppFramework/widgets/EditListener.h"

namespace Vorn {

void EditListener::EditWidgetText(int /*id*/, const DualString& /*text*/) {}

bool EditListener::AllowKeyDown(int /*id*/, int /*key*/)
{
    return true;
}

bool EditListener::AllowKeyChar(int /*id*/, int /*character*/)
{
    return true;
}

bool EditListener::AllowKeyEdit(int /*id*/, int /*key*/)
{
    return true;
}

bool EditListener::AllowCharInsert(int /*id*/, int /*character*/)
{
    return true;
}

bool EditListener::AllowText(int /*id*/, const DualString& /*text*/)
{
    return true;
}

} // namespace Vorn
