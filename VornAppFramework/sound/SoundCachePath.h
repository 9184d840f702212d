#pragma once

#include <string>

namespace Vorn {

// The cache file (".wav") of a sound source named by stem, inside the cache folder. A name could
// lead the write anywhere the user may write, so one that is absolute, climbs with "..", or passes
// a link in the cache folder gets no cache file (empty): it is decoded from its source every time.
// Nor does any name while there is no cache folder.
std::string SoundCacheFileFor(const std::string& stem);

} // namespace Vorn
