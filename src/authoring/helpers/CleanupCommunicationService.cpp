/*
 * Lists the engine's objects that nothing kept refers to, and removes those the caller picks. The
 * listing walks the categories in a fixed order and shares one set of candidates among them, so
 * that references from objects already listed no longer hold others back. Ids are made anew for
 * every listing, so a selection is only meaningful together with the categories it came from.
 * Removal takes both back, matches them by id and checks the references again before each
 * deletion, this time without discounting any candidate.
 */
#include "authoring/helpers/CleanupCommunicationService.h"

#include "authoring/protocol/BuilderException.h"
#include "authoring/remote/DependencyChecker.h"
#include "core/attached/AttachedProperties.h"
#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/Guid.h"
#include "kit/text/Text.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/chemistry/substances/Substance.h"
#include "viewmodels/gui/dialogue/Conversation.h"
#include "viewmodels/gui/panels/GUICollection.h"
#include "viewmodels/gui/panels/GUIPanel.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/gui/panels/GUITooltip3D.h"
#include "viewmodels/gui/popups/GUITooltip2D.h"
#include "viewmodels/progression/library/Asset.h"
#include "viewmodels/progression/library/Image.h"
#include "viewmodels/progression/quizzes/QuizBlockReferenceCollection.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/scenes/SceneCollection.h"

namespace Zemra::Zarar::Builder::CommunicationServices {

using Components::DependencyChecker;
using DataContracts::Cleanup::CleanupCategory;
using DataContracts::Cleanup::ItemForCleanup;
using ViewModels::Base;
using Zarar::Interfaces::IEngine;

namespace {

using Candidates = OrderedSet<const IViewModel*>;

/// A category of the listing: where its items live, whether they are proposed for removal, and what is never
/// offered.
struct CleanupKind {
    // Shown to the user, but also compared in GetCleanupCandidates, where "Assets" selects
    // ListAssets. Renaming that category means changing both places.
    std::string_view Name;
    std::function<Ptr<Tirnel::CollectionBase>(const IEngine&)> Collection;
    // False still lists the items, only without marking them for removal. ListAssets is not given
    // the kind, so neither this field nor IsLeftOut has an effect on assets.
    bool IsProposed = true;
    std::function<bool(const Base&)> IsLeftOut = [](const Base&) { return false; };
};

// The order matters, because candidates found in one category are discounted in the ones after it.
// An image used only by an unreferenced scene is listed since "Scenes" comes before "Images"; with
// the two swapped, the scene would still hold it.
const std::vector<CleanupKind>& CleanupKinds() {
    static const std::vector<CleanupKind> kinds = {
        {"Scenes", [](const IEngine& engine) { return Ptr<Tirnel::CollectionBase>(engine.GetScenes()); }},
        {"Items", [](const IEngine& engine) { return Ptr<Tirnel::CollectionBase>(engine.GetItems()); }},
        {"GUI Screens", [](const IEngine& engine) { return Ptr<Tirnel::CollectionBase>(engine.GetGUIScreenItems()); }},
        {"GUIs", [](const IEngine& engine) { return Ptr<Tirnel::CollectionBase>(engine.GetGUI()); }, false,
         [](const Base& item) {
             // A panel with a document path of its own is left out, as are both kinds of tooltip;
             // other unreferenced GUIs are listed but not proposed.
             return (Is<ViewModels::GUI::GUIPanel>(item) && !item.GetExternalXmlPath().empty()) ||
                    Is<ViewModels::GUI::GUITooltip3D>(item) || Is<ViewModels::GUI::GUITooltip2D>(item);
         }},
        {"Images", [](const IEngine& engine) { return Ptr<Tirnel::CollectionBase>(engine.GetImages()); }},
        {"Assets", [](const IEngine& engine) { return Ptr<Tirnel::CollectionBase>(engine.GetAssets()); }},
        {"QuizBlock References",
         [](const IEngine& engine) { return Ptr<Tirnel::CollectionBase>(engine.GetQuizBlockReferences()); }},
        {"Conversations", [](const IEngine& engine) { return Ptr<Tirnel::CollectionBase>(engine.GetConversations()); }},
        {"Substance Types",
         [](const IEngine& engine) { return Ptr<Tirnel::CollectionBase>(engine.GetSubstanceTypes()); }, false},
    };
    return kinds;
}

/// Bundles that every simulation needs, whatever refers to them.
constexpr std::array ProtectedAssetPatterns = {"hands",
                                               "soundeffects",
                                               "hud",
                                               "opensansregular",
                                               "opensansregularfront",
                                               "montserratregular",
                                               "helveticaneuelt-bold",
                                               "helveticaneuelt-medium",
                                               "helveticaneuelt-roman"};

bool IsProtectedByComments(const Base& item) {
    // The marker counts wherever it stands in the comments, with other text around it or not.
    return item.GetComments().find(CleanupCommunicationService::NoAutoRemove) != std::string::npos;
}

// An object marked external without a document path of its own lives inside another external document.
bool IsInsideExternalDocument(const Base& item) {
    return Zarar::Core::AttachedProperties::IsExternal.GetValue(item) && item.GetExternalXmlPath().empty();
}

bool IsProtectedAsset(const ViewModels::Asset& asset) {
    // The patterns are lower case and match anywhere in the path, so the path is lowered first:
    // "UI/HUD_Main" becomes "ui/hud_main" and is protected by "hud". A new pattern has to be lower
    // case, and a short one covers many paths.
    const std::string path = Kit::Text::ToLower(asset.GetAssetPath());
    return asset.IsDependency() || IsProtectedByComments(asset) ||
           std::ranges::any_of(ProtectedAssetPatterns,
                               [&](std::string_view pattern) { return path.find(pattern) != std::string::npos; });
}

std::string DisplayName(const Base& item) {
    return DebugHelper::GetDisplayName(Value(Ptr<Object>(const_cast<Base*>(&item))));
}

ItemForCleanup MakeChild(Base& item, bool toBeRemoved) {
    // The fresh id is what PerformCleanup matches on. The same object listed twice gets two
    // different ids.
    return {Kit::Guid::NewGuid().ToString(), DisplayName(item), toBeRemoved, &item};
}

// Copies the view models into a list of its own. A missing collection gives an empty list, and
// entries that are not view models are dropped.
std::vector<Ptr<Base>> ItemsOf(Ptr<Tirnel::CollectionBase> collection) {
    std::vector<Ptr<Base>> items;
    if (collection) {
        for (const Ptr<DependencyObject>& item : collection->GetBaseItems()) {
            if (const Ptr<Base> viewModel = Cast<Base>(item)) {
                items.push_back(viewModel);
            }
        }
    }
    return items;
}

void ListAssets(IEngine& engine, CleanupCategory& category, Candidates& candidates) {
    DependencyChecker checker(true);
    for (const Ptr<Base>& item : ItemsOf(Cast<Tirnel::CollectionBase>(category.Collection))) {
        const Ptr<ViewModels::Asset> asset = Cast<ViewModels::Asset>(item);
        if (!asset) {
            continue;
        }
        // A protected asset never joins the candidates, so whatever it refers to is still held by
        // it.
        if (IsProtectedAsset(*asset)) {
            DebugHelper::LogFormat(LogCategory::PlatformBuilder, "Skip asset [{0}]", DisplayName(*asset));
            continue;
        }
        if (checker.IsReferenced(&engine, asset, &candidates)) {
            continue;
        }
        DebugHelper::LogFormat(LogCategory::PlatformBuilder, "Asset to remove [{0}]", DisplayName(*asset));
        category.Children.push_back(MakeChild(*asset, true));
        // From here on this asset's references are discounted, for the assets after it and for the
        // later categories.
        candidates.Add(asset.Get());
    }
}

// From the last item to the first, so that an item referred to only by a later candidate is a candidate too.
void ListItems(IEngine& engine, const CleanupKind& kind, CleanupCategory& category, Candidates& candidates) {
    DependencyChecker checker(true);
    const std::vector<Ptr<Base>> items = ItemsOf(Cast<Tirnel::CollectionBase>(category.Collection));
    // Take A and B in that order, with A referred to only by B and B by nothing. B is visited
    // first and becomes a candidate, so A is then free as well; going forward, A would be passed
    // over.
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        Base& viewModel = **item;
        if (IsProtectedByComments(viewModel) || kind.IsLeftOut(viewModel) || IsInsideExternalDocument(viewModel) ||
            checker.IsReferenced(&engine, &viewModel, &candidates)) {
            continue;
        }
        category.Children.push_back(MakeChild(viewModel, kind.IsProposed));
        // Added even when the kind is not proposed, so an image used only by an unmarked GUI is
        // still listed and marked. If the GUI is then kept, PerformCleanup finds the reference and
        // keeps the image.
        candidates.Add(&viewModel);
    }
}

} // namespace

void CleanupCommunicationService::Init(Ptr<Interfaces::IBuilder> builder) {
    _builder = builder;
}

IEngine& CleanupCommunicationService::GetEngine() const {
    const Ptr<Interfaces::IBuilder> builder = _builder;
    if (!builder) {
        // A missing builder is reported when a call needs the engine, not when the service is set
        // up.
        throw Core::Exceptions::BuilderException("Builder is not available");
    }
    return builder->GetEngine();
}

std::vector<CleanupCategory> CleanupCommunicationService::GetCleanupCandidates() {
    IEngine& engine = GetEngine();
    Candidates candidates;
    std::vector<CleanupCategory> categories;
    for (const CleanupKind& kind : CleanupKinds()) {
        CleanupCategory category{Kit::Guid::NewGuid().ToString(), std::string(kind.Name), {}, nullptr};
        category.Collection = Cast<DependencyObject>(kind.Collection(engine));
        // A category whose collection the engine does not have is skipped, and one without
        // children is not sent either.
        if (!category.Collection) {
            continue;
        }
        if (kind.Name == "Assets") {
            ListAssets(engine, category, candidates);
        } else {
            ListItems(engine, kind, category, candidates);
        }
        if (!category.Children.empty()) {
            categories.push_back(std::move(category));
        }
    }
    return categories;
}

// References are gathered afresh for each item, so that removing one may free another further on.
void CleanupCommunicationService::PerformCleanup(std::vector<CleanupCategory> inputCategories,
                                                 std::vector<ItemForCleanup> selectedEntries) {
    IEngine& engine = GetEngine();
    OrderedSet<std::string> selected;
    for (const ItemForCleanup& entry : selectedEntries) {
        // Only the ids of the selected entries are read; the objects to remove come from the
        // categories.
        selected.Add(entry.Id);
    }
    for (CleanupCategory& category : inputCategories) {
        std::vector<const Object*> toRemove;
        for (ItemForCleanup& child : category.Children) {
            // The selection overrides the mark set by the listing, so an item proposed there but
            // not selected stays.
            child.ToBeRemoved = selected.Contains(child.Id);
            if (child.ToBeRemoved && child.Item) {
                toRemove.push_back(child.Item.Get());
            }
        }
        const Ptr<Tirnel::CollectionBase> collection = Cast<Tirnel::CollectionBase>(category.Collection);
        if (!collection || toRemove.empty()) {
            continue;
        }
        DependencyChecker checker(false);
        // Counting down keeps the indexes valid: after removing index 4 of 6, only the item at 5
        // moves, and that one has been visited.
        for (int index = collection->GetCount() - 1; index >= 0; --index) {
            const Ptr<Base> item = Cast<Base>(collection->GetBaseItem(index));
            // Items are matched by identity, not by position, so changes to the collection since
            // the listing do no harm. A selected object that has left the collection is simply not
            // found.
            if (!item || std::ranges::find(toRemove, static_cast<const Object*>(item.Get())) == toRemove.end()) {
                continue;
            }
            // With null in place of the candidates, a reference from another selected item counts
            // until that item is gone. An asset used by a selected scene can go if the scene's
            // category was handled first; if the scene stays, so does the asset. A refusal is only
            // logged, and the caller gets no result.
            if (checker.IsReferenced(&engine, item, nullptr)) {
                DebugHelper::LogFormat(LogCategory::PlatformBuilder,
                                       "Cannot remove item [{0}] in category [{1}] because it is referenced.",
                                       DisplayName(*item), category.Name);
                continue;
            }
            DebugHelper::LogFormat(LogCategory::PlatformBuilder, "Removing item [{0}] in category [{1}].",
                                   DisplayName(*item), category.Name);
            collection->RemoveAt(index);
        }
    }
}

void RegisterCleanupTypes(Managers::Communication::RemoteServiceTable& table) {
    RegisterType<CleanupCommunicationService, CleanupCategory, ItemForCleanup>();
    // The builder is registered as optional, which goes with the check in GetEngine.
    table.Add<CleanupCommunicationService, Managers::Communication::Optional<Interfaces::IBuilder>>("Cleanup")
        .Method("GetCleanupCandidates", &CleanupCommunicationService::GetCleanupCandidates)
        .Method("PerformCleanup", &CleanupCommunicationService::PerformCleanup, {"inputCategories", "selectedEntries"});
}

} // namespace Zemra::Zarar::Builder::CommunicationServices
