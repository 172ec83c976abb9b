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

    double SecondsToBuildSiblings(int count) {
        return Bench::SecondsOf([&] {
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

    double SecondsToFillAndEmptyCollection(int count) {
        std::vector<Ref<ViewModels::Field>> items;
        for (int i = 0; i < count; ++i) {
            items.push_back(ViewModels::Field::Create(GetEngine()));
        }
        // Content fills or empties a collection once, between frames that have walked the rest of the lab: the
        // change finds none of the items in the processor's caches.
        return Bench::SecondsFromEmptyCaches([&] {
            GetEngine().GetFields()->AddRange(items);
            for (const auto& item : items | std::views::reverse) {
                GetEngine().GetFields()->Remove(item);
            }
        });
    }

private:
    void TestBody() override {}
};

} // namespace

// The registry is process-wide, so each measurement keeps one engine for both of its sizes.
RATIO(SiblingViewablesGrowth, Bench::LinearLimit) {
    EmptyLab lab;
    return Bench::GrowthOf(1000, [&](int size) { return lab.SecondsToBuildSiblings(size); });
}

RATIO(CollectionInsertAndRemoveGrowth, Bench::LinearLimit) {
    EmptyLab lab;
    return Bench::GrowthOf(2000, [&](int size) { return lab.SecondsToFillAndEmptyCollection(size); });
}
