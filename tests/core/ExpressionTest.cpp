#include "core/CoreTest.h"
#include "core/bindings/BindingHelper.h"
#include "core/bindings/Nodes.h"
#include "core/collections/Dictionary.h"
#include "core/converters/ConverterFactory.h"
#include "core/debugging/ExpressionDebugger.h"
#include "core/markup/ExtensionType.h"
#include "core/markup/MarkupExtensionFactory.h"
#include "kit/text/Text.h"
#include "model/Enums.h"
#include "model/values/Color.h"

#include <cmath>
#include <random>

namespace Testing::StandIns {
namespace {

using Bindings::Binding;
using Model::Enums::StateOfMatter;
namespace Parser = MarkupExtensionParser;

using ParserTest = CoreTest;

/// The values in braces that the system gives a meaning of its own, each written as it stands wherever a document
/// writes it: a panel's context, any container, no value, a clip's first frame, a setter's flip, the end of a
/// conversation, the place of a container's contents in its tooltip, the asset folder at the head of a path.
constexpr std::array<const char*, 9> PlainValues{"{This}", "{EngineRoot}",   "{Any}",
                                                 "{null}", "{Reset}",        "{Toggle}",
                                                 "{End}",  "{ContentTypes}", "{RelativeAssetPath}"};

TEST_F(ParserTest, TellsExpressionsFromPlainValues) {
    // What only resembles a plain value is an expression, of a kind that fails as unknown where no lab knows it.
    for (const char* text : {"{Binding}", "{Thisx}", "{Calc Arg1=1}\n", "{Resets}", "{Reset Mode=OneTime}", "{Ends}",
                             "{Toggle Path=IsOpen}", "{reset}"}) {
        EXPECT_TRUE(Parser::IsExtension(text)) << text;
    }
    // Refused by their shape: a space straight after the brace, a line break inside the braces, or
    // text following the closing brace. The list above shows that a line break after the closing
    // brace is still accepted.
    for (const char* text : {"", "{}", "{PlotsData}", "{ Binding}", "{A\nB}", "{RelativeAssetPath}/Films/{Name}"}) {
        EXPECT_FALSE(Parser::IsExtension(text)) << text;
    }
    // The literal is copied into a string because value + "\n" could not join two character
    // pointers. A plain value stays plain with a line break or more text behind it, even if that
    // text holds a binding.
    for (const std::string value : PlainValues) {
        for (const std::string& text : {value, value + "\n", value + " and {Binding Title}"}) {
            EXPECT_FALSE(Parser::IsExtension(text)) << text;
            EXPECT_FALSE(Parser::TryGetInnerText(text)) << text;
        }
    }
}

/// No kind of expression bears the name of a plain value, which could then never be written.
TEST_F(ParserTest, NoKindOfExpressionIsNamedAsAPlainValue) {
    // With an empty list the loops below would pass without having compared anything.
    ASSERT_FALSE(MarkupExtensionFactory::GetExtensionTypes().empty());
    for (const ExtensionType* kind : MarkupExtensionFactory::GetExtensionTypes()) {
        for (const std::string_view value : PlainValues) {
            EXPECT_NE("{" + std::string(kind->Name) + "}", value);
        }
        // The name alone in braces, without parameters, has to be enough to be taken as an
        // expression.
        EXPECT_TRUE(Parser::IsExtension("{" + std::string(kind->Name) + "}")) << kind->Name;
    }
}

TEST_F(ParserTest, SplitsParameters) {
    // Writes the parameters as name:value, joined by "|". The "Path" handed to the parser is the
    // name given to a parameter written without one, so {Binding ElementId=Engine, A.B} gives
    // Path:A.B as its second.
    const auto read = [](std::string_view text) {
        return Text::Join("|", Parser::ExtractRawParameters(text, "Path"),
                          [](const auto& parameter) { return parameter.first + ":" + parameter.second; });
    };
    EXPECT_EQ(read("{Binding}"), "");
    EXPECT_EQ(read(R"({Binding Path='it\'s'})"), "Path:it's");
    EXPECT_EQ(read("{Binding ElementId=Engine, A.B}"), "ElementId:Engine|Path:A.B");
    // Commas and equals signs inside apostrophes or nested braces do not separate parameters; the
    // nested expression comes back whole, to be parsed on its own.
    EXPECT_EQ(read("{StringFormat Path='a=b, c', Arg0={X a, b=c}}"), "Path:a=b, c|Arg0:{X a, b=c}");
}

TEST_F(ParserTest, FaultyExpressionsSayWhatIsWrong) {
    Testing::ExpectLogged("Cannot create instance for type [");
    Testing::ExpectLogged("There is an error while extrating parameter [");
    // Each text is paired with a part of its error. In the first, the empty piece after the comma
    // counts as a second unnamed parameter and so collides with X under the name Path. The last
    // nests 5000 expressions, which must end in an ordinary error and not in an exhausted stack.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"{Binding X, }", "Duplicate parameter: Path"},
        {"{Binding Path='abc}", "Apostrophes aren't matching in markup extension expression."},
        {"{Binding Source={Binding A}", "Curly brackets aren't matching"},
        {"{Calc 5}", "There is an error while extrating parameter [5]."},
        {"{Calc Mode=OneTime}", "Calc does not support parameter: Mode"},
        {"{Calc Arg1=4, Arg2=, Operation=Sqrt}", "Arg2 is provided for unary operation: Sqrt"},
        {"{Calc Arg2=16, Operation=Round}", "Cannot create instance for type [Calc]."},
        {"{Nothing}", "KeyNotFoundException"},
        {"{Binding RelativeSource=Elbow}", "Cannot use 'Elbow' as the RelativeSource."},
        {"{Binding Attached}", "Can't bind to to internal property (Attached)."},
        {"{MultiBinding A, Expression=B}", "Cannot specify both Path and Expression"},
        {"{MultiBinding}", "MultiBinding source is not IObservableCollection."},
        {"{ConditionalSelector True=a, Trued=1}", "Parameters from different pairs are used."},
        {Text::Repeat("{Calc Arg1=", 5000) + Text::Repeat("}", 5000), "nested too deeply"},
    };
    // Evaluate creates the expression and then reads it, so an error counts whether it arises from
    // the text or from the calculation.
    for (const auto& [text, failure] : cases) {
        EXPECT_THAT(FailureOf([&] { Evaluate(text); }), HasSubstr(failure));
    }
}

TEST_F(ParserTest, BindingStringsAreTakenApartAndComposed) {
    namespace BindingHelper = Helpers::Ploma::BindingHelper;
    const auto parameters = BindingHelper::TryGetBindingInfo("{Binding A.B, ElementId=C}");
    // Composing the parameters gives back the text they were taken from, with the path unnamed and
    // in first place.
    EXPECT_EQ(BindingHelper::ToBindingString(*parameters, false), "{Binding A.B, ElementId=C}");
    EXPECT_EQ(BindingHelper::TryGetBindingParameter("RelativeSource", "{LeftHand}"), "LeftHand");
    // An empty path and no path differ: {LeftHand} is understood as a binding whose path is empty,
    // while a text that is no binding gives nullopt.
    EXPECT_EQ(BindingHelper::TryGetBindingPath("{LeftHand}"), "");
    EXPECT_EQ(BindingHelper::TryGetBindingPath("plain"), std::nullopt);
    // The value of a parameter is compared as a whole, so Do does not match Door.
    EXPECT_FALSE(BindingHelper::Contains("{Binding Door}", "Path", "Do"));
}

class BindingTest : public CoreTest {
protected:
    // The path may be followed by further parameters, as in "Count, Converter=Invert", since the
    // tests below hand such texts in here.
    Ref<Binding> Bind(const Value& source, std::string_view path) {
        return engine->Factory->CreateBindingFromPath(source, path);
    }
};

TEST_F(BindingTest, FollowsAReplacedItemAndLeavesTheOldOne) {
    Thing& oldMission = AddItem(*engine, "Old");
    AddItem(oldMission, "OldTask");
    Thing& owner = Add();
    owner.SetValueFromString(Thing::NextProperty, "{Binding Items.0.Items.0, ElementId=Engine}");
    Thing& newMission = Add("New");
    AddItem(newMission, "NewTask");
    // Until now the path ended at OldTask, by way of oldMission. Replacing position 0 has to
    // resolve the second Items step again from newMission and also to drop the handler on
    // oldMission, which the count of 0 checks; a handler left behind would keep the binding
    // reacting to an object it no longer reads.
    engine->Items().Set(0, newMission);
    EXPECT_EQ(owner.Get(Thing::NextProperty)->GetId(), "NewTask");
    EXPECT_EQ(oldMission.ChangedHandlersCount(Thing::ItemsProperty), 0);
    // A position outside the list gives no value and does not throw.
    EXPECT_EQ(Evaluate("{Binding Items.-1}"), Value());
}

// A path is taken apart at each dot as it is written, empty steps included, after the prefix that an id gives it; an
// empty step names nothing, so a binding through one has no value.
TEST_F(BindingTest, APathIsFollowedStepByStepAsItIsWritten) {
    Thing& first = AddItem(*engine, "First", 2);
    engine->Set(Thing::NextProperty, first);
    // Steps is what GetReferencedPaths returns. An id puts Lookup and the id in front of the path,
    // except for the engine's own id, which adds no step because the engine is already the source.
    // Length reads 5 for the text "First".
    const struct {
        std::string_view Text;
        std::vector<std::string> Steps;
        Value Read;
    } cases[] = {
        {"{Binding Volume, ElementId=First}", {"Lookup", "First", "Volume"}, 2.0},
        {"{Binding ElementId=First}", {"Lookup", "First"}, Value(first)},
        {"{Binding Next.Id}", {"Next", "Id"}, "First"},
        {"{Binding Next.Id.Length}", {"Next", "Id", "Length"}, 5},
        {"{Binding Items.0.Volume, ElementId=Engine}", {"Items", "0", "Volume"}, 2.0},
        {"{Binding Next..Id}", {"Next", "", "Id"}, Value()},
        {"{Binding Next.Id.}", {"Next", "Id", ""}, Value()},
        {"{Binding .Next}", {"", "Next"}, Value()},
        {"{Binding}", {}, Value(engine)},
        {"{Binding ElementId=Engine}", {}, Value(engine)},
    };
    for (const auto& [text, steps, read] : cases) {
        SCOPED_TRACE(text);
        // The cast has to succeed before the binding is used, hence the ASSERT; a failed one ends
        // the whole test, not just this row.
        const auto binding = Cast<Binding>(Create(engine, text));
        ASSERT_TRUE(binding);
        EXPECT_EQ(binding->GetReferencedPaths(), steps);
        EXPECT_EQ(binding->GetValue(), read);
        EXPECT_EQ(binding->HasValue(), !read.IsNull());
        binding->TearDown();
    }
}

// Expressions of one text, as many elements of a document give them, keep one copy of each text that a parameter takes
// as it is written, and read what they read apart; a filter, which serves one input, is each expression's own.
TEST_F(BindingTest, ExpressionsOfOneTextShareTheTextsOfTheirParameters) {
    Thing& first = AddItem(*engine, "First", 2);
    AddItem(*engine, "Second", 5);
    // Shared lists parameters with the text they are kept as. The apostrophes around a
    // StringFormat parameter are gone from that text, while those around the unnamed text of the
    // StringFormat expression are still there, although its result is free of them.
    const struct {
        std::string_view Text;
        std::vector<std::pair<std::string_view, Value>> Shared;
        Value Read;
    } cases[] = {
        {"{Binding Volume, ElementId=First}", {{"Path", "Volume"}, {"ElementId", "First"}}, 2.0},
        {"{Binding ElementId=First}", {{"ElementId", "First"}}, Value(first)},
        {"{Binding Path=Items.1.Id, Mode=OneTime}", {{"Path", "Items.1.Id"}}, "Second"},
        {"{Binding Source=12}", {{"Source", "12"}}, "12"},
        {"{Binding Volume, ElementId=First, StringFormat='{0:F1} l'}",
         {{"Path", "Volume"}, {"StringFormat", "{0:F1} l"}},
         "2.0 l"},
        {"{StringFormat 'Volume: {0}', Culture=invariant, Arg0=3}",
         {{"Path", "'Volume: {0}'"}, {"Culture", "invariant"}},
         "Volume: 3"},
    };
    for (const auto& [text, shared, read] : cases) {
        SCOPED_TRACE(text);
        // Both expressions are alive while they are compared. Had the first been released already,
        // its storage could be used again for the second, and equal addresses would prove nothing.
        const std::array made{Create(engine, text), Create(engine, text)};
        for (const auto& [name, written] : shared) {
            SCOPED_TRACE(name);
            const Value one = made[0]->GetNonMarkupExtensionParameterValue(name);
            const Value other = made[1]->GetNonMarkupExtensionParameterValue(name);
            EXPECT_EQ(one, written);
            ASSERT_TRUE(one.IsText() && other.IsText());
            // Compares addresses, because two separate copies with the same letters would pass a
            // comparison of their contents.
            EXPECT_EQ(&one.GetText(), &other.GetText());
        }
        for (const auto& expression : made) {
            EXPECT_EQ(expression->GetValue(), read);
            expression->TearDown();
        }
    }
    const auto filtered = [&] {
        return Create(engine, "{MultiBinding Source={Binding Items}, Filter=Take, FilterParameter=1}");
    };
    const std::array made{filtered(), filtered()};
    // Identity is compared here as well, but has to differ: a filter shared by two expressions
    // would serve two inputs.
    EXPECT_NE(made[0]->GetNonMarkupExtensionParameterValue("Filter").GetObject(),
              made[1]->GetNonMarkupExtensionParameterValue("Filter").GetObject());
    EXPECT_EQ(made[0]->GetNonMarkupExtensionParameterValue("FilterParameter"), "1");
}

// Texts of any number of parameters, short and long, made once and then again after every other text has been made:
// each expression gives its own text back and reads each parameter as it was written, in one block with the other
// expression of its text, however many texts came between them.
TEST_F(BindingTest, ManyTextsOfExpressionsEachKeepTheirOwnParametersAndShareThem) {
    for (const unsigned seed : {1U, 2U, 3U}) {
        SCOPED_TRACE(seed);
        // A fixed seed repeats the same texts on the same standard library, so a failure can be
        // reproduced; SCOPED_TRACE tells which seed it was.
        std::mt19937 random(seed);
        // Gives a number from 0 to count - 1. The count must be at least 1, as an unsigned 0 - 1
        // would wrap round to the largest value.
        const auto below = [&](std::size_t count) {
            return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
        };
        const auto word = [&] {
            // Between 1 and 40 letters, so that short and long texts both occur; each letter is
            // then replaced by one from a to z.
            std::string made(1 + below(40), 'a');
            for (char& letter : made) {
                letter = static_cast<char>('a' + below(26));
            }
            return made;
        };
        struct Written {
            std::string Text;
            std::vector<std::pair<std::string_view, std::string>> Parameters;
        };
        std::vector<Written> texts;
        for (int number = 0; number < 300; ++number) {
            Written written;
            // The running number makes every text of a seed different: the word holds letters
            // alone, so P1 followed by a word cannot equal P12 followed by another.
            written.Parameters.emplace_back("Path", Format("P{0}{1}", number, word()));
            for (const std::string_view name : {"StringFormat", "ConverterParameter"}) {
                if (below(2) == 0) {
                    written.Parameters.emplace_back(name, word());
                }
            }
            // Shuffled so that the Path, which is written with its name here, can stand at any
            // place in the text.
            std::ranges::shuffle(written.Parameters, random);
            std::vector<std::string> pieces;
            for (const auto& [name, text] : written.Parameters) {
                pieces.push_back(Format("{0}={1}", name, text));
            }
            if (below(2) == 0) {
                // Goes into the text but not into Parameters, so it is checked through GetText
                // alone and not read back as a plain parameter.
                pieces.push_back("Mode=OneTime");
            }
            written.Text = "{Binding " + Text::Join(", ", pieces) + "}";
            texts.push_back(std::move(written));
        }
        // All 300 expressions are made and held before the second of any text is created, so the
        // parsed text has to be found again after many others.
        std::vector<Ref<MarkupExtension>> first;
        for (const Written& written : texts) {
            first.push_back(Create(engine, written.Text));
        }
        for (std::size_t number = 0; number < texts.size(); ++number) {
            const Written& written = texts[number];
            SCOPED_TRACE(written.Text);
            const Ref<MarkupExtension> second = Create(engine, written.Text);
            for (const auto& made : {first[number], second}) {
                EXPECT_EQ(made->GetText(), written.Text);
                for (const auto& [name, text] : written.Parameters) {
                    EXPECT_EQ(made->GetNonMarkupExtensionParameterValue(name), Value(text)) << name;
                }
            }
            const Value one = first[number]->GetNonMarkupExtensionParameterValue("Path");
            const Value other = second->GetNonMarkupExtensionParameterValue("Path");
            // GetText needs a value that is a text, so this must hold before the addresses are
            // taken.
            ASSERT_TRUE(one.IsText() && other.IsText());
            EXPECT_EQ(&one.GetText(), &other.GetText());
            second->TearDown();
        }
        for (const auto& made : first) {
            made->TearDown();
        }
    }
}

// Texts of every shape of parameter (a plain text, an empty one, one quoted with '$', a nested expression), made and
// read resolved and unresolved, once with each parameter's value kept by its expression and once with a plain text read
// where the parsed text keeps it: what every expression tells of each parameter, its value and its failure are the same
// either way.
TEST_F(BindingTest, AParameterReadWhereItsTextIsKeptReadsAsOneThatItsExpressionKeeps) {
    AddItem(*engine, "First", 2);
    // The setting is static and outlives the test. The destructor puts it back to true even when
    // an ASSERT returns early or an exception passes through, so later tests run with shared texts
    // again.
    struct Switch {
        ~Switch() { MarkupExtension::SetWrittenTextsShared(true); }
    } restore;
    const std::vector<std::string_view> names{"Path",         "ElementId",          "Tag", "Source",
                                              "StringFormat", "ConverterParameter", "Mode"};
    // What a text gives, read from a fresh expression of it: each parameter, the value and any failure.
    const auto readAll = [&](const std::string& text, bool doNotResolve) {
        std::vector<std::string> read;
        // A failure is added to the lines already read and not passed on, so the two ways of
        // keeping the texts must also fail at the same place with the same message.
        try {
            const Ref<MarkupExtension> made = engine->Factory->Create(engine, text, doNotResolve);
            for (const std::string_view name : names) {
                const Value value = made->GetNonMarkupExtensionParameterValue(name);
                // One line for each name, given in the text or not: whether it is present, its
                // type, its value and whether it holds a nested expression. Including the type
                // tells the number 1 from the text "1".
                read.push_back(Format("{0}: {1} {2} [{3}] {4}", name, made->HasParameter(name),
                                      value.IsNull() ? "null" : value.GetType()->GetName(), value,
                                      made->GetMarkupExtensionForParameter(name) != nullptr));
            }
            read.push_back(Format("value [{0}] of {1}", made->GetValue(), made->GetText()));
            made->TearDown();
        } catch (const std::exception& failure) {
            read.push_back(std::string("failed: ") + failure.what());
        }
        return read;
    };
    int compared = 0;
    int shared = 0;
    for (const unsigned seed : {1U, 2U, 3U}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto below = [&](std::size_t count) {
            return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
        };
        for (int number = 0; number < 200; ++number) {
            std::vector<std::string_view> chosen = names;
            std::ranges::shuffle(chosen, random);
            // Keeps one to four of the shuffled names, so no parameter occurs twice in a text and
            // the order varies.
            chosen.resize(1 + below(4));
            std::vector<std::string> pieces;
            for (const std::string_view name : chosen) {
                // Mode is given its own short list, as it takes named modes; the other names draw
                // from plain texts, an empty one, one with $ and two nested bindings.
                const std::vector<std::string> values =
                    name == "Mode"
                        ? std::vector<std::string>{"OneTime", "Default", ""}
                        : std::vector<std::string>{
                              Format("W{0}", below(3)), name == "ElementId" ? "First" : "Items.0.Id", "", "$quoted",
                              "{Binding Id}",           "{Binding Volume, ElementId=First}"};
                const std::string& value = values[below(values.size())];
                pieces.push_back(Format("{0}={1}", name, value));
                // Counts the plain texts, the kind that sharing is about; a true condition adds 1
                // and a false one 0.
                shared += name != "Mode" && !value.empty() && !value.starts_with('{') && !value.starts_with('$');
            }
            const std::string text = "{Binding " + Text::Join(", ", pieces) + "}";
            SCOPED_TRACE(text);
            for (const bool doNotResolve : {false, true}) {
                // The unshared reading comes first and serves as the expected result for the
                // shared one. Each call of readAll makes a new expression, so neither reading can
                // lean on the other's.
                MarkupExtension::SetWrittenTextsShared(false);
                const std::vector<std::string> kept = readAll(text, doNotResolve);
                MarkupExtension::SetWrittenTextsShared(true);
                EXPECT_EQ(readAll(text, doNotResolve), kept) << (doNotResolve ? "unresolved" : "resolved");
                ++compared;
            }
        }
    }
    // 3 seeds * 200 texts * 2 ways of resolving = 1200.
    EXPECT_EQ(compared, 1200);
    // Guards the test itself: if the draws hardly ever gave a plain text, the two readings would
    // agree without telling anything about sharing.
    EXPECT_GT(shared, 300);
}

TEST_F(BindingTest, AnEarlierStepOnTheLastObjectIsResolvedAgain) {
    Thing& owner = Add();
    Thing& other = Add();
    other.Set(Thing::CountProperty, 5);
    // With the thing as its own context, the step to the context and the last step both lie on the
    // same object. A change of the context must still be taken as a change of the earlier step, so
    // that Count is then read from other, which holds 5.
    owner.SetDataContext(owner);
    owner.SetValueFromString(Thing::LevelProperty, "{Binding Count}");
    owner.SetDataContext(other);
    EXPECT_EQ(owner.Get(Thing::LevelProperty), 5);
}

TEST_F(BindingTest, AChainReadsLiveAndNoticesWhenALinkChanges) {
    Thing& first = Add("A");
    Thing& second = Add("B");
    Thing& third = Add("C");
    second.SetValueFromString(Thing::VolumeProperty, "{Binding Volume, ElementId=A}");
    third.SetValueFromString(Thing::VolumeProperty, "{Binding Volume, ElementId=B}");
    // With publishing paused, the new volume is not announced along the chain. The third thing
    // reads 1 all the same, because a read goes through the second to the first and does not rely
    // on an earlier notice.
    first.PauseChangePublishing();
    first.Set(Thing::VolumeProperty, 1);
    EXPECT_EQ(third.Get(Thing::VolumeProperty), 1);

    // Replacing the expression in the middle of the chain must reach the third thing, whose own
    // binding is untouched; putting the binding back brings the 1 of the first again.
    second.SetValueFromString(Thing::VolumeProperty, "{Calc Arg1=2}");
    EXPECT_EQ(third.Get(Thing::VolumeProperty), 2);
    second.SetValueFromString(Thing::VolumeProperty, "{Binding Volume, ElementId=A}");
    EXPECT_EQ(third.Get(Thing::VolumeProperty), 1);
    // With the source gone, the chain falls back to 0, the value of a volume without one.
    Free(first);
    EXPECT_EQ(third.Get(Thing::VolumeProperty), 0);
    Free(third);
    // A plain value takes the place of the second's binding. No handler may remain on its volume,
    // since the third, the one thing that followed it, has been freed.
    second.Set(Thing::VolumeProperty, 3);
    EXPECT_EQ(second.ChangedHandlersCount(Thing::VolumeProperty), 0);
}

TEST_F(BindingTest, AChainFromAPropertyOfAnyValueReadsWhatItsBindingsWouldGive) {
    Thing& first = Add("A");
    Thing& second = Add("B");
    first.SetValueFromString(Thing::VolumeProperty, "{Binding Any, ElementId=Engine}");
    second.SetValueFromString(Thing::VolumeProperty, "{Binding Volume, ElementId=A}");
    std::vector<std::string> changes;
    // Recorded at the end of the chain, so the list shows that each change of Any arrives there
    // once, and that a null arrives as 0.
    Record(second, Thing::VolumeProperty, changes);
    engine->Set(Thing::AnyProperty, 2.5);
    engine->Set(Thing::AnyProperty, Value());
    EXPECT_THAT(changes, ElementsAre("0>2.5", "2.5>0"));
    EXPECT_THROW(engine->Set(Thing::AnyProperty, "many"), Exception);
    // The first refuses the text and keeps the number it held, and the second reads what its binding gives of that:
    // neither reads a text, which no number can be.
    EXPECT_EQ(first.GetValueAnyType(Thing::VolumeProperty), Value(0.0));
    EXPECT_EQ(second.GetValueAnyType(Thing::VolumeProperty), Value(0.0));
}

TEST_F(BindingTest, AMiddleStepMayGoAndComeBack) {
    Thing& first = Add("A");
    Thing& second = Add("B");
    second.Set(Thing::CountProperty, 4);
    const auto binding = Create(first, "{Binding Next.Count, Source={Binding Id, ElementId=Engine}}");
    const auto plain = engine->Factory->CreateBindingFromPath(first, "Next.Count");
    EXPECT_FALSE(plain->HasValue());
    // The same binding gains, loses and regains its value as the middle step is set, cleared and
    // set again, without being made anew.
    first.Set(Thing::NextProperty, second);
    EXPECT_TRUE(plain->HasValue());
    EXPECT_EQ(plain->GetValue(), Value(4));
    first.Set(Thing::NextProperty, nullptr);
    EXPECT_FALSE(plain->HasValue());
    first.Set(Thing::NextProperty, second);
    EXPECT_EQ(plain->GetValue(), Value(4));
    // The text is converted to the number type of Count before it is stored in the second thing,
    // at the end of the path.
    plain->SetValue("7");
    EXPECT_EQ(second.Get(Thing::CountProperty), 7);
    // An empty path ends at the source itself, so there is no property to write to.
    EXPECT_THROW(engine->Factory->CreateBindingFromPath(first, "")->SetValue(1), PlatformException);
}

TEST_F(BindingTest, CachedBindingsAreSharedPerSource) {
    Thing& first = Add("A");
    Thing& second = Add("B");
    // The cache goes by source and path together: the same pair gives the same binding, and an
    // equal path on another source gives a different one.
    EXPECT_EQ(engine->Factory->GetOrCreateBindingFromPath(first, "Count"),
              engine->Factory->GetOrCreateBindingFromPath(first, "Count"));
    EXPECT_NE(engine->Factory->GetOrCreateBindingFromPath(first, "Count"),
              engine->Factory->GetOrCreateBindingFromPath(second, "Count"));
}

TEST_F(BindingTest, BindingsInACircleDoNotRecurseForEver) {
    Thing& first = Add("A");
    Thing& second = Add("B");
    second.Set(Thing::CountProperty, 3);
    first.SetValueFromString(Thing::CountProperty, "{Binding Count, ElementId=B}");
    // This closes the circle. The first has read 3 from the second before the second is bound back
    // to it, and reading either must then end with that value and not call the other over and
    // over.
    second.SetValueFromString(Thing::CountProperty, "{Binding Count, ElementId=A}");
    EXPECT_EQ(first.Get(Thing::CountProperty), 3);
}

TEST_F(BindingTest, PlainStepsAreCheckedOnRequest) {
    engine->PlainNext = Add("A");
    const auto binding = Bind(engine, "PlainNext.Id");
    // PlainNext is an ordinary member and tells nobody of its change, so the binding goes on
    // giving A until EnsureIsUpdated compares the steps with their sources.
    engine->PlainNext = Add("B");
    EXPECT_EQ(binding->GetValue(), Value("A"));
    binding->EnsureIsUpdated();
    EXPECT_EQ(binding->GetValue(), Value("B"));
}

TEST_F(BindingTest, WritingBackConvertsToTheBoundType) {
    Testing::ExpectLogged("Binding path 'Next.Count' is not found.");
    // The type of the target decides: the text "3" becomes an integer in Count but 3.0 in Any, and
    // false written through Invert arrives as true.
    Bind(engine, "Count")->SetValue("3");
    Bind(engine, "Any")->SetValue("3");
    Bind(engine, "IsOpen, Converter=Invert")->SetValue(false);
    EXPECT_EQ(engine->Get(Thing::CountProperty), 3);
    EXPECT_EQ(engine->Get(Thing::AnyProperty), Value(3.0));
    EXPECT_TRUE(engine->Get(Thing::IsOpenProperty));

    const auto variables = Make<Dictionary<float>>();
    // The dictionary is empty, so the write also creates the key; the integer 2 is stored as the
    // float 2.0.
    Bind(variables, "Heat")->SetValue(2);
    EXPECT_EQ(variables->At("Heat"), 2.0F);

    // Next is null here. A write through a missing step is dropped with a warning, whereas the two
    // below, to a position in a list and to the source itself, throw.
    Bind(engine, "Next.Count")->SetValue(1);
    EXPECT_THAT(log.Warnings(), ElementsAre(HasSubstr("Binding path 'Next.Count' is not found.")));
    EXPECT_THAT(FailureOf([&] { Bind(engine, "Items.0")->SetValue(1); }),
                HasSubstr("IObservableByKey through Binding."));
    EXPECT_THAT(FailureOf([&] { Bind(engine, "")->SetValue(1); }), HasSubstr("is a Source itself"));
}

// A binding with a converter, a format or both gives what they make of the value at the end of its path, writes back
// through the converter, and hands no property on as it is; one with neither, whatever else it is given, gives the
// value as it stands and hands on the property that it ends at.
TEST_F(BindingTest, AConverterAndAFormatShapeTheValueAndKeepItFromBeingHandedOn) {
    engine->Set(Thing::CountProperty, 2);
    engine->Set(Thing::IsOpenProperty, true);
    // HandsOn tells whether GetForwardedProperty gives a property. Where both are present the
    // converter goes first and the format shapes its result: 2 > 1 gives true, which becomes
    // "[True]".
    const struct {
        const char* Path;
        Value Reads;
        bool HandsOn;
    } cases[] = {
        {"Count", 2, true},
        {"Count, ConverterParameter=5", 2, true},
        {"Count, Mode=Default", 2, true},
        {"Count, Converter=GreaterThan, ConverterParameter=1", true, false},
        {"Count, Converter=GreaterThan, ConverterParameter=3", false, false},
        {"Count, StringFormat='n={0}'", "n=2", false},
        {"Count, Converter=GreaterThan, ConverterParameter=1, StringFormat='[{0}]'", "[True]", false},
        {"IsOpen, Converter=Invert", false, false},
    };
    for (const auto& row : cases) {
        const Ref<Binding> binding = Bind(engine, row.Path);
        EXPECT_EQ(binding->GetValue(), row.Reads) << row.Path;
        const PropertyReference handedOn = binding->GetForwardedProperty();
        EXPECT_EQ(handedOn.Property != nullptr, row.HandsOn) << row.Path;
        // A kept binding has to agree with one made afresh after the change: with 4, the row
        // comparing with 3 turns from false to true. The 2 is put back afterwards because the next
        // row expects it.
        engine->Set(Thing::CountProperty, 4);
        EXPECT_EQ(binding->GetValue(), Bind(engine, row.Path)->GetValue()) << "reads on: " << row.Path;
        engine->Set(Thing::CountProperty, 2);
    }
    // Writing passes through Invert, so true closes. In the last write there is no converter, and
    // the converter's parameter alone changes nothing.
    Bind(engine, "IsOpen, Converter=Invert")->SetValue(true);
    EXPECT_FALSE(engine->Get(Thing::IsOpenProperty));
    Bind(engine, "IsOpen, ConverterParameter=1")->SetValue(true);
    EXPECT_TRUE(engine->Get(Thing::IsOpenProperty));
}

// Each kind of step (a registered property, a plain member, a text's length, a position, an id) reads from the value
// of the step before it, the first from the source, and goes on doing so as an earlier step changes; a step on an
// object that is gone reads nothing.
TEST_F(BindingTest, EachKindOfStepReadsFromTheStepBeforeItAsItChanges) {
    Thing& first = AddItem(*engine, "First", 2);
    Thing& second = Add("Second");
    second.Set(Thing::VolumeProperty, 3.0);
    engine->PlainNext = first;
    // Checks the links between the steps: the first reads from the source and each later one from
    // the value before it. The ASSERT returns from this lambda and not from the test, so the
    // caller goes on after a wrong number of steps.
    const auto expectChain = [&](const Binding& binding, const Value& source, std::size_t steps) {
        const auto& nodes = binding.GetNodesForVisiting();
        ASSERT_EQ(nodes.size(), steps);
        for (std::size_t index = 0; index < nodes.size(); ++index) {
            EXPECT_EQ(nodes[index]->GetTarget(), index == 0 ? source : nodes[index - 1]->GetValue()) << index;
        }
        EXPECT_FALSE(binding.AreNodesNeedUpdated());
    };
    const std::vector<std::pair<std::string, std::size_t>> paths{
        {"Items.0.Volume", 3}, {"PlainNext.Id.Length", 3}, {"Lookup.First.Volume", 3}, {"Next.Next.Volume", 3}};
    engine->Set(Thing::NextProperty, first);
    first.Set(Thing::NextProperty, second);
    for (const auto& [path, steps] : paths) {
        SCOPED_TRACE(path);
        const auto binding = Bind(engine, path);
        expectChain(*binding, engine, steps);
        // Changes the first link of the Items path and both links of the Next path:
        // Next.Next.Volume goes from the second's 3 to the first's 2. The other two paths must
        // come through unchanged. The starting links are restored below for the next path.
        engine->Items().Set(0, second);
        engine->Set(Thing::NextProperty, second);
        second.Set(Thing::NextProperty, first);
        binding->EnsureIsUpdated();
        expectChain(*binding, engine, steps);
        engine->Items().Set(0, first);
        engine->Set(Thing::NextProperty, first);
        first.Set(Thing::NextProperty, second);
        binding->TearDown();
    }

    Thing& gone = Add("Gone");
    gone.Set(Thing::VolumeProperty, 5.0);
    const auto binding = Bind(gone, "Volume");
    EXPECT_EQ(binding->GetValue(), Value(5.0));
    // The binding outlives its source; its step then has no target, and the read gives a null and
    // not the last 5.0.
    Free(gone);
    EXPECT_EQ(binding->GetNodesForVisiting().front()->GetTarget(), Value());
    EXPECT_EQ(binding->GetRawValue(), Value());
}

// Bindings are kept while their sources change at random: links that announce their changes and plain members that
// do not, items by position, ids that come and go, texts, and things freed. The paths mix both kinds of link at every
// step, some fixed and more drawn by each seed. After each change and a look for what changed unannounced, a kept
// binding reads what one made afresh reads, through the same steps, each resolved from the value of the step before it.
TEST_F(BindingTest, KeepsEachStepResolvedFromTheStepBeforeItHoweverTheSourcesChange) {
    const std::vector<std::string> fixedPaths{"Next.Next.Next.Volume",
                                              "Items.0.Next.Volume",
                                              "Next.Next.Id.Length",
                                              "Lookup.T2.Next.Items.1.Volume",
                                              "Items.1.Items.0.Id",
                                              "PlainNext.Next.Id.Length",
                                              "Next.PlainNext.Volume",
                                              "PlainNext.PlainNext.Items.0.Id",
                                              "Items.0.PlainNext.Next.Volume",
                                              "Lookup.T3.PlainNext.Id",
                                              "Next.Comments.Length",
                                              "PlainNext.Comments"};
    const std::vector<std::string> links{"Next", "PlainNext", "Items.0", "Items.1", "Lookup.T1", "Lookup.T4"};
    const std::vector<std::string> ends{"Volume", "Id", "Id.Length", "Comments", "Comments.Length"};
    for (const unsigned seed : {1U, 2U, 3U, 4U, 5U, 6U, 7U, 8U}) {
        SCOPED_TRACE(Format("seed {0}", seed));
        std::mt19937 random(seed);
        // Takes the remainder of the raw draw, so the sequence for a seed is the same with any
        // standard library. The count must be positive, as a remainder by zero is undefined.
        const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
        std::vector<std::string> paths = fixedPaths;
        // A path that comes to one property of one thing twice is refused, so a drawn one has three links at most,
        // the lookup only first, and nothing links to itself below.
        for (int drawn = 0; drawn < 12; ++drawn) {
            std::string path = links[pick(static_cast<int>(links.size()))] + ".";
            // Adds none, one or two links to the first. Subtracting 2 leaves out the last two
            // entries, the lookups, which are allowed at the front alone; new lookups therefore
            // belong at the end of links, with this number adjusted.
            for (int link = pick(3); link > 0; --link) {
                path += links[pick(static_cast<int>(links.size()) - 2)] + ".";
            }
            paths.push_back(path + ends[pick(static_cast<int>(ends.size()))]);
        }
        // Weak references, so a freed thing reads as empty here while its place in the list
        // remains.
        std::vector<Weak<Thing>> things;
        int made = 0;
        const auto make = [&] {
            // The ids run from T0 to T5 and start over, so the seventh thing is T0 again. An id
            // looked up by a path can thus vanish with one thing and come back with another, while
            // the volume tells the two apart.
            Thing& thing = Add(Format("T{0}", made % 6));
            thing.Set(Thing::VolumeProperty, static_cast<double>(made++));
            things.push_back(thing);
        };
        // Things must exist before anyThing draws from the list, whose size is what pick divides
        // by.
        for (int index = 0; index < 6; ++index) {
            make();
        }
        // Gives null for one draw in five, and also when the drawn thing is freed already or is
        // the one to leave out, which keeps a thing from being linked to itself.
        const auto anyThing = [&](const Thing* besides = nullptr) -> Ptr<Thing> {
            const Weak<Thing>& thing = things[pick(static_cast<int>(things.size()))];
            return pick(5) == 0 || thing.Get() == besides ? nullptr : thing.Get();
        };
        engine->Set(Thing::NextProperty, anyThing());
        engine->PlainNext = anyThing();
        // Made once for a seed and kept through its 300 steps, so each binding carries the effects
        // of all the earlier changes.
        std::vector<Ref<Binding>> kept;
        for (const std::string& path : paths) {
            kept.push_back(Bind(engine, path));
        }
        for (int step = 0; step < 300; ++step) {
            // The engine is always in the list, so it is never empty and the source of the paths
            // is itself among the things that change.
            std::vector<Ptr<Thing>> alive{engine.Get()};
            for (const Weak<Thing>& thing : things) {
                if (thing) {
                    alive.push_back(thing.Get());
                }
            }
            Thing& changed = *alive[pick(static_cast<int>(alive.size()))];
            switch (pick(7)) {
            case 0:
                changed.Set(Thing::NextProperty, anyThing(&changed));
                break;
            case 1:
                changed.PlainNext = anyThing(&changed);
                break;
            case 2:
                // Inserts at any position from the front to behind the last, up to three items.
                // When no item is drawn or the list is full, one is removed instead, so lists keep
                // growing and shrinking.
                if (const Ptr<Thing> item = anyThing(&changed); item && changed.Items().GetCount() < 3) {
                    changed.Items().Insert(pick(changed.Items().GetCount() + 1), *item);
                } else if (changed.Items().GetCount() > 0) {
                    changed.Items().RemoveAt(pick(changed.Items().GetCount()));
                }
                break;
            case 3:
                changed.Set(Thing::VolumeProperty, static_cast<double>(step));
                break;
            case 4:
                if (&changed != engine.Get() && alive.size() > 3) {
                    // Frees a thing after taking it out of the other lists, in a loop since
                    // insertion may have put it in the same list twice. Next and PlainNext links
                    // to it are left as they are, so bindings meet links whose object has gone.
                    // The size check leaves the engine and at least two things.
                    for (const Ptr<Thing> owner : alive) {
                        if (owner != &changed) {
                            while (owner->Items().Contains(&changed)) {
                                owner->Items().Remove(&changed);
                            }
                        }
                    }
                    Free(changed);
                }
                break;
            case 5:
                changed.Comments = Text::Repeat("c", pick(4));
                break;
            default:
                make();
                break;
            }
            for (std::size_t index = 0; index < paths.size(); ++index) {
                SCOPED_TRACE(Format("step {0}, {1}", step, paths[index]));
                Binding& binding = *kept[index];
                // Needed before the comparison, as PlainNext and Comments change without a notice.
                binding.EnsureIsUpdated();
                const Ref<Binding> fresh = Bind(engine, paths[index]);
                // ASSERT stops at the first difference, since later steps would build on a binding
                // that is already wrong; the traces name the seed, step and path.
                ASSERT_EQ(binding.GetValue(), fresh->GetValue());
                ASSERT_EQ(binding.HasValue(), fresh->HasValue());
                const auto& nodes = binding.GetNodesForVisiting();
                const auto& freshNodes = fresh->GetNodesForVisiting();
                ASSERT_EQ(nodes.size(), freshNodes.size());
                for (std::size_t node = 0; node < nodes.size(); ++node) {
                    // Equal values alone could hide a stale step, for instance when two things
                    // have comments of the same length, so the source of each step is checked too.
                    ASSERT_TRUE(nodes[node]->IsResolvedFrom(node == 0 ? Value(engine) : nodes[node - 1]->GetValue()))
                        << node;
                    ASSERT_EQ(nodes[node]->GetPathFragment(), freshNodes[node]->GetPathFragment());
                }
                ASSERT_FALSE(binding.AreNodesNeedUpdated());
                // The fresh bindings come to 24 paths * 300 steps for a seed, so each is ended at
                // once and does not go on following the sources.
                fresh->TearDown();
            }
        }
        // The engine serves the next seed as well, so everything is undone in order: first the
        // bindings, then the links and lists of the engine, then the lists of the things, and last
        // the things. Clearing the lists before freeing leaves no freed thing in a list.
        for (const Ref<Binding>& binding : kept) {
            binding->TearDown();
        }
        engine->Set(Thing::NextProperty, nullptr);
        engine->PlainNext = nullptr;
        engine->Items().Clear();
        for (const Weak<Thing>& thing : things) {
            if (thing) {
                thing->Items().Clear();
            }
        }
        for (const Weak<Thing>& thing : things) {
            if (thing) {
                Free(*thing);
            }
        }
    }
}

// A dictionary that is also a content collection; it notes what it is asked to add, as
// "Water=0.5", without adding it.
class Contents : public HierarchicalDictionary, public Bindings::IContentCollection {
public:
    void AddMissingContent(const std::string& contentTypeId, float amount) override {
        Added += Format("{0}={1}", contentTypeId, amount);
    }

    std::string Added;
};

TEST_F(BindingTest, WritingAnAmountAddsTheMissingContent) {
    const auto contents = Make<Contents>();
    // Neither content exists. Writing 0 to a missing one asks for nothing, while 0.5 asks for the
    // content with that amount.
    Bind(contents, "Oil.Amount")->SetValue(0);
    Bind(contents, "Water.Amount")->SetValue(0.5);
    EXPECT_EQ(contents->Added, "Water=0.5");
}

TEST_F(BindingTest, TheCacheSharesBindingsWithoutKeepingTheirSources) {
    Thing& thing = Add();
    const Weak<Thing> observed = thing;
    const auto cached = engine->Factory->GetOrCreateBindingFromPath(thing, "Count");
    EXPECT_EQ(engine->Factory->GetOrCreateBindingFromPath(thing, "Count"), cached);
    Free(thing);
    // The thing is gone although the cached binding is still held, so neither the cache nor the
    // binding keeps its source alive.
    EXPECT_FALSE(observed);
    // The new thing could be given the address of the freed one, and even then must not be handed
    // the old binding.
    EXPECT_NE(engine->Factory->GetOrCreateBindingFromPath(Add(), "Count"), cached);
}

using ExpressionTest = CoreTest;

TEST_F(ExpressionTest, EachKindComputesItsValue) {
    Testing::ExpectLogged(
        "Divide by zero error has occurred in expression: '{Calc Arg1=7, Arg2=0, Operation=Divide}'.");
    // The language decides the decimal sign: 1.5 is written as 1,5 in German, unless the
    // expression names the invariant culture, as one row does.
    engine->Language = &Culture::Get("de");
    engine->Set(Thing::VolumeProperty, 1.5);
    engine->Set(Thing::TagsProperty, {"a", "b"});
    const std::vector<std::pair<const char*, Value>> cases{
        {"{Calc}", 0.0},
        {"{Calc Arg1=7, Arg2=2, Operation=Divide}", 3.5},
        {"{Calc Arg1=7, Arg2=0, Operation=Divide}", std::nan("")},
        {"{Calc Arg1=2.5, Operation=Round}", 2.0},
        {"{Calc Arg1={Binding Volume}, Arg2=1, Operation=GreaterThan}", true},
        {"{Calc Arg1={Binding Next.Volume}}", {}},
        {"{StringFormat 'Volume: {0:0.0} ml', Arg0={Binding Volume}}", "Volume: 1,5 ml"},
        {"{StringFormat {0}, Culture=invariant, Arg0={Binding Volume}}", "1.5"},
        {"{StringFormat {1}{0}, Args={Binding Tags}}", "ba"},
        {"{Binding Volume, StringFormat='{0:F2} l'}", "1,50 l"},
        {"{ConditionalSelector Condition={Binding IsOpen}, True=Open, False=Closed}", "Closed"},
        {"{ConditionalSelector Condition=TRUE, Trued=2}", 2.0},
        {"{Binding Source=12, Converter={CompositeConverter C1=ToDouble, C2=GreaterThan, P2=10}}", true},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Evaluate(text), expected) << text;
    }
}

// Each comparison below, at and on either side of its boundary: an operand on the boundary tells `>` from `>=`.
TEST_F(ExpressionTest, ACalculationComparesOnBothSidesOfItsBoundary) {
    const struct {
        const char* Operation;
        bool Below, At, Above;
    } cases[] = {
        {"GreaterThan", false, false, true}, {"GreaterThanOrEqual", false, true, true},
        {"LessThan", true, false, false},    {"LessThanOrEqual", true, true, false},
        {"Equals", false, true, false},      {"NotEquals", true, false, true},
    };
    for (const auto& [operation, below, at, above] : cases) {
        const auto compare = [&](double first) {
            // The doubled braces stand for single ones in the format, so the first call evaluates
            // {Calc Arg1=1.5, Arg2=2, Operation=GreaterThan}.
            return Evaluate(Format("{{Calc Arg1={0}, Arg2=2, Operation={1}}}", first, operation));
        };
        EXPECT_EQ(compare(1.5), Value(below)) << operation;
        EXPECT_EQ(compare(2), Value(at)) << operation;
        EXPECT_EQ(compare(2.5), Value(above)) << operation;
    }
}

class Field : public Thing {
    OBJECT(Field, Thing)
};

// Offers the Any property under the name Value, which lets the test fill the field through an
// ordinary property.
void Field::Describe(TypeBuilder<Field>& type) {
    type.Member("Value", [](Field& field) { return field.Get(AnyProperty); });
}

TEST_F(ExpressionTest, AFieldIsFoundOnceItIsInScope) {
    // Made while no such field exists, so it has no value yet and must not fail. The field is
    // added without an id, and setting the id Name is what lets the expression find it.
    const auto value = engine->Factory->CreateForOwner(Add(), "{FieldValue Name}");
    EXPECT_FALSE(value->HasValue());
    Field& field = engine->Add<Field>();
    field.Set(Thing::AnyProperty, "Ada");
    field.SetId("Name");
    EXPECT_EQ(value->GetValue(), Value("Ada"));
}

TEST_F(ExpressionTest, ARefusedExpressionLeavesNothingThatFollowsItsSources) {
    Testing::ExpectLogged("Binding does not support parameter: Nowhere");
    Thing& source = Add("Source");
    Thing& thing = Add("Thing");
    thing.SetDataContext(source);
    // The nested expression is made before the unknown parameter is found.
    EXPECT_THROW(thing.SetValueFromString(Thing::AnyProperty, "{Binding Mode={FieldValue}, Nowhere=1}"), Exception);
    // Both calls announce a change that the nested expression would have followed. If the refused
    // expression had left a handler behind, it would be called here for an object that no longer
    // exists.
    EXPECT_NO_THROW(thing.MoveTo(nullptr));
    EXPECT_NO_THROW(thing.SetDataContext(source));
    EXPECT_EQ(thing.Get(Thing::AnyProperty), Value());
}

// A thing that is also a collection, the kind that counting ancestors passes over.
class Group : public Thing, public Interfaces::IBaseCollection {};

TEST_F(ExpressionTest, AncestorsAreCountedWithoutCollectionsAndFollowAMove) {
    // The tree is Table, Tray, a Group and then owner. Without the group, level 1 is Tray and
    // level 2 is Table; a level beyond the root gives no value.
    Thing& table = engine->Add<Element>("Table");
    Thing& owner = Add("Owner", engine->Add<Group>("", Add("Tray", table)));
    const auto find = [&](std::string_view text) { return engine->Factory->CreateForOwner(owner, text)->GetValue(); };
    EXPECT_EQ(find("{RelativeSource Self}"), Value(owner));
    EXPECT_EQ(find("{RelativeSource AncestorLevel=2}"), Value(table));
    EXPECT_EQ(find("{RelativeSource AncestorType=Element}"), Value(table));
    EXPECT_EQ(find("{RelativeSource AncestorLevel=9}"), Value());

    owner.SetValueFromString(Thing::AnyProperty, "{Binding Id, Source={RelativeSource AncestorLevel=1}}");
    EXPECT_EQ(owner.Get(Thing::AnyProperty), Value("Tray"));
    // The move takes Tray out of the line, so level 1 is now Table, and the bound property has to
    // follow without being set again.
    owner.MoveTo(table);
    EXPECT_EQ(owner.Get(Thing::AnyProperty), Value("Table"));
}

TEST_F(ExpressionTest, TheDebuggerLogsTheTreeOfItsExpression) {
    Element& beaker = engine->Add<Element>();
    beaker.Comments = "left shelf";
    AddItem(beaker, "M", 2.5);
    // Held in a local until the end of the test, so the expression still exists when the manager
    // writes out those that are registered.
    const auto debugger =
        Create(beaker,
               "{ExpressionDebugger Id=a, Expression=${MultiBinding Volume, Source={Binding Items}, Aggregate=Count}}");
    // Clears what creating the expression may have logged, so that the one message counted below
    // is the dump.
    log.Clear();
    ExpressionDebugging::ExpressionDebuggerManager::WriteDebugDataForAllRegisteredExpressions();
    ASSERT_EQ(log.Messages().size(), 1U);
    // One line for each expression, indented by two spaces a level and starting with its value:
    // the list holds one item, so the count is 1, and the item's volume is 2.5. A thing is named
    // by its comments or its id.
    EXPECT_THAT(Text::SplitLines(log.Messages()[0]),
                ElementsAre("1 - ExpressionDebugger - a", "  1 - MultiBinding -  aggregation Count",
                            HasSubstr(" - Binding - Source(<Element:left shelf>).Items("),
                            "    2.5 - Binding - Source(<Base:M>).Volume(2.5)"));
}

class ConverterTest : public CoreTest {
protected:
    // Fetches the converter by name and calls it directly, so these tests need no expression or
    // binding.
    static Value Apply(std::string_view name, const Value& value, const Value& parameter = {}) {
        return Bindings::Converters::ConverterFactory::GetConverter(name)->Convert(value, parameter);
    }
};

TEST_F(ConverterTest, ConvertsValues) {
    struct Case {
        const char* Name;
        Value Input;
        Value Parameter;
        Value Expected;
    };
    // The rows with TypeInheritsFrom look types up by name. Thing goes by the name Base, as the
    // dump in the debugger test shows.
    RegisterType<Thing, Element>();
    const Value texts = std::vector<std::string>{"a", "b"};
    // Some rows mark a border. Reversing keeps a character of several bytes whole; 0.1F differs
    // from 0.1 because the float, widened, is about 0.1000000015; an enum equals its name but not
    // its number; a range includes its upper end, and 5to1 is not turned round. A formula that
    // breaks off gives null, an unknown function NaN.
    const std::vector<Case> cases{
        {"ReverseString", "a\U0001F9EAb", {}, "b\U0001F9EAa"},
        {"Invert", "true", {}, false},
        {"Evaluate", 3, "{0} * 2", 6.0},
        {"Evaluate", 9, "Sqrt", 3.0},
        {"Evaluate", 9, "{0} +", {}},
        {"Evaluate", 9, "Unknown({0})", std::nan("")},
        {"ToInt", 2.5, {}, 2},
        {"ToInt", "", {}, 0},
        {"ToDouble", "1,000.5", {}, 1000.5},
        {"ToBoolean", 2, {}, true},
        {"ToColor", "", {}, Model::Color::WhiteClear()},
        {"LinearToLog", 0, {}, -INFINITY},
        {"EqualsTo", {}, "", true},
        {"EqualsTo", 5, "5e0", true},
        {"EqualsTo", 0.1, 0.1F, false},
        {"EqualsTo", true, "TRUE", true},
        {"EqualsTo", StateOfMatter::Gas, "Gas", true},
        {"EqualsTo", StateOfMatter::Gas, "2", false},
        {"EqualsTo", texts, "a;b", true},
        {"NotEqualsTo", "a", "A", true},
        {"Contains", texts, "b", true},
        {"NotContains", {}, "b", true},
        {"LessThanOrEqual", 1, "1", true},
        {"WithinRange", -1, "-10to-1", true},
        {"WithinRange", 3, "5to1", false},
        {"TypeInheritsFrom", "Element", "Base", true},
        {"TypeInheritsFrom", "Base", "Element", false},
        {"IsURL", "Curly", {}, true},
        {"IsNotURL", {}, {}, false},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(Apply(test.Name, test.Input, test.Parameter), test.Expected)
            << test.Name << " " << ToText(test.Parameter);
    }
    EXPECT_EQ(IdsOf(Apply("SingleToList", Add("A"))), "A");
}

TEST_F(ConverterTest, RefusesWhatItCannotConvert) {
    EXPECT_THAT(FailureOf([] { Apply("Invert", {}); }), HasSubstr("Trying to convert null value with Invert."));
    EXPECT_THAT(FailureOf([] { Apply("Contains", "a", "a"); }), HasSubstr("doesn't support type 'String'."));
    // Evaluate hands over the value as the one argument, and Pow needs two. The range below is
    // refused for its spaces, as -10to-1 was accepted above.
    EXPECT_THAT(FailureOf([] { Apply("Evaluate", 1, "pow"); }),
                HasSubstr("'Pow' because it needs exactly 2 parameters."));
    EXPECT_THAT(FailureOf([] { Apply("WithinRange", 1, "1 to 5"); }),
                HasSubstr("does not match the regular expression"));
    EXPECT_THAT(FailureOf([] { Apply("DefaultMixture", 1); }), HasSubstr("Current value is of type: System.Int32, 1"));
    // ToInt works in one direction, so a binding that uses it can be read but not written through.
    EXPECT_THAT(FailureOf([] { Bindings::Converters::ConverterFactory::GetConverter("ToInt")->ConvertBack(1, {}); }),
                HasSubstr("ToInt converter doesn't support conversion back."));
}

/// Stands for its own substances too.
class Mixture : public Thing {
    OBJECT(Mixture, Thing)

public:
    StateOfMatter State = StateOfMatter::Solid;
};

// Substances is the thing's own Items list, so a mixture made here can hold other mixtures as its
// substances. State is a plain member under the name StateOfMatter.
void Mixture::Describe(TypeBuilder<Mixture>& type) {
    type.Named("Zemra.Zarar.ViewModels.Substances.Mixture")
        .Member("Substances", &Thing::Items)
        .Member("StateOfMatter", &Mixture::State);
}

TEST_F(ConverterTest, FindsTheFirstMixtureOfAState) {
    EXPECT_EQ(Apply("FirstMixtureOfStateOfMatter", engine->Items()), Value());
    // Each pass adds an outer mixture holding one substance of the given state. The outer ones
    // both keep the default Solid, so the second can be found as Liquid through its substance
    // alone.
    for (const StateOfMatter state : {StateOfMatter::Solid, StateOfMatter::Liquid}) {
        Mixture& substance = engine->Add<Mixture>();
        substance.State = state;
        engine->Items().Add(engine->Add<Mixture>());
        engine->Items().At(engine->Items().GetCount() - 1)->Items().Add(substance);
    }
    // The parameter lists alternatives separated by || and may have spaces around them; the first
    // item holds a solid, so the one at position 1 is found. The names are matched with their
    // case, and "liquid" throws.
    EXPECT_EQ(Apply("FirstMixtureOfStateOfMatter", engine->Items(), " Liquid || Gas"), Value(engine->Items().At(1)));
    EXPECT_THROW(Apply("FirstMixtureOfStateOfMatter", engine->Items(), "liquid"), ArgumentException);
}

} // namespace
} // namespace Testing::StandIns
