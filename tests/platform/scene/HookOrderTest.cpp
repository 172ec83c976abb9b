/*
 * For each seed a script of deeds is drawn and played twice: by Reference, which works on plain
 * numbers, and by the engine's loop on real objects. Both write down each hook as a component's
 * number and the hook's name, and the two lists must be equal. A component that hears a hook
 * carries out what the script holds for that frame, hook and number, so one call out of place also
 * changes what follows. Numbers are given in order of addition, so both players must refuse the
 * same additions.
 */
#include "platform/scene/Loop.h"
#include "support/SceneTest.h"

#include <random>

// Components are enabled, disabled, made inactive and active with their objects or those above them, destroyed at once
// or at the end of the frame with their objects or alone, and added, from inside their own hooks, those of others and
// between frames, in random orders. The hooks they hear, and in which order, must be those of a plain scheduler written
// out below: one that keeps a list for each hook in the order in which components started or came back, calls the live
// ones that were listed when the round began, and after each round takes out those that are no longer live or that
// declined the hook.

using namespace Kelvo;
using namespace Testing;

namespace {

// The first six values index the hook lists and give each hook its bit in a mask. Start shares the
// value 6 with the count, so it has a name and can be scripted, but has no list and no bit.
enum Hook { Fixed, Update, Animate, Late, Overlay, End, Hooks, Start = Hooks };

constexpr const char* HookNames[] = {"fixed", "update", "animate", "late", "overlay", "end", "start"};

/// Tells its listener of each hook of its kind, and of its start.
class Actor : public Component {
    PLAIN_OBJECT(Actor, Component)

public:
    // Called without a check for being empty, so it must be set before the component's first hook;
    // the test sets it right after adding the component, ahead of its start.
    std::function<void(Hook)> Heard;

protected:
    void OnStart() override { Heard(Start); }
};

/// Kinds of actors, each with its own hooks: the hooks that a kind leaves out it declines at its first round.
class Busy : public Actor {
    PLAIN_OBJECT(Busy, Actor)

protected:
    void OnFixedUpdate() override { Heard(Fixed); }
    void OnUpdate() override { Heard(Update); }
    void OnAnimate() override { Heard(Animate); }
    void OnLateUpdate() override { Heard(Late); }
    void OnOverlay() override { Heard(Overlay); }
    void OnEndOfFrame() override { Heard(End); }
};

// Kind 1: the number is its place in KindHooks and in the choice of class in PlayReally, and its
// overrides must match the bits there, (1 << 1) | (1 << 3), which is 10.
class Framed : public Actor {
    PLAIN_OBJECT(Framed, Actor)

protected:
    void OnUpdate() override { Heard(Update); }
    void OnLateUpdate() override { Heard(Late); }
};

class Stepped : public Actor {
    PLAIN_OBJECT(Stepped, Actor)

protected:
    void OnFixedUpdate() override { Heard(Fixed); }
    void OnEndOfFrame() override { Heard(End); }
};

class Posing : public Actor {
    PLAIN_OBJECT(Posing, Actor)

protected:
    void OnAnimate() override { Heard(Animate); }
    void OnOverlay() override { Heard(Overlay); }
    void OnLateUpdate() override { Heard(Late); }
};

/// The hooks that each kind above hears, as bits.
constexpr int KindHooks[] = {0b111111, (1 << Update) | (1 << Late), (1 << Fixed) | (1 << End),
                             (1 << Animate) | (1 << Overlay) | (1 << Late)};

// Disable and Enable switch one component, Deactivate and Activate the object that carries it, and
// DestroyObject takes that object with all below it. The target of DestroyLater still takes deeds
// until the next round of destructions.
enum class Deed { Disable, Enable, Deactivate, Activate, DestroyNow, DestroyLater, DestroyObject, Add };

struct Act {
    Deed What;
    /// The component that it is done to, or for `Add`, the object that takes the new one.
    int Target;
    int Kind;
};

/// What each actor does at each hook of each frame, and what is done between frames.
struct Script {
    static constexpr int Frames = 10;
    static constexpr int Objects = 6;
    /// The object that each lies under, or -1: the last two lie one under the other, below the first.
    static constexpr int ParentOf[Objects] = {-1, -1, -1, -1, 0, 4};
    // Six components stand at the outset, so at most three additions succeed in a script. Deeds
    // are aimed at numbers below this bound, and one whose target is not made yet does nothing.
    static constexpr int MaxActors = 9;

    std::vector<int> FirstActors;
    std::map<std::tuple<int, int, int>, std::vector<Act>> During;
    std::vector<std::vector<Act>> Between;

    // Draws with the engine and a remainder instead of a distribution: the standard fixes the
    // engine's numbers, so a seed names the same script with each library.
    explicit Script(unsigned seed) {
        std::mt19937 random(seed);
        // Mostly deeds that can be undone, so that components come back while others still stand.
        constexpr Deed deeds[] = {Deed::Disable,  Deed::Disable,  Deed::Disable,      Deed::Enable,
                                  Deed::Enable,   Deed::Enable,   Deed::Deactivate,   Deed::Deactivate,
                                  Deed::Activate, Deed::Activate, Deed::DestroyNow,   Deed::DestroyLater,
                                  Deed::Add,      Deed::Add,      Deed::DestroyObject};
        const auto act = [&] {
            const Deed what = deeds[random() % std::size(deeds)];
            const int target = static_cast<int>(random() % (what == Deed::Add ? Objects : MaxActors));
            return Act{what, target, static_cast<int>(random() % std::size(KindHooks))};
        };
        for (int actor = 0; actor < 6; ++actor) {
            FirstActors.push_back(static_cast<int>(random() % std::size(KindHooks)));
        }
        for (int frame = 0; frame < Frames; ++frame) {
            Between.emplace_back();
            for (int count = static_cast<int>(random() % 3); count-- > 0;) {
                Between.back().push_back(act());
            }
            for (int count = static_cast<int>(random() % 10); count-- > 0;) {
                // The remainder is by seven, so the start, with the value 6, is drawn as well as
                // the six listed hooks.
                const int hook = static_cast<int>(random() % (Hooks + 1));
                During[{frame, hook, static_cast<int>(random() % MaxActors)}].push_back(act());
            }
        }
    }

    const std::vector<Act>& At(int frame, int hook, int actor) const {
        static const std::vector<Act> none;
        const auto found = During.find({frame, hook, actor});
        return found == During.end() ? none : found->second;
    }
};

/// The plain scheduler, over numbers for components and objects.
class Reference {
public:
    explicit Reference(const Script& script)
        : _script(script), _isObjectActive(Script::Objects, true), _isObjectGone(Script::Objects, false) {
        for (int object = 0; object < Script::Objects; ++object) {
            // Object 0 gets the child 4 and object 4 the child 5; the others have none.
            if (const int parent = Script::ParentOf[object]; parent >= 0) {
                _children[static_cast<std::size_t>(parent)].push_back(object);
            }
        }
        for (std::size_t actor = 0; actor < script.FirstActors.size(); ++actor) {
            Add(static_cast<int>(actor % Script::Objects), script.FirstActors[actor]);
        }
    }

    std::vector<std::string> Play() {
        for (_frame = 0; _frame < Script::Frames; ++_frame) {
            for (const Act& act : _script.Between[static_cast<std::size_t>(_frame)]) {
                Do(act);
            }
            RunStarts();
            for (const int hook : {Fixed, Update, Animate, Late}) {
                Run(hook);
            }
            // What was put off up to the late round is destroyed here and misses the overlay and
            // end rounds of this frame; what those two rounds put off waits for the second call.
            RunDestructions();
            Run(Overlay);
            Run(End);
            RunDestructions();
        }
        return std::move(_heard);
    }

private:
    struct Actor {
        int Object;
        int Hooks;
        bool IsEnabled = true;
        bool IsGone = false;
        bool IsStarted = false;
        bool IsLive = false;
        // A bit once set here stays, so the component is not listed for that hook again.
        int Declined = 0;
        // The hooks in whose list the number stands now, which keeps it from standing there twice.
        int Listed = 0;
    };

    void Add(int object, int kind) {
        if (_isObjectGone[static_cast<std::size_t>(object)] || _actors.size() == Script::MaxActors) {
            return;
        }
        _actors.push_back({object, KindHooks[kind]});
        Refresh(static_cast<int>(_actors.size()) - 1);
    }

    // Lists the component only when it turns from not live to live. Turning off takes it out of no
    // list: that is left to the end of the hook's next round, so a component that goes off and on
    // again before then keeps its place.
    void Refresh(int id) {
        Actor& actor = _actors[static_cast<std::size_t>(id)];
        const bool isLive = !actor.IsGone && IsActiveInHierarchy(actor.Object) && actor.IsEnabled;
        if (std::exchange(actor.IsLive, isLive) != isLive && isLive) {
            Enlist(id);
        }
    }

    // Before its start a component only waits to be started. Afterwards it joins each list where
    // it does not stand yet and that it has not declined, even for a hook that its kind lacks,
    // since that comes out in the round.
    void Enlist(int id) {
        Actor& actor = _actors[static_cast<std::size_t>(id)];
        for (int hook = 0; hook < Hooks; ++hook) {
            if (actor.IsStarted && ((actor.Declined | actor.Listed) & (1 << hook)) == 0) {
                actor.Listed |= 1 << hook;
                _lists[static_cast<std::size_t>(hook)].push_back(id);
            }
        }
        if (!actor.IsStarted) {
            _starting.push_back(id);
        }
    }

    // Repeats until none wait, since a start can add or wake others that must start before the
    // next round too. The waiting list is swapped for an empty one first, so those that join
    // meanwhile do not grow the list being walked.
    void RunStarts() {
        while (!_starting.empty()) {
            for (const int id : std::exchange(_starting, {})) {
                Actor& actor = _actors[static_cast<std::size_t>(id)];
                if (actor.IsLive && !actor.IsStarted) {
                    // Set before the start is heard, so that a start that turns its own component
                    // off and on makes Refresh list it, not put it back among the waiting.
                    actor.IsStarted = true;
                    Hear(id, Start);
                    // Goes by number: the start may have added a component and so moved the
                    // elements of _actors, after which the reference above must not be used.
                    Enlist(id);
                }
            }
        }
    }

    void Run(int hook) {
        RunStarts();
        std::vector<int>& list = _lists[static_cast<std::size_t>(hook)];
        // The count is taken before the first call and the list is read by index, because a
        // component that comes back during the round is appended to it. It is heard from the next
        // round on.
        for (std::size_t at = 0, count = list.size(); at < count; ++at) {
            Actor& actor = _actors[static_cast<std::size_t>(list[at])];
            if (!actor.IsLive) {
                continue;
            }
            if ((actor.Hooks & (1 << hook)) != 0) {
                Hear(list[at], hook);
            } else {
                // For a component of kind 1 in its first fixed round, Declined goes from 0 to 1,
                // and the clean-up below takes Listed from 63 to 62.
                actor.Declined |= 1 << hook;
            }
        }
        // Those that stay keep their order. The test is applied once to each element, so it can
        // clear the listed bit as it goes; with the bit left set, Enlist would pass over the
        // component when it comes back.
        std::erase_if(list, [&](int id) {
            Actor& actor = _actors[static_cast<std::size_t>(id)];
            const bool leaves = !actor.IsLive || (actor.Declined & (1 << hook)) != 0;
            if (leaves) {
                actor.Listed &= ~(1 << hook);
            }
            return leaves;
        });
    }

    // The deeds are done at once, inside the round or start that called this, so they can change
    // who is live for the rest of it.
    void Hear(int id, int hook) {
        _heard.push_back(Format("{0} {1}", id, HookNames[hook]));
        for (const Act& act : _script.At(_frame, hook, id)) {
            Do(act);
        }
    }

    void RunDestructions() {
        for (const int id : std::exchange(_destructions, {})) {
            Destroy(id);
        }
    }

    void Destroy(int id) {
        if (!_actors[static_cast<std::size_t>(id)].IsGone) {
            _actors[static_cast<std::size_t>(id)].IsGone = true;
            Refresh(id);
        }
    }

    bool IsActiveInHierarchy(int object) const {
        const int parent = Script::ParentOf[object];
        return !_isObjectGone[static_cast<std::size_t>(object)] && _isObjectActive[static_cast<std::size_t>(object)] &&
               (parent < 0 || IsActiveInHierarchy(parent));
    }

    /// Each component of an object, in the order in which they were added, then those of the objects under it.
    void RefreshObject(int object) {
        for (std::size_t id = 0; id < _actors.size(); ++id) {
            if (_actors[id].Object == object) {
                Refresh(static_cast<int>(id));
            }
        }
        for (const int child : _children[static_cast<std::size_t>(object)]) {
            RefreshObject(child);
        }
    }

    // Marks the object, its components and all below it as gone, but leaves IsLive as it was, so
    // RefreshObject must follow.
    void Forget(int object) {
        _isObjectGone[static_cast<std::size_t>(object)] = true;
        for (Actor& each : _actors) {
            each.IsGone |= each.Object == object;
        }
        for (const int child : _children[static_cast<std::size_t>(object)]) {
            Forget(child);
        }
    }

    void Do(const Act& act) {
        if (act.What == Deed::Add) {
            Add(act.Target, act.Kind);
            return;
        }
        if (static_cast<std::size_t>(act.Target) >= _actors.size() ||
            _actors[static_cast<std::size_t>(act.Target)].IsGone) {
            return;
        }
        Actor& actor = _actors[static_cast<std::size_t>(act.Target)];
        const auto object = static_cast<std::size_t>(actor.Object);
        switch (act.What) {
        case Deed::Disable:
        case Deed::Enable:
            actor.IsEnabled = act.What == Deed::Enable;
            Refresh(act.Target);
            break;
        case Deed::Deactivate:
        case Deed::Activate:
            _isObjectActive[object] = act.What == Deed::Activate;
            RefreshObject(actor.Object);
            break;
        case Deed::DestroyNow:
            Destroy(act.Target);
            break;
        case Deed::DestroyLater:
            _destructions.push_back(act.Target);
            break;
        case Deed::DestroyObject:
            Forget(actor.Object);
            RefreshObject(actor.Object);
            break;
        case Deed::Add:
            break;
        }
    }

    const Script& _script;
    std::vector<bool> _isObjectActive;
    std::vector<bool> _isObjectGone;
    std::array<std::vector<int>, Script::Objects> _children;
    std::vector<Actor> _actors;
    std::vector<int> _starting;
    std::array<std::vector<int>, Hooks> _lists;
    std::vector<int> _destructions;
    std::vector<std::string> _heard;
    int _frame = 0;
};

class HookOrder : public SceneTest {
protected:
    /// Plays the script with real objects and components, and says what they heard.
    std::vector<std::string> PlayReally(const Script& script) {
        std::vector<Weak<GameObject>> objects;
        for (int object = 0; object < Script::Objects; ++object) {
            GameObject& made = GameObject::Create(Format("O{0}", object));
            if (const int parent = Script::ParentOf[object]; parent >= 0) {
                made.GetTransform().SetParent(objects[static_cast<std::size_t>(parent)]->GetTransform());
            }
            objects.emplace_back(made);
        }
        std::vector<Weak<Actor>> actors;
        std::vector<std::string> heard;
        int frame = 0;
        std::function<void(const Act&)> act;
        const auto add = [&](int object, int kind) {
            const Ptr<GameObject> host = objects[static_cast<std::size_t>(object)];
            // Must refuse in the same cases as Reference::Add, or a number would no longer mean
            // the same component in both lists.
            if (!host || actors.size() == Script::MaxActors) {
                return;
            }
            const auto id = static_cast<int>(actors.size());
            Actor* const added = kind == 0   ? static_cast<Actor*>(&host->AddComponent<Busy>())
                                 : kind == 1 ? static_cast<Actor*>(&host->AddComponent<Framed>())
                                 : kind == 2 ? static_cast<Actor*>(&host->AddComponent<Stepped>())
                                             : static_cast<Actor*>(&host->AddComponent<Posing>());
            actors.emplace_back(*added);
            // The number is held by copy, as it ends with this call. The rest are locals of
            // PlayReally held by reference, so the listener must not use them once that has
            // returned.
            added->Heard = [&, id](Hook hook) {
                heard.push_back(Format("{0} {1}", id, HookNames[hook]));
                for (const Act& each : script.At(frame, hook, id)) {
                    act(each);
                }
            };
        };
        act = [&](const Act& deed) {
            if (deed.What == Deed::Add) {
                add(deed.Target, deed.Kind);
                return;
            }
            if (static_cast<std::size_t>(deed.Target) >= actors.size() ||
                !actors[static_cast<std::size_t>(deed.Target)]) {
                return;
            }
            Actor& actor = *actors[static_cast<std::size_t>(deed.Target)];
            switch (deed.What) {
            case Deed::Disable:
            case Deed::Enable:
                actor.SetEnabled(deed.What == Deed::Enable);
                break;
            case Deed::Deactivate:
            case Deed::Activate:
                actor.GetGameObject().SetActive(deed.What == Deed::Activate);
                break;
            case Deed::DestroyNow:
                actor.DestroyImmediate();
                break;
            case Deed::DestroyLater:
                actor.Destroy();
                break;
            case Deed::DestroyObject:
                actor.GetGameObject().DestroyImmediate();
                break;
            case Deed::Add:
                break;
            }
        };
        // The components are added before the first frame, as a scene's are.
        for (std::size_t actor = 0; actor < script.FirstActors.size(); ++actor) {
            add(static_cast<int>(actor % Script::Objects), script.FirstActors[actor]);
        }
        for (frame = 0; frame < Script::Frames; ++frame) {
            for (const Act& deed : script.Between[static_cast<std::size_t>(frame)]) {
                act(deed);
            }
            RunFrames();
        }
        // The listeners refer to locals of this function, so before it returns the objects left
        // are destroyed, and a component that can still be reached gets a listener that does
        // nothing.
        for (const Weak<GameObject>& object : objects) {
            if (object) {
                object->DestroyImmediate();
            }
        }
        for (const Weak<Actor>& actor : actors) {
            if (actor) {
                actor->Heard = [](Hook) {};
            }
        }
        RunFrames();
        return heard;
    }
};

TEST_F(HookOrder, ComponentsThatComeAndGoInRandomOrdersHearTheHooksThatAPlainSchedulerCalls) {
    std::size_t hooksHeard = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        const Script script(seed);
        const std::vector<std::string> expected = Reference(script).Play();
        EXPECT_EQ(PlayReally(script), expected);
        hooksHeard += expected.size();
    }
    // Fails if the scripts destroy so much that little is compared: the bound comes to about 33
    // calls for each of the 300 seeds.
    EXPECT_GT(hooksHeard, 10000U);
}

} // namespace
