// The program entry of the game.
#include "game/app/MyApp.h"

#include <memory>

int main()
{
    return Vorn::VornAppBase::RunProgram([]() -> std::unique_ptr<Vorn::VornAppBase> {
        return std::make_unique<Vorn::MyApp>();
    });
}
