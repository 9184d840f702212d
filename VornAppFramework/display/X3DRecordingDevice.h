#pragma once

#include "VornAppFramework/display/X3DInterfaceImpl.h"
#include "VornAppFramework/display/X3DTextureData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vorn {

// A texture that keeps its texels in memory and counts what is done to it.
class RecordingTexturePiece : public X3DTextureDataPiece {
public:
    bool Create(X3DInterfaceImpl* renderer, int32_t textureWidth, int32_t textureHeight, int32_t format,
                X3DTexturePalette* palette, bool mipmapped) override;
    uint8_t* LockForRead(X3DInterfaceImpl* renderer, int32_t& pitch) override;
    std::vector<uint32_t> ReadPalette(X3DTexturePalette* palette) override;
    uint8_t* Lock(X3DInterfaceImpl* renderer, int32_t& pitch, const Rect& rect, int32_t flags) override;
    void Unlock(X3DInterfaceImpl* renderer, const Rect& rect, int32_t flags) override;

    // The texel at (column, row) as stored: 1, 2 or 4 bytes widened.
    uint32_t Texel(int32_t column, int32_t row) const;

    int32_t format = 0;
    bool mipmapped = false;
    int32_t bytesPerTexel = 4;
    std::vector<uint8_t> texels;
    // Successful write locks.
    int32_t locks = 0;
    // Null unless made for an 8-bit texture.
    X3DTexturePalette* palette = nullptr;
    // What the device answers.
    bool failCreate = false;
    bool failLock = false;
    bool readable = true;
};

// A palette whose entries are the image's at the time it was made.
class RecordingPalette : public X3DTexturePalette {
public:
    std::vector<uint32_t> entries;
};

// A device that draws nothing and records every hook the renderer calls, in order, so that tests
// and benchmarks can see the primitives, vertices and state changes the drawing code makes. Its
// limits are copied into the texture limits when it initialises.
class X3DRecordingDevice : public X3DInterfaceImpl {
public:
    enum class CallKind {
        BeginScene,
        EndScene,
        DrawPrimitive,
        SetBlendMode,
        SetTextureFilter,
        SetTexture,
        SetTextureWrap,
        BeginTextureUpload,
        EndTextureUpload,
    };
    struct Call {
        CallKind kind = CallKind::BeginScene;
        // DrawPrimitive: the kind; SetBlendMode: the mode; SetTextureFilter: 1 linear;
        // SetTextureWrap: u.
        int32_t value = 0;
        // SetTextureWrap: v.
        int32_t second = 0;
        X3DTextureDataPiece* texture = nullptr;
        std::vector<X3DVertex> vertices;
    };
    struct Limits {
        int32_t formats = TextureFormatA8R8G8B8 | TextureFormatA4R4G4B4 | TextureFormatR5G6B5;
        int32_t minWidth = 1;
        int32_t minHeight = 1;
        int32_t maxWidth = 1024;
        int32_t maxHeight = 1024;
        int32_t maxAspect = 1024;
        bool pow2 = true;
    };

    // Without a display: the viewport is viewWidth x viewHeight.
    X3DRecordingDevice(int32_t viewWidth, int32_t viewHeight);
    ~X3DRecordingDevice() override;

    std::shared_ptr<X3DTexturePalette> CreatePalette(MemoryImage* image) override;
    void BeginTextureUpload(MemoryImage* image) override;
    std::shared_ptr<X3DTextureDataPiece> CreateTexturePiece() override;
    void EndTextureUpload(MemoryImage* image) override;
    bool InitDevice() override;
    bool BeginScene() override;
    void EndScene() override;
    bool DrawPrimitive(PrimitiveType kind, const X3DVertex* vertices, int32_t count) override;
    void SetBlendMode(int drawMode) override;
    void SetTextureFilter(bool linear) override;
    void SetTexture(X3DTextureDataPiece* piece) override;
    void SetTextureWrap(int u, int v) override;

    // Only the DrawPrimitive calls.
    std::vector<const Call*> Draws() const;

    std::vector<Call> calls;
    // Pieces made so far, in order.
    std::vector<std::weak_ptr<RecordingTexturePiece>> madePieces;
    Limits limits;
    // While false the calls are not kept (for benchmarks); draws are still counted.
    bool recording = true;
    int64_t drawnVertices = 0;
    bool failInitDevice = false;
    bool failBeginScene = false;
    bool palettes = false;
    // The piece made after this many more fails to create; -1 for none.
    int32_t failCreateAfter = -1;
    bool piecesFailLock = false;
    bool piecesReadable = true;

private:
    void Record(Call call);
};

} // namespace Vorn
