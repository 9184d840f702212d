#pragma once

namespace Vorn {

class MemoryImage;

// The hardware renderer as the display sees it. No renderer exists yet: the display runs 2D and
// this interface only gives the calls their names.
class X3DInterface {
public:
    X3DInterface() = default;
    virtual ~X3DInterface();
    X3DInterface(const X3DInterface&) = delete;
    X3DInterface& operator=(const X3DInterface&) = delete;

    virtual void UpdateViewport();
    // Every renderer ignores these.
    virtual void RendererNotify(int first, int second);
    virtual bool CanDraw();
    // Drops the image's texture data.
    virtual void Remove3DData(MemoryImage* image);
};

} // namespace Vorn
