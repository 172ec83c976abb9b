/*
 * Entries are looked up by the key that their model returns from `GetKey`, and insertions and
 * removals are carried through to the list of models. `Init` makes an entry for each model already
 * in the list and only then attaches the list, so later insertions extend both sides. Callers may
 * pass entries or models: an entry leads to its model, and a model is wrapped in a new entry.
 */
#pragma once

#include "viewmodels/base/Base.h"

namespace Zemra::Zarar::ViewModels::Collections {

/// A plain view model that keeps one `Entry` for each keyed model of a list, and that list in step with it.
template <class Entry, class OwnModel, class EntryModel>
class KeyedModelDictionary : public Base {
    PLAIN_OBJECT(KeyedModelDictionary, Base)

public:
    void Init(OwnModel& baseModel, List<EntryModel>& modelList, Ptr<IViewModel> parent) {
        Base::Init(baseModel, parent);
        // Runs while `_list` is still null, so `Add` leaves the list alone; attached earlier, the
        // list would grow under the loop that reads it.
        AddRange(modelList);
        _list = modelList;
    }

    int GetCount() const { return _dictionary.GetCount(); }
    bool ContainsKey(std::string_view key) const { return _dictionary.Contains(key); }
    Ptr<Entry> GetValueOrDefault(std::string_view key) const { return _dictionary.GetOr(key); }
    /// Refuses a missing key.
    Entry& operator[](std::string_view key) const { return *_dictionary.At(key); }
    std::vector<std::string> GetKeys() const { return _dictionary.GetKeys(); }
    std::vector<Ref<Entry>> GetValues() const { return _dictionary.GetValues(); }
    auto begin() const { return _dictionary.begin(); }
    auto end() const { return _dictionary.end(); }

    void Add(EntryModel& model) { Add(*Make<Entry>(model, this)); }
    void Add(Entry& asset) {
        EntryModel& model = ModelOf(asset);
        const std::string key = model.GetKey();
        // Tested before anything changes, so a refused duplicate leaves the list and the
        // dictionary as they were.
        if (ContainsKey(key)) {
            throw PlatformException("Cannot insert same key to dictionary, duplicate key is '{0}'", key);
        }
        if (_list) {
            _list->Add(model);
        }
        OnAssetInserted(key, asset);
        _dictionary[key] = asset;
    }
    template <class Range>
    void AddRange(const Range& modelsOrAssets) {
        for (const auto& item : modelsOrAssets) {
            Add(*item);
        }
    }

    void Remove(Entry& asset) { Remove(ModelOf(asset)); }
    void Remove(EntryModel& model) {
        const std::string key = model.GetKey();
        _dictionary.Remove(key);
        // Takes out every model with this key, from the end, so that a removal shifts only indices
        // already visited: for keys a, b, a, removing a takes index 2, then 0.
        for (int index = _list->GetCount() - 1; index >= 0; --index) {
            if (_list->At(index)->GetKey() == key) {
                _list->RemoveAt(index);
            }
        }
    }
    void Clear() {
        _dictionary.Clear();
        _list->Clear();
    }

    /// Before the entry is stored.
    Event<std::string, Entry&> OnAssetInserted;

private:
    static EntryModel& ModelOf(const Base& asset) {
        const Ptr<EntryModel> model = Cast<EntryModel>(asset.GetModel());
        if (!model) {
            throw PlatformException("Invalid operation in dictionary, incompatible instance model is detected");
        }
        return *model;
    }

    OrderedMap<std::string, Ref<Entry>> _dictionary;
    Ref<List<EntryModel>> _list;
};

} // namespace Zemra::Zarar::ViewModels::Collections
