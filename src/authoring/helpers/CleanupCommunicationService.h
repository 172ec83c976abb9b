#pragma once

#include "authoring/protocol/IBuilder.h"
#include "authoring/protocol/RemoteServiceTable.h"
#include "core/properties/DependencyObject.h"
#include "viewmodels/base/IViewModel.h"

namespace Zemra::Zarar::Builder::DataContracts::Cleanup {

/// One candidate for removal, with the author's decision.
struct ItemForCleanup {
    VALUE_TYPE(ItemForCleanup)

    static void Describe(TypeBuilder<ItemForCleanup>& type) {
        type.Field("id", &ItemForCleanup::Id)
            .Field("name", &ItemForCleanup::Name)
            .Field("toBeRemoved", &ItemForCleanup::ToBeRemoved)
            .Field("Item", &ItemForCleanup::Item);
    }

    std::string Id;
    std::string Name;
    bool ToBeRemoved = false;
    Ref<DependencyObject> Item;
};

/// The candidates of one engine collection.
struct CleanupCategory {
    VALUE_TYPE(CleanupCategory)

    static void Describe(TypeBuilder<CleanupCategory>& type) {
        type.Field("id", &CleanupCategory::Id)
            .Field("name", &CleanupCategory::Name)
            .Field("children", &CleanupCategory::Children)
            .Field("Collection", &CleanupCategory::Collection);
    }

    std::string Id;
    std::string Name;
    std::vector<ItemForCleanup> Children;
    Ref<DependencyObject> Collection;
};

} // namespace Zemra::Zarar::Builder::DataContracts::Cleanup

namespace Zemra::Zarar::Builder::CommunicationServices {

/// "Cleanup": lists, by category, what nothing in the simulation uses any more, and removes what the author
/// chooses, unless something has come to refer to it since. Comments holding "no-auto-remove" protect an object.
class CleanupCommunicationService : public Object, public virtual Interfaces::ICommunicationService {
    PLAIN_OBJECT(CleanupCommunicationService, Object)

public:
    using CleanupCategory = DataContracts::Cleanup::CleanupCategory;
    using ItemForCleanup = DataContracts::Cleanup::ItemForCleanup;

    static constexpr std::string_view NoAutoRemove = "no-auto-remove";

    void Init(Ptr<Interfaces::IBuilder> builder);

    /// Only the categories that have a candidate, in a fixed order.
    std::vector<CleanupCategory> GetCleanupCandidates();
    /// The decision is taken from `selectedEntries` alone.
    void PerformCleanup(std::vector<CleanupCategory> inputCategories, std::vector<ItemForCleanup> selectedEntries);

private:
    Zarar::Interfaces::IEngine& GetEngine() const;

    Weak<Interfaces::IBuilder> _builder;
};

/// The cleanup service in the table of remote services.
void RegisterCleanupTypes(Managers::Communication::RemoteServiceTable& table);

} // namespace Zemra::Zarar::Builder::CommunicationServices
