#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace Vorn::host {
class Window;
}

namespace Vorn {

class DDInterface;

// The 3D capability test: whether the video card draws what the hardware renderer needs. Only the
// part the display reads exists so far; the Direct3D 7 and Direct3D 9 testers that run the device
// tests arrive with the hardware renderers, and until then the display makes no tester and stays 2D.
class D3DTester {
public:
    // Raised by a failed DirectX call inside a test run; the run turns it into failureReason.
    class TestException : public std::runtime_error {
    public:
        explicit TestException(const std::string& text) : std::runtime_error(text) {}
    };

    D3DTester() = default;
    virtual ~D3DTester();
    D3DTester(const D3DTester&) = delete;
    D3DTester& operator=(const D3DTester&) = delete;

    // Limits in megabytes.
    void SetMemoryLimits(int32_t minimum, int32_t recommended);
    // Runs the whole test on the display's window.
    virtual void Run(host::Window* window, DDInterface* display) = 0;
    // The cache held no matching earlier result: this run tested afresh.
    bool NewResult() const { return newResult; }

    // Adapter description as the driver reports it.
    std::string description;
    // Empty when the card passed.
    std::string failureReason;
    // Empty when nothing odd was seen.
    std::string warning;
    int32_t minVidMemory = 0;
    int32_t recVidMemory = 0;
    bool newResult = false;
};

} // namespace Vorn
