#pragma once

#include "VornAppFramework/base/Rect.h"
#include "VornAppFramework/graphics/MemoryImage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

class Image;
class VornAppBase;
class X3DInterface;

// Result codes of the display's initialisation.
constexpr int DisplayResultOk = 0;
constexpr int DisplayResultFail = 1;
constexpr int DisplayResultDDCreateFail = 2;
constexpr int DisplayResultSurfaceFail = 3;
constexpr int DisplayResultExclusiveFail = 4;
constexpr int DisplayResultDisplayChangeFail = 5;
constexpr int DisplayResultInvalidColorDepth = 6;
constexpr int DisplayResultUnknown = 7;
constexpr int DisplayResultDisplayScaleFail = 8;

// The application's one display: whether the hardware renderer draws, the screen's pixel format
// with its shifts, bit counts and saturation tables, the refresh rate and frame period, the sizes
// of the draw buffer and of the display, and where the frame is shown. DDInterface is the one
// implementation; the base answers as a display that is not there.
class NativeDisplay {
public:
    explicit NativeDisplay(VornAppBase* application);
    virtual ~NativeDisplay();
    NativeDisplay(const NativeDisplay&) = delete;
    NativeDisplay& operator=(const NativeDisplay&) = delete;

    // "RESULT_OK" and the other names of the result codes; "RESULT_UNKNOWN" for any other.
    static std::string ResultName(int code);

    virtual void DetectOSVersion();
    virtual bool Is3DTestPassed();
    virtual bool Is3DTestClean();
    virtual bool PrefersHardware3D();
    virtual void UpdateViewport();
    virtual void RendererNotify(int first, int second);
    // The image the redraw and the widget manager draw into; null before initialisation.
    virtual Image* GetScreenImage();
    virtual bool MatchesDesktopSize();
    virtual bool CanDraw3D();
    virtual Rect GetPresentationRect();

    // Tells the renderer, when there is one, that the image goes away.
    void Remove3DData(MemoryImage* image);
    bool PresentationFillsDisplay() const;
    // Rebuilds the three saturation tables from the bit counts and derives the frame period from
    // the refresh rate; returns the frame period.
    int32_t InitTables();
    // 32 bits per pixel, masks 0xFF0000, 0xFF00, 0xFF, then InitTables.
    void SetDefault32BitFormat();
    // Shift and bit count of one channel mask; a zero mask leaves both as they are.
    static void MaskToShiftAndBits(uint32_t mask, int32_t& shift, int32_t& bits);
    // The screen's format as the images build their display-format copies for it.
    DisplayPixelFormat GetPixelFormat() const;

    // Not owned.
    VornAppBase* application = nullptr;
    // Owned.
    X3DInterface* renderer = nullptr;
    bool is3D = false;
    bool windows7OrLater = false;
    int32_t bitsPerPixel = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    int32_t redBits = 0;
    int32_t greenBits = 0;
    int32_t blueBits = 0;
    int32_t redShift = 0;
    int32_t greenShift = 0;
    int32_t blueShift = 0;
    // Entry i = min(i, 2^bits - 1), for i up to twice that; empty until InitTables.
    std::vector<int32_t> redAddTable;
    std::vector<int32_t> greenAddTable;
    std::vector<int32_t> blueAddTable;
    int32_t refreshRate = 0;
    int32_t framePeriod = 0;
    Rect presentationRect;
    int32_t drawWidth = 0;
    int32_t drawHeight = 0;
    int32_t displayWidth = 0;
    int32_t displayHeight = 0;
    bool scaled = false;
    std::string errorText;
};

} // namespace Vorn
