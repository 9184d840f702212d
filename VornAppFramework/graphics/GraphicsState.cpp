#include "VornAppFramework/graphics/GraphicsState.h"

namespace Vorn {

GraphicsState::GraphicsState() = default;

GraphicsState::GraphicsState(const GraphicsState& other) = default;

GraphicsState& GraphicsState::operator=(const GraphicsState& other) = default;

GraphicsState::~GraphicsState() = default;

} // namespace Vorn
