/*
 * Turns Direct3D 9 result codes into text and carries failures onward. Both check functions treat
 * a negative result as failure and build their message through ErrorText9, which gets the name
 * from GetD3D9ErrorName. They differ in the outcome: CheckD3D9Result records the text and lets the
 * caller go on, CheckTestResult9 throws.
 */
#include "VornAppFramework/display/D3D9Errors.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/display/D3DTester.h"
#include "VornAppFramework/display/DirectXErrors.h"

#include <cstdio>

namespace Vorn {

namespace {

struct D3D9ErrorName {
    uint32_t code;
    const char* name;
};

// 0 and 0x0876086F are not negative as int32_t, so the check functions let them pass; their names
// come only from a direct GetD3D9ErrorName call.
constexpr D3D9ErrorName D3D9ErrorNames[] = {
    { 0x00000000, "D3D_OK" },
    { 0x0876086F, "D3DOK_NOAUTOGEN" },
    { 0x80004001, "E_NOTIMPL" },
    { 0x80004002, "E_NOINTERFACE" },
    { 0x80004005, "E_FAIL" },
    { 0x8007000E, "E_OUTOFMEMORY" },
    { 0x80070057, "E_INVALIDARG" },
    { 0x8876017C, "D3DERR_OUTOFVIDEOMEMORY" },
    { 0x8876021C, "D3DERR_WASSTILLDRAWING" },
    { 0x88760818, "D3DERR_WRONGTEXTUREFORMAT" },
    { 0x88760819, "D3DERR_UNSUPPORTEDCOLOROPERATION" },
    { 0x8876081A, "D3DERR_UNSUPPORTEDCOLORARG" },
    { 0x8876081B, "D3DERR_UNSUPPORTEDALPHAOPERATION" },
    { 0x8876081C, "D3DERR_UNSUPPORTEDALPHAARG" },
    { 0x8876081D, "D3DERR_TOOMANYOPERATIONS" },
    { 0x8876081E, "D3DERR_CONFLICTINGTEXTUREFILTER" },
    { 0x8876081F, "D3DERR_UNSUPPORTEDFACTORVALUE" },
    { 0x88760821, "D3DERR_CONFLICTINGRENDERSTATE" },
    { 0x88760822, "D3DERR_UNSUPPORTEDTEXTUREFILTER" },
    { 0x88760826, "D3DERR_CONFLICTINGTEXTUREPALETTE" },
    { 0x88760827, "D3DERR_DRIVERINTERNALERROR" },
    { 0x88760866, "D3DERR_NOTFOUND" },
    { 0x88760867, "D3DERR_MOREDATA" },
    { 0x88760868, "D3DERR_DEVICELOST" },
    { 0x88760869, "D3DERR_DEVICENOTRESET" },
    { 0x8876086A, "D3DERR_NOTAVAILABLE" },
    { 0x8876086B, "D3DERR_INVALIDDEVICE" },
    { 0x8876086C, "D3DERR_INVALIDCALL" },
    { 0x8876086D, "D3DERR_DRIVERINVALIDCALL" },
};

std::string ErrorText9(const std::string& context, int32_t result)
{
    return context + ": " + GetD3D9ErrorName(result);
}

} // namespace

std::string GetD3D9ErrorName(int32_t result)
{
    // The table holds unsigned codes, so the sign has to go first: -2005530520 becomes 0x88760868
    // and gives "D3DERR_DEVICELOST".
    const auto code = static_cast<uint32_t>(result);
    for (const D3D9ErrorName& entry : D3D9ErrorNames) {
        if (entry.code == code)
            return entry.name;
    }
    // Eight hexadecimal digits and the terminator are the most a 32-bit code needs.
    char text[16];
    std::snprintf(text, sizeof text, "%x", code);
    return text;
}

bool CheckD3D9Result(int32_t result, const std::string& context)
{
    if (result >= 0)
        return false;
    // Each failure overwrites the one before; without an application object the text is kept here
    // alone.
    LastRendererError = ErrorText9(context, result);
    if (gVornApp != nullptr)
        gVornApp->RegistryWriteString("Test3D9\\RuntimeError", LastRendererError);
    return true;
}

void CheckTestResult9(int32_t result, const std::string& context)
{
    if (result >= 0)
        return;
    throw D3DTester::TestException("DXError - " + ErrorText9(context, result));
}

} // namespace Vorn
