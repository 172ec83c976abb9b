/*
 * Holds separate components that change how an object or the camera picture looks over time: timed
 * material swaps and fades, sprite sheets, blend shapes, debris, a blurring image effect and
 * random clips. They share no state with one another. What the start hooks prepare, such as parsed
 * moments, the time per picture and the clip names, is what the later updates read, so those hooks
 * must run first. Work that spans frames, the fades and the debris, runs in routines that yield
 * between steps, while the image effect does all its passes within one call.
 */
#include "addons/effects/EffectScripts.h"

#include "engine/services/IEngineHost.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "platform/animation/Animation.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/components/SkinnedMeshRenderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/materials/Shader.h"
#include "platform/render/meshes/Mesh.h"
#include "platform/render/pipeline/Graphics.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/system/Debug.h"

namespace Zemra::Zarar::Components {
namespace {

constexpr std::string_view TransparencyProperty = "_Trans";
// Fade switches a renderer off below this value and on again from it upwards.
constexpr float VisibleTransparency = 0.1f;
constexpr float ShrinkStep = 0.1f;

} // namespace

// Only the text is registered. The _time that OnUpdate compares is derived from it once in
// OnCreate, so a later change of strTime does not move the swap.
void SwapMaterialByTime::TextureFrame::Describe(TypeBuilder<TextureFrame>& type) {
    type.Field("strTime", &TextureFrame::strTime).Field("material", &TextureFrame::material);
}

void SwapMaterialByTime::LerpValue::Describe(TypeBuilder<LerpValue>& type) {
    type.Field("startTime", &LerpValue::startTime)
        .Field("duration", &LerpValue::duration)
        .Field("targetValue", &LerpValue::targetValue)
        .Field("targetProperty", &LerpValue::targetProperty);
}

void SwapMaterialByTime::Describe(TypeBuilder<SwapMaterialByTime>& type) {
    type.Field("TextureFrames", &SwapMaterialByTime::TextureFrames)
        .Field("LerpValues", &SwapMaterialByTime::LerpValues);
}

// Reads either a plain number or two parts split by a colon, where the second counts sixtieths of
// the first: "2:30" gives 2.5. Text that is not a number throws FormatException, which leaves
// OnCreate before the remaining moments are parsed.
float SwapMaterialByTime::ParseMoment(std::string_view text) {
    const size_t colon = text.find(':');
    const auto read = [](std::string_view part) {
        const std::optional<float> number = Kit::Number::TryParseFloat(Kit::Text::Trim(part));
        if (!number) {
            throw FormatException("\"{0}\" is not a moment.", part);
        }
        return *number;
    };
    if (colon == std::string_view::npos) {
        return read(text);
    }
    const std::string_view rest = text.substr(colon + 1);
    // Anything from a second colon on is dropped, so "1:15:40" reads as 1 + 15 / 60 = 1.25.
    return read(text.substr(0, colon)) + read(rest.substr(0, rest.find(':'))) / 60;
}

void SwapMaterialByTime::OnCreate() {
    // The renderers are gathered once, so children added later are neither swapped nor faded. The
    // references are weak, which is why each use tests them first.
    for (const Ptr<Kelvo::Renderer>& renderer : GetComponentsInChildren<Kelvo::Renderer>()) {
        _childList.emplace_back(renderer);
    }
    for (TextureFrame& frame : TextureFrames) {
        frame._time = ParseMoment(frame.strTime);
    }
    for (LerpValue& fade : LerpValues) {
        fade._time = ParseMoment(fade.startTime);
    }
}

void SwapMaterialByTime::OnUpdate() {
    // Moments are compared with the global clock, not with the age of this object. If it appears
    // late, all overdue frames apply in the same update in list order, and the last one with a
    // material wins.
    const float now = Kelvo::Time::GetTime();
    for (TextureFrame& frame : TextureFrames) {
        if (frame._enabled && now >= frame._time) {
            // Each entry fires once. A frame without a material uses up its turn and changes
            // nothing.
            frame._enabled = false;
            for (const Weak<Kelvo::Renderer>& renderer : _childList) {
                if (renderer && frame.material) {
                    renderer->SetSharedMaterial(frame.material);
                }
            }
        }
    }
    for (LerpValue& fade : LerpValues) {
        if (fade._enabled && now >= fade._time) {
            fade._enabled = false;
            StartRoutine(Fade(fade.duration, fade.targetValue, fade.targetProperty));
        }
    }
}

// The property name is taken by value because a routine outlives the call that starts it. The copy
// lives in the routine's frame, where the lambda's reference to it stays valid across yields.
Routine SwapMaterialByTime::Fade(float duration, float target, std::string property) {
    const auto eachHolder = [this, &property](const auto& apply) {
        for (const Weak<Kelvo::Renderer>& renderer : _childList) {
            if (renderer && renderer->GetMaterial().HasProperty(property)) {
                apply(*renderer, renderer->GetMaterial());
            }
        }
    };
    // The first renderer with the property supplies the start for all of them, so the others jump
    // to its value on the first step. If none has it, the routine runs its time without effect.
    float start = 0;
    for (const Weak<Kelvo::Renderer>& renderer : _childList) {
        if (renderer && renderer->GetMaterial().HasProperty(property)) {
            start = renderer->GetMaterial().GetFloat(property);
            break;
        }
    }
    float remaining = duration;
    float elapsed = 0;
    // The first pass skips the end test, so even a duration of 0 makes one step before the target
    // is set on the next frame. The duration only decides when that happens: from 1 to 0 over 0.5
    // seconds, the value is near 0.5 when it is set to 0.
    for (bool isFirst = true;; isFirst = false) {
        if (!isFirst && remaining <= 0) {
            eachHolder([&](Kelvo::Renderer&, Kelvo::Material& material) { material.SetFloat(property, target); });
            co_return;
        }
        const float delta = Kelvo::Time::GetDeltaTime();
        remaining -= delta;
        elapsed += delta;
        // Content is timed to this: the share is the elapsed time itself, so every fade arrives after a second.
        const float value = Kelvo::Mathf::Lerp(start, target, elapsed);
        eachHolder([&](Kelvo::Renderer& renderer, Kelvo::Material& material) {
            material.SetFloat(property, value);
            if (property == TransparencyProperty) {
                renderer.SetEnabled(value >= VisibleTransparency);
            }
        });
        co_yield NextFrame;
    }
}

void SpriteSequencer::Describe(TypeBuilder<SpriteSequencer>& type) {
    type.Field("SpriteDimension", &SpriteSequencer::SpriteDimension)
        .Field("Count", &SpriteSequencer::Count)
        .Field("Duration", &SpriteSequencer::Duration)
        .Field("IsRandom", &SpriteSequencer::IsRandom);
}

void SpriteSequencer::OnStart() {
    // Count and the columns and rows are divisors below and in OnUpdate, so a sequence without
    // them is switched off before any division.
    if (Count <= 0 || SpriteDimension.x <= 0 || SpriteDimension.y <= 0) {
        Kelvo::Debug::LogWarning(Format("The sprite sequence on {0} has no pictures.", GetName()));
        SetEnabled(false);
        return;
    }
    // Duration is set as the time for the whole sequence and becomes the time for one picture
    // here: 2 seconds for 8 pictures gives 0.25.
    Duration /= static_cast<float>(Count);
    const float columns = SpriteDimension.x;
    const float rows = SpriteDimension.y;
    _thisMeshFilter = GetComponent<Kelvo::MeshFilter>();
    if (_thisMeshFilter && _thisMeshFilter->GetSharedMesh() &&
        _thisMeshFilter->GetSharedMesh()->GetVertexCount() == 4) {
        // Only a mesh of exactly four vertices is remapped, to the top left picture of the sheet.
        // With 4 columns and 2 rows that is u from 0 to 0.25 and v from 0.5 to 1, the place from
        // which OnUpdate shifts.
        const float top = (rows - 1) / rows;
        _thisMeshFilter->GetMesh().SetUvs(0, {{0, top}, {1 / columns, top}, {0, 1}, {1 / columns, 1}});
    }
    _offset = {1 / columns, 1 / rows};
}

void SpriteSequencer::OnUpdate() {
    _timer += Kelvo::Time::GetDeltaTime();
    if (_timer < Duration) {
        return;
    }
    // The surplus is dropped instead of carried over, so a long frame advances by one picture at
    // most and the sequence runs a little slower than Duration says.
    _timer = 0;
    const Ptr<Kelvo::Renderer> renderer = GetComponent<Kelvo::Renderer>();
    if (!renderer) {
        return;
    }
    const float columns = SpriteDimension.x;
    const float index = static_cast<float>(_count);
    // The row is the index over the columns: a sheet of 4 columns and 2 rows puts picture 5 on the second row.
    const Kelvo::Vector2 offset{_offset.x * std::fmod(index, columns), -_offset.y * std::floor(index / columns)};
    Kelvo::Material& material = renderer->GetMaterial();
    material.SetTextureOffset(Kelvo::ShaderProperties::MainTexture, offset);
    _count = IsRandom ? Kelvo::Random::Range(0, Count - 1) : (_count + 1) % Count;
    Kelvo::Debug::Log(Format("{0}", material.GetTextureOffset()));
}

void BlendShapeTool::Describe(TypeBuilder<BlendShapeTool>& type) {
    type.Field("SkinnedMeshRenderer", &BlendShapeTool::SkinnedMeshRenderer)
        .Field("Mode", &BlendShapeTool::Mode)
        .Field("Progress", &BlendShapeTool::Progress)
        .Field("IndexList", &BlendShapeTool::IndexList)
        .Field("ValueList", &BlendShapeTool::ValueList)
        .Method("SetDirty", &BlendShapeTool::SetDirty)
        .Method("SetDirtyAndUpdate", &BlendShapeTool::SetDirtyAndUpdate);
}

// Applies the weights at once instead of at the next update, even when Progress has not moved.
void BlendShapeTool::SetDirtyAndUpdate() {
    SetDirty();
    Step();
}

std::vector<std::string> BlendShapeTool::GetBlendShapeNames() const {
    std::vector<std::string> names;
    if (SkinnedMeshRenderer && SkinnedMeshRenderer->GetSharedMesh()) {
        for (const Kelvo::BlendShape& shape : SkinnedMeshRenderer->GetSharedMesh()->GetData().BlendShapes) {
            names.push_back(shape.Name);
        }
    }
    return names;
}

// Dereferences the renderer without testing it, so a caller must have checked it, as Step does.
void BlendShapeTool::Lerp(float t) {
    if (Mode == MorphMode::Group) {
        LerpGroup(t, *SkinnedMeshRenderer);
    } else {
        LerpProgressive(t, *SkinnedMeshRenderer);
    }
}

void BlendShapeTool::LerpProgressive(float t, Kelvo::SkinnedMeshRenderer& meshRenderer) {
    const float step = 1.0f / static_cast<float>(IndexList.size());
    for (size_t i = 0; i < IndexList.size(); ++i) {
        const float rise = (t - static_cast<float>(i) * step) / step - 1;
        meshRenderer.SetBlendShapeWeight(IndexList[i], 100 * Kelvo::Mathf::Clamp01(1 - std::abs(rise)));
    }
}

void BlendShapeTool::LerpGroup(float t, Kelvo::SkinnedMeshRenderer& meshRenderer) {
    // A shape without a full weight of its own is left as it is.
    const size_t count = std::min(IndexList.size(), ValueList.size());
    for (size_t i = 0; i < count; ++i) {
        // The listed values are the weights at full progress: a value of 80 at t = 0.5 sets 40.
        meshRenderer.SetBlendShapeWeight(IndexList[i], ValueList[i] * t);
    }
}

void BlendShapeTool::OnUpdate() {
    Step();
}

// Without a renderer it returns before touching the dirty flag, so a pending change is kept until
// one is assigned.
void BlendShapeTool::Step() {
    if (!SkinnedMeshRenderer) {
        return;
    }
    // The flag covers changes that leave Progress alone, such as edited lists or another Mode.
    // Those need SetDirty, since nothing here compares them.
    if (std::abs(Progress - _prevProgress) > Kelvo::Mathf::Epsilon) {
        _isDirty = true;
        _prevProgress = Progress;
    } else if (!_isDirty) {
        return;
    }
    // Progress runs from 0 to 100 and is clamped, so 150 gives the same weights as 100.
    Lerp(Kelvo::Mathf::Clamp01(Progress / 100));
    _isDirty = false;
}

void SpawnDebris::DebrisInfo::Describe(TypeBuilder<DebrisInfo>& type) {
    type.Field("source", &DebrisInfo::source).Field("count", &DebrisInfo::count);
}

void SpawnDebris::Describe(TypeBuilder<SpawnDebris>& type) {
    type.Field("Debrises", &SpawnDebris::Debrises)
        .Field("Delay", &SpawnDebris::Delay)
        .Field("ExplosionForce", &SpawnDebris::ExplosionForce)
        .Field("ExplosionRadius", &SpawnDebris::ExplosionRadius)
        .Field("UpwardsModifier", &SpawnDebris::UpwardsModifier)
        .Field("SpawnRange", &SpawnDebris::SpawnRange)
        .Field("Timeout", &SpawnDebris::Timeout);
}

void SpawnDebris::OnStart() {
    const Ptr<Interfaces::IEngineHost> host = Interfaces::IEngineHost::GetDefault();
    const Ptr<Kelvo::GameObject> assetRoot = host ? host->GetAssetRoot() : nullptr;
    // The templates that wait in the asset root stay inert; only what is placed in the scene explodes.
    for (Ptr<Kelvo::Transform> above = GetTransform(); assetRoot && above; above = above->GetParent()) {
        if (&above->GetGameObject() == assetRoot.Get()) {
            return;
        }
    }
    StartRoutine(Spawn());
}

Routine SpawnDebris::Spawn() {
    // After this wait all pieces are made and pushed without another yield, so they appear in the
    // same frame.
    co_yield WaitForSeconds{Delay};
    for (const DebrisInfo& entry : Debrises) {
        // An entry without a source, or with a count of 0 or less, makes nothing.
        for (int made = 0; entry.source && made < entry.count; ++made) {
            Kelvo::GameObject& piece = entry.source->Instantiate(GetTransform());
            const float x = Kelvo::Random::Range(-SpawnRange, SpawnRange);
            const float y = Kelvo::Random::Range(-SpawnRange, SpawnRange);
            const float z = Kelvo::Random::Range(-SpawnRange, SpawnRange);
            piece.GetTransform().SetLocalPosition({x, y, z});
            const auto angle = [] { return static_cast<float>(Kelvo::Random::Range(0, 360)); };
            const float ax = angle();
            const float ay = angle();
            const float az = angle();
            piece.GetTransform().SetLocalEulerAngles({ax, ay, az});
            // The source must carry a Rigidbody on its own top object, because the result is
            // dereferenced directly.
            Kelvo::Rigidbody& body = *piece.GetComponent<Kelvo::Rigidbody>();
            // A kinematic body does not respond to forces, so this has to come before the push.
            body.IsKinematic = false;
            body.AddExplosionForce(ExplosionForce, GetTransform().GetPosition(), ExplosionRadius, UpwardsModifier);
            _pieces.emplace_back(piece);
        }
    }
    Explode();
    // With a Timeout of 0 or less the pieces stay and the routine ends here.
    if (Timeout <= 0) {
        co_return;
    }
    co_yield WaitForSeconds{Timeout};
    while (!_pieces.empty()) {
        // Running backwards lets an entry be erased without shifting those still to be visited.
        // Pieces that something else has destroyed are dropped as well, or the outer loop would
        // never end.
        for (size_t index = _pieces.size(); index-- > 0;) {
            const Ptr<Kelvo::GameObject> piece = _pieces[index].Get();
            if (!piece) {
                _pieces.erase(_pieces.begin() + static_cast<std::ptrdiff_t>(index));
                continue;
            }
            Kelvo::Transform& transform = piece->GetTransform();
            // The step is taken per frame, not per second, so a piece of scale 1 is gone after
            // about ten frames, however long those take. Only x decides, so y and z may differ
            // from zero by then.
            const Kelvo::Vector3 scale = transform.GetLocalScale() - Kelvo::Vector3::One * ShrinkStep;
            transform.SetLocalScale(scale);
            if (scale.x <= 0) {
                _pieces.erase(_pieces.begin() + static_cast<std::ptrdiff_t>(index));
                piece->Destroy();
            }
        }
        co_yield NextFrame;
    }
}

// Pushes bodies around the centre that need not be among the spawned pieces. A collider counts
// only if it is on the IgnoreRaycast layer and its direct parent has the Rigidbody; a parent with
// several such colliders is pushed once for each.
void SpawnDebris::Explode() {
    const Kelvo::Vector3 centre = GetTransform().GetPosition();
    for (const Ptr<Kelvo::Collider>& collider : Kelvo::Physics::OverlapSphere(centre, ExplosionRadius)) {
        const Ptr<Kelvo::Transform> parent = collider->GetTransform().GetParent();
        if (collider->GetGameObject().GetLayer() != Kelvo::Layers::IgnoreRaycast || !parent) {
            continue;
        }
        if (const Ptr<Kelvo::Rigidbody> body = parent->GetGameObject().GetComponent<Kelvo::Rigidbody>()) {
            body->AddExplosionForce(ExplosionForce, centre, ExplosionRadius, UpwardsModifier);
        }
    }
}

void AcidVision::Describe(TypeBuilder<AcidVision>& type) {
    type.Field("downsample", &AcidVision::downsample)
        .Field("blurDistance", &AcidVision::blurDistance)
        .Field("blurIterations", &AcidVision::blurIterations)
        .Field("m_DistortionTexture", &AcidVision::m_DistortionTexture)
        .Field("m_ColorTexture", &AcidVision::m_ColorTexture)
        .Field("m_DistortionValue", &AcidVision::m_DistortionValue)
        .Field("m_DistortionSpeed", &AcidVision::m_DistortionSpeed)
        .Field("m_DistortionScale", &AcidVision::m_DistortionScale)
        .Field("m_ColorShift", &AcidVision::m_ColorShift)
        .Field("m_CenterMask", &AcidVision::m_CenterMask)
        .Field("m_EffectShader", &AcidVision::m_EffectShader);
}

// The material belongs to this component: it is made here and destroyed in OnDisable. If no shader
// is found it stays null, and OnRenderImage copies the picture unchanged.
void AcidVision::OnEnable() {
    if (!m_EffectShader) {
        m_EffectShader = Kelvo::Shader::Find(ShaderName);
    }
    if (m_EffectShader) {
        m_EffectMat = Make<Kelvo::Material>(*m_EffectShader);
    }
}

void AcidVision::OnDisable() {
    if (m_EffectMat) {
        m_EffectMat->DestroyImmediate();
        m_EffectMat = nullptr;
    }
}

void AcidVision::OnRenderImage(Kelvo::RenderTexture& source, Kelvo::RenderTexture& destination) {
    if (!m_EffectMat) {
        Kelvo::Graphics::Blit(source, destination);
        return;
    }
    Kelvo::Material& material = *m_EffectMat;
    // Scales the blur distance to the smaller buffer: a downsample of 2 gives 0.25, and a width of
    // 1920 becomes 480 below. The value must not be negative, since it is used as a shift count.
    const float share = 1.0f / static_cast<float>(1 << downsample);
    material.SetVector("_Parameter", {blurDistance * share, -blurDistance * share, 0, 0});
    material.SetTexture("_DistortionMap", m_DistortionTexture);
    material.SetVector("Parameter1", {m_DistortionValue, m_DistortionSpeed, m_DistortionScale, m_ColorShift});
    material.SetFloat("_Mask", m_CenterMask);
    material.SetTexture("_ColorMap", m_ColorTexture);

    source.Filter = Kelvo::FilterMode::Bilinear;
    const int width = source.GetWidth() >> downsample;
    const int height = source.GetHeight() >> downsample;
    Ptr<Kelvo::RenderTexture> small = Kelvo::RenderTexture::GetTemporary(width, height);
    small->Filter = Kelvo::FilterMode::Bilinear;
    Kelvo::Graphics::Blit(source, *small, material, 1);
    // Each round blurs with pass 2 into one buffer and with pass 3 into another, one unit wider
    // than the last: a blurDistance of 2 at half size gives offsets of 1, 2 and 3. With no rounds,
    // the shrunken picture from pass 1 is used as it is.
    for (int step = 0; step < blurIterations; ++step) {
        const float offset = blurDistance * share + static_cast<float>(step);
        material.SetVector("_Parameter", {offset, -offset, 0, 0});
        Kelvo::RenderTexture& across = Kelvo::RenderTexture::GetTemporary(width, height);
        across.Filter = Kelvo::FilterMode::Bilinear;
        Kelvo::Graphics::Blit(*small, across, material, 2);
        // Released as soon as it has been read, so no more than two temporary buffers are held at
        // a time.
        Kelvo::RenderTexture::ReleaseTemporary(*small);
        small = Kelvo::RenderTexture::GetTemporary(width, height);
        small->Filter = Kelvo::FilterMode::Bilinear;
        Kelvo::Graphics::Blit(across, *small, material, 3);
        Kelvo::RenderTexture::ReleaseTemporary(across);
    }
    material.SetTexture("_BlurredBuffer", small);
    Kelvo::Graphics::Blit(source, destination, material, 0);
    // The last pass reads this buffer through _BlurredBuffer, so it can be released only after
    // that Blit.
    Kelvo::RenderTexture::ReleaseTemporary(*small);
}

void RandomizeAnimation::Describe(TypeBuilder<RandomizeAnimation>&) {}

// The names are collected once, so a clip added later is never picked. Without an Animation the
// list stays empty and OnUpdate does nothing.
void RandomizeAnimation::OnStart() {
    if (const Ptr<Kelvo::Animation> animation = GetComponent<Kelvo::Animation>()) {
        for (const Ptr<Kelvo::AnimationState>& state : animation->GetStates()) {
            _clipNames.push_back(state->GetName());
        }
    }
}

void RandomizeAnimation::OnUpdate() {
    const Ptr<Kelvo::Animation> animation = GetComponent<Kelvo::Animation>();
    // A new clip is drawn only when nothing is playing, and the draw ignores the previous one, so
    // the same clip can follow itself. A looping clip would keep the others from getting a turn.
    if (animation && !_clipNames.empty() && !animation->IsPlaying()) {
        animation->Play(_clipNames[static_cast<size_t>(Kelvo::Random::Range(0, static_cast<int>(_clipNames.size())))]);
    }
}

void ActualizationWindow::Describe(TypeBuilder<ActualizationWindow>&) {}

} // namespace Zemra::Zarar::Components
