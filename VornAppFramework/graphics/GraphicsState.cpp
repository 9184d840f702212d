/*
 * Copies drawing states member by member and stacks them, with the depth counter rather than the
 * containers' sizes telling which places are live.
 */
#include "VornAppFramework/graphics/GraphicsState.h"

#include <cassert>

namespace Vorn {

GraphicsState::GraphicsState() = default;

GraphicsState::GraphicsState(const GraphicsState& other) = default;

GraphicsState& GraphicsState::operator=(const GraphicsState& other) = default;

GraphicsState::~GraphicsState() = default;

void GraphicsStateStack::Push(const GraphicsState& state)
{
    if (depth < InlineDepth) {
        std::optional<GraphicsState>& place = inlineStates[depth];
        if (place.has_value())
            *place = state;
        else
            place.emplace(state);
    } else if (const size_t deeper = depth - InlineDepth; deeper < deeperStates.size()) {
        deeperStates[deeper] = state;
    } else {
        // The depth grows by one per push, so deeper equals the vector's size here: the fifth push
        // creates deeperStates[0].
        deeperStates.push_back(state);
    }
    ++depth;
}

const GraphicsState& GraphicsStateStack::Top() const
{
    assert(depth > 0);
    const size_t top = depth - 1;
    // A reference into deeperStates lasts only until a push makes the vector grow.
    return top < InlineDepth ? *inlineStates[top] : deeperStates[top - InlineDepth];
}

void GraphicsStateStack::Pop()
{
    if (depth > 0)
        --depth;
}

} // namespace Vorn
