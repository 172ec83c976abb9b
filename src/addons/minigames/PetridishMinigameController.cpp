/*
 * Runs a timed painting game in which a spatula follows the pointer over a surface and, while the
 * button is held, colors blocks of a copy of the surface's texture. Each newly colored pixel adds
 * to the score, which is measured against a share of the texture's size. OnStart prepares the
 * copy, the first ResumeGame starts the clock, and OnUpdate then moves the spatula and paints. The
 * overlay pass draws the labels and also decides the end, clearing the running flag that OnUpdate
 * depends on. Messages and the final completion go out through the AnimEventToolkit on the same
 * object.
 */
#include "addons/minigames/PetridishMinigameController.h"

#include "addons/media/AnimEventToolkit.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/text/ScreenText.h"

namespace {

// The share of the texture's pixels that counts as 100 percent: a texture of 100 by 100 gives a
// full score of 7854.
constexpr float DishShare = 0.7854f;
constexpr float ProbeInset = 0.01f;
constexpr float RayLength = 100;

// Pulls an offset towards zero, so that a probe lies just inside the spatula's edge: -0.5 becomes
// -0.49 and 0.5 becomes 0.49.
float Inset(float offset) {
    return offset < 0 ? offset + ProbeInset : offset - ProbeInset;
}

// The zero vector stands for "no earlier block" in the stroke's stored corners.
bool IsZero(Kelvo::Vector2 vector) {
    return vector == Kelvo::Vector2::Zero;
}

} // namespace

void PetridishMinigameController::Describe(TypeBuilder<PetridishMinigameController>& type) {
    type.Field("LabelTextColor", &PetridishMinigameController::LabelTextColor)
        .Field("LabelTextSize", &PetridishMinigameController::LabelTextSize)
        .Method("ResumeGame", &PetridishMinigameController::ResumeGame);
}

void PetridishMinigameController::OnStart() {
    if (const Ptr<Kelvo::GameObject> cameraObject = Kelvo::GameObject::FindWithTag(CameraTag)) {
        _sceneCamera = cameraObject->GetComponent<Kelvo::Camera>();
    }
    if (const Ptr<Kelvo::GameObject> surface = Kelvo::GameObject::FindWithTag(SurfaceTag)) {
        if (const Ptr<Kelvo::Renderer> renderer = surface->GetComponent<Kelvo::Renderer>()) {
            Kelvo::Material& material = renderer->GetMaterial();
            _originalTexture = Cast<Kelvo::Texture2D>(material.GetMainTexture());
            if (_originalTexture) {
                // Widened to double before multiplying, so a large texture cannot overflow int.
                // Adding 0.5 before floor rounds to the nearest whole pixel.
                const double pixels = static_cast<double>(_originalTexture->GetWidth()) * _originalTexture->GetHeight();
                _maxScore = static_cast<int>(std::floor(pixels * DishShare + 0.5));
                // The copy is painted, so that the asset's own picture stays clean.
                _modifiedTexture = _originalTexture->Copy();
                material.SetMainTexture(_modifiedTexture);
            }
        }
    }
    if (const Ptr<Kelvo::GameObject> spatula = Kelvo::GameObject::FindWithTag(SpatulaTag)) {
        // The starting height is kept for the whole game, and the starting z is added to the
        // pointer's z in FollowPointer.
        _spatulaOriginPos = spatula->GetTransform().GetPosition();
    }
    _animEventToolkitScript = GetComponent<Zemra::Zarar::Components::AnimEventToolkit>();
    if (_animEventToolkitScript) {
        _animEventToolkitScript->ShowMessage("GameLoaded");
    }
}

// The first call starts the game and the second reports its completion; both flags stay set, so
// further calls do nothing.
void PetridishMinigameController::ResumeGame() {
    if (!_gameStarted) {
        _timeElapsed = 0;
        _gameRunning = true;
        _gameStarted = true;
        return;
    }
    if (!_gameEnded) {
        _gameEnded = true;
        if (_animEventToolkitScript) {
            _animEventToolkitScript->Completed();
        }
    }
}

void PetridishMinigameController::OnUpdate() {
    if (!_gameRunning || !_sceneCamera) {
        return;
    }
    // Time counts only while the game runs and a camera was found, so waiting before the first
    // ResumeGame costs nothing.
    _timeElapsed += Kelvo::Time::GetDeltaTime();
    const Kelvo::Vector2 pointer = Kelvo::Input::GetMousePosition();
    const Kelvo::Vector3 world = _sceneCamera->ScreenToWorldPoint({pointer.x, pointer.y, 1});
    // The spatula follows before painting, because Paint takes its block from the spatula's
    // collider.
    FollowPointer(pointer, world);

    if (Kelvo::Input::GetMouseButton(0)) {
        if (pointer.x != _lastMousePos.x && pointer.y != _lastMousePos.y) {
            Paint(pointer);
        }
    } else if (!IsZero(_lastRealTexCoordStart)) {
        // With the button up the stroke is over. Clearing its corners keeps the next stroke from
        // being stretched back to where this one ended.
        _lastMousePos = Kelvo::Vector2::Zero;
        _lastRealTexCoordStart = Kelvo::Vector2::Zero;
        _lastRealTexCoordEnd = Kelvo::Vector2::Zero;
    }
}

// Casts a ray from the camera through the point and tests it against the surface's collider alone,
// so the spatula in between does not block it. Gives nothing if the collider is absent or the ray
// misses it within RayLength. The camera must be set, which OnUpdate checks before it gets here.
std::optional<Kelvo::Vector2> PetridishMinigameController::HitSurface(Kelvo::Vector3 worldPoint) const {
    const Ptr<Kelvo::GameObject> surface = Kelvo::GameObject::FindWithTag(SurfaceTag);
    const Ptr<Kelvo::MeshCollider> collider = surface ? surface->GetComponent<Kelvo::MeshCollider>() : nullptr;
    if (!collider) {
        return std::nullopt;
    }
    const Kelvo::Vector3 screen = _sceneCamera->WorldToScreenPoint(worldPoint);
    const std::optional<Kelvo::RaycastHit> hit =
        collider->Raycast(_sceneCamera->ScreenPointToRay({screen.x, screen.y}), RayLength);
    return hit ? std::optional(hit->TextureCoord) : std::nullopt;
}

void PetridishMinigameController::FollowPointer(Kelvo::Vector2 pointer, Kelvo::Vector3 world) {
    const Ptr<Kelvo::GameObject> spatula = Kelvo::GameObject::FindWithTag(SpatulaTag);
    if (!spatula) {
        return;
    }
    Kelvo::Vector3 place = world;
    bool isTweened = false;
    const Ptr<Kelvo::GameObject> surface = Kelvo::GameObject::FindWithTag(SurfaceTag);
    if (surface && surface->GetComponent<Kelvo::MeshCollider>()) {
        // Both edges of the spatula must be over the surface, measured with the offsets that the
        // frame before left behind.
        const bool rightHit = HitSurface({world.x + _mouseRightOffset, _spatulaOriginPos.y, world.z}).has_value();
        const bool leftHit = HitSurface({world.x + _mouseLeftOffset, _spatulaOriginPos.y, world.z}).has_value();
        if (rightHit && leftHit) {
            const Kelvo::Vector3 now{pointer.x, pointer.y, 1};
            isTweened = (now - _lastUnpressedMousePos).Magnitude() >= TweenDistance;
            // Stored with the button up or down. Its z of 1 is the depth that ScreenToWorldPoint
            // needs when the place is restored below.
            _lastUnpressedMousePos = now;
        } else {
            // The spatula stays where it could last follow, at the edge of the dish.
            place = _sceneCamera->ScreenToWorldPoint(_lastUnpressedMousePos);
        }
    }
    const Kelvo::Vector3 target{place.x, _spatulaOriginPos.y, place.z + _spatulaOriginPos.z};
    if (isTweened) {
        Kelvo::Tween::MoveTo(*spatula, target, {.Time = TweenSeconds, .Ease = Kelvo::EaseType::OutQuad});
    } else {
        spatula->GetTransform().SetPosition(target);
    }
    if (const Ptr<Kelvo::BoxCollider> box = spatula->GetComponent<Kelvo::BoxCollider>()) {
        const Kelvo::Bounds bounds = box->GetBounds();
        // Ready for the next frame's probes: a box from 1.5 to 2.5 around a place at 2 gives -0.49
        // and 0.49.
        _mouseLeftOffset = Inset(bounds.Min().x - place.x);
        _mouseRightOffset = Inset(bounds.Max().x - place.x);
    }
}

void PetridishMinigameController::Paint(Kelvo::Vector2 pointer) {
    const Ptr<Kelvo::GameObject> spatula = Kelvo::GameObject::FindWithTag(SpatulaTag);
    const Ptr<Kelvo::BoxCollider> box = spatula ? spatula->GetComponent<Kelvo::BoxCollider>() : nullptr;
    if (box && _modifiedTexture) {
        const Kelvo::Bounds bounds = box->GetBounds();
        // The box's Max corner gives the start of the block and Min its end. PaintBlock needs
        // start below end, so this relies on texture coordinates that fall as world x and z rise.
        const std::optional<Kelvo::Vector2> fromMax = HitSurface(bounds.Max());
        const std::optional<Kelvo::Vector2> fromMin = HitSurface(bounds.Min());
        if (fromMax && fromMin) {
            const Kelvo::Vector2 size{static_cast<float>(_modifiedTexture->GetWidth()),
                                      static_cast<float>(_modifiedTexture->GetHeight())};
            Kelvo::Vector2 start{fromMax->x * size.x, fromMax->y * size.y};
            Kelvo::Vector2 end{fromMin->x * size.x, fromMin->y * size.y};
            // Consecutive blocks overlap in y, so that a quick stroke leaves no stripes.
            if (!IsZero(_lastRealTexCoordStart) && !IsZero(_lastRealTexCoordEnd)) {
                // After a block from 10 to 30, one from 40 to 60 becomes 30 to 60; going back, 10
                // to 30 after 40 to 60 becomes 10 to 40. The stretched block is the one
                // remembered.
                start.y = std::min(start.y, _lastRealTexCoordEnd.y);
                end.y = std::max(end.y, _lastRealTexCoordStart.y);
            }
            PaintBlock(start, end);
            _lastRealTexCoordStart = start;
            _lastRealTexCoordEnd = end;
        } else {
            // A corner off the surface breaks the stroke, so the next block is not joined across
            // the gap.
            _lastRealTexCoordStart = Kelvo::Vector2::Zero;
            _lastRealTexCoordEnd = Kelvo::Vector2::Zero;
        }
    }
    _lastMousePos = pointer;
}

void PetridishMinigameController::PaintBlock(Kelvo::Vector2 start, Kelvo::Vector2 end) {
    // The block is kept inside the picture; a block whose corners are crossed paints nothing.
    const int width = _modifiedTexture->GetWidth();
    const int height = _modifiedTexture->GetHeight();
    const int x0 = std::clamp(static_cast<int>(start.x), 0, width);
    const int y0 = std::clamp(static_cast<int>(start.y), 0, height);
    // The size is added to the unclamped start, so a block over the border is cut and not shifted:
    // from -5 to 5 leaves 0 to 5.
    const int x1 = std::clamp(static_cast<int>(start.x) + static_cast<int>(end.x - start.x), 0, width);
    const int y1 = std::clamp(static_cast<int>(start.y) + static_cast<int>(end.y - start.y), 0, height);
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    std::vector<Kelvo::Color> pixels = _modifiedTexture->GetPixels(x0, y0, x1 - x0, y1 - y0);
    for (Kelvo::Color& pixel : pixels) {
        // Only pixels of another color score, so overlapping blocks are not counted twice. This
        // relies on PaintedColor reading back as equal from the texture.
        if (!(pixel == PaintedColor)) {
            ++_currentScore;
        }
        pixel = PaintedColor;
    }
    _modifiedTexture->SetPixels(x0, y0, x1 - x0, y1 - y0, pixels);
    _modifiedTexture->Apply();
}

// Gives 0 without a full score, which avoids dividing by zero. It can pass 100, since pixels score
// anywhere in the texture while the full score is only a share of them.
float PetridishMinigameController::GetCoveredPercent() const {
    return _maxScore > 0 ? static_cast<float>(_currentScore) / static_cast<float>(_maxScore) * 100 : 0;
}

float PetridishMinigameController::GetTimeRemaining() const {
    return std::max(0.0f, GameSeconds - _timeElapsed);
}

std::string PetridishMinigameController::GetAreaText() const {
    return Format("Area Covered = {0:F2}%", GetCoveredPercent());
}

std::string PetridishMinigameController::GetTimeText() const {
    return Format("Time Remaining = {0:F2} seconds", GetTimeRemaining());
}

void PetridishMinigameController::CheckEnd() {
    // Both sides are on a scale of percent, and the covered part must be above the limit, not
    // equal to it.
    if (GetCoveredPercent() > WinningShare) {
        if (_gameRunning && _animEventToolkitScript) {
            _animEventToolkitScript->ShowMessage("GameResultSuccess");
        }
        // Cleared so that the message goes out once. As the win is tested first, running out of
        // time in the same pass does not add a failure.
        _gameRunning = false;
    }
    // Uses the raw difference, because GetTimeRemaining stops at 0 and would never fall below it.
    if (GameSeconds - _timeElapsed < 0) {
        if (_gameRunning && _animEventToolkitScript) {
            _animEventToolkitScript->ShowMessage("GameResultFailed");
        }
        _gameRunning = false;
    }
}

void PetridishMinigameController::OnOverlay() {
    const Kelvo::ScreenTextStyle style{.FontSize = LabelTextSize, .TextColor = LabelTextColor};
    Kelvo::ScreenText::Label({20, 30, 800, 80}, GetAreaText(), style);
    // The end is found only in this pass, not in OnUpdate, so the labels and the end of the game
    // go together.
    CheckEnd();
    Kelvo::ScreenText::Label({550, 30, 500, 80}, GetTimeText(), style);
}
