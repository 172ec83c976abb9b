#include "core/StandIns.h"

#include <cstdint>
#include <iostream>

// Any text given to a property, as an expression or a plain value, is either taken or refused with an exception,
// and the objects it named can still be torn down.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Testing::StandIns;
    // What the log says of refused input would only slow the search.
    std::cout.rdbuf(nullptr);
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        const auto engine = Make<Engine>();
        Thing& source = engine->Add("Source");
        Thing& thing = engine->Add("Thing");
        thing.SetDataContext(source);
        for (const DependencyProperty* property : std::initializer_list<const DependencyProperty*>{
                 &Thing::VolumeProperty, &Thing::AnyProperty, &Thing::TagsProperty}) {
            try {
                thing.SetValueFromString(*property, text);
                source.Set(Thing::VolumeProperty, 2.0);
                source.Set(Thing::CountProperty, 3);
            } catch (const Exception&) { // NOLINT(bugprone-empty-catch): a refusal is a right answer
            }
        }
        for (const Ref<Thing>& child : std::exchange(engine->Children, {})) {
            child->MoveTo(nullptr);
        }
    }
    FreeUnreferencedObjects();
    return 0;
}
