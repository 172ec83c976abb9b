#include "core/CoreTest.h"
#include "kit/Guid.h"
#include "kit/text/Text.h"

#include <map>
#include <random>

namespace {

using namespace Testing::StandIns;
using Testing::Owner;

constexpr int ThingCount = 10;

/// One play of a seed's random script, in an engine of its own, with the scopes and ids kept in cells or in slots.
/// It writes down all that can be seen of them: the values and whether they are inherited after each step, every
/// change that handlers hear, the ids that each scope lists, and what bindings read through them.
class Play {
public:
    explicit Play(bool areCellsAllowed) : _cells(areCellsAllowed) {
        everything = std::make_unique<DependencyObject::Handler>(
            Owner(), [this](DependencyObject& sender, const DependencyPropertyChangedEventArgs& change) {
                const std::string_view name = change.Property.GetName();
                if (name == "Lookup" || name == "LookupToRegisterSelf" || name == "Id" || name == "Parent" ||
                    name == "Any") {
                    Note(Format("{0}.{1} {2}>{3}", NameOf(sender), name, Shown(change.OldValue),
                                Shown(change.NewValue)));
                }
                // A change that one who hears every change makes again while it is told, with no handler of the
                // object's own in the way.
                if (name == "Id" && change.NewValue == Value("id4")) {
                    sender.SetValueAnyType(change.Property, "id4x");
                }
            });
        DependencyObject::AddGlobalHandler(*everything);
    }
    Play(const Play&) = delete;
    ~Play() { DependencyObject::RemoveGlobalHandler(*everything); }

    void Run(unsigned seed, int steps) {
        std::mt19937 random(seed);
        const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
        for (int index = 0; index < ThingCount; ++index) {
            // Half of them have no id of their own, and are given one.
            Ptr<Thing> parent = index > 0 && pick(2) == 0 ? things[pick(index)] : nullptr;
            things.push_back(&engine->Add(index % 2 == 0 ? "" : Format("t{0}", index), parent));
        }
        for (int step = 0; step < steps; ++step) {
            Thing& thing = *things[pick(ThingCount)];
            Thing& other = *things[pick(ThingCount)];
            const int action = pick(14);
            Note(Format("step {0}: {1} on {2}", step, action, NameOf(thing)));
            Do([&] { Act(action, thing, other, pick(5)); });
            Look();
        }
        for (const Ptr<Thing> thing : things) {
            Do([&] { thing->ResumeChangePublishing(); });
        }
        Look();
        // Letting go of everything leaves the values that a thing kept, as in a lab that ends.
        for (int index = 0; index < ThingCount; index += 3) {
            things[index]->ReleaseReferences();
        }
        Look();
        // The things let go of their scopes and each other, so that the engine's tree can go.
        for (const Ptr<Thing> thing : things) {
            thing->ReleaseReferences();
        }
        scopes.clear();
    }

    std::vector<std::string> trace;
    std::uint64_t cellsFilled = 0;

private:
    void Act(int action, Thing& thing, Thing& other, int number) {
        switch (action) {
        case 0:
            // Under another parent, never under itself or its own children.
            if (!IsWithin(other, thing)) {
                thing.MoveTo(&other);
            }
            break;
        case 1:
            thing.MoveTo(engine);
            break;
        case 2:
            if (!thing.Get(Thing::IsScopeProperty)) {
                thing.OpenScope();
            }
            break;
        case 3:
            if (thing.Get(Thing::IsScopeProperty)) {
                thing.CloseScope();
            }
            break;
        case 4:
            thing.SetId(number == 0 ? "" : Format("id{0}", number));
            break;
        case 5:
            thing.AddHandler(PropertyOf(number),
                             {Owner(), [this, &thing](const Value& oldValue, const Value& newValue) {
                                  Note(Format("{0} heard {1}>{2}", NameOf(thing), Shown(oldValue), Shown(newValue)));
                              }});
            break;
        case 6:
            thing.RemoveAllHandlers(PropertyOf(number));
            break;
        case 7:
            thing.PauseChangePublishing();
            break;
        case 8:
            thing.ResumeChangePublishing();
            break;
        case 9:
            thing.SetValueFromString(Thing::AnyProperty, Format("{{Binding Id, ElementId={0}}}", IdOf(other)));
            break;
        case 10:
            thing.InvokePropertyChangedHandlersOnce(PropertyOf(number));
            break;
        case 11:
            // A handler that gives the id a further one while its change is being told.
            thing.AddHandler(DependencyObject::IdProperty, {Owner(), [&thing](const Value&, const Value& newValue) {
                                                                const std::string& id = newValue.GetText();
                                                                if (id.starts_with("id") && !id.ends_with("x")) {
                                                                    thing.SetId(id + "x");
                                                                }
                                                            }});
            break;
        case 12: {
            // Under a parent that then goes: the thing's parent reads as nothing from then on, and the thing takes
            // its scopes from nowhere until it moves again.
            Ref<Thing> passing = Make<Thing>(*Make<ThingModel>(), Ptr<Thing>(engine));
            thing.MoveTo(passing);
            Look();
            passing->ReleaseReferences();
            passing = nullptr;
            FreeUnreferencedObjects();
            break;
        }
        default:
            if (number % 2 == 0) {
                thing.ClearLocalValue(DependencyObject::LookupProperty);
            } else {
                thing.ClearLocalValue(DependencyObject::IdProperty);
            }
            break;
        }
    }

    static const DependencyProperty& PropertyOf(int number) {
        switch (number % 4) {
        case 0:
            return DependencyObject::LookupProperty;
        case 1:
            return DependencyObject::LookupToRegisterSelfProperty;
        case 2:
            return DependencyObject::IdProperty;
        default:
            return Thing::ParentProperty;
        }
    }

    static bool IsWithin(Thing& thing, const Thing& ancestor) {
        for (Ptr<Thing> at = &thing; at; at = at->Get(Thing::ParentProperty)) {
            if (at == &ancestor) {
                return true;
            }
        }
        return false;
    }

    /// The thing's id as a binding names it.
    static std::string IdOf(const Thing& thing) { return thing.GetId(); }

    /// Things, scopes and generated ids by the order in which the play met them, which is the same in both plays.
    std::string NameOf(const DependencyObject& object) {
        for (int index = 0; index < ThingCount && index < std::ssize(things); ++index) {
            if (things[index] == &object) {
                return Format("T{0}", index);
            }
        }
        return &object == engine.Get() ? "E" : "?";
    }

    std::string Shown(const Value& value) {
        if (const auto scope = Cast<HierarchicalDictionary>(value)) {
            const auto found =
                std::ranges::find(scopes, scope.Get(), [](const auto& named) { return named.first.Get(); });
            if (found != scopes.end()) {
                return found->second;
            }
            // Kept, so that no later scope takes the same place and the same name.
            scopes.emplace_back(scope, Format("S{0}", scopes.size()));
            return scopes.back().second;
        }
        if (const auto thing = Cast<DependencyObject>(value)) {
            return NameOf(*thing);
        }
        if (value.IsText() && value.GetText().size() == 36) {
            const auto [found, isNew] = guids.try_emplace(value.GetText(), Format("G{0}", guids.size()));
            return found->second;
        }
        return ToText(value);
    }

    void Look() {
        std::string line;
        for (const Ptr<Thing> thing : things) {
            line += Format(
                "{0}[{1} {2}{3} {4}{5} {6}{7} any={8} in={9}] ", NameOf(*thing), Shown(thing->GetId()),
                Shown(thing->GetLookup()), thing->IsPropertyValueInherited(DependencyObject::LookupProperty) ? "^" : "",
                Shown(thing->GetLookupToRegisterSelf()),
                thing->IsPropertyValueInherited(DependencyObject::LookupToRegisterSelfProperty) ? "^" : "",
                thing->IsPropertyValueInherited(DependencyObject::IdProperty) ? "^" : "", thing->Refusals.size(),
                Shown(thing->Get(Thing::AnyProperty)), Shown(thing->GetValueAnyType(Thing::ParentProperty)));
        }
        Note(line);
        for (const auto& [scope, name] : scopes) {
            std::string listed;
            for (const Ptr<DependencyObject> object : scope->GetValues()) {
                listed += (object ? NameOf(*object) : "-") + " ";
            }
            Note(name + " lists " + listed);
        }
    }

    void Do(const std::function<void()>& action) {
        try {
            action();
        } catch (const std::exception& exception) {
            Note("failed: " + WithGuidsNamed(Text::Replace(exception.what(), "\n", " ")));
        }
    }

    void Note(const std::string& text) { trace.push_back(text); }

    /// A message with each generated id in it named as `Shown` names it.
    std::string WithGuidsNamed(std::string text) {
        for (std::size_t at = 0; at + 36 <= text.size(); ++at) {
            if (Guid::TryParse(text.substr(at, 36)) && text[at + 8] == '-') {
                text.replace(at, 36, Shown(Value(text.substr(at, 36))));
            }
        }
        return text;
    }

    /// Switched before the engine is made, and back once the play is over.
    struct CellSwitch {
        explicit CellSwitch(bool areAllowed) { DependencyObject::SetCellsAllowed(areAllowed); }
        CellSwitch(const CellSwitch&) = delete;
        ~CellSwitch() { DependencyObject::SetCellsAllowed(true); }
    } _cells;
    Ref<Engine> engine = Make<Engine>();
    std::vector<Ptr<Thing>> things;
    std::unique_ptr<DependencyObject::Handler> everything;
    std::vector<std::pair<Ref<HierarchicalDictionary>, std::string>> scopes;
    std::map<std::string, std::string> guids;
};

} // namespace

/// The scopes, ids and parents of most objects lie in cells of a word, and in slots where they are followed, fed by an
/// expression or still being published; a random script of moves, parents that go, scopes opened and closed, ids given
/// and taken, handlers, pauses, bindings through the ids and an end reads and publishes the same with cells as without.
TEST(ScopesAndIdsTest, ReadAndPublishTheSameWhereverTheObjectKeepsThemHoweverTheyChange) {
    for (const unsigned seed : {1U, 2U, 3U, 4U, 5U, 6U}) {
        const std::uint64_t filledBefore = DependencyObject::GetValuesPutInCells();
        std::vector<std::string> withCells;
        {
            Play play(true);
            play.Run(seed, 300);
            withCells = play.trace;
        }
        // The script does put values in cells, and takes them out again.
        EXPECT_GT(DependencyObject::GetValuesPutInCells(), filledBefore + 20) << "seed " << seed;
        const std::uint64_t filledWith = DependencyObject::GetValuesPutInCells();
        std::vector<std::string> withSlots;
        {
            Play play(false);
            play.Run(seed, 300);
            withSlots = play.trace;
        }
        EXPECT_EQ(DependencyObject::GetValuesPutInCells(), filledWith) << "seed " << seed;
        // Line by line first, so that a failure shows where the plays part.
        for (std::size_t line = 0; line < std::min(withCells.size(), withSlots.size()); ++line) {
            ASSERT_EQ(withCells[line], withSlots[line]) << "seed " << seed << ", line " << line;
        }
        ASSERT_EQ(withCells.size(), withSlots.size()) << "seed " << seed;
        FreeUnreferencedObjects();
    }
}

/// A parent in a cell holds its object weakly, as a slot does: it reads as the parent while the parent is there and as
/// nothing once it has gone, and a handler that comes later hears the next move from nothing.
TEST(ScopesAndIdsTest, AParentInACellReadsAsNothingOnceItGoes) {
    const Ref<Engine> engine = Make<Engine>();
    Thing& thing = engine->Add("t");
    {
        const Ref<Thing> passing = Make<Thing>(*Make<ThingModel>(), Ptr<Thing>(engine));
        const std::uint64_t filledBefore = DependencyObject::GetValuesPutInCells();
        thing.MoveTo(passing);
        EXPECT_GT(DependencyObject::GetValuesPutInCells(), filledBefore);
        EXPECT_EQ(thing.Get(Thing::ParentProperty), passing);
        passing->ReleaseReferences();
    }
    FreeUnreferencedObjects();
    EXPECT_EQ(thing.Get(Thing::ParentProperty), nullptr);
    EXPECT_EQ(thing.GetValueAnyType(Thing::ParentProperty), Value());
    std::vector<std::string> heard;
    thing.AddHandler(Thing::ParentProperty, {Owner(), [&](const Value& oldValue, const Value& newValue) {
                                                 heard.push_back(Format("{0}>{1}", oldValue.IsNull() ? "-" : "?",
                                                                        newValue.GetObject() == engine ? "E" : "?"));
                                             }});
    thing.MoveTo(engine);
    EXPECT_EQ(heard, std::vector<std::string>{"->E"});
    EXPECT_EQ(thing.Get(Thing::ParentProperty), engine);
    for (const Ptr<Thing> child : engine->Children) {
        child->ReleaseReferences();
    }
}

/// A scope keeps its ids in the order they came, each under the object that holds it until the object goes: an id
/// held by an object that is still there is refused and changes nothing, one whose object has gone is taken by the
/// new object and goes to the end, and each id taken is told to those who follow it. Played at random against a plain
/// list, with enough ids taken back for the table to be compacted on the way.
TEST(ScopesAndIdsTest, AScopeTakesAnIdUnlessAnObjectThatIsStillThereHoldsItHoweverIdsComeAndGo) {
    for (const auto [seed, keyCount] : {std::pair{1u, 3}, {2u, 20}, {3u, 90}, {4u, 300}}) {
        SCOPED_TRACE(Format("seed {0}, {1} ids", seed, keyCount));
        std::mt19937 random(seed);
        const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
        const Ref<Engine> engine = Make<Engine>();
        const Ref<HierarchicalDictionary> scope = Make<HierarchicalDictionary>();
        std::vector<Ref<Thing>> things;
        // What the scope should hold, in order: each id with the object that took it, null once that has gone.
        std::vector<std::pair<std::string, Weak<Thing>>> expected;
        std::map<std::string, int> heard;
        std::map<std::string, int> told;
        const auto keyOf = [](int number) { return Format("id{0}", number); };
        for (int number = 0; number < keyCount; ++number) {
            scope->Subscribe(keyOf(number), {Owner(), [&heard, key = keyOf(number)] { ++heard[key]; }});
        }
        scope->ItemAddedToSelfOrChild += {Owner(), [&](const std::string& key, DependencyObject&) { ++told[key]; }};
        const auto held = [&](const std::string& key) {
            return std::ranges::find(expected, key, &std::pair<std::string, Weak<Thing>>::first);
        };
        std::map<std::string, int> expectedHeard;
        for (int step = 0; step < 12 * keyCount + 30; ++step) {
            const std::string key = keyOf(pick(keyCount));
            const int action = step < keyCount ? 0 : pick(8);
            if (action <= 3) {
                // Taken by a new object, or by one that holds other ids already.
                if (things.empty() || pick(2) == 0) {
                    things.push_back(Make<Thing>(*Make<ThingModel>(), Ptr<Thing>(engine)));
                }
                Thing& thing = *things[pick(static_cast<int>(things.size()))];
                const auto place = held(key);
                const bool isFree = place == expected.end() || !place->second;
                bool isTaken = false;
                if (action == 0) {
                    try {
                        scope->Add(key, thing);
                        isTaken = true;
                    } catch (const ArgumentException& exception) {
                        EXPECT_EQ(exception.GetMessage(),
                                  "An item with the same key has already been added. Key: " + key);
                    }
                } else {
                    isTaken = scope->AddUnlessHeld(Value(key), thing);
                }
                ASSERT_EQ(isTaken, isFree) << "step " << step << ": " << key;
                if (isTaken) {
                    if (place != expected.end()) {
                        expected.erase(place);
                    }
                    expected.emplace_back(key, &thing);
                    ++expectedHeard[key];
                }
            } else if (action <= 5) {
                const auto place = held(key);
                scope->Remove(key);
                if (place != expected.end()) {
                    expected.erase(place);
                    ++expectedHeard[key];
                }
            } else if (!things.empty()) {
                // An object goes, and leaves its ids' places as they are.
                const auto gone = things.begin() + pick(static_cast<int>(things.size()));
                (*gone)->ReleaseReferences();
                things.erase(gone);
                FreeUnreferencedObjects();
            }
            std::vector<Ptr<DependencyObject>> live;
            for (const auto& [id, thing] : expected) {
                if (thing) {
                    live.emplace_back(thing.Get());
                }
            }
            ASSERT_EQ(scope->GetValues(), live) << "step " << step;
            for (int number = 0; number < keyCount; ++number) {
                const auto place = held(keyOf(number));
                ASSERT_EQ(scope->FindOwn(keyOf(number)),
                          place == expected.end() ? nullptr : Ptr<DependencyObject>(place->second.Get()))
                    << "step " << step << ": " << keyOf(number);
            }
        }
        EXPECT_EQ(heard, expectedHeard);
        for (const auto& [key, count] : told) {
            EXPECT_LE(count, expectedHeard[key]) << key;
        }
        for (const auto& [key, count] : expectedHeard) {
            EXPECT_GT(told[key], 0) << key;
        }
        for (const Ref<Thing>& thing : things) {
            thing->ReleaseReferences();
        }
        engine->ReleaseReferences();
    }
}
