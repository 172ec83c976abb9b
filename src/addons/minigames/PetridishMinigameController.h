#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace Kelvo {
class Camera;
class Texture2D;
} // namespace Kelvo

namespace Zemra::Zarar::Components {
class AnimEventToolkit;
}

/// A small game inside a media animation: the learner drags a spatula over the agar of a petri dish to spread a
/// sample. Each pixel of the dish's picture that the spatula passes over turns grey and counts once; covering more
/// than 90 % within 60 s wins. "ResumeGame" starts the game, and a second one ends the media.
class PetridishMinigameController : public Kelvo::Component {
    OBJECT(PetridishMinigameController, Kelvo::Component)

public:
    static constexpr std::string_view SurfaceTag = "Surface";
    static constexpr std::string_view SpatulaTag = "Spatula";
    static constexpr std::string_view CameraTag = "CameraPetridish";
    static constexpr float GameSeconds = 60;
    static constexpr float WinningShare = 90;
    static constexpr float TweenDistance = 90;
    static constexpr float TweenSeconds = 0.08f;
    static inline const Kelvo::Color PaintedColor{0.8f, 0.8f, 0.8f, 1};

    Kelvo::Color LabelTextColor = Kelvo::Color::White;
    int LabelTextSize = 24;

    void ResumeGame();

    int GetCurrentScore() const { return _currentScore; }
    int GetMaxScore() const { return _maxScore; }
    float GetCoveredPercent() const;
    float GetTimeRemaining() const;
    bool IsRunning() const { return _gameRunning; }
    bool IsEnded() const { return _gameEnded; }
    Ptr<Kelvo::Texture2D> GetModifiedTexture() const { return _modifiedTexture; }
    /// The two lines that the game draws.
    std::string GetAreaText() const;
    std::string GetTimeText() const;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnOverlay() override;

private:
    void FollowPointer(Kelvo::Vector2 pointer, Kelvo::Vector3 world);
    void Paint(Kelvo::Vector2 pointer);
    void PaintBlock(Kelvo::Vector2 start, Kelvo::Vector2 end);
    /// The texture coordinate where the ray through a world point meets the surface; zero for a miss.
    std::optional<Kelvo::Vector2> HitSurface(Kelvo::Vector3 worldPoint) const;
    void CheckEnd();

    Weak<Zemra::Zarar::Components::AnimEventToolkit> _animEventToolkitScript;
    int _currentScore = 0;
    bool _gameEnded = false;
    bool _gameRunning = false;
    bool _gameStarted = false;
    Kelvo::Vector2 _lastMousePos;
    Kelvo::Vector2 _lastRealTexCoordStart;
    Kelvo::Vector2 _lastRealTexCoordEnd;
    Kelvo::Vector3 _lastUnpressedMousePos;
    int _maxScore = 0;
    float _mouseLeftOffset = 0;
    float _mouseRightOffset = 0;
    Weak<Kelvo::Camera> _sceneCamera;
    Kelvo::Vector3 _spatulaOriginPos;
    float _timeElapsed = 0;
    Ref<Kelvo::Texture2D> _originalTexture;
    Ref<Kelvo::Texture2D> _modifiedTexture;
};
