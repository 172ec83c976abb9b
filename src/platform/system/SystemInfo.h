#pragma once

#include "kit/Kit.h"

namespace Kelvo {

ENUM(DeviceType, Unknown, Handheld, Console, Desktop);

/// Facts about the machine. The renderer fills in those of the graphics device, and tests may change any.
struct SystemInfo {
    static SystemInfo& Current();

    SystemInfo();

    DeviceType Type = DeviceType::Desktop;
    std::string DeviceName;
    std::string DeviceModel;
    /// Stable for this machine and this program, and of no use for recognising the machine elsewhere.
    std::string DeviceUniqueIdentifier;
    std::string OperatingSystem;
    std::string ProcessorType;
    int ProcessorCount = 1;
    /// In megahertz; 0 when unknown.
    int ProcessorFrequency = 0;
    /// Sizes are in megabytes.
    int SystemMemorySize = 0;
    /// The user's language as two letters, such as "en".
    std::string Language;

    std::string GraphicsDeviceName = "Null Device";
    /// 0 when unknown.
    int GraphicsDeviceID = 0;
    std::string GraphicsDeviceType = "Null";
    std::string GraphicsDeviceVendor;
    std::string GraphicsDeviceVersion;
    int GraphicsMemorySize = 0;
    int GraphicsShaderLevel = 0;
};

} // namespace Kelvo
