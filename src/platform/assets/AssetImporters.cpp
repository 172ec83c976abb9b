/*
 * Turns a file's bytes into an asset by looking up its extension in a shared table of importers,
 * which starts with pictures and grows through Register.
 */
#include "platform/assets/AssetImporters.h"

#include "kit/io/Path.h"
#include "kit/text/Text.h"
#include "platform/render/textures/Image.h"
#include "platform/render/textures/Texture.h"

namespace Kelvo {
namespace {

Ref<Object> ImportPicture(std::string_view path, ByteView content) {
    std::optional<Image> image = Image::Decode(content, nullptr, path);
    return image ? Make<Texture2D>(std::move(*image)) : nullptr;
}

/// Filled at start-up like the registered types, and like them kept for the life of the process.
std::map<std::string, AssetImporters::Importer>& GetImporters() {
    static std::map<std::string, AssetImporters::Importer> importers{
        {".png", ImportPicture}, {".jpg", ImportPicture}, {".jpeg", ImportPicture}, {".bmp", ImportPicture}};
    return importers;
}

} // namespace

std::string DataAsset::GetText() const {
    return Text::Decode(_content);
}

void AssetImporters::Register(std::string extension, Importer importer) {
    // A second importer for the same extension replaces the first, built-in ones included.
    GetImporters()[std::move(extension)] = importer;
}

Ref<Object> AssetImporters::Import(std::string_view path, ByteView content) {
    // Only the looked-up extension is lowered: Icon.PNG finds the ".png" entry, but a key
    // registered in upper case would never match.
    const auto importer = GetImporters().find(Text::ToLower(Path::GetExtension(path)));
    if (importer == GetImporters().end()) {
        return Make<DataAsset>(Bytes(content));
    }
    Ref<Object> asset = importer->second(path, content);
    // An importer reports unreadable content by a null result, as ImportPicture does; it becomes
    // an exception here, so callers need not test for null.
    if (!asset) {
        throw FormatException("The content is not that of a {0} file.", importer->first);
    }
    return asset;
}

} // namespace Kelvo
