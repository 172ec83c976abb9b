#include "kit/object/FreeingHold.h"
#include "kit/object/ThinWeak.h"
#include "kit/object/WeakLinkBytes.h"
#include "support/Testing.h"

#include <map>
#include <random>
#include <set>
#include <thread>

namespace {

class INamed {
public:
    virtual ~INamed() = default;
    virtual std::string GetName() const = 0;
};

class Node : public Object, public virtual INamed {
    PLAIN_OBJECT(Node, Object)

public:
    void Init(std::string name) { _name = std::move(name); }
    std::string GetName() const override { return _name; }
    void ReleaseReferences() override { Child = nullptr; }
    void Destroy() { Expire(); }
    void Count() { ++Calls; }
    void Add(int amount) { Calls += amount; }
    int GetCalls() const { return Calls; }

    Routine CountForever(Ref<Node> held) {
        while (true) {
            ++Calls;
            co_yield WaitForSeconds{1};
        }
    }

    Ref<Node> Child;
    Event<int> Poked;
    int Calls = 0;

private:
    std::string _name;
};

class HalfBuilt : public Node {
public:
    void Init() {
        Child = Make<Node>("child");
        Child->Child = this;
        throw InvalidOperationException("half way");
    }
};

TEST(Object, StaysValidUntilTheEndOfTheFrameAndCanBeTakenBack) {
    Ptr<Node> node = Make<Node>("a");
    const Weak<INamed> weak = node;
    EXPECT_EQ(weak->GetName(), "a");

    Ref<INamed> owner = node;
    FreeUnreferencedObjects();
    EXPECT_TRUE(weak == node);

    owner = nullptr;
    FreeUnreferencedObjects();
    EXPECT_FALSE(weak);
    EXPECT_THROW(weak->GetName(), NullReferenceException);
}

TEST(Object, WaitsWhileAFreeingHoldIsInPlaceAndGoesAtTheFirstFreeingAfterTheLastHold) {
    Ref<Node> owner = Make<Node>("a");
    const Weak<Node> weak = owner;
    {
        const FreeingHold outer;
        {
            const FreeingHold inner;
            owner = nullptr;
            FreeUnreferencedObjects();
            EXPECT_TRUE(weak);
        }
        // The inner hold is gone, the outer one still holds.
        FreeUnreferencedObjects();
        EXPECT_TRUE(weak);
        EXPECT_EQ(weak->GetName(), "a");
    }
    FreeUnreferencedObjects();
    EXPECT_FALSE(weak);
}

TEST(Object, ReadsAsNullAtOnceWhenDestroyed) {
    const Ref<Node> node = Make<Node>("a");
    const Weak<Node> before = node;
    node->Destroy();
    EXPECT_FALSE(before);
    EXPECT_FALSE(Weak<Node>(node));
    EXPECT_FALSE(IsAlive(node));
}

// A thin weak handle must read as a weak one does, however its objects are freed, destroyed, copied and moved.
TEST(Object, AThinWeakHandleReadsAsAWeakOneHoweverItsObjectsGo) {
    for (const unsigned seed : {1U, 2U, 3U}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto below = [&](std::size_t count) {
            return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
        };
        std::vector<Ref<Node>> owners;
        std::vector<std::pair<ThinWeak<Node>, Weak<Node>>> handles;
        for (int step = 0; step < 600; ++step) {
            SCOPED_TRACE(step);
            switch (below(6)) {
            case 0:
                owners.push_back(Make<Node>(std::to_string(step)));
                [[fallthrough]];
            case 1:
                if (!owners.empty()) {
                    const Ref<Node>& owner = owners[below(owners.size())];
                    handles.emplace_back(owner, owner);
                }
                break;
            case 2:
                if (!owners.empty()) {
                    owners.erase(owners.begin() + static_cast<std::ptrdiff_t>(below(owners.size())));
                }
                break;
            case 3:
                if (!owners.empty()) {
                    owners[below(owners.size())]->Destroy();
                }
                break;
            case 4:
                if (!handles.empty()) {
                    const auto copied = handles[below(handles.size())];
                    handles[below(handles.size())] = std::move(copied);
                }
                break;
            case 5:
                FreeUnreferencedObjects();
                break;
            }
            for (const auto& [thin, weak] : handles) {
                ASSERT_EQ(thin.Get(), weak.Get());
                ASSERT_EQ(static_cast<bool>(thin), static_cast<bool>(weak));
                ASSERT_TRUE(thin == weak);
            }
        }
        handles.clear();
        owners.clear();
        FreeUnreferencedObjects();
    }
}

TEST(Object, WeakHandlesOfThousandsOfObjectsReadAsAPlainModelOfWhoIsAliveSaysHoweverTheyComeAndGo) {
    enum class State { Held, Dropped, Gone };
    for (const unsigned seed : {4U, 5U, 6U}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto below = [&](std::size_t count) {
            return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
        };
        std::vector<Ref<Node>> owners;
        std::map<std::string, State> states;
        std::vector<std::pair<Weak<Node>, std::string>> handles;
        const auto drop = [&](std::size_t index) {
            states[owners[index]->GetName()] = State::Dropped;
            owners.erase(owners.begin() + static_cast<std::ptrdiff_t>(index));
        };
        // Up past thousands of live links, through every block of them, and down again: links freed in between are
        // taken again by the objects made after.
        for (int step = 0; step < 9000; ++step) {
            SCOPED_TRACE(step);
            const bool isGrowing = step < 3000 || (step > 6000 && step < 7000);
            switch (below(isGrowing ? 4 : 8)) {
            case 0:
            case 1: {
                const std::string name = std::to_string(step);
                owners.push_back(Make<Node>(name));
                states[name] = State::Held;
                handles.emplace_back(owners.back(), name);
                break;
            }
            case 2:
                if (!owners.empty()) {
                    const Ref<Node>& owner = owners[below(owners.size())];
                    handles.emplace_back(owner, owner->GetName());
                }
                break;
            case 3:
                if (!handles.empty()) {
                    const auto copied = handles[below(handles.size())];
                    handles[below(handles.size())] = copied;
                }
                break;
            case 4:
            case 5:
                if (!owners.empty()) {
                    drop(below(owners.size()));
                }
                break;
            case 6:
                if (!owners.empty()) {
                    const std::size_t index = below(owners.size());
                    owners[index]->Destroy();
                    states[owners[index]->GetName()] = State::Gone;
                    owners.erase(owners.begin() + static_cast<std::ptrdiff_t>(index));
                }
                break;
            case 7:
                for (int count = 0; count < 3 && !handles.empty(); ++count) {
                    handles.erase(handles.begin() + static_cast<std::ptrdiff_t>(below(handles.size())));
                }
                break;
            }
            if (step % 50 == 49) {
                FreeUnreferencedObjects();
                for (auto& [name, state] : states) {
                    if (state == State::Dropped) {
                        state = State::Gone;
                    }
                }
            }
            if (step % 25 == 0 || step > 8950) {
                for (const auto& [handle, name] : handles) {
                    if (states.at(name) == State::Gone) {
                        ASSERT_EQ(handle.Get(), nullptr) << name;
                    } else {
                        ASSERT_NE(handle.Get(), nullptr) << name;
                        ASSERT_EQ(handle->GetName(), name);
                    }
                }
            }
        }
        handles.clear();
        owners.clear();
        FreeUnreferencedObjects();
    }
}

#if defined(__SANITIZE_ADDRESS__) || (defined(__has_feature) && __has_feature(address_sanitizer))
constexpr bool HasAddressChecks = true;
#else
constexpr bool HasAddressChecks = false;
#endif

// The weak links lie apart from the heap; their count follows those that live, made and freed on any thread, and on
// threads that have ended.
TEST(Object, WeakLinksAreCountedWhileTheyLiveWhicheverThreadMadeOrFreedThem) {
    if (HasAddressChecks) {
        EXPECT_EQ(GetWeakLinkBytes(), 0U) << "with the address checks, each link is on the heap";
        return;
    }
    constexpr std::size_t Count = 5000;
    constexpr std::size_t link = sizeof(Kit::Detail::WeakLink);
    const std::size_t before = GetWeakLinkBytes();
    std::vector<Ref<Node>> here;
    std::vector<Weak<Node>> weakHere;
    for (std::size_t index = 0; index < Count; ++index) {
        here.push_back(Make<Node>("h"));
        weakHere.emplace_back(here.back());
    }
    EXPECT_EQ(GetWeakLinkBytes(), before + Count * link);

    // Made on a thread that ends while its links live; some of this thread's freed there.
    std::vector<Ref<Node>> there;
    std::vector<Weak<Node>> weakThere;
    std::thread([&] {
        for (std::size_t index = 0; index < Count; ++index) {
            there.push_back(Make<Node>("t"));
            weakThere.emplace_back(there.back());
        }
        weakHere.resize(Count / 2);
        here.resize(Count / 2);
        FreeUnreferencedObjects();
    }).join();
    EXPECT_EQ(GetWeakLinkBytes(), before + (Count / 2 + Count) * link);

    // Those of the thread that ended, freed here.
    weakThere.clear();
    there.clear();
    FreeUnreferencedObjects();
    EXPECT_EQ(GetWeakLinkBytes(), before + Count / 2 * link);
    weakHere.clear();
    here.clear();
    FreeUnreferencedObjects();
    EXPECT_EQ(GetWeakLinkBytes(), before);
}

TEST(Object, AFailedInitLeavesNothingAlive) {
    const size_t before = GetLiveObjectCount();
    EXPECT_THROW(Make<HalfBuilt>(), InvalidOperationException);
    FreeUnreferencedObjects();
    EXPECT_EQ(GetLiveObjectCount(), before);
}

TEST(Object, ALongChainIsFreedWithoutRecursion) {
    Ref<Node> head;
    for (int i = 0; i < 200'000; ++i) {
        Ref<Node> node = Make<Node>("");
        node->Child = head;
        head = node;
    }
}

TEST(Object, CastsBetweenClassesAndInterfaces) {
    const Ref<INamed> named = Make<Node>("a");
    EXPECT_TRUE(Cast<Node>(named) == named);
    EXPECT_TRUE(Is<INamed>(Value(named)));
    EXPECT_FALSE(Cast<HalfBuilt>(named));
    EXPECT_FALSE(Cast<Node>(Value(3)));
    EXPECT_THROW(CastOrThrow<ListBase>(named), InvalidCastException);
}

class ISized {
public:
    virtual ~ISized() = default;
    virtual int GetSize() const = 0;
};

// The interface lies at another place in each class: a cast must find it wherever it is.
class Box : public Node, public virtual ISized {
public:
    int GetSize() const override { return 0; }
};

template <int Size>
class Crate : public Box {
public:
    int GetSize() const override { return Size + _contents[0]; }

private:
    std::array<char, Size * 8> _contents{};
};

template <int... Sizes>
std::vector<Ref<Node>> MakeCrates(std::integer_sequence<int, Sizes...>) {
    return {Make<Crate<Sizes + 1>>("crate")...};
}

TEST(Object, CastsToAnInterfaceFindItInEachOfManyClassesAndRefuseAClassWithoutIt) {
    std::vector<Ref<Node>> objects = MakeCrates(std::make_integer_sequence<int, 40>());
    objects.push_back(Make<Box>("box"));
    objects.push_back(Make<Node>("node"));
    for (int round = 0; round < 3; ++round) {
        for (const Ref<Node>& object : objects) {
            const Ptr<ISized> sized = Cast<ISized>(Value(object));
            ASSERT_EQ(sized.Get(), dynamic_cast<ISized*>(object.Get()));
            EXPECT_EQ(Cast<INamed>(object).Get(), dynamic_cast<INamed*>(object.Get()));
        }
    }
    EXPECT_EQ(Cast<ISized>(objects[39])->GetSize(), 40);
    EXPECT_FALSE(Cast<ISized>(objects.back()));
}

TEST(Event, KeepsDuplicatesRemovesTheFirstAndSkipsTheDead) {
    const Ref<Node> listener = Make<Node>("listener");
    Event<int> event;
    event += {Make<Node>("short-lived"), [] { FAIL(); }};
    event += {listener, &Node::Add};
    event += {listener, &Node::Count};
    event += {listener, &Node::Add};
    FreeUnreferencedObjects();

    event(10);
    EXPECT_EQ(listener->Calls, 21);
    event -= {listener, &Node::Add};
    event(100);
    EXPECT_EQ(listener->Calls, 122);
    EXPECT_EQ(event.GetCount(), 2);
}

TEST(Event, RemovesAHandlerWhateverHandleNamedItsOwner) {
    const Ref<Node> listener = Make<Node>("listener");
    Node* raw = listener.Get();
    const Ptr<Node> pointer = listener;
    const Weak<Node> weak = listener;
    Event<int> event;
    event += {listener, &Node::Add};
    event += {raw, &Node::Add};
    event += {pointer, &Node::Add};
    event += {weak, &Node::Add};
    EXPECT_TRUE((event -= {raw, &Node::Add}));
    EXPECT_TRUE((event -= {listener, &Node::Add}));
    EXPECT_TRUE((event -= {weak, &Node::Add}));
    EXPECT_TRUE((event.Contains({*listener, &Node::Add})));
    EXPECT_TRUE((event -= {pointer, &Node::Add}));
    EXPECT_EQ(event.GetCount(), 0);
}

TEST(Event, RaisesOverASnapshotWhileItsOwnerIsDropped) {
    Ref<Node> source = Make<Node>("source");
    const Ref<Node> listener = Make<Node>("listener");
    source->Poked += {Testing::Owner(), [&] {
                          source->Poked -= {listener, &Node::Add};
                          source->Poked += {listener, &Node::Count};
                          source = nullptr;
                      }};
    source->Poked += {listener, &Node::Add};
    source->Poked(5);
    EXPECT_EQ(listener->Calls, 5);
}

/// Each handler notes its number in `called`.
std::vector<Callback> AddNumberedHandlers(Event<>& event, std::vector<int>& called, int count) {
    std::vector<Callback> handlers;
    for (int i = 0; i < count; ++i) {
        handlers.emplace_back(Testing::Owner(), [&called, i] { called.push_back(i); });
        event += handlers.back();
    }
    return handlers;
}

TEST(Event, ALongListKeepsItsOrderThroughRemovals) {
    Event<> event;
    std::vector<int> called;
    const std::vector<Callback> handlers = AddNumberedHandlers(event, called, 300);
    for (int i = 299; i >= 0; --i) {
        if (i % 100 != 7) {
            EXPECT_TRUE(event -= handlers[i]);
        }
    }
    event();
    EXPECT_THAT(called, testing::ElementsAre(7, 107, 207));
}

// Elements join engine-wide lists as they activate and leave them in the same order as they deactivate.
TEST(Event, HandlersLeavingALongListInTheOrderTheyCameTakeTheFirstOfEqualOnes) {
    Event<> event;
    std::vector<int> called;
    const std::vector<Callback> handlers = AddNumberedHandlers(event, called, 300);
    event += handlers[150];
    for (int i = 0; i < 300; ++i) {
        if (i == 100) {
            event();
            EXPECT_EQ(called.size(), 201u);
            called.clear();
        }
        if (i != 200) {
            EXPECT_TRUE(event -= handlers[i]);
        }
    }
    event();
    EXPECT_THAT(called, testing::ElementsAre(200, 150));
}

// Handlers that follow a property remove and add themselves at every change, on lists of thousands.
TEST(Event, AHandlerRemovedAndAddedAgainOnALongListIsFoundOnceAndInItsPlace) {
    const Ref<Node> listener = Make<Node>("listener");
    Event<int> event;
    for (int i = 0; i < 100; ++i) {
        event += {Testing::Owner(), [] {}};
    }
    event += {listener, &Node::Add};
    event += {listener, &Node::Add};
    for (int cycle = 0; cycle < 1000; ++cycle) {
        ASSERT_TRUE((event -= {listener, &Node::Add}));
        event += {listener, &Node::Add};
    }
    event(1);
    EXPECT_EQ(listener->Calls, 2);
    EXPECT_TRUE((event -= {listener, &Node::Add}));
    EXPECT_TRUE((event -= {listener, &Node::Add}));
    EXPECT_FALSE((event -= {listener, &Node::Add}));
    event(1);
    EXPECT_EQ(listener->Calls, 2);
    EXPECT_EQ(event.GetCount(), 100);
}

// Siblings leave their parent's list one by one while others of its listeners are already gone without leaving.
TEST(Event, RemovalsAmongHandlersWhoseOwnersAreGoneKeepTheOrderAndSkipTheDead) {
    Event<> event;
    std::vector<int> called;
    std::vector<Callback> handlers;
    for (int i = 0; i < 300; ++i) {
        const Ref<Node> owner = Make<Node>("owner");
        Object& target = i % 3 == 0 ? Testing::Owner() : *owner;
        handlers.emplace_back(target, [&called, i] { called.push_back(i); });
        event += handlers.back();
    }
    FreeUnreferencedObjects();
    EXPECT_EQ(event.GetCount(), 100);
    for (int i = 0; i < 300; i += 3) {
        if (i != 6 && i != 150 && i != 297) {
            ASSERT_TRUE(event -= handlers[i]);
        }
    }
    EXPECT_EQ(event.GetCount(), 3);
    event += handlers[0];
    event();
    EXPECT_THAT(called, testing::ElementsAre(6, 150, 297, 0));
    EXPECT_EQ(event.GetCount(), 4);
}

// The lists that every element of a lab joins grow to thousands and shrink again in any order: whatever room they
// keep and however their positions are indexed, they call, find and remove what a plain list would.
TEST(Event, ALongListGrowingAndShrinkingAtRandomBehavesAsAPlainList) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        Event<> event;
        std::vector<int> called;
        const std::vector<Callback> handlers = [&] {
            Event<> unused;
            return AddNumberedHandlers(unused, called, 400);
        }();
        std::vector<int> expected;
        for (int step = 0; step < 6000; ++step) {
            // Growing for the first half, shrinking for the second, so that the list passes every size both ways.
            const bool isGrowing = step < 3000 ? random() % 4 != 0 : random() % 4 == 0;
            const int number = static_cast<int>(random() % handlers.size());
            if (isGrowing) {
                event += handlers[number];
                expected.push_back(number);
            } else {
                const auto first = std::ranges::find(expected, number);
                ASSERT_EQ(event -= handlers[number], first != expected.end()) << "seed " << seed << ", step " << step;
                if (first != expected.end()) {
                    expected.erase(first);
                }
            }
            if (step % 97 == 0) {
                ASSERT_EQ(event.Contains(handlers[number]), std::ranges::count(expected, number) > 0);
                called.clear();
                event();
                ASSERT_EQ(called, expected) << "seed " << seed << ", step " << step;
            }
        }
        EXPECT_EQ(event.GetCount(), static_cast<int>(expected.size()));
    }
}

// While a long list is raised, one of its handlers adds and removes others at random, past the sizes at which the list
// grows, builds its index and compacts, and now and then raises it again: each raise calls the handlers that the list
// held when that raise began, in their order, and the list ends as a plain one would.
TEST(Event, ALongListChangedAtRandomWhileItIsRaisedCallsWhatItHeldWhenEachRaiseBegan) {
    constexpr int Changer = -1;
    for (const unsigned seed : {4u, 5u, 6u}) {
        std::mt19937 random(seed);
        Event<> event;
        std::vector<int> called;
        const std::vector<Callback> numbered = [&] {
            Event<> unused;
            return AddNumberedHandlers(unused, called, 300);
        }();
        std::vector<int> expected;
        const auto change = [&](int count) {
            for (int i = 0; i < count; ++i) {
                const int number = static_cast<int>(random() % numbered.size());
                if (random() % 3 != 0) {
                    event += numbered[number];
                    expected.push_back(number);
                } else if (const auto first = std::ranges::find(expected, number); first != expected.end()) {
                    ASSERT_TRUE(event -= numbered[number]);
                    expected.erase(first);
                }
            }
        };
        int depth = 0;
        const Callback changer{Testing::Owner(), [&] {
                                   called.push_back(Changer);
                                   if (depth > 0) {
                                       return;
                                   }
                                   ++depth;
                                   change(static_cast<int>(random() % 200));
                                   if (random() % 3 == 0) {
                                       const std::vector<int> outer = std::exchange(called, {});
                                       event();
                                       EXPECT_EQ(called, expected) << "seed " << seed << ", a raise within";
                                       called = outer;
                                   }
                                   --depth;
                               }};
        change(20);
        event += changer;
        expected.push_back(Changer);
        for (int round = 0; round < 80; ++round) {
            change(static_cast<int>(random() % 40));
            const std::vector<int> held = expected;
            called.clear();
            event();
            ASSERT_EQ(called, held) << "seed " << seed << ", round " << round;
            ASSERT_EQ(event.GetCount(), static_cast<int>(expected.size())) << "seed " << seed << ", round " << round;
        }
    }
}

// What the handlers of the lists below hear: each names itself in the log of the raise.
std::vector<std::string>* heardLog = nullptr;

class Listener : public Object {
    PLAIN_OBJECT(Listener, Object)

public:
    void Init(int number) { _number = number; }
    void OnA(int value) { heardLog->push_back(Format("a{0}:{1}", _number, value)); }
    void OnB(int value) { heardLog->push_back(Format("b{0}:{1}", _number, value)); }
    void OnC() { heardLog->push_back(Format("c{0}", _number)); }

private:
    int _number = 0;
};

void HeardByFreeFunction(int value) {
    heardLog->push_back(Format("f:{0}", value));
}

void HeardByOtherFreeFunction() {
    heardLog->push_back("g");
}

// Many objects follow a list with a few methods each, beside free functions and lambdas, and come, go, die and are
// taken out all at once at random, past the sizes at which a list grows long, shares its calls, builds its index
// and compacts, both ways; some of it while the list is raised. Each raise calls what a plain list of the live
// handlers in the order they came gives at its start, and finding, counting and removing give what that list gives.
// With a lambda for every tenth object a long list makes fewer calls than its handlers can number in their own word;
// with one for every second it makes more, so that some handlers keep their parts apart beside the others.
TEST(Event, HandlersOfManyObjectsAndFewMethodsBehaveAsAPlainListHoweverTheyComeAndGo) {
    using Handler = Event<int>::Handler;
    struct Held {
        Handler Delegate;
        std::string Name;
        int Owner;
    };
    for (const auto [seed, lambdaEvery] : {std::pair{7u, 10}, {8u, 10}, {9u, 10}, {10u, 10}, {11u, 2}, {12u, 2}}) {
        std::mt19937 random(seed);
        constexpr int Objects = 70;
        std::vector<Ref<Listener>> listeners;
        for (int number = 0; number < Objects; ++number) {
            listeners.push_back(Make<Listener>(number));
        }
        std::vector<bool> isDead(Objects, false);
        std::vector<Held> kinds;
        for (int number = 0; number < Objects; ++number) {
            kinds.push_back({{listeners[number], &Listener::OnA}, Format("a{0}", number), number});
            kinds.push_back({{listeners[number], &Listener::OnB}, Format("b{0}", number), number});
            kinds.push_back({{listeners[number], &Listener::OnC}, Format("c{0}", number), number});
            if (number % lambdaEvery == 0) {
                kinds.push_back({{listeners[number],
                                  [number](int value) { heardLog->push_back(Format("l{0}:{1}", number, value)); }},
                                 Format("l{0}", number),
                                 number});
            }
        }
        kinds.push_back({&HeardByFreeFunction, "f", -1});
        kinds.push_back({&HeardByOtherFreeFunction, "g", -1});

        Event<int> event;
        std::vector<int> model;
        const auto isLive = [&](int kind) { return kinds[kind].Owner < 0 || !isDead[kinds[kind].Owner]; };
        const auto heardFrom = [&](const std::vector<int>& handlers, int value) {
            std::vector<std::string> heard;
            for (const int kind : handlers) {
                if (!isLive(kind)) {
                    continue;
                }
                const std::string& name = kinds[kind].Name;
                heard.push_back(name == "g" || name[0] == 'c' ? name : Format("{0}:{1}", name, value));
            }
            return heard;
        };
        const auto change = [&](int steps, bool mayFree) {
            for (int step = 0; step < steps; ++step) {
                const int choice = static_cast<int>(random() % 100);
                const int kind = static_cast<int>(random() % kinds.size());
                if (choice < (model.size() < 300 ? 60 : 35)) {
                    event += kinds[kind].Delegate;
                    model.push_back(kind);
                } else if (choice < 95) {
                    // A handler whose object is gone is not looked for: it is only passed over.
                    if (!isLive(kind)) {
                        continue;
                    }
                    const auto first = std::ranges::find(model, kind);
                    ASSERT_EQ(event -= kinds[kind].Delegate, first != model.end()) << kinds[kind].Name;
                    if (first != model.end()) {
                        model.erase(first);
                    }
                } else if (const int owner = kinds[kind].Owner; owner >= 0 && !isDead[owner]) {
                    if (choice < 98 || !mayFree) {
                        event.RemoveAllOf(*listeners[owner]);
                        std::erase_if(model, [&](int held) { return kinds[held].Owner == owner; });
                    } else {
                        isDead[owner] = true;
                        listeners[owner] = nullptr;
                        FreeUnreferencedObjects();
                    }
                }
            }
        };

        std::vector<std::string> log;
        heardLog = &log;
        for (int round = 0; round < 160; ++round) {
            change(static_cast<int>(random() % 40), true);
            if (round == 80) {
                // Shrinking from here on.
                while (model.size() > 3) {
                    const auto at = model.begin() + static_cast<std::ptrdiff_t>(random() % model.size());
                    if (!isLive(*at)) {
                        model.erase(at);
                        continue;
                    }
                    const int kind = *at;
                    ASSERT_TRUE(event -= kinds[kind].Delegate);
                    model.erase(std::ranges::find(model, kind));
                }
            }
            const std::vector<int> atStart = model;
            const int value = round;
            // Now and then one of the handlers changes the list while it is raised.
            Held changer{{Testing::Owner(),
                          [&, round] {
                              if (round % 3 == 0) {
                                  change(static_cast<int>(random() % 30), false);
                              }
                          }},
                         "changer",
                         -1};
            event += changer.Delegate;
            log.clear();
            event(value);
            event -= changer.Delegate;
            ASSERT_EQ(log, heardFrom(atStart, value)) << "seed " << seed << ", round " << round;
            int live = 0;
            for (const int kind : model) {
                live += isLive(kind) ? 1 : 0;
            }
            ASSERT_EQ(event.GetCount(), live) << "seed " << seed << ", round " << round;
            ASSERT_EQ(event.HasHandlers(), live > 0);
            const int probe = static_cast<int>(random() % kinds.size());
            if (isLive(probe)) {
                ASSERT_EQ(event.Contains(kinds[probe].Delegate), std::ranges::count(model, probe) > 0);
            }
        }
        heardLog = nullptr;
    }
}

// A lambda's closure belongs to its handler: once the handler leaves a long list, what the lambda held is let go.
TEST(Event, AHandlerThatLeavesALongListLetsGoOfWhatItsLambdaHeld) {
    Event<> event;
    std::vector<int> called;
    const std::vector<Callback> others = AddNumberedHandlers(event, called, 40);
    Weak<Node> held;
    {
        Ref<Node> node = Make<Node>("held");
        held = node;
        Callback handler{Testing::Owner(), [node] { node->Count(); }};
        event += handler;
        event();
        EXPECT_EQ(node->Calls, 1);
        EXPECT_TRUE(event -= handler);
    }
    FreeUnreferencedObjects();
    EXPECT_FALSE(held);
    called.clear();
    event();
    EXPECT_EQ(called.size(), 40u);
}

TEST(Query, GivesTheLastAnswerOrAll) {
    Query<int(int)> query;
    EXPECT_EQ(query.AskLast(-1, 2), -1);
    query += [](int x) { return x + 1; };
    query += [](int x) { return x * 10; };
    EXPECT_EQ(query.AskLast(-1, 2), 20);
    EXPECT_THAT(query.AskAll(2), testing::ElementsAre(3, 20));
}

TEST(Delegate, MayOverwriteItselfWhileRunning) {
    Callback callback;
    std::string seen;
    callback = {Testing::Owner(), [&, text = std::string(100, 'x')] {
                    callback = nullptr;
                    seen = text;
                }};
    callback();
    callback();
    EXPECT_EQ(seen.size(), 100u);
}

/// Counts the instances that live, so that a lambda that holds one shows whether its closure is still kept.
struct Counted {
    explicit Counted(int id) : Id(id) { ++Alive; }
    Counted(const Counted& other) : Id(other.Id) { ++Alive; }
    Counted(Counted&& other) noexcept : Id(other.Id) { ++Alive; }
    Counted& operator=(const Counted&) = delete;
    ~Counted() { --Alive; }
    int Id;
    static inline int Alive = 0;
};

// Delegates copied, moved, assigned over one another and dropped at random, lambdas and methods mixed, against a
// plain account of what each holds: a lambda's closure lives while any copy of its delegate does and no longer, each
// calls what it was made with, and two compare and hash equal exactly where they were made as one.
TEST(Delegate, CopiesOfALambdaShareItsClosureUntilTheLastOfThemGoesHoweverTheyAreCopiedMovedAndDropped) {
    const Ref<Node> owner = Make<Node>("owner");
    const Ref<Node> other = Make<Node>("other");
    // What a slot holds: 0 nothing, a positive number the lambda made as that one, -1 and -2 a method of either node,
    // -3 a free function.
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        std::mt19937 random(seed);
        std::vector<Delegate<int()>> slots(6);
        std::vector<int> made(slots.size(), 0);
        int nextLambda = 1;
        int heard = 0;
        const auto pick = [&] { return static_cast<std::size_t>(random() % slots.size()); };
        for (int step = 0; step < 2000; ++step) {
            const std::size_t to = pick();
            const std::size_t from = pick();
            switch (random() % 8) {
            case 0:
            case 1: {
                const int id = nextLambda++;
                slots[to] = {owner, [counted = Counted(id), &heard] { return heard = counted.Id; }};
                made[to] = id;
                break;
            }
            case 2:
                slots[to] = Delegate<int()>(+[] { return 7; });
                made[to] = -3;
                break;
            case 3:
                slots[to] = slots[from];
                made[to] = made[from];
                break;
            case 4:
                // What a delegate moved from holds is left open; it is emptied so that it compares as one made empty.
                if (to != from) {
                    slots[to] = std::move(slots[from]);
                    slots[from] = nullptr;
                    made[to] = std::exchange(made[from], 0);
                }
                break;
            case 5:
                slots[to] = nullptr;
                made[to] = 0;
                break;
            case 6: {
                // A copy made and dropped, and the list moved to new room, as a list of handlers grows.
                const Delegate<int()> copy = slots[from];
                std::vector<Delegate<int()>> grown;
                grown.reserve(slots.size() * 2);
                for (auto& slot : slots) {
                    grown.push_back(std::move(slot));
                }
                slots = std::move(grown);
                ASSERT_EQ(copy, slots[from]) << "seed " << seed << ", step " << step;
                break;
            }
            default:
                slots[to] = random() % 2 == 0 ? Delegate<int()>(owner, &Node::GetCalls)
                                              : Delegate<int()>(other, &Node::GetCalls);
                made[to] = slots[to].GetTarget() == owner.Get() ? -1 : -2;
                break;
            }
            std::set<int> lambdas;
            for (const int id : made) {
                if (id > 0) {
                    lambdas.insert(id);
                }
            }
            ASSERT_EQ(Counted::Alive, static_cast<int>(lambdas.size())) << "seed " << seed << ", step " << step;
            for (std::size_t index = 0; index < slots.size(); ++index) {
                ASSERT_EQ(static_cast<bool>(slots[index]), made[index] != 0) << "seed " << seed << ", step " << step;
                if (made[index] > 0) {
                    ASSERT_EQ(slots[index](), made[index]);
                    ASSERT_EQ(heard, made[index]);
                    ASSERT_TRUE(slots[index].HasClosure());
                } else if (made[index] < 0) {
                    ASSERT_EQ(slots[index](), made[index] == -3 ? 7 : (made[index] == -1 ? owner : other)->Calls);
                    ASSERT_FALSE(slots[index].HasClosure());
                }
                for (std::size_t second = 0; second < slots.size(); ++second) {
                    const bool same = made[index] == made[second];
                    ASSERT_EQ(slots[index] == slots[second], same)
                        << "seed " << seed << ", step " << step << ", slots " << index << " and " << second;
                    if (same) {
                        ASSERT_EQ(slots[index].GetHash(), slots[second].GetHash());
                    }
                }
            }
        }
        slots.clear();
        EXPECT_EQ(Counted::Alive, 0) << "seed " << seed;
    }
}

TEST(Routine, EndsWithItsOwnerAndLetsGoOfItsArguments) {
    Ref<Node> owner = Make<Node>("owner");
    const Weak<Node> argument = Make<Node>("argument");
    const Routine routine = owner->CountForever(argument);
    ASSERT_TRUE(routine.MoveNext());
    EXPECT_EQ(routine.GetCurrent().Kind, YieldKind::Seconds);

    owner = nullptr;
    FreeUnreferencedObjects();
    EXPECT_TRUE(argument);
    EXPECT_FALSE(routine.MoveNext());
    FreeUnreferencedObjects();
    EXPECT_FALSE(argument);
}

Routine StopThenFail(Routine* self, bool stops) {
    co_yield 7;
    if (stops) {
        self->Stop();
        *self = nullptr;
        co_yield NextFrame;
    }
    throw InvalidOperationException("late");
}

TEST(Routine, MayStopItselfAndPassesFailuresOn) {
    Routine routine = StopThenFail(&routine, true);
    ASSERT_TRUE(routine.MoveNext());
    EXPECT_EQ(routine.GetCurrent().Payload, Value(7));
    EXPECT_FALSE(routine.MoveNext());

    routine = StopThenFail(&routine, false);
    ASSERT_TRUE(routine.MoveNext());
    EXPECT_THROW(routine.MoveNext(), InvalidOperationException);
    EXPECT_FALSE(routine.MoveNext());
}

} // namespace
