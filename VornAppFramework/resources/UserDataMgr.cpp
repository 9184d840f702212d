/*
 * Holds only the destructor, which has no work of its own.
 */
#include "VornAppFramework/resources/UserDataMgr.h"

namespace Vorn {

UserDataMgr::~UserDataMgr() = default;

} // namespace Vorn
