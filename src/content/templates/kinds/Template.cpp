/*
 * Runs a template as a routine: strips scene ids from its elements, adds its dependencies to the
 * engine, waits for loading if asked to, and then lets a subclass supply the item. A base template
 * inserts a new item, or builds it while the replaced object still stands and then swaps the two
 * at the same index. A viewable template takes its item from a one-entry list and shows it when
 * the parent is shown. Init has to come first, since the other methods read what it stores.
 */
#include "content/templates/kinds/Template.h"

#include "content/assets/IAssetLoader.h"
#include "content/documents/IQuizBlockLoader.h"
#include "content/templates/TemplateDependencyLoader.h"
#include "core/attached/AttachedProperties.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "kit/text/Text.h"
#include "model/Models.h"
#include "settings/ISetup.h"
#include "viewmodels/base/Viewable.h"
#include "viewmodels/base/collections/BaseCollection.h"

namespace Zemra::Zarar::ViewModels::Templates {

void Template::Init(Model::Templates::TemplateModel& model, IViewModel& parent) {
    _model = model;
    _parent = parent;
    _engine = parent.GetEngineRoot();
}

Routine Template::Instantiate(Ref<TemplateSettings> settings) {
    // The ids go before the loaders run, because the loaders are handed this same model.
    RemoveGameObjectIds();
    for (const auto& loader : Core::Templates::TemplateDependencyLoader::GetLoaders()) {
        loader->Load(*_engine, *_model, *settings);
    }
    if (settings->WaitForLoading) {
        _engine->GetQuizBlockLoader()->LoadQuizBlocks();
        // Checked once a frame. A failed load is rethrown out of the routine before an item is
        // made; content that is already complete costs no frame.
        while (!HasContentLoaded()) {
            if (const std::exception_ptr failure = _engine->GetQuizBlockLoader()->GetLoadingException()) {
                std::rethrow_exception(failure);
            }
            co_yield NextFrame;
        }
    }
    const Ref<Base> item = InstantiateItem(*settings);
    // Null means a template of dependencies alone: the first callback is skipped, the second still
    // runs.
    if (item) {
        settings->OnDependencyInstantiated(*item);
    }
    settings->OnInstantiationSucceeded(item);
}

/// An engine without the platform never gets an asset loader.
bool Template::HasContentLoaded() const {
    const auto assetLoader = _engine->GetAssetLoader();
    // With the platform present, a missing asset loader means not loaded yet, so the caller keeps
    // waiting.
    const bool areAssetsLoaded = assetLoader ? assetLoader->AreAllAssetsLoaded() : !_engine->IsKelvoAvailable();
    return areAssetsLoaded && _engine->GetQuizBlockLoader()->IsLoadComplete();
}

void Template::RemoveGameObjectIds() {
    RemoveGameObjectIdsIn(_model->Items);
}

void Template::RemoveGameObjectIdsIn(Ptr<Model::ElementsModel> elements) {
    if (!elements) {
        return;
    }
    for (const auto element : *elements->List) {
        RemoveGameObjectIdsOf(*element);
        // A placeholder holds its current element in a field of its own, which the walk through
        // the lists does not read.
        if (const auto placeholder = Cast<Model::PlaceholderModel>(element);
            placeholder && placeholder->CurrentElement) {
            RemoveGameObjectIdsOf(*placeholder->CurrentElement);
        }
    }
}

// Only an element with a source loses its id, but its children are visited either way.
void Template::RemoveGameObjectIdsOf(Model::ElementModel& element) {
    if (!Text::IsNullOrEmpty(element.SourceId)) {
        element.GameObjectId.reset();
    }
    RemoveGameObjectIdsIn(element.Elements);
}

void BaseTemplate::Init(Model::Templates::TemplateModel& model, IViewModel& parent, Item item) {
    Super::Init(model, parent);
    _item = std::move(item);
}

void BaseTemplate::Validate() const {
    if (!_item.BaseModel) {
        throw PlatformException("Cannot instantiate template. There is no item.");
    }
    // An absent RootObjectId counts as an empty text, so it matches only an item with an empty id.
    if (_item.BaseModel->GetId() != GetModel().RootObjectId.value_or("")) {
        throw PlatformException("Cannot instantiate template. Item Id should be equals to RootObjectId.");
    }
}

Ref<Base> BaseTemplate::InstantiateItem(TemplateSettings& settings) {
    const Ptr<Base> replaced = settings.BaseElementToReplace;
    if (!replaced) {
        const Ref<Base> item = CreateItem();
        InsertItem(*item, -1);
        return item;
    }
    // Refused before anything is touched. An object of a class derived from the item's class
    // passes.
    if (!replaced->RuntimeType().IsA(*_item.Class)) {
        throw InvalidCastException("A {0} cannot take the place of a {1}.", _item.Class->GetName(),
                                   replaced->RuntimeType().GetName());
    }
    // Has to precede creation, since an override may write the kept values into the model from
    // which the item is made.
    PreserveOriginalValue(*replaced);
    const std::string externalPath = replaced->GetExternalXmlPath();
    const Ref<Base> item = CreateInPlaceOf(*replaced);
    const int index = Remove(*replaced);
    if (!externalPath.empty() && GetEngine().GetSetup()->IsBuilderMode()) {
        Core::AttachedProperties::IsExternal.SetValue(*item, true);
        item->SetExternalXmlPath(externalPath);
    }
    InsertItem(*item, index);
    return item;
}

/// The item is made while the object that it replaces still stands, so that an item that cannot be made leaves that
/// object as the document has it. Meanwhile the object lends its id, which the item usually takes over.
Ref<Base> BaseTemplate::CreateInPlaceOf(Base& replaced) {
    const Ptr<Core::HierarchicalDictionary> scope = replaced.GetLookupToRegisterSelf();
    const std::string id = replaced.GetId();
    // Only the object's own entry is lent; an id that leads to another object stays in the scope.
    const bool isRegistered = scope && !id.empty() && scope->FindOwn(id) == &replaced;
    if (isRegistered) {
        scope->Remove(id);
    }
    try {
        return CreateItem();
    } catch (...) {
        if (isRegistered && scope->FindOwn(id) != &replaced) {
            // What the failed item registered under the id is not going anywhere.
            if (scope->ContainsOwnKey(id)) {
                scope->Remove(id);
            }
            scope->Add(id, replaced);
        }
        throw;
    }
}

/// Takes the object away, and gives the index that it had.
int BaseTemplate::Remove(Base& replaced) {
    // Read before removal: if B is replaced in A, B, C, the index is 1, and inserting at 1 puts
    // the new item between A and C again.
    const int index = _item.ParentCollection ? _item.ParentCollection->IndexOfBaseItem(replaced) : -1;
    if (const auto viewable = Cast<Viewable>(replaced); viewable && viewable->IsShown()) {
        viewable->Hide();
    }
    if (replaced.IsActive()) {
        replaced.Deactivate();
    }
    replaced.Destroy();
    if (_item.ParentCollection) {
        _item.ParentCollection->RemoveBaseItem(replaced);
    }
    return index;
}

Ref<Base> BaseTemplate::CreateItem() {
    return _item.Create(*_item.BaseModel, GetParent());
}

// Dereferences the collection, so a kind without one must override this.
void BaseTemplate::InsertItem(Base& item, int index) {
    _item.ParentCollection->InsertBaseItem(index, item);
    if (CastOrThrow<Collections::CollectionViewModel>(_item.ParentCollection).IsActive() && !item.IsActive()) {
        item.Activate();
    }
}

void ViewableTemplate::Init(Model::Templates::TemplateModel& model, Viewable& parent, Ptr<ListBase> itemModels,
                            Item item) {
    // A wrong count is only recorded here, and Validate reports it. The list fills in BaseModel
    // for a count of 1 alone.
    _itemCount = itemModels ? itemModels->GetCount() : 0;
    if (_itemCount == 1) {
        item.BaseModel = itemModels->GetValueAt(0).As<Ptr<Model::BaseModel>>();
    }
    Super::Init(model, parent, std::move(item));
}

void ViewableTemplate::Validate() const {
    if (_itemCount == 0) {
        throw PlatformException("Cannot instantiate template. There are no items.");
    }
    if (_itemCount > 1) {
        throw PlatformException("Cannot instantiate template. Multiple items are not supported.");
    }
    Super::Validate();
}

void ViewableTemplate::InsertItem(Base& item, int index) {
    // Any activation happens in the base call, so it comes before showing.
    Super::InsertItem(item, index);
    if (auto& viewable = CastOrThrow<Viewable>(item);
        CastOrThrow<Viewable>(GetParent()).IsShown() && !viewable.IsShown()) {
        viewable.Show();
    }
}

} // namespace Zemra::Zarar::ViewModels::Templates
