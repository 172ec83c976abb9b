#pragma once

#include "kit/async/Task.h"
#include "net/pipeline/Interfaces.h"

namespace Zemra::Zarar::Core::LocalizationLoading::ServiceBasedLoading {

struct RequestData {
    /// Escaped.
    std::vector<std::string> Text;
    std::string SourceLanguage;
    std::vector<std::string> TargetLanguage;
    std::string Slug;
    std::optional<int> SimulationReleaseId;
    std::string SimulationPlayerVersionNumber;
};

struct ResponseTranslationData {
    /// Both escaped; the source is as it was sent.
    std::string Source;
    std::string Target;
    /// Empty when the text is not translated.
    std::string Language;
};

/// Of an answer, only the translations matter.
struct ResponseData {
    std::vector<ResponseTranslationData> Translations;
};

/// Translates a list of English texts.
class ITranslationService {
public:
    virtual ~ITranslationService() = default;

    /// A request that fails, or an answer that cannot be read, is logged and gives none.
    virtual Task<std::optional<ResponseData>> LoadTranslationData(RequestData request) = 0;
};

/// Posts the texts to the translation service as JSON.
class TranslationService : public Object, public ITranslationService {
    PLAIN_OBJECT(TranslationService, Object)

public:
    using RequestBuilder = DataLoading::Web::IHttpRequestBuilder<std::string>;

    void Init(std::string url, Ptr<RequestBuilder> requestBuilder);

    Task<std::optional<ResponseData>> LoadTranslationData(RequestData request) override;

private:
    std::string _url;
    Ref<RequestBuilder> _requestBuilder;
};

} // namespace Zemra::Zarar::Core::LocalizationLoading::ServiceBasedLoading
