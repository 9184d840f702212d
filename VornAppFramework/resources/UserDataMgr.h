#pragma once

namespace Vorn {

// The user-data store; created and owned by the application. Empty until its file format arrives.
class UserDataMgr {
public:
    UserDataMgr() = default;
    virtual ~UserDataMgr();
    UserDataMgr(const UserDataMgr&) = delete;
    UserDataMgr& operator=(const UserDataMgr&) = delete;
};

} // namespace Vorn
