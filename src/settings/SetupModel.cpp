#include "settings/SetupModel.h"

#include "model/Annotations.h"

namespace Zemra::Zarar::Settings {

using namespace Model::Enums;

void ServerAPIModel::Describe(TypeBuilder<ServerAPIModel>& type) {
    type.XmlRoot("ServerAPI");
    type.Attribute("IdSerialized", &Self::GetIdSerialized, &Self::SetIdSerialized).As("Id");
    type.Attribute("Path", &Self::Path);
    type.Attribute("CatchError", &Self::CatchError).OmittedAt(true);
    type.Attribute("AllowCache", &Self::AllowCache).OmittedAt(false);
    type.Attribute("SuffixFormat", &Self::SuffixFormat);
    type.Attribute("Token", &Self::Token).OmittedAt("");
    type.Field("PathFormat", &Self::PathFormat);
}

std::string ServerAPIModel::GetIdSerialized() const {
    return ToText(Id);
}

void ServerAPIModel::SetIdSerialized(const std::string& name) {
    const auto apis = TypeOf<Api>().GetEnumerators();
    const auto found = std::ranges::find(apis, name, &Enumerator::Name);
    Id = found == apis.end() ? Api::Unknown : static_cast<Api>(found->Number);
}

void ServerModel::Describe(TypeBuilder<ServerModel>& type) {
    type.XmlRoot("Server");
    type.Attribute("Url", &Self::Url);
    type.Attribute("Token", &Self::Token);
    type.Attribute("AccessToken", &Self::AccessToken);
    type.Attribute("IsOffline", &Self::IsOffline);
    type.Attribute("ClientId", &Self::ClientId).OmittedAt(DefaultClientId);
    type.Repeated("ServerAPI", &Self::ServerAPI).Item<ServerAPIModel>("ServerAPI");
}

Ptr<ServerAPIModel> ServerModel::Find(Api api) const {
    for (const Ptr<ServerAPIModel> entry : *ServerAPI) {
        if (entry && entry->Id == api) {
            return entry;
        }
    }
    return nullptr;
}

void SetupModel::Describe(TypeBuilder<SetupModel>& type) {
    type.XmlRoot("Settings");
    type.Attribute("URLPrefix", &Self::URLPrefix).OmittedAt("");
    type.Attribute("PlayerUrlPrefix", &Self::PlayerUrlPrefix).OmittedAt("");
    type.Attribute("SimulationUrlPrefix", &Self::SimulationUrlPrefix).OmittedAt("");
    type.Attribute("AssetUrlPrefix", &Self::AssetUrlPrefix).OmittedAt("");
    type.Attribute("InterfaceUrlPrefix", &Self::InterfaceUrlPrefix).OmittedAt("");
    type.Attribute("TemplatesUrlPrefix", &Self::TemplatesUrlPrefix).OmittedAt(DefaultTemplatesUrlPrefix);
    type.Attribute("TemplateLibraryPath", &Self::TemplateLibraryPath).OmittedAt(DefaultTemplateLibraryPath);
    type.Attribute("EngineXML", &Self::EngineXML)
        .With(Model::DescriptionAttribute{"The file of the engine document, beside the settings."});
    type.Attribute("Language", &Self::Language)
        .OmittedAt(DefaultLanguage)
        .With(Model::DescriptionAttribute{"The language of the texts, such as `en_US` or `de_DE`."});
    type.Attribute("IsAccessibilityMode", &Self::IsAccessibilityMode).OmittedAt(false);
    type.Attribute("IsDebugMode", &Self::IsDebugMode).OmittedAt(false);
    type.Attribute("IsPlayHistoryReplayMode", &Self::IsPlayHistoryReplayMode).OmittedAt(false);
    type.Attribute("PlayHistoryCreator", &Self::PlayHistoryCreator);
    type.Attribute("ReplaySpeed", &Self::ReplaySpeed).OmittedAt(1);
    type.Attribute("IsReplayCheckingCollider", &Self::IsReplayCheckingCollider)
        .OmittedAt(false)
        .With(Model::DescriptionAttribute{"A replay clicks only what the pointer could reach."});
    type.Attribute("IsBuilderMode", &Self::IsBuilderMode).OmittedAt(false);
    type.Attribute("BuilderWebSocketAddress", &Self::BuilderWebSocketAddress).OmittedAt(DefaultBuilderWebSocketAddress);
    type.Attribute("BuilderWebSocketPort", &Self::BuilderWebSocketPort).OmittedAt(DefaultBuilderWebSocketPort);
    type.Attribute("BuilderAllowedOrigins", &Self::BuilderAllowedOrigins).OmittedAt("");
    type.Attribute("IsPlayHistoryRecordMode", &Self::IsPlayHistoryRecordMode).OmittedAt(false);
    type.Attribute("IsResume", &Self::IsResume).OmittedAt(false);
    type.Attribute("IsLocalAssets", &Self::IsLocalAssets).OmittedAt(false);
    type.Attribute("PlayCount", &Self::PlayCount).OmittedAt(1);
    type.Attribute("CameraMode", &Self::CameraMode).OmittedAt(CameraModes::Standard);
    type.Attribute("NavigationMode", &Self::NavigationMode)
        .OmittedAt(NavigationModes::Pointing)
        .With(Model::DescriptionAttribute{
            "`Classic` stands the learner where the room's \"SceneCamera\" is and walks to a bench that is clicked."});
    type.Attribute("Quality", &Self::Quality).OmittedAt(GraphicsLevel::Highest);
    type.Attribute("Error", &Self::Error);
    type.Attribute("SendEvents", &Self::SendEvents);
    type.Attribute("NextEventIndex", &Self::NextEventIndex);
    type.Attribute("AssetFolder", &Self::AssetFolder).OmittedAt(DefaultAssetFolder);
    type.Attribute("AssetBundleManifests", &Self::AssetBundleManifests).OmittedAt(DefaultAssetBundleManifests);
    type.Element("Server", &Self::Server);
}

} // namespace Zemra::Zarar::Settings
