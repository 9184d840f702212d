/*
 * Keeps the drawing state that device back ends share, gathers primitives into batches and manages
 * the images' texture data. BeginDrawing opens the scene on the first draw and resets the tracked
 * state; the Use methods then tell the device only of real changes, flushing the batch first.
 * AddPrimitive fills the batch, and FlushBatch, also called by EndDrawing, sends it out.
 * CreateImageTexture attaches texture data to an image and records the image in texturedImages,
 * from which the clean-up paths find what to delete.
 */
#include "VornAppFramework/display/X3DInterfaceImpl.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/display/DirectXErrors.h"
#include "VornAppFramework/display/X3DSharedTexture.h"
#include "VornAppFramework/display/X3DTextureData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace Vorn {

// Takes effect only where deviceTransformsSupported is also true; otherwise the base class's
// software stack is used.
bool UseDeviceTransforms = false;
// Images flagged TextureFlagSnap are exempt when they are passed to UseTextureFilter.
bool ForceLinearFilter = false;
bool MarkMixedColorBatches = false;

namespace {

// Compared with the size before a primitive is added, so a batch of exactly 1000 vertices still
// takes one more and can grow past this.
constexpr int32_t BatchFlushThreshold = 1000;

bool IsTriangleKind(PrimitiveType kind)
{
    return kind == PrimitiveType::TriangleList || kind == PrimitiveType::TriangleStrip ||
           kind == PrimitiveType::TriangleFan;
}

bool IsLineKind(PrimitiveType kind)
{
    return kind == PrimitiveType::LineList || kind == PrimitiveType::LineStrip;
}

// Kinds of one family can share a batch because AppendAsList rewrites strips and fans as lists.
// Points join only points.
bool PrimitivesCompatible(PrimitiveType added, PrimitiveType batched)
{
    return added == batched || (IsLineKind(added) && IsLineKind(batched)) ||
           (IsTriangleKind(added) && IsTriangleKind(batched));
}

// The cast holds because CreateImageTexture attaches only X3DTextureData or the shared kind
// derived from it.
X3DTextureData* DataOf(MemoryImage* image)
{
    return static_cast<X3DTextureData*>(image->textureData);
}

bool PurgesAfterTexturing(const MemoryImage* image)
{
    return image->purgeRequested && image->purgeAllowed;
}

} // namespace

X3DInterfaceImpl::X3DInterfaceImpl(NativeDisplay* owner) : X3DInterface(owner) {}

X3DInterfaceImpl::~X3DInterfaceImpl()
{
    // DeleteTextureData erases from texturedImages, so the loop runs over a copy; iterating the
    // set itself would use an invalidated iterator.
    for (MemoryImage* image : std::set<MemoryImage*>(texturedImages))
        DeleteTextureData(image);
    sharedTextureRegistry.clear();
}

bool X3DInterfaceImpl::Init()
{
    TexturePixelOffset = 0.5f;
    LastRendererError.clear();
    SharedTextures = false;
    initResult = 0;
    if (application != nullptr) {
        width = application->GetWindowWidth();
        height = application->GetWindowHeight();
    }
    if (!InitDevice())
        return false;
    // Sharing is optional: if its geometry cannot be set up, Init still succeeds and images get
    // textures of their own.
    if (ShareTexturesWanted && SetupSharedTextureGeometry())
        SharedTextures = true;
    return true;
}

void X3DInterfaceImpl::Cleanup()
{
    // Dropped before EndDrawing, whose flush then finds nothing, so pending primitives are
    // discarded and not drawn.
    batch.clear();
    batchColorsMixed = false;
    EndDrawing();
    for (MemoryImage* image : std::set<MemoryImage*>(texturedImages))
        DeleteTextureData(image);
    texturedImages.clear();
    currentTexture = nullptr;
    sharedTextureRegistry.clear();
    ReleaseDevice();
}

void X3DInterfaceImpl::PushTransform(const Matrix3& matrix, bool concatenate, bool postMultiply)
{
    if (!UseDeviceTransforms || !deviceTransformsSupported) {
        X3DInterface::PushTransform(matrix, concatenate, postMultiply);
        return;
    }
    // The stored matrix is already combined, so a pop restores the former top without an inverse.
    // With an empty stack there is nothing to combine with and the matrix goes in as it is.
    if (!deviceTransformStack.empty() && concatenate)
        deviceTransformStack.push_back(postMultiply ? deviceTransformStack.back() * matrix
                                                    : matrix * deviceTransformStack.back());
    else
        deviceTransformStack.push_back(matrix);
    ApplyTransform();
}

void X3DInterfaceImpl::PopTransform()
{
    if (!UseDeviceTransforms || !deviceTransformsSupported) {
        X3DInterface::PopTransform();
        return;
    }
    if (!deviceTransformStack.empty())
        deviceTransformStack.pop_back();
    ApplyTransform();
}

bool X3DInterfaceImpl::BeginDrawing()
{
    // Tested before the open scene, so suspension stops drawing even in the middle of a frame.
    if (application != nullptr && application->drawingSuspended)
        return false;
    if (sceneOpen)
        return true;
    if (!BeginScene())
        return false;
    sceneOpen = true;
    // UseTextureFilter and UseBlendMode skip a value equal to the tracked one, so the defaults are
    // sent directly below; otherwise the device could start the scene in a different state from
    // the one tracked.
    textureFilter = 0;
    requestedLinear = false;
    blendMode = 0;
    drawCalls = 0;
    batch.clear();
    batchColorsMixed = false;
    batchKind = PrimitiveType::PointList;
    SetTextureFilter(false);
    SetBlendMode(0);
    return true;
}

void X3DInterfaceImpl::EndDrawing()
{
    if (!sceneOpen)
        return;
    FlushBatch();
    UseTexture(nullptr);
    EndScene();
    sceneOpen = false;
    LastRendererError.clear();
}

void X3DInterfaceImpl::UseBlendMode(int drawMode)
{
    if (drawMode == blendMode)
        return;
    // Batched vertices were added under the old mode and must be drawn with it, so the flush comes
    // before the device is told. Filter and texture changes keep the same order.
    FlushBatch();
    blendMode = drawMode;
    SetBlendMode(drawMode);
}

void X3DInterfaceImpl::UseTextureFilter(bool linear, const MemoryImage* image)
{
    // Records the request before any forcing; DrawLineAA reads it to restore the filter.
    requestedLinear = linear;
    const bool snaps = image != nullptr && (image->textureFlags & TextureFlagSnap) != 0;
    if (ForceLinearFilter && !snaps)
        linear = true;
    const uint8_t wanted = linear ? 1 : 0;
    if (wanted == textureFilter)
        return;
    FlushBatch();
    textureFilter = wanted;
    SetTextureFilter(linear);
}

void X3DInterfaceImpl::UseTexture(X3DTextureDataPiece* piece)
{
    if (piece == currentTexture)
        return;
    FlushBatch();
    currentTexture = piece;
    SetTexture(piece);
}

void X3DInterfaceImpl::AddPrimitive(PrimitiveType kind, X3DTextureDataPiece* texture, const X3DVertex* vertices,
                                    int32_t count)
{
    if (count <= 0)
        return;
    if (!DrawPrimAccum) {
        UseTexture(texture);
        DrawPrimitive(kind, vertices, count);
        ++drawCalls;
        return;
    }
    if (!batch.empty() && (texture != currentTexture || !PrimitivesCompatible(kind, batchKind) ||
                           static_cast<int32_t>(batch.size()) > BatchFlushThreshold))
        FlushBatch();
    UseTexture(texture);
    if (MarkMixedColorBatches && !batchColorsMixed) {
        // The reference is the batch's first vertex, or the new primitive's own when the batch is
        // empty. Once set, the flag stays until FlushBatch resets it.
        const uint32_t first = batch.empty() ? vertices[0].diffuse : batch.front().diffuse;
        batchColorsMixed = std::any_of(vertices, vertices + count,
                                       [first](const X3DVertex& vertex) { return vertex.diffuse != first; });
    }
    // The first primitive keeps its kind, so a lone strip or fan is drawn without being expanded.
    if (batch.empty()) {
        batchKind = kind;
        batch.assign(vertices, vertices + count);
        return;
    }
    ConvertBatchToList();
    AppendAsList(kind, vertices, count);
}

void X3DInterfaceImpl::ConvertBatchToList()
{
    PrimitiveType listKind = batchKind;
    if (batchKind == PrimitiveType::LineStrip)
        listKind = PrimitiveType::LineList;
    else if (batchKind == PrimitiveType::TriangleStrip || batchKind == PrimitiveType::TriangleFan)
        listKind = PrimitiveType::TriangleList;
    if (listKind == batchKind)
        return;
    // AppendAsList inserts into batch, so its source must not lie in that vector. A rectangle's
    // strip of 4 vertices comes back as a list of 6.
    scratch.swap(batch);
    batch.clear();
    const PrimitiveType oldKind = batchKind;
    batchKind = listKind;
    AppendAsList(oldKind, scratch.data(), static_cast<int32_t>(scratch.size()));
}

// A strip of 4 gives (0,1,2) and (1,2,3), a fan of 5 gives (0,1,2), (0,2,3) and (0,3,4), and a
// line strip of 3 gives (0,1) and (1,2). Too few vertices for one triangle or segment add nothing.
void X3DInterfaceImpl::AppendAsList(PrimitiveType kind, const X3DVertex* v, int32_t n)
{
    switch (kind) {
    case PrimitiveType::TriangleStrip:
        for (int32_t i = 0; i + 2 < n; ++i)
            batch.insert(batch.end(), { v[i], v[i + 1], v[i + 2] });
        break;
    case PrimitiveType::TriangleFan:
        for (int32_t i = 0; i + 2 < n; ++i)
            batch.insert(batch.end(), { v[0], v[i + 1], v[i + 2] });
        break;
    case PrimitiveType::LineStrip:
        for (int32_t i = 0; i + 1 < n; ++i)
            batch.insert(batch.end(), { v[i], v[i + 1] });
        break;
    default:
        batch.insert(batch.end(), v, v + n);
        break;
    }
}

void X3DInterfaceImpl::FlushBatch()
{
    if (batch.empty())
        return;
    DrawPrimitive(batchKind, batch.data(), static_cast<int32_t>(batch.size()));
    ++drawCalls;
    batch.clear();
    batchColorsMixed = false;
}

bool X3DInterfaceImpl::ClipNeeded(const Rect& rect) const
{
    return rect.x > 0 || rect.y > 0 || rect.width < width || rect.height < height;
}

// Gives the upright box around the four mapped corners, so under a rotation it can take in more
// than the turned rectangle.
Rect X3DInterfaceImpl::TransformClipRect(const Rect& rect) const
{
    const bool onDevice = UseDeviceTransforms && deviceTransformsSupported;
    const std::vector<Matrix3>& stack = onDevice ? deviceTransformStack : transformStack;
    if (stack.empty())
        return rect;
    const auto left = static_cast<float>(rect.x);
    const auto top = static_cast<float>(rect.y);
    const auto right = static_cast<float>(int64_t { rect.x } + rect.width);
    const auto bottom = static_cast<float>(int64_t { rect.y } + rect.height);
    // std::min and std::max keep their first argument when the second is NaN, so corners that are
    // all NaN leave the infinities for the finite test to catch.
    float minX = std::numeric_limits<float>::infinity();
    float minY = minX;
    float maxX = -minX;
    float maxY = -minX;
    for (const FPoint& corner : { FPoint(left, top), FPoint(right, top), FPoint(left, bottom), FPoint(right, bottom) }) {
        const FPoint p = stack.back().TransformPoint(corner);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // A matrix that is not finite cuts everything away rather than reach an undefined conversion.
    if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY))
        return Rect(0, 0, 0, 0);
    const auto whole = [](double value) {
        constexpr double Lowest = std::numeric_limits<int32_t>::min();
        constexpr double Highest = std::numeric_limits<int32_t>::max();
        return static_cast<int64_t>(std::clamp(value, Lowest, Highest));
    };
    // Edges are rounded inwards: 10.3 and 50.8 give 11 and 50, a width of 39. For 10.2 and 10.8
    // the rounding gives 11 and 10, and the max raises the right edge to 11 so that the width is
    // 0, not -1.
    const int64_t x0 = whole(std::ceil(minX));
    const int64_t y0 = whole(std::ceil(minY));
    const int64_t x1 = std::max(x0, whole(std::floor(maxX)));
    const int64_t y1 = std::max(y0, whole(std::floor(maxY)));
    // The edges can lie almost 2^32 apart, so the extent is cut to what int32 holds.
    constexpr int64_t Largest = std::numeric_limits<int32_t>::max();
    return Rect(static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(std::min(x1 - x0, Largest)),
                static_cast<int32_t>(std::min(y1 - y0, Largest)));
}

// The result may point into storage, which the caller must keep alive as long as the clip is used.
const Rect* X3DInterfaceImpl::ClipInEffect(const Rect* clip, Rect& storage) const
{
    if (clip == nullptr || !transformedClip)
        return clip;
    storage = TransformClipRect(*clip);
    return &storage;
}

bool X3DInterfaceImpl::CreateImageTexture(MemoryImage* image)
{
    if (image == nullptr)
        return false;
    image->lastDrawnFrame = CurrentDrawFrame;
    bool created = false;
    if (image->textureData == nullptr) {
        // Missing pixels are loaded before the texture is built, unless the image is flagged as
        // having none. Commit options are skipped when the pixels are to be purged after
        // texturing.
        if (!image->HasImageData() && (image->textureFlags & TextureFlagNoBits) == 0) {
            image->ReloadBits(false);
            if (!PurgesAfterTexturing(image))
                image->ApplyCommitOptions();
        }
        std::unique_ptr<X3DTextureData> data;
        if (image->sharedTextureGroup > 0 && SharedTextures)
            data = std::make_unique<X3DSharedTextureData>();
        else
            data = std::make_unique<X3DTextureData>();
        data->owner = this;
        // The image holds the data as a raw pointer that DeleteTextureData frees. texturedImages
        // does not own its images, so one must be removed before it is destroyed.
        image->textureData = data.release();
        texturedImages.insert(image);
        created = true;
    }
    X3DTextureData* data = DataOf(image);
    // Runs on every call, not just the creating one; a pixelFormat of 0 afterwards means no usable
    // texture.
    data->Refresh(image, this);
    // A texture that could not be made holds none of the pixels: they stay until one is made.
    if (created && PurgesAfterTexturing(image) && data->pixelFormat != 0)
        image->PurgeBits();
    return data->pixelFormat != 0;
}

// Does not look at currentTexture: callers unbind first, as Remove3DData does, or clear the
// pointer afterwards, as Cleanup does.
void X3DInterfaceImpl::DeleteTextureData(MemoryImage* image)
{
    delete image->textureData;
    image->textureData = nullptr;
    texturedImages.erase(image);
}

void X3DInterfaceImpl::Remove3DData(MemoryImage* image)
{
    if (image == nullptr || image->textureData == nullptr)
        return;
    const X3DTextureData* data = DataOf(image);
    const bool bound = std::any_of(data->pieces.begin(), data->pieces.end(),
                                   [this](const auto& piece) { return piece.get() == currentTexture; });
    // Unbinding flushes the batch, so primitives using this texture are drawn while it still
    // exists.
    if (bound)
        UseTexture(nullptr);
    DeleteTextureData(image);
}

void X3DInterfaceImpl::ReleaseImageTexture(MemoryImage* image)
{
    if (application == nullptr) {
        Remove3DData(image);
        return;
    }
    LockScope scope(application->lock);
    Remove3DData(image);
}

bool X3DInterfaceImpl::RecoverBits(MemoryImage* image)
{
    if (image == nullptr || image->textureData == nullptr)
        return false;
    X3DTextureData* data = DataOf(image);
    // Differing counts mean the image changed after the upload, so the texture no longer holds its
    // current pixels.
    if (data->changeCount != image->changeCount || data->pieces.empty())
        return false;
    std::vector<uint32_t> palette;
    if (data->pixelFormat == TextureFormatPalette8) {
        palette = data->pieces.front()->ReadPalette(data->palette.get());
        // The texel bytes can index any of the 256 entries.
        if (palette.size() < 256)
            return false;
    }
    // Read every piece before touching the image, so that a failure leaves it as it was.
    const int32_t textureWidth = image->GetTextureWidth();
    const int32_t textureHeight = image->GetTextureHeight();
    const size_t gridWidth = static_cast<size_t>(image->GetBitsWidth());
    std::vector<uint32_t> recovered(CheckedPixelWords(image->PixelCount()), 0);
    recovered.back() = PixelGuardWord;
    const int32_t bytes = TextureFormatBytes(data->pixelFormat);
    for (int32_t row = 0; row < data->rows; ++row) {
        for (int32_t column = 0; column < data->columns; ++column) {
            X3DTextureDataPiece& piece = *data->pieces[static_cast<size_t>(row * data->columns + column)];
            int32_t pitch = 0;
            const uint8_t* texels = piece.LockForRead(this, pitch);
            if (texels == nullptr)
                return false;
            const int32_t left = column * data->pieceWidth;
            const int32_t top = row * data->pieceHeight;
            // Edge pieces can be larger than what is left of the image: with pieces 256 wide and a
            // texture width of 300, the second column starts at 256 and at most 44 texels are
            // copied.
            const int32_t w = std::min(piece.width, textureWidth - left);
            const int32_t h = std::min(piece.height, textureHeight - top);
            for (int32_t y = 0; y < h; ++y) {
                const uint8_t* in = texels + static_cast<ptrdiff_t>(y) * pitch;
                uint32_t* out = recovered.data() + static_cast<size_t>(top + y) * gridWidth + static_cast<size_t>(left);
                for (int32_t x = 0; x < w; ++x) {
                    uint32_t value = 0;
                    uint16_t word = 0;
                    switch (data->pixelFormat) {
                    case TextureFormatA4R4G4B4:
                        std::memcpy(&word, in + x * bytes, sizeof word);
                        value = 0xFF000000 | (uint32_t { word } & 0x0F00) << 12 | (uint32_t { word } & 0x00F0) << 8 |
                                (uint32_t { word } & 0x000F) << 4;
                        break;
                    case TextureFormatR5G6B5:
                        std::memcpy(&word, in + x * bytes, sizeof word);
                        // Components move to the top of their bytes and the low bits stay 0, so
                        // full red, 0xF800, comes back as 0xFFF80000.
                        value = 0xFF000000 | (uint32_t { word } & 0xF800) << 8 | (uint32_t { word } & 0x07E0) << 5 |
                                (uint32_t { word } & 0x001F) << 3;
                        break;
                    case TextureFormatPalette8:
                        value = palette[in[x]];
                        break;
                    default:
                        std::memcpy(&value, in + x * bytes, sizeof value);
                        break;
                    }
                    out[x] = value;
                }
            }
            piece.UnlockAfterRead(this);
        }
    }
    image->bits = std::move(recovered);
    return true;
}

void X3DInterfaceImpl::SetShareTextures(bool on)
{
    if (on == SharedTextures)
        return;
    // Images that lose their data here get the kind matching the new setting at their next
    // CreateImageTexture. Because the test above looks at SharedTextures, asking for sharing again
    // after a failed setup tries again.
    ReleaseSharedTextureGroup(-1);
    SharedTextures = false;
    ShareTexturesWanted = on;
    if (on && SetupSharedTextureGeometry())
        SharedTextures = true;
}

void X3DInterfaceImpl::ReleaseSharedTextureGroup(int group)
{
    // The loop may delete the piece in use, so it is unbound first. A group of -1 means all
    // groups; images whose group is 0 or less are not shared and are left alone.
    UseTexture(nullptr);
    for (MemoryImage* image : std::set<MemoryImage*>(texturedImages)) {
        if (image->sharedTextureGroup <= 0 || (group != -1 && image->sharedTextureGroup != group))
            continue;
        // Purged pixels live only in the texture: bring them back before it goes.
        if (PurgesAfterTexturing(image) && image->colorIndices.empty() && image->bits.empty())
            RecoverBits(image);
        DeleteTextureData(image);
    }
    if (group == -1)
        sharedTextureRegistry.clear();
    else
        sharedTextureRegistry.erase(group);
}

int64_t X3DInterfaceImpl::ComputeGlobalPixelBytes() const
{
    // Counts one atlas of 4-byte pixels for each registry entry. The cast on the first factor
    // makes the whole product 64-bit.
    return static_cast<int64_t>(sharedTextureRegistry.size()) * AtlasSize * AtlasSize * 4;
}

std::shared_ptr<X3DTexturePalette> X3DInterfaceImpl::CreatePalette(MemoryImage*)
{
    return nullptr;
}

void X3DInterfaceImpl::BeginTextureUpload(MemoryImage*) {}

void X3DInterfaceImpl::EndTextureUpload(MemoryImage*) {}

} // namespace Vorn
