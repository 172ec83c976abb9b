#pragma once

#include "authoring/commands/ICommand.h"
#include "core/properties/DependencyObject.h"
#include "platform/math/Geometry.h"

namespace Kelvo {
class GameObject;
struct RaycastHit;
} // namespace Kelvo

namespace Zemra::Zarar::ViewModels {
class Element;
class GUIBase;
class Viewable;
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::Builder::Commands {
class ChangeElementParentCommand;
class CompositeCommand;
} // namespace Zemra::Zarar::Builder::Commands

namespace Zemra::Zarar::Builder::Commands::Operators {

/// Where the pointer is on the screen, in pixels from the bottom left.
class IMousePositionProvider {
public:
    virtual ~IMousePositionProvider() = default;

    virtual Kelvo::Vector3 GetPosition() = 0;
};

/// The live mouse.
class KelvoMousePositionProvider : public Object, public virtual IMousePositionProvider {
    PLAIN_OBJECT(KelvoMousePositionProvider, Object)

public:
    Kelvo::Vector3 GetPosition() override;
};

/// A position that someone else reports, measured from the top left of the screen.
class CustomMousePositionProvider : public Object, public virtual IMousePositionProvider {
    PLAIN_OBJECT(CustomMousePositionProvider, Object)

public:
    Kelvo::Vector3 GetPosition() override { return _currentPositioin; }
    /// Turns the position into one measured from the bottom left.
    void SetPosition(Kelvo::Vector3 position);

private:
    Kelvo::Vector3 _currentPositioin;
};

/// Slides a view model's scene object over a plane as the pointer moves. Each update moves the object at once
/// and makes a fresh setter of the view model's position, built against the state before the gesture, so that
/// the command service keeps only the latest step and the gesture ends as one entry of the history.
class MoveOperator : public Object, public virtual Interfaces::ICommandOperator {
    PLAIN_OBJECT(MoveOperator, Object)

public:
    void Init(ViewModels::Viewable& viewable, Kelvo::GameObject& gameObject);

    Event<>& GetFinished() override { return Finished; }
    Ptr<Interfaces::ICommand> GetCommand() const override { return GetStepCommand(); }
    void Start() override;
    void Finish() override { OnFinish(); }
    void Abort() override { OnAborted(); }
    void Update(Interfaces::IOperatorUpdateArguments& arguments) override;

    Event<> Finished;
    Event<> Aborted;

    const Kelvo::Plane& GetPlane() const { return _plane; }
    bool IsOwnCollider() const { return _isOwnCollider; }

protected:
    virtual Ptr<Interfaces::ICommand> GetStepCommand() const { return _command; }
    virtual void SetStepCommand(Ref<Interfaces::ICommand> command) { _command = std::move(command); }
    virtual const DependencyProperty& GetPositionProperty() const = 0;
    virtual void OnFinish() { Finished(); }
    virtual void OnAborted() { Aborted(); }
    /// The plane for a ray hit; the hit is empty when the ray met nothing.
    virtual Kelvo::Plane ComputePlane(const std::optional<Kelvo::RaycastHit>& hit) = 0;
    /// The position property's value for a local position of the scene object.
    virtual Kit::Value EncodePosition(Kelvo::Vector3 localPosition) = 0;

    void SetPlane(const Kelvo::Plane& plane) { _plane = plane; }
    ViewModels::Viewable& GetViewable() const { return *_viewable; }
    Ptr<Kelvo::GameObject> GetGameObject() const { return _gameObject; }

private:
    Kelvo::Plane _plane;
    bool _isOwnCollider = false;
    Kelvo::Vector3 _initialPositionOffset;
    Weak<ViewModels::Viewable> _viewable;
    Weak<Kelvo::GameObject> _gameObject;
    Ref<Interfaces::ICommand> _command;
};

/// Moves an element over its surface, and gives it another parent when the pointer passes onto another
/// surface. The gesture's entry holds the last position and, at the end, the re-parent, so that one undo puts
/// the element back on its old surface, turned and placed as it was.
class ElementMoveOperator : public MoveOperator {
    PLAIN_OBJECT(ElementMoveOperator, MoveOperator)

public:
    void Init(ViewModels::Element& element, Kelvo::GameObject& gameObject, Kelvo::GameObject& surface);

    /// The scene object of the nearest surface above the view model that the author may move things on.
    static Ptr<Kelvo::GameObject> GetTargetSurfaceGameObject(Ptr<ViewModels::Viewable> viewModel);

    void Update(Interfaces::IOperatorUpdateArguments& arguments) override;

    Ptr<IMousePositionProvider> GetMousePositionProvider() const { return _mousePositionProvider; }
    void SetMousePositionProvider(Ptr<IMousePositionProvider> provider) { _mousePositionProvider = provider; }

protected:
    Ptr<Interfaces::ICommand> GetStepCommand() const override;
    /// Joins the gesture's entry.
    void SetStepCommand(Ref<Interfaces::ICommand> command) override;
    const DependencyProperty& GetPositionProperty() const override;
    void OnFinish() override;
    void OnAborted() override;
    Kelvo::Plane ComputePlane(const std::optional<Kelvo::RaycastHit>& hit) override;
    Kit::Value EncodePosition(Kelvo::Vector3 localPosition) override;

private:
    void CheckSurface();
    void AppendReparent();

    Weak<ViewModels::Element> _element;
    Ref<CompositeCommand> _compositeCommand;
    Weak<Kelvo::GameObject> _surface;
    Ref<ChangeElementParentCommand> _reparentCommand;
    Ref<IMousePositionProvider> _mousePositionProvider;
};

/// Moves a GUI widget over its panel; the position is written as text, the vertical axis pointing down.
class GUIMoveOperator : public MoveOperator {
    PLAIN_OBJECT(GUIMoveOperator, MoveOperator)

public:
    void Init(ViewModels::GUIBase& item, Kelvo::GameObject& gameObject);

protected:
    const DependencyProperty& GetPositionProperty() const override;
    Kelvo::Plane ComputePlane(const std::optional<Kelvo::RaycastHit>& hit) override;
    Kit::Value EncodePosition(Kelvo::Vector3 localPosition) override;
};

} // namespace Zemra::Zarar::Builder::Commands::Operators
