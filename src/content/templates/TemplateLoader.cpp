/*
 * Takes a template from text to a running instantiation. The text is completed, migrated and
 * localized before it is parsed; the document then loses what the engine can share, gets its new
 * ids and becomes a model, whose runtime type selects the ITemplate to run. Problems found up to
 * the validation are known before the call returns, while the instantiation itself runs as a
 * coroutine of the engine and reports through the settings. Init must come first, because the
 * other steps work on its engine and target.
 */
#include "content/templates/TemplateLoader.h"

#include "content/templates/ITemplate.h"
#include "content/templates/TemplateDependencyLoader.h"
#include "content/templates/TemplateIds.h"
#include "core/IoCContainer.h"
#include "core/attached/AttachedProperties.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "engine/document/EngineDocument.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scheduling/EnumeratorExtensions.h"
#include "foundation/text/StringExtensions.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlDocument.h"
#include "kit/xml/XmlSerializer.h"
#include "localization/loading/ILocalizationLoadingStrategy.h"
#include "migration/IXmlMigrationManager.h"
#include "model/Models.h"
#include "model/QuantityChecks.h"
#include "settings/ISetup.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/screens/GUIBase.h"

namespace Zemra::Zarar::Services {

namespace {

using Core::Templates::TemplateSettings;
using Model::Templates::TemplateModel;

// CheckVersion accepts this number alone, neither a lower nor a higher one.
constexpr int TemplateXmlVersion = 85;

template <class... Models>
const Type& FindByRootName(std::string_view rootName) {
    for (const Type* kind : {&TypeOf<Models>()...}) {
        if (kind->GetXmlRootName() == rootName) {
            return *kind;
        }
    }
    throw KeyNotFoundException("\"{0}\" is no kind of template.", rootName);
}

/// What no member reads is told of with the file and the line, as in the engine document.
Ref<TemplateModel> ReadTemplateModel(const XmlElement& root, const std::string& filePath) {
    using namespace Model::Templates;
    // The root tag alone decides the model type, so a new kind of template must be added to this
    // list to be readable.
    const Type& kind =
        FindByRootName<PlayerTemplateModel, AudioCenterTemplateModel, TemplateModel, ElementTemplateModel,
                       GUITemplateModel, TaskTemplateModel, MultipleChoiceQuizTemplateModel, MissionTemplateModel,
                       ConditionTemplateModel, ActionTemplateModel, SceneTemplateModel, MixtureTemplateModel,
                       SubstanceTemplateModel, StateGroupTemplateModel, StateTemplateModel, TriggerTemplateModel,
                       FieldTemplateModel>(root.GetLocalName());
    const OptionalText source = filePath;
    return CastOrThrow<TemplateModel>(XmlSerializer(kind).Deserialize(
        root, Core::EngineDocument::WarnOfIgnored(filePath), [&](Object& object, const XmlElement& element) {
            // Only a BaseModel has a place for its source, but the quantities of other objects are
            // checked as well.
            if (const Ptr<Model::BaseModel> model = Cast<Model::BaseModel>(object)) {
                model->SourceLine = element.GetLine();
                model->SourceFile = source;
            }
            Model::CheckQuantities(object, element);
        }));
}

/// One pass over the template's own text: a value put in is not searched for placeholders again.
std::string ResolveVariables(const std::string& xml, const TemplateLoader::Variables& variables) {
    if (variables.IsEmpty()) {
        return xml;
    }
    std::string resolved;
    resolved.reserve(xml.size());
    size_t done = 0;
    // With x as 7, "a${x}b${y}" becomes "a7b${y}" if y is unknown. After an unknown name the
    // search resumes just behind its "${", so an inner placeholder is still found: "${a${x}}"
    // becomes "${a7}".
    for (size_t start = xml.find("${"); start != std::string::npos; start = xml.find("${", done)) {
        const size_t end = xml.find('}', start + 2);
        // Without a closing brace from here on, no later placeholder can be complete either; the
        // rest is copied as it stands.
        if (end == std::string::npos) {
            break;
        }
        const std::string* value = variables.Find(std::string_view(xml).substr(start + 2, end - start - 2));
        resolved.append(xml, done, start - done);
        if (value) {
            // The value goes into XML text that is parsed later, so its special characters are
            // escaped to keep them from being read as markup.
            resolved += Helpers::Extensions::StringExtensions::EscapeXMLCharacters(*value);
            done = end + 1;
        } else {
            resolved += "${";
            done = start + 2;
        }
    }
    return resolved.append(xml, done);
}

void CheckVersion(const TemplateModel& model) {
    if (model.XmlVersion != TemplateXmlVersion) {
        const PlatformException mismatch("Template XML version is: {0} and does not match the Platform version of: {1}",
                                         model.XmlVersion, TemplateXmlVersion);
        // Logged here as a content error, and then passed to the settings by InstantiateTemplate,
        // which catches it.
        DebugHelper::LogError(LogCategory::ContentOrArt, mismatch.GetMessage(), mismatch);
        throw mismatch;
    }
}

/// The routine owns the template and the settings for as long as they are needed.
Routine RunTemplate(Ref<Interfaces::ITemplate> instance, Ref<TemplateSettings> settings) {
    // The handler refers to the settings parameter, which lives in the coroutine frame and so
    // outlasts the wrapped routine.
    const Routine instantiation = Helpers::Extensions::EnumeratorExtensions::BreakOnException(
        instance->Instantiate(settings),
        [&](const std::exception_ptr& failure) { settings->OnInstantiationFailed(failure); });
    // Advances the instantiation by one step per frame.
    while (instantiation.MoveNext()) {
        co_yield NextFrame;
    }
}

} // namespace

// Both are held as Weak, so whoever calls must keep the engine and the target alive while the
// loader is in use.
void TemplateLoader::Init(IEngine& engine, IViewModel& targetObject) {
    _engine = engine;
    _targetObject = targetObject;
}

void TemplateLoader::LoadFromXmlString(std::string xml, const std::string& filePath, const Variables& variables,
                                       TemplateSettings& settings) {
    // Variables are filled in before the migration, which therefore sees their values and not the
    // placeholders.
    xml = _engine->GetXmlMigrationManager()->Migrate(ResolveVariables(xml, variables), filePath);
    if (const auto strategy = _engine->GetLocalizationLoadingStrategy()) {
        strategy->ProcessXml(xml);
    }
    const XmlDocument document = XmlDocument::Parse(xml);
    // Runs before RemoveDuplicates, so entries that the engine will replace count as duplicates
    // too.
    if (!settings.AllowIdDuplication) {
        try {
            TemplateIds::CheckForDuplicates(document.GetRoot());
        } catch (const PlatformException&) {
            settings.OnInstantiationFailed(std::current_exception());
            return;
        }
    }
    // Must come before FixIds, which would give a shared entry a new id because the engine has the
    // old one. Once the entry is gone, its id has no owner in the document, so references to it
    // keep their value and reach the engine's object.
    RemoveDuplicates(document.GetRoot(), settings);
    FixIds(document.GetRoot(), settings);
    InstantiateTemplate(*ReadTemplateModel(document.GetRoot(), filePath), settings);
}

void TemplateLoader::RemoveDuplicates(XmlElement& root, const TemplateSettings& settings) const {
    using Core::AttachedProperties::IsExternal;
    for (const auto& loader : Core::Templates::TemplateDependencyLoader::GetLoaders()) {
        // A section that does not allow sharing is treated like one that is absent: its entries
        // stay.
        const XmlElement* section = loader->AllowSharing ? root.FindElement(loader->RootTag) : nullptr;
        if (!section) {
            continue;
        }
        for (const XmlElementPtr& entry : section->GetElements()) {
            const std::string* key = entry->FindAttribute(loader->KeyAttribute);
            // An entry without the key attribute cannot be matched and stays in the template.
            const Ptr<ViewModels::Base> existing = key ? loader->GetExisting(*_engine, *key) : nullptr;
            if (!existing) {
                continue;
            }
            entry->Remove();
            // The document itself needs it now, and not only the fragment that brought it.
            if (!Core::Templates::KeepsExternal(*_engine, settings) && IsExternal.GetValue(*existing)) {
                IsExternal.SetValue(*existing, false);
            }
        }
    }
}

void TemplateLoader::FixIds(XmlElement& root, const TemplateSettings& settings) const {
    OrderedMap<std::string, std::string> mappedIds;
    const Ptr<ViewModels::Base> replaced = settings.BaseElementToReplace;
    if (replaced && !replaced->IsIdAutogenerated() && settings.UseBaseElementId) {
        mappedIds.Add(root.GetAttribute("RootObjectId"), replaced->GetId());
    }
    // An id found in any of the three counts as taken, whichever section of the template it comes
    // from.
    const std::array lookups = {_engine->GetLookup(), _engine->GetItemsRoot()->GetLookup(),
                                _engine->GetGUIScreenItemsRoot()->GetLookup()};
    TemplateIds::FixIds(root, mappedIds, [&](const std::string& id) {
        return std::ranges::any_of(lookups, [&](const auto& lookup) { return lookup->ContainsOwnKey(id); });
    });
}

void TemplateLoader::InstantiateTemplate(TemplateModel& model, TemplateSettings& settings) const {
    Ref<Interfaces::ITemplate> instance;
    // Version, creation and validation come before the coroutine starts, so a template that fails
    // one of them has not begun to instantiate.
    try {
        CheckVersion(model);
        instance = CreateTemplate(model);
        instance->Validate();
    } catch (const std::exception&) {
        settings.OnInstantiationFailed(std::current_exception());
        return;
    }
    _engine->StartCoroutine(RunTemplate(instance, settings));
}

Ref<Interfaces::ITemplate> TemplateLoader::CreateTemplate(TemplateModel& model) const {
    // The container chooses by the type of the model and is given the model and the target. An
    // injection failure is wrapped to name both types and keeps the original as its cause; other
    // exceptions pass unchanged.
    try {
        return _engine->GetIoCContainer()->GetInstance<Interfaces::ITemplate>(model.RuntimeType(), model,
                                                                              *_targetObject);
    } catch (const Core::InterfaceInjectionException& failure) {
        throw PlatformException(
            Format("Template of type {0} can not be instantiated as a child of {1}: {2}", model.RuntimeType().GetName(),
                   CastOrThrow<Object>(_targetObject).RuntimeType().GetName(), FullTextOf(failure)),
            std::current_exception());
    }
}

} // namespace Zemra::Zarar::Services
