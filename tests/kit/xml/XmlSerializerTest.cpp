#include "kit/xml/XmlSerializer.h"

#include "kit/Kit.h"
#include "kit/xml/XmlConvert.h"
#include "kit/xml/XmlException.h"

#include <gtest/gtest.h>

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
