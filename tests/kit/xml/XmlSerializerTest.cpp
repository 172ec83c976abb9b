#include "kit/xml/XmlSerializer.h"

#include "kit/Kit.h"
#include "kit/object/OnDemand.h"
#include "kit/text/Number.h"
#include "kit/time/DateTime.h"
#include "kit/xml/XmlConvert.h"
#include "kit/xml/XmlException.h"
#include "kit/xml/XmlLayout.h"

#include <gtest/gtest.h>

#include "support/HeapInUse.h"

#include <bit>
#include <random>

namespace {

class Note : public Object {
    OBJECT(Note, Object)

public:
    std::string Body;
};

class UrgentNote : public Note {
    PLAIN_OBJECT(UrgentNote, Note)
};

class SecretNote : public Note {
    PLAIN_OBJECT(SecretNote, Note)
};

class Shelf : public Object {
    OBJECT(Shelf, Object)

public:
    std::string Label;
    int64_t Size = 0;
    std::optional<int> Height;
    std::vector<std::string> Tags;
    std::vector<Ref<Note>> Notes;
    Ref<Note> Pinned;
    Ref<Shelf> Inner;
};

void Note::Describe(TypeBuilder<Note>& type) {
    type.Text("Body", &Note::Body);
}

void Shelf::Describe(TypeBuilder<Shelf>& type) {
    type.Attribute("Label", &Shelf::Label).OmittedAt("");
    type.Element("Size", &Shelf::Size).OmittedAt(0);
    type.Attribute("Height", &Shelf::Height);
    type.List("Tags", &Shelf::Tags).Item<std::string>("Tag");
    type.Repeated("Notes", &Shelf::Notes).Item<Note>("Note").Item<UrgentNote>("Urgent");
    type.Element("Pinned", &Shelf::Pinned);
    type.Element("Inner", &Shelf::Inner);
}

Ref<Shelf> Read(std::string_view xml) {
    return Cast<Shelf>(XmlSerializer::For<Shelf>().Deserialize(xml));
}

std::string Write(const Shelf& shelf) {
    return XmlSerializer::For<Shelf>().Serialize(shelf);
}

/// Notes that stand among its other children in rows, as a scene's elements stand in their list.
class Drawer : public Object {
    OBJECT(Drawer, Object)

public:
    OnDemand<List<Note>> Notes;
    std::vector<std::string> Labels;
};

void Drawer::Describe(TypeBuilder<Drawer>& type) {
    type.Repeated("Notes", &Drawer::Notes).Item<Note>("Note").Item<UrgentNote>("Urgent");
    type.Repeated("Labels", &Drawer::Labels).Item<std::string>("Label");
}

TEST(XmlSerializer, WritesBackWhatItRead) {
    constexpr std::string_view Document = R"(<?xml version="1.0" encoding="utf-8"?>
<Shelf xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema" Label="&quot;a&quot;&#xA;" Height="0">
  <Size>5000000000</Size>
  <Tags>
    <Tag> x </Tag>
    <Tag>y</Tag>
  </Tags>
  <Urgent>1 &lt; 2</Urgent>
  <Note />
  <Pinned xsi:type="UrgentNote">now</Pinned>
  <Inner>
    <Tags />
  </Inner>
</Shelf>)";
    const Ref<Shelf> shelf = Read(Document);
    EXPECT_EQ(shelf->Label, "\"a\"\n");
    EXPECT_EQ(shelf->Tags, (std::vector<std::string>{" x ", "y"}));
    EXPECT_EQ(Write(*shelf), Document);
}

TEST(XmlSerializer, CreatesOnlyClassesThatTheFormatHas) {
    RegisterType<SecretNote>();
    const auto withPinned = [](std::string_view attribute) {
        return Read(
            Format("<Shelf xmlns:s='http://www.w3.org/2001/XMLSchema-instance'><Pinned {0} /></Shelf>", attribute));
    };
    EXPECT_TRUE(Is<UrgentNote>(withPinned("s:type='UrgentNote'")->Pinned));
    EXPECT_FALSE(withPinned("s:nil='true'")->Pinned);
    EXPECT_THROW(withPinned("s:type='SecretNote'"), XmlException);
    EXPECT_THROW(withPinned("s:type='Shelf'"), XmlException);
}

TEST(XmlSerializer, RefusesToWriteWhatItCouldNotReadBack) {
    const auto shelf = Make<Shelf>();
    shelf->Notes.push_back(Make<SecretNote>());
    EXPECT_THROW(Write(*shelf), InvalidOperationException);

    shelf->Notes.clear();
    shelf->Inner = shelf;
    EXPECT_THROW(Write(*shelf), InvalidOperationException);
    shelf->Inner = nullptr;
}

/// Rows of notes of random lengths, of one kind or both, between labels and unknown elements: the notes read back
/// in their order, and the list keeps no more room than a list that doubles would, and none beyond its notes where
/// they stand in one row.
TEST(XmlSerializer, ARepeatedListTakesTheRoomOfItsItemsInARow) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 60; ++trial) {
        const int rows = trial < 20 ? 1 : 1 + static_cast<int>(random() % 6);
        std::string xml = "<Drawer>";
        std::vector<std::string> bodies;
        for (int row = 0; row < rows; ++row) {
            const int length = trial < 10 ? 1 << trial : 1 + static_cast<int>(random() % (trial < 40 ? 40 : 3000));
            for (int index = 0; index < length; ++index) {
                const std::string body = std::to_string(bodies.size());
                const char* kind = random() % 4 == 0 ? "Urgent" : "Note";
                xml += Format("<{0}>{1}</{0}>", kind, body);
                bodies.push_back(body);
            }
            xml += random() % 2 ? "<Label>x</Label>" : "<Unknown />";
        }
        xml += "</Drawer>";

        const Ref<Drawer> drawer = Cast<Drawer>(XmlSerializer::For<Drawer>().Deserialize(xml));
        const std::vector<Value>& notes = drawer->Notes->GetValues();
        ASSERT_EQ(notes.size(), bodies.size()) << "trial " << trial;
        for (std::size_t index = 0; index < notes.size(); ++index) {
            ASSERT_EQ(notes[index].As<Note&>().Body, bodies[index]) << "trial " << trial;
        }
        if (rows == 1) {
            EXPECT_EQ(notes.capacity(), notes.size()) << "one row of " << notes.size();
        } else {
            EXPECT_LT(notes.capacity(), 2 * notes.size()) << rows << " rows of " << notes.size() << " in all";
        }
    }
}

/// A date's text, which a document keeps from one writing of the date to the next, is the one written afresh: for
/// dates met again and again among many more than are kept, of every kind, from the first tick to the last.
TEST(XmlSerializer, ADatesTextIsTheOneWrittenAfresh) {
    constexpr std::int64_t lastTick = 3'155'378'975'999'999'999;
    std::mt19937_64 random(67);
    std::vector<DateTime> dates = {DateTime(0), DateTime(lastTick), DateTime(1, DateTimeKind::Utc),
                                   DateTime(1, DateTimeKind::Local), DateTime(630'822'816'000'000'000)};
    while (dates.size() < 3000) {
        dates.emplace_back(static_cast<std::int64_t>(random() % lastTick), static_cast<DateTimeKind>(random() % 3));
    }
    for (int round = 0; round < 20000; ++round) {
        const DateTime date = dates[random() % (round < 1000 ? 10 : dates.size())];
        ASSERT_EQ(ToXmlText(Value(date)), date.ToString("yyyy-MM-dd'T'HH:mm:ss.FFFFFFF")) << date.GetTicks();
    }
}

/// A long lab writes ever new numbers and dates: what is kept of their texts stays as it was after the first few
/// hundred, in numbers of either width in both forms and in dates, so the heap does not grow with the lab's length.
TEST(XmlSerializer, TheTextsKeptOfNumbersAndDatesDoNotGrowWithALongLab) {
    std::mt19937_64 random(67);
    const auto writeMany = [&](int count) {
        for (int i = 0; i < count; ++i) {
            const auto bits = random();
            // Texts of 20 bytes and more, which a string keeps on the heap.
            ASSERT_GE(
                ToXmlText(Value(std::bit_cast<double>(bits | 0x0010'0000'0000'0001ULL))).size() +
                    Number::ToString(std::bit_cast<double>(bits), "").size() +
                    ToXmlText(Value(std::bit_cast<float>(static_cast<std::uint32_t>(bits)))).size() +
                    ToXmlText(Value(DateTime(static_cast<std::int64_t>(bits % 3'155'378'975'999'999'999)))).size(),
                4U);
        }
    };
    writeMany(20'000);
    const std::size_t before = Testing::HeapInUse();
    writeMany(300'000);
    const std::size_t after = Testing::HeapInUse();
    EXPECT_LT(after, before + 1'000'000) << before << " bytes in use before, " << after << " after";
}

TEST(XmlConvert, RealsReadBackAsTheSameValue) {
    constexpr float Infinity = std::numeric_limits<float>::infinity();
    const std::pair<float, const char*> cases[] = {
        {0.1f, "0.1"}, {1.f / 3, "0.333333343"}, {1e20f, "1E+20"}, {Infinity, "INF"}, {-Infinity, "-INF"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(XmlConvert::ToString(value), text);
        EXPECT_EQ(XmlConvert::ToFloat(Format(" {0} ", text)), value);
    }
    EXPECT_EQ(XmlConvert::ToString(XmlConvert::ToDouble("NaN")), "NaN");
}

} // namespace
