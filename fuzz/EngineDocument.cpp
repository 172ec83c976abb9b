#include "kit/xml/XmlSerializer.h"
#include "model/EngineModel.h"
#include "model/ModelTypes.h"

#include <cstdint>

// Any text is either read into a model or refused with an exception, and a model that was read is saved as a
// document that reads back into the same text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Zemra::Zarar::Model::BaseModel;
    static const auto serializer = [] {
        Zemra::Zarar::Model::RegisterModelTypes();
        return XmlSerializer::For<Zemra::Zarar::Model::EngineModel>();
    }();
    Ref<Object> model;
    try {
        model = serializer.Deserialize(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const Exception&) {
        FreeUnreferencedObjects();
        return 0;
    }
    BaseModel::SetIsSaving(true);
    const std::string saved = serializer.Serialize(*model);
    const std::string again = serializer.Serialize(*serializer.Deserialize(saved));
    BaseModel::SetIsSaving(false);
    if (saved != again) {
        __builtin_trap();
    }
    FreeUnreferencedObjects();
    return 0;
}
