#pragma once

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/graphics/AnimInfo.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vorn {

// The frame lists of the customer kinds' table (CustomerKinds.h) by kind number, the shirted
// annoying customer included; a number outside the table gets "1".
const char* GetIdleFrames(int32_t kind);
const char* GetAngryStartFrames(int32_t kind);
const char* GetImpatientFrames(int32_t kind);
const char* GetHappyFrames(int32_t kind);
// The pause before a second order: a kind that reads the menu shows it; the others hold cel 0.
const char* GetMenuFrames(int32_t kind);
// What the happy list's frames other than 1 are shifted by, so that happy poses follow the
// impatient ones in the picture.
int32_t GetHappyFrameOffset(int32_t kind);
// The 1-based cel of the sad pose after a poor serve.
int32_t GetSadFrame(int32_t kind);
// The top centre of the head inside a cel; (-100, 0) for a number outside the table.
Point GetCustomerHeadAnchor(int32_t kind);

// A new animation (type none, delay 1) whose frame map and per-frame delays are the list's
// tokens. Each frame becomes frameOffset + frame and, when that is not 0, extraOffset more. A
// token that does not start with a number reads as frame 0 (delay 0 likewise); numbers past the
// int range saturate. The caller sets the type and default delay and then runs Compute.
std::unique_ptr<AnimInfo> ParseFrameList(const std::string& text, int32_t frameOffset, int32_t extraOffset);

} // namespace Vorn
