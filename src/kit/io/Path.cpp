#include "kit/io/Path.h"

#include "kit/Exception.h"
#include "kit/text/Text.h"

#include <algorithm>

namespace Kit::Path {
namespace {

constexpr std::string_view Separators = "/\\";

bool IsSeparator(char character) {
    return Text::Contains(Separators, character);
}

/// The position of the dot that begins the extension, or the path's length.
std::size_t FindExtension(std::string_view path) {
    const std::size_t last = path.find_last_of("./\\");
    return last != std::string_view::npos && path[last] == '.' ? last : path.size();
}

} // namespace

std::string Combine(std::string_view first, std::string_view second) {
    if (first.empty() || second.starts_with('/')) {
        return std::string{second};
    }
    return std::string{first}.append(second.empty() || IsSeparator(first.back()) ? "" : "/").append(second);
}

std::string CombineInside(std::string_view folder, std::string_view relative) {
    if (!StaysInside(relative)) {
        throw IOException("The path '{0}' leads out of the folder '{1}'.", relative, folder);
    }
    return Combine(folder, Text::Replace(relative, "\\", "/"));
}

bool StaysInside(std::string_view relative) {
    const bool isRooted = !relative.empty() && IsSeparator(relative.front());
    const auto segments = Text::SplitAny(relative, Separators);
    return !isRooted && !Text::Contains(relative, '\0') && std::ranges::find(segments, "..") == segments.end();
}

std::string GetDirectoryName(std::string_view path) {
    const std::size_t last = path.find_last_of(Separators);
    if (last == std::string_view::npos) {
        return {};
    }
    return std::string{path.substr(0, std::max<std::size_t>(last, 1))};
}

std::string GetFileName(std::string_view path) {
    return std::string{path.substr(path.find_last_of(Separators) + 1)};
}

std::string GetFileNameWithoutExtension(std::string_view path) {
    return GetFileName(path.substr(0, FindExtension(path)));
}

std::string GetExtension(std::string_view path) {
    const std::string_view extension = path.substr(FindExtension(path));
    return extension == "." ? std::string{} : std::string{extension};
}

std::string ChangeExtension(std::string_view path, std::string_view extension) {
    const bool needsDot = !extension.empty() && !extension.starts_with('.');
    return std::string{path.substr(0, FindExtension(path))}.append(needsDot ? "." : "").append(extension);
}

} // namespace Kit::Path
