#pragma once

#include "game/app/GameScreen.h"

#include <cstdint>
#include <memory>

namespace Vorn {

class Image;
class MemoryImage;
class MyApp;

// The first screen: a black pause while a full-screen mode settles, the partner pictures and the
// maker's logo named by the properties "PartnerImage1", "PartnerImage2", ..., then the loading bar
// while the loading thread (started here, 40 updates into the loading phase) loads; once it is
// done the screen fades out and the main menu follows. While nothing moves on it, the main loop
// may sleep to give the loading thread the processor.
class LoadingScreen : public GameScreen {
public:
    explicit LoadingScreen(MyApp& application);
    ~LoadingScreen() override;

    void Update() override;
    void Draw(Graphics& g) override;
    void KeyChar(char16_t character) override;

    // The next partner screen; false when the properties name none.
    bool LoadNextPartner();

    int32_t fullScreenDelay = 0;
    int32_t loadingPhase = 0;
    bool makerLogo = false;
    std::unique_ptr<Image> partnerImage;
    int32_t partnerCounter = 0;
    int32_t partnerIndex = 0;
    // 0: no partner screen shows.
    int32_t partnerDuration = 0;
    int32_t fadeOut = 0;
    // The darkened menu background, drawn once on a software display; made on first use.
    std::unique_ptr<MemoryImage> cachedBackground;

private:
    bool NextPartner();
    void StartMusic();
    bool UpdatePartner();
    void UpdateLoading();
    // The menu background under black of alpha 128: from the cached picture, made on first use,
    // unless g draws on a 3D device or into the cached picture itself.
    void DrawBackground(Graphics& g);
    void DrawLoading(Graphics& g);
    void DrawPartnerImage(Graphics& g);
    void DrawLogo(Graphics& g);

    MyApp& app;
};

} // namespace Vorn
