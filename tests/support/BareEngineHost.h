#pragma once

#include "engine/services/IEngineHost.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"

namespace Testing {

/// A bootstrap that brings only what a test gives it: the asset and UI roots and the music between scenes.
class BareEngineHost : public Object, public Zemra::Zarar::Interfaces::IEngineHost {
    PLAIN_OBJECT(BareEngineHost, Object)

public:
    Ptr<Kelvo::GameObject> GetAssetRoot() const override { return Root; }
    Ptr<Kelvo::GameObject> GetGUIRoot() const override { return GUIRoot; }
    Ptr<Kelvo::GameObject> GetGuiAnchor() const override { return nullptr; }
    Ptr<Kelvo::AudioSource> GetInterSceneAudio() const override { return Music; }
    Ptr<Zemra::Zarar::Interfaces::IPerformanceController> GetPerformanceController() const override { return nullptr; }
    bool IsMergeExternalXmlMode() const override { return false; }
    void InvokeMergeExternalXmlFinished(const std::exception_ptr&) override {}
    void ReloadEngine() override {}
    void ReturnToMainMenu() override {}
    void FinishAutomatedTest(int, const std::string&) override {}

    Weak<Kelvo::GameObject> Root;
    Weak<Kelvo::GameObject> GUIRoot;
    Weak<Kelvo::AudioSource> Music;
};

} // namespace Testing
