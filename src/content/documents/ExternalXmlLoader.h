#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::Interfaces {
class ILoadRequest;
}

namespace Zemra::Zarar::Services {

/// Replaces each object that has an `ExternalXmlPath` by the template in that file, and likewise the objects that
/// such a fragment brings. A fragment that cannot be used is logged once, and its object stays as it is.
class ExternalXmlLoader : public Object {
    PLAIN_OBJECT(ExternalXmlLoader, Object)

public:
    void Init(IEngine& engine);

    /// Returns at once. The loading goes on with the engine's routines, for as long as the loader lives.
    void Load();
    bool IsLoaded() const { return _isLoaded; }

private:
    /// A fragment as content names it, and the file that the name leads to, however it is spelt.
    struct Include {
        std::string Path;
        std::string File;
    };
    /// The fragments through which an object came, outermost first.
    using IncludeChain = std::vector<Include>;

    Routine LoadAll(bool isCurrentLanguageRtl);
    std::vector<Ref<ViewModels::Base>> TakePendingElements();
    Routine LoadFromFile(Ref<ViewModels::Base> element, bool isCurrentLanguageRtl);
    Ref<Interfaces::ILoadRequest> Request(const std::string& path, bool isCurrentLanguageRtl) const;
    void Instantiate(ViewModels::Base& element, const std::string& xml, const IncludeChain& chain);
    IncludeChain GetIncludeChain(Ptr<IViewModel> viewModel) const;
    std::string FindFileOf(const std::string& path) const;
    void CountInstance(const ViewModels::Base& element, const IncludeChain& chain);
    void Finish();

    Weak<IEngine> _engine;
    std::vector<std::string> _loadedFiles;
    /// Both by the object's serial.
    OrderedSet<std::uint64_t> _takenElements;
    OrderedMap<std::uint64_t, IncludeChain> _includeChains;
    /// The fragments made so far, and the objects left as they are once there were too many.
    int _instanceCount = 0;
    int _refusedCount = 0;
    bool _hasDownloadFailed = false;
    bool _isLoaded = false;
};

} // namespace Zemra::Zarar::Services
