#pragma once

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/graphics/AnimInfo.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vorn {

// The cel numbers of the customer pictures. Every kind's picture (one image, all poses as cels)
// is animated by short frame lists: comma-separated tokens "frame" or "frame:delay", frames
// 1-based, a delay of 0 or none meaning the animation's default. The data generator draws each
// picture from the same lists, so a cel number means the same pose on both sides.

// Kinds 0 to 21 (21 the shirted annoying customer); any other kind gets "1".
const char* GetIdleFrames(int32_t kind);
const char* GetAngryStartFrames(int32_t kind);
const char* GetImpatientFrames(int32_t kind);
const char* GetHappyFrames(int32_t kind);
// The pause before a second order: the OldChap reads the menu; the others hold cel 0.
const char* GetMenuFrames(int32_t kind);
// What the happy list's frames other than 1 are shifted by, so that happy poses follow the
// impatient ones in the picture.
int32_t GetHappyFrameOffset(int32_t kind);
// The 1-based cel of the sad pose after a poor serve.
int32_t GetSadFrame(int32_t kind);
// The top centre of the head inside a cel; (-100, 0) for an unknown kind.
Point GetCustomerHeadAnchor(int32_t kind);

// A new animation (type none, delay 1) whose frame map and per-frame delays are the list's
// tokens. Each frame becomes frameOffset + frame and, when that is not 0, extraOffset more. A
// token that does not start with a number reads as frame 0 (delay 0 likewise); numbers past the
// int range saturate. The caller sets the type and default delay and then runs Compute.
std::unique_ptr<AnimInfo> ParseFrameList(const std::string& text, int32_t frameOffset, int32_t extraOffset);

} // namespace Vorn
