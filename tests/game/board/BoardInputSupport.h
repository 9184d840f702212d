#pragma once

#include "game/board/SoundMgr.h"
#include "game/board/Station.h"

#include "game/items/core/Item.h"
#include "game/items/dishes/ItemHelpers.h"
#include "game/resources/ResourceTable.h"

#include "VornAppFramework/app/Platform.h"
#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/sound/SoundInstance.h"
#include "VornAppFramework/sound/SoundManager.h"
#include "host/thread/Thread.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// Small stations that hold, take and give items the way machines and trays do, and an
// application whose sound manager writes down every sound started, for the board's input and
// effects tests.

namespace Vorn::test {

class QuietPlatform : public Platform {
public:
    explicit QuietPlatform(VornAppBase* application) : Platform(application) {}
    uint32_t GetCurrentThreadId() override { return host::GetCurrentThreadId(); }
};

// Writes "play <id>" into the shared list when started, "pitch <semitones>" when tuned.
class RecordedSound : public SoundInstance {
public:
    RecordedSound(std::vector<std::string>& calls, int soundId) : log(calls), id(soundId) {}
    void Release() override { log.push_back("release " + std::to_string(id)); }
    void SetBaseVolume(double) override {}
    void SetBasePan(int) override {}
    void AdjustPitch(double semitones) override { log.push_back("pitch " + std::to_string(static_cast<int>(semitones))); }
    void SetVolume(double) override {}
    void SetPan(int) override {}
    bool Play(bool, bool) override
    {
        log.push_back("play " + std::to_string(id));
        return true;
    }
    void Stop(bool) override {}
    bool IsPlaying() override { return false; }
    bool IsReleased() override { return false; }
    double GetVolume() override { return 1.0; }
    void SetAutoRelease(bool) override {}
    bool IsAutoRelease() override { return true; }
    int GetPosition() override { return 0; }
    void SetPosition(int) override {}

private:
    std::vector<std::string>& log;
    int id;
};

class RecordingSounds : public SoundManager {
public:
    SoundInstance* GetSoundInstance(int id) override
    {
        instances.push_back(std::make_unique<RecordedSound>(log, id));
        return instances.back().get();
    }

    // The ids started, in order.
    std::vector<int> Played() const
    {
        std::vector<int> ids;
        for (const std::string& entry : log) {
            if (entry.rfind("play ", 0) == 0)
                ids.push_back(std::stoi(entry.substr(5)));
        }
        return ids;
    }

    std::vector<std::string> log;
    std::vector<std::unique_ptr<RecordedSound>> instances;
};

// The application tier's global for one test, with a recording sound manager and the board's
// sound ids set to their resource ids (so that each sound heard can be told apart); a SoundMgr's
// output, as the game's application is.
class SoundApp : public VornAppBase, public SoundOutput {
public:
    SoundApp()
    {
        platform = std::make_unique<QuietPlatform>(this);
        auto own = std::make_unique<RecordingSounds>();
        sounds = own.get();
        soundManager = std::move(own);
        for (const ResourceId id : SoundIds)
            SetResourceGlobal(id, static_cast<int32_t>(id));
    }
    ~SoundApp() override
    {
        for (const ResourceId id : SoundIds)
            ClearResourceGlobal(id);
    }

    SoundManager* GetSoundManager() override { return soundManager.get(); }
    int32_t GetUpdateCount() override { return updateCount; }

    static constexpr ResourceId SoundIds[] = { SOUND_ERROR_ID, SOUND_PICKUP_ID, SOUND_RIGHTCLICK_COMPLETE_ID,
                                               SOUND_ITEM_DELIVERED_ID };
    RecordingSounds* sounds = nullptr;
};

// A tray, dispenser, machine or work place that holds at most one item, at its own position. It takes the item types it
// lists (every type when the list is empty) while empty; a swapping station also takes one while
// full and hands back what it held, as a machine hands out its product. Drops are measured to the
// station's position within the reach. Every call that changes something or tests a drop is
// written into the log.
class TrayStation : public Station {
public:
    TrayStation(int32_t atX, int32_t atY, std::vector<int32_t> acceptedTypes = {})
        : accepts(std::move(acceptedTypes))
    {
        x = atX;
        y = atY;
        sendX = static_cast<float>(atX);
        sendY = static_cast<float>(atY);
    }

    // Puts a new item of the type onto the station.
    Item& Hold(int32_t type)
    {
        held = CreateItem(type);
        held->SetPosition(static_cast<float>(x), static_cast<float>(y));
        return *held;
    }

    bool Takes(Item& item) const
    {
        const bool typeOk = accepts.empty() || std::find(accepts.begin(), accepts.end(), item.type) != accepts.end();
        if (!typeOk)
            return false;
        if (combines && held) {
            RefPtr<Item> dish;
            return CombineItems(item, *held, true, dish);
        }
        return !held || swap;
    }

    // The machine at work counts down; at the end what it holds becomes its product.
    void Update() override
    {
        Station::Update();
        if (busyTicks > 0 && --busyTicks == 0 && held && turnsInto >= 0)
            held->SetType(turnsInto);
    }

    bool GetDropDistance(Item& item, float& distanceSq) override
    {
        if (!Takes(item))
            return false;
        const float dx = item.x - static_cast<float>(x);
        const float dy = item.y - static_cast<float>(y);
        distanceSq = dx * dx + dy * dy;
        return distanceSq < static_cast<float>(reach * reach);
    }

    bool AcceptDrop(Item& item, bool testOnly, RefPtr<Item>* outHand) override
    {
        log.push_back(std::string(testOnly ? "test " : "drop ") + std::to_string(item.type) +
                      (AutoSendActive ? " sent" : ""));
        if (!Takes(item))
            return false;
        if (outHand != nullptr)
            *outHand = swap ? held : RefPtr<Item>();
        if (testOnly)
            return true;
        if (swallows)
            return true;
        if (combines && held) {
            RefPtr<Item> dish;
            CombineItems(item, *held, false, dish);
            held = dish;
        } else {
            held = &item;
            busyTicks = cookTicks;
        }
        held->SetPosition(static_cast<float>(x), static_cast<float>(y));
        return true;
    }

    RefPtr<Item> TakeItemAt(int32_t px, int32_t py, bool peekOnly) override
    {
        if (!held || busyTicks > 0 || std::abs(px - static_cast<int32_t>(held->x)) > 30 ||
            std::abs(py - static_cast<int32_t>(held->y)) > 30)
            return nullptr;
        RefPtr<Item> item = held;
        if (!peekOnly)
            GiveAway();
        return item;
    }

    bool IsCookingAt(int32_t px, int32_t py) override
    {
        return held && busyTicks > 0 && std::abs(px - static_cast<int32_t>(held->x)) <= 30 &&
               std::abs(py - static_cast<int32_t>(held->y)) <= 30;
    }

    RefPtr<Item> TakeItem(Item& key) override
    {
        if (held.Get() != &key || busyTicks > 0)
            return nullptr;
        log.push_back("take " + std::to_string(key.type));
        RefPtr<Item> item = held;
        GiveAway();
        return item;
    }

    void CollectItems(std::vector<RefPtr<Item>>& items) override
    {
        if (held && busyTicks == 0)
            items.push_back(held);
    }

    // A dispenser puts out its next item at once.
    void GiveAway()
    {
        held = nullptr;
        if (refillType >= 0)
            Hold(refillType);
    }

    bool RemoveItem(Item& item, bool) override
    {
        if (held.Get() != &item)
            return false;
        held = nullptr;
        return true;
    }

    bool OnClick(int32_t, int32_t) override
    {
        ++clicks;
        return consumesClicks;
    }
    // A station that reacts to the pointer within 30 pixels of its position.
    bool IsMouseOver(int32_t px, int32_t py) override
    {
        return mouseOver && std::abs(px - x) <= 30 && std::abs(py - y) <= 30;
    }
    void StopSound() override { ++soundStops; }

    void GetSendPoint(float& pointX, float& pointY) override
    {
        pointX = sendX;
        pointY = sendY;
    }

    std::vector<int32_t> accepts;
    RefPtr<Item> held;
    bool swap = false;
    // A dispenser: the type of the next item put out when one is taken; -1 for none.
    int32_t refillType = -1;
    // A machine: what it holds turns into this type after cookTicks; offered only then.
    int32_t turnsInto = -1;
    int32_t cookTicks = 0;
    int32_t busyTicks = 0;
    // A work place: an item dropped onto the held one is put together with it.
    bool combines = false;
    // A trash can: every item dropped in is gone.
    bool swallows = false;
    int32_t reach = 50;
    float sendX = 0.0f;
    float sendY = 0.0f;
    int32_t clicks = 0;
    bool consumesClicks = false;
    bool mouseOver = false;
    int32_t soundStops = 0;
    std::vector<std::string> log;
};

} // namespace Vorn::test
