#pragma once

#include "kit/Kit.h"

namespace Kelvo {

ENUM(DeviceType, Unknown, Handheld, Console, Desktop);

/// Facts about the machine. The renderer fills in those of the graphics device, and tests may change any.
struct SystemInfo {
    static SystemInfo& Current();

    SystemInfo();

    /// The language of the desktop's texts as its locale names it, such as "de": that of the first of LC_ALL,
    /// LC_MESSAGES and LANG that is set and not empty, as POSIX orders them. Empty where none is set or the one set
    /// names no language, such as "C". Read from the environment each time it is asked.
    static std::string ReadLanguage();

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
    /// The user's language as the program started, as ReadLanguage gives it.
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
