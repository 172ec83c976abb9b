#pragma once

#include "kit/io/Bytes.h"
#include "platform/scene/Entity.h"

namespace Kelvo {

/// A file of a kind that no importer claims, as it is.
class DataAsset : public Entity {
    PLAIN_OBJECT(DataAsset, Entity)

public:
    void Init(Bytes content) { _content = std::move(content); }

    const Bytes& GetBytes() const { return _content; }
    std::string GetText() const;

private:
    Bytes _content;
};

/// Turns the plain files of a bundle into assets, by extension. Pictures are known from the start; a module adds its
/// own kinds, such as sounds or fonts, in its `Register...Types()`.
namespace AssetImporters {

/// Gives none for content that it cannot read. The loader names the asset after its file, `path` in its bundle.
using Importer = Ref<Object> (*)(std::string_view path, ByteView content);

/// `extension` is in lower case, with its dot.
void Register(std::string extension, Importer importer);

/// Throws `FormatException` when the file's importer cannot read it.
Ref<Object> Import(std::string_view path, ByteView content);

} // namespace AssetImporters
} // namespace Kelvo
