#pragma once

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/graphics/Color.h"

#include <ostream>

// How a failed expectation shows the framework's small value types: their fields, not their bytes.
// Here, beside the types' namespace, so that gtest finds them and every test of a batch shares them.
namespace Vorn {

inline void PrintTo(const DualString& text, std::ostream* out)
{
    *out << '"' << text.ToNarrowString() << '"';
}

inline void PrintTo(const Rect& rect, std::ostream* out)
{
    *out << "Rect(" << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height << ")";
}

inline void PrintTo(const Color& color, std::ostream* out)
{
    *out << "Color(" << color.red << ", " << color.green << ", " << color.blue << ", " << color.alpha << ")";
}

} // namespace Vorn
