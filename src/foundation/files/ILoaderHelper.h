#pragma once

#include <string>
#include <string_view>

namespace Zemra::Zarar::Interfaces {

/// Resolves the relative paths that content uses. An absolute location passes through unchanged.
class ILoaderHelper {
public:
    virtual ~ILoaderHelper() = default;

    /// A location relative to the platform's content root.
    virtual std::string GenerateRootPath(std::string_view relativeRootUrl) = 0;
    /// The location of a file of the simulation, or of the interface when the path holds "interface/".
    virtual std::string GeneratePath(std::string_view relativeGameUrl) = 0;
    /// The location of an asset bundle.
    virtual std::string GenerateAssetPath(std::string_view relativeGameUrl) = 0;
};

} // namespace Zemra::Zarar::Interfaces
