#include "model/Models.h"
#include "support/EngineFixture.h"
#include "support/Ratio.h"
#include "viewmodels/base/Fields.h"
#include "viewmodels/base/Viewable.h"
#include "viewmodels/base/collections/BaseCollection.h"

namespace {

using namespace Zemra::Zarar;

class EmptyLab : public Testing::EngineFixture {
public:
    EmptyLab() { Start(""); }

    Bench::Rounds BuildingSiblings(int count) {
        return Bench::RoundsOf([this, count] {
            const auto parent = Make<ViewModels::Viewable>(*Make<Model::FocusableModel>(), GetEngine());
            std::vector<Ref<ViewModels::Viewable>> siblings;
            for (int i = 0; i < count; ++i) {
                siblings.push_back(Make<ViewModels::Viewable>(*Make<Model::FocusableModel>(), parent));
            }
            for (const auto& sibling : std::exchange(siblings, {})) {
                sibling->Destroy();
            }
            parent->Destroy();
            FreeUnreferencedObjects();
        });
    }

    Bench::Rounds FillingAndEmptyingCollection(int count) {
        std::vector<Ref<ViewModels::Field>> items;
        for (int i = 0; i < count; ++i) {
            items.push_back(ViewModels::Field::Create(GetEngine()));
        }
        // Content fills or empties a collection once, between frames that have walked the rest of the lab: the
        // change finds none of the items in the processor's caches.
        return Bench::RoundsFromEmptyCaches([this, items = std::move(items)] {
            GetEngine().GetFields()->AddRange(items);
            for (const auto& item : items | std::views::reverse) {
                GetEngine().GetFields()->Remove(item);
            }
        });
    }

private:
    void TestBody() override {}
};

/// The rounds that `rounds` makes at `size` in an empty lab of their own, which they keep.
Bench::Rounds InEmptyLab(Bench::Rounds (EmptyLab::*rounds)(int count), int size) {
    const auto lab = std::make_shared<EmptyLab>();
    Bench::Rounds made = ((*lab).*rounds)(size);
    return {[lab, time = std::move(made.Time)] { return time(); }, made.Count};
}

} // namespace

// The registry is process-wide, so each size has an engine of its own in a process of its own.
RATIO(SiblingViewablesGrowth, Bench::LinearLimit) {
    return Bench::GrowthInTurns(1000, [](int size) { return InEmptyLab(&EmptyLab::BuildingSiblings, size); });
}

RATIO(CollectionInsertAndRemoveGrowth, Bench::LinearLimit) {
    return Bench::GrowthInTurns(2000,
                                [](int size) { return InEmptyLab(&EmptyLab::FillingAndEmptyingCollection, size); });
}
