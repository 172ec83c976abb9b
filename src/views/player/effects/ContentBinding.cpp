/*
 * Feeds data values into the look of a container's contents. OnCreate finds the mesh and measures
 * it once; Bind then attaches the colour and overflow bindings, whose changes lead to
 * UpdateObjectMaterial and CheckOverflow. A new fill value passes through ApplyNewValue and
 * UpdateContentHeight to StartCut, while OnUpdate asks for a cut when the object has turned. The
 * two paths share _previousCutHeight and _previousAngle, which hold the latest request, so that a
 * cut already running can find out that it is out of date.
 */
#include "views/player/effects/ContentBinding.h"

#include "addons/highlights/HighlightableObject.h"
#include "core/bindings/Binding.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/HierarchyExtensions.h"
#include "foundation/scene/SearchExtensions.h"
#include "kit/text/Number.h"
#include "platform/render/components/MeshRenderer.h"
#include "views/common/JvdModelExtensions.h"
#include "views/gui/bindings/WexaDataContext.h"
#include "views/gui/bindings/WexaUtils.h"

namespace Zemra::Zarar::Helpers::Ploma {

using Core::MarkupExtensions::Bindings::Binding;
using Extensions::KelvoExtensions::GetFullName;

namespace {

/// Below this turn, in degrees, the cut stays as it is.
constexpr float CutAngleTolerance = 0.1f;

} // namespace

void ContentBinding::Describe(TypeBuilder<ContentBinding>& type) {
    type.Field("ColorBindingPath", &ContentBinding::ColorBindingPath)
        .Field("OverflowBindingPath", &ContentBinding::OverflowBindingPath)
        .Field("DoNotCutContentMesh", &ContentBinding::DoNotCutContentMesh)
        .Field("_debugMeshCut", &ContentBinding::_debugMeshCut);
}

// The base OnCreate runs only when there is a "Content" child; without one the component is
// disabled instead. A "Content" without a mesh filter destroys the component before the closure is
// looked up.
void ContentBinding::OnCreate() {
    Kelvo::GameObject& container = GetGameObject();
    if (const Ptr<Kelvo::Transform> content =
            Extensions::KelvoExtensions::FindDescendant(container.GetTransform(), "Content")) {
        _contentObject = &content->GetGameObject();
        _contentRenderer = content->GetComponent<Kelvo::Renderer>();
        WexaTextBinding::OnCreate();
        const Ptr<Kelvo::MeshFilter> filter = content->GetComponent<Kelvo::MeshFilter>();
        if (!filter) {
            Destroy();
            return;
        }
        _meshFilter = filter;
        // This stays the uncut mesh. Each cut starts from it and not from what the filter shows,
        // so that a rising level can bring back what an earlier cut removed.
        _mesh = &filter->GetMesh();
        _volumes = GetSectionVolumes(*_mesh, container, _crossSectionsVertices);
    } else {
        SetEnabled(false);
    }
    const Ptr<Kelvo::Transform> closure = Extensions::KelvoExtensions::FindChild(container.GetTransform(), "Closure");
    _closureObject = closure ? &closure->GetGameObject() : nullptr;
}

// Resolves one more path against an element that the caller has already found. It returns a
// binding or throws with the caller's message, so Bind can use the result without a null check.
Ref<Binding> ContentBinding::BindExtraPath(Interfaces::IContextElement& contextElement, const std::string& path,
                                           std::string_view failure) {
    const auto factory = GetEngineRoot().GetMarkupExtensionFactory();
    Ref<Binding> binding = factory->CreateBindingFromPath(Value(&contextElement), WexaUtils::GetCleanPath(path), false);
    if (!binding) {
        throw PlatformException(failure, path);
    }
    return binding;
}

// Both extra bindings hang on the element found through ColorBindingPath; the overflow path is
// resolved against that same element. Each handler is also called once by hand, which applies the
// value that is there before the first change.
void ContentBinding::Bind() {
    WexaBinding::Bind();
    const Ptr<WexaDataContext> context = GetContext(ColorBindingPath);
    if (!context) {
        throw PlatformException("Failed to find context with path : {0}", ColorBindingPath);
    }
    const Ptr<Interfaces::IContextElement> element = Cast<Interfaces::IContextElement>(context->GetDataContext());
    if (!element) {
        throw PlatformException("Found no ContextElement in {0}", ColorBindingPath);
    }
    _colorBinding = BindExtraPath(*element, ColorBindingPath, "Found no property for color binding in {0}");
    _overflowAmountBinding =
        BindExtraPath(*element, OverflowBindingPath, "Found no property for overflow amount binding in {0}");
    _colorBinding->Changed += {this, &ContentBinding::UpdateObjectMaterial};
    UpdateObjectMaterial();
    _overflowAmountBinding->Changed += {this, &ContentBinding::CheckOverflow};
    CheckOverflow();
}

void ContentBinding::Unbind() {
    WexaBinding::Unbind();
    // Emptying the field first means that a second Unbind does nothing, and that
    // UpdateObjectMaterial would read no stale binding. The local reference keeps the binding
    // alive until it is torn down.
    if (const Ref<Binding> binding = std::exchange(_colorBinding, nullptr)) {
        binding->Changed -= {this, &ContentBinding::UpdateObjectMaterial};
        binding->TearDown();
    }
    if (const Ref<Binding> binding = std::exchange(_overflowAmountBinding, nullptr)) {
        binding->Changed -= {this, &ContentBinding::CheckOverflow};
        binding->TearDown();
    }
}

void ContentBinding::UpdateObjectMaterial() {
    const Value value = _colorBinding ? _colorBinding->GetValue() : Value();
    const std::optional<Model::Color> color = value.IsNull() ? std::nullopt : value.TryAs<Model::Color>();
    // A missing binding, a null and a value of another type all end up as white. The colour is
    // stored before the renderer is checked, so GetCurrentContentColor answers even without one.
    _currentContentColor = color.value_or(Model::Color::White());
    const Ptr<Kelvo::Renderer> renderer = _contentRenderer;
    if (!renderer) {
        return;
    }
    const Kelvo::Color engineColor = Extensions::JvdModelExtensions::ToKelvoColor(_currentContentColor);
    // The block is read, changed and written back, so that properties set on it elsewhere are
    // kept.
    Kelvo::MaterialPropertyBlock block = renderer->GetPropertyBlock();
    block.SetColor("_Color", engineColor);
    block.SetColor("_EColor", engineColor);
    renderer->SetPropertyBlock(block);

    // A highlight paints over the colour; it is put back when the highlight ends.
    const Ptr<BaseHighlightableObject> highlight = renderer->GetComponent<BaseHighlightableObject>();
    if (highlight && highlight->IsHighlighted()) {
        // Without this test each colour change during one highlight would subscribe again.
        if (_watchedHighlight != highlight) {
            if (const Ptr<BaseHighlightableObject> previous = _watchedHighlight) {
                previous->OnHighlightChange -= {this, &ContentBinding::OnHighlightChange};
            }
            _watchedHighlight = highlight;
            highlight->OnHighlightChange += {this, &ContentBinding::OnHighlightChange};
        }
    }
}

// The start of a highlight needs no work. At its end the subscription is dropped before the colour
// is applied, so UpdateObjectMaterial can subscribe afresh if the object is highlighted once more.
void ContentBinding::OnHighlightChange(bool isHighlighted) {
    if (isHighlighted) {
        return;
    }
    if (const Ptr<BaseHighlightableObject> highlight = _watchedHighlight) {
        highlight->OnHighlightChange -= {this, &ContentBinding::OnHighlightChange};
    }
    _watchedHighlight = nullptr;
    // However often the colour changed during the highlight, applying the last one once puts it back.
    UpdateObjectMaterial();
}

// A null amount counts as 0.
void ContentBinding::CheckOverflow() {
    const Value value = _overflowAmountBinding ? _overflowAmountBinding->GetValue() : Value();
    const double overflow = value.IsNull() ? 0 : value.As<double>();
    if (overflow > 0 && !_closureObject) {
        DebugHelper::LogError(
            LogCategory::ContentOrArt,
            Kit::Format(
                "Cannot create overflow, as no Closure GameObject was present at the 3D model for GameObject '{0}'",
                GetFullName(GetGameObject())),
            PlatformException("no Closure GameObject was present at the 3D model"));
    }
}

// Text that is no number, or NaN, leaves the shown mesh as it is. With DoNotCutContentMesh there
// is no level in between: a fraction of 0.3 shows the whole mesh, and 0 shows none.
void ContentBinding::ApplyNewValue(const std::string& newValue) {
    const std::optional<float> fraction = Number::TryParseFloat(newValue);
    if (!fraction || std::isnan(*fraction)) {
        return;
    }
    if (DoNotCutContentMesh) {
        if (const Ptr<Kelvo::MeshFilter> filter = _meshFilter) {
            filter->SetSharedMesh(*fraction >= Kelvo::Mathf::Epsilon ? _mesh.Get() : nullptr);
        }
        return;
    }
    UpdateContentHeight(*fraction);
}

void ContentBinding::UpdateContentHeight(float newHeightPercentage) {
    // The height is stored before the cut is asked for, because StartCut drops the request while
    // another cut runs. That cut compares its own height with this field when it ends: started at
    // 0.10 and finding 0.12 here, it cuts again.
    _previousCutHeight = GetCutHeight(newHeightPercentage, _previousAngle, _volumes);
    StartCut(_previousCutHeight);
}

bool ContentBinding::IsCutAngleNeedUpdate() const {
    return Kelvo::Quaternion::Angle(_previousAngle, GetTransform().GetRotation()) > CutAngleTolerance;
}

void ContentBinding::OnUpdate() {
    if (DoNotCutContentMesh || !_mesh) {
        return;
    }
    if (IsCutAngleNeedUpdate()) {
        // StartCut reads the rotation from this field, so it has to be stored first. The height
        // stays the one last asked for.
        _previousAngle = GetTransform().GetRotation();
        StartCut(_previousCutHeight);
    }
}

void ContentBinding::OnDisable() {
    // A deactivated object ends its routines; the next request must be able to cut again.
    StopRoutine(_cutRoutine);
    _isCutting = false;
}

} // namespace Zemra::Zarar::Helpers::Ploma
