#pragma once

#include <string>

namespace Vorn {

class DualString;

// Where the entries of a properties file go: the application keeps the four tables.
class PropertyStore {
public:
    // Each inserts, or overwrites an existing entry.
    virtual void SetString(const std::string& id, const DualString& value) = 0;
    virtual void SetBoolean(const std::string& id, bool value) = 0;
    virtual void SetInteger(const std::string& id, int value) = 0;
    virtual void SetDouble(const std::string& id, double value) = 0;

protected:
    ~PropertyStore() = default;
};

} // namespace Vorn
