#include "core/CoreTest.h"

#include <set>

// A change runs through objects that its handlers may let go of: the object that changed, the links of a chain of
// bindings, the objects that inherit the value, an item of a list. Whatever frees objects while the change is
// published must leave those until the publication is over, on the plain path and where a change goes from relay to
// relay; they go once it is over, and what can be seen is the same either way.

namespace Testing::StandIns {
namespace {

/// The things whose destructor has run since the last look, by id.
std::vector<std::string> freed;

/// A thing with a number that its children inherit, which tells when it is freed.
class Link : public Thing {
    OBJECT(Link, Thing)

public:
    static const Property<double> FlowProperty;

    Link() = default;
    Link(const Link&) = delete;
    ~Link() override { freed.push_back(GetId()); }
};

const Property<double> Link::FlowProperty{{.Flags = Flag::NonPersistent | Flag::Inheritable}};

void Link::Describe(TypeBuilder<Link>& type) {
    type.Property("Flow", FlowProperty);
}

/// The things of a play: the links of a chain L0 to L4, each bound to the one before, the thing that inherits from
/// L2, and an item that only a list of L0 holds, bound to L2.
enum class Part { Head, Next, Middle, Tail, Inheritor, Item };

constexpr Part parts[] = {Part::Head, Part::Next, Part::Middle, Part::Tail, Part::Inheritor, Part::Item};

/// What lets the victim go, and when: a handler of a thing added before the bindings of the next link (so it runs
/// before the change goes on) or after them (once it has been all the way down and back), a global handler that
/// hears the thing, or the thing's coerce callback, which runs before the value is stored.
enum class Moment { Before, After, Global, Coerce };

/// How the change comes to the head: a new value, or its handlers told again of the one it has.
enum class Start { Set, Told };

struct Shape {
    Part Freed;
    Part At;
    Moment When;
    Start How;
};

std::string NameOf(Part part) {
    constexpr const char* names[] = {"L0", "L1", "L2", "L4", "I", "Item"};
    return names[static_cast<int>(part)];
}

std::string NameOf(const Shape& shape) {
    constexpr const char* moments[] = {"before", "after", "global", "coerce"};
    return Format("{0} freed by {1} {2}{3}", NameOf(shape.Freed), NameOf(shape.At),
                  moments[static_cast<int>(shape.When)], shape.How == Start::Told ? " told" : "");
}

std::vector<Shape> Shapes() {
    std::vector<Shape> shapes;
    for (const Start how : {Start::Set, Start::Told}) {
        for (const Part at : parts) {
            for (const Moment when : {Moment::Before, Moment::After, Moment::Global, Moment::Coerce}) {
                // Nothing runs after the handlers of the tail, the inheritor or the item; telling stores nothing.
                const bool isLast = at == Part::Tail || at == Part::Inheritor || at == Part::Item;
                if ((when == Moment::Before && isLast) ||
                    (how == Start::Told && (at != Part::Head || when == Moment::Coerce))) {
                    continue;
                }
                for (const Part victim : parts) {
                    shapes.push_back({victim, at, when, how});
                }
            }
        }
    }
    return shapes;
}

/// One play of a shape, in an engine of its own: the head is set again and again, and one change lets the victim go
/// and frees what nothing holds any more.
class Play {
public:
    Play(const Shape& shape, bool areRelaysAllowed) : _shape(shape) {
        DependencyObject::SetRelaysAllowed(areRelaysAllowed);
        for (int link = 0; link < 5; ++link) {
            _links.push_back(&engine->Add<Link>(Format("L{0}", link)));
        }
        _inheritor = &engine->Add<Link>("I", _links[2]);
        const Ref<ThingModel> model = Make<ThingModel>();
        model->Id = "Item";
        const Ref<Link> item = Make<Link>(*model, Ptr<Thing>(engine));
        _links[0]->Items().Add(*item);
        _item = item.Get();
        for (int link = 0; link < 5; ++link) {
            if (link > 0) {
                Bind(*_links[link], Format("L{0}", link - 1));
            }
            if (link == 2) {
                Bind(*item, "L2");
            }
            if (_shape.When == Moment::Before && At().Get() == _links[link].Get()) {
                AddFreer();
            }
        }
        AddFreer();
    }

    Play(const Play&) = delete;

    ~Play() {
        if (_everything) {
            DependencyObject::RemoveGlobalHandler(*_everything);
        }
        DependencyObject::SetRelaysAllowed(true);
    }

    /// From now on the next change that the victim's freer hears lets it go.
    void Arm() { _isArmed = true; }

    /// Sets the first link that is still there, or tells its handlers again, and writes down what the things hold
    /// then and what was freed.
    void Change(double flow, Start how = Start::Set) {
        for (const Weak<Link>& link : _links) {
            if (!link) {
                continue;
            }
            if (how == Start::Told) {
                trace.push_back(Format("- {0} told", link->GetId()));
                link->InvokePropertyChangedHandlersOnce(Link::FlowProperty);
            } else {
                trace.push_back(Format("- {0} set {1}", link->GetId(), flow));
                link->Set(Link::FlowProperty, flow);
            }
            break;
        }
        if (!freed.empty()) {
            trace.push_back("freed while the change ran: " + Join(freed));
            freed.clear();
        }
        FreeUnreferencedObjects();
        if (!freed.empty()) {
            trace.push_back("freed after it: " + Join(freed));
            freed.clear();
        }
        for (const Ptr<Link> link : {_links[0].Get(), _links[1].Get(), _links[2].Get(), _links[3].Get(),
                                     _links[4].Get(), _inheritor.Get(), _item.Get()}) {
            if (link) {
                trace.push_back(Format("  {0}: {1}", link->GetId(), link->Get(Link::FlowProperty)));
            }
        }
    }

    Ref<Engine> engine = Make<Engine>();
    std::vector<std::string> trace;

private:
    static std::string Join(const std::vector<std::string>& ids) {
        std::string joined;
        for (const std::string& id : ids) {
            joined += (joined.empty() ? "" : " ") + id;
        }
        return joined;
    }

    static void Bind(Link& link, const std::string& source) {
        link.SetValueFromString(Link::FlowProperty, Format("{{Binding Flow, ElementId={0}}}", source));
    }

    Ptr<Link> Of(Part part) const {
        switch (part) {
        case Part::Head:
            return _links[0].Get();
        case Part::Next:
            return _links[1].Get();
        case Part::Middle:
            return _links[2].Get();
        case Part::Tail:
            return _links[4].Get();
        case Part::Inheritor:
            return _inheritor.Get();
        case Part::Item:
            return _item.Get();
        }
        return nullptr;
    }

    Ptr<Link> At() const { return Of(_shape.At); }

    /// The freer belongs to the victim, as a handler of a view model that removes its own owner does.
    void AddFreer() {
        if (std::exchange(_hasFreer, true)) {
            return;
        }
        Link& owner = *Of(_shape.Freed);
        switch (_shape.When) {
        case Moment::Global:
            _everything = {owner, [this](DependencyObject& sender, const DependencyPropertyChangedEventArgs&) {
                               if (&sender == At().Get()) {
                                   FreeVictim();
                               }
                           }};
            DependencyObject::AddGlobalHandler(*_everything);
            return;
        case Moment::Coerce:
            At()->AddCoerceCallback(Link::FlowProperty, {owner, [this](double oldFlow, double newFlow) {
                                                             Note("coerced", oldFlow, newFlow);
                                                             FreeVictim();
                                                             return newFlow;
                                                         }});
            return;
        case Moment::Before:
        case Moment::After:
            At()->AddHandler(Link::FlowProperty, {owner, [this](double oldFlow, double newFlow) {
                                                      Note("heard", oldFlow, newFlow);
                                                      FreeVictim();
                                                  }});
        }
    }

    void Note(const std::string& what, double oldFlow, double newFlow) {
        trace.push_back(Format("  {0} {1} {2}>{3}", NameOf(_shape.At), what, oldFlow, newFlow));
    }

    /// Lets the victim go, once, as a handler that removes an element or drops an item from its list would, and
    /// frees what nothing holds.
    void FreeVictim() {
        const Ptr<Link> victim = Of(_shape.Freed);
        if (!_isArmed || std::exchange(_hasFreed, true) || !victim) {
            return;
        }
        if (_shape.Freed == Part::Item) {
            if (const Ptr<Link> head = _links[0].Get()) {
                head->Items().Remove(*victim);
            }
        } else {
            std::erase(engine->Children, victim.Get());
        }
        FreeUnreferencedObjects();
    }

    Shape _shape;
    std::vector<Weak<Link>> _links;
    Weak<Link> _inheritor;
    Weak<Link> _item;
    bool _hasFreer = false;
    bool _isArmed = false;
    bool _hasFreed = false;
    std::optional<DependencyObject::Handler> _everything;
};

class PublicationLifetimeTest : public CoreTest {};

TEST_F(PublicationLifetimeTest, WhatAChangeRunsThroughIsFreedOnlyOnceItsPublicationIsOver) {
    // The shapes whose freeing change went from relay to relay.
    std::set<std::string> relayedShapes;
    for (const Shape& shape : Shapes()) {
        SCOPED_TRACE(NameOf(shape));
        std::vector<std::string> traces[2];
        for (const bool areRelaysAllowed : {true, false}) {
            {
                Play play(shape, areRelaysAllowed);
                // The relays are filled in by the first change and taken by the second, before the victim is let go.
                play.Change(1);
                play.Change(2);
                play.Arm();
                const std::uint64_t relayed = DependencyObject::GetRelayedChanges();
                play.Change(3, shape.How);
                if (DependencyObject::GetRelayedChanges() != relayed) {
                    relayedShapes.insert(NameOf(shape));
                }
                play.Change(4);
                traces[areRelaysAllowed] = std::move(play.trace);
            }
            FreeUnreferencedObjects();
            freed.clear();
            const char* path = areRelaysAllowed ? "relayed" : "plain";
            EXPECT_THAT(traces[areRelaysAllowed], testing::Each(testing::Not(HasSubstr("while the change ran"))))
                << path;
            EXPECT_THAT(traces[areRelaysAllowed],
                        testing::Contains(testing::StartsWith("freed after it: " + NameOf(shape.Freed))))
                << path;
        }
        EXPECT_EQ(traces[true], traces[false]);
    }
    // Among them a hop that the change took in one go with the next, let go of by the tail (L1 by L4), and objects
    // that the hops' finishing tells once the tail is done (the inheritor of L2, the item bound to it).
    EXPECT_THAT(relayedShapes, testing::IsSupersetOf({"L1 freed by L4 after", "L2 freed by L4 coerce",
                                                      "I freed by Item after", "L0 freed by I after"}));
}

} // namespace
} // namespace Testing::StandIns
