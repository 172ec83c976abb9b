/*
 * Fills an AnimationClip from one animation of a glTF file. ReadGltfClip first has
 * ReadGltfChannels turn the standard channels into tracks, matching each with a row of
 * ChannelKinds that gives its target and its conversion factors. It then reads the wrap mode,
 * length, authored tracks and events from the animation's extras through the FieldReader. The
 * caller's pathOf gives the object path for a node index, while authored tracks carry their own
 * path.
 */
#include "platform/assets/gltf/GltfClipReader.h"

#include "platform/animation/AnimationClip.h"
#include "platform/assets/FieldReader.h"
#include "platform/assets/gltf/GltfFile.h"

namespace Kelvo {
namespace {

using Target = AnimationTrack::Target;
using Interpolation = AnimationTrack::Interpolation;

/// What a channel animates, and the factors that bring each component into the scene's space and units.
struct ChannelKind {
    std::string_view Path;
    Target Kind;
    // The count is also the number of components read per element, so it must match the glTF type
    // and never be zero, as ReadChannel divides by it.
    std::vector<float> Factors;
};

const ChannelKind ChannelKinds[] = {
    {"translation", Target::Position, {1, 1, -1}},
    {"rotation", Target::Rotation, {-1, -1, 1, 1}},
    {"scale", Target::Scale, {1, 1, 1}},
    {"weights", Target::BlendShapes, {100}},
};

Interpolation InterpolationOf(std::string_view name) {
    if (name == "STEP") {
        return Interpolation::Step;
    }
    return name == "CUBICSPLINE" ? Interpolation::CubicSpline : Interpolation::Linear;
}

AnimationTrack ReadChannel(const GltfFile& file, const tinygltf::AnimationSampler& sampler, const ChannelKind& kind) {
    AnimationTrack track;
    track.Kind = kind.Kind;
    track.Mode = InterpolationOf(sampler.interpolation);
    track.Times = file.ReadFloats(sampler.input, 1);
    track.Values = file.ReadFloats(sampler.output, static_cast<int>(kind.Factors.size()));
    // The values lie flat, so the remainder picks the component: for a translation, index 5 gives
    // 5 % 3 = 2, and z is negated. Cubic spline tangents have as many components as the values, so
    // they stay in step and are converted too.
    for (size_t i = 0; i < track.Values.size(); i++) {
        track.Values[i] *= kind.Factors[i % kind.Factors.size()];
    }
    return track;
}

/// glTF cannot animate a component's field or an object's active flag, so such tracks stand in the extras.
AnimationTrack ReadAuthoredTrack(const Json& json, const FieldReader& reader) {
    AnimationTrack track;
    track.Path = reader.Read<std::string>(json, "path", "");
    track.ComponentType = reader.Read<std::string>(json, "component", "");
    track.MemberName = reader.Read<std::string>(json, "field", "");
    // A track that names a component stays a Member, even if its field is called "Active".
    track.Kind = track.ComponentType.empty() && track.MemberName == "Active" ? Target::Active : Target::Member;
    // Needs Kind to be set already: a flag steps unless the track names another interpolation.
    track.Mode =
        InterpolationOf(reader.Read<std::string>(json, "interpolation", track.Kind == Target::Active ? "STEP" : ""));
    // Taken as written, without the factors of ReadChannel, so the values must already be in the
    // scene's space and units.
    track.Times = reader.Read<std::vector<float>>(json, "times", {});
    track.Values = reader.Read<std::vector<float>>(json, "values", {});
    return track;
}

} // namespace

void ReadGltfChannels(AnimationClip& clip, const GltfFile& file, int animation,
                      const std::function<std::string(int node)>& pathOf) {
    const tinygltf::Animation& source = GltfFile::At(file.GetModel().animations, animation, "animation");
    for (const tinygltf::AnimationChannel& channel : source.channels) {
        // A channel with a path outside the table, or without a target node, is skipped and the
        // rest still load.
        const auto* kind = std::ranges::find(ChannelKinds, channel.target_path, &ChannelKind::Path);
        if (kind != std::end(ChannelKinds) && channel.target_node >= 0) {
            AnimationTrack track = ReadChannel(file, GltfFile::At(source.samplers, channel.sampler, "sampler"), *kind);
            track.Path = pathOf(channel.target_node);
            clip.AddTrack(std::move(track));
        }
    }
}

void ReadGltfClip(AnimationClip& clip, const GltfFile& file, int animation,
                  const std::function<std::string(int node)>& pathOf, const FieldReader& reader) {
    ReadGltfChannels(clip, file, animation, pathOf);
    const Json& extras = file.GetExtras("animations", animation);
    clip.Wrap = reader.Read(extras, "wrap", WrapMode::Default);
    clip.ExtendTo(reader.Read(extras, "length", 0.0f));
    for (const Json& track : extras.value("tracks", Json::array())) {
        clip.AddTrack(ReadAuthoredTrack(track, reader));
    }
    for (const Json& event : extras.value("events", Json::array())) {
        clip.AddEvent({reader.Read(event, "time", 0.0f), reader.Read<std::string>(event, "method", ""),
                       reader.Read<Value>(event, "argument", {})});
    }
}

} // namespace Kelvo
