/*
 * Draws coloured, optionally textured vertices into off-screen targets with the fixed pipeline of
 * OpenGL 2.1, following Direct3D's conventions for pixel centres, row order and matrices.
 * Context::Create builds the hidden window and GL context, and textures and targets are then made
 * through that Context. Setters record what is selected in the shared ContextState, and Draw
 * combines it with the vertices it is given. Code that binds something for its own use puts the
 * selected texture or target back before it returns. Textures and targets keep a plain pointer to
 * their Context and use it when destroyed, so they must go before it.
 */
#include "host/gl/GL.h"

#include "host/window/Window.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace Vorn::host::gl {

// Framebuffer entry points, looked up at run time. Create fails unless each one is found, so later
// code calls them without a null check.
struct Functions {
    PFNGLGENFRAMEBUFFERSEXTPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSEXTPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFEREXTPROC bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DEXTPROC framebufferTexture2D = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC checkFramebufferStatus = nullptr;
};

// What a Context has selected, plus what its destructor must release. The matrices and the pixel
// switch reach GL only at the next Draw.
struct ContextState {
    // Set only after StartVideo succeeds, so that the destructor calls StopVideo only to match it.
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    Functions functions;
    // Not owned; ~RenderTarget clears it. While it is null, Clear and Draw do nothing.
    RenderTarget* target = nullptr;
    // Not owned; ~Texture clears it. Upload and CreateTexture read it to restore the binding they
    // disturb.
    Texture* texture = nullptr;
    float world[16] {};
    float view[16] {};
    float projection[16] {};
    bool pixels = false;
    // GL keeps filter and wrap modes in each texture object, while callers set them once for the
    // context. They are remembered here and applied again to whichever texture is selected.
    bool linearMin = false;
    bool linearMag = false;
    // 0 ignores the smaller levels, 2 blends between two levels, and another value takes the
    // nearest level.
    int32_t mipFilter = 0;
    bool wrapU = false;
    bool wrapV = false;
    bool alphaModulate = false;
    // Scratch arrays that Draw overwrites; keeping them here reuses their memory from one draw to
    // the next.
    std::vector<float> positions;
    std::vector<uint8_t> colors;
    std::vector<float> coordinates;
};

namespace {

// The GL driver keeps allocations in its own globals for as long as it is loaded. SDL unloads it
// with the last GL window, which turns them into leaks and makes the next context load it all
// again; so every library loaded while a context works stays loaded for the process's life.
// Checked at each new context: another video driver brings its own libraries (GLX or EGL).
void KeepLoadedLibraries()
{
    // Names handled before, so that a later context does not open the same library again.
    static std::set<std::string> kept;
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            // A value other than 0 would end the iteration early.
            return 0;
        },
        &names);
    // Outside the iteration, which holds the loader's lock.
    for (const std::string& name : names) {
        // RTLD_NOLOAD finds only a library that is already loaded, and RTLD_NODELETE then pins it.
        // The handle can be dropped because nothing is ever to be closed.
        if (kept.insert(name).second)
            static_cast<void>(dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE));
    }
}

void Identity(float* m)
{
    std::fill_n(m, 16, 0.0f);
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

// A value outside the cases gives GL_ONE. With no default case, a compiler's switch warnings can
// point out an enumerator that is not handled.
GLenum Factor(BlendFactor factor)
{
    switch (factor) {
    case BlendFactor::Zero:
        return GL_ZERO;
    case BlendFactor::One:
        return GL_ONE;
    case BlendFactor::SourceAlpha:
        return GL_SRC_ALPHA;
    case BlendFactor::InverseSourceAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    }
    return GL_ONE;
}

// How far before its first vertex a line is started, in pixels.
constexpr float LineStartLead = 1.0f / 16.0f;

GLenum Mode(Primitive kind)
{
    switch (kind) {
    case Primitive::Points:
        return GL_POINTS;
    case Primitive::Lines:
        return GL_LINES;
    case Primitive::LineStrip:
        return GL_LINE_STRIP;
    case Primitive::Triangles:
        return GL_TRIANGLES;
    case Primitive::TriangleStrip:
        return GL_TRIANGLE_STRIP;
    case Primitive::TriangleFan:
        return GL_TRIANGLE_FAN;
    }
    return GL_POINTS;
}

// Tries the core name first, then the extension's name for the same function. Create calls it with
// the new context current, since a driver may give out pointers that belong to the current
// context.
template <typename Pointer>
bool Load(Pointer& pointer, const char* name, const char* extName)
{
    pointer = reinterpret_cast<Pointer>(SDL_GL_GetProcAddress(name));
    if (pointer == nullptr)
        pointer = reinterpret_cast<Pointer>(SDL_GL_GetProcAddress(extName));
    return pointer != nullptr;
}

// glGetString returns null on an error, which a std::string must not be built from. The empty text
// given instead makes Create's version check fail cleanly.
std::string GetString(GLenum which)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(which));
    return text != nullptr ? text : "";
}

} // namespace

// Repeats each 4-bit channel in both halves of its byte, so 0 stays 0 and 0xF becomes 0xFF.
// Example: 0x8F0A becomes 0x88FF00AA.
uint32_t Argb4444ToArgb(uint16_t texel)
{
    const auto widen = [](uint32_t nibble) { return nibble << 4 | nibble; };
    return widen(texel >> 12u & 0xFu) << 24 | widen(texel >> 8u & 0xFu) << 16 | widen(texel >> 4u & 0xFu) << 8 |
           widen(texel & 0xFu);
}

// Fills the low bits of each channel with its own top bits, so full intensity becomes 255 and not
// 248 or 252. Example: 0x8410 holds 16, 32, 16, which widen to 132, 130, 132, giving 0xFF848284.
// Alpha is always opaque.
uint32_t Rgb565ToArgb(uint16_t texel)
{
    const uint32_t r = texel >> 11u & 0x1Fu;
    const uint32_t g = texel >> 5u & 0x3Fu;
    const uint32_t b = texel & 0x1Fu;
    return 0xFF000000u | (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

Texture::Texture(Context* owner, uint32_t textureId, int32_t w, int32_t h, int32_t levelCount)
    : context(owner), id(textureId), width(w), height(h), levels(levelCount)
{
}

// Unselects itself first: Draw, Upload and CreateTexture read through the selected pointer, which
// would otherwise dangle.
Texture::~Texture()
{
    if (context->MakeCurrent()) {
        if (context->state->texture == this)
            context->SetTexture(nullptr);
        const GLuint name = id;
        glDeleteTextures(1, &name);
    }
}

// Replaces one whole level. The pitch is the distance between rows in 32-bit words, not bytes, and
// must be at least the level's width.
bool Texture::Upload(int32_t level, const uint32_t* argb, int32_t pitchWords)
{
    if (level < 0 || level >= levels || argb == nullptr || !context->MakeCurrent())
        return false;
    // Each level halves the sides, but never below 1: level 5 of a 64x16 texture is 2x1.
    const int32_t w = std::max(1, width >> level);
    const int32_t h = std::max(1, height >> level);
    if (pitchWords < w)
        return false;
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Lets GL step over the padding at the end of each source row.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pitchWords);
    // This format and type pair reads each word as 0xAARRGGBB whatever the machine's byte order.
    glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb);
    // Unpack settings belong to the context, so the pitch must not leak into the next upload.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    const GLuint bound = context->state->texture != nullptr ? context->state->texture->id : 0;
    glBindTexture(GL_TEXTURE_2D, bound);
    return glGetError() == GL_NO_ERROR;
}

RenderTarget::RenderTarget(Context* owner, uint32_t framebufferId, std::unique_ptr<Texture> colour, int32_t w,
                           int32_t h)
    : context(owner), framebuffer(framebufferId), texture(std::move(colour)), width(w), height(h)
{
}

// The framebuffer is deleted here, before the colour texture attached to it, because members are
// destroyed after this body.
RenderTarget::~RenderTarget()
{
    if (context->MakeCurrent()) {
        if (context->state->target == this)
            context->SetRenderTarget(nullptr);
        const GLuint name = framebuffer;
        context->state->functions.deleteFramebuffers(1, &name);
    }
}

// Copies a rectangle, measured from the top left, out of this target even when another one is
// selected. A rectangle that is empty or reaches outside the target is refused, and argb is
// written only once the read has succeeded.
bool RenderTarget::ReadPixels(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t* argb, int32_t pitchWords)
{
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > width || y + h > height || pitchWords < w ||
        argb == nullptr || !context->MakeCurrent())
        return false;
    const Functions& gl = context->state->functions;
    gl.bindFramebuffer(GL_FRAMEBUFFER_EXT, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // Holds the rectangle tightly packed and bottom row first. For a height of 100, y 10 and h 20,
    // GL starts reading at its row 70.
    std::vector<uint32_t> rows(static_cast<size_t>(w) * static_cast<size_t>(h));
    // GL counts rows from the bottom.
    glReadPixels(x, height - y - h, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    const RenderTarget* current = context->state->target;
    gl.bindFramebuffer(GL_FRAMEBUFFER_EXT, current != nullptr ? current->framebuffer : 0);
    if (glGetError() != GL_NO_ERROR)
        return false;
    // Turns the rows over: with h 3, destination rows 0, 1, 2 take rows 2, 1, 0. Words between w
    // and the pitch are left alone.
    for (int32_t row = 0; row < h; ++row)
        std::memcpy(argb + static_cast<ptrdiff_t>(row) * pitchWords,
                    rows.data() + static_cast<ptrdiff_t>(h - 1 - row) * w, static_cast<size_t>(w) * 4);
    return true;
}

Context::Context() : state(std::make_unique<ContextState>()) {}

// Releases in the reverse order of creation. The checks let it clean up a Context that Create gave
// up on halfway.
Context::~Context()
{
    if (state->context != nullptr)
        SDL_GL_DeleteContext(state->context);
    if (state->window != nullptr)
        SDL_DestroyWindow(state->window);
    if (state->videoStarted)
        StopVideo();
}

// Returns null on failure, with the reason in error unless that is null.
std::unique_ptr<Context> Context::Create(std::string* error)
{
    const auto fail = [error](const std::string& reason) {
        if (error != nullptr)
            *error = reason;
        return nullptr;
    };
    // Owned from the start, so each early return below undoes the steps already taken.
    std::unique_ptr<Context> made(new Context());
    std::string videoError;
    if (!StartVideo(std::string(), &videoError))
        return fail("No video: " + videoError);
    made->state->videoStarted = true;
    // Told before any GL driver is loaded: a refused probe then leaves nothing of one behind.
    const bool softwareAllowed = SoftwareGlAllowed();
    if (!softwareAllowed && GlIsSoftwareOnly())
        return fail("OpenGL draws in software here: no 3D card");
    // The matrix stack, client arrays and texture environment used here are missing from a core
    // profile, so a version older than profiles is requested.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    // Exists only because a GL context needs a window. Drawing goes to render targets, so its size
    // does not matter.
    made->state->window = SDL_CreateWindow("gl", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16, 16,
                                           SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (made->state->window == nullptr)
        return fail(std::string("No OpenGL window: ") + SDL_GetError());
    made->state->context = SDL_GL_CreateContext(made->state->window);
    if (made->state->context == nullptr)
        return fail(std::string("No OpenGL context: ") + SDL_GetError());
    if (!made->MakeCurrent())
        return fail(std::string("OpenGL context not current: ") + SDL_GetError());
    made->renderer = GetString(GL_RENDERER);
    made->vendor = GetString(GL_VENDOR);
    made->version = GetString(GL_VERSION);
    // The earlier question was asked before a context existed; this one checks the renderer that
    // was actually obtained.
    if (!softwareAllowed && IsSoftwareGlRenderer(made->renderer))
        return fail("OpenGL draws in software (" + made->renderer + "): no 3D card");
    int major = 0;
    int minor = 0;
    // Reads the leading numbers and ignores the text after them: "2.1 Mesa" gives 21 and passes,
    // "1.5" gives 15 and fails.
    if (std::sscanf(made->version.c_str(), "%d.%d", &major, &minor) != 2 || major * 10 + minor < 21)
        return fail("OpenGL 2.1 is not there: " + made->version);
    Functions& gl = made->state->functions;
    if (!Load(gl.genFramebuffers, "glGenFramebuffers", "glGenFramebuffersEXT") ||
        !Load(gl.deleteFramebuffers, "glDeleteFramebuffers", "glDeleteFramebuffersEXT") ||
        !Load(gl.bindFramebuffer, "glBindFramebuffer", "glBindFramebufferEXT") ||
        !Load(gl.framebufferTexture2D, "glFramebufferTexture2D", "glFramebufferTexture2DEXT") ||
        !Load(gl.checkFramebufferStatus, "glCheckFramebufferStatus", "glCheckFramebufferStatusEXT"))
        return fail("OpenGL has no framebuffer objects");
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    made->maxTextureSize = size;
    // Every OpenGL 2.x context samples textures of any size.
    made->nonPowerOfTwo = true;
    Identity(made->state->world);
    Identity(made->state->view);
    Identity(made->state->projection);
    // With no depth test, later draws cover earlier ones, and with no culling the winding of a
    // triangle does not matter.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_DITHER);
    // These two arrays stay enabled, while SetTexture switches the coordinate array along with
    // texturing.
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    made->SetAlphaModulate(false);
    KeepLoadedLibraries();
    return made;
}

// True when GL calls will reach this context. Another Context may have been used in between, and
// the current context is kept per thread, so methods ask again before touching GL.
bool Context::MakeCurrent()
{
    if (SDL_GL_GetCurrentContext() == state->context)
        return true;
    return SDL_GL_MakeCurrent(state->window, state->context) == 0;
}

// A levels value of 0 asks for the full mipmap chain, and a larger number than the chain holds is
// cut down to it. The texels are undefined until Upload fills them.
std::unique_ptr<Texture> Context::CreateTexture(int32_t width, int32_t height, int32_t levels)
{
    if (width <= 0 || height <= 0 || width > maxTextureSize || height > maxTextureSize || levels < 0 ||
        !MakeCurrent())
        return nullptr;
    // Counts levels until both sides have shrunk to nothing: 16x4 gives 16x4, 8x2, 4x1, 2x1, 1x1,
    // so 5.
    int32_t chain = 1;
    while ((width >> chain) > 0 || (height >> chain) > 0)
        ++chain;
    const int32_t count = levels == 0 ? chain : std::min(levels, chain);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    for (int32_t level = 0; level < count; ++level)
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, std::max(1, width >> level), std::max(1, height >> level), 0,
                     GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    // GL otherwise expects levels down to 1x1, and a shorter chain would count as incomplete and
    // not be sampled with a mipmap filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, count - 1);
    glBindTexture(GL_TEXTURE_2D, state->texture != nullptr ? state->texture->id : 0);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &id);
        return nullptr;
    }
    return std::unique_ptr<Texture>(new Texture(this, id, width, height, count));
}

std::unique_ptr<RenderTarget> Context::CreateRenderTarget(int32_t width, int32_t height)
{
    std::unique_ptr<Texture> colour = CreateTexture(width, height, 1);
    if (colour == nullptr)
        return nullptr;
    // GL stores a rendered image bottom row first, while uploaded images are stored top row first.
    // ApplyTransforms uses this flag to make both look alike to callers.
    colour->upsideDown = true;
    const Functions& gl = state->functions;
    GLuint framebuffer = 0;
    gl.genFramebuffers(1, &framebuffer);
    gl.bindFramebuffer(GL_FRAMEBUFFER_EXT, framebuffer);
    gl.framebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, colour->id, 0);
    const bool complete = gl.checkFramebufferStatus(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
    // Done before the result is examined, so that failure also leaves the selected target bound.
    gl.bindFramebuffer(GL_FRAMEBUFFER_EXT, state->target != nullptr ? state->target->framebuffer : 0);
    if (!complete) {
        gl.deleteFramebuffers(1, &framebuffer);
        return nullptr;
    }
    std::unique_ptr<RenderTarget> target(new RenderTarget(this, framebuffer, std::move(colour), width, height));
    // New targets start black and transparent, as fresh video memory is not to be relied on.
    RenderTarget* previous = state->target;
    // Clear works on the selected target, so the new one is selected for a moment and the caller's
    // is then put back.
    SetRenderTarget(target.get());
    Clear(0);
    SetRenderTarget(previous);
    return target;
}

// The target is not owned. The viewport follows its size, so selecting a target always covers the
// whole of it.
void Context::SetRenderTarget(RenderTarget* target)
{
    if (!MakeCurrent())
        return;
    state->target = target;
    state->functions.bindFramebuffer(GL_FRAMEBUFFER_EXT, target != nullptr ? target->framebuffer : 0);
    if (target != nullptr)
        glViewport(0, 0, target->width, target->height);
}

void Context::Clear(uint32_t argb)
{
    if (state->target == nullptr || !MakeCurrent())
        return;
    const auto channel = [argb](unsigned shift) { return static_cast<float>(argb >> shift & 0xFFu) / 255.0f; };
    // glClearColor takes red, green, blue, alpha: 0x80FF0000 gives 1, 0, 0 and about 0.5.
    glClearColor(channel(16), channel(8), channel(0), channel(24));
    glClear(GL_COLOR_BUFFER_BIT);
}

// Copies 16 floats from each pointer, none of which may be null. The matrices are kept but unused
// while pixel transforms are on.
void Context::SetTransforms(const float* world, const float* view, const float* projection)
{
    std::memcpy(state->world, world, sizeof(state->world));
    std::memcpy(state->view, view, sizeof(state->view));
    std::memcpy(state->projection, projection, sizeof(state->projection));
}

void Context::SetPixelTransforms(bool pixels)
{
    state->pixels = pixels;
}

// Needs a selected target and a current context, both checked by Draw. It runs for each draw
// because the result depends on the target's size and on the texture's row order.
void Context::ApplyTransforms()
{
    const float width = static_cast<float>(state->target->width);
    const float height = static_cast<float>(state->target->height);
    glMatrixMode(GL_PROJECTION);
    if (state->pixels) {
        // Direct3D puts pixel centres on whole numbers, OpenGL half a pixel further on.
        glLoadIdentity();
        // At x 0 a vertex lands half a pixel inside the left edge, on the centre of the first
        // pixel. Passing the bottom edge as the larger number makes y grow downwards.
        glOrtho(-0.5, width - 0.5, height - 0.5, -0.5, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    } else {
        // The same half pixel in clip space, after the caller's projection. A row-vector matrix
        // laid out row by row is the column-major matrix OpenGL expects.
        glLoadIdentity();
        // Clip space is 2 wide, so for 100 pixels one pixel is 0.02 and half of one is 0.01, or 1
        // / width. The y shift is negative because clip space points up.
        glTranslatef(1.0f / width, -1.0f / height, 0.0f);
        glMultMatrixf(state->projection);
        glMatrixMode(GL_MODELVIEW);
        // GL applies the matrix multiplied last first, so vertices pass through world, then view,
        // then projection.
        glLoadMatrixf(state->view);
        glMultMatrixf(state->world);
    }
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    // Maps v to 1 - v: 0.25 becomes 0.75.
    if (state->texture != nullptr && state->texture->upsideDown) {
        glTranslatef(0.0f, 1.0f, 0.0f);
        glScalef(1.0f, -1.0f, 1.0f);
    }
}

void Context::SetBlend(bool enabled, BlendFactor source, BlendFactor destination)
{
    if (!MakeCurrent())
        return;
    if (enabled)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    glBlendFunc(Factor(source), Factor(destination));
}

// The texture is not owned. Null turns texturing off, so that draws show the plain vertex colours.
void Context::SetTexture(Texture* texture)
{
    if (!MakeCurrent())
        return;
    state->texture = texture;
    if (texture == nullptr) {
        glDisable(GL_TEXTURE_2D);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glBindTexture(GL_TEXTURE_2D, 0);
        return;
    }
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glBindTexture(GL_TEXTURE_2D, texture->id);
    // The texture may still carry modes from an earlier selection.
    ApplySampler();
}

// With no texture selected the modes are only stored, and SetTexture applies them later.
void Context::SetFilter(bool linearMin, bool linearMag, int32_t mipFilter)
{
    state->linearMin = linearMin;
    state->linearMag = linearMag;
    state->mipFilter = mipFilter;
    if (state->texture != nullptr && MakeCurrent())
        ApplySampler();
}

void Context::SetWrap(bool wrapU, bool wrapV)
{
    state->wrapU = wrapU;
    state->wrapV = wrapV;
    if (state->texture != nullptr && MakeCurrent())
        ApplySampler();
}

// Needs a selected texture that is also the one bound, as glTexParameteri changes whichever is
// bound.
void Context::ApplySampler()
{
    // A texture with a single level gets a plain filter, even when mipmapping is requested.
    const bool mips = state->texture->levels > 1 && state->mipFilter != 0;
    GLenum minFilter = state->linearMin ? GL_LINEAR : GL_NEAREST;
    if (mips) {
        const bool linearMip = state->mipFilter == 2;
        minFilter = state->linearMin ? (linearMip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                                     : (linearMip ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, state->linearMag ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, state->wrapU ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, state->wrapV ? GL_REPEAT : GL_CLAMP_TO_EDGE);
}

// Colour is the texture's times the vertex's in both cases; the switch concerns alpha alone. With
// both alphas at 0.5 the result is 0.25 when modulating, otherwise the texture's 0.5.
void Context::SetAlphaModulate(bool modulate)
{
    if (!MakeCurrent())
        return;
    state->alphaModulate = modulate;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PRIMARY_COLOR);
    // GL_REPLACE reads only source 0, so the vertex alpha set as source 1 below then has no
    // effect.
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, modulate ? GL_MODULATE : GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_PRIMARY_COLOR);
}

// The count is of vertices, not of primitives. The vertices are copied, so the line adjustment
// never alters the caller's data.
void Context::Draw(Primitive kind, const Vertex* vertices, int32_t count)
{
    if (state->target == nullptr || vertices == nullptr || count <= 0 || !MakeCurrent())
        return;
    const auto n = static_cast<size_t>(count);
    state->positions.resize(n * 3);
    state->colors.resize(n * 4);
    state->coordinates.resize(n * 2);
    for (size_t i = 0; i < n; ++i) {
        const Vertex& vertex = vertices[i];
        state->positions[i * 3] = vertex.x;
        state->positions[i * 3 + 1] = vertex.y;
        state->positions[i * 3 + 2] = vertex.z;
        // GL reads the bytes as red, green, blue, alpha: 0x80FF4020 is stored as FF, 40, 20, 80.
        state->colors[i * 4] = static_cast<uint8_t>(vertex.argb >> 16);
        state->colors[i * 4 + 1] = static_cast<uint8_t>(vertex.argb >> 8);
        state->colors[i * 4 + 2] = static_cast<uint8_t>(vertex.argb);
        state->colors[i * 4 + 3] = static_cast<uint8_t>(vertex.argb >> 24);
        state->coordinates[i * 2] = vertex.u;
        state->coordinates[i * 2 + 1] = vertex.v;
    }
    if (kind == Primitive::Lines || kind == Primitive::LineStrip) {
        // Direct3D always draws the pixel a line starts on; OpenGL's diamond rule may leave it out
        // when the line starts exactly on a pixel centre. Starting a hair earlier along the line
        // makes both agree.
        const size_t step = kind == Primitive::Lines ? 2 : n;
        // Separate lines start at vertices 0, 2, 4 and so on. A strip's step of n ends the loop
        // after its first segment, leaving the inner joints in place. A last vertex without a
        // partner is skipped.
        for (size_t first = 0; first + 1 < n; first += step) {
            float* start = &state->positions[first * 3];
            const float* next = &state->positions[(first + 1) * 3];
            const float dx = next[0] - start[0];
            const float dy = next[1] - start[1];
            const float length = std::sqrt(dx * dx + dy * dy);
            // A line of no length has no direction, and dividing by it would give NaN. Otherwise a
            // line from (10, 5) to (14, 5) now starts at (9.9375, 5).
            if (length > 0.0f) {
                start[0] -= dx / length * LineStartLead;
                start[1] -= dy / length * LineStartLead;
            }
        }
    }
    ApplyTransforms();
    // Set for each draw, since resizing may have moved the arrays. GL reads them during
    // glDrawArrays, so the next Draw may overwrite them.
    glVertexPointer(3, GL_FLOAT, 0, state->positions.data());
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, state->colors.data());
    glTexCoordPointer(2, GL_FLOAT, 0, state->coordinates.data());
    glDrawArrays(Mode(kind), 0, count);
}

// Blocks until the GL commands issued so far have completed.
void Context::Finish()
{
    if (MakeCurrent())
        glFinish();
}

} // namespace Vorn::host::gl
