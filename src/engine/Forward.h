/*
 * Declares classes by name only, so a header can use pointers and references to them without
 * including their definitions. Code that calls a member, derives from a class or needs its size
 * must include the defining header. The using declarations at the end lift two interfaces and four
 * collection templates into Zemra::Zarar, where its nested namespaces find them unqualified; they
 * come last because a using declaration needs the name declared before it.
 */
#pragma once

// The engine's classes refer to each other in circles, so their headers declare them through this one.

namespace Tirnel {
class CollectionBase;
template <class T>
class Collection;
} // namespace Tirnel

namespace Kelvo {
class Camera;
class GameObject;
} // namespace Kelvo

namespace Assets::Zarar::Interfaces {
// Sits in a global Assets namespace, outside Zemra. IEngine.h writes ::Assets with leading colons
// so that the lookup starts there and not in an enclosing namespace.
class ISerializationStrategy;
}

namespace Zemra::Zarar::Builder::Interfaces {
class IQuizBlockLoader;
}

namespace Zemra::Zarar::Core {
class IoCContainer;
class TaskManager;
// The fixed underlying type makes this a complete type, so it can be held and passed by value from
// here on; the definition must also say int.
enum class MappingTable : int;
} // namespace Zemra::Zarar::Core

namespace Zemra::Zarar::Core::LocalizationLoading {
class ILocalizationLoadingStrategy;
}

namespace Zemra::Zarar::Core::Rules {
class RuleManager;
}

namespace Zemra::Zarar::Core::VoiceOvers::Interfaces {
class IVoiceManager;
}

namespace Zemra::Zarar::Helpers {
class LocalizationHelper;
class PathHelper;
} // namespace Zemra::Zarar::Helpers

namespace Zemra::Zarar::Helpers::External {
class IExternalCaller;
class IJsonHelper;
} // namespace Zemra::Zarar::Helpers::External

namespace Zemra::Zarar::Helpers::Serialization {
// May stay incomplete where IEngine.h names it in the return type of SavePlayHistory, but a caller
// that reads the entry needs the full definition.
struct SaveEntry;
}

namespace Zemra::Zarar::Interfaces {
class IAnalyticsEventManager;
class IAssetLoader;
class IAsyncManager;
class IAudioCenter;
class IClickCounter;
class IConversationManager;
class ICoroutineManager;
class IEmphasisManager;
class IEngine;
class IEngineTimer;
class IFocusManager;
class IGameState;
class ILoadController;
class ILoaderHelper;
class IMediaCenter;
class IMessageDialog;
class INavigation;
class IPauseManager;
class IPerformanceController;
class IPlayHistoryRecorder;
class IPlayHistoryReplayer;
class IPlayHistorySaver;
class IPopupManager;
class IPouringManager;
class ISaveController;
class IScoreManager;
class IServer;
class ISetup;
class ISimulationManager;
class IStateManager;
class ITextPreparer;
class IViewModel;
class IXmlMigrationManager;
} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::Model {
class AudioCenterModel;
class BaseModel;
class EngineModel;
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::ViewModels {
class Action;
class Asset;
class Attribute;
class Base;
class Container;
class Content;
class ContentType;
class DataSet;
class Element;
class ExplorationMode;
class Field;
class Focusable;
class GUIBase;
class Hand;
class Image;
class Mission;
class Placeholder;
class Player;
class PlayHistory;
class Quest;
class Scene;
class Scopeable;
class Surface;
// Has no using declaration below: IEngine.h uses plain Task for the template that SavePlayHistory
// returns, and this class would hide or clash with that name.
class Task;
class TooltipController;
class Viewable;
class Wiki;
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::ViewModels::Actions {
class CompositeAction;
class ReadOutText;
} // namespace Zemra::Zarar::ViewModels::Actions

namespace Zemra::Zarar::ViewModels::Collections {
class ContentCollection;
class ConversationIdCollection;
class MessageCollection;
class QuizBlockReferenceCollection;
class SceneCollection;
template <class T>
class BaseCollection;
// Takes one type argument, as in BaseDictionary<ViewModels::ContentType>, whereas
// ObservableDictionary takes two.
template <class T>
class BaseDictionary;
template <class T>
class ObservableCollection;
template <class K, class V>
class ObservableDictionary;
} // namespace Zemra::Zarar::ViewModels::Collections

namespace Zemra::Zarar::ViewModels::Conditions {
class CompositeCondition;
}

namespace Zemra::Zarar::ViewModels::GUI {
class GUICollection;
class GUIScreen;
} // namespace Zemra::Zarar::ViewModels::GUI

namespace Zemra::Zarar::ViewModels::GUI::Dialogue {
class Conversation;
}

namespace Zemra::Zarar::ViewModels::Rules {
class Rule;
}

namespace Zemra::Zarar::ViewModels::Simulators {
class Simulation;
}

namespace Zemra::Zarar::ViewModels::Substances {
class Mixture;
class SubstanceType;
} // namespace Zemra::Zarar::ViewModels::Substances

namespace Zemra::Zarar::ViewModels::Triggers {
class TriggerCollection;
}

namespace Zemra::Zarar::Views {
class IView;
}

namespace Zemra::Zarar {
using Interfaces::IEngine;
using Interfaces::IViewModel;
using ViewModels::Collections::BaseCollection;
using ViewModels::Collections::BaseDictionary;
using ViewModels::Collections::ObservableCollection;
using ViewModels::Collections::ObservableDictionary;
} // namespace Zemra::Zarar
