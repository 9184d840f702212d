#pragma once

// Screenshots for people to look at: a picture shown in a real window, and what the window then
// shows written as a PNG. The test that links this needs vorn_host_window and vorn_resources.

#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/resources/ImageLib.h"
#include "host/window/Window.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vorn::test {

enum class WindowShot { Written, NoDisplay, Failed };

// Without an X server the answer is NoDisplay, so callers skip instead of failing.
inline WindowShot WriteWindowShot(MemoryImage& picture, const std::string& title, const std::string& path,
                                  std::string& error)
{
    host::VideoScope video("x11");
    if (!video.Started()) {
        error = "no X server: " + video.Error();
        return WindowShot::NoDisplay;
    }
    std::unique_ptr<host::Window> window =
        host::Window::Create(title, picture.GetBitsWidth(), picture.GetBitsHeight(), &error);
    if (window == nullptr)
        return WindowShot::Failed;
    window->Show();
    host::PresentImage frame;
    frame.pixels = picture.GetBits();
    frame.pitchBytes = picture.GetBitsWidth() * 4;
    frame.width = picture.GetBitsWidth();
    frame.height = picture.GetBitsHeight();
    if (!window->Present(frame, false)) {
        error = window->LastPresentError();
        return WindowShot::Failed;
    }
    std::vector<uint32_t> shown;
    int32_t shownWidth = 0;
    int32_t shownHeight = 0;
    if (!window->ReadPresentedPixels(shown, shownWidth, shownHeight)
        || shown.size() != static_cast<size_t>(shownWidth) * static_cast<size_t>(shownHeight)) {
        error = "the window's pixels could not be read back";
        return WindowShot::Failed;
    }
    ImageLib::Image written(shown.data(), shownWidth, shownHeight, false);
    if (!ImageLib::WritePNG(path, written)) {
        error = "cannot write " + path;
        return WindowShot::Failed;
    }
    return WindowShot::Written;
}

} // namespace Vorn::test

// Skips the test without an X server and fails it when the shot cannot be taken.
#define VORN_WRITE_WINDOW_SHOT(picture, title, path)                                                             \
    do {                                                                                                         \
        std::string windowShotError;                                                                             \
        const ::Vorn::test::WindowShot windowShot =                                                              \
            ::Vorn::test::WriteWindowShot((picture), (title), (path), windowShotError);                          \
        if (windowShot == ::Vorn::test::WindowShot::NoDisplay)                                                   \
            GTEST_SKIP() << windowShotError;                                                                     \
        ASSERT_EQ(windowShot, ::Vorn::test::WindowShot::Written) << windowShotError;                             \
    } while (false)
