#pragma once

#include "host/time/Time.h"

#include <cstdint>

// The channel table of a sound manager: a fixed array of owned instances, empty where a channel is
// free. Finished fire-and-forget instances report themselves released (IsReleased releases them)
// and are deleted here.
namespace Vorn {

constexpr uint32_t ChannelCleanupIntervalMs = 1000;

// Deletes every instance that reports itself released.
template <typename Channels>
void CleanupReleasedChannels(Channels& channels)
{
    for (auto& instance : channels) {
        if (instance != nullptr && instance->IsReleased())
            instance.reset();
    }
}

// The first empty channel or one whose instance was released (deleted now); -1 when all are busy.
// Every ChannelCleanupIntervalMs the whole table is cleaned first.
template <typename Channels>
int FindFreeChannel(Channels& channels, uint32_t& lastCleanupTick)
{
    const uint32_t now = host::TickCountMs();
    if (now - lastCleanupTick > ChannelCleanupIntervalMs) {
        CleanupReleasedChannels(channels);
        lastCleanupTick = now;
    }
    int channel = 0;
    for (auto& instance : channels) {
        if (instance == nullptr)
            return channel;
        if (instance->IsReleased()) {
            instance.reset();
            return channel;
        }
        ++channel;
    }
    return -1;
}

} // namespace Vorn
