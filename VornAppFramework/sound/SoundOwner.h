#pragma once

#include "VornAppFramework/base/Installed.h"

#include <cstdint>

namespace Vorn {

class LockSection;

// What the sound managers and the audio libraries' loaders need of the program that plays them:
// the window an output device attaches to, the update count that dates a sound's last use, the
// lock a search and load run under, whether loads may wait for the first play, and the program's
// own way to end after a fatal audio error. The application is the owner and installs itself for
// its lifetime. With none installed no window is given, every use is dated update 0, loads take
// no lock and are never deferred, and a fatal error ends the process directly.
class SoundOwner {
public:
    // An opaque window handle for the output device; null for none.
    virtual void* SoundWindow() = 0;
    virtual int32_t SoundUpdateCount() = 0;
    // Lives as long as the owner.
    virtual LockSection& SoundLock() = 0;
    virtual bool DeferSoundLoading() = 0;
    // Must not return.
    [[noreturn]] virtual void ExitProgram(int exitCode) = 0;

protected:
    ~SoundOwner() = default;
};

// Null while none is installed.
inline SoundOwner* InstalledSoundOwner()
{
    return Installed<SoundOwner>::Get();
}

// Not owned; null withdraws it.
inline void SetSoundOwner(SoundOwner* owner)
{
    Installed<SoundOwner>::Set(owner);
}

} // namespace Vorn
