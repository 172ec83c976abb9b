/*
 * Carries out the smaller remote calls, mostly by checking that the needed object exists and
 * passing the call on to a builder service. The services hold the builder or the settings weakly,
 * so each call checks again and fails with an exception when the builder has gone. Two behave
 * differently: emphasis calls silently do nothing when there is no view to flash, and the
 * simulation id comes back empty on failure. Adding an image to a text is the only call here that
 * builds an undoable command itself.
 */
#include "authoring/remote/SmallCommunicationServices.h"

#include "authoring/commands/Command.h"
#include "authoring/commands/CommandService.h"
#include "authoring/commands/SetterCommand.h"
#include "authoring/services/InputServices.h"
#include "authoring/services/PlaceholderService.h"
#include "authoring/services/SelectionServices.h"
#include "engine/IEngine.h"
#include "model/media/MediaModels.h"
#include "platform/physics/Collider.h"
#include "settings/ISetup.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/progression/library/Image.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "views/player/effects/Emphasis.h"
#include "views/scene/elements/ElementBindings.h"
#include "views/scene/elements/ElementView.h"

namespace Zemra::Zarar::Builder::CommunicationServices {

namespace {

// Walks from view model to element to view and gives null as soon as a step fails: for a null
// argument, a view model that is not an element, or an element whose view is absent or of another
// kind. The result points into the view's bindings, so use it at once and do not keep it.
Ptr<Helpers::Emphasis> EmphasisOf(Ptr<DependencyObject> viewModel) {
    const Ptr<ViewModels::Element> element = Cast<ViewModels::Element>(viewModel);
    const Ptr<Views::ElementView> view = element ? Cast<Views::ElementView>(element->GetView()) : nullptr;
    return view ? &view->GetBindings().GetEmphasis() : nullptr;
}

} // namespace

// The weak pointer is tested on each call because the builder can disappear after Init. The
// service name goes into the message, for example "Tag needs builder mode".
Interfaces::IBuilder& RequireBuilder(const Weak<Interfaces::IBuilder>& builder, std::string_view service) {
    if (!builder) {
        throw InvalidOperationException("{0} needs builder mode", std::string(service));
    }
    return *builder;
}

void EmphasisCommunicationService::Enable(Ptr<DependencyObject> viewModel) {
    if (const Ptr<Helpers::Emphasis> emphasis = EmphasisOf(viewModel)) {
        emphasis->Enable();
    }
}

void EmphasisCommunicationService::Disable(Ptr<DependencyObject> viewModel) {
    if (const Ptr<Helpers::Emphasis> emphasis = EmphasisOf(viewModel)) {
        emphasis->Disable();
    }
}

// A null builder is accepted here and only reported when AddOrUpdateImage calls RequireBuilder.
void ImageInTextCommunicationService::Init(Ptr<Interfaces::IBuilder> builder) {
    _builder = builder;
    _engine = builder ? &builder->GetEngine() : nullptr;
}

// Finds the image by id or creates it, then collects a setter for each text that differs and
// executes them as one command. For an existing image where only the title changed, the composite
// holds one setter; for three changed texts it holds three, still undone together.
void ImageInTextCommunicationService::AddOrUpdateImage(std::string id, std::string url, std::string title,
                                                       std::string altText) {
    Interfaces::IBuilder& builder = RequireBuilder(_builder, "ImageInText");
    Zarar::Interfaces::IEngine& engine = builder.GetEngine();
    BaseCollection<ViewModels::Image>& images = Require(engine.GetImages(), "images");
    Ptr<ViewModels::Image> image;
    // Ids are compared one by one and the search ends at the first match. Null entries are
    // skipped.
    for (const Ptr<DependencyObject>& item : images.GetBaseItems()) {
        if (item && item->GetId() == id) {
            image = Cast<ViewModels::Image>(item);
            break;
        }
    }
    // The id is set before the image joins the collection, so whatever reacts to the addition
    // already sees it. The addition is not part of the command below, so undoing that command
    // resets the texts but leaves the image in place.
    if (!image) {
        const Ref<ViewModels::Image> made = Make<ViewModels::Image>(*Make<Model::ImageModel>(), &engine);
        made->SetId(id);
        images.Add(made);
        image = made;
    }
    const auto composite = Make<Commands::CompositeCommand>();
    const std::pair<const DependencyProperty*, std::string> texts[] = {
        {&ViewModels::Image::URLProperty, url},
        {&ViewModels::Image::TitleProperty, title},
        {&ViewModels::Image::AltTextProperty, altText},
    };
    // Comparing first keeps unchanged properties out of the command, so undo touches only what
    // this call altered.
    for (const auto& [property, text] : texts) {
        if (image->GetValueAnyType(*property).GetText() != text) {
            composite->GetCommands().push_back(Make<Commands::SetterCommand>(*image, *property, Kit::Value(text)));
        }
    }
    // Sending the same texts twice ends here the second time, so no empty step reaches the command
    // service.
    if (composite->GetCommands().empty()) {
        return;
    }
    Require(builder.GetCommandService(), "commandService").Execute(*composite);
}

void SimulationInfoCommunicationService::Init(Ptr<Zarar::Interfaces::ISetup> setup) {
    _setup = setup;
}

// The Require sits inside the try on purpose of the contract: a missing setup throws and becomes
// an empty result like any other standard exception, so callers see one kind of "no id".
std::optional<std::string> SimulationInfoCommunicationService::GetSimulationId() {
    try {
        const std::optional<Settings::ReleaseInformation> release = Require(_setup, "setup").GetReleaseInformation();
        if (!release) {
            return std::nullopt;
        }
        return release->SimulationId;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void InputCommunicationService::ToggleFreeMovement(bool value) {
    // Two things are checked in turn, the builder and then its input service, and each failure
    // carries its own name. The Placeholder and Tag calls follow the same pattern.
    Require(RequireBuilder(_builder, "Input").GetInputService(), "inputService").SetIsFreeMovementEnabled(value);
}

// Stops at the first nested placeholder that has changes of its own. With no nested placeholders
// the answer is false.
bool PlaceholderCommunicationService::IsAnyNestedBlockingPlaceholdersFor(Ptr<DependencyObject> viewModel) {
    Services::PlaceholderService& service =
        Require(RequireBuilder(_builder, "Placeholder").GetPlaceholderService(), "placeholderService");
    for (const Ptr<ViewModels::Placeholder>& nested : service.GetNestedPlaceholders(viewModel)) {
        if (nested->HasOwnChanges()) {
            return true;
        }
    }
    return false;
}

// Hands back whatever the placeholder service returns, so the caller should go on with that object
// and not assume it is the one passed in. Revert works the same way.
Ptr<DependencyObject> PlaceholderCommunicationService::Apply(Ptr<DependencyObject> viewModel) {
    return Require(RequireBuilder(_builder, "Placeholder").GetPlaceholderService(), "placeholderService")
        .ApplyChangesToItem(viewModel);
}

Ptr<DependencyObject> PlaceholderCommunicationService::Revert(Ptr<DependencyObject> viewModel) {
    return Require(RequireBuilder(_builder, "Placeholder").GetPlaceholderService(), "placeholderService")
        .RevertChanges(viewModel);
}

// ToVector turns the service's collection into a plain vector for the reply, so a later Refresh
// does not alter a list already returned.
std::vector<std::string> TagCommunicationService::GetTags() {
    return Require(RequireBuilder(_builder, "Tag").GetTagService(), "tagService").GetTags().ToVector();
}

void TagCommunicationService::Refresh() {
    Require(RequireBuilder(_builder, "Tag").GetTagService(), "tagService").Refresh();
}

} // namespace Zemra::Zarar::Builder::CommunicationServices
