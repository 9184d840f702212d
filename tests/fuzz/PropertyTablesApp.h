#pragma once

#include "VornAppFramework/app/VornAppBase.h"

namespace Vorn::fuzz {

// An application whose property tables a target empties before each run and looks at after it.
class PropertyTablesApp : public VornAppBase {
public:
    void ClearTables()
    {
        stringProps.clear();
        boolProps.clear();
        intProps.clear();
        doubleProps.clear();
    }

    bool TablesEmpty() const
    {
        return stringProps.empty() && boolProps.empty() && intProps.empty() && doubleProps.empty();
    }
};

} // namespace Vorn::fuzz
