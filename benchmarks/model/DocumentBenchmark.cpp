/*
 * Times turning a document of 10,000 items into the engine's model, and the model back into text.
 * Both are set against libxml2's parse of the same text, so the two limits share one base even
 * though the second measures writing.
 */
#include "kit/xml/XmlSerializer.h"
#include "model/EngineModel.h"
#include "support/Ratio.h"

#include <libxml/parser.h>

namespace Zemra::Zarar::Model {
namespace {

// Doubled braces are literal ones and {0} is the item's number: for item 7 the position becomes
// 7.5,2, and the ending of a binding, Item{0} with two more braces, becomes Item7 with one.
constexpr std::string_view ElementFormat = R"(
    <Element Id="Item{0}" GameObjectId="Item{0}" Position="{0}.5,2" Tooltip="Item number {0}" IsFocusable="true"
             IsVisible="{{Binding IsCompleted, ElementId=Task{0}, Converter=Invert}}">
      <Triggers>
        <EventTrigger Event="Click">
          <Conditions>
            <DataCondition Target="{{Binding ClickCount, ElementId=Item{0}}}" Comparison="LessThan" Value="3" />
          </Conditions>
          <Actions>
            <Setter Target="{{Binding Temperature, ElementId=Item{0}}}" Value="37" />
            <PlaySound SoundId="Click" Volume="0.5" />
          </Actions>
        </EventTrigger>
      </Triggers>
    </Element>)";

std::string MakeDocument() {
    std::string text = R"(<Engine XmlVersion="85"><Items>)";
    for (int i = 0; i < 10'000; ++i) {
        text += Format(ElementFormat, i);
    }
    return text + "</Items></Engine>";
}

/// Here and below, freeing the result is not timed.
Bench::Rounds PlainParses(const std::string& text) {
    // A std::function must be copyable and a unique_ptr is not, so the holder is shared. The
    // preparation and the timed parse thereby work on the same document. The text is captured by
    // reference and must outlive the rounds.
    const auto document = std::make_shared<std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>>(nullptr, xmlFreeDoc);
    return Bench::RoundsOfPrepared([document, &text]() -> std::function<void()> {
        document->reset();
        return [document, &text] {
            // The preparation has emptied the holder, so this reset has no old tree to free within
            // the timed part.
            document->reset(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, 0));
        };
    });
}

RATIO(TextToModel, 3) {
    const std::string text = MakeDocument();
    const auto serializer = XmlSerializer::For<EngineModel>();
    const double ratio = Bench::RatioOfRoundsInTurns(PlainParses(text), Bench::RoundsOfPrepared([&] {
                                                         FreeUnreferencedObjects();
                                                         return [&] { serializer.Deserialize(text); };
                                                     }));
    // No preparation follows the last round, so its model is freed here.
    FreeUnreferencedObjects();
    return ratio;
}

RATIO(ModelToText, 1.5) {
    const std::string text = MakeDocument();
    const auto serializer = XmlSerializer::For<EngineModel>();
    const Ref<Object> engine = serializer.Deserialize(text);
    // The flag is static, not the engine's own, so it is set only once the model has been read,
    // and cleared again after the rounds.
    BaseModel::SetIsSaving(true);
    const double ratio =
        Bench::RatioOfRoundsInTurns(PlainParses(text), Bench::RoundsOf([&] { serializer.Serialize(*engine); }));
    BaseModel::SetIsSaving(false);
    return ratio;
}

} // namespace
} // namespace Zemra::Zarar::Model
