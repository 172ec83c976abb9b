#include "viewmodels/progression/engine/SavingInfo.h"

#include "kit/io/Zip.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlSerializer.h"

namespace Zemra::Zarar::ViewModels {

std::string SavingInfo::SerializeToString(const Object& model) {
    return XmlSerializer(model.RuntimeType()).Serialize(model);
}

void SavingInfo::SetFilePath(std::string_view path) {
    _filePath = Text::Replace(path, "\\", "/");
    if (!_filePath.ends_with('/')) {
        _filePath += '/';
    }
}

void SavingInfo::Serialize() {
    if (_isSerialized) {
        throw SerializationException("SavingInfo is already serialized");
    }
    _modelSerialized = SerializeModel();
    if (IsCompressed) {
        _archive = ZipWriter().Add(GetFileFullPath(), _modelSerialized).ToBytes();
    }
    _isSerialized = true;
}

const std::string& SavingInfo::GetModelSerialized() const {
    RequireSerialized();
    return _modelSerialized;
}

const Bytes& SavingInfo::GetModelSerializedInBytes() const {
    RequireSerialized();
    return _archive.empty() ? _modelSerialized : _archive;
}

void SavingInfo::RequireSerialized() const {
    if (!_isSerialized) {
        throw SerializationException("SavingInfo is not serialized");
    }
}

void ModelSavingInfo::Init(std::string_view simulationPath, Object& model) {
    Super::Init(simulationPath);
    _model = model;
}

std::string ModelSavingInfo::SerializeModel() {
    std::string document = SerializeToString(*_model);
    return PreSaveConverter ? PreSaveConverter(std::move(document)) : document;
}

} // namespace Zemra::Zarar::ViewModels
