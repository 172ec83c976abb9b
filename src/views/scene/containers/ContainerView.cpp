/*
 * Each show measures the vessel's closure and surface for the view model, then looks for the
 * "Content" mesh and follows what the container holds in one of two modes. With content types in
 * the engine, the contents collection drives the mesh through a binding component. Without them,
 * the work goes to the liquid helper, whose renderer supplies the layers that effects read through
 * this view. Init creates that helper, so it has to run before the liquid is asked for. Hide
 * undoes the content part only if the last show got as far as finding the mesh.
 */
#include "views/scene/containers/ContainerView.h"

#include "engine/IEngine.h"
#include "foundation/Exceptions.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/BoundsExtensions.h"
#include "foundation/scene/SearchExtensions.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/effects/LiquidRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/containers/ContentCollection.h"
#include "views/player/effects/ContentBinding.h"
#include "views/scene/components/QuintorElement.h"
#include "views/scene/containers/ContainerLiquid.h"
#include "views/scene/containers/PouringFeedback.h"

namespace Zemra::Zarar::Views {

using Model::Enums::ClosureFacing;

namespace {

// Searches depth first and tests a child before its own descendants. A match deep under the first
// child therefore wins over one that is itself the second child. An inactive child is skipped with
// its whole branch, and the parent itself is not tested.
Ptr<Kelvo::GameObject> FindActiveDescendant(const Kelvo::Transform& parent, std::string_view name) {
    for (const Ptr<Kelvo::Transform> child : parent.GetChildren()) {
        if (!child->GetGameObject().IsActiveInHierarchy()) {
            continue;
        }
        if (child->GetGameObject().GetName() == name) {
            return child->GetGameObject();
        }
        if (const Ptr<Kelvo::GameObject> found = FindActiveDescendant(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

/// In degrees from -180 to 180.
float SignedAngle(float degrees) {
    // The remainder keeps the sign of the input, so both ends need folding: 270 becomes -90, 350
    // becomes -10 and -270 becomes 90. Exactly -180 is turned into 180, so a half turn has a
    // single value.
    float angle = std::fmod(degrees, 360.0f);
    if (angle > 180) {
        angle -= 360;
    } else if (angle <= -180) {
        angle += 360;
    }
    return angle;
}

} // namespace

void ContainerView::Init(ViewModels::Container& viewModel, Ptr<IView> parent) {
    Super::Init(viewModel, parent);
    _liquid = Make<ContainerLiquid>(*this);
    // Content may switch pouring mode on at any time.
    _pouringFeedback = Make<PouringFeedback>(*this);
}

ViewModels::Container& ContainerView::GetContainer() const {
    // A viewable of another type raises an exception here, so callers use the result without a
    // test.
    return CastOrThrow<ViewModels::Container>(GetViewable());
}

Ptr<Kelvo::LiquidRenderer> ContainerView::GetLiquidRenderer() const {
    return _liquid->GetRenderer();
}

void ContainerView::SetLiquidRenderer(Ptr<Kelvo::LiquidRenderer> renderer) {
    _liquid->SetRenderer(renderer);
}

// The pointer leads into the renderer's own vector, so it must not be kept beyond the renderer's
// life. A renderer without layers gives a pointer to an empty vector, not null.
std::vector<Kelvo::LiquidLayer>* ContainerView::GetLiquidLayers() const {
    const Ptr<Kelvo::LiquidRenderer> renderer = GetLiquidRenderer();
    return renderer ? &renderer->Layers : nullptr;
}

bool ContainerView::HasLiquidLayers() const {
    const Ptr<Kelvo::LiquidRenderer> renderer = GetLiquidRenderer();
    return renderer && !renderer->Layers.empty();
}

// Impact effects poll this to decide how long they must keep following the surface. Without a
// renderer nothing moves and the answer is false.
bool ContainerView::IsLayerMoving() const {
    const Ptr<Kelvo::LiquidRenderer> renderer = GetLiquidRenderer();
    return renderer && renderer->IsMoving();
}

Ptr<Kelvo::GameObject> ContainerView::FindContentObject() const {
    const Ptr<Kelvo::GameObject> object = GetGameObject();
    if (!object) {
        return nullptr;
    }
    const Ptr<Kelvo::GameObject> content = FindActiveDescendant(object->GetTransform(), "Content");
    // The check runs even when nothing was found, and it does not alter the result: the first
    // match is returned in either case.
    Helpers::Extensions::KelvoExtensions::WarnOfNameClashes(
        object->GetTransform(), "Content", content ? &content->GetTransform() : nullptr,
        Helpers::Extensions::KelvoExtensions::NameReach::Descendants);
    return content;
}

bool ContainerView::IsMixtureMode() const {
    // A missing list of content types counts the same as an empty one.
    const auto contentTypes = GetEngine().GetContentTypes();
    return !contentTypes || contentTypes->IsEmpty();
}

void ContainerView::Show() {
    ElementView::Show();
    MeasureClosure();
    // The facing is worked out whenever the view model asks, since the vessel may have been turned
    // since the show.
    GetContainer().RefreshClosureFacing += {this, [this] { return GetClosureFacing(); }};
    MeasureSurface();

    const Ptr<Kelvo::GameObject> content = FindContentObject();
    if (!content) {
        const Ptr<Kelvo::GameObject> object = GetGameObject();
        DebugHelper::LogWarning(LogCategory::ContentOrArt,
                                Format("Content for {0} is not found", object ? object->GetName() : ""));
        // Leaving here keeps _isShowingContent false after a hide, so the next Hide does not tear
        // down what was not set up. The closure and surface have been measured by then and stay
        // usable.
        return;
    }
    _contentRenderer = content->GetComponent<Kelvo::Renderer>();
    // The mesh starts hidden, and the mode chosen below decides whether it appears.
    SetContentVisible(false);
    // Removing before adding keeps a single registration when Show runs again without a Hide
    // between.
    GetContainer().RemoveHandler(ViewModels::Container::MaxAmountProperty, {this, &ContainerView::OnMaxAmountChanged});
    GetContainer().AddHandler(ViewModels::Container::MaxAmountProperty, {this, &ContainerView::OnMaxAmountChanged});
    _isShowingContent = true;
    if (IsMixtureMode()) {
        _liquid->SubscribeToMixtures();
        // The renderer is put on once; a later show brings back what the first one did.
        if (GetLiquidRenderer()) {
            SetContentVisible(true);
            _liquid->AttachImpacts();
        }
    } else {
        ShowContents();
    }
}

void ContainerView::MeasureClosure() {
    _closure = nullptr;
    const Ptr<Kelvo::GameObject> object = GetGameObject();
    const Ptr<Kelvo::Transform> closure =
        object ? Helpers::Extensions::KelvoExtensions::FindChild(object->GetTransform(), "Closure") : nullptr;
    const Ptr<Kelvo::BoxCollider> box = closure ? closure->GetGameObject().GetComponent<Kelvo::BoxCollider>() : nullptr;
    if (closure) {
        // The closure is kept even without a collider, because the facing needs only its
        // transform. The area is what requires the box.
        _closure = closure->GetGameObject();
    }
    if (!box) {
        // The exception is built for the log only and is not thrown. The show goes on, and the
        // view model keeps whatever closure area it had.
        const PlatformException error(
            "[Error code: 6] 3D Artist: Container with ID '" + GetContainer().GetId() + "' and GameObject ID '" +
            (object ? object->GetName() : std::string()) +
            "' does not have a Closure child GameObject with a BoxCollider defined. Please ask the 3D artists to add "
            "a Closure GameObject with a box collider of the size of the closure (e.g. bottle opening/lid).");
        DebugHelper::LogError(LogCategory::ContentOrArt, "", error);
        return;
    }
    const Kelvo::Vector3 size = box->GetSize();
    // The area is the box's x by z side, scaled down by 10000: sides of 200 and 50 give 1.
    GetContainer().SetClosureSurfaceArea(static_cast<double>(size.x * size.z / 10000));
    box->SetEnabled(false);
}

// Unlike the closure, a surface is optional: without the child or its collider the method returns
// silently and the radius in the view model is left alone.
void ContainerView::MeasureSurface() {
    _surface = nullptr;
    const Ptr<Kelvo::GameObject> object = GetGameObject();
    const Ptr<Kelvo::Transform> surface =
        object ? Helpers::Extensions::KelvoExtensions::FindChild(object->GetTransform(), "Surface") : nullptr;
    if (!surface) {
        return;
    }
    _surface = surface->GetGameObject();
    const Ptr<Kelvo::BoxCollider> box = surface->GetGameObject().GetComponent<Kelvo::BoxCollider>();
    if (!box) {
        return;
    }
    box->SetEnabled(true);
    const Kelvo::Vector3 size = box->GetSize();
    // The mean of the two sides is taken as the diameter and halved, hence a quarter of the sum:
    // sides of 4 and 8 give a radius of 3.
    GetContainer().SetSurfaceRadius((size.x + size.z) * 0.25f);
    box->SetEnabled(false);
}

// Without a closure the facing has no meaning, which is its own answer and not Up.
ClosureFacing ContainerView::GetClosureFacing() const {
    if (!_closure) {
        return ClosureFacing::Irrelevant;
    }
    const Kelvo::Vector3 angles = _closure->GetTransform().GetEulerAngles();
    // A tilt of more than a quarter turn about x or z counts as turned over; a turn about y plays
    // no part. An angle of 350 is read as -10 and stays Up, 200 is read as -160 and gives Down,
    // and exactly 90 is still Up.
    const bool isTurnedOver = std::abs(SignedAngle(angles.x)) > 90 || std::abs(SignedAngle(angles.z)) > 90;
    return isTurnedOver ? ClosureFacing::Down : ClosureFacing::Up;
}

void ContainerView::SetContentVisible(bool isVisible) {
    if (!_contentRenderer) {
        const Ptr<Kelvo::GameObject> object = GetGameObject();
        DebugHelper::LogWarning(LogCategory::ContentOrArt,
                                Format("Content mesh render for {0} is not found", object ? object->GetName() : ""));
        return;
    }
    _contentRenderer->SetEnabled(isVisible);
}

// Only a container with a mixture needs its liquid refreshed when its capacity changes.
void ContainerView::OnMaxAmountChanged() {
    if (GetContainer().ContainsMixture()) {
        _liquid->RequestRefresh();
    }
}

void ContainerView::ShowContents() {
    const Ptr<ViewModels::Collections::ContentCollection> contents = GetContainer().GetContents();
    if (!contents) {
        return;
    }
    // Two events lead to the same handler: one from the collection itself and one for its content.
    // HideContents must drop both.
    contents->OnChanged += {this, &ContainerView::OnContentsChanged};
    contents->ContentChanged += {this, &ContainerView::OnContentsChanged};
    // Remembers which collection was subscribed to, so that HideContents leaves that very one even
    // if the container has since been given another.
    _watchedContents = contents;
    SetUpContentBinding();
    // The edge case holds over the plain step: an empty container shows no content mesh.
    SetContentVisible(contents->HasItems());
}

void ContainerView::HideContents() {
    if (_watchedContents) {
        _watchedContents->OnChanged -= {this, &ContainerView::OnContentsChanged};
        _watchedContents->ContentChanged -= {this, &ContainerView::OnContentsChanged};
    }
    _watchedContents = nullptr;
}

void ContainerView::SetUpContentBinding() {
    const Ptr<Kelvo::GameObject> object = GetGameObject();
    if (!object) {
        return;
    }
    // A component left by an earlier show is reused, so repeated shows set the same paths again on
    // one binding.
    auto& binding = object->GetOrAddComponent<Helpers::Ploma::ContentBinding>();
    binding.SetEngineRoot(GetEngine());
    binding.Path = "ContentHeight";
    binding.ColorBindingPath = "Contents.ContentColor";
    binding.OverflowBindingPath = "OverflowAmount";
    const Ptr<QuintorElement> marker = object->GetComponent<QuintorElement>();
    binding.DoNotCutContentMesh = marker && marker->DoNotCutContentMesh;
    // Set only once the binding exists. Without a game object the flag stays false, and
    // OnContentsChanged tries again when there is something to show.
    _isContentBindingSet = true;
}

void ContainerView::OnContentsChanged() {
    // Once a liquid renderer is in place the mesh belongs to the mixture, so a change of contents
    // is logged and otherwise ignored.
    if (GetLiquidRenderer()) {
        DebugHelper::LogWarning(LogCategory::ContentOrArt,
                                "Trying to set Content when Mixture has already being used for this container " +
                                    GetContainer().GetId() + " and GameObject " +
                                    (GetGameObject() ? GetGameObject()->GetName() : "") +
                                    ". Please use only Mixture or only Contents");
        return;
    }
    const Ptr<ViewModels::Collections::ContentCollection> contents = GetContainer().GetContents();
    const bool hasItems = contents && contents->HasItems();
    SetContentVisible(hasItems);
    if (hasItems && !_isContentBindingSet) {
        SetUpContentBinding();
    }
}

void ContainerView::Hide() {
    GetContainer().RemoveHandler(ViewModels::Container::MaxAmountProperty, {this, &ContainerView::OnMaxAmountChanged});
    if (_isShowingContent) {
        // The mode is asked anew, so it has to be the one Show saw for the matching subscriptions
        // to be dropped.
        if (IsMixtureMode()) {
            _liquid->StopTrackingMixtures();
            _liquid->DetachImpacts();
        } else {
            HideContents();
        }
    }
    _isShowingContent = false;
    // Smoke and impacts are ended even if no content mesh was found, and before the base class
    // hides the element.
    _liquid->StopSmokeFollower();
    _liquid->HideAllImpacts();
    ElementView::Hide();
}

void ContainerView::Destroy() {
    // The view may be destroyed without Init having run, in which case there is no feedback to
    // detach.
    if (_pouringFeedback) {
        _pouringFeedback->Detach();
    }
    ElementView::Destroy();
}

} // namespace Zemra::Zarar::Views
