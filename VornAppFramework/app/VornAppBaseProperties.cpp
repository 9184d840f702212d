#include "VornAppFramework/app/VornAppBase.h"

#include "VornAppFramework/resources/Buffer.h"
#include "VornAppFramework/resources/MD5.h"
#include "VornAppFramework/resources/PropertiesParser.h"

namespace Vorn {

bool VornAppBase::LoadProperties(const std::string& fileName, bool required, bool checkSignature, bool noSync)
{
    Buffer buffer;
    if (!ReadBufferFromFile(fileName, buffer, noSync)) {
        if (!required)
            return true;
        Popup(GetString("UNABLE_OPEN_PROPERTIES", "Unable to open properties file ") + fileName.c_str(), false);
        return false;
    }
    if (checkSignature && !CheckSignature(buffer, fileName)) {
        Popup(GetString("PROPERTIES_SIG_FAILED", "Signature check failed on ") + fileName.c_str() + "'", false);
        return false;
    }
    PropertiesParser parser(this);
    if (!parser.ParseFromBuffer(buffer)) {
        Popup(parser.GetErrorText(), false);
        return false;
    }
    return true;
}

bool VornAppBase::CheckSignature(const Buffer& data, const std::string& fileName)
{
    // Through the demo like the file itself, so that a played demo checks the bytes it recorded.
    Buffer signature;
    if (!ReadBufferFromFile(fileName + ".sig", signature, false))
        return false;
    // Empty data is signed like any other: an empty file beside an empty ".sig" would otherwise
    // pass as signed.
    MD5Digest digest {};
    SignData(data.GetDataPtr(), data.GetDataLen(), digest);
    const bool matches = signature.GetDataLen() == static_cast<int>(digest.size())
        && ConstantTimeEqual(signature.GetDataPtr(), digest.data(), digest.size());
    return matches;
}

} // namespace Vorn
