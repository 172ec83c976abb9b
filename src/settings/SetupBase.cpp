/*
 * Answers questions about a run from its SetupModel and keeps beside it what is worked out or
 * changed while running. SetModel puts a document in place; many getters then read through it at
 * each call, so an edit on the model shows at once, while the release information and the culture
 * are cached here. GetCulture and FallBackFromUnknownLanguage look languages up through one shared
 * resolver.
 */
#include "settings/SetupBase.h"

#include "foundation/logging/DebugHelper.h"
#include "kit/text/Culture.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "platform/scene/Component.h"
#include "settings/server/IServer.h"

#include <utility>

namespace Zemra::Zarar::Settings {
namespace {

// A start of 5 hands out 5, 15, 25.
constexpr int EventIndexStep = 10;

struct Cultures {
    SetupBase::CultureResolver Resolve = [](std::string_view languageCode) -> const Culture& {
        return Culture::Get(Text::Replace(languageCode, "_", "-"));
    };
};

} // namespace

void SetupBase::Describe(TypeBuilder<SetupBase>& type) {
    type.Implements<ISetup>();
}

void SetupBase::SetCultureResolver(CultureResolver resolver) {
    Global<Cultures>().Resolve = resolver;
}

void SetupBase::SetModel(SetupModel& model) {
    _model = model;
    // Parsed from the former model's engine text, so it must go. The culture needs no reset, as
    // GetCulture compares its language.
    _releaseInformation.reset();
}

std::optional<ReleaseInformation> SetupBase::GetReleaseInformation() const {
    // Only a successful parse is kept; after a failed one the next call parses again.
    if (!_releaseInformation) {
        _releaseInformation = ReleaseInformation::TryParse(GetEngineXML());
    }
    return _releaseInformation;
}

void SetupBase::SetHandedness(Model::Enums::HandednessEnum value) {
    // The value is stored before the event is raised, so a handler reads the new one, and setting
    // the same value raises nothing.
    if (std::exchange(_handedness, value) != value) {
        HandednessChanged(value);
    }
}

void SetupBase::SetIsAccessibilityMode(bool value) {
    if (std::exchange(_model->IsAccessibilityMode, value) != value) {
        AccessibilityModeChanged(value);
    }
}

const Culture& SetupBase::GetCulture() const {
    const CultureResolver resolve = Global<Cultures>().Resolve;
    // The lock spans the check and the refill, so that no caller reads a half-written entry. The
    // returned reference is to the culture itself, not to the entry.
    const std::scoped_lock lock{_cultureMutex};
    if (!_culture.Value || _culture.Resolver != resolve || _culture.Language != _model->Language) {
        // A code that resolves to no culture throws here and is asked again at the next call.
        const Culture& culture = resolve(_model->Language);
        _culture = {_model->Language, resolve, &culture};
    }
    return *_culture.Value;
}

void SetupBase::FallBackFromUnknownLanguage() {
    _unknownLanguage.clear();
    try {
        Global<Cultures>().Resolve(_model->Language);
    } catch (const std::exception&) {
        DebugHelper::LogWarning(
            Helpers::Logging::LogCategory::Translation,
            Format("The language [{0}] of the settings is not known; the simulation is shown in {1}.", _model->Language,
                   SetupModel::DefaultLanguage));
        // The warning above must come first, since it names the code that is replaced here.
        _unknownLanguage = std::exchange(_model->Language, SetupModel::DefaultLanguage);
    }
}

Ptr<const Type> SetupBase::GetHighlightableObjectToUse() const {
    // The class lies in a higher layer.
    return Type::FindByName("BrightHighlightableObject", TypeOf<Kelvo::Component>());
}

void SetupBase::SetServer(Ptr<IServer> server) {
    _server = server;
}

std::vector<std::string> SetupBase::GetAssetBundleManifests() const {
    // `Lab;;Rooms;` gives `Lab` and `Rooms`.
    return Text::Split(_model->AssetBundleManifests, ';', Text::SplitOptions::RemoveEmpty);
}

int SetupBase::GetNextEventIndex() {
    if (_nextEventIndex == EventIndexNotSet) {
        throw Exception("Trying to use NextEventIndex before it's initialized.\nPlease check code, there may be a race "
                        "condition between loading NextEventIndex from Settings.xml and using it");
    }
    // Hands out the current number and stores the next, wrapping at the top of the range because a
    // plain int overflow is undefined.
    return std::exchange(_nextEventIndex, Number::WrappingAdd(_nextEventIndex, EventIndexStep));
}

void SetupBase::SetNextEventIndex(int value) {
    if (_nextEventIndex != EventIndexNotSet) {
        throw Exception(
            "NextEventIndex has been set, this property should only be set once and loaded from Settings.xml");
    }
    _nextEventIndex = value;
}

} // namespace Zemra::Zarar::Settings
