#include "VornAppFramework/resources/PakInterface.h"

namespace Vorn {

namespace {

std::unique_ptr<PakInterface> installedPak;

}  // namespace

void SetPakInterface(std::unique_ptr<PakInterface> pak)
{
    installedPak = std::move(pak);
}

PakInterface* GetPakInterface()
{
    return installedPak.get();
}

}  // namespace Vorn
