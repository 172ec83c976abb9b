/*
 * Holds the one current headset in global state, and makes a plain Headset on request whenever
 * none is set.
 */
#include "platform/headset/Headset.h"

namespace Kelvo {
namespace {

struct CurrentHeadset {
    Ref<Headset> Device;
};

} // namespace

Headset& Headset::Current() {
    Ref<Headset>& device = Global<CurrentHeadset>().Device;
    if (!device) {
        device = Make<Headset>();
    }
    return *device;
}

void Headset::SetCurrent(Ptr<Headset> headset) {
    Global<CurrentHeadset>().Device = headset;
}

} // namespace Kelvo
