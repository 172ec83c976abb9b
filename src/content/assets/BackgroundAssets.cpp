/*
 * Picks out the assets whose media a learner meets late, and orders them by first use. The model
 * is walked once to number the media sources, those of quests before those of scenes, and an asset
 * counts as late when its path ends with one of them. `FindBackgroundAssets` applies this to a
 * made engine, while `MakeBackgroundPathTest` answers for single paths from the model alone. Both
 * number through `LateMedia`, so a change to its rules reaches both.
 */
#include "content/assets/BackgroundAssets.h"

#include "engine/IEngine.h"
#include "kit/text/Text.h"
#include "model/Models.h"
#include "viewmodels/progression/library/Asset.h"
#include "viewmodels/scene/scenes/SceneCollection.h"

namespace Zemra::Zarar::Services {

namespace {

/// The sources of the media that are shown late, in lower case and numbered in the order found.
class LateMedia {
public:
    void AddTasksOf(const Model::QuestModel& quest) {
        for (const auto mission : *quest.Missions) {
            for (const auto task : *mission->Tasks) {
                AddAction(task->StartActions);
                AddAction(task->CompletedActions);
            }
        }
    }

    void AddStatesOf(const Model::ElementModel& element) {
        for (const auto group : *element.StateGroups) {
            for (const auto state : *group->States) {
                for (const auto trigger : *state->Triggers) {
                    AddFirstActionOf(trigger->Actions);
                    AddFirstActionOf(trigger->FailActions);
                }
            }
        }
        if (element.Elements) {
            for (const auto child : *element.Elements->List) {
                AddStatesOf(*child);
            }
        }
    }

    /// The number of the first source with which the path ends.
    std::optional<int> FindFirstUse(const std::string& assetPath) const {
        const std::string path = Text::ToLower(assetPath);
        std::optional<int> first;
        // A media action without a source shows nothing, so it holds no bundle back.
        for (std::string_view suffix = path; !suffix.empty(); suffix.remove_prefix(1)) {
            // For "ui/a.png" the lookups run from the whole path down to "g", and the lowest
            // number wins where several sources match.
            if (const int* number = _numbers.Find(suffix)) {
                first = std::min(*number, first.value_or(*number));
            }
        }
        return first;
    }

private:
    void AddAction(Ptr<Model::Actions::ActionModel> action) {
        if (const auto media = Cast<Model::Actions::ShowMediaModel>(action)) {
            // `TryAdd` keeps the number of a source that is already there, so the earliest use
            // counts and the numbers have no gaps: "A.png", "b.png", "a.PNG" give 0 for "a.png"
            // and 1 for "b.png".
            _numbers.TryAdd(Text::ToLower(media->Source.value_or("")), _numbers.GetCount());
        } else if (const auto composite = Cast<Model::Actions::CompositeActionModel>(action)) {
            for (const auto child : *composite->Actions) {
                AddAction(child);
            }
        }
    }

    void AddFirstActionOf(Ptr<Model::Actions::CompositeActionModel> list) {
        if (list && !list->Actions->IsEmpty()) {
            // If the first action is itself a composite, `AddAction` takes in all the media nested
            // in it.
            AddAction(list->Actions->At(0));
        }
    }

    OrderedMap<std::string, int> _numbers;
};

LateMedia FindLateMediaOfQuests(const Model::EngineModel& model) {
    LateMedia media;
    for (const auto quest : *model.Quests) {
        media.AddTasksOf(*quest);
    }
    return media;
}

} // namespace

std::vector<Ref<ViewModels::Asset>> FindBackgroundAssets(const IEngine& engine) {
    LateMedia media = FindLateMediaOfQuests(*engine.GetModel());
    for (const auto scene : *engine.GetScenes()) {
        if (scene != engine.GetScenes()->GetDefaultScene()) {
            media.AddStatesOf(scene->GetModel<Model::ElementModel>());
        }
    }

    std::vector<Ref<ViewModels::Asset>> assets;
    for (const auto asset : *engine.GetAssets()) {
        if (media.FindFirstUse(asset->GetAssetPath())) {
            assets.emplace_back(asset);
        }
    }
    // Every asset here has a number, since the loop above kept only those; assets that share one
    // stay in the engine's order.
    std::ranges::stable_sort(assets, {}, [&](const auto& asset) { return media.FindFirstUse(asset->GetAssetPath()); });
    return assets;
}

std::function<bool(const std::string& assetPath)> MakeBackgroundPathTest(const Model::EngineModel& model) {
    LateMedia media = FindLateMediaOfQuests(model);
    for (const auto scene : *model.Scenes->List) {
        media.AddStatesOf(*scene);
    }
    // The test owns the numbers and their lower-case sources, so it does not depend on the model's
    // lifetime.
    return
        [media = std::move(media)](const std::string& assetPath) { return media.FindFirstUse(assetPath).has_value(); };
}

} // namespace Zemra::Zarar::Services
