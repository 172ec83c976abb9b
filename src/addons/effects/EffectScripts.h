#pragma once

#include "platform/math/Vector.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/Component.h"

namespace Kelvo {
class Animation;
class Material;
class MeshFilter;
class Renderer;
class Shader;
class SkinnedMeshRenderer;
class Texture2D;
} // namespace Kelvo

namespace Zemra::Zarar::Components {

/// Puts other materials on an object and its children at given moments of game time, and fades float values of
/// their materials. A moment is written "minutes:seconds"-like, but the second part counts sixtieths: "2:30" is 2.5.
class SwapMaterialByTime : public Kelvo::Component {
    OBJECT(SwapMaterialByTime, Kelvo::Component)

public:
    struct TextureFrame {
        VALUE_TYPE(TextureFrame)
        static void Describe(TypeBuilder<TextureFrame>& type);

        std::string strTime;
        Ref<Kelvo::Material> material;
        float _time = 0;
        bool _enabled = true;
    };

    struct LerpValue {
        VALUE_TYPE(LerpValue)
        static void Describe(TypeBuilder<LerpValue>& type);

        std::string startTime;
        float duration = 0;
        float targetValue = 0;
        std::string targetProperty;
        float _time = 0;
        bool _enabled = true;
    };

    static float ParseMoment(std::string_view text);

    std::vector<TextureFrame> TextureFrames;
    std::vector<LerpValue> LerpValues;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    Routine Fade(float duration, float target, std::string property);

    std::vector<Weak<Kelvo::Renderer>> _childList;
};

/// Plays a flip-book from a sheet of pictures on a quad, a picture every `Duration` / `Count` seconds.
class SpriteSequencer : public Kelvo::Component {
    OBJECT(SpriteSequencer, Kelvo::Component)

public:
    Kelvo::Vector2 SpriteDimension{1, 1};
    int Count = 1;
    /// For the whole sequence as authored; from the start on, for one picture.
    float Duration = 1;
    bool IsRandom = false;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    Weak<Kelvo::MeshFilter> _thisMeshFilter;
    Kelvo::Vector2 _offset{1, 1};
    float _timer = 0;
    int _count = 0;
};

/// Drives several blend shapes of a model from one progress in percent: one after another, or all together.
class BlendShapeTool : public Kelvo::Component {
    OBJECT(BlendShapeTool, Kelvo::Component)

public:
    NESTED_ENUM(MorphMode, Progressive, Group);

    Weak<Kelvo::SkinnedMeshRenderer> SkinnedMeshRenderer;
    MorphMode Mode = MorphMode::Progressive;
    float Progress = 0;
    std::vector<int> IndexList;
    std::vector<float> ValueList;

    void SetDirty() { _isDirty = true; }
    void SetDirtyAndUpdate();
    std::vector<std::string> GetBlendShapeNames() const;
    void Lerp(float t);
    void LerpProgressive(float t, Kelvo::SkinnedMeshRenderer& meshRenderer);
    void LerpGroup(float t, Kelvo::SkinnedMeshRenderer& meshRenderer);

protected:
    void OnUpdate() override;

private:
    void Step();

    float _prevProgress = -1;
    bool _isDirty = true;
};

/// Throws pieces of debris around when an effect is placed, pushes loose parts nearby, and shrinks the pieces away.
class SpawnDebris : public Kelvo::Component {
    OBJECT(SpawnDebris, Kelvo::Component)

public:
    struct DebrisInfo {
        VALUE_TYPE(DebrisInfo)
        static void Describe(TypeBuilder<DebrisInfo>& type);

        Ref<Kelvo::GameObject> source;
        int count = 0;
    };

    std::vector<DebrisInfo> Debrises;
    float Delay = 0;
    float ExplosionForce = 200;
    float ExplosionRadius = 100;
    float UpwardsModifier = 0;
    float SpawnRange = 0.2f;
    /// 0 or less keeps the pieces.
    float Timeout = 10;

    const std::vector<Weak<Kelvo::GameObject>>& GetPieces() const { return _pieces; }

protected:
    void OnStart() override;

private:
    Routine Spawn();
    void Explode();

    std::vector<Weak<Kelvo::GameObject>> _pieces;
};

/// A full-screen effect on a camera: blurs the picture at a reduced size and mixes it with distortion and colour maps.
class AcidVision : public Kelvo::Component, public Kelvo::IImageEffect {
    OBJECT(AcidVision, Kelvo::Component)

public:
    static constexpr std::string_view ShaderName = "Hidden/AcidVision";

    int downsample = 1;
    float blurDistance = 2.5f;
    int blurIterations = 2;
    Ref<Kelvo::Texture2D> m_DistortionTexture;
    Ref<Kelvo::Texture2D> m_ColorTexture;
    float m_DistortionValue = 1;
    float m_DistortionSpeed = 1;
    float m_DistortionScale = 1;
    float m_ColorShift = 1;
    float m_CenterMask = 1;
    Ref<Kelvo::Shader> m_EffectShader;

    void OnRenderImage(Kelvo::RenderTexture& source, Kelvo::RenderTexture& destination) override;
    Ptr<Kelvo::Material> GetEffectMaterial() const { return m_EffectMat; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Kelvo::Material> m_EffectMat;
};

/// Keeps the clip animation of its object busy, playing its clips in random order.
class RandomizeAnimation : public Kelvo::Component {
    OBJECT(RandomizeAnimation, Kelvo::Component)

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    std::vector<std::string> _clipNames;
};

/// A marker that content may place on an object; it changes nothing.
class ActualizationWindow : public Kelvo::Component {
    OBJECT(ActualizationWindow, Kelvo::Component)
};

} // namespace Zemra::Zarar::Components
