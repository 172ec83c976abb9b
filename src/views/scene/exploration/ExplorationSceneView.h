/*
 * Declares a scene view that works on a set of explored objects through one shared root and a
 * bounding box. Input arrives in two ways: public calls pass position, rotation and scale deltas
 * or a named direction, and private handlers take slider, cube, root and background events. Scene
 * objects and components are held by weak handles, so the view does not keep them alive and code
 * must expect a handle to be null. The starting transforms sit in a map beside those handles.
 */
#pragma once

#include "kit/collections/OrderedMap.h"
#include "model/Enums.h"
#include "platform/math/Quaternion.h"
#include "views/scene/scenes/LoaderSceneViews.h"

namespace Kelvo {
class BoxCollider;
class Camera;
} // namespace Kelvo

namespace Zemra::Zarar::ViewModels {
class ExplorationScene;
}

namespace Zemra::Zarar::Views {

class PlayerShownWait;

/// A scene in which the learner turns, moves and scales elements close up. It gathers their objects under a root in
/// front of the camera, keeps them inside a box that fills the view, and puts each back where it was when it hides.
class ExplorationSceneView : public AlwaysOnTopSceneView {
    PLAIN_OBJECT(ExplorationSceneView, AlwaysOnTopSceneView)

public:
    static constexpr std::string_view ExplorationRootGameObject = "ExplorationRoot";
    static constexpr std::string_view ConstrainXGameObject = "ConstraintX";
    static constexpr std::string_view ConstrainYGameObject = "ConstraintY";
    static constexpr std::string_view BoundingBoxGameObject = "BoundingBox";
    static constexpr std::string_view OrientationCubeRootGameObject = "OrientationCubeRoot";
    static constexpr std::string_view GUIElementRootGameObject = "GUIElementRoot";
    static constexpr float DistanceFromCamera = 3;
    /// In pixels.
    static constexpr float GUIElementEdgeOffset = 10;
    static constexpr float MaxScaleModifier = 1;

    NESTED_ENUM(RotationDirection, Front, Back, Top, Bottom, Left, Right);

    // The view model comes as a reference and must exist; the parent is a pointer and can be null.
    void Init(ViewModels::ExplorationScene& viewModel, Ptr<IView> parent);

    ViewModels::ExplorationScene& GetExplorationScene() const;
    /// Null while nothing is explored.
    Ptr<Kelvo::GameObject> GetRootGameObject() const { return _rootGameObject; }
    // Read through a weak handle, so it is null until a box is set and again once that box is
    // gone.
    Ptr<Kelvo::BoxCollider> GetBoundingBox() const { return _boundingBox; }

    void Show() override;
    void Hide() override;

    void RotateInDirection(RotationDirection direction);

    // What the transform component asks for, in the camera's terms.
    void TransformObjectPositionChanging(Kelvo::Vector3 delta);
    void TransformObjectRotationChanging(Kelvo::Vector3 delta);
    // Takes a single number, where position and rotation take one for each axis.
    void TransformObjectScaleChanging(float delta);

    // Static, so it reads no state of the view: the caller supplies both the colliders and the
    // box. The colliders are weak, and an entry may have expired by the time of the call.
    static bool AnyBoundingVerticesOutsideBoundingBox(const std::vector<Weak<Kelvo::BoxCollider>>& colliders,
                                                      Kelvo::BoxCollider& boundingBox);

private:
    // Records no parent, so whoever restores from it has to get the parent elsewhere.
    struct InitialTransform {
        Kelvo::Vector3 Position;
        Kelvo::Quaternion Rotation;
        Kelvo::Vector3 Scale;
    };

    void SetupWithPlayer();
    void SetupRootGameObject();
    Routine InitObjectScale();
    Ptr<Kelvo::Camera> GetBaseCamera() const;
    void SetupRootGameObjectTransform();
    void SetupBoundingBox();
    float CalculateMaxScale() const;
    void SetupGUIElementPosition();
    void SetupOrientationCube();
    void Gather(Kelvo::GameObject& object);
    void SaveInitialPositionAndRotation(Kelvo::GameObject& object);
    void Restore(Kelvo::GameObject& object);
    std::vector<Ptr<Kelvo::GameObject>> GetExploredObjects() const;
    Ptr<ViewModels::Element> FindChildElement(const std::string& id) const;
    bool IsValidForObjectManipulation(bool checkSlider) const;
    bool IsPokingOut() const;
    void OrientationCubeOnClickAction(Model::HandType hand, bool isClicked);
    void RootPositionChangedHandler();
    float RootScaleCoerceCallbackHandler(float oldValue, float newValue);
    void RootScaleChangedHandler();
    void BackgroundChangedHandler();
    void ThumbSliderOnPress(Kelvo::GameObject& thumb, bool isPressed) { _isSliderThumbPressed = isPressed; }
    // A drag counts as a press even when no press event came first. The flag then stays true until
    // ThumbSliderOnPress arrives with false.
    void ThumbSliderOnDrag(Kelvo::GameObject& thumb, Kelvo::Vector2 delta) { _isSliderThumbPressed = true; }
    void HookSliders(bool isHooking);
    void HookCube(bool isHooking);
    void RestoreAll();

    // Keyed by a number and not by a pointer, so an entry neither keeps its object alive nor
    // reaches it.
    OrderedMap<std::uint64_t, InitialTransform> _initialTransforms;
    Weak<Kelvo::GameObject> _rootGameObject;
    Weak<Kelvo::GameObject> _constrainXGameObject;
    Weak<Kelvo::GameObject> _constrainYGameObject;
    Weak<Kelvo::GameObject> _orientationRootGameObject;
    Weak<Kelvo::GameObject> _orientationCubeGameObject;
    Weak<Kelvo::GameObject> _guiElementRootGameObject;
    Kelvo::Vector3 _centerCameraPosition;
    Weak<Kelvo::BoxCollider> _boundingBox;
    // An expired entry turns null but keeps its place, so the size is no count of living
    // colliders.
    std::vector<Weak<Kelvo::BoxCollider>> _objectBoxColliders;
    Weak<Kelvo::Camera> _baseCamera;
    bool _isSliderThumbPressed = false;
    // A Ref, unlike the weak handles around it, so the view keeps this object alive itself.
    Ref<PlayerShownWait> _playerShown;
    // Starts at 1, the neutral factor, until a real scale is stored.
    float _initialRootScale = 1;
};

} // namespace Zemra::Zarar::Views
