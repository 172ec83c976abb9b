#include "core/CoreTest.h"
#include "core/properties/DependencyPropertyTransaction.h"

#include <cmath>
#include <functional>
#include <random>

// A binding that hands its source's value on as it is, to a target that nothing else hears, lets a change go
// straight from the one slot into the other. Each shape of bindings below is played twice, once so and once with
// every change taking the whole way through the binding and its target; what can be seen must be the same: the
// values, the models, what each handler hears and in which order, and what fails.

namespace Testing::StandIns {
namespace {

/// One play of a shape, in an engine of its own. It writes down what can be seen.
class Play {
public:
    explicit Play(bool areRelaysAllowed) { DependencyObject::SetRelaysAllowed(areRelaysAllowed); }
    Play(const Play&) = delete;
    ~Play() {
        if (_everything) {
            DependencyObject::RemoveGlobalHandler(*_everything);
        }
        DependencyObject::SetRelaysAllowed(true);
    }

    Thing& Add(const std::string& id, Ptr<Thing> parent = nullptr) {
        Thing& thing = engine->Add(id, parent);
        things.push_back(thing);
        return thing;
    }

    /// Things with the ids L0, L1 and so on, each but the first bound to the property of the one before.
    std::vector<Ptr<Thing>> Chain(const DependencyProperty& property, int length, const std::string& prefix = "L") {
        std::vector<Ptr<Thing>> chain;
        for (int link = 0; link < length; ++link) {
            chain.push_back(Add(Format("{0}{1}", prefix, link)));
            if (link > 0) {
                Bind(*chain.back(), property,
                     Format("{{Binding {0}, ElementId={1}{2}}}", property.GetName(), prefix, link - 1));
            }
        }
        return chain;
    }

    void Bind(Thing& thing, const DependencyProperty& property, const std::string& text) {
        Do("bind " + thing.GetId(), [&] { thing.SetValueFromString(property, text); });
    }

    /// Writes down each change of the property that the thing tells its handlers of.
    void Listen(Thing& thing, const DependencyProperty& property) {
        thing.AddHandler(
            property,
            {Owner(), [this, &property](DependencyObject& sender, const DependencyPropertyChangedEventArgs& change) {
                 Note(Format("{0}.{1} {2}>{3}", sender.GetId(), property.GetName(), change.OldValue, change.NewValue));
             }});
    }

    /// Writes down every change of every object, as the global handlers hear them.
    void ListenToAll() {
        _everything = {Owner(), [this](DependencyObject& sender, const DependencyPropertyChangedEventArgs& change) {
                           Note(Format("all: {0}.{1} {2}>{3}", sender.GetId(), change.Property.GetName(),
                                       change.OldValue, change.NewValue));
                       }};
        DependencyObject::AddGlobalHandler(*_everything);
    }

    /// Runs a step and writes down what it made fail, then every value and model text that the things hold.
    void Do(const std::string& step, const std::function<void()>& action) {
        Note("- " + step);
        try {
            action();
        } catch (const std::exception& exception) {
            Note("failed: " + FullTextOf(exception));
        }
        for (const Ptr<Thing> thing : things) {
            if (!thing) {
                continue;
            }
            // Read as they lie: a property bound to one of any value may read as a value of another type.
            Note(Format("  {0}: Volume {1} ({2}), Count {3}, Level {4}, Any {5}, Next {6}", thing->GetId(),
                        thing->GetValueAnyType(Thing::VolumeProperty), thing->Model->Volume.value_or("-"),
                        thing->GetValueAnyType(Thing::CountProperty), thing->GetValueAnyType(Thing::LevelProperty),
                        thing->GetValueAnyType(Thing::AnyProperty),
                        thing->GetValueAnyType(Thing::NextProperty).IsNull() ? "none" : "set"));
        }
    }

    void Note(std::string line) { trace.push_back(std::move(line)); }

    Ref<Engine> engine = Make<Engine>();
    std::vector<Weak<Thing>> things;
    std::vector<std::string> trace;

private:
    std::optional<DependencyObject::Handler> _everything;
};

/// A persistent property on an object without a model, which refuses every value given it.
class Gauge : public DependencyObject {
    OBJECT(Gauge, DependencyObject)

public:
    static const Property<double> ReadingProperty;

    using DependencyObject::AddMarkupExtension;
};

const Property<double> Gauge::ReadingProperty;

void Gauge::Describe(TypeBuilder<Gauge>& type) {
    type.Property("Reading", ReadingProperty);
}

/// A thing with a number that its children inherit, and that nothing coerces, and one whose default is not zero.
class Dial : public Thing {
    OBJECT(Dial, Thing)

public:
    static const Property<double> SpanProperty;
    static const Property<double> ReachProperty;
};

const Property<double> Dial::SpanProperty{{.Flags = Flag::NonPersistent | Flag::Inheritable}};
const Property<double> Dial::ReachProperty{{.Default = 5, .Flags = Flag::NonPersistent}};

void Dial::Describe(TypeBuilder<Dial>& type) {
    type.Property("Span", SpanProperty).Property("Reach", ReachProperty);
}

/// Dials with the ids D0, D1 and so on, or another prefix, each but the first bound to the span of the one before.
std::vector<Ptr<Dial>> DialChain(Play& play, int length, const std::string& prefix = "D") {
    std::vector<Ptr<Dial>> dials;
    for (int link = 0; link < length; ++link) {
        dials.push_back(play.engine->Add<Dial>(Format("{0}{1}", prefix, link)));
        play.things.push_back(*dials.back());
        if (link > 0) {
            play.Bind(*dials.back(), Dial::SpanProperty,
                      Format("{{Binding Span, ElementId={0}{1}}}", prefix, link - 1));
        }
    }
    return dials;
}

/// A thing that tells whether the handlers of one of its properties are running.
class Probe : public Thing {
    OBJECT(Probe, Thing)

public:
    using DependencyObject::InvokingChangedHandlers;
};

void Probe::Describe(TypeBuilder<Probe>& /*type*/) {}

/// Probes with the ids P0, P1 and so on, each but the first bound to the volume of the one before.
std::vector<Ptr<Probe>> ProbeChain(Play& play, int length) {
    std::vector<Ptr<Probe>> probes;
    for (int link = 0; link < length; ++link) {
        probes.push_back(play.engine->Add<Probe>(Format("P{0}", link)));
        play.things.push_back(*probes.back());
        if (link > 0) {
            play.Bind(*probes.back(), Thing::VolumeProperty, Format("{{Binding Volume, ElementId=P{0}}}", link - 1));
        }
    }
    return probes;
}

struct Shape {
    const char* Name;
    /// Whether a change must go through a relay where relays are allowed, which shows that the short cut is taken.
    bool IsRelayed;
    std::function<void(Play&)> Steps;
};

void SetVolumes(Play& play, Thing& head, std::initializer_list<double> volumes) {
    for (const double volume : volumes) {
        play.Do(Format("head {0}", volume), [&] { head.Set(Thing::VolumeProperty, volume); });
    }
}

const std::vector<Shape>& Shapes() {
    static const std::vector<Shape> shapes{
        {"one-way, the tail heard", true,
         [](Play& play) {
             const auto chain = play.Chain(Thing::VolumeProperty, 6);
             play.Listen(*chain.back(), Thing::VolumeProperty);
             SetVolumes(play, *chain[0], {1, 2, 2, std::nan(""), std::nan(""), -0.0, 0.0, 3, 1e300});
         }},
        {"one-way from a property of any value", true,
         [](Play& play) {
             const auto chain = play.Chain(Thing::VolumeProperty, 5);
             play.Bind(*chain[1], Thing::VolumeProperty, "{Binding Any, ElementId=L0}");
             play.Listen(*chain.back(), Thing::VolumeProperty);
             for (const Value& value :
                  {Value(2.5), Value("text"), Value(3), Value(4.5), Value(true), Value(), Value(2.5f), Value(6.0)}) {
                 play.Do(Format("any {0}", value), [&] { chain[0]->Set(Thing::AnyProperty, value); });
             }
         }},
        {"one-way chains of whole numbers, truth values, floats, lists and any values", true,
         [](Play& play) {
             const auto counts = play.Chain(Thing::CountProperty, 5, "C");
             play.Listen(*counts.back(), Thing::CountProperty);
             for (const int count : {1, 2, 2, -3}) {
                 play.Do(Format("count {0}", count), [&] { counts[0]->Set(Thing::CountProperty, count); });
             }
             const auto opens = play.Chain(Thing::IsOpenProperty, 5, "O");
             play.Listen(*opens.back(), Thing::IsOpenProperty);
             for (const bool isOpen : {true, true, false, true}) {
                 play.Do(Format("open {0}", isOpen), [&] { opens[0]->Set(Thing::IsOpenProperty, isOpen); });
             }
             const auto weights = play.Chain(Thing::WeightProperty, 5, "W");
             play.Listen(*weights.back(), Thing::WeightProperty);
             for (const float weight : {1.5F, std::nanf(""), std::nanf(""), -0.0F, 0.0F, 2.5F}) {
                 play.Do(Format("weight {0}", weight), [&] { weights[0]->Set(Thing::WeightProperty, weight); });
             }
             const auto tags = play.Chain(Thing::TagsProperty, 5, "T");
             play.Listen(*tags.back(), Thing::TagsProperty);
             for (const std::vector<std::string>& tagged : {std::vector<std::string>{"a"}, {"a"}, {"a", "b"}, {}}) {
                 play.Do(Format("tags {0}", tagged.size()), [&] { tags[0]->Set(Thing::TagsProperty, tagged); });
             }
             const auto anys = play.Chain(Thing::AnyProperty, 5, "A");
             play.Listen(*anys.back(), Thing::AnyProperty);
             for (const Value& value :
                  {Value("text"), Value("text"), Value(3), Value(2.5), Value(true), Value(), Value(2.5F), Value(6.0)}) {
                 play.Do(Format("any {0}", value), [&] { anys[0]->Set(Thing::AnyProperty, value); });
             }
         }},
        {"two-way, written back through a binding", true,
         [](Play& play) {
             const auto chain = play.Chain(Thing::VolumeProperty, 5);
             play.Listen(*chain.back(), Thing::VolumeProperty);
             const Ref<MarkupExtension> slider =
                 play.engine->Factory->Create(play.engine, "{Binding Volume, ElementId=L0}");
             auto& binding = static_cast<Bindings::Binding&>(*slider);
             play.Do("slider 4", [&] { binding.SetValue(4); });
             play.Do("slider '7'", [&] { binding.SetValue("7"); });
             SetVolumes(play, *chain[0], {8});
             const Ref<MarkupExtension> middle =
                 play.engine->Factory->Create(play.engine, "{Binding Volume, ElementId=L2}");
             play.Do("middle slider 9", [&] { static_cast<Bindings::Binding&>(*middle).SetValue(9); });
             SetVolumes(play, *chain[0], {10});
         }},
        {"converters and formats, behind which no link relays", false,
         [](Play& play) {
             const auto chain = play.Chain(Thing::CountProperty, 6);
             play.Bind(*chain[1], Thing::CountProperty, "{Binding Volume, ElementId=L0, Converter=ToInt}");
             play.Bind(*chain[4], Thing::AnyProperty, "{Binding Count, ElementId=L3, StringFormat='n={0}'}");
             play.Bind(*chain[5], Thing::AnyProperty, "{Binding Any, ElementId=L4}");
             play.Listen(*chain[5], Thing::AnyProperty);
             SetVolumes(play, *chain[0], {1.4, 2.6, 2.9, -7});
         }},
        {"a target with handlers that store", true,
         [](Play& play) {
             const auto chain = play.Chain(Thing::VolumeProperty, 7);
             play.Listen(*chain[2], Thing::VolumeProperty);
             // A handler in the middle stores into another property, and into a later link, which ends its binding.
             chain[3]->AddHandler(Thing::VolumeProperty, {Owner(), [&play, chain](double volume) {
                                                              play.Note(Format("L3 heard {0}", volume));
                                                              chain[3]->Set(Thing::CountProperty,
                                                                            static_cast<int>(volume));
                                                              if (volume == 5) {
                                                                  chain[5]->Set(Thing::VolumeProperty, 50);
                                                              }
                                                          }});
             play.Listen(*chain[3], Thing::CountProperty);
             play.Listen(*chain.back(), Thing::VolumeProperty);
             // The tail stores into a link before it while that link's change runs.
             chain.back()->AddHandler(Thing::VolumeProperty, {Owner(), [chain](double volume) {
                                                                  if (volume == 4) {
                                                                      chain[5]->Set(Thing::VolumeProperty, 40);
                                                                  }
                                                              }});
             SetVolumes(play, *chain[0], {1, 2, 3, 4, 5, 6});
         }},
        {"coerced targets and an inheritor", true,
         [](Play& play) {
             const auto chain = play.Chain(Thing::VolumeProperty, 5);
             chain[2]->AddCoerceCallback(Thing::VolumeProperty, {Owner(), [](double volume) { return volume * 10; }});
             // The link after reads the coerced link's expression, not what it stored: only its own handlers hear that.
             play.Listen(*chain[2], Thing::VolumeProperty);
             play.Listen(*chain.back(), Thing::VolumeProperty);
             SetVolumes(play, *chain[0], {1, 2});
             play.Do("coerce removed", [&] { chain[2]->RemoveCoerceCallback(Thing::VolumeProperty); });
             SetVolumes(play, *chain[0], {3});
             // A class's coerce callback and inheritance along a chain of an inheritable property.
             const auto levels = play.Chain(Thing::LevelProperty, 4, "M");
             Thing& inheritor = play.Add("C", levels.back());
             play.Listen(inheritor, Thing::LevelProperty);
             play.Listen(*levels.back(), Thing::LevelProperty);
             for (const int level : {5, 500, 50}) {
                 play.Do(Format("level {0}", level), [&] { levels[0]->Set(Thing::LevelProperty, level); });
             }
         }},
        {"an inheritable number passed along and inherited", true,
         [](Play& play) {
             const auto dials = DialChain(play, 4);
             Dial& child = play.engine->Add<Dial>("Child", dials[2]);
             Dial& grandchild = play.engine->Add<Dial>("Grandchild", child);
             play.Listen(grandchild, Dial::SpanProperty);
             play.Listen(*dials.back(), Dial::SpanProperty);
             for (const double span : {1.0, 2.0, 2.0, 3.0}) {
                 play.Do(Format("span {0}", span), [&] { dials[0]->Set(Dial::SpanProperty, span); });
                 play.Note(Format("child {0}, grandchild {1}", child.Get(Dial::SpanProperty),
                                  grandchild.Get(Dial::SpanProperty)));
             }
             play.Do("child set", [&] { child.Set(Dial::SpanProperty, 9); });
             play.Do("span 4", [&] { dials[0]->Set(Dial::SpanProperty, 4); });
             play.Note(Format("child {0}, grandchild {1}", child.Get(Dial::SpanProperty),
                              grandchild.Get(Dial::SpanProperty)));
         }},
        {"an heir whose handler starts to hear every change while the change comes back along the chain", true,
         [](Play& play) {
             const auto dials = DialChain(play, 6, "E");
             // The heir is told as its link's hop finishes; the links before it finish after, and are heard.
             Dial& heir = play.engine->Add<Dial>("Heir", dials[3]);
             heir.AddHandler(Dial::SpanProperty, {Owner(), [&play](double span) {
                                                      play.Note(Format("heir heard {0}", span));
                                                      if (span == 2) {
                                                          play.ListenToAll();
                                                      }
                                                  }});
             play.Listen(*dials.back(), Dial::SpanProperty);
             for (const double span : {1.0, 2.0, 3.0}) {
                 play.Do(Format("span {0}", span), [&] { dials[0]->Set(Dial::SpanProperty, span); });
             }
         }},
        {"a target also set and cleared locally", true,
         [](Play& play) {
             const auto chain = play.Chain(Thing::VolumeProperty, 6);
             play.Listen(*chain.back(), Thing::VolumeProperty);
             SetVolumes(play, *chain[0], {1});
             play.Do("middle set", [&] { chain[2]->Set(Thing::VolumeProperty, 20); });
             SetVolumes(play, *chain[0], {2});
             play.Bind(*chain[2], Thing::VolumeProperty, "{Binding Volume, ElementId=L1}");
             SetVolumes(play, *chain[0], {3});
             play.Do("middle cleared", [&] { chain[3]->ClearLocalValue(Thing::VolumeProperty); });
             SetVolumes(play, *chain[0], {4});
             play.Do("head cleared", [&] { chain[0]->ClearLocalValue(Thing::VolumeProperty); });
             play.Do("head told again", [&] { chain[0]->InvokePropertyChangedHandlersOnce(Thing::VolumeProperty); });
             // A head that was never given a value reads its default, though its slot holds nothing yet.
             Dial& reach = play.engine->Add<Dial>("Reach");
             const auto reached = play.Chain(Thing::VolumeProperty, 3, "V");
             play.Bind(*reached[0], Thing::VolumeProperty, "{Binding Reach, ElementId=Reach}");
             play.Listen(*reached[0], Thing::VolumeProperty);
             play.Listen(*reached.back(), Thing::VolumeProperty);
             for (int told = 0; told < 3; ++told) {
                 play.Do("reach told", [&] { reach.InvokePropertyChangedHandlersOnce(Dial::ReachProperty); });
             }
             play.Do("reach 2", [&] { reach.Set(Dial::ReachProperty, 2); });
         }},
        {"a source that goes away", true,
         [](Play& play) {
             Thing& holder = play.Add("Holder");
             Thing& first = play.Add("First");
             Thing& second = play.Add("Second");
             const auto chain = play.Chain(Thing::VolumeProperty, 5);
             play.Bind(*chain[1], Thing::VolumeProperty, "{Binding Next.Volume, ElementId=Holder}");
             play.Listen(*chain.back(), Thing::VolumeProperty);
             play.Do("next first", [&] { holder.Set(Thing::NextProperty, &first); });
             SetVolumes(play, first, {1, 2});
             play.Do("next second", [&] { holder.Set(Thing::NextProperty, &second); });
             SetVolumes(play, second, {3});
             SetVolumes(play, first, {4});
             play.Do("second freed", [&] {
                 std::erase(play.engine->Children, &second);
                 FreeUnreferencedObjects();
             });
             play.Do("holder told again", [&] { holder.InvokePropertyChangedHandlersOnce(Thing::NextProperty); });
             play.Do("next first again", [&] { holder.Set(Thing::NextProperty, &first); });
             SetVolumes(play, first, {5});
             // A link in the middle goes: the one after it reads nothing from then on.
             play.Do("middle link freed", [&] {
                 std::erase(play.engine->Children, chain[2].Get());
                 FreeUnreferencedObjects();
             });
             SetVolumes(play, first, {6});
         }},
        {"nested publications", true,
         [](Play& play) {
             const auto chain = play.Chain(Thing::VolumeProperty, 5);
             // The tail sets the head again, several times over, and once twice in a row.
             chain.back()->AddHandler(Thing::VolumeProperty, {Owner(), [&play, chain](double volume) {
                                                                  play.Note(Format("tail heard {0}", volume));

                                                                  if (volume < 4) {
                                                                      chain[0]->Set(Thing::VolumeProperty, volume + 1);
                                                                  } else if (volume == 10) {
                                                                      chain[0]->Set(Thing::VolumeProperty, 11);
                                                                      chain[0]->Set(Thing::VolumeProperty, 12);
                                                                  }
                                                              }});
             SetVolumes(play, *chain[0], {1, 10});
             // A paused link passes the change on when it resumes, and a handler added while a change runs hears
             // the next one.
             play.Do("paused", [&] {
                 const DependencyPropertyTransaction transaction({chain[2].Get()});
                 chain[0]->Set(Thing::VolumeProperty, 20);
                 chain[0]->Set(Thing::VolumeProperty, 21);
             });
             chain[1]->AddHandler(Thing::VolumeProperty, {Owner(), [&play, chain](double volume) {
                                                              if (volume == 30) {
                                                                  play.Listen(*chain[3], Thing::VolumeProperty);
                                                              }
                                                          }});
             SetVolumes(play, *chain[0], {30, 31, 32});
             // Told again as it resumes, a link's handler sets the head, and the change comes round to the link while
             // its handlers run: they hear it after. Global handlers that it adds hear the links that the change
             // came through.
             const auto looped = play.Chain(Thing::VolumeProperty, 4, "Q");
             looped.back()->AddHandler(Thing::VolumeProperty, {Owner(), [&play, looped](double volume) {
                                                                   play.Note(Format("Q3 heard {0}", volume));
                                                                   if (volume == 2) {
                                                                       looped[0]->Set(Thing::VolumeProperty, 3);
                                                                   } else if (volume == 7) {
                                                                       play.ListenToAll();
                                                                   }
                                                               }});
             SetVolumes(play, *looped[0], {1, 5});
             for (const int paused : {3, 1}) {
                 play.Do(Format("Q{0} resumed", paused), [&] {
                     looped[paused]->PauseChangePublishing();
                     looped[0]->Set(Thing::VolumeProperty, 2);
                     looped[paused]->ResumeChangePublishing();
                 });
                 SetVolumes(play, *looped[0], {5});
             }
             SetVolumes(play, *looped[0], {7, 8});
         }},
        {"the links whose handlers run while the tail's do", true,
         [](Play& play) {
             std::vector<Ptr<Probe>> probes = ProbeChain(play, 6);
             probes.back()->AddHandler(
                 Thing::VolumeProperty,
                 {Owner(), [&play, probes](double volume) {
                      std::string running;
                      for (const Ptr<Probe> probe : probes) {
                          running += probe->InvokingChangedHandlers(Thing::VolumeProperty) ? " " + probe->GetId() : "";
                      }
                      play.Note(Format("tail heard {0}, running:{1}", volume, running));
                  }});
             SetVolumes(play, *probes[0], {1, 2});
         }},
        {"a handler of every change, added while a change runs, that sends changes along another chain", true,
         [](Play& play) {
             std::vector<Ptr<Probe>> probes = ProbeChain(play, 6);
             const auto other = play.Chain(Thing::VolumeProperty, 6, "M");
             play.Listen(*other.back(), Thing::VolumeProperty);
             const auto running = [probes] {
                 std::string names;
                 for (const Ptr<Probe> probe : probes) {
                     names += probe->InvokingChangedHandlers(Thing::VolumeProperty) ? " " + probe->GetId() : "";
                 }
                 return names;
             };
             // Heard as a link part way along the first chain finishes, it leaves, so that the other chain's relays
             // hold again, and sends two changes along the other chain: the first fills its relays in, the second
             // takes them while the first chain's hops before that link are still to be finished.
             std::optional<DependencyObject::Handler> everything;
             bool isAdded = false;
             double sent = 0;
             probes.back()->AddHandler(
                 Thing::VolumeProperty,
                 {Owner(), [&](double volume) {
                      play.Note(Format("tail heard {0}", volume));
                      if (volume != 2 || std::exchange(isAdded, true)) {
                          return;
                      }
                      everything = {Owner(), [&](DependencyObject& sender, const DependencyPropertyChangedEventArgs&) {
                                        if (sender.GetId() != "P3" || !everything) {
                                            return;
                                        }
                                        play.Note(Format("all: {0}, running:{1}", sender.GetId(), running()));
                                        DependencyObject::RemoveGlobalHandler(*std::exchange(everything, {}));
                                        other[0]->Set(Thing::VolumeProperty, ++sent);
                                        other[0]->Set(Thing::VolumeProperty, ++sent);
                                    }};
                      DependencyObject::AddGlobalHandler(*everything);
                  }});
             SetVolumes(play, *probes[0], {1, 2, 3, 4});
             play.Do("running", [&] { play.Note("running:" + running()); });
             if (everything) {
                 DependencyObject::RemoveGlobalHandler(*everything);
             }
         }},
        {"chains longer than one frame takes, with a handler that fails and one that listens to all", true,
         [](Play& play) {
             const auto chain = play.Chain(Thing::VolumeProperty, 150);
             // A handler part way along ends one run of relays; the next begins after it.
             play.Listen(*chain[100], Thing::VolumeProperty);
             chain.back()->AddHandler(Thing::VolumeProperty,
                                      {Owner(), [&play](double volume) {
                                           play.Note(Format("tail heard {0}", volume));
                                           if (volume == 3) {
                                               throw InvalidOperationException("The tail fails.");
                                           }
                                           if (volume == 5) {
                                               play.ListenToAll();
                                           }
                                       }});
             SetVolumes(play, *chain[0], {1, 2, 3, 4, 3, 5, 6});
             // A failure before the handler part way along, and a link paused there.
             chain[20]->AddHandler(Thing::VolumeProperty, {Owner(), [](double volume) {
                                                               if (volume == 8) {
                                                                   throw InvalidOperationException("L20 fails.");
                                                               }
                                                           }});
             SetVolumes(play, *chain[0], {7, 8, 9});
             play.Do("L120 paused", [&] {
                 const DependencyPropertyTransaction transaction({chain[120].Get()});
                 chain[0]->Set(Thing::VolumeProperty, 10);
             });
             SetVolumes(play, *chain[0], {11});
         }},
        {"a one-time link, weak objects and a link without a model", true,
         [](Play& play) {
             const auto chain = play.Chain(Thing::VolumeProperty, 5);
             play.Bind(*chain[2], Thing::VolumeProperty, "{Binding Volume, ElementId=L1, Mode=OneTime}");
             play.Listen(*chain.back(), Thing::VolumeProperty);
             SetVolumes(play, *chain[0], {1, 2});
             const auto objects = play.Chain(Thing::NextProperty, 4, "N");
             play.Do("next set", [&] { objects[0]->Set(Thing::NextProperty, chain[0]); });
             play.Do("next cleared", [&] { objects[0]->Set(Thing::NextProperty, nullptr); });
             // A persistent property of an object without a model refuses each value that a binding gives it.
             const Ref<Gauge> gauge = Make<Gauge>();
             play.Do("gauge bound", [&] {
                 gauge->AddMarkupExtension(Gauge::ReadingProperty,
                                           play.engine->Factory->Create(chain[4], "{Binding Volume}"));
             });
             SetVolumes(play, *chain[0], {3, 4});
             play.Note(Format("gauge {0}", gauge->Get(Gauge::ReadingProperty)));
         }},
        {"chains about as long as one frame takes, the tail setting the head again", true,
         [](Play& play) {
             for (const int length : {31, 32, 33, 34, 64, 65, 66}) {
                 std::vector<Ptr<Probe>> probes;
                 const std::string prefix = Format("S{0}_", length);
                 for (int link = 0; link < length; ++link) {
                     probes.push_back(play.engine->Add<Probe>(Format("{0}{1}", prefix, link)));
                     if (link > 0) {
                         play.Bind(*probes.back(), Thing::VolumeProperty,
                                   Format("{{Binding Volume, ElementId={0}{1}}}", prefix, link - 1));
                     }
                 }
                 probes.back()->AddHandler(Thing::VolumeProperty,
                                           {Owner(), [&play, probes](double volume) {
                                                int running = 0;
                                                for (const Ptr<Probe> probe : probes) {
                                                    running += probe->InvokingChangedHandlers(Thing::VolumeProperty);
                                                }
                                                play.Note(Format("tail heard {0}, {1} running", volume, running));
                                                if (volume < 3) {
                                                    probes[0]->Set(Thing::VolumeProperty, volume + 1);
                                                }
                                            }});
                 play.Do(Format("length {0}", length), [&] { probes[0]->Set(Thing::VolumeProperty, 1); });
                 play.Note(Format("tail {0}", probes.back()->Get(Thing::VolumeProperty)));
             }
         }},
        {"a tail that reshapes the links the change came through", true,
         [](Play& play) {
             const auto chain = play.Chain(Thing::VolumeProperty, 8);
             play.Listen(*chain.back(), Thing::VolumeProperty);
             chain.back()->AddHandler(Thing::VolumeProperty, {Owner(), [&play, chain](double volume) {
                                                                  if (volume == 2) {
                                                                      // Bound again, past the link before it.
                                                                      play.Bind(*chain[3], Thing::VolumeProperty,
                                                                                "{Binding Volume, ElementId=L1}");
                                                                  } else if (volume == 3) {
                                                                      chain[5]->ClearLocalValue(Thing::VolumeProperty);
                                                                  } else if (volume == 4) {
                                                                      chain[2]->Set(Thing::VolumeProperty, 40);
                                                                  } else if (volume == 5) {
                                                                      play.Bind(*chain[4], Thing::VolumeProperty,
                                                                                "{Binding Volume, ElementId=L3, "
                                                                                "Mode=OneTime}");
                                                                  }
                                                              }});
             SetVolumes(play, *chain[0], {1, 2, 3, 4, 5, 6});
             SetVolumes(play, *chain[1], {7, 8});
             SetVolumes(play, *chain[3], {9});
             // A handler and a coerce callback added to targets once their relays were filled in.
             play.Listen(*chain[2], Thing::VolumeProperty);
             chain[1]->AddCoerceCallback(Thing::VolumeProperty, {Owner(), [](double volume) { return -volume; }});
             SetVolumes(play, *chain[0], {10, 11});
         }},
        {"numbers and values of any kind along one chain, and a ring of plain links", true,
         [](Play& play) {
             const auto chain = play.Chain(Thing::VolumeProperty, 7, "K");
             play.Bind(*chain[2], Thing::AnyProperty, "{Binding Volume, ElementId=K1}");
             play.Bind(*chain[3], Thing::VolumeProperty, "{Binding Any, ElementId=K2}");
             play.Listen(*chain[2], Thing::AnyProperty);
             play.Listen(*chain.back(), Thing::VolumeProperty);
             SetVolumes(play, *chain[0], {1, 2.5, 2.5, 3, -4});
             const auto ring = play.Chain(Thing::VolumeProperty, 3, "W");
             play.Bind(*ring[0], Thing::VolumeProperty, "{Binding Volume, ElementId=W2}");
             play.Listen(*ring[2], Thing::VolumeProperty);
             SetVolumes(play, *ring[1], {6, 7});
             SetVolumes(play, *ring[2], {8});
         }},
        {"a ring that feeds itself is stopped and named", false,
         [](Play& play) {
             Testing::ExpectLogged(HasSubstr("the Volume of Base 'R0' feeds itself through its bindings"));
             const auto ring = play.Chain(Thing::VolumeProperty, 4, "R");
             play.Listen(*ring.back(), Thing::VolumeProperty);
             play.Bind(*ring[0], Thing::VolumeProperty,
                       "{Calc Operation=Add, Arg1={Binding Volume, ElementId=R3}, Arg2=1}");
             play.Do("ring set", [&] { ring[2]->Set(Thing::VolumeProperty, 5); });
             // Plain links only: the ring settles at once.
             const auto plain = play.Chain(Thing::VolumeProperty, 4, "P");
             play.Bind(*plain[0], Thing::VolumeProperty, "{Binding Volume, ElementId=P3}");
             play.Do("plain ring set", [&] { plain[1]->Set(Thing::VolumeProperty, 5); });
             // A ring that turns its value over at one link never settles.
             Testing::ExpectLogged(HasSubstr("the IsOpen of Base 'N0' feeds itself through its bindings"));
             const auto turned = play.Chain(Thing::IsOpenProperty, 4, "N");
             play.Bind(*turned[0], Thing::IsOpenProperty, "{Binding IsOpen, ElementId=N3, Converter=Invert}");
             play.Do("turned ring set", [&] { turned[2]->Set(Thing::IsOpenProperty, true); });
         }},
    };
    return shapes;
}

class RelayTest : public CoreTest {};

TEST_F(RelayTest, EveryShapeOfBindingsPlaysTheSameWithRelaysAndWithout) {
    for (const Shape& shape : Shapes()) {
        SCOPED_TRACE(shape.Name);
        std::vector<std::string> traces[2];
        for (const bool areRelaysAllowed : {true, false}) {
            const std::uint64_t made = DependencyObject::GetRelayedChanges();
            {
                Play play(areRelaysAllowed);
                shape.Steps(play);
                traces[areRelaysAllowed] = std::move(play.trace);
            }
            FreeUnreferencedObjects();
            const std::uint64_t relays = DependencyObject::GetRelayedChanges() - made;
            if (!areRelaysAllowed) {
                EXPECT_EQ(relays, 0U);
            } else if (shape.IsRelayed) {
                EXPECT_GT(relays, 0U);
            }
        }
        EXPECT_EQ(traces[true], traces[false]);
        EXPECT_GT(traces[true].size(), 10U);
    }
}

/// Plays the steps once for each seed with relays and once without, expects the same traces, and tells how many
/// changes took relays.
std::uint64_t PlaySeedsWithRelaysAndWithout(unsigned seeds, const std::function<void(Play&, std::mt19937&)>& steps) {
    std::uint64_t relayed = 0;
    for (unsigned seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE(seed);
        std::vector<std::string> traces[2];
        for (const bool areRelaysAllowed : {true, false}) {
            const std::uint64_t before = DependencyObject::GetRelayedChanges();
            Play play(areRelaysAllowed);
            std::mt19937 random(seed);
            steps(play, random);
            traces[areRelaysAllowed] = std::move(play.trace);
            if (areRelaysAllowed) {
                relayed += DependencyObject::GetRelayedChanges() - before;
            }
        }
        EXPECT_EQ(traces[true], traces[false]);
    }
    return relayed;
}

/// Takes away the handler of every change where there is one, and otherwise adds one that writes down each change of
/// the property and reacts to it.
void ToggleHearingEveryChange(Play& play, std::optional<DependencyObject::Handler>& everything,
                              const DependencyProperty& property, std::function<void(const std::string&)>& react) {
    if (everything) {
        DependencyObject::RemoveGlobalHandler(*std::exchange(everything, {}));
        return;
    }
    everything = {Owner(), [&play, &react, &property](DependencyObject& sender,
                                                      const DependencyPropertyChangedEventArgs& change) {
                      if (&change.Property == &property) {
                          play.Note(Format("all: {0} {1}>{2}", sender.GetId(), change.OldValue, change.NewValue));
                          react("all");
                      }
                  }};
    DependencyObject::AddGlobalHandler(*everything);
}

// Changes, handlers (some of which fail), pauses, coerce callbacks and bindings given again, in random orders along
// one chain.
TEST_F(RelayTest, RandomChangesAlongAChainPlayTheSameWithRelaysAndWithout) {
    // A binding given again takes its value at once, and a handler that fails then is logged.
    Testing::ExpectLogged(HasSubstr("3.5 is refused."));
    constexpr int Links = 8;
    const double values[] = {1, 2, 2, std::nan(""), -0.0, 0.0, 3.5};
    const std::uint64_t relayed = PlaySeedsWithRelaysAndWithout(40, [&](Play& play, std::mt19937& random) {
        const auto chain = play.Chain(Thing::VolumeProperty, Links);
        std::vector<bool> isPaused(Links);
        std::vector<bool> isCoerced(Links);
        for (int step = 0; step < 80; ++step) {
            const auto link = static_cast<int>(random() % Links);
            const unsigned kind = random() % 10;
            const double value = values[random() % std::size(values)];
            Thing& thing = *chain[link];
            const std::string what = Format("{0} on L{1} with {2}", kind, link, value);
            play.Do(what, [&] {
                switch (kind) {
                case 3:
                    thing.AddHandler(Thing::VolumeProperty, {Owner(), [](double volume) {
                                                                 if (volume == 3.5) {
                                                                     throw InvalidOperationException("3.5 is refused.");
                                                                 }
                                                             }});
                    break;
                case 4:
                    thing.Set(Thing::VolumeProperty, value);
                    break;
                case 5:
                    if (link > 0) {
                        thing.SetValueFromString(Thing::VolumeProperty,
                                                 Format("{{Binding Volume, ElementId=L{0}}}", link - 1));
                    }
                    break;
                case 6:
                    play.Listen(thing, Thing::VolumeProperty);
                    break;
                case 7:
                    if (isPaused[link]) {
                        thing.ResumeChangePublishing();
                    } else {
                        thing.PauseChangePublishing();
                    }
                    isPaused[link] = !isPaused[link];
                    break;
                case 8:
                    if (isCoerced[link]) {
                        thing.RemoveCoerceCallback(Thing::VolumeProperty);
                    } else {
                        thing.AddCoerceCallback(Thing::VolumeProperty,
                                                {Owner(), [](double volume) { return volume + 0.5; }});
                    }
                    isCoerced[link] = !isCoerced[link];
                    break;
                case 9:
                    if (value == 2) {
                        thing.ClearLocalValue(Thing::VolumeProperty);
                    } else {
                        thing.InvokePropertyChangedHandlersOnce(Thing::VolumeProperty);
                    }
                    break;
                default:
                    chain[0]->Set(Thing::VolumeProperty, value);
                }
            });
        }
        for (int link = 0; link < Links; ++link) {
            if (isPaused[link]) {
                play.Do(Format("L{0} resumed", link), [&] { chain[link]->ResumeChangePublishing(); });
            }
        }
    });
    EXPECT_GT(relayed, 100U);
}

// A chain of inheritable numbers with heirs, where handlers heard along the way, those of every change too, add and
// take away handlers of links, of heirs and of every change, set the head again, end links' bindings and bind them
// again, in random orders.
TEST_F(RelayTest, HandlersThatChangeWhoHearsWhileAChangeRunsPlayTheSameWithRelaysAndWithout) {
    constexpr int Links = 7;
    const double spans[] = {1, 2, 2, 3, -0.0, 0.0, 4};
    const std::uint64_t relayed = PlaySeedsWithRelaysAndWithout(60, [&](Play& play, std::mt19937& random) {
        std::vector<Ptr<Dial>> dials = DialChain(play, Links);
        for (int heir = 0; heir < 3; ++heir) {
            const auto link = static_cast<std::size_t>(random() % Links);
            dials.push_back(play.engine->Add<Dial>(Format("H{0}", heir), dials[link]));
            play.things.push_back(*dials.back());
        }
        // Mostly heirs, which leave the chain's relays standing.
        const auto anyDial = [&] {
            return dials[random() % 3 == 0 ? random() % dials.size() : Links + random() % (dials.size() - Links)];
        };
        struct Heard {
            Ptr<Dial> Target;
            DependencyObject::Handler Handler;
        };
        std::vector<Heard> heard;
        std::optional<DependencyObject::Handler> everything;
        const auto rebind = [&] {
            if (const auto link = random() % Links; link > 0) {
                dials[link]->SetValueFromString(Dial::SpanProperty,
                                                Format("{{Binding Span, ElementId=D{0}}}", link - 1));
            }
        };
        int depth = 0;
        // Each handler that reacts draws what it does in the order in which the handlers are heard, so the two
        // plays draw alike for as long as they hear alike.
        std::function<void(const std::string&)> react = [&](const std::string& who) {
            const unsigned kind = random() % 10;
            const Ptr<Dial> dial = anyDial();
            const double span = spans[random() % std::size(spans)];
            if (depth > 2) {
                return;
            }
            ++depth;
            play.Note(Format("{0} does {1} on {2} with {3}", who, kind, dial->GetId(), span));
            switch (kind) {
            case 0:
            case 1: {
                DependencyObject::Handler handler{
                    Owner(), [&react, &play, id = dial->GetId()](DependencyObject&,
                                                                 const DependencyPropertyChangedEventArgs& change) {
                        play.Note(Format("{0} heard {1}>{2}", id, change.OldValue, change.NewValue));
                        react(id);
                    }};
                dial->AddHandler(Dial::SpanProperty, handler);
                heard.push_back({dial, handler});
                break;
            }
            case 2:
            case 8:
                if (!heard.empty()) {
                    const std::size_t at = random() % heard.size();
                    if (heard[at].Target) {
                        heard[at].Target->RemoveHandler(Dial::SpanProperty, heard[at].Handler);
                    }
                    heard.erase(heard.begin() + static_cast<std::ptrdiff_t>(at));
                }
                break;
            case 3:
                // Heard while the hops of a run are finished, it may start a run of its own.
                ToggleHearingEveryChange(play, everything, Dial::SpanProperty, react);
                break;
            case 4:
                dials[0]->Set(Dial::SpanProperty, span);
                break;
            case 5:
                // A link given a value of its own ends its binding, until it is bound again.
                dials[random() % Links]->Set(Dial::SpanProperty, span);
                break;
            case 6:
                rebind();
                break;
            case 7:
                dial->ClearLocalValue(Dial::SpanProperty);
                break;
            default:
                break;
            }
            --depth;
        };
        for (int step = 0; step < 60; ++step) {
            const unsigned kind = random() % 6;
            const double span = spans[random() % std::size(spans)];
            play.Do(Format("{0} with {1}", kind, span), [&] {
                if (kind < 2) {
                    react("step");
                } else if (kind == 2) {
                    rebind();
                } else {
                    dials[0]->Set(Dial::SpanProperty, span);
                }
            });
        }
        if (everything) {
            DependencyObject::RemoveGlobalHandler(*everything);
        }
    });
    EXPECT_GT(relayed, 100U);
}

// Handlers of links and of every change, heard while the hops of a run are taken and finished, fail, set heads and
// links again, bind links again, clear them and start or stop hearing every change, in random orders, along chains
// of random lengths. Each play goes as it does without relays; and after it a chain that takes every hop in flight
// that a run can hold still takes them all in one run, as it did before the play, so that no failure, nested run or
// call out left a hop counted in flight.
TEST_F(RelayTest, FailuresAndNestedRunsWhileHopsAreFinishedLeaveNoHopInFlight) {
    Testing::ExpectLogged(HasSubstr("is refused while the hops finish."));
    constexpr unsigned Chains = 3;
    // Every hop that a run holds in flight, and the last relay, which publishes.
    constexpr int AsLongAsARunHolds = 1026;
    const double values[] = {1, 2, 2, 3, -0.0, 4, 5};
    int measured = 0;
    PlaySeedsWithRelaysAndWithout(30, [&](Play& play, std::mt19937& random) {
        // Left out of what the play writes down, which would be a thousand lines a step.
        std::vector<Ptr<Thing>> full;
        for (int link = 0; link < AsLongAsARunHolds; ++link) {
            full.push_back(play.engine->Add(Format("F{0}", link)));
            if (link > 0) {
                full.back()->SetValueFromString(Thing::VolumeProperty,
                                                Format("{{Binding Volume, ElementId=F{0}}}", link - 1));
            }
        }
        std::ptrdiff_t depth = 0;
        const auto* const top = static_cast<const char*>(__builtin_frame_address(0));
        full.back()->AddHandler(Thing::VolumeProperty,
                                {Owner(), [&](DependencyObject&, const DependencyPropertyChangedEventArgs&) {
                                     depth = top - static_cast<const char*>(__builtin_frame_address(0));
                                 }});
        double sent = 0;
        // The first change fills the relays in, the second takes them; the depth of the second is written down.
        const auto sendAlongTheFullChain = [&] {
            full[0]->Set(Thing::VolumeProperty, ++sent);
            full[0]->Set(Thing::VolumeProperty, ++sent);
            EXPECT_EQ(full.back()->Get(Thing::VolumeProperty), sent);
            return depth;
        };
        const std::ptrdiff_t before = sendAlongTheFullChain();

        std::vector<std::vector<Ptr<Thing>>> chains;
        for (unsigned chain = 0; chain < Chains; ++chain) {
            chains.push_back(
                play.Chain(Thing::VolumeProperty, static_cast<int>(3 + random() % 14), Format("C{0}_", chain)));
        }
        std::optional<DependencyObject::Handler> everything;
        int nesting = 0;
        std::function<void(const std::string&)> react = [&](const std::string& who) {
            const unsigned kind = random() % 12;
            const std::vector<Ptr<Thing>>& links = chains[random() % Chains];
            const std::size_t link = random() % links.size();
            const double value = values[random() % std::size(values)];
            if (nesting > 2) {
                return;
            }
            ++nesting;
            const Finally done{[&] { --nesting; }};
            play.Note(Format("{0} does {1} on {2} with {3}", who, kind, links[link]->GetId(), value));
            switch (kind) {
            case 0:
            case 1:
                throw InvalidOperationException(Format("{0} is refused while the hops finish.", who));
            case 2:
                links[0]->Set(Thing::VolumeProperty, value);
                break;
            case 3:
                links[link]->Set(Thing::VolumeProperty, value);
                break;
            case 4:
                if (link > 0) {
                    links[link]->SetValueFromString(
                        Thing::VolumeProperty, Format("{{Binding Volume, ElementId={0}}}", links[link - 1]->GetId()));
                }
                break;
            case 5:
            case 6:
                ToggleHearingEveryChange(play, everything, Thing::VolumeProperty, react);
                break;
            case 7:
                links[link]->AddHandler(
                    Thing::VolumeProperty,
                    {Owner(), [&play, &react, id = links[link]->GetId()](
                                  DependencyObject&, const DependencyPropertyChangedEventArgs& change) {
                         play.Note(Format("{0} heard {1}>{2}", id, change.OldValue, change.NewValue));
                         react(id);
                     }});
                break;
            case 8:
                links[link]->ClearLocalValue(Thing::VolumeProperty);
                break;
            default:
                break;
            }
        };
        // Each tail reacts, so that what it does runs while the hops before it are still to be finished.
        for (const std::vector<Ptr<Thing>>& links : chains) {
            links.back()->AddHandler(Thing::VolumeProperty,
                                     {Owner(), [&play, &react, id = links.back()->GetId()](double volume) {
                                          play.Note(Format("{0} heard {1}", id, volume));
                                          react(id);
                                      }});
        }
        for (int step = 0; step < 60; ++step) {
            const unsigned kind = random() % 4;
            const unsigned chain = random() % Chains;
            const double value = values[random() % std::size(values)];
            play.Do(Format("{0} on C{1} with {2}", kind, chain, value), [&] {
                if (kind == 0) {
                    react("step");
                } else {
                    chains[chain][0]->Set(Thing::VolumeProperty, value);
                }
            });
        }
        if (everything) {
            DependencyObject::RemoveGlobalHandler(*everything);
        }
        EXPECT_EQ(sendAlongTheFullChain(), before);
        ++measured;
    });
    EXPECT_EQ(measured, 60);
}

// However the relays split a long chain into runs, the change goes no deeper into the stack than it does the whole
// way through every binding and target.
TEST_F(RelayTest, ALongChainTakesNoMoreOfTheStackWithRelaysThanWithout) {
    struct Case {
        const DependencyProperty& Property;
        Value Set;
        Value Next;
        int HeardEvery;
    };
    const Case cases[] = {{Thing::VolumeProperty, 1.0, 2.0, 0},          {Thing::VolumeProperty, 1.0, 2.0, 2},
                          {Thing::VolumeProperty, 1.0, 2.0, 3},          {Thing::VolumeProperty, 1.0, 2.0, 33},
                          {Thing::CountProperty, Value(1), Value(2), 0}, {Thing::CountProperty, Value(1), Value(2), 2}};
    constexpr int Links = 1000;
    for (const Case& shape : cases) {
        SCOPED_TRACE(Format("{0}, heard every {1}", shape.Property.GetName(), shape.HeardEvery));
        std::ptrdiff_t depths[2] = {};
        for (const bool areRelaysAllowed : {true, false}) {
            Play play(areRelaysAllowed);
            const auto chain = play.Chain(shape.Property, Links);
            for (int link = 1; shape.HeardEvery > 0 && link < Links - 1; link += shape.HeardEvery) {
                chain[link]->AddHandler(shape.Property,
                                        {Owner(), [](DependencyObject&, const DependencyPropertyChangedEventArgs&) {}});
            }
            // Frames, not locals, which an address checker may keep elsewhere.
            const auto* const top = static_cast<const char*>(__builtin_frame_address(0));
            std::ptrdiff_t& depth = depths[areRelaysAllowed];
            chain.back()->AddHandler(
                shape.Property, {Owner(), [&](DependencyObject&, const DependencyPropertyChangedEventArgs&) {
                                     const auto* const bottom = static_cast<const char*>(__builtin_frame_address(0));
                                     depth = top - bottom;
                                 }});
            // The first change fills the relays in; the second takes them.
            chain[0]->SetValueAnyType(shape.Property, shape.Set);
            chain[0]->SetValueAnyType(shape.Property, shape.Next);
            EXPECT_EQ(chain.back()->GetValueAnyType(shape.Property), shape.Next);
        }
        EXPECT_GT(depths[false], 0);
        EXPECT_LE(depths[true], depths[false]);
    }
}

} // namespace
} // namespace Testing::StandIns
