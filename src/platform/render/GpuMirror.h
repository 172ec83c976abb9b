#pragma once

#include <cstdint>
#include <memory>

namespace Kelvo {

/// Something that the graphics driver holds.
class GpuObject {
public:
    virtual ~GpuObject() = default;
};

/// The driver's copy of a mesh or a texture. It is made at the first draw, so that a headless run never has one.
struct GpuMirror {
    std::unique_ptr<GpuObject> Object;
    uint32_t Version = 0;
};

} // namespace Kelvo
