#include "ModelXml.h"
#include "kit/object/OnDemand.h"
#include "model/ModelTypes.h"

namespace Zemra::Zarar::Model {
namespace {

/// A list or a child of `model` that has not been made yet. Reading it this way makes none.
bool IsUnmade(const Object& model, const Member& member) {
    const OnDemandPeek peek;
    return member.GetUnchecked(model).IsNull() && peek.FoundUnmade();
}

Ref<BaseModel> ReadAs(const Type& type, const std::string& xml) {
    return CastOrThrow<BaseModel>(XmlSerializer(type, "M").Deserialize(xml));
}

/// An item that the list takes: a model of the first kind that it names, or a text.
Value ItemFor(const Member& member) {
    for (const XmlMapping::Item& item : member.Xml.Items) {
        if (item.ItemType->CanCreate()) {
            return item.ItemType->Create();
        }
    }
    return Value("x");
}

/// The list, given one first where the model starts without, as a document's reader does.
ListBase& ListIn(Object& model, const Member& member) {
    if (member.GetUnchecked(model).IsNull()) {
        member.Set(model, member.ValueType->Create());
    }
    return CastOrThrow<ListBase>(member.GetUnchecked(model));
}

struct ListOfAKind {
    const Type* Kind;
    const Member* List;
};

/// Every list member of every model kind that a document can hold, as its own kind declares it.
std::vector<ListOfAKind> ListsOfEveryKind() {
    RegisterModelTypes();
    std::vector<ListOfAKind> lists;
    for (const Type* type : Type::GetRegistered()) {
        if (!type->IsA(TypeOf<BaseModel>()) || !type->CanCreate()) {
            continue;
        }
        for (const Member* member : type->GetMembers()) {
            const bool isList = member->Xml.Kind == XmlKind::List || member->Xml.Kind == XmlKind::Repeated;
            if (isList && !member->Xml.ListToWrite && member->CanWrite() && type->FindMember(member->Name) == member) {
                lists.push_back({type, member});
            }
        }
    }
    return lists;
}

/// Each list of each kind reads, writes, copies and compares the same whether it was never made, is made and
/// filled, or is made and emptied again; and writing a model, saved or not, or copying it, makes none of its lists.
TEST(ModelLists, AreReadWrittenCopiedAndComparedAlikeWhetherMadeOrNot) {
    int unmade = 0;
    const std::vector<ListOfAKind> lists = ListsOfEveryKind();
    for (const auto& [kind, member] : lists) {
        const std::string where = kind->GetName() + "." + member->Name;
        const Ref<BaseModel> fresh = CastOrThrow<BaseModel>(kind->Create());
        const bool wasUnmade = IsUnmade(*fresh, *member);
        unmade += wasUnmade;
        // A few lists start null, which their kinds write apart from an empty list; the reader gives them one.
        const bool startsNull = !wasUnmade && member->GetUnchecked(*fresh).IsNull();

        const std::string plain = Write(*fresh, Writing::Plain);
        const std::string saved = Write(*fresh, Writing::Saving);
        EXPECT_EQ(IsUnmade(*fresh, *member), wasUnmade) << where << ": writing made the list";
        EXPECT_EQ(Write(*ReadAs(*kind, plain), Writing::Plain), plain) << where;
        EXPECT_EQ(Write(*ReadAs(*kind, saved), Writing::Saving), saved) << where;
        // A deep copy makes no list; a shallow one makes its source's, which it shares.
        const Ref<BaseModel> deepOfFresh = fresh->DeepCopy();
        EXPECT_EQ(IsUnmade(*fresh, *member), wasUnmade) << where << ": deep copying made the list";
        for (const Ref<BaseModel>& copy : {deepOfFresh, fresh->ShallowCopy()}) {
            EXPECT_EQ(Write(*copy, Writing::Plain), plain) << where;
            EXPECT_EQ(Write(*copy, Writing::Saving), saved) << where;
        }

        // Filled after a copy was taken: a shallow copy shares the list whichever of the two fills it, and a deep
        // copy's list is its own.
        for (const bool fillCopy : {true, false}) {
            const Ref<BaseModel> source = CastOrThrow<BaseModel>(kind->Create());
            const Ref<BaseModel> apart = source->DeepCopy();
            const Ref<BaseModel> sharing = source->ShallowCopy();
            ListIn(fillCopy ? *sharing : *source, *member).AddValue(ItemFor(*member));
            const std::string filledWrite = Write(fillCopy ? *sharing : *source, Writing::Plain);
            EXPECT_EQ(Write(*apart, Writing::Plain), plain) << where << ": a deep copy took what its source was given";
            if (startsNull) {
                // A null list is no list to share: whoever fills it gives it a new one, as before.
                continue;
            }
            EXPECT_EQ(Write(fillCopy ? *source : *sharing, Writing::Plain), filledWrite)
                << where
                << (fillCopy ? ": the source misses what its shallow copy was given"
                             : ": a shallow copy misses what its source was given");
            EXPECT_EQ(IsUnmade(*apart, *member), wasUnmade) << where << ": a deep copy made the list";
        }

        // Filled: the item is written, read back, copied, and a shallow copy shares the list.
        const Ref<BaseModel> filled = CastOrThrow<BaseModel>(kind->Create());
        ListIn(*filled, *member).AddValue(ItemFor(*member));
        EXPECT_FALSE(IsUnmade(*filled, *member)) << where;
        ASSERT_EQ(ListIn(*filled, *member).GetCount(), 1) << where;
        const std::string withItem = Write(*filled, Writing::Plain);
        EXPECT_NE(withItem, plain) << where;
        EXPECT_NE(Write(*filled, Writing::Saving), saved) << where;
        EXPECT_EQ(Write(*ReadAs(*kind, withItem), Writing::Plain), withItem) << where;
        EXPECT_EQ(Write(*filled->DeepCopy(), Writing::Plain), withItem) << where;
        const Ref<BaseModel> shallow = filled->ShallowCopy();
        EXPECT_TRUE(member->GetUnchecked(*shallow).GetObject() == member->GetUnchecked(*filled).GetObject())
            << where << ": a shallow copy shares its lists";
        const Ref<BaseModel> deep = filled->DeepCopy();
        EXPECT_FALSE(member->GetUnchecked(*deep).GetObject() == member->GetUnchecked(*filled).GetObject()) << where;

        // Emptied again: the same as never made.
        ListIn(*filled, *member).RemoveAt(0);
        EXPECT_EQ(Write(*deep, Writing::Plain), withItem) << where << ": the deep copy keeps its own list";
        if (startsNull) {
            continue;
        }
        EXPECT_EQ(Write(*filled, Writing::Plain), plain) << where;
        EXPECT_EQ(Write(*filled, Writing::Saving), saved) << where;
        EXPECT_EQ(Write(*filled->DeepCopy(), Writing::Plain), plain) << where;
    }
    // The kinds of an element, a scope and a trigger leave theirs to be made, among many others.
    EXPECT_GT(lists.size(), 60U);
    EXPECT_GT(unmade, 60);
}

/// A plain element read from a document and written, saved or not, keeps all its lists and its child elements'
/// list unmade, and writes the empty forms that it wrote when they were made at once.
TEST(ModelLists, APlainElementWritesItsEmptyListsWithoutMakingThem) {
    const Ref<ElementModel> element = Read<ElementModel>("<M Id='E1' />");
    EXPECT_EQ(Write(*element, Writing::Saving), R"(<M Id="E1" />)");
    const std::string plain = Write(*element, Writing::Plain);
    EXPECT_NE(plain.find("<Triggers />"), std::string::npos) << plain;
    EXPECT_NE(plain.find("<StateGroups />"), std::string::npos) << plain;
    EXPECT_NE(plain.find("<Elements />"), std::string::npos) << plain;
    for (const Member* member : element->RuntimeType().GetMembers()) {
        if (member->Xml.Kind == XmlKind::List || member->Xml.Kind == XmlKind::Repeated || member->Name == "Elements") {
            EXPECT_TRUE(IsUnmade(*element, *member)) << member->Name;
        }
    }
    EXPECT_FALSE(element->Elements.IfMade());

    // What the view models ask of it makes nothing either.
    ChildModels children = element->GetChildModels();
    EXPECT_TRUE(std::ranges::all_of(children, [](Ptr<BaseModel> child) { return !child; }));
    EXPECT_TRUE(std::ranges::all_of(element->GetChildModelCollections(), [](Ptr<ListBase> list) { return !list; }));
    EXPECT_FALSE(element->Triggers.IfMade());

    // Once one is filled, the plain write is the one of a list made at once.
    element->Elements->List->Add(Make<ElementModel>());
    EXPECT_EQ(Write(*element, Writing::Saving), R"(<M Id="E1"><Elements><Element /></Elements></M>)");
    EXPECT_EQ(Write(*Read<ElementModel>(Write(*element, Writing::Plain)), Writing::Plain),
              Write(*element, Writing::Plain));
}

} // namespace
} // namespace Zemra::Zarar::Model
