#include "core/filters/DescendantElementsFilter.h"

#include "core/ViewModelTypes.h"
#include "core/properties/DependencyObject.h"
#include "foundation/Exceptions.h"

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters {

using ViewModelTypes::ReadMember;

namespace {

constexpr std::string_view CurrentElement = "CurrentElement";

} // namespace

/// Collects what is reached from the input, and the sources whose changes can alter that.
class DescendantElementsFilter::Walk {
public:
    void VisitItems(const std::vector<Value>& items) {
        for (const Value& item : items) {
            Reach(item);
            if (ViewModelTypes::IsA(item, ViewModelTypes::Element) && _visitedElements.insert(item).second) {
                VisitElement(item);
            }
        }
    }

    std::vector<Value> Reached;
    ValueSet Sources;

private:
    void Reach(const Value& item) {
        if (_reachedSet.insert(item).second) {
            Reached.push_back(item);
        }
    }

    void VisitElement(const Value& element) {
        if (const Value children = ReadMember(element, "Elements"); !children.IsNull()) {
            Sources.insert(children);
            VisitCollection(children);
        }
        if (!ViewModelTypes::IsA(element, ViewModelTypes::Placeholder)) {
            return;
        }
        Sources.insert(element);
        if (const Value current = ReadMember(element, CurrentElement); !current.IsNull()) {
            Reach(current);
            VisitCollection(ReadMember(current, "Elements"));
        }
    }

    void VisitCollection(const Value& collection) {
        VisitItems(TryGetItems(collection).value_or(std::vector<Value>()));
    }

    ValueSet _reachedSet;
    ValueSet _visitedElements;
};

void DescendantElementsFilter::Invoke(Ptr<IObservableCollection> inputCollection, const Value& /*parameter*/) {
    if (!inputCollection) {
        throw ArgumentNullException("inputCollection");
    }
    SetInput(inputCollection);
    Recalculate();
}

void DescendantElementsFilter::Invoke(const Value& /*parameter*/) {
    throw PlatformException("DescendantElementsFilter doesn't support parameters.");
}

void DescendantElementsFilter::Recalculate() {
    Walk walk;
    walk.VisitItems(GetInputItems());
    Watch(walk.Sources);
    GetOutput().ChangeAtOnce([&] { MatchOutputAsSet(walk.Reached); });
}

void DescendantElementsFilter::Watch(const ValueSet& sources) {
    ValueSet fresh = sources;
    for (const HeldValue& held : _watched) {
        if (const Value source = held.Get(); !source.IsNull() && fresh.erase(source) == 0) {
            SetWatched(source, false);
        }
    }
    for (const Value& source : fresh) {
        SetWatched(source, true);
    }
    _watched.assign(sources.begin(), sources.end());
}

void DescendantElementsFilter::SetWatched(const Value& source, bool isWatched) {
    if (const auto collection = Cast<IObservableCollection>(source)) {
        if (isWatched) {
            collection->Changed += {this, &DescendantElementsFilter::Recalculate};
        } else {
            collection->Changed -= {this, &DescendantElementsFilter::Recalculate};
        }
        return;
    }
    DependencyObject& placeholder = CastOrThrow<DependencyObject>(source);
    const DependencyProperty& property = placeholder.GetProperty(CurrentElement);
    if (isWatched) {
        placeholder.AddHandler(property, {this, &DescendantElementsFilter::Recalculate});
    } else {
        placeholder.RemoveHandler(property, {this, &DescendantElementsFilter::Recalculate});
    }
}

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters
