#include "core/CoreTest.h"

#include <random>

namespace Testing::StandIns {
namespace {

/// More properties than codes of half a byte can number slots for, of every kind that a property is held as: numbers
/// in slots, truth values held as bits while nothing follows them, a number made when first needed and a partner held
/// weakly.
class Console : public Holder {
    OBJECT(Console, Holder)

public:
    static constexpr std::size_t DialCount = 18;
    static const std::array<Property<double>, DialCount> DialProperties;
    static const Property<bool> OnProperty;
    static const Property<bool> OffProperty;
};

const std::array<Property<double>, Console::DialCount> Console::DialProperties = MakeDials<Console::DialCount>();
const Property<bool> Console::OnProperty{{.Flags = Flag::NonPersistent}};
const Property<bool> Console::OffProperty{{.Default = true, .Flags = Flag::NonPersistent}};

void Console::Describe(TypeBuilder<Console>& type) {
    DescribeDials(type, DialProperties);
    type.Property("On", OnProperty).Property("Off", OffProperty);
}

using SlotCodesTest = CoreTest;

// An object numbers its slots in half a byte each until it has more slots than that can number, and then in a byte
// each; an object whose class has come to need many numbers them in bytes from the start. Two sets of consoles play
// the same random script, one numbered the usual way and one in bytes from the start: values given, cleared and
// bound to another console's, handlers that come and go, truth values that lose and regain their slots, values made
// when first needed, partners that go. After every step each console must read, and its handlers must have heard,
// what its twin reads and heard.
TEST_F(SlotCodesTest, SlotsNumberedInHalfBytesHoldAndTellWhatSlotsNumberedInBytesDo) {
    constexpr std::size_t ConsoleCount = 4;
    const auto& dials = Console::DialProperties;
    for (const unsigned seed : {1U, 2U, 3U, 4U, 5U, 6U}) {
        SCOPED_TRACE(seed);
        struct Side {
            std::vector<Ref<Console>> Consoles;
            std::vector<Ref<Console>> Spares;
            std::vector<std::string> Log;
            std::vector<std::vector<DependencyObject::Handler>> Handlers;
            /// What each console's value made when first needed reads as, however long it waits.
            std::vector<double> Made;
        };
        std::array<Side, 2> sides;
        for (std::size_t number = 0; number < sides.size(); ++number) {
            Side& side = sides[number];
            DependencyObject::SetNarrowCodesAllowed(number == 0);
            for (std::size_t index = 0; index < ConsoleCount; ++index) {
                side.Consoles.push_back(Make<Console>());
                side.Consoles.back()->MadeValue = 1.5 + static_cast<double>(index);
                side.Made.push_back(index % 2 == 0 ? 1.5 + static_cast<double>(index) : 0.0);
                if (index % 2 == 0) {
                    side.Consoles.back()->MakeValueWhenNeeded(Console::MadeProperty, false);
                }
                // Held as bits while nothing follows them, before any slot is made.
                side.Consoles.back()->Set(Console::OnProperty, true);
                side.Consoles.back()->Set(Console::OffProperty, false);
            }
            for (int spare = 0; spare < 3; ++spare) {
                side.Spares.push_back(Make<Console>());
            }
            side.Handlers.resize(ConsoleCount);
        }
        DependencyObject::SetNarrowCodesAllowed(true);

        std::mt19937 random(seed);
        const auto below = [&](std::size_t count) {
            return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
        };
        const auto properties = [&](std::size_t which) -> const DependencyProperty& {
            if (which < dials.size()) {
                return dials[which];
            }
            const std::array<const DependencyProperty*, 3> others{&Console::OnProperty, &Console::OffProperty,
                                                                  &Console::MadeProperty};
            return *others[which - dials.size()];
        };
        const std::size_t propertyCount = dials.size() + 3;
        // What is still to be made is read only by the steps that read it, so that it may wait with handlers on it.
        const auto readAll = [&](const Side& side) {
            std::string read;
            for (const Ref<Console>& console : side.Consoles) {
                for (std::size_t which = 0; which + 1 < propertyCount; ++which) {
                    read += ToText(console->GetValueAnyType(properties(which))) + ",";
                }
                read += console->Get(Console::PartnerProperty) ? "p;" : "-;";
            }
            return read;
        };
        for (int step = 0; step < 600; ++step) {
            SCOPED_TRACE(step);
            const std::size_t number = below(ConsoleCount);
            const std::size_t which = below(propertyCount);
            const std::size_t operation = below(9);
            const std::size_t choice = below(1000);
            const std::size_t other = below(ConsoleCount);
            for (Side& side : sides) {
                Console& console = *side.Consoles[number];
                const DependencyProperty& property = properties(which);
                const bool isTruth = which == dials.size() || which == dials.size() + 1;
                switch (operation) {
                case 0:
                case 1:
                    console.SetValueAnyType(property,
                                            isTruth ? Value(choice % 2 == 0) : Value(static_cast<double>(choice % 5)));
                    if (&property == &Console::MadeProperty) {
                        side.Made[number] = static_cast<double>(choice % 5);
                    }
                    break;
                case 2:
                    console.ClearLocalValue(property);
                    if (&property == &Console::MadeProperty) {
                        side.Made[number] = 0;
                    }
                    break;
                case 3: {
                    const std::string name = Format("{0}.{1}", number, property.GetName());
                    const DependencyObject::Handler handler{
                        Owner(), [&side, name](const Value& before, const Value& after) {
                            side.Log.push_back(Format("{0}:{1}>{2}", name, ToText(before), ToText(after)));
                        }};
                    console.AddHandler(property, handler);
                    side.Handlers[number].push_back(handler);
                    break;
                }
                case 4:
                    // The handlers that the console was given go, in the order in which they came.
                    for (const DependencyObject::Handler& handler : side.Handlers[number]) {
                        for (std::size_t index = 0; index < propertyCount; ++index) {
                            console.RemoveHandler(properties(index), handler);
                        }
                    }
                    side.Handlers[number].clear();
                    break;
                case 5:
                    if (other != number && which < dials.size()) {
                        console.AddMarkupExtension(
                            property, Create(side.Consoles[other],
                                             Format("{{Binding Dial{0}}}", (which + choice) % dials.size())));
                    }
                    break;
                case 6:
                    if (choice % 4 == 0 && !side.Spares.empty()) {
                        side.Spares.pop_back();
                        FreeUnreferencedObjects();
                    } else {
                        const std::size_t target = choice % (side.Spares.size() + 1);
                        console.Set(Console::PartnerProperty,
                                    target < side.Spares.size() ? Ptr<DependencyObject>(side.Spares[target]) : nullptr);
                    }
                    break;
                case 7:
                    if (choice % 4 == 0) {
                        ASSERT_EQ(console.Get(Console::MadeProperty), side.Made[number]) << number;
                    } else {
                        console.Set(choice % 2 == 0 ? Console::OnProperty : Console::OffProperty, choice % 4 == 1);
                    }
                    break;
                default:
                    console.InvokePropertyChangedHandlersOnce(property);
                    break;
                }
            }
            ASSERT_EQ(sides[0].Log, sides[1].Log);
            ASSERT_EQ(readAll(sides[0]), readAll(sides[1]));
        }
    }
}

} // namespace
} // namespace Testing::StandIns
