// WinSystem: the System of this platform; creates the operating-system services, input, cursor,
// main loop, music and sound, and the renderer chosen by the command line.
#pragma once

#include "base/System.h"

namespace Mivo {

class WinSystem : public System {
public:
    // Starts with the default creators.
    WinSystem();
    ~WinSystem() override;

    void InitPlatform() override;

    // The creators of the real services.
    static SystemFactory DefaultFactory();
};

} // namespace Mivo
