#include "support/Testing.h"

#include "kit/object/SideEvent.h"

#include <array>
#include <numeric>
#include <optional>
#include <random>

// Events and queries played at random against a plain list of handlers that copies itself for each raise. The
// handlers themselves change the lists while they are raised: they add and remove themselves and others, clear,
// move, copy over and destroy the list that calls them, silence targets, and raise lists again inside a raise. Each
// play is made once with the real lists and once with the plain ones, from the same seed; what the handlers hear and
// what the lists answer must be the same, line for line.

namespace {

constexpr int Hearers = 40;
constexpr int Lists = 3;
/// The handlers that each hearer can be heard through: two methods, one without arguments, the first through an
/// adapter, and two lambdas made alike, which are equal only to their own copies.
constexpr int Slots = 6;
constexpr int FreeKinds = 3;
constexpr int Kinds = Hearers * Slots + FreeKinds;
constexpr int FreeFunction = Hearers * Slots;
constexpr int FreeFunctionWithoutArguments = FreeFunction + 1;
constexpr int LambdaWithoutOwner = FreeFunction + 2;

/// What a play does when a handler is heard; set while a play runs.
std::function<int(int kind, int value)>* hearing = nullptr;

int Hear(int kind, int value) {
    return (*hearing)(kind, value);
}

class Hearer : public Object {
    PLAIN_OBJECT(Hearer, Object)

public:
    void Init(int number) { _number = number; }
    int OnA(int value) { return Hear(_number * Slots, value); }
    int OnB(int value) { return Hear(_number * Slots + 1, value); }
    int OnNone() { return Hear(_number * Slots + 2, -1); }
    void Silence() { Expire(); }

private:
    int _number = 0;
};

int HeardByFunction(int value) {
    return Hear(FreeFunction, value);
}

int HeardByFunctionWithoutArguments() {
    return Hear(FreeFunctionWithoutArguments, -1);
}

template <class R>
struct Doubled {
    template <class Method>
    R operator()(Hearer& hearer, Method method, int value) const {
        return static_cast<R>((hearer.*method)(value * 2));
    }
};

/// The hearer whose handler a kind is, or -1 for one without a target.
int OwnerOf(int kind) {
    return kind < FreeFunction ? kind / Slots : -1;
}

/// What the plain list does in place of calling the handler of a kind.
int Expect(int kind, int value) {
    if (kind >= FreeFunction) {
        return Hear(kind, kind == FreeFunctionWithoutArguments ? -1 : value);
    }
    switch (kind % Slots) {
    case 2:
        return Hear(kind, -1);
    case 3:
        return Hear(kind - 3, value * 2);
    default:
        return Hear(kind, value);
    }
}

template <class Handler, class R>
Handler MakeHandler(int kind, const Ref<Hearer>& hearer) {
    if (kind == FreeFunction) {
        return Handler(&HeardByFunction);
    }
    if (kind == FreeFunctionWithoutArguments) {
        return Handler(&HeardByFunctionWithoutArguments);
    }
    if (kind == LambdaWithoutOwner) {
        return Handler([](int value) { return Hear(LambdaWithoutOwner, value); });
    }
    switch (kind % Slots) {
    case 0:
        return Handler(hearer, &Hearer::OnA);
    case 1:
        return Handler(hearer, &Hearer::OnB);
    case 2:
        return Handler(hearer, &Hearer::OnNone);
    case 3:
        return Handler(hearer, &Hearer::OnA, Doubled<R>());
    default:
        // Both lambda slots are made here, of one lambda type: each made handler has a closure of its own.
        return Handler(hearer, [kind](int value) { return Hear(kind, value); });
    }
}

/// The lists of a play, real or plain.
class Play {
public:
    virtual ~Play() = default;
    virtual void Add(int list, int kind) = 0;
    virtual bool Remove(int list, int kind) = 0;
    virtual bool Contains(int list, int kind) const = 0;
    virtual int Count(int list) const = 0;
    virtual bool HasHandlers(int list) const = 0;
    virtual void RemoveAllOf(int list, int hearer) = 0;
    virtual void Clear(int list) = 0;
    /// The list `to` takes over those of `from`, which is left empty.
    virtual void Move(int to, int from) = 0;
    /// A copy has no handlers.
    virtual void CopyOver(int to, int from) = 0;
    /// The list is destroyed and another made in its place.
    virtual void Remake(int list) = 0;
    /// Raises the list and writes down what it answers.
    virtual void Raise(int list, int value) = 0;
    virtual void RaiseAndClear(int list, int value) = 0;
    /// Weak handles to the hearer read null at once, and its handlers are passed over.
    virtual void Silence(int hearer) = 0;
    /// The hearer is freed; only between raises.
    virtual void Free(int hearer) = 0;

    std::vector<std::string> log;
    std::vector<bool> isGone = std::vector<bool>(Hearers, false);

    bool IsLive(int kind) const { return OwnerOf(kind) < 0 || !isGone[OwnerOf(kind)]; }
};

template <class List>
constexpr bool IsQuery = !std::is_same_v<List, Event<int>> && !std::is_same_v<List, SideEvent<int>>;

/// The real lists, as content would use them.
template <class List>
class RealPlay final : public Play {
    using Handler = typename List::Handler;
    using Answer = std::conditional_t<IsQuery<List>, int, void>;

public:
    RealPlay() {
        for (int number = 0; number < Hearers; ++number) {
            _hearers.push_back(Make<Hearer>(number));
        }
        for (int kind = 0; kind < Kinds; ++kind) {
            _handlers.push_back(
                MakeHandler<Handler, Answer>(kind, OwnerOf(kind) < 0 ? nullptr : _hearers[OwnerOf(kind)]));
        }
        for (auto& list : _lists) {
            list.emplace();
        }
    }

    void Add(int list, int kind) override { *_lists[list] += _handlers[kind]; }
    bool Remove(int list, int kind) override { return *_lists[list] -= _handlers[kind]; }
    bool Contains(int list, int kind) const override { return _lists[list]->Contains(_handlers[kind]); }
    int Count(int list) const override { return _lists[list]->GetCount(); }
    bool HasHandlers(int list) const override { return _lists[list]->HasHandlers(); }
    void RemoveAllOf(int list, int hearer) override { _lists[list]->RemoveAllOf(*_hearers[hearer]); }
    void Clear(int list) override { _lists[list]->Clear(); }
    void Move(int to, int from) override { *_lists[to] = std::move(*_lists[from]); }
    void CopyOver(int to, int from) override { *_lists[to] = *_lists[from]; }
    void Remake(int list) override {
        _lists[list].reset();
        _lists[list].emplace();
    }
    void Raise(int list, int value) override {
        if constexpr (IsQuery<List>) {
            const List& query = *_lists[list];
            const std::vector<int> answers = query.AskAll(value);
            log.push_back(Format("answers {0}", answers.size()));
            for (const int answer : answers) {
                log.push_back(Format(" {0}", answer));
            }
        } else {
            (*_lists[list])(value);
        }
    }
    void RaiseAndClear(int list, int value) override {
        if constexpr (IsQuery<List>) {
            // A query has no raise that clears it: taken out first, as a caller would.
            const List taken(std::move(*_lists[list]));
            log.push_back(Format("last {0}", taken.AskLast(-7, value)));
        } else {
            _lists[list]->RaiseAndClear(value);
        }
    }
    void Silence(int hearer) override {
        isGone[hearer] = true;
        _hearers[hearer]->Silence();
    }
    void Free(int hearer) override {
        isGone[hearer] = true;
        _hearers[hearer] = nullptr;
        FreeUnreferencedObjects();
    }

private:
    std::vector<Ref<Hearer>> _hearers;
    std::vector<Handler> _handlers;
    std::array<std::optional<List>, Lists> _lists;
};

/// Plain vectors of kinds; a raise goes over a copy of the list as it began, and passes over the gone.
template <class List>
class PlainPlay final : public Play {
public:
    void Add(int list, int kind) override { _lists[list].push_back(kind); }
    bool Remove(int list, int kind) override {
        const auto found = std::ranges::find(_lists[list], kind);
        if (found == _lists[list].end()) {
            return false;
        }
        _lists[list].erase(found);
        return true;
    }
    bool Contains(int list, int kind) const override { return std::ranges::count(_lists[list], kind) > 0; }
    int Count(int list) const override {
        return static_cast<int>(std::ranges::count_if(_lists[list], [this](int kind) { return IsLive(kind); }));
    }
    bool HasHandlers(int list) const override { return Count(list) > 0; }
    void RemoveAllOf(int list, int hearer) override {
        std::erase_if(_lists[list], [hearer](int kind) { return OwnerOf(kind) == hearer; });
    }
    void Clear(int list) override { _lists[list].clear(); }
    void Move(int to, int from) override {
        if (to != from) {
            _lists[to] = std::exchange(_lists[from], {});
        }
    }
    void CopyOver(int to, int /*from*/) override { _lists[to].clear(); }
    void Remake(int list) override { _lists[list].clear(); }
    void Raise(int list, int value) override { RaiseCopy(std::vector<int>(_lists[list]), value, false); }
    void RaiseAndClear(int list, int value) override { RaiseCopy(std::exchange(_lists[list], {}), value, true); }
    void Silence(int hearer) override { isGone[hearer] = true; }
    void Free(int hearer) override { isGone[hearer] = true; }

private:
    void RaiseCopy(const std::vector<int>& kinds, int value, bool isLast) {
        std::vector<int> answers;
        for (const int kind : kinds) {
            if (IsLive(kind)) {
                answers.push_back(Expect(kind, value));
            }
        }
        if constexpr (IsQuery<List>) {
            if (isLast) {
                log.push_back(Format("last {0}", answers.empty() ? -7 : answers.back()));
            } else {
                log.push_back(Format("answers {0}", answers.size()));
                for (const int answer : answers) {
                    log.push_back(Format(" {0}", answer));
                }
            }
        }
    }

    std::array<std::vector<int>, Lists> _lists;
};

/// One play from a seed: steps between raises, and handlers that change the lists while they are raised.
class Script {
public:
    Script(Play& play, unsigned seed) : _play(play), _random(seed) {}

    /// How long a list grew, and whether one grew long and then short again.
    int longest = 0;
    bool shrankBack = false;

    void Run(int steps) {
        std::function<int(int, int)> heard = [this](int kind, int value) {
            Note(Format("{0}heard {1}:{2}", std::string(_raising.size(), '>'), kind, value));
            React(kind);
            return kind * 1000 + value;
        };
        hearing = &heard;
        for (int step = 0; step < steps; ++step) {
            // The lists grow past the length at which a list changes its form, and shrink back below it, in turns.
            const bool isGrowing = step / 100 % 2 == 0;
            const int list = Draw(Lists);
            const int kind = Draw(Kinds);
            const int choice = Draw(100);
            if (choice < (isGrowing ? 70 : 10)) {
                for (int added = Draw(6); added >= 0; --added) {
                    _play.Add(list, Draw(2) == 0 ? kind : Draw(Kinds));
                }
                Note(Format("added to {0}", list));
            } else if (choice < (isGrowing ? 85 : 80)) {
                for (int removed = Draw(isGrowing ? 2 : 8); removed >= 0; --removed) {
                    RemoveOne(list, Draw(Kinds));
                }
            } else if (choice < 97) {
                Raise(list);
            } else if (const int owner = OwnerOf(kind); owner >= 0 && !_play.isGone[owner] && Draw(3) == 0) {
                Note(Format("freed {0}", owner));
                _play.Free(owner);
            } else {
                Note(Format("{0} {1} {2}", list, _play.Count(list), _play.HasHandlers(list)));
            }
            const int length = _play.Count(list);
            longest = std::max(longest, length);
            shrankBack = shrankBack || (longest > 40 && length < 16);
        }
        for (int list = 0; list < Lists; ++list) {
            Raise(list);
            Note(Format("{0} ends with {1}", list, _play.Count(list)));
        }
        hearing = nullptr;
    }

private:
    int Draw(int below) { return static_cast<int>(_random() % static_cast<unsigned>(below)); }
    void Note(std::string line) { _play.log.push_back(std::move(line)); }

    void Raise(int list) {
        const int value = Draw(1000);
        Note(Format("raise {0} with {1}, {2} live", list, value, _play.Count(list)));
        _raising.push_back(list);
        _play.Raise(list, value);
        _raising.pop_back();
    }

    /// A handler whose target is gone is passed over, not looked for.
    void RemoveOne(int list, int kind) {
        if (_play.IsLive(kind)) {
            Note(Format("{0} -= {1}: {2}", list, kind, _play.Remove(list, kind)));
        }
    }

    void React(int self) {
        if (_raising.size() > 3 || Draw(100) < 40) {
            return;
        }
        const int raised = _raising.back();
        const int list = Draw(3) == 0 ? Draw(Lists) : raised;
        const int kind = Draw(Kinds);
        const int owner = OwnerOf(Draw(2) == 0 ? self : kind);
        // Most reactions add and remove; those that empty a list are rare, so that lists still grow long.
        static constexpr int Weights[] = {10, 10, 15, 10, 15, 8, 4, 4, 1, 2, 1, 1, 6, 1};
        int action = Draw(std::accumulate(std::begin(Weights), std::end(Weights), 0));
        int chosen = 0;
        while (action >= Weights[chosen]) {
            action -= Weights[chosen++];
        }
        switch (chosen) {
        case 0:
            Note(Format("{0} -= self {1}: {2}", list, self, _play.Remove(list, self)));
            break;
        case 1:
            _play.Add(list, self);
            Note(Format("{0} += self {1}", list, self));
            break;
        case 2:
        case 3:
            _play.Add(list, kind);
            Note(Format("{0} += {1}", list, kind));
            break;
        case 4:
            RemoveOne(list, kind);
            break;
        case 5:
            if (_play.IsLive(kind)) {
                Note(Format("{0} has {1}: {2}", list, kind, _play.Contains(list, kind)));
            }
            break;
        case 6:
            if (owner >= 0 && !_play.isGone[owner]) {
                _play.RemoveAllOf(list, owner);
                Note(Format("{0} without {1}: {2}", list, owner, _play.Count(list)));
            }
            break;
        case 7:
            if (owner >= 0 && !_play.isGone[owner] && Draw(30) == 0) {
                _play.Silence(owner);
                Note(Format("silenced {0}", owner));
            }
            break;
        case 8:
            _play.Clear(list);
            Note(Format("cleared {0}", list));
            break;
        case 9: {
            const int from = Draw(Lists);
            _play.Move(list, from);
            Note(Format("{0} moved to {1}: {2} {3}", from, list, _play.Count(list), _play.Count(from)));
            break;
        }
        case 10: {
            const int from = (list + 1 + Draw(Lists - 1)) % Lists;
            _play.CopyOver(list, from);
            Note(Format("{0} copied over {1}: {2}", from, list, _play.Count(list)));
            break;
        }
        case 11:
            _play.Remake(list);
            Note(Format("remade {0}", list));
            break;
        case 12:
            Raise(list);
            break;
        default: {
            const int value = Draw(1000);
            Note(Format("raise and clear {0} with {1}", list, value));
            _raising.push_back(list);
            _play.RaiseAndClear(list, value);
            _raising.pop_back();
            break;
        }
        }
    }

    Play& _play;
    std::mt19937 _random;
    std::vector<int> _raising;
};

template <class List>
void PlayAgainstPlainLists(unsigned seeds, int steps) {
    for (unsigned seed = 1; seed <= seeds; ++seed) {
        std::vector<std::string> logs[2];
        {
            RealPlay<List> real;
            Script script(real, seed);
            script.Run(steps);
            logs[0] = std::move(real.log);
            EXPECT_GT(script.longest, 40) << "seed " << seed;
            EXPECT_TRUE(script.shrankBack) << "seed " << seed;
        }
        FreeUnreferencedObjects();
        PlainPlay<List> plain;
        Script(plain, seed).Run(steps);
        logs[1] = std::move(plain.log);
        // The first line that differs, with what led to it.
        const auto [real, expected] = std::ranges::mismatch(logs[0], logs[1]);
        if (real != logs[0].end() || expected != logs[1].end()) {
            const auto at = real - logs[0].begin();
            std::string context;
            for (auto line = std::max<std::ptrdiff_t>(0, at - 12); line < at; ++line) {
                context += "\n  " + logs[0][line];
            }
            ADD_FAILURE() << "seed " << seed << ", line " << at << context
                          << "\nreal:  " << (real != logs[0].end() ? *real : "(end)")
                          << "\nplain: " << (expected != logs[1].end() ? *expected : "(end)");
            return;
        }
        EXPECT_GT(logs[0].size(), 500U);
    }
}

TEST(EventAgainstPlainList, HandlersThatChangeTheListsThatRaiseThemHearWhatAPlainListCopiedAtEachRaiseGives) {
    PlayAgainstPlainLists<Event<int>>(60, 600);
}

TEST(EventAgainstPlainList, QueriesAnswerWhatAPlainListCopiedAtEachAskGives) {
    PlayAgainstPlainLists<Query<int(int)>>(30, 600);
}

// Events whose lists lie in a side table: the lists that a play destroys and makes again lie at the same address, and
// those that it moves leave one address for another, while the handlers raise them.
TEST(EventAgainstPlainList, SideEventsHearWhatAPlainListCopiedAtEachRaiseGivesWhereverTheirListsLie) {
    PlayAgainstPlainLists<SideEvent<int>>(60, 600);
    EXPECT_EQ(Detail::SideLists::GetCount(), 0U);
}

TEST(EventAgainstPlainList, SideQueriesAnswerWhatAPlainListCopiedAtEachAskGives) {
    PlayAgainstPlainLists<SideQuery<int(int)>>(30, 600);
    EXPECT_EQ(Detail::SideLists::GetCount(), 0U);
}

} // namespace
