/*
 * Keeps the contents spread over one flat container in step with the model's list and publishes
 * which type ids are among them. Contents come from that list or through AddNew, both by way of
 * CreateContent, which refuses an id that names no type. OnContentChanged then decides whether a
 * content stays and what is announced.
 */
#include "viewmodels/scene/surfaces/SurfaceContentCollection.h"

#include "engine/IEngine.h"
#include "localization/labels/Notifications.h"
#include "model/scene/FlatContainerModels.h"
#include "viewmodels/scene/containers/ContentArithmetic.h"

namespace Zemra::Zarar::ViewModels::Collections {

const Property<std::vector<std::string>> SurfaceContentCollection::CurrentContentTypesProperty{
    {.Flags = Flag::NonPersistent}};

void SurfaceContentCollection::Describe(TypeBuilder<SurfaceContentCollection>& type) {
    type.Property("CurrentContentTypes", CurrentContentTypesProperty)
        .Member("IsUpdatingContent", &SurfaceContentCollection::IsUpdatingContent);
}

void SurfaceContentCollection::Init(Model::SurfaceContentsModel& model, Ptr<IViewModel> parent) {
    Super::Init(parent, false);
    _model = model;
    AttachCollectionModel(model.List,
                          [this](Model::SurfaceContentModel& item, IViewModel&) { return CreateContent(item); });
}

Ref<SurfaceContent> SurfaceContentCollection::CreateContent(Model::SurfaceContentModel& model) {
    const std::string typeId = model.Type.value_or("");
    if (typeId.empty()) {
        throw ElementException(this, "ContentType Id can't be null or empty.");
    }
    // Called only for its exception: an unknown id fails here, before a content is made for it.
    GetContentModel(typeId);
    return Make<SurfaceContent>(model, this);
}

std::vector<std::string> SurfaceContentCollection::GetContentTypeIds() const {
    std::vector<std::string> ids;
    for (const Ptr<SurfaceContent> content : *this) {
        ids.push_back(content->GetTypeId());
    }
    return ids;
}

ContentType& SurfaceContentCollection::GetContentModel(const std::string& id) const {
    const Ptr<ContentType> type = GetEngineRoot()->GetContentTypes()->GetValueOrDefault(id);
    if (!type) {
        throw ElementException(
            this, Helpers::Notifications::Container::Get(Helpers::ContainerNotification::ContentTypeNotExist), id);
    }
    return *type;
}

// Ids are only compared, so an id that names no type gives null, just as an absent one does.
Ptr<SurfaceContent> SurfaceContentCollection::GetContent(std::string_view contentTypeId) const {
    const auto found = std::find_if(begin(), end(),
                                    [&](Ptr<SurfaceContent> content) { return content->GetTypeId() == contentTypeId; });
    return found != end() ? *found : nullptr;
}

Ptr<SurfaceContent> SurfaceContentCollection::GetContent(const ContentType& type) const {
    const auto found =
        std::find_if(begin(), end(), [&](Ptr<SurfaceContent> content) { return content->GetActualType() == &type; });
    return found != end() ? *found : nullptr;
}

// An empty collection answers false before the id is looked up; otherwise an id that names no type
// throws.
bool SurfaceContentCollection::ContainsContent(const std::string& contentTypeId) const {
    return HasItems() && ContainsContent(GetContentModel(contentTypeId));
}

// Does not look for a content of the same type, so callers ask GetContent first; the searches
// would only ever find the earlier of two.
SurfaceContent& SurfaceContentCollection::AddNew(const std::string& contentTypeId) {
    const auto model = Make<Model::SurfaceContentModel>();
    model->Type = contentTypeId;
    const Ref<SurfaceContent> content = CreateContent(*model);
    Add(content);
    // Before activation this is left to Activate, which reaches the contents added until then.
    if (IsActive()) {
        content->Activate();
    }
    UpdateCurrentContentTypes();
    return *content;
}

void SurfaceContentCollection::OnContentChanged(SurfaceContent& content) {
    const bool isEmptied = content.GetAmount() < ContentArithmetic::Epsilon;
    // Amounts below the epsilon count as nothing, so that the remainders of rounding do not keep a
    // type listed.
    if (isEmptied) {
        content.Deactivate();
        Remove(content);
        content.Retire();
    }
    // The list of types must lose an emptied one even within a batch, since nothing catches up after it.
    if (isEmptied || !IsUpdatingContent()) {
        UpdateCurrentContentTypes();
    }
    if (!IsUpdatingContent()) {
        RaiseChanged();
    }
}

void SurfaceContentCollection::UpdateCurrentContentTypes() {
    const std::vector<std::string> ids = GetContentTypeIds();
    // The first call sets even an empty list. Later ones ignore order: {a, b} turning into {b, a}
    // notifies nobody.
    if (GetValueAnyType(CurrentContentTypesProperty).IsNull() ||
        !std::ranges::is_permutation(ids, GetCurrentContentTypes())) {
        SetCurrentContentTypes(ids);
    }
}

void SurfaceContentCollection::Activate(bool activateChildren) {
    Super::Activate(activateChildren);
    // Contents that came from the model's list have not passed through AddNew, so the ids are
    // brought up to date here.
    UpdateCurrentContentTypes();
}

void SurfaceContentCollection::Destroy() {
    RemoveAllHandlers(CurrentContentTypesProperty);
    Super::Destroy();
}

} // namespace Zemra::Zarar::ViewModels::Collections
