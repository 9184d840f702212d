// The program entry of the game.
#include "game/app/MyApp.h"
#include "game/screens/GameScreenFactory.h"

#include <memory>

// Starts the game by handing RunProgram a factory that builds the application with its screen
// factory already set.
int main()
{
    return Vorn::VornAppBase::RunProgram([]() -> std::unique_ptr<Vorn::VornAppBase> {
        auto app = std::make_unique<Vorn::MyApp>();
        app->SetScreenFactory(std::make_unique<Vorn::GameScreenFactory>(*app));
        return app;
    });
}
