/*
 * Keeps the default host in one shared slot as a weak reference, so whoever sets it must keep it
 * alive.
 */
#include "engine/services/IEngineHost.h"

namespace Zemra::Zarar::Interfaces {

namespace {

struct DefaultEngineHost {
    Weak<IEngineHost> Host;
};

} // namespace

Ptr<IEngineHost> IEngineHost::GetDefault() {
    return Global<DefaultEngineHost>().Host;
}

void IEngineHost::SetDefault(Ptr<IEngineHost> host) {
    Global<DefaultEngineHost>().Host = host;
}

} // namespace Zemra::Zarar::Interfaces
