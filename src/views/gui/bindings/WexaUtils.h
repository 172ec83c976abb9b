#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace Kelvo {
class UIScrollView;
}

namespace Zemra::Zarar::Components {
class ViewableHolder;
}

namespace Zemra::Zarar::Helpers::Ploma {
class WexaDataContext;
}

/// The paths of widget bindings, and walks over trees of widgets.
namespace Zemra::Zarar::Helpers::Ploma::WexaUtils {

/// What "##." stands for: more data contexts than there ever are.
inline constexpr int MaxPathDepth = 100500;

using ObjectAction = std::function<void(Kelvo::GameObject&)>;

int GetPathDepth(std::string_view path);
/// Without its depth prefix.
std::string GetCleanPath(std::string_view path);
/// Skips `depthToGo` data contexts upwards, but not the topmost.
Ptr<WexaDataContext> FindRootContext(Ptr<const Kelvo::GameObject> object, int depthToGo);
/// Replaces each "$key$" by the widget kit's text, and "$$" by "$". A lone "$" ends the format.
std::string LocalizeFormat(std::string_view input);

/// Switches what is drawn and what can be clicked, down to the objects of other GUI views.
void SetVisible(Kelvo::GameObject& object, bool visible);
/// The same for this object alone.
void SetWexaVisible(Kelvo::GameObject& object, bool visible);
Routine UpdateScrollViewAsync(Weak<Kelvo::UIScrollView> scrollView);
Ptr<Components::ViewableHolder> GetViewableHolder(const Kelvo::GameObject& object);

void SetColliderEnabled(Kelvo::GameObject& object, bool isEnabled);
/// Leaves the colliders of invisible GUI views and of buttons that cannot be clicked off.
void SetColliderEnabledRecursive(Kelvo::GameObject& object, bool isEnabled);

/// The first of the candidates at or above `target`.
Ptr<Kelvo::GameObject> FindParent(Ptr<Kelvo::GameObject> target,
                                  std::span<const Ptr<Kelvo::GameObject>> possibleParents);
/// Depth first, inactive objects included.
void ForObjectsSubTree(Ptr<Kelvo::GameObject> root, const ObjectAction& action);

/// `T` is a component class or an interface; inactive objects count.
template <class T>
Ptr<T> GetComponentInParents(const Kelvo::GameObject& object) {
    return object.GetComponentInParent<T>(true);
}

template <class T>
Ptr<T> GetComponentInParentsExcluding(const Kelvo::GameObject& object) {
    const Ptr<Kelvo::Transform> parent = object.GetTransform().GetParent();
    return parent ? parent->GetComponentInParent<T>(true) : nullptr;
}

// The same searches for an interface, such as `IVisibilityBinding`, which the kit's own searches take too.
template <class T>
Ptr<T> GetComponentAs(const Kelvo::GameObject& object) {
    return object.GetComponent<T>();
}
template <class T>
std::vector<Ptr<T>> GetComponentsAs(const Kelvo::GameObject& object) {
    return object.GetComponents<T>();
}
/// On the object and its active descendants.
template <class T>
std::vector<Ptr<T>> GetComponentsInChildrenAs(const Kelvo::GameObject& object) {
    return object.GetComponentsInChildren<T>(false);
}
template <class T>
Ptr<T> GetComponentInParentsAs(const Kelvo::GameObject& object) {
    return GetComponentInParents<T>(object);
}
template <class T>
Ptr<T> GetComponentInParentsExcludingAs(const Kelvo::GameObject& object) {
    return GetComponentInParentsExcluding<T>(object);
}

} // namespace Zemra::Zarar::Helpers::Ploma::WexaUtils
