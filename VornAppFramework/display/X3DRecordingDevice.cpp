/*
 * Implements the renderer's device hooks without drawing: textures are byte arrays in memory, and
 * the scene, state, draw and upload hooks append entries to one list in call order.
 * CreateTexturePiece copies the device's failure settings into each new piece, which gets its
 * texels only when Create succeeds. Settings on the device make chosen hooks fail, and Draws picks
 * the primitives out of the recorded list.
 */
#include "VornAppFramework/display/X3DRecordingDevice.h"

#include <cstring>

namespace Vorn {

bool RecordingTexturePiece::Create(X3DInterfaceImpl*, int32_t textureWidth, int32_t textureHeight,
                                   int32_t textureFormat, X3DTexturePalette* texturePalette, bool mipmaps)
{
    // A refused call leaves the piece as it was, so a new piece stays without texels and both
    // kinds of lock return null.
    if (failCreate || textureWidth <= 0 || textureHeight <= 0)
        return false;
    width = textureWidth;
    height = textureHeight;
    format = textureFormat;
    mipmapped = mipmaps;
    palette = texturePalette;
    bytesPerTexel = TextureFormatBytes(textureFormat);
    // Filled with a pattern, so that texels nobody wrote are told apart from written zeros.
    texels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(bytesPerTexel), 0xCD);
    return true;
}

uint8_t* RecordingTexturePiece::LockForRead(X3DInterfaceImpl*, int32_t& pitch)
{
    // Read locks are not counted in locks.
    if (!readable || texels.empty())
        return nullptr;
    pitch = width * bytesPerTexel;
    return texels.data();
}

std::vector<uint32_t> RecordingTexturePiece::ReadPalette(X3DTexturePalette* texturePalette)
{
    // A null palette or one of another class gives null here, and so an empty result.
    const auto* recorded = dynamic_cast<RecordingPalette*>(texturePalette);
    return recorded != nullptr ? recorded->entries : std::vector<uint32_t> {};
}

uint8_t* RecordingTexturePiece::Lock(X3DInterfaceImpl*, int32_t& pitch, const Rect& rect, int32_t)
{
    // A rectangle may end exactly at the texture's edge but not beyond it.
    if (failLock || texels.empty() || rect.x < 0 || rect.y < 0 || rect.x + rect.width > width ||
        rect.y + rect.height > height)
        return nullptr;
    ++locks;
    pitch = width * bytesPerTexel;
    // The pointer is to the rectangle's first texel, but the pitch spans a whole texture row. At
    // width 64 with 4 bytes per texel, a rectangle at (3, 2) starts at byte (2 * 64 + 3) * 4 = 524
    // and the pitch is 256.
    return texels.data() + (static_cast<ptrdiff_t>(rect.y) * width + rect.x) * bytesPerTexel;
}

// Lock hands out the stored texels themselves, so there is nothing to copy back.
void RecordingTexturePiece::Unlock(X3DInterfaceImpl*, const Rect&, int32_t) {}

uint32_t RecordingTexturePiece::Texel(int32_t column, int32_t row) const
{
    // Nothing is checked here: column and row must lie inside a texture that Create has filled.
    const size_t at = (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)) *
                      static_cast<size_t>(bytesPerTexel);
    uint32_t value = 0;
    if (bytesPerTexel == 4) {
        std::memcpy(&value, texels.data() + at, 4);
    } else if (bytesPerTexel == 2) {
        uint16_t word = 0;
        std::memcpy(&word, texels.data() + at, 2);
        value = word;
    } else {
        value = texels[at];
    }
    return value;
}

X3DRecordingDevice::X3DRecordingDevice(int32_t viewWidth, int32_t viewHeight) : X3DInterfaceImpl(nullptr)
{
    name = "Recording";
    deviceTransformsSupported = true;
    width = viewWidth;
    height = viewHeight;
}

X3DRecordingDevice::~X3DRecordingDevice()
{
    // Once the base destructor runs, virtual calls no longer reach the hooks of this class.
    Cleanup();
}

void X3DRecordingDevice::Record(Call call)
{
    if (recording)
        calls.push_back(std::move(call));
}

std::shared_ptr<X3DTexturePalette> X3DRecordingDevice::CreatePalette(MemoryImage* image)
{
    if (!palettes)
        return nullptr;
    auto made = std::make_shared<RecordingPalette>();
    made->entries = image->palette;
    // Shorter palettes are padded with zeros and longer ones cut, so there are 256 entries for any
    // 8-bit index.
    made->entries.resize(256, 0);
    return made;
}

void X3DRecordingDevice::BeginTextureUpload(MemoryImage*)
{
    Record({ CallKind::BeginTextureUpload, 0, 0, nullptr, {} });
}

std::shared_ptr<X3DTextureDataPiece> X3DRecordingDevice::CreateTexturePiece()
{
    auto piece = std::make_shared<RecordingTexturePiece>();
    // The settings are copied now, so changing them later does not affect pieces already made.
    piece->failLock = piecesFailLock;
    piece->readable = piecesReadable;
    // With failCreateAfter at 2, two pieces work and the counter falls to 0; the third fails and
    // moves it to -1, so later ones work again. The failing piece is still returned, and only its
    // Create reports false.
    if (failCreateAfter == 0)
        piece->failCreate = true;
    if (failCreateAfter >= 0)
        --failCreateAfter;
    // Held weakly, so the list does not keep a piece alive and an expired entry shows that it was
    // released.
    madePieces.push_back(piece);
    return piece;
}

void X3DRecordingDevice::EndTextureUpload(MemoryImage*)
{
    Record({ CallKind::EndTextureUpload, 0, 0, nullptr, {} });
}

bool X3DRecordingDevice::InitDevice()
{
    if (failInitDevice)
        return false;
    // The limits are read only here, so changes to them must be made before the device is
    // initialised.
    SupportedTextureFormats = limits.formats;
    MinTextureWidth = limits.minWidth;
    MinTextureHeight = limits.minHeight;
    MaxTextureWidth = limits.maxWidth;
    MaxTextureHeight = limits.maxHeight;
    MaxTextureAspectRatio = limits.maxAspect;
    Pow2TexturesRequired = limits.pow2;
    ClampTextureLimits();
    return true;
}

bool X3DRecordingDevice::BeginScene()
{
    // A refused scene leaves no entry in the list.
    if (failBeginScene)
        return false;
    Record({ CallKind::BeginScene, 0, 0, nullptr, {} });
    return true;
}

void X3DRecordingDevice::EndScene()
{
    Record({ CallKind::EndScene, 0, 0, nullptr, {} });
}

bool X3DRecordingDevice::DrawPrimitive(PrimitiveType kind, const X3DVertex* vertices, int32_t count)
{
    drawnVertices += count;
    // Tested here rather than in Record, so that the vertices are not copied when nothing is kept.
    // The copy lets the caller reuse its array afterwards.
    if (recording)
        calls.push_back({ CallKind::DrawPrimitive, static_cast<int32_t>(kind), 0, currentTexture,
                          std::vector<X3DVertex>(vertices, vertices + count) });
    return true;
}

void X3DRecordingDevice::SetBlendMode(int drawMode)
{
    Record({ CallKind::SetBlendMode, drawMode, 0, nullptr, {} });
}

void X3DRecordingDevice::SetTextureFilter(bool linear)
{
    Record({ CallKind::SetTextureFilter, linear ? 1 : 0, 0, nullptr, {} });
}

void X3DRecordingDevice::SetTexture(X3DTextureDataPiece* piece)
{
    Record({ CallKind::SetTexture, 0, 0, piece, {} });
}

void X3DRecordingDevice::SetTextureWrap(int u, int v)
{
    Record({ CallKind::SetTextureWrap, u, v, nullptr, {} });
}

std::vector<const X3DRecordingDevice::Call*> X3DRecordingDevice::Draws() const
{
    std::vector<const Call*> draws;
    for (const Call& call : calls) {
        // The pointers refer to elements of calls, so they hold only until that list grows or is
        // cleared.
        if (call.kind == CallKind::DrawPrimitive)
            draws.push_back(&call);
    }
    return draws;
}

} // namespace Vorn
