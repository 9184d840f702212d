// The two dialogs of demo playback: "Jump To Time" (a time before the end of the recording) and
// "Marker List" (the markers still ahead), built from the framework's own dialog and widgets.
#include "VornAppFramework/app/VornAppBase.h"

#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/app/Registry.h"
#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/widgets/Dialog.h"
#include "VornAppFramework/widgets/EditListener.h"
#include "VornAppFramework/widgets/EditWidget.h"
#include "VornAppFramework/widgets/ListListener.h"
#include "VornAppFramework/widgets/ListWidget.h"
#include "host/time/Time.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace Vorn {

namespace {

constexpr int32_t DialogOk = 1000;
constexpr int32_t JumpDialogId = 0x7E01;
constexpr int32_t MarkerDialogId = 0x7E02;
constexpr const char* JumpTimeValue = "DemoJumpTime";
constexpr int32_t MaxJumpTextLength = 499;

// Enter in the entry field is the Ok button.
class JumpEntryListener final : public EditListener {
public:
    void EditWidgetText(int /*id*/, const DualString& /*text*/) override
    {
        if (dialog != nullptr)
            dialog->ButtonDepress(DialogOk);
    }

    Dialog* dialog = nullptr;
};

// Closes the marker list with the marker of a double-clicked line.
class MarkerListListener final : public ListListener {
public:
    explicit MarkerListListener(VornAppBase& application) : app(&application) {}
    void ListClicked(int /*listId*/, int line, int clicks) override
    {
        if (clicks != 2 || dialog == nullptr || list == nullptr || line < 0 || line >= list->GetLineCount())
            return;
        if (app->DemoJumpToMarker(list->GetLineData(line)))
            dialog->ButtonDepress(DialogOk);
    }

    VornAppBase* app;
    Dialog* dialog = nullptr;
    ListWidget* list = nullptr;
};

} // namespace

int64_t ParseDemoJumpSeconds(const std::string& text)
{
    int64_t seconds = 0;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find(':', at), text.size());
        if (end > at) {
            // The leading digits of each part; a part without any counts 0. Capped so that no
            // entry can overflow: a day of seconds is more than any recording holds.
            int64_t value = 0;
            for (size_t i = at; i < end && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i)
                value = std::min<int64_t>(value * 10 + (text[i] - '0'), 1000000000);
            seconds = std::min<int64_t>(seconds * 60 + value, 1000000000000);
        }
        at = end + 1;
    }
    return seconds;
}

void VornAppBase::DemoJumpToTime(const std::string& text)
{
    const std::string entry = text.substr(0, MaxJumpTextLength);
    // Read and written beside the demo, never through it: the entry is the developer's, not the
    // recording's.
    if (!registryKey.empty()) {
        RegistryWriteValue("SOFTWARE\\" + registryKey, JumpTimeValue, RegistryTypeString, entry.c_str(),
                           static_cast<uint32_t>(entry.size() + 1), false);
    }
    DemoJumpBeforeEnd((ParseDemoJumpSeconds(entry) + 1) * 1000);
}

std::string VornAppBase::LastDemoJumpText()
{
    char buffer[1001] = {};
    uint32_t type = 0;
    uint32_t size = 1000;
    if (registryKey.empty() ||
        !RegistryReadValue("SOFTWARE\\" + registryKey, JumpTimeValue, type, buffer, size, false) ||
        type != RegistryTypeString)
        return std::string();
    return std::string(buffer, std::min<size_t>(size, 1000)).c_str();
}

std::vector<std::pair<std::string, int32_t>> VornAppBase::DemoMarkersAhead()
{
    std::vector<std::pair<std::string, int32_t>> entries;
    for (const auto& [name, update] : demoMarkers) {
        if (update <= updateCount)
            continue;
        const int64_t ms = int64_t { demoLength - update } * updateInterval;
        entries.emplace_back(FormatStringNarrow("%s (%02d:%02d:%02d)", name.c_str(), static_cast<int>(ms / 3600000),
                                                static_cast<int>(ms / 60000 % 60),
                                                static_cast<int>(ms / 1000 - ms / 60000 * 60)),
                             update);
    }
    return entries;
}

bool VornAppBase::DemoJumpToMarker(int32_t update)
{
    // The list may have stayed open while playback passed the marker.
    if (update <= updateCount)
        return false;
    fastForwardTo = update;
    return true;
}

int VornAppBase::ShowJumpToTimeDialog()
{
    auto* dialog = new Dialog(nullptr, nullptr, JumpDialogId, true, "Jump To Time", "", "", 2);
    JumpEntryListener listener;
    listener.dialog = dialog;
    EditWidget edit(1, &listener);
    edit.maxChars = MaxJumpTextLength;
    edit.SetText(DualString(LastDemoJumpText().c_str()), true, true);
    dialog->Resize(20, 20, 300, 130);
    edit.Resize(24, 40, 252, 22);
    dialog->AddWidget(&edit);
    dialog->initialFocusWidget = &edit;
    const int result = RunDemoDialog(dialog);
    dialog->RemoveWidget(&edit);
    if (result == DialogOk)
        DemoJumpToTime(edit.text.ToNarrowString());
    KillDialog(JumpDialogId, true, true);
    return 0;
}

int VornAppBase::ShowMarkerListDialog()
{
    auto* dialog = new Dialog(nullptr, nullptr, MarkerDialogId, true, "Marker List", "", "Close", 3);
    dialog->EnsureDefaultFonts();
    MarkerListListener listener(*this);
    ListWidget list(1, dialog->linesFont.get(), &listener);
    for (const auto& [text, update] : DemoMarkersAhead()) {
        list.AddLine(DualString(text.c_str()), false);
        list.SetLineData(list.GetLineCount() - 1, update);
    }
    dialog->Resize(20, 20, 300, 330);
    list.Resize(10, 40, 280, 240);
    dialog->AddWidget(&list);
    listener.dialog = dialog;
    listener.list = &list;
    RunDemoDialog(dialog);
    dialog->RemoveWidget(&list);
    KillDialog(MarkerDialogId, true, true);
    return 0;
}

int VornAppBase::RunDemoDialog(Dialog* dialog)
{
    // The loop runs no update, so the recording stands still and none of its input reaches the
    // dialog; the real keyboard and mouse do.
    demoDialogOpen = true;
    const int32_t id = dialog->dialogId;
    AddDialog(dialog);
    while (!shutdown && GetDialog(id) == dialog && dialog->result == Dialog::NoResult) {
        if (platform != nullptr)
            platform->PumpMessages();
        if (inputQueue.empty()) {
            Redraw(false);
            host::SleepMs(static_cast<uint32_t>(std::max(updateInterval, 1)));
            continue;
        }
        ProcessInputQueue(true);
    }
    demoDialogOpen = false;
    ResetUpdateTimer(false);
    return GetDialog(id) == dialog ? dialog->result : Dialog::NoResult;
}

} // namespace Vorn
