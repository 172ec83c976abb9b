#pragma once

#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/scene/surfaces/SurfaceContent.h"

namespace Zemra::Zarar::Model {
class SurfaceContentsModel;
}

namespace Zemra::Zarar::ViewModels::Collections {

/// What is spread over one flat container, at most one content of each type. A content that empties leaves it.
class SurfaceContentCollection : public BaseCollection<SurfaceContent> {
    OBJECT(SurfaceContentCollection, BaseCollection<SurfaceContent>)

public:
    static const Property<std::vector<std::string>> CurrentContentTypesProperty;

    void Init(Model::SurfaceContentsModel& model, Ptr<IViewModel> parent);

    std::vector<std::string> GetCurrentContentTypes() const { return Get(CurrentContentTypesProperty); }
    void SetCurrentContentTypes(const std::vector<std::string>& value) { Set(CurrentContentTypesProperty, value); }
    Model::SurfaceContentsModel& GetModel() const { return *_model; }

    std::vector<std::string> GetContentTypeIds() const;
    /// Fails for an id that names no content type.
    ContentType& GetContentModel(const std::string& id) const;
    Ptr<SurfaceContent> GetContent(std::string_view contentTypeId) const;
    Ptr<SurfaceContent> GetContent(const ContentType& type) const;
    bool ContainsContent(const std::string& contentTypeId) const;
    bool ContainsContent(const ContentType& type) const { return static_cast<bool>(GetContent(type)); }
    SurfaceContent& AddNew(const std::string& contentTypeId);

    /// Changes of amounts within a batch are not announced, not even at its end.
    void BeginUpdate() { ++_updateLoopsRunning; }
    void EndUpdate() { --_updateLoopsRunning; }
    bool IsUpdatingContent() const { return _updateLoopsRunning > 0; }
    void OnContentChanged(SurfaceContent& content);
    void UpdateCurrentContentTypes();

    using Super::Activate;
    void Activate(bool activateChildren) override;
    void Destroy() override;

private:
    Ref<SurfaceContent> CreateContent(Model::SurfaceContentModel& model);

    Ref<Model::SurfaceContentsModel> _model;
    int _updateLoopsRunning = 0;
};

} // namespace Zemra::Zarar::ViewModels::Collections
