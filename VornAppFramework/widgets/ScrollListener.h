#pragma once

namespace Vorn {

// Receives every change of a scrollbar's value; does nothing unless overridden.
class ScrollListener {
public:
    virtual void ScrollPosition(int id, double value);

protected:
    // Listeners are never deleted through this interface.
    ~ScrollListener() = default;
};

} // namespace Vorn
