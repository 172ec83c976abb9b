#include "support/Testing.h"

#include "kit/object/SideEvent.h"

#include <optional>
#include <random>

// Thousands of side events, a byte or two apart as the events of one object lie, followed, left, moved, destroyed and
// raised at random while the one table of their lists grows and shrinks under them, and while a handler of the event
// being raised follows and destroys hundreds of others. Each event must call the handlers that an account of its own
// gives, in their order, and the table must hold a list for each event that was ever followed and nothing more.

namespace {

constexpr int Events = 3000;
constexpr int Listeners = 8;

class Listener : public Object {
    PLAIN_OBJECT(Listener, Object)

public:
    void Init(int number, std::vector<int>& heard) {
        _number = number;
        _heard = &heard;
    }
    void OnHeard(int /*value*/) { _heard->push_back(_number); }

private:
    int _number = 0;
    std::vector<int>* _heard = nullptr;
};

class SidePlay {
public:
    explicit SidePlay(unsigned seed) : _random(seed), _events(Events), _expected(Events), _listed(Events) {
        for (int number = 0; number < Listeners; ++number) {
            _listeners.push_back(Make<Listener>(number, _heard));
        }
    }

    void Follow(int event, int listener) {
        if (!_events[event]) {
            _events[event].emplace();
        }
        *_events[event] += Handler(listener);
        _expected[event].push_back(listener);
        _listed[event] = true;
    }

    void Leave(int event, int listener) {
        const auto at = std::ranges::find(_expected[event], listener);
        const bool expected = at != _expected[event].end();
        if (expected) {
            _expected[event].erase(at);
        }
        const bool removed = _events[event] && (*_events[event] -= Handler(listener));
        EXPECT_EQ(removed, expected) << "event " << event << " without listener " << listener;
    }

    void Destroy(int event) {
        _events[event].reset();
        _expected[event].clear();
        _listed[event] = false;
    }

    void Move(int from, int to) {
        if (from == to || !_events[from]) {
            return;
        }
        if (!_events[to]) {
            _events[to].emplace();
        }
        *_events[to] = std::move(*_events[from]);
        _expected[to] = std::exchange(_expected[from], std::vector<int>());
        _listed[to] = _listed[from];
        _listed[from] = false;
    }

    void Raise(int event) {
        _heard.clear();
        if (_events[event]) {
            (*_events[event])(event);
        }
        ASSERT_EQ(_heard, _expected[event]) << "event " << event;
    }

    /// Raises `event` with one more handler first, which follows and destroys other events while the raise goes on.
    void RaiseWhileTheTableChanges(int event, int changes) {
        if (!_events[event]) {
            _events[event].emplace();
        }
        const Ref<Churner> churner = Make<Churner>(*this, event, changes);
        *_events[event] += {*churner, &Churner::OnHeard};
        // Heard after the churner, from wherever the table has moved the list to by then.
        for (int listener = 0; listener < Listeners; listener += 3) {
            Follow(event, listener);
        }
        _heard.clear();
        (*_events[event])(event);
        *_events[event] -= {*churner, &Churner::OnHeard};
        _listed[event] = true;
        ASSERT_EQ(_heard, _expected[event]) << "event " << event << " raised while the table changed";
    }

    void Step() {
        const int event = Draw(Events);
        switch (Draw(12)) {
        case 0:
        case 1:
        case 2:
        case 3:
            Follow(event, Draw(Listeners));
            break;
        case 4:
            Leave(event, Draw(Listeners));
            break;
        case 5:
        case 6:
            Destroy(event);
            break;
        case 7:
            Move(event, Draw(Events));
            break;
        default:
            Raise(event);
            break;
        }
    }

    /// Every event against its account, and the table against the events that have a list.
    void Check() {
        for (int event = 0; event < Events; ++event) {
            const int count = _events[event] ? _events[event]->GetCount() : 0;
            ASSERT_EQ(count, std::ssize(_expected[event])) << "event " << event;
            Raise(event);
        }
        ASSERT_EQ(Detail::SideLists::GetCount(), static_cast<std::size_t>(std::ranges::count(_listed, true)));
    }

    int Draw(int below) { return std::uniform_int_distribution<int>(0, below - 1)(_random); }

private:
    /// A handler that follows events and destroys others, none of them the one that it hears.
    class Churner : public Object {
        PLAIN_OBJECT(Churner, Object)

    public:
        void Init(SidePlay& play, int raised, int changes) {
            _play = &play;
            _raised = raised;
            _changes = changes;
        }
        void OnHeard(int /*value*/) {
            for (int change = 0; change < _changes; ++change) {
                const int event = _play->Draw(Events);
                if (event == _raised) {
                    continue;
                }
                if (_play->Draw(3) == 0) {
                    _play->Destroy(event);
                } else {
                    _play->Follow(event, _play->Draw(Listeners));
                }
            }
        }

    private:
        SidePlay* _play = nullptr;
        int _raised = 0;
        int _changes = 0;
    };

    Event<int>::Handler Handler(int listener) { return {*_listeners[listener], &Listener::OnHeard}; }

    std::mt19937 _random;
    std::vector<int> _heard;
    std::vector<Ref<Listener>> _listeners;
    std::vector<std::optional<SideEvent<int>>> _events;
    std::vector<std::vector<int>> _expected;
    std::vector<bool> _listed;
};

TEST(SideEvent, ThousandsOfEventsKeepTheirHandlersWhileTheirTableGrowsShrinksAndChangesDuringARaise) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(Format("seed {0}", seed));
        {
            SidePlay play(seed);
            // Filled to most of the events, and emptied again, so that the table grows and shrinks several times.
            for (int round = 0; round < 3; ++round) {
                for (int step = 0; step < 6000; ++step) {
                    play.Step();
                }
                play.Check();
                for (int event = 0; event < Events; ++event) {
                    if (play.Draw(10) != 0) {
                        play.Destroy(event);
                    }
                }
                play.Check();
                for (int raise = 0; raise < 10; ++raise) {
                    play.RaiseWhileTheTableChanges(play.Draw(Events), 400);
                }
                play.Check();
            }
            for (int event = 0; event < Events; ++event) {
                play.Destroy(event);
            }
            play.Check();
        }
        FreeUnreferencedObjects();
        EXPECT_EQ(Detail::SideLists::GetCount(), 0U);
    }
}

} // namespace
