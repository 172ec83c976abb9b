/*
 * Mirrors persistent values between the storages and the `Attached` text of a view model. On
 * reading, the text is split into entries, and each is matched by name to a registered storage,
 * parsed by its type and set there. On writing, a storage that was set or cleared calls back here,
 * and the whole text is rebuilt if its entry changed. The two paths meet, since a value set while
 * reading also calls the writing side.
 */
#include "core/attached/PersistentAttachedProperties.h"

#include "core/attached/AttachedProperties.h"
#include "core/attached/AttachedValues.h"
#include "foundation/values/ParsingHelper.h"
#include "kit/text/Text.h"

#include <algorithm>

namespace Zemra::Zarar::Core::AttachedPropertyStorages::PersistentAttachedProperties {

namespace {

struct Registry {
    // The registry holds plain pointers, so a registered storage must outlive its use here.
    std::vector<const AttachedPropertyStorageBase*> Storages{&AttachedProperties::StateManager::ElementId,
                                                             &AttachedProperties::StateManager::StateGroup,
                                                             &AttachedProperties::StateManager::ActiveWhenInState};
};

const AttachedPropertyStorageBase* FindStorage(const std::string& name) {
    const auto& storages = Global<Registry>().Storages;
    const auto storage = std::ranges::find(storages, name, &AttachedPropertyStorageBase::GetName);
    return storage == storages.end() ? nullptr : *storage;
}

void ReadEntry(DependencyObject& viewModel, const std::string& entry) {
    const std::vector<std::string> pieces = Text::Split(entry, '=', Text::SplitOptions::RemoveEmpty);
    // Empty pieces are dropped by the split, so "StateManager.ElementId=" gives one piece and is
    // refused, as is an entry whose value has a further "=" with text after it.
    if (pieces.size() != 2) {
        throw PlatformException("{0} has invalid attached property format: {1} (should be name=value)",
                                viewModel.ToString(), entry);
    }
    const std::string name = Text::Trim(pieces[0]);
    const AttachedPropertyStorageBase* storage = FindStorage(name);
    if (!storage) {
        throw PlatformException("Can't find attached property storage {0} for {1}", name, viewModel.ToString());
    }
    AttachedValues& attached = AttachedValues::Of(viewModel);
    if (attached.FindText(name)) {
        throw ArgumentException("An item with the same key has already been added. Key: {0}", name);
    }
    // The text goes in before the value. Setting the value leads to `AddOrUpdateAttachedProperty`,
    // which then finds an equal text and leaves `Attached` alone.
    attached.SetText(name, pieces[1]);
    storage->SetValueAnyType(viewModel, Helpers::ParsingHelper::Parse(pieces[1], storage->GetValueType()));
}

void UpdateAttached(DependencyObject& viewModel) {
    AttachedValues::WriteAttachedText(viewModel, AttachedValues::Of(viewModel).JoinTexts());
}

} // namespace

void Initialize() {
    Global<Registry>();
}

void RegisterStorage(const AttachedPropertyStorageBase& storage) {
    if (FindStorage(storage.GetName())) {
        throw PlatformException("AttachedPropertyStorage {0} already exists", storage.GetName());
    }
    Global<Registry>().Storages.push_back(&storage);
}

void Clear() {
    Global<Registry>().Storages.clear();
}

void InitializeAttachedProperties(DependencyObject& viewModel) {
    const std::string text = AttachedValues::ReadAttachedText(viewModel);
    if (text.empty()) {
        return;
    }
    // Without this, applying the text a second time would fail in `ReadEntry` on the names kept
    // from the first.
    AttachedValues::Of(viewModel).ClearTexts();
    for (const std::string& entry : Text::Split(text, ';', Text::SplitOptions::RemoveEmpty)) {
        ReadEntry(viewModel, entry);
    }
}

void AddOrUpdateAttachedProperty(const std::string& storageName, DependencyObject& viewModel) {
    const AttachedPropertyStorageBase* storage = FindStorage(storageName);
    if (!storage) {
        throw PlatformException("Can't find attached property storage {0}", storageName);
    }
    const std::string text = ToText(storage->GetValueAnyType(viewModel));
    // Only the text entry goes; the value itself stays with the view model and can still be read.
    if (text.empty()) {
        RemoveAttachedProperty(storageName, viewModel);
        return;
    }
    AttachedValues& attached = AttachedValues::Of(viewModel);
    // An unchanged text is not written again, so setting an equal value does not touch the
    // `Attached` property.
    if (const std::string* present = attached.FindText(storageName); !present || *present != text) {
        attached.SetText(storageName, text);
        UpdateAttached(viewModel);
    }
}

void RemoveAttachedProperty(const std::string& storageName, DependencyObject& viewModel) {
    if (AttachedValues::Of(viewModel).RemoveText(storageName)) {
        UpdateAttached(viewModel);
    }
}

} // namespace Zemra::Zarar::Core::AttachedPropertyStorages::PersistentAttachedProperties
