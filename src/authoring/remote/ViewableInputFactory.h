#pragma once

#include "authoring/protocol/IBuilder.h"
#include "core/properties/DependencyObject.h"

namespace Kelvo {
class GameObject;
}

namespace Zemra::Zarar::ViewModels {
class Element;
class Scene;
class Viewable;
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::Builder::Components {
class ViewableInput;
}

namespace Zemra::Zarar::Builder::Managers::ViewableInputCreation {

/// The components that the factory placed, by view model; an entry without a live component stands for a view
/// model that is known but hidden. The factory adds and removes entries, the strategies replace values.
class ViewableInputMap : public Object {
    PLAIN_OBJECT(ViewableInputMap, Object)

public:
    void Init() {}

    bool Contains(const ViewModels::Viewable& viewable) const;
    /// The live component of a known view model, or null.
    Ptr<Components::ViewableInput> Find(const ViewModels::Viewable& viewable) const;
    /// Throws for a view model that is known already.
    void Add(ViewModels::Viewable& viewable, Ptr<Components::ViewableInput> input);
    void Replace(ViewModels::Viewable& viewable, Ptr<Components::ViewableInput> input);
    void Remove(const ViewModels::Viewable& viewable);
    Ptr<ViewModels::Viewable> First() const;
    bool IsEmpty() const { return _entries.IsEmpty(); }

    void ReleaseReferences() override { _entries.Clear(); }

private:
    OrderedMap<Ref<ViewModels::Viewable>, Weak<Components::ViewableInput>> _entries;
};

} // namespace Zemra::Zarar::Builder::Managers::ViewableInputCreation

namespace Zemra::Zarar::Builder::Managers::ViewableInputCreation::FactoryStrategies {

/// How one kind of view model gets its component: the base serves scene screens, and places the component, keeps
/// it while the view model shows or changes its scene object, and turns its pointer events into scene activities.
class ViewableFactoryStrategy : public Object {
    PLAIN_OBJECT(ViewableFactoryStrategy, Object)

public:
    void Init(Interfaces::IBuilder& builder, ViewableInputMap& viewableInputs);

    Interfaces::IBuilder& GetBuilder() const { return *_builder; }

    /// Null when the view model has no scene object; nothing is subscribed then.
    Ptr<Components::ViewableInput> AddViewableInputComponent(ViewModels::Viewable& viewable);
    /// Destroys the component if it still lives, and stops following the view model's showing.
    void RemoveViewableInputComponent(ViewModels::Viewable& viewable, Ptr<Components::ViewableInput> input);

    Components::ViewableInput& CreateAndSetupViewableInput(Kelvo::GameObject& gameObject,
                                                           ViewModels::Viewable& viewable);
    /// Throws when the view model has no scene object.
    Components::ViewableInput& CreateAndSetupViewableInput(ViewModels::Viewable& viewable);
    void DestroyViewableInput(Components::ViewableInput& input, ViewModels::Viewable& viewable);
    /// Throws when no live component is known for it; the view model stays known.
    void DestroyViewableInput(ViewModels::Viewable& viewable);

    /// Whether the author may click the view model now: not the focused object nor one it lies in, not a
    /// placeholder that holds an element, and visible or drawn see-through.
    static bool IsClickable(ViewModels::Viewable& viewable);

protected:
    virtual void AttachHandlers(ViewModels::Viewable& viewable);
    virtual void DetachHandlers(ViewModels::Viewable& viewable);
    /// Gives the object a collider fitted to its renderers unless it has one.
    virtual void UpdateGameObjectCollider(ViewModels::Viewable& viewable, Kelvo::GameObject& gameObject);

    ViewableInputMap& GetViewableInputs() const { return *_viewableInputs; }

private:
    void OnIsShowingChanged(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change);
    void OnSceneStartsShowing(ViewModels::Scene& scene);
    void OnIsVisibleInHierarchyChanged(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change);
    void UpdateClickableVote(ViewModels::Viewable& viewable);
    void OnGameObjectChanged(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change);
    void Subscribe(Components::ViewableInput& input);
    void Unsubscribe(Components::ViewableInput& input);

    void OnViewableClicked(ViewModels::Viewable& viewable);
    void OnViewableDoubleClicked(ViewModels::Viewable& viewable);
    void OnGrabbed(ViewModels::Viewable& viewable);
    void OnDragged(Kelvo::Vector2 delta);

    Weak<Interfaces::IBuilder> _builder;
    Ref<ViewableInputMap> _viewableInputs;
};

/// Elements that are no placeholder: scenes, surfaces and containers among them. An element moved to another
/// element takes its scene object along.
class ElementFactoryStrategy : public ViewableFactoryStrategy {
    PLAIN_OBJECT(ElementFactoryStrategy, ViewableFactoryStrategy)

protected:
    void AttachHandlers(ViewModels::Viewable& viewable) override;
    void DetachHandlers(ViewModels::Viewable& viewable) override;
    /// Only an element standing on a surface without a template of its own gets a fitted collider.
    void UpdateGameObjectCollider(ViewModels::Viewable& viewable, Kelvo::GameObject& gameObject) override;

private:
    void OnParentChanged(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change);
};

/// Placeholders and hands: one that holds an element cannot be selected itself.
class PlaceholderFactoryStrategy : public ElementFactoryStrategy {
    PLAIN_OBJECT(PlaceholderFactoryStrategy, ElementFactoryStrategy)

protected:
    void AttachHandlers(ViewModels::Viewable& viewable) override;
    void DetachHandlers(ViewModels::Viewable& viewable) override;

private:
    void OnCurrentElementChanged(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change);
    void UpdateSelectableVote(ViewModels::Viewable& viewable);
};

/// GUI widgets keep an enabled collider that follows their widgets.
class GUIFactoryStrategy : public ViewableFactoryStrategy {
    PLAIN_OBJECT(GUIFactoryStrategy, ViewableFactoryStrategy)

protected:
    void UpdateGameObjectCollider(ViewModels::Viewable& viewable, Kelvo::GameObject& gameObject) override;
};

/// Scene screens, as the base serves them.
class ScreenFactoryStrategy : public ViewableFactoryStrategy {
    PLAIN_OBJECT(ScreenFactoryStrategy, ViewableFactoryStrategy)
};

} // namespace Zemra::Zarar::Builder::Managers::ViewableInputCreation::FactoryStrategies

namespace Zemra::Zarar::Builder::Managers::ViewableInputCreation {

/// Puts a viewable-input component on the scene object of each selectable view model, keeps it current while the
/// view model shows, hides, changes its scene object or moves, and takes it away when the view model is destroyed.
/// It knows every view model it served, also while the view model is hidden and has no component.
class ViewableInputFactory : public Object {
    PLAIN_OBJECT(ViewableInputFactory, Object)

public:
    void Init(Interfaces::IBuilder& builder);

    /// False when the view model is of no kind that takes a component, or has no scene object yet. Throws for a
    /// view model that is known already.
    bool AddViewableInputComponent(ViewModels::Viewable& viewable);
    void RemoveViewableInputComponent(ViewModels::Viewable& viewable);
    void RemoveViewableInputComponents();

    bool IsKnown(const ViewModels::Viewable& viewable) const { return _viewableInputs->Contains(viewable); }
    Ptr<Components::ViewableInput> GetViewableInput(const ViewModels::Viewable& viewable) const {
        return _viewableInputs->Find(viewable);
    }

    void ReleaseReferences() override;

private:
    /// The first strategy whose kind the view model is, in the order placeholder, element, GUI, screen.
    Ptr<FactoryStrategies::ViewableFactoryStrategy> GetStrategy(const ViewModels::Viewable& viewable) const;
    void OnIsDestroyedChanged(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change);

    Ref<ViewableInputMap> _viewableInputs;
    Ref<FactoryStrategies::PlaceholderFactoryStrategy> _placeholderFactoryStrategy;
    Ref<FactoryStrategies::ElementFactoryStrategy> _elementFactoryStrategy;
    Ref<FactoryStrategies::GUIFactoryStrategy> _guiFactoryStrategy;
    Ref<FactoryStrategies::ScreenFactoryStrategy> _screenFactoryStrategy;
};

} // namespace Zemra::Zarar::Builder::Managers::ViewableInputCreation
