#pragma once

#include <filesystem>
#include <string>

namespace Testing {

/// The lab that docs/content.md makes from an empty folder, made as it says under that name in the running test's
/// folder: its own models exported from Blender, the sample's hands, tablet, interface and sounds, and the fonts of
/// each language that it is translated into, packed beside the documents.
std::filesystem::path MakeTheFirstLab(const std::string& name);

} // namespace Testing
