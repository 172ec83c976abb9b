/*
 * Checks how a multi-binding reduces or filters a collection and keeps its result current while
 * items, their properties, filter parameters and the source itself change. Most tests build a
 * binding from markup text, change the things behind it and read the output again, often as a
 * string of joined ids. Some keep one output value and expect it to change in place, and some
 * count handlers to show that an item that left is no longer listened to. Two long random tests
 * compare the output with a result worked out afresh from the input in every round.
 */
#include <cmath>
#include <functional>
#include <random>
#include <set>

#include "core/CoreTest.h"
#include "core/bindings/MultiBinding.h"
#include "core/filters/FilterBuilder.h"
#include "core/filters/FilterFactory.h"

namespace Testing::StandIns {
namespace {

using namespace Bindings;
using namespace Bindings::Filters;

class MultiBindingTest : public CoreTest {
protected:
    /// Volumes 3, 1, 2 and 1.
    void AddFourItems() {
        for (const auto& [id, volume] : {std::pair("A", 3), std::pair("B", 1), std::pair("C", 2), std::pair("D", 1)}) {
            AddItem(*engine, id, volume);
        }
    }

    static Value Reduce(const std::vector<Value>& items, Aggregate aggregate) {
        return AggregateHelper::CalculateAggregatedValue(*Make<ObservableCollection<Value>>(items), aggregate);
    }

    /// Takes an item that `pick` chooses out of the items into `spare`, or, where `takesOut` is false, puts the last
    /// one taken out back at a place that `pick` chooses.
    template <class Items>
    static void TakeOutOrPutBack(Items& items, std::vector<Ref<Thing>>& spare, bool takesOut,
                                 const std::function<int(int)>& pick) {
        // Both picks need something to choose from, so a caller takes out only from a collection
        // that is not empty and puts back only when spare holds an item. Putting back has one more
        // place than there are items, the end: with 3 items the index runs from 0 to 3.
        if (takesOut) {
            const int index = pick(items.GetCount());
            spare.push_back(items.At(index));
            items.RemoveAt(index);
        } else {
            items.Insert(pick(items.GetCount() + 1), spare.back());
            spare.pop_back();
        }
    }
};

TEST_F(MultiBindingTest, Aggregates) {
    EXPECT_EQ(Reduce({1, 2, 3}, Aggregate::Sum), Value(6));
    EXPECT_EQ(Reduce({1, 2.5}, Aggregate::Sum), Value(3.5));
    EXPECT_EQ(Reduce({}, Aggregate::Sum), Value(0));
    EXPECT_EQ(Reduce({1, 2}, Aggregate::Average), Value(1.5));
    // Text and booleans are compared as numbers, so the text "4" wins over true and comes back as
    // a number.
    EXPECT_EQ(Reduce({"4", true}, Aggregate::Max), Value(4.0));
    EXPECT_EQ(Reduce({}, Aggregate::AllFalse), Value(true));
    EXPECT_EQ(Reduce({true, false}, Aggregate::AllTrue), Value(false));
    EXPECT_EQ(Reduce({}, Aggregate::Single), Value());
    EXPECT_THROW(Reduce({}, Aggregate::Min), PlatformException);
    EXPECT_THROW(Reduce({1, 2}, Aggregate::Single), PlatformException);
    EXPECT_THAT(FailureOf([] { Reduce({true, "yes"}, Aggregate::AllTrue); }),
                HasSubstr("boolean:\nTrue : Boolean\nyes : String"));
}

TEST_F(MultiBindingTest, ACountFollowsItsSourceAlsoWhenTheDataContextComesLate) {
    Thing& owner = Add();
    std::vector<std::string> changes;
    Record(owner, Thing::IsOpenProperty, changes);
    owner.SetValueFromString(Thing::IsOpenProperty,
                             "{Binding Source={MultiBinding Expression=${Binding Volume}, Source={Binding "
                             "Items}, Aggregate=Count}, Converter=GreaterThan, ConverterParameter=1}");
    Thing& beaker = Add();
    owner.SetDataContext(beaker);
    // One item gives False, which the property already held, so nothing is recorded. The second
    // item makes the count 2, above the parameter 1, and removing the first brings it back to 1:
    // one change each way.
    Thing& first = AddItem(beaker, "A");
    EXPECT_THAT(changes, IsEmpty());
    AddItem(beaker, "B");
    beaker.Items().Remove(first);
    EXPECT_THAT(changes, ElementsAre("False>True", "True>False"));
    EXPECT_EQ(first.ChangedHandlersCount(Thing::VolumeProperty), 0);
}

TEST_F(MultiBindingTest, AnAggregateGainsItsValueWithTheFirstItemThatHasOne) {
    AddItem(*engine, "A");
    const auto sum = Create(engine->Items(), "{MultiBinding Next.Weight, Aggregate=Sum}");
    EXPECT_FALSE(sum->HasValue());
    std::vector<Value> announced;
    sum->Changed += {Owner(), [&] { announced.push_back(sum->GetValue()); }};
    Thing& linked = Add();
    // Next is set before the item joins, so the item brings its value along. The first item still
    // has no Next and is passed over, and the sum goes from no value to 1.0 in a single
    // announcement.
    linked.Set(Thing::NextProperty, engine);
    engine->Items().Add(linked);
    EXPECT_THAT(announced, ElementsAre(Value(1.0)));
}

TEST_F(MultiBindingTest, FiltersPassAndOrderItems) {
    AddFourItems();
    // A negative count passes nothing for Take but is an error for Skip, as tested below. Equal
    // volumes keep the input's order in both directions: B comes before D in BDCA and in ACBD. The
    // composite passes over the missing F2: ordering gives BDCA, and taking 3 leaves BDC.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Take, FilterParameter=2", "AB"},
        {"Take, FilterParameter=-1", ""},
        {"Skip, FilterParameter=3", "D"},
        {"Skip, FilterParameter=9", ""},
        {"OrderBy, FilterParameter=Volume", "BDCA"},
        {"OrderByDescending, FilterParameter=Volume", "ACBD"},
        {"Conditional, FilterParameter=${Binding Volume, Converter=LessThan, ConverterParameter=2}", "BD"},
        {"{CompositeFilter F1=OrderBy, P1=Volume, F3=Take, P3=3}", "BDC"},
        {"{CompositeFilter}", "ABCD"},
    };
    for (const auto& [filter, ids] : cases) {
        EXPECT_EQ(IdsOf(Evaluate("{MultiBinding Source={Binding Items}, Filter=" + filter + "}")), ids) << filter;
    }
    EXPECT_THROW(FilterFactory::GetFilter("Skip")->Invoke(engine->Items(), -1), ArgumentOutOfRangeException);
    EXPECT_THAT(FailureOf([&] { FilterFactory::GetFilter("OrderBy")->Invoke(engine->Items(), "Size"); }),
                HasSubstr("Type [Base] does not have property [Size]."));
}

TEST_F(MultiBindingTest, AFilterParameterMayArriveLateChangeAndGo) {
    AddFourItems();
    Thing& settings = Add();
    for (const std::string filter :
         {"Take, FilterParameter={Binding Next.Count}", "{CompositeFilter F1=Take, P1={Binding Next.Count}}"}) {
        engine->Set(Thing::NextProperty, nullptr);
        const auto items = Create(engine, "{MultiBinding Source={Binding Items}, Filter=" + filter + "}");
        EXPECT_FALSE(items->HasValue());
        // The second pass finds Count at 3 from the first, so it goes back to 1 before Next makes
        // it reachable.
        settings.Set(Thing::CountProperty, 1);
        engine->Set(Thing::NextProperty, settings);
        const Value output = items->GetValue();
        EXPECT_EQ(IdsOf(output), "A");
        settings.Set(Thing::CountProperty, 3);
        EXPECT_EQ(IdsOf(output), "ABC");
        engine->Set(Thing::NextProperty, nullptr);
        EXPECT_EQ(IdsOf(items->GetValue()), "");
    }
}

TEST_F(MultiBindingTest, ANestedCompositeFilterServesEachNewSource) {
    const auto items = Create(
        engine, "{MultiBinding Source={Binding Next.Items}, Filter={CompositeFilter F1=Take, P1={Binding Count}}}");
    // Count is read from the engine while the items come from Next, so the parameter stays and
    // only the source changes. Each source holds two items, such as B and BB, and taking one must
    // give the first of the new source.
    engine->Set(Thing::CountProperty, 1);
    for (const std::string id : {"A", "B"}) {
        Thing& source = Add();
        AddItem(source, id);
        AddItem(source, id + id);
        engine->Set(Thing::NextProperty, source);
        EXPECT_EQ(IdsOf(items->GetValue()), id);
    }
}

TEST_F(MultiBindingTest, ABuiltFilterFollowsItsConditionsAndDropsReplacedItems) {
    AddFourItems();
    FilterBuilder builder(engine->Factory);
    EXPECT_FALSE(builder.GetFilter());
    builder.AddAnd(FilterFactory::GetFilter("Conditional"), "{Binding IsOpen, Converter=Invert}");
    builder.AddOr(FilterFactory::GetFilter("Conditional"),
                  "{Binding Volume, Converter=GreaterThan, ConverterParameter=1}");
    builder.AddOr(FilterFactory::GetFilter("Take"), 2);
    const auto items = Make<MultiBinding>(MarkupExtensionContext::CreateFromParameter(engine, engine->Items()),
                                          "{MultiBinding}", nullptr, ReadyParameters{{"Filter", builder.GetFilter()}});
    // No item is open, so the first condition passes all four. Volume above 1 gives A and C, and
    // taking 2 gives A and B; the union joins these in the order of its members and drops the
    // second A.
    EXPECT_EQ(IdsOf(items->GetValue()), "ACB");

    Thing& first = *engine->Items().At(0);
    first.Set(Thing::IsOpenProperty, true);
    // A now fails the condition added with AddAnd, and passing an alternative cannot bring it
    // back.
    EXPECT_EQ(IdsOf(items->GetValue()), "CB");
    engine->Items().Set(0, Add("E"));
    EXPECT_EQ(first.ChangedHandlersCount(Thing::IsOpenProperty), 0);
}

TEST_F(MultiBindingTest, AConditionalFilterJudgesEachItemByItsOwnConditionWhileItsInputMovesUnannounced) {
    AddFourItems();
    const Value output = Evaluate("{MultiBinding Source={Binding Items}, Filter=Conditional, "
                                  "FilterParameter=${Binding Volume, Converter=LessThan, ConverterParameter=2}}");
    ASSERT_EQ(IdsOf(output), "BD");
    auto& items = engine->Items();
    const Ref<Thing> a = items.At(0);
    const Ref<Thing> b = items.At(1);
    Thing& d = *items.At(3);

    // The input swaps its first two items while its change is not yet announced; a condition that changes then is
    // judged against the input as it stands, each item by its own condition.
    items.PauseChangedEvent();
    items.Set(0, b);
    items.Set(1, a);
    d.Set(Thing::VolumeProperty, 5.0);
    // The input now reads B, A, C, D, and only B still has a volume below 2. Results matched by
    // position would give the second place what B had earned there, and pass A instead.
    EXPECT_EQ(IdsOf(output), "B");
    items.ResumeChangedEvent();
    EXPECT_EQ(IdsOf(output), "B");
    a->Set(Thing::VolumeProperty, 1.0);
    EXPECT_EQ(IdsOf(output), "BA");
}

/// Whatever moves, whether its input says so at once or later, and whether a change turns an item's condition or
/// leaves it as it was, the filter passes on exactly the items whose condition holds, in the input's order.
TEST_F(MultiBindingTest, AConditionalFilterPassesOnWhatHoldsThroughEveryOrderOfChanges) {
    for (int item = 0; item < 6; ++item) {
        AddItem(*engine, std::string(1, static_cast<char>('A' + item)), item % 3);
    }
    const Value output = Evaluate("{MultiBinding Source={Binding Items}, Filter=Conditional, "
                                  "FilterParameter=${Binding Volume, Converter=GreaterThan, ConverterParameter=1}}");
    auto& items = engine->Items();
    std::vector<Ref<Thing>> spare;
    const auto expected = [&] {
        std::string ids;
        for (int index = 0; index < items.GetCount(); ++index) {
            ids += items.At(index)->Get(Thing::VolumeProperty) > 1 ? items.At(index)->GetId() : "";
        }
        return ids;
    };
    std::mt19937 random(60);
    // The count must be at least 1, because the distribution's upper bound may not lie below its
    // lower bound of 0.
    const auto pick = [&](int count) { return std::uniform_int_distribution(0, count - 1)(random); };
    for (int round = 0; round < 2000; ++round) {
        // The items whose conditions the filter follows: those of the input as it last announced it.
        std::set<const Thing*> followed;
        for (int index = 0; index < items.GetCount(); ++index) {
            followed.insert(&*items.At(index));
        }
        const bool isUnannounced = pick(4) == 0;
        if (isUnannounced) {
            items.PauseChangedEvent();
        }
        // The limit is drawn anew before each pass: the first pass always runs, a second follows
        // in two cases of three, a third in one of three after that, and a fourth never.
        for (int change = 0; change < 1 + pick(3); ++change) {
            switch (pick(4)) {
            case 0:
            case 1: {
                // Most keep the condition as it was: 2 and 3 pass, 0 and 1 do not. A change of what a followed
                // condition reads is judged against the input as it stands, announced or not.
                Thing& item = *items.At(pick(items.GetCount()));
                const double volume = pick(4);
                // This has to be worked out before Set, which makes the two volumes equal. An item
                // put back during a pause is left out, because the filter has not heard of it yet
                // and the output may lag until the input resumes.
                const bool isChange = item.Get(Thing::VolumeProperty) != volume && followed.contains(&item);
                item.Set(Thing::VolumeProperty, volume);
                if (isChange) {
                    ASSERT_EQ(IdsOf(output), expected()) << round;
                }
                break;
            }
            case 2: {
                const int first = pick(items.GetCount());
                const int second = pick(items.GetCount());
                const Ref<Thing> moved = items.At(first);
                // When the two places differ, the input holds one item twice between these calls
                // and lacks the other, which moved keeps alive. Unless paused, the filter hears of
                // that state too.
                items.Set(first, items.At(second));
                items.Set(second, moved);
                break;
            }
            default:
                // Taking out stops at two items, so the picks above always have a choice. With no
                // spare item the only move is to take one out, and with two items left it is to
                // put one back.
                if (const bool takesOut = items.GetCount() > 2 && (spare.empty() || pick(2) == 0);
                    takesOut || !spare.empty()) {
                    TakeOutOrPutBack(items, spare, takesOut, pick);
                }
            }
        }
        if (isUnannounced) {
            items.ResumeChangedEvent();
        }
        ASSERT_EQ(IdsOf(output), expected()) << round;
    }
}

/// A union passes each item that one of its members passes, once, whichever member's change it hears and however
/// many items there are: few, which it compares one by one, or many, which it compares by hash.
TEST_F(MultiBindingTest, AUnionPassesEachItemThatOneOfItsMembersPassesOnceThroughEveryChange) {
    for (int item = 0; item < 30; ++item) {
        AddItem(*engine, Format("I{0}", item), item % 3);
    }
    FilterBuilder builder(engine->Factory);
    for (const char* condition :
         {"GreaterThan, ConverterParameter=1", "LessThan, ConverterParameter=2", "GreaterThan, ConverterParameter=2"}) {
        builder.AddOr(FilterFactory::GetFilter("Conditional"),
                      "{Binding Volume, Converter=" + std::string(condition) + "}");
    }
    const Value output = Make<MultiBinding>(MarkupExtensionContext::CreateFromParameter(engine, engine->Items()),
                                            "{MultiBinding}", nullptr, ReadyParameters{{"Filter", builder.GetFilter()}})
                             ->GetValue();
    auto& items = engine->Items();
    const auto passed = [&] {
        // A multiset ignores order, which in a union follows the members rather than the input,
        // yet still shows an item passed twice.
        std::multiset<std::string> ids;
        for (const Value& item : Cast<IObservableCollection>(output)->ToValues()) {
            ids.insert(item.As<Ptr<Thing>>()->GetId());
        }
        return ids;
    };
    const auto expected = [&] {
        std::multiset<std::string> ids;
        for (int index = 0; index < items.GetCount(); ++index) {
            // Each number is above 1 or below 2, so one of the first two members passes it, while
            // comparisons with NaN are false.
            if (!std::isnan(items.At(index)->Get(Thing::VolumeProperty))) {
                ids.insert(items.At(index)->GetId());
            }
        }
        return ids;
    };
    std::mt19937 random(60);
    const auto pick = [&](int below) { return std::uniform_int_distribution(0, below - 1)(random); };
    std::vector<Ref<Thing>> spare;
    for (int round = 0; round < 1200; ++round) {
        // The input shrinks to a few items and grows back to many, twice.
        const bool isShrinking = round % 600 < 300;
        if (pick(3) > 0) {
            // 1.5 passes two members and 3 two others, so most changes move an item between members while the union
            // keeps it; NaN passes none.
            constexpr double Volumes[] = {0, 1.5, 3, std::numeric_limits<double>::quiet_NaN()};
            items.At(pick(items.GetCount()))->Set(Thing::VolumeProperty, Volumes[pick(4)]);
        } else if (const bool takesOut = items.GetCount() > 1 && (spare.empty() || isShrinking);
                   takesOut || !spare.empty()) {
            // Shrinking leaves the last item in place and then puts one back, so the count swings
            // between 1 and 2. Growing with no spare left takes one out, for a later round to
            // return.
            TakeOutOrPutBack(items, spare, takesOut, pick);
        }
        ASSERT_EQ(passed(), expected()) << items.GetCount() << " items, round " << round;
    }
}

// Points to a thing without owning it, so even pointing at its own ancestor makes no cycle of
// ownership.
class Placeholder : public Element {
    OBJECT(Placeholder, Element)

public:
    static const Property<Weak<Thing>> CurrentElementProperty;
};

const Property<Weak<Thing>> Placeholder::CurrentElementProperty{{.Flags = Flag::NonPersistent}};

void Placeholder::Describe(TypeBuilder<Placeholder>& type) {
    type.Named("Zemra.Zarar.ViewModels.Placeholder").Property("CurrentElement", CurrentElementProperty);
}

TEST_F(MultiBindingTest, DescendantsIncludeWhatLiesInPlaceholders) {
    Element& table = engine->Add<Element>("T");
    Placeholder& spot = engine->Add<Placeholder>("S");
    Element& beaker = engine->Add<Element>("B");
    beaker.Items().Add(engine->Add<Element>("L"));
    engine->Items().Add(table);
    const auto all = Create(engine->Items(), "{MultiBinding Filter=DescendantElements}");
    table.Items().Add(spot);
    spot.Set(Placeholder::CurrentElementProperty, beaker);
    // B was never added to an item list here and is reached only through the placeholder; L
    // follows as an item of B.
    EXPECT_EQ(IdsOf(all->GetValue()), "TSBL");
    spot.Set(Placeholder::CurrentElementProperty, table);
    // The placeholder now points back at the table that holds it. The walk lists T once and ends
    // there, and B and L leave with the old pointer.
    EXPECT_EQ(IdsOf(all->GetValue()), "TS");
    table.Items().Clear();
    EXPECT_EQ(spot.ChangedHandlersCount(Placeholder::CurrentElementProperty), 0);
}

} // namespace
} // namespace Testing::StandIns
