#pragma once

#include <cstdint>
#include <string>

namespace Vorn {

// The published name of a Direct3D 9 result code ("D3DERR_DEVICELOST"); other codes as lower-case
// hexadecimal without prefix.
std::string GetD3D9ErrorName(int32_t result);

// For a failed (negative) result of a Direct3D 9 renderer call: records context, ": " and the
// error name in LastRendererError and in the registry value "Test3D9\RuntimeError", and answers
// true. A success records nothing and answers false.
bool CheckD3D9Result(int32_t result, const std::string& context);

// For a failed (negative) result of a Direct3D 9 test call: throws D3DTester::TestException with
// "DXError - ", context, ": " and the error name. Nothing for a success.
void CheckTestResult9(int32_t result, const std::string& context);

} // namespace Vorn
