#pragma once

namespace Vorn {

// The one object a lower layer calls up through for an interface, installed by the layer above
// it (the application installs itself at construction and withdraws at destruction). Not owned;
// null while none is installed.
template <class Interface>
class Installed {
public:
    static Interface* Get() { return instance; }
    static void Set(Interface* object) { instance = object; }

private:
    static inline Interface* instance = nullptr;
};

} // namespace Vorn
