#include "core/StandIns.h"
#include "support/Ratio.h"

#include <algorithm>
#include <array>
#include <ctime>

namespace {

using namespace Testing::StandIns;

constexpr int ChainLength = 100;

/// View models whose volumes are each bound to that of the one before.
class BindingChain {
public:
    /// Without a handler at the tail, the value is only read there.
    explicit BindingChain(bool isHandledAtTheTail = true) {
        Ptr<Thing> previous = _engine;
        for (int link = 0; link < ChainLength; ++link) {
            Thing& next = _engine->Add();
            next.SetDataContext(previous);
            next.SetValueFromString(Thing::VolumeProperty, "{Binding Volume}");
            previous = next;
        }
        // The head is bound too, so that the measurement does not write a text into a model.
        _engine->SetValueFromString(Thing::VolumeProperty, "{Binding Any, ElementId=Engine}");
        if (isHandledAtTheTail) {
            previous->AddHandler(Thing::VolumeProperty, {_engine, [this](double volume) { _arrived = volume; }});
            Push();
        }
    }

    void SetHead(double value) { _engine->Set(Thing::AnyProperty, value); }
    double ReadTail() const { return GetLast().Get(Thing::VolumeProperty); }

    void Push() {
        _engine->Set(Thing::AnyProperty, ++_sent);
        if (_arrived != _sent) {
            throw InvalidOperationException("The value did not reach the end of the chain.");
        }
    }

    const Thing& GetLast() const { return *_engine->Children.back(); }

private:
    Ref<Engine> _engine = Make<Engine>();
    double _sent = 0;
    double _arrived = 0;
};

/// A chain of functions as long as the chain of bindings, each of which stores the value and calls the next.
class FunctionChain {
public:
    FunctionChain() : _values(ChainLength + 1), _links(ChainLength + 1, [](double) {}) {
        for (int link = 0; link < ChainLength; ++link) {
            _links[link] = [this, link](double value) {
                _values[link] = value;
                _links[link + 1](value);
                benchmark::ClobberMemory();
            };
        }
    }
    FunctionChain(const FunctionChain&) = delete;
    FunctionChain& operator=(const FunctionChain&) = delete;

    void Push() { _links[0](_values[0] + 1); }

private:
    std::vector<double> _values;
    std::vector<std::function<void(double)>> _links;
};

/// A chain of functions as long as the chain of bindings, each of which, like a binding, passes a value on only when
/// it differs from the one it holds.
class ComparingFunctionChain {
public:
    ComparingFunctionChain() : _values(ChainLength + 1), _links(ChainLength + 1, [](double) {}) {
        for (int link = 0; link < ChainLength; ++link) {
            _links[link] = [this, link](double value) {
                if (_values[link] != value) {
                    _values[link] = value;
                    _links[link + 1](value);
                }
            };
        }
    }
    ComparingFunctionChain(const ComparingFunctionChain&) = delete;
    ComparingFunctionChain& operator=(const ComparingFunctionChain&) = delete;

    void SetHead(double value) { _links[0](value); }
    double ReadTail() const { return _values[ChainLength - 1]; }

private:
    std::vector<double> _values;
    std::vector<std::function<void(double)>> _links;
};

double ProcessorSeconds() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

/// The processor seconds of one run of 2,000 sets at the head, each followed by a read at the tail.
template <class Chain>
double SecondsOfARun(Chain& chain, double& sent) {
    constexpr int SetsInARun = 2000;
    const double start = ProcessorSeconds();
    for (int set = 0; set < SetsInARun; ++set) {
        chain.SetHead(++sent);
        benchmark::DoNotOptimize(chain.ReadTail());
    }
    const double seconds = ProcessorSeconds() - start;
    if (chain.ReadTail() != sent) {
        throw InvalidOperationException("The value did not reach the end of the chain.");
    }
    return seconds;
}

/// Builds a tree of siblings bound to one source and takes it down again.
Bench::Rounds TreeRounds(int siblings, bool areScopes) {
    return Bench::RoundsOf([=] {
        const auto engine = Make<Engine>();
        engine->SetDataContext(engine->Add("Source"));
        for (int sibling = 0; sibling < siblings; ++sibling) {
            const auto model = Make<ThingModel>();
            model->Volume = "{Binding Volume}";
            model->Count = "{Binding Count, ElementId=Source}";
            Thing& thing = engine->Add(std::to_string(sibling), nullptr, model);
            if (areScopes) {
                thing.OpenScope();
            }
        }
        for (const Ref<Thing>& child : std::exchange(engine->Children, {})) {
            child->MoveTo(nullptr);
        }
        FreeUnreferencedObjects();
    });
}

} // namespace

RATIO(BindingHopAgainstFunctionCall, 5) {
    BindingChain chain;
    FunctionChain functions;
    return Bench::RatioOfRoundsInTurns(Bench::RoundsOf([&] { functions.Push(); }),
                                       Bench::RoundsOf([&] { chain.Push(); }));
}

// The shape in which other property systems are compared: set the head, read the tail, the median of seven runs, the
// runs of the two chains in turn. The limit is the figure asked for.
RATIO(BindingHopSetHeadReadTail, 2.5) {
    constexpr int Runs = 7;
    BindingChain chain(false);
    ComparingFunctionChain functions;
    double sentToBindings = 0;
    double sentToFunctions = 0;
    std::array<double, Runs> bindings{};
    std::array<double, Runs> calls{};
    for (int run = 0; run < Runs; ++run) {
        calls[run] = SecondsOfARun(functions, sentToFunctions);
        bindings[run] = SecondsOfARun(chain, sentToBindings);
    }
    std::ranges::nth_element(bindings, bindings.begin() + Runs / 2);
    std::ranges::nth_element(calls, calls.begin() + Runs / 2);
    return bindings[Runs / 2] / calls[Runs / 2];
}

RATIO(BindingHopAllocations, 0) {
    BindingChain chain;
    return Bench::AllocationsOf([&] { chain.Push(); });
}

RATIO(TypedReadAllocations, 0) {
    const BindingChain chain;
    return Bench::AllocationsOf([&] {
        benchmark::DoNotOptimize(chain.GetLast().Get(Thing::VolumeProperty));
        benchmark::DoNotOptimize(chain.GetLast().Get(Thing::WeightProperty));
        benchmark::DoNotOptimize(chain.GetLast().GetDataContext());
    });
}

// Each size in a process of its own and their rounds in turn, so that a stretch of the machine's speed falls on both.
RATIO(SiblingTreeGrowth, Bench::LinearLimit) {
    return Bench::GrowthInTurns(10000, [](int siblings) { return TreeRounds(siblings, false); });
}

RATIO(SiblingScopesGrowth, Bench::LinearLimit) {
    return Bench::GrowthInTurns(10000, [](int siblings) { return TreeRounds(siblings, true); });
}
