/*
 * Three small clients that turn a settings entry into an address or a call. The first two only
 * look up where something lies and queue no request; the wiki client queues a download through the
 * base.
 */
#pragma once

#include "settings/server/APIControl.h"

namespace Zemra::Zarar::Settings::APIs {

/// Knows where the play history to replay lies.
class PlayHistoryAPI : public APIControl, public Interfaces::Server::IPlayHistoryAPI {
    PLAIN_OBJECT(PlayHistoryAPI, APIControl)

public:
    std::string GetDownloadPath() override {
        // A missing entry and an entry without a path look the same to the caller: empty text.
        const Ptr<ServerAPIModel> entry = GetServerAPI(Api::PlayHistoryDownload);
        return entry ? entry->Path.value_or("") : "";
    }
};

/// Knows where the text-to-speech server is.
class TtsAPI : public APIControl, public Interfaces::Server::ITtsAPI {
    PLAIN_OBJECT(TtsAPI, APIControl)

public:
    std::optional<std::string> GetTtsServerUrl() override { return GetServer().GetServiceUrl(Api::Tts); }
};

/// Fetches theory pages.
class WikiAPI : public APIControl, public Interfaces::Server::IWikiAPI {
    PLAIN_OBJECT(WikiAPI, APIControl)

public:
    Ref<ILoadRequest> GetWikiArticle(const std::string& wikiSlug) override {
        // The slug is appended to the entry's path, or set into its SuffixFormat when it has one.
        return Call({.Id = Api::Wiki, .Suffix = wikiSlug});
    }
};

} // namespace Zemra::Zarar::Settings::APIs
