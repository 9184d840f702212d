#pragma once

#include <string>

namespace Vorn {

class Image;

// The display object as the application and the platform see it. Only the answers the
// application needs exist yet; the back end fills the rest.
class NativeDisplay {
public:
    NativeDisplay() = default;
    virtual ~NativeDisplay();
    NativeDisplay(const NativeDisplay&) = delete;
    NativeDisplay& operator=(const NativeDisplay&) = delete;

    // The name of a result code, such as "RESULT_OK".
    static std::string ResultName(int code);

    // The image the redraw and the widget manager draw into; null before initialisation.
    virtual Image* GetScreenImage();
    // True while the screen surface still has the requested size.
    virtual bool IsSizeUnchanged();
    virtual bool Is3DTestPassed();
    virtual bool Is3DTestClean();
    virtual bool PrefersHardware3D();
    virtual bool Can3DDraw();
    virtual void OnFullScreenFocus(bool showSystemDrawing);
    // Forgets an image that is being destroyed.
    virtual void RemoveImage(Image* image);

    // The 3D flag; the application reads and sets it.
    bool is3D = false;
    int refreshRate = 60;
    int frameTimeMs = 16;
};

} // namespace Vorn
