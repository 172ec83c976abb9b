#pragma once

#include "kit/Kit.h"

namespace Kelvo {

class AnimationClip;
class FieldReader;
class GltfFile;

/// Fills a clip with an animation's channels alone.
void ReadGltfChannels(AnimationClip& clip, const GltfFile& file, int animation,
                      const std::function<std::string(int node)>& pathOf);

/// Fills a clip with an animation's channels, and with the wrap mode, events and further tracks of its `extras`.
/// `pathOf` gives the path from the clip's root to a node.
void ReadGltfClip(AnimationClip& clip, const GltfFile& file, int animation,
                  const std::function<std::string(int node)>& pathOf, const FieldReader& reader);

} // namespace Kelvo
