#pragma once

#include <optional>

#include "platform/math/Geometry.h"
#include "platform/math/Vector.h"
#include "views/scene/base/DraggableView.h"

class QuintorElement;

namespace Kelvo {
class Transform;
}

namespace Zemra::Zarar::Views {

class ElementBindings;
class GUITooltip3DView;
class ElementExaminer;

/// The view of a lab element. At its first show it finds its object in the scene or copies a template, and from
/// then on keeps it where the view model says. It owns the object, which stays across hide and show.
class ElementView : public DraggableView, public IDestroyableView, public Interfaces::IHaveCollider {
    OBJECT(ElementView, DraggableView)

public:
    /// In square metres: below this an element's largest face makes it worth examining.
    static constexpr float SmallSize = 0.18f;
    /// Below this a placeholder is too small to click from afar.
    static constexpr float VerySmallSize = 0.005f;

    /// An object of the loaded scenes, active or not, by "Name" or "Parent/Name".
    static Ptr<Kelvo::GameObject> Find(std::string_view name);

    void Init(ViewModels::Element& viewModel, Ptr<IView> parent);

    ViewModels::Element& GetElement() const;
    /// The object was copied from the element's template.
    bool IsLoadingFromSourceId() const { return _isLoadingFromSourceId; }

    // The parts of the object. Each is null while there is no object.

    /// The collider of the object itself, which the first read makes a trigger.
    Ptr<Kelvo::Collider> GetCollider() override;
    void SetCollider(Ptr<Kelvo::Collider> collider) { _collider = collider; }
    virtual Ptr<Kelvo::Transform> GetTransform();
    Ptr<Kelvo::GameObject> GetMeshGameObject();
    Ptr<Kelvo::Collider> GetMeshCollider();
    void SetMeshCollider(Ptr<Kelvo::Collider> collider) { _meshCollider = collider; }
    virtual Ptr<Kelvo::GameObject> GetGripGameObject();
    /// The largest face of the mesh's collider, or else of the object's own.
    virtual float GetColliderSurfaceArea();
    /// The mesh takes the pointer only while the element is examined.
    void EnableMeshCollider(bool isEnabled);

    // Placement under the parent: the view model's, and the object's own for what that leaves unset.

    float GetSurfaceOffset() const;
    Kelvo::Vector3 GetLocalPosition() const;
    float GetRotation() const;
    Kelvo::Vector3 GetLocalRotation() const;
    void UpdatePosition();
    void UpdateRotation();
    /// Turns the element's front to the main camera, provided that the surface is level.
    void SetRotationToCameraRotation(const ViewModels::Surface& surface);
    void SetRotationToCameraRotation(const Kelvo::GameObject& surface);

    /// Puts the shadow out while the element is examined, and back afterwards.
    void UpdateShadowActivation();

    /// The components and handlers that tie the object to the view model.
    ElementBindings& GetBindings() const;
    /// The moves of the object towards the eye and back.
    ElementExaminer& GetExaminer() const;

    void Show() override;
    void Hide() override;
    void Destroy() override;

protected:
    /// Finds or makes the object, places it and binds it.
    virtual void PrepareElement();
    /// Runs only while there is no object.
    virtual void CreateGameObject();
    virtual Ptr<Kelvo::GameObject> DoFindGameObject();
    /// For an object made from a template. With `adjustPosition` it is lifted so that its mesh rests on its place.
    virtual void FindMeshGameObject(bool adjustPosition);
    virtual bool CheckTypeOfQuintorElement(const QuintorElement& /*marker*/) const { return true; }
    /// Whether a show applies the view model's placement.
    virtual bool GetAllowTransformUpdate() const { return _isLoadingFromSourceId; }
    Ptr<Kelvo::GameObject> AutoCreateSceneCamera(const std::string& name) override;

    Ptr<Kelvo::GameObject> FindGameObject();
    void ValidateGameObjectId() const;
    /// An empty name stands for a generated one.
    Kelvo::GameObject& InstantiateGameObjectFromAsset(std::string name);

    // The steps of `PrepareElement`.
    void SetupGameObject();
    void SetupPositionAndRotation();
    void SetupBindings();
    /// Lets the bindings on the object find the element.
    void SetupRootContext();

public:
    /// Where a label of the element stood last, by which side of it, where the element was drawn then and when: its
    /// labels keep to that side while it stays there, whichever of the tooltip's panels shows them.
    struct LabelSide {
        Kelvo::Rect Drawn;
        Kelvo::Vector2 Side;
        float At = 0;
    };
    std::optional<LabelSide> KeptLabelSide;
    /// The tooltip's panel that shows its label now: one that still fades out gives way at once to the next, since
    /// both hang from the element's one screen and move with it.
    Weak<GUITooltip3DView> ShownLabel;

private:
    Ptr<Kelvo::GameObject> FindUnder(Kelvo::GameObject& parentObject);
    bool IsHeldByRelative(const Kelvo::GameObject& object) const;
    Kelvo::GameObject& FindTemplate() const;
    void UpdateGameObjectPosition();
    void UpdateGameObjectRotation();
    void PositionChangedHandler();
    void SurfaceOffsetChangedHandler();
    void RotationChangedHandler();

    Ref<ElementBindings> _bindings;
    Ref<ElementExaminer> _examiner;
    Weak<Kelvo::Collider> _collider;
    Weak<Kelvo::Collider> _meshCollider;
    Weak<Kelvo::GameObject> _meshGameObject;
    Weak<Kelvo::GameObject> _gripGameObject;
    Kelvo::Vector3 _defaultPosition;
    Kelvo::Vector3 _defaultRotation;
    bool _isLoadingFromSourceId = false;
    bool _isLifted = false;
};

} // namespace Zemra::Zarar::Views
