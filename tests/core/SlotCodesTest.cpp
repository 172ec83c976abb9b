#include "core/CoreTest.h"
#include "support/HeapInUse.h"

#include <functional>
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

/// Has the `number`th object of a side log each change of the property as "number.Name:old>new", and keeps the
/// handler so that it can be removed.
void AddLoggingHandler(DependencyObject& object, std::size_t number, const DependencyProperty& property,
                       std::vector<std::string>& log, std::vector<DependencyObject::Handler>& kept) {
    const DependencyObject::Handler handler{
        Owner(), [&log, name = Format("{0}.{1}", number, property.GetName())](const Value& before, const Value& after) {
            log.push_back(Format("{0}:{1}>{2}", name, ToText(before), ToText(after)));
        }};
    object.AddHandler(property, handler);
    kept.push_back(handler);
}

/// Removes the handlers kept, in the order in which they came, from each of the properties.
void RemoveKeptHandlers(DependencyObject& object, std::vector<DependencyObject::Handler>& kept,
                        std::size_t propertyCount,
                        const std::function<const DependencyProperty&(std::size_t)>& properties) {
    for (const DependencyObject::Handler& handler : kept) {
        for (std::size_t index = 0; index < propertyCount; ++index) {
            object.RemoveHandler(properties(index), handler);
        }
    }
    kept.clear();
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
                case 3:
                    AddLoggingHandler(console, number, property, side.Log, side.Handlers[number]);
                    break;
                case 4:
                    // The handlers that the console was given go, in the order in which they came.
                    RemoveKeptHandlers(console, side.Handlers[number], propertyCount, properties);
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

/// Dials and truth values held as bits, one of which the class itself hears, and which then sets a dial and the other
/// truth value: their slots come and go in the middle of each other's stores.
class Lamp : public Holder {
    OBJECT(Lamp, Holder)

public:
    static constexpr std::size_t DialCount = 8;
    static const std::array<Property<double>, DialCount> DialProperties;
    static const Property<bool> LitProperty;
    static const Property<bool> WarmProperty;

    /// What the class's own hearing of `Lit` does: 0 nothing, 1 sets the last dial, 2 sets `Warm`, 3 both.
    int OnLit = 0;
    std::vector<std::string>* Log = nullptr;

private:
    void LitChanged() {
        if (Log) {
            Log->push_back(Format("class heard Lit {0} with Warm {1}", Get(LitProperty), Get(WarmProperty)));
        }
        if (OnLit & 1) {
            Set(DialProperties.back(), Get(DialProperties.back()) + 1);
        }
        if (OnLit & 2) {
            Set(WarmProperty, !Get(WarmProperty));
        }
    }
};

const std::array<Property<double>, Lamp::DialCount> Lamp::DialProperties = MakeDials<Lamp::DialCount>();
const Property<bool> Lamp::LitProperty{{.Flags = Flag::NonPersistent, .Changed = &Lamp::LitChanged}};
const Property<bool> Lamp::WarmProperty{{.Flags = Flag::NonPersistent}};

void Lamp::Describe(TypeBuilder<Lamp>& type) {
    DescribeDials(type, DialProperties);
    type.Property("Lit", LitProperty).Property("Warm", WarmProperty);
}

// Each of these classes learns on its own how much room its objects take.
#define LAMP_OF_ITS_OWN(Name)  \
    class Name : public Lamp { \
        OBJECT(Name, Lamp)     \
    };                         \
    void Name::Describe(TypeBuilder<Name>& /*type*/) {}
LAMP_OF_ITS_OWN(LampLitFirst)
LAMP_OF_ITS_OWN(LampLitBetween)
LAMP_OF_ITS_OWN(LampLitLast)
LAMP_OF_ITS_OWN(LampLitTwice)
LAMP_OF_ITS_OWN(LampNeverLit)
LAMP_OF_ITS_OWN(TightLamp1)
LAMP_OF_ITS_OWN(TightLamp2)
LAMP_OF_ITS_OWN(TightLamp3)
LAMP_OF_ITS_OWN(TightLamp4)
LAMP_OF_ITS_OWN(TightLamp5)
LAMP_OF_ITS_OWN(TightLamp6)
LAMP_OF_ITS_OWN(RoomyLamp)
#undef LAMP_OF_ITS_OWN

/// Lamps made all at once and then given their dials and lit in turns, as a lab makes its view models and then loads,
/// activates and shows them: the bytes that each keeps, in a first lab and in a second one whose class has learned
/// from the first.
template <class T>
std::array<double, 2> BytesForEachLampLitAt(int litAt, std::size_t dials) {
    constexpr int Count = 1000;
    std::array<double, 2> bytes{};
    for (double& each : bytes) {
        std::vector<Ref<T>> lamps;
        lamps.reserve(Count);
        const std::size_t before = HeapInUse();
        for (int index = 0; index < Count; ++index) {
            lamps.push_back(Make<T>());
        }
        for (int turn = 0; turn < 3; ++turn) {
            for (Ref<T>& lamp : lamps) {
                for (std::size_t dial = turn * dials / 2; turn < 2 && dial < (turn + 1) * dials / 2; ++dial) {
                    lamp->Set(Lamp::DialProperties[dial], 1.0 + static_cast<double>(dial));
                }
                if (turn == litAt || (litAt == 3 && turn != 1)) {
                    lamp->Set(Lamp::LitProperty, true);
                    if (litAt == 3) {
                        lamp->Set(Lamp::WarmProperty, true);
                    }
                }
            }
        }
        each = static_cast<double>(HeapInUse() - before) / Count;
        for (const Ref<T>& lamp : lamps) {
            EXPECT_EQ(lamp->Get(Lamp::LitProperty), litAt >= 0);
            EXPECT_EQ(lamp->Get(Lamp::WarmProperty), litAt == 3);
            for (std::size_t dial = 0; dial < Lamp::DialCount; ++dial) {
                EXPECT_EQ(lamp->Get(Lamp::DialProperties[dial]), dial < dials ? 1.0 + static_cast<double>(dial) : 0.0);
            }
        }
    }
    return bytes;
}

// A truth value that leaves its default takes a slot while it is stored and told, and is then held as a bit. Where
// its object had no room, that slot's room stayed with the object, and every later object of its class took room
// for it too: forty bytes an object that no property ever held. Lit before, between or after the dials are given, or
// lit and warmed at two turns, a lamp keeps what one never lit keeps.
TEST_F(SlotCodesTest, ATruthValueHeldAsABitLeavesNoRoomInTheObjectsOfItsClass) {
    constexpr std::size_t Dials = 3;
    const std::array<double, 2> never = BytesForEachLampLitAt<LampNeverLit>(-1, Dials);
    const std::vector<std::pair<const char*, std::array<double, 2>>> lit = {
        {"lit first", BytesForEachLampLitAt<LampLitFirst>(0, Dials)},
        {"lit between", BytesForEachLampLitAt<LampLitBetween>(1, Dials)},
        {"lit last", BytesForEachLampLitAt<LampLitLast>(2, Dials)},
        {"lit and warmed at two turns", BytesForEachLampLitAt<LampLitTwice>(3, Dials)},
    };
    for (const auto& [how, bytes] : lit) {
        for (std::size_t lab = 0; lab < bytes.size(); ++lab) {
            EXPECT_LE(bytes[lab], never[lab] + 4) << how << ", lab " << lab + 1 << " against " << never[lab];
        }
    }
}

// Lamps of a class that has learned to take room for every property, and lamps of one that takes room for one slot
// and grows a slot at a time, play the same random script: dials given and cleared, truth values lit, put out and
// cleared, the class's own hearing of `Lit` setting a dial and `Warm` in the middle of `Lit`'s store, handlers that
// come and go. Where a tight lamp has no room, a truth value's slot comes and goes in a block of its own, or stays
// where something came after it; after every step each lamp reads, and its handlers and class have heard, what its
// roomy twin reads and heard.
TEST_F(SlotCodesTest, TruthValuesStoredWhereThereIsNoRoomReadAndTellWhatTheyDoWhereThereIsRoom) {
    {
        // The roomy class learns to take room for all of its properties.
        const auto first = Make<RoomyLamp>();
        for (std::size_t dial = 0; dial < Lamp::DialCount; ++dial) {
            first->Set(Lamp::DialProperties[dial], 1);
        }
        first->Set(Lamp::LitProperty, true);
        first->AddHandler(Lamp::LitProperty, {Owner(), [](const Value&, const Value&) {}});
        first->Set(Lamp::WarmProperty, true);
        first->AddHandler(Lamp::WarmProperty, {Owner(), [](const Value&, const Value&) {}});
        first->Set(Lamp::MadeProperty, 1);
    }
    constexpr std::size_t LampCount = 3;
    const auto properties = [](std::size_t which) -> const DependencyProperty& {
        if (which < Lamp::DialCount) {
            return Lamp::DialProperties[which];
        }
        return which == Lamp::DialCount ? static_cast<const DependencyProperty&>(Lamp::LitProperty)
                                        : static_cast<const DependencyProperty&>(Lamp::WarmProperty);
    };
    constexpr std::size_t PropertyCount = Lamp::DialCount + 2;
    // Each seed's tight lamps are of a class of their own, which has learned nothing yet.
    const auto play = [&]<class TightLamp>(unsigned seed) {
        SCOPED_TRACE(seed);
        struct Side {
            std::vector<Ref<Lamp>> Lamps;
            std::vector<std::string> Log;
            std::vector<std::vector<DependencyObject::Handler>> Handlers;
        };
        std::array<Side, 2> sides;
        for (std::size_t index = 0; index < LampCount; ++index) {
            sides[0].Lamps.push_back(Make<TightLamp>());
            sides[1].Lamps.push_back(Make<RoomyLamp>());
        }
        for (Side& side : sides) {
            side.Handlers.resize(LampCount);
            for (const Ref<Lamp>& lamp : side.Lamps) {
                lamp->Log = &side.Log;
            }
        }
        const auto readAll = [&](const Side& side) {
            std::string read;
            for (const Ref<Lamp>& lamp : side.Lamps) {
                for (std::size_t which = 0; which < PropertyCount; ++which) {
                    read += ToText(lamp->GetValueAnyType(properties(which))) + ",";
                }
                read += lamp->Get(Lamp::LitProperty) ? "L" : "-";
                read += lamp->Get(Lamp::WarmProperty) ? "W;" : "-;";
            }
            return read;
        };
        std::mt19937 random(seed);
        const auto below = [&](std::size_t count) {
            return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
        };
        for (int step = 0; step < 800; ++step) {
            SCOPED_TRACE(step);
            const std::size_t number = below(LampCount);
            // The truth values come up more often than any one dial.
            const std::size_t which = below(3) == 0 ? below(Lamp::DialCount) : Lamp::DialCount + below(2);
            const std::size_t operation = below(8);
            const std::size_t choice = below(1000);
            for (Side& side : sides) {
                Lamp& lamp = *side.Lamps[number];
                const DependencyProperty& property = properties(which);
                const bool isTruth = which >= Lamp::DialCount;
                switch (operation) {
                case 0:
                case 1:
                case 2:
                    lamp.SetValueAnyType(property,
                                         isTruth ? Value(choice % 2 == 0) : Value(static_cast<double>(choice % 4)));
                    break;
                case 3:
                    lamp.ClearLocalValue(property);
                    break;
                case 4:
                    AddLoggingHandler(lamp, number, property, side.Log, side.Handlers[number]);
                    break;
                case 5:
                    if (choice % 3 == 0) {
                        RemoveKeptHandlers(lamp, side.Handlers[number], PropertyCount, properties);
                    }
                    break;
                case 6:
                    lamp.OnLit = static_cast<int>(choice % 4);
                    break;
                default:
                    lamp.InvokePropertyChangedHandlersOnce(property);
                    break;
                }
            }
            ASSERT_EQ(sides[0].Log, sides[1].Log);
            ASSERT_EQ(readAll(sides[0]), readAll(sides[1]));
        }
    };
    play.operator()<TightLamp1>(11);
    play.operator()<TightLamp2>(12);
    play.operator()<TightLamp3>(13);
    play.operator()<TightLamp4>(14);
    play.operator()<TightLamp5>(15);
    play.operator()<TightLamp6>(16);
}

} // namespace
} // namespace Testing::StandIns
