#pragma once

#include "core/StandIns.h"
#include "support/LogCapture.h"
#include "support/Testing.h"

namespace Testing::StandIns {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// An engine with an empty tree. Nothing is released by hand afterwards, so a cycle fails the test.
class CoreTest : public testing::Test {
protected:
    Thing& Add(const std::string& id = "", Ptr<Thing> parent = nullptr) { return engine->Add(id, parent); }

    Thing& AddItem(Thing& owner, const std::string& id, double volume = 0) {
        Thing& item = Add(id);
        item.Set(Thing::VolumeProperty, volume);
        owner.Items().Add(item);
        return item;
    }

    Ref<MarkupExtension> Create(const Value& source, std::string_view text) {
        return engine->Factory->Create(source, text);
    }
    Value Evaluate(std::string_view text) { return Create(engine, text)->GetValue(); }

    /// Collects the changes of a property as "old>new".
    static void Record(DependencyObject& object, const DependencyProperty& property,
                       std::vector<std::string>& changes) {
        object.AddHandler(property, {Owner(), [&changes](const Value& oldValue, const Value& newValue) {
                                         changes.push_back(Format("{0}>{1}", oldValue, newValue));
                                     }});
    }

    /// The ids of the view models in a collection, run together.
    static std::string IdsOf(const Value& collection) {
        std::string ids;
        for (const Ptr<Thing> thing : collection.As<std::vector<Ptr<Thing>>>()) {
            ids += thing->GetId();
        }
        return ids;
    }

    void Free(Thing& thing) {
        std::erase(engine->Children, &thing);
        FreeUnreferencedObjects();
    }

    LogCapture log;
    Ref<Engine> engine = Make<Engine>();
};

} // namespace Testing::StandIns
