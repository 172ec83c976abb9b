#include "accessibility/KeyboardNavigationController.h"
#include "app/Modules.h"
#include "app/RunOutcome.h"
#include "app/startup/StartScenes.h"
#include "core/bindings/Binding.h"
#include "core/collections/ObservableCollection.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/managers/FocusManager.h"
#include "engine/managers/PouringManager.h"
#include "engine/services/IPauseManager.h"
#include "engine/startup/GameEngineReloader.h"
#include "engine/startup/Ministrapper.h"
#include "kit/Guid.h"
#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "model/EngineModel.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "platform/render/effects/LiquidRenderer.h"
#include "platform/render/effects/ParticleSystem.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneTypes.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/system/Application.h"
#include "platform/system/Debug.h"
#include "platform/system/Screen.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/widgets/graphics/UILabel.h"
#include "playhistory/replay/PlayHistoryActionRunner.h"
#include "save/SaveWriter.h"
#include "support/RunningLab.h"
#include "support/SampleLabRun.h"
#include "support/TestSelection.h"
#include "support/Testing.h"
#include "viewmodels/actions/flow/IAsyncManager.h"
#include "viewmodels/actions/flow/WaitActions.h"
#include "viewmodels/actions/progress/ProgressActions.h"
#include "viewmodels/base/Fields.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/chemistry/substances/Mixture.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/progression/engine/SavingInfo.h"
#include "viewmodels/progression/media/MediaCenter.h"
#include "viewmodels/progression/quizzes/QuizBlockReferenceCollection.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/containers/ContentCollection.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "views/player/cameras/CameraFade.h"
#include "views/player/hands/SixenseHandController.h"
#include "views/scene/base/ViewableView.h"

#include <gtest/gtest-spi.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <regex>
#include <set>

namespace {

using namespace Zemra::Zarar;
using Kelvo::KeyCode;
using Kelvo::Vector2;
using Kelvo::Vector3;
namespace InputFeed = Kelvo::InputFeed;

/// Hears a copy of the messages that the event camera sends of what the learner's input does to what lies under the
/// pointer, at once or after a delay of the camera's own, as a tooltip 0.3 s after the pointer came to rest.
class EventCameraMessages : public Kelvo::Component {
    OBJECT(EventCameraMessages, Kelvo::Component)

public:
    /// The messages heard since the process began.
    static uint64_t Heard() { return _heard; }

    /// Has the event camera's copies come here, where nothing hears them, as once the lab's objects were destroyed.
    static void Listen() {
        if (!Kelvo::UICamera::GetGenericEventHandler()) {
            Kelvo::GameObject& listener = Kelvo::GameObject::Create("EventCameraMessages");
            listener.KeepAcrossSceneLoads();
            listener.AddComponent<EventCameraMessages>();
            Kelvo::UICamera::SetGenericEventHandler(&listener);
        }
    }

private:
    static inline uint64_t _heard = 0;
};

void EventCameraMessages::Describe(TypeBuilder<EventCameraMessages>& type) {
    // What comes under a resting pointer, as the lab moves things or the view, comes under it in the resumed lab too:
    // "OnHover" and "OnSelect" are not counted. The rest come of a press, a key or the wheel, or of the tooltip's
    // timer, which the pointer's last move or change of what it is over set going.
    for (const char* message : {"OnPress", "OnPress_Hand", "OnClick", "OnDoubleClick", "OnDragStart", "OnDrag",
                                "OnDragEnd", "OnDragOver", "OnDragOut", "OnDrop", "OnScroll", "OnKey", "OnTooltip"}) {
        type.Method(message, [](EventCameraMessages&) { ++_heard; });
    }
}

/// The words of a value that names numbers, as the concentrations that each reaction last left in a mixture,
/// "Water:55.5 1E-07 1E-07;Acid:0.1 1.3E-03 1.3E-03", or nothing for a value of one word.
std::vector<std::string> WordsOf(const std::string& value) {
    return Text::Contains(value, ':') ? Text::SplitAny(value, ":; ") : std::vector<std::string>{};
}

bool IsSameValue(const std::string& first, const std::string& second);

/// Whether two words of what a reaction last left say the same: as two values do, or as concentrations that the
/// search for an equilibrium cannot tell apart, which stops once it has its extent to within 1E-15 mol/L.
bool IsSameConcentration(const std::string& first, const std::string& second) {
    if (IsSameValue(first, second)) {
        return true;
    }
    char* firstEnd = nullptr;
    char* secondEnd = nullptr;
    const double a = std::strtod(first.c_str(), &firstEnd);
    const double b = std::strtod(second.c_str(), &secondEnd);
    return !first.empty() && !second.empty() && *firstEnd == 0 && *secondEnd == 0 && std::abs(a - b) <= 1e-15;
}

/// Whether two values of an attribute say the same: numbers as far as their last printed digits, which a
/// resumed lab works out anew, and traces at all; a value that names numbers word by word.
bool IsSameValue(const std::string& first, const std::string& second) {
    if (first == second) {
        return true;
    }
    if (const std::vector<std::string> words = WordsOf(first); !words.empty()) {
        const std::vector<std::string> others = WordsOf(second);
        return words.size() == others.size() && std::ranges::equal(words, others, IsSameConcentration);
    }
    char* firstEnd = nullptr;
    char* secondEnd = nullptr;
    const double a = std::strtod(first.c_str(), &firstEnd);
    const double b = std::strtod(second.c_str(), &secondEnd);
    // Below a picomole, an amount is a trace that a reaction under way settles anew.
    return !first.empty() && !second.empty() && *firstEnd == 0 && *secondEnd == 0 &&
           (std::abs(a - b) <= 1e-9 * std::max(std::abs(a), std::abs(b)) || std::max(std::abs(a), std::abs(b)) < 1e-12);
}

/// Whether two places of a hand, as where it sets out back from and rests (its pose and home, word by word), say the
/// same to a hundredth of a millimetre and of a unit quaternion's component. The hands stand where the view has them,
/// and a resumed view turns back to the look that the save kept to seven digits: its hands stand as the saved lab's to
/// about 1E-7, where a hand that set out from a view that stood elsewhere is off by hundredths.
bool IsSamePlaceOfAHand(const std::string& first, const std::string& second) {
    constexpr double Tolerance = 1e-5;
    const std::vector<std::string> a = Text::Split(first, ' ', Text::SplitOptions::RemoveEmpty);
    const std::vector<std::string> b = Text::Split(second, ' ', Text::SplitOptions::RemoveEmpty);
    return a.size() == b.size() && std::ranges::equal(a, b, [](const std::string& x, const std::string& y) {
               char* xEnd = nullptr;
               char* yEnd = nullptr;
               const double u = std::strtod(x.c_str(), &xEnd);
               const double v = std::strtod(y.c_str(), &yEnd);
               return x == y || (*xEnd == 0 && *yEnd == 0 && std::abs(u - v) <= Tolerance);
           });
}

/// Whether a number lies on the way from `start` to `end`, both ends included, as a mixture that settles moves. A list
/// of numbers, as a data set's history, is on the way when each of its numbers is, and the samples that it has taken
/// since `start`, no more than the lab left alone took, lie between the last sample of `start` and the last of `end`.
bool IsOnTheWay(const std::string& value, const std::string& start, const std::string& end) {
    if (const std::vector<std::string> words = WordsOf(value); !words.empty()) {
        const std::vector<std::string> starts = WordsOf(start);
        const std::vector<std::string> ends = WordsOf(end);
        if (starts.size() != words.size() || ends.size() != words.size()) {
            return false;
        }
        for (std::size_t index = 0; index < words.size(); ++index) {
            if (!IsSameConcentration(words[index], ends[index]) &&
                !IsOnTheWay(words[index], starts[index], ends[index])) {
                return false;
            }
        }
        return true;
    }
    if (Text::Contains(value, ';') || Text::Contains(end, ';')) {
        const std::vector<std::string> values = Text::Split(value, ';');
        const std::vector<std::string> starts = Text::Split(start, ';');
        const std::vector<std::string> ends = Text::Split(end, ';');
        if (values.size() > ends.size() || values.size() < starts.size() || starts.empty()) {
            return false;
        }
        for (std::size_t index = 0; index < values.size(); ++index) {
            const std::string& from = index < starts.size() ? starts[index] : starts.back();
            const std::string& to = index < starts.size() ? ends[index] : ends.back();
            if (!IsSameValue(values[index], to) && !IsOnTheWay(values[index], from, to)) {
                return false;
            }
        }
        return true;
    }
    char* valueEnd = nullptr;
    char* startEnd = nullptr;
    char* endEnd = nullptr;
    const double x = std::strtod(value.c_str(), &valueEnd);
    const double a = std::strtod(start.c_str(), &startEnd);
    const double b = std::strtod(end.c_str(), &endEnd);
    const double slack = 1e-9 * std::max(std::abs(a), std::abs(b));
    return !value.empty() && !start.empty() && !end.empty() && *valueEnd == 0 && *startEnd == 0 && *endEnd == 0 &&
           x >= std::min(a, b) - slack && x <= std::max(a, b) + slack;
}

// The attributes of a saved line are read by hand, as the regular expressions `[\w:]+="[^"]*"` and
// `\s+[\w:]+="[^"]*"` would find them: the soak reads every line of thousands of saves, and a regular expression
// took most of the time of its longer tests.

bool IsNameCharacter(char character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
           (character >= '0' && character <= '9') || character == '_' || character == ':';
}

bool IsSpace(char character) {
    return character == ' ' || character == '\t' || character == '\n' || character == '\v' || character == '\f' ||
           character == '\r';
}

/// Where an attribute whose name starts at `from` ends, after its closing quote, with where its name ends; nothing
/// where no attribute starts there.
std::optional<std::pair<std::size_t, std::size_t>> AttributeAt(const std::string& line, std::size_t from) {
    std::size_t nameEnd = from;
    while (nameEnd < line.size() && IsNameCharacter(line[nameEnd])) {
        ++nameEnd;
    }
    if (nameEnd == from || line.compare(nameEnd, 2, "=\"") != 0) {
        return std::nullopt;
    }
    const std::size_t closing = line.find('"', nameEnd + 2);
    if (closing == std::string::npos) {
        return std::nullopt;
    }
    return std::pair{nameEnd, closing + 1};
}

/// A line of a saved document without its attributes: its indentation and its tags.
std::string SkeletonOf(const std::string& line) {
    std::string skeleton;
    for (std::size_t at = 0; at < line.size();) {
        if (!IsSpace(line[at])) {
            skeleton += line[at++];
            continue;
        }
        std::size_t spaceEnd = at;
        while (spaceEnd < line.size() && IsSpace(line[spaceEnd])) {
            ++spaceEnd;
        }
        if (const auto attribute = AttributeAt(line, spaceEnd)) {
            at = attribute->second;
            continue;
        }
        skeleton.append(line, at, spaceEnd - at);
        at = spaceEnd;
    }
    return skeleton;
}

/// The attributes of one line of a saved document, in their order.
std::vector<std::pair<std::string, std::string>> AttributesOf(const std::string& line) {
    std::vector<std::pair<std::string, std::string>> attributes;
    for (std::size_t at = 0; at < line.size();) {
        if (!IsNameCharacter(line[at])) {
            ++at;
            continue;
        }
        const auto attribute = AttributeAt(line, at);
        if (!attribute) {
            while (at < line.size() && IsNameCharacter(line[at])) {
                ++at;
            }
            continue;
        }
        const auto [nameEnd, end] = *attribute;
        attributes.emplace_back(line.substr(at, nameEnd - at), line.substr(nameEnd + 2, end - 1 - (nameEnd + 2)));
        at = end;
    }
    return attributes;
}

/// The value of one attribute of a line of a saved document, or nothing.
std::string AttributeOf(const std::string& line, const std::string& name) {
    for (const auto& [attribute, value] : AttributesOf(line)) {
        if (attribute == name) {
            return value;
        }
    }
    return "";
}

/// What a resumed lab does anew by design, by the lines of its save: each open task starts again, and runs its start
/// actions again unless they were still running at the save, which go on from where they were instead. The lines of
/// such a list, and the fields that it sets, say what the new run has come to.
struct StartedAnew {
    std::set<std::size_t> Lines;
    std::set<std::string> Fields;
};

StartedAnew StartedAnewIn(const std::vector<std::string>& saved) {
    StartedAnew anew;
    bool isTaskOpen = false;
    bool isInside = false;
    for (std::size_t line = 0; line < saved.size(); ++line) {
        const std::string& text = saved[line];
        if (isInside) {
            anew.Lines.insert(line);
            if (Text::Contains(text, "<SetField ")) {
                anew.Fields.insert(AttributeOf(text, "FieldId"));
            }
            isInside = !Text::Contains(text, "</StartActions>");
        } else if (Text::Contains(text, "<Task ")) {
            isTaskOpen = AttributeOf(text, "IsUnlocked") == "true" && AttributeOf(text, "IsCompleted") != "true" &&
                         AttributeOf(text, "IsSkipped") != "true";
        } else if (Text::Contains(text, "<StartActions") && isTaskOpen && AttributeOf(text, "IsRunning") != "true" &&
                   !Text::Contains(text, "/>")) {
            anew.Lines.insert(line);
            isInside = true;
        }
    }
    return anew;
}

/// Whether a line of a saved document is a substance of which a mixture holds less than a picomole: a reaction under
/// way turns such a trace into its product from one step to the next.
bool IsTrace(const std::string& line) {
    if (!Text::Contains(line, "<Substance ")) {
        return false;
    }
    char* end = nullptr;
    const std::string moles = AttributeOf(line, "Moles");
    const double amount = std::strtod(moles.c_str(), &end);
    return !moles.empty() && *end == 0 && std::abs(amount) < 1e-12;
}

/// Whether a saved lab holds a step that its next pass takes: a task whose condition has come true, and that the pass
/// completes or skips, running its actions for that, once its own actions have ended.
bool HasPendingStep(const std::string& saved) {
    bool isPending = false;
    for (const std::string& line : Text::Split(saved, '\n')) {
        if (Text::Contains(line, "<Task ")) {
            if (isPending) {
                return true;
            }
            isPending = AttributeOf(line, "IsUnlocked") == "true" &&
                        ((AttributeOf(line, "IsCompleting") == "true" && AttributeOf(line, "IsCompleted") != "true") ||
                         (AttributeOf(line, "IsSkipping") == "true" && AttributeOf(line, "IsSkipped") != "true"));
        } else if (Text::Contains(line, "</Task>") && isPending) {
            return true;
        } else if (isPending && AttributeOf(line, "IsRunning") == "true" &&
                   (Text::Contains(line, "<StartActions ") || Text::Contains(line, "<CompletedActions ") ||
                    Text::Contains(line, "<SkippedActions "))) {
            isPending = false;
        }
    }
    return isPending;
}

/// Whether a saved lab holds a move to an element that a list waits for and whose view has already arrived, as a
/// resumed lab does where the move was made again before the list was taken up: the list goes on at its next step.
bool HasArrivalDue(const std::string& saved) {
    if (Text::Contains(saved, "<FocusMoves>")) {
        return false;
    }
    return std::ranges::any_of(Text::Split(saved, '\n'), [](const std::string& line) {
        return Text::Contains(line, "<MoveTo ") && AttributeOf(line, "IsRunning") == "true" &&
               AttributeOf(line, "IsMoving") == "true";
    });
}

/// Whether a saved lab holds a move of a hand that the learner's click began and that had not got where it went: the
/// resumed lab makes it again, and goes on once the hand has come as far.
bool HasHandMoveUnderWay(const std::string& saved) {
    for (std::size_t hand = saved.find("<Hand "); hand != std::string::npos; hand = saved.find("<Hand ", hand + 1)) {
        const std::size_t move = saved.find("MoveUnderWay=\"", hand);
        if (move != std::string::npos && move < saved.find('>', hand)) {
            return true;
        }
    }
    return false;
}

/// Whether a saved lab holds a running list whose current action has ended, as the move to an element that it waited
/// for and that has just arrived: the list takes its next action at its next step.
bool HasListBetweenActions(const std::string& saved) {
    const std::vector<std::string> lines = Text::Split(saved, '\n');
    const auto depthOf = [](const std::string& line) { return line.find_first_not_of(' '); };
    for (std::size_t line = 0; line < lines.size(); ++line) {
        const std::string& list = lines[line];
        if (AttributeOf(list, "IsRunning") != "true" || AttributeOf(list, "CurrentActionInvoked") != "true") {
            continue;
        }
        const std::size_t depth = depthOf(list);
        long index = std::strtol(AttributeOf(list, "ExecutionIndex").c_str(), nullptr, 10);
        for (std::size_t child = line + 1; child < lines.size() && depthOf(lines[child]) > depth; ++child) {
            const std::string& text = lines[child];
            if (depthOf(text) != depth + 2 || Text::Contains(text, "</")) {
                continue;
            }
            if (index-- == 0) {
                if (AttributeOf(text, "IsRunning") != "true") {
                    return true;
                }
                break;
            }
        }
    }
    return false;
}

/// A save that the lab's own `<Save/>` took, as a lab resumed from it holds it as it opens: the save writes itself as
/// running, and its list as not yet past it; the resumed lab knows it has run, and its list takes its next action at
/// its next step.
std::string WithTheSaveThatSavedEnded(const std::string& saved) {
    std::vector<std::string> lines = Text::Split(saved, '\n');
    const auto depthOf = [](const std::string& line) { return line.find_first_not_of(' '); };
    for (std::size_t line = 1; line < lines.size(); ++line) {
        std::string& save = lines[line];
        const std::size_t running = save.find(R"( IsRunning="true")");
        if (!Text::Contains(save, "<Save ") || running == std::string::npos) {
            continue;
        }
        save.erase(running, std::string_view(R"( IsRunning="true")").size());
        std::size_t list = line - 1;
        while (list > 0 && depthOf(lines[list]) >= depthOf(save)) {
            --list;
        }
        if (AttributeOf(lines[list], "CurrentActionInvoked").empty() && lines[list].ends_with(">")) {
            lines[list].insert(lines[list].size() - 1, R"( CurrentActionInvoked="true")");
        }
    }
    return Text::Join("\n", lines);
}

/// How long a lab takes to open, at most, in seconds of its clock.
constexpr double OpeningSeconds = 3;

/// The seconds of a time by the lab clock as a save writes it, "2015-01-01T09:55:56", or nothing for other text.
std::optional<double> SecondsOfClockTime(const std::string& text) {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    double second = 0;
    char end = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%lf%c", &year, &month, &day, &hour, &minute, &second, &end) !=
        6) {
        return std::nullopt;
    }
    return ((((year * 12.0 + month) * 31 + day) * 24 + hour) * 60 + minute) * 60 + second;
}

/// How far a resumed lab may have gone on from its save by the time it saves again.
enum class Since {
    /// It has not taken a step of its own: numbers of a mixture that settles may have moved on towards where the lab
    /// left alone took them, and nothing else has changed.
    Opening,
    /// It has played for as long as the lab left alone did: anything may have become what it became there, as a list
    /// whose wait has ended has moved on.
    Playing,
    /// As `Opening`, compared with the saved lab once its view had arrived from a move under way at the save. The
    /// resumed lab makes that move again as it opens, before its clock starts: a time by the clock that the arrival
    /// wrote, as a task that it began, may be earlier by as much as the move took.
    Arrival,
    /// It has played, step for step, as many steps as the lab left alone, which is what it is compared with: it says
    /// what that lab says, a wait as far on and a list at the same action, but for the times by the clock that the
    /// opening moved and the identities that each lab drew for itself.
    InStep,
};

/// A save without the sounds under way in it, whose ends a lab resumed from it tells once it has opened, where the lab
/// left alone tells each at its own.
/// Read by hand, since every comparison reads three whole saves: a line break and the spaces after it, then `tag`, at
/// `at`; where it ends, or npos.
std::size_t LineOf(const std::string& text, std::size_t at, std::string_view tag) {
    if (at >= text.size() || text[at] != '\n') {
        return std::string::npos;
    }
    at = text.find_first_not_of(' ', at + 1);
    return at != std::string::npos && text.compare(at, tag.size(), tag) == 0 ? at + tag.size() : std::string::npos;
}

std::string WithoutSoundsUnderWay(const std::string& saved) {
    constexpr std::string_view opening = "<SoundsUnderWay>";
    std::string text;
    text.reserve(saved.size());
    std::size_t copied = 0;
    for (std::size_t tag = saved.find(opening); tag != std::string::npos; tag = saved.find(opening, tag + 1)) {
        const std::size_t start = saved.find_last_not_of(' ', tag - 1);
        if (start == std::string::npos || start < copied || saved[start] != '\n') {
            continue;
        }
        std::size_t at = tag + opening.size();
        // Each key is a line of text with no element in it.
        for (std::size_t key = LineOf(saved, at, "<Key>"); key != std::string::npos; key = LineOf(saved, at, "<Key>")) {
            const std::size_t end = saved.find('<', key);
            if (end == std::string::npos || saved.compare(end, 6, "</Key>") != 0) {
                break;
            }
            at = end + 6;
        }
        const std::size_t end = LineOf(saved, at, "</SoundsUnderWay>");
        if (end != std::string::npos) {
            text.append(saved, copied, start - copied);
            copied = end;
            tag = end - 1;
        }
    }
    text.append(saved, copied);
    // An audio center left with nothing in it closes itself.
    std::string closed;
    closed.reserve(text.size());
    copied = 0;
    for (std::size_t tag = text.find("<AudioCenter"); tag != std::string::npos;
         tag = text.find("<AudioCenter", tag + 1)) {
        const std::size_t attributes = tag + 12;
        // The attributes end at the first '>', or at the one after it where a second follows at once.
        const std::size_t first = text.find('>', attributes);
        for (const std::size_t close : {first + 1, first}) {
            if (first == std::string::npos || close >= text.size() || text[close] != '>' || close == attributes ||
                text[close - 1] == '/') {
                continue;
            }
            const std::size_t end = LineOf(text, close + 1, "</AudioCenter>");
            if (end != std::string::npos) {
                closed.append(text, copied, close - copied).append(" />");
                copied = end;
                tag = end - 1;
                break;
            }
        }
    }
    return closed.append(text, copied);
}

/// A save whose mixtures that hold nothing but traces hold nothing at all. A container that a pour emptied keeps of
/// each substance what the amount poured, fixed as the pour began, left of it: the rounding of numbers that a resumed
/// lab read from its save's text, so that the two labs keep other traces, and a reaction acts on one and not on the
/// other, as it leaves in the mixture what it last left.
std::string WithoutTraceOnlyMixtures(const std::string& saved) {
    const std::vector<std::string> lines = Text::Split(saved, '\n');
    const auto isInsideTraceOnly = [](const std::string& line) {
        return IsTrace(line) || Text::Contains(line, "<Substances>") || Text::Contains(line, "</Substances>") ||
               Text::Contains(line, "<Substances />");
    };
    std::vector<std::string> kept;
    for (std::size_t line = 0; line < lines.size(); ++line) {
        const std::string& text = lines[line];
        kept.push_back(text);
        if (!Text::Contains(text, "<Mixture ") || Text::Contains(text, "/>")) {
            continue;
        }
        std::size_t end = line + 1;
        while (end < lines.size() && isInsideTraceOnly(lines[end])) {
            ++end;
        }
        if (end < lines.size() && Text::Contains(lines[end], "</Mixture>") && end > line + 1) {
            static const std::regex leftByReactions{R"re( LeftByReactions="[^"]*")re"};
            static const std::regex closing{R"re(>\s*$)re"};
            kept.back() = std::regex_replace(std::regex_replace(text, leftByReactions, ""), closing, " />");
            line = end;
        }
    }
    std::string joined;
    for (std::size_t line = 0; line < kept.size(); ++line) {
        joined += (line > 0 ? "\n" : "") + kept[line];
    }
    return joined;
}

/// The first lines in which the save of a resumed lab differs from the save it was resumed from, or nothing when they
/// say the same, but for what the lab left alone also did (`since`) and for the start actions that it runs again. Some
/// things a resumed lab works out anew rather than takes from the save, and they do not count: the clock, which runs on
/// while the lab opens, the times by it at which tasks were completed, and, but where it is compared at the step of the
/// arrival of its view, the time that the rules have gathered towards their next actions, which runs on with it; where
/// the learner looks, which the camera takes back only when the focus lets it look around; the highlights, which the
/// rules and the tablet's reminder set again; the mixture that a reaction under way works on at that moment; what a
/// mixture that holds nothing but traces holds; and the sounds under way. Compared once the view or a hand has arrived
/// (`Since::Arrival`), what each lab made on the way, as the substances of a pour, bears an identity of its own: one
/// that `beforeArrival`, the save that the resume was made from, did not hold.
std::string DifferenceOf(const std::string& firstSaved, const std::string& secondSaved,
                         const std::string& aloneSaved = {}, Since since = Since::Opening,
                         const std::string& beforeArrival = {}) {
    const std::string first = WithoutTraceOnlyMixtures(WithoutSoundsUnderWay(firstSaved));
    const std::string second = WithoutTraceOnlyMixtures(WithoutSoundsUnderWay(secondSaved));
    const std::string alone = WithoutTraceOnlyMixtures(WithoutSoundsUnderWay(aloneSaved));
    static const std::set<std::string> workedOutAnew = {
        "CurrentTime",      "SecondsSinceIteration", "TotalMinutesPlayed", "SecondsSpent",      "CompletedTime",
        "CurrentLookAngle", "EmphasisDuration",      "AccumulatedTime",    "LayerOrderSeconds", "LayerMergeSeconds"};
    // A lab resumed inside a move of the view is compared as it opens with the lab that went on at the same step of its
    // own: its rules have gathered just what those rules gathered by then.
    const bool isAtArrival = since == Since::Arrival;
    const std::vector<std::string> a = Text::Split(first, '\n');
    const std::vector<std::string> b = Text::Split(second, '\n');
    const std::vector<std::string> c = Text::Split(alone, '\n');
    const StartedAnew anew = StartedAnewIn(a);
    std::string text;
    int shown = 0;
    for (std::size_t line = 0; line < std::max(a.size(), b.size()) && shown < 6; ++line) {
        const std::string& left = line < a.size() ? a[line] : "";
        if (anew.Lines.contains(line) ||
            (Text::Contains(left, "<Field ") && anew.Fields.contains(AttributeOf(left, "Id")))) {
            continue;
        }
        const std::string& right = line < b.size() ? b[line] : "";
        const std::string& later = line < c.size() ? c[line] : "";
        // The action of a reaction rule, which follows its products, names the mixture that it works on.
        const auto isReactionIn = [&](const std::vector<std::string>& lines) {
            return line > 0 && line < lines.size() && Text::Contains(lines[line], "<Action ") &&
                   Text::Contains(lines[line], "DataContext=") && Text::Contains(lines[line - 1], "</Products>");
        };
        const bool isReaction = isReactionIn(a);
        // Where the lab left alone has moved on, so that its lines stand elsewhere, its reaction is compared as one.
        const bool isReactionAlone = isReactionIn(c) && isReactionIn(b);
        const auto compared = [&](const std::string& text, bool isAlone = false) {
            auto attributes = AttributesOf(text);
            std::erase_if(attributes, [&](const auto& attribute) {
                return (workedOutAnew.contains(attribute.first) &&
                        !(isAtArrival && attribute.first == "AccumulatedTime")) ||
                       ((isAlone ? isReactionAlone : isReaction) && attribute.first == "DataContext");
            });
            // A wait that has not yet waited writes no time waited.
            if (Text::Contains(text, "<Wait ") && AttributeOf(text, "Elapsed").empty()) {
                attributes.emplace_back("Elapsed", "0");
            }
            // A film that a resumed lab loads again has played on from where its timeline last told what it passed,
            // which it tells as it begins: the save names both, where the lab that went on names how far it came.
            using Attribute = std::pair<std::string, std::string>;
            const auto late = std::ranges::find(attributes, "MediaUnderWayLateSeconds", &Attribute::first);
            const auto played = std::ranges::find(attributes, "MediaUnderWaySeconds", &Attribute::first);
            if (late != attributes.end() && played != attributes.end()) {
                std::array<char, 32> sum{};
                std::snprintf(
                    sum.data(), sum.size(), "%.17g",
                    std::strtod(played->second.c_str(), nullptr) + std::strtod(late->second.c_str(), nullptr));
                played->second = sum.data();
                attributes.erase(late);
            }
            return attributes;
        };
        const auto namesOf = [](const auto& attributes) {
            std::vector<std::string> names;
            for (const auto& attribute : attributes) {
                names.push_back(attribute.first);
            }
            return names;
        };
        // Whether `resumed` says what `saved` says, or what the lab left alone came to say in its place.
        // A time by the lab clock that the lab left alone wrote may differ from the resumed lab's by the time that the
        // resumed lab took to open.
        const auto isSameTime = [](const std::string& first, const std::string& second) {
            const std::optional<double> a = SecondsOfClockTime(first);
            const std::optional<double> b = SecondsOfClockTime(second);
            return a && b && std::abs(*a - *b) <= OpeningSeconds;
        };
        // What the lab left alone made after the save, as a mixture that a reaction split off, has an identity of
        // its own, which the resumed lab draws anew for the same thing.
        const auto isDrawnAnew = [](const std::string& name, const std::string& first, const std::string& second) {
            static const std::regex drawn{"[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"};
            return name == "Id" && std::regex_match(first, drawn) && std::regex_match(second, drawn);
        };
        // A wait under way goes on waiting while the view of the resumed lab makes again the moves that the save broke
        // into, as the saved lab's waits went on while its view moved, for as long as the lab takes to open at most;
        // behind the loader it does not. A liquid's planned refresh is no wait of the lab's: a lab that opens a step
        // after its view arrived is compared with the lab that went on at that step, where the refresh had waited as
        // long.
        const auto isWaitedOn = [&](const std::string& saved, const std::string& name, const std::string& value,
                                    const std::string& now) {
            return (since == Since::Arrival || since == Since::Playing) &&
                   (name == "Elapsed" && Text::Contains(saved, "<Wait ")) &&
                   IsOnTheWay(now, value, std::to_string(std::strtod(value.c_str(), nullptr) + OpeningSeconds));
        };
        const auto isExplained = [&](const std::string& saved, const std::string& resumed, bool isAlone = false) {
            if (IsTrace(saved) && IsTrace(resumed)) {
                return std::string();
            }
            const auto savedAttributes = compared(saved, isAlone);
            const auto resumedAttributes = compared(resumed, isAlone);
            auto laterAttributes = compared(later, isAlone);
            if (namesOf(laterAttributes) != namesOf(savedAttributes)) {
                laterAttributes = savedAttributes;
            }
            if (SkeletonOf(saved) != SkeletonOf(resumed) || namesOf(savedAttributes) != namesOf(resumedAttributes)) {
                return std::string("\n- ") + saved.substr(0, 400) + "\n+ " + resumed.substr(0, 400);
            }
            for (std::size_t index = 0; index < savedAttributes.size(); ++index) {
                const auto& [name, value] = savedAttributes[index];
                const std::string& now = resumedAttributes[index].second;
                const bool isPlaceOfAHand = name == "MoveWayBackFrom" || name == "RestPlace" || name == "RestPlacement";
                if (!IsSameValue(value, now) && !(isPlaceOfAHand && IsSamePlaceOfAHand(value, now)) &&
                    !IsOnTheWay(now, value, laterAttributes[index].second) &&
                    !(isAlone && (isSameTime(value, now) || isDrawnAnew(name, value, now))) &&
                    !(since == Since::Arrival && isSameTime(value, now)) && !isWaitedOn(saved, name, value, now) &&
                    !(since == Since::Arrival && isDrawnAnew(name, value, now) &&
                      !Text::Contains(beforeArrival, value))) {
                    return " " + name + "=\"" + value + "\" became \"" + now + "\" in " + SkeletonOf(saved);
                }
            }
            return std::string();
        };
        const std::string differing = isExplained(left, right);
        const bool isPlayed = since == Since::Playing || since == Since::InStep;
        // Where the lab left alone came to an end of its document as well, the resumed lab lost what it lost.
        if (!differing.empty() &&
            !(isPlayed && (later.empty() ? right.empty() : isExplained(later, right, true).empty()))) {
            text += "line " + std::to_string(line + 1) + ":" + differing +
                    (since == Since::Playing ? "\n  left alone: " + later.substr(0, 400) : "") + "\n";
            ++shown;
        }
    }
    return text;
}

/// One thing that the learner sees: what is drawn where, as big as it is drawn, or a text shown.
struct Seen {
    std::string Path;
    std::string Text;
    std::vector<float> Numbers;
    auto operator<=>(const Seen&) const = default;
};

/// The name of a thing as a path tells it: a row that a table made for an item is named by the item's identity, which
/// a lab that made its rows itself drew, and a resumed lab made of the identity of the row's template and its place,
/// and is told by its place in the table.
std::string NameInPath(const std::string& name) {
    static const std::regex drawn{"[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}(_[0-9]+)?"};
    return std::regex_match(name, drawn) ? "(an identity)" : name;
}

/// The scene objects' names from the root down to `transform`.
std::string PathOf(Kelvo::Transform& transform) {
    std::string path = NameInPath(transform.GetGameObject().GetName());
    for (Ptr<Kelvo::Transform> above = transform.GetParent(); above; above = above->GetParent()) {
        path = NameInPath(above->GetGameObject().GetName()) + "/" + path;
    }
    return path;
}

/// Whether `transform` moves with where the learner looks: it hangs on the camera, or on the root of the hands, which
/// the camera carries along. The hint that points at the next thing to do hangs there too.
bool IsCarried(Kelvo::Transform& transform, const Ptr<Kelvo::Camera>& camera) {
    for (Ptr<Kelvo::Transform> above = &transform; above; above = above->GetParent()) {
        if ((camera && above.Get() == &camera->GetTransform()) || above->GetGameObject().GetName() == "HandsRoot") {
            return true;
        }
    }
    return false;
}

/// Whether `transform` belongs to a tooltip, which shows what the pointer rests on: a resumed lab shows it once the
/// pointer moves.
bool IsTooltip(Kelvo::Transform& transform) {
    for (Ptr<Kelvo::Transform> above = &transform; above; above = above->GetParent()) {
        if (Text::Contains(above->GetGameObject().GetName(), "Tooltip")) {
            return true;
        }
    }
    return false;
}

/// What the learner sees of the lab around them: each thing drawn, where it stands and how big, the liquids in each
/// vessel, how high and of what colour, and each text shown, on a screen, a label or the tablet. What the camera
/// carries, as the hands, what they hold and the hint that points ahead, stands where the learner looks, which a
/// resumed lab turns again only as its focus lets it: the save says what each hand holds and where it goes. Tooltips
/// are left out too. The fades of the camera show how dark the screen is.
std::vector<Seen> PictureOfTheLab() {
    const auto camera = Kelvo::Camera::GetMain();
    std::vector<Seen> picture;
    for (const auto& renderer : Kelvo::FindObjectsOfType<Kelvo::Renderer>()) {
        Kelvo::Transform& transform = renderer->GetTransform();
        // An effect shows only while it has smoke or sparks to show.
        const auto effect = Cast<Kelvo::ParticleSystem>(renderer);
        if (!renderer->IsEnabled() || IsCarried(transform, camera) || IsTooltip(transform) ||
            (effect && !effect->IsPlaying())) {
            continue;
        }
        const Vector3 position = transform.GetPosition();
        const Vector3 scale = transform.GetLossyScale();
        picture.push_back({PathOf(transform), "", {position.x, position.y, position.z, scale.x, scale.y, scale.z}});
    }
    for (const auto& liquid : Kelvo::FindObjectsOfType<Kelvo::LiquidRenderer>()) {
        if (!liquid->IsEnabled() || IsCarried(liquid->GetTransform(), camera)) {
            continue;
        }
        // Each layer is drawn as high as it is once it has risen there, as a resumed lab's liquids rise as it opens.
        std::vector<float> numbers;
        for (const Kelvo::LiquidLayer& layer : liquid->Layers) {
            numbers.insert(numbers.end(), {layer.Amount, layer.Tint.r, layer.Tint.g, layer.Tint.b, layer.Tint.a});
        }
        picture.push_back({PathOf(liquid->GetTransform()), "liquid", std::move(numbers)});
    }
    for (const auto& fade : Kelvo::FindObjectsOfType<Components::CameraFade>()) {
        picture.push_back({"(a fade of the camera)",
                           fade->FadeMode == Components::CameraFade::CameraFadeMode::FadeIn ? "in" : "out",
                           {static_cast<float>(fade->GetSeconds())}});
    }
    for (const auto& label : Kelvo::FindObjectsOfType<Kelvo::UILabel>()) {
        if (label->IsEnabled() && !label->GetText().empty() && !IsTooltip(label->GetTransform())) {
            picture.push_back({PathOf(label->GetTransform()), label->GetText(), {}});
        }
    }
    std::ranges::sort(picture);
    return picture;
}

/// Where two pictures of the lab differ, by the first few things that one shows and the other does not, or nothing when
/// the learner sees the same in both, to a millimetre.
std::string DifferenceOfPictures(const std::vector<Seen>& first, const std::vector<Seen>& second) {
    const auto isSame = [](const Seen& a, const Seen& b) {
        return a.Path == b.Path && a.Text == b.Text && a.Numbers.size() == b.Numbers.size() &&
               std::ranges::equal(a.Numbers, b.Numbers, [](float x, float y) { return std::abs(x - y) <= 1e-3f; });
    };
    const auto describe = [](const Seen& seen) {
        std::string text = seen.Path;
        for (const float number : seen.Numbers) {
            text += " " + std::to_string(number);
        }
        return text + (seen.Text.empty() ? "" : " \"" + seen.Text.substr(0, 80) + "\"");
    };
    std::string text;
    int shown = 0;
    std::size_t a = 0;
    std::size_t b = 0;
    while ((a < first.size() || b < second.size()) && shown < 6) {
        if (a < first.size() && b < second.size() && isSame(first[a], second[b])) {
            ++a;
            ++b;
            continue;
        }
        // Of the two things in the way, the one that comes first in the order is what the other picture lacks.
        const bool isFirstOnly = b == second.size() || (a < first.size() && first[a] < second[b]);
        text += (isFirstOnly ? "- " : "+ ") + describe(isFirstOnly ? first[a++] : second[b++]) + "\n";
        ++shown;
    }
    return text;
}

/// Whether `text` holds an identity of the form 8-4-4-4-12 hexadecimal digits at `at`.
bool IsIdentityAt(const std::string& text, std::size_t at) {
    constexpr std::string_view Shape = "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx";
    if (at + Shape.size() > text.size()) {
        return false;
    }
    for (std::size_t index = 0; index < Shape.size(); ++index) {
        const char character = text[at + index];
        const bool isHex = (character >= '0' && character <= '9') || (character >= 'a' && character <= 'f');
        if (Shape[index] == '-' ? character != '-' : !isHex) {
            return false;
        }
    }
    return true;
}

/// A save as two runs of one seed must write it alike: without its identities, the run's own folder and the minutes
/// played by the wall clock.
std::string RunIndependentOf(const std::string& saved) {
    const std::string folder = Testing::TempFolder().string();
    std::string text;
    text.reserve(saved.size());
    for (std::size_t at = 0; at < saved.size();) {
        if (IsIdentityAt(saved, at)) {
            text += "(an identity)";
            at += 36;
        } else if (saved[at] == folder.front() && saved.compare(at, folder.size(), folder) == 0) {
            text += "(the run's folder)";
            at += folder.size();
        } else if (saved[at] == 'T' && saved.compare(at, 20, "TotalMinutesPlayed=\"") == 0) {
            at = saved.find('"', at + 20) + 1;
        } else {
            text += saved[at++];
        }
    }
    return text;
}

/// The FNV-1a digest of a text.
uint64_t DigestOf(const std::string& text) {
    uint64_t digest = 14695981039346656037ULL;
    for (const char character : text) {
        digest = (digest ^ static_cast<unsigned char>(character)) * 1099511628211ULL;
    }
    return digest;
}

using Testing::WholeNumberSetting;

/// The seeds the learner plays with: those of QUINTOR_SOAK_SEEDS, separated by commas, or a few that once found faults.
std::vector<uint64_t> Seeds() {
    return Testing::WholeNumbersSetting("QUINTOR_SOAK_SEEDS", {29, 1, 2, 3, 4, 5, 4242, 4243});
}

/// A test of one seed is named by its seed.
std::string NameOfTheSeed(const testing::TestParamInfo<uint64_t>& seed) {
    return std::to_string(seed.param);
}

constexpr std::array Keys = {KeyCode::Tab,        KeyCode::Return,    KeyCode::Escape,      KeyCode::Space,
                             KeyCode::Backspace,  KeyCode::UpArrow,   KeyCode::DownArrow,   KeyCode::LeftArrow,
                             KeyCode::RightArrow, KeyCode::LeftShift, KeyCode::LeftControl, KeyCode::A,
                             KeyCode::W,          KeyCode::S,         KeyCode::D,           KeyCode::Alpha1,
                             KeyCode::F1,         KeyCode::F6,        KeyCode::F11,         KeyCode::KeypadEnter};

/// What the lab's saves last put on disk, file by file: the saves' writer writes through this, so that a test knows
/// what a file must hold once the writes given so far are settled, and whether it is a save that the test took between
/// two steps of the lab, or one that the lab's own `<Save/>` wrote amid a step.
class WrittenSaves {
public:
    struct Kept {
        std::string Contents;
        bool IsBetweenSteps = false;
        /// Which write or note of all this was, counted from 1: each save of the lab's own bears another.
        uint64_t Serial = 0;
    };

    /// Writes as the player does, whole at its name at every moment, and notes what the file holds once the write has
    /// worked. A save that a test breaks on purpose is written as broken. The file is not flushed to the disk: the soak
    /// saves about once every three events, the learner's lab waits for each save, and a disk that the machine's other
    /// work keeps busy took up to a tenth of a second for each flush, twice a save; what a flush keeps through a power
    /// cut is no part of what the soak plays.
    static void Write(const std::string& path, const std::string& contents) {
        const Breaker breaker = Breaking().load();
        const std::string written = breaker ? breaker(contents) : contents;
        // Beside the file and named as the player names a save on its way, which a quit must not leave behind.
        const std::filesystem::path whole = path;
        const std::filesystem::path part = whole.parent_path() / ("." + whole.filename().string() + ".soak.tmp");
        File::Write(part.string(), written);
        std::filesystem::rename(part, whole);
        const std::scoped_lock held(Lock());
        Written()[KeyOf(path)] = Kept{written, false, ++Serials()};
    }
    using Breaker = std::string (*)(const std::string& contents);
    /// Has every save from now on written as `breaker` gives it, or as it is, without one; set between saves only.
    static void Break(Breaker breaker) {
        Helpers::Serialization::SaveWriter::Settle();
        Breaking() = breaker;
    }
    /// Sets what `path` holds, as a test that writes it, removes it or saves the lab between two steps itself.
    static void Note(const std::filesystem::path& path, std::optional<std::string> contents) {
        const std::scoped_lock held(Lock());
        Written()[KeyOf(path)] = contents ? std::optional(Kept{std::move(*contents), true, ++Serials()}) : std::nullopt;
    }
    /// What `path` holds, once the writes given so far are settled; nothing where it was removed or never written.
    static std::optional<Kept> At(const std::filesystem::path& path) {
        const std::scoped_lock held(Lock());
        const auto found = Written().find(KeyOf(path));
        return found == Written().end() ? std::nullopt : found->second;
    }
    /// The serial of the last write or note.
    static uint64_t LastSerial() {
        const std::scoped_lock held(Lock());
        return Serials();
    }
    /// Has the saves' writer write through this from now on, until `Stop`.
    static void Start() {
        Written().clear();
        Before() = Helpers::Serialization::SaveWriter::UseWrite(&WrittenSaves::Write);
    }
    static void Stop() {
        Helpers::Serialization::SaveWriter::UseWrite(Before());
        Breaking() = nullptr;
    }

private:
    /// The file's name as a key, read from the name alone: the folder of a lab that a test replaces may be gone by
    /// then, and the note of a write must never fail the write.
    static std::string KeyOf(const std::filesystem::path& path) {
        std::error_code failure;
        const std::filesystem::path whole = std::filesystem::absolute(path, failure);
        return (failure ? path : whole).lexically_normal().string();
    }
    static std::mutex& Lock() {
        static std::mutex lock;
        return lock;
    }
    static std::atomic<Breaker>& Breaking() {
        static std::atomic<Breaker> breaking = nullptr;
        return breaking;
    }
    static uint64_t& Serials() {
        static uint64_t serials = 0;
        return serials;
    }
    static std::map<std::string, std::optional<Kept>>& Written() {
        static std::map<std::string, std::optional<Kept>> written;
        return written;
    }
    /// How the saves' writer wrote before `Start`, for `Stop` to give back.
    static Helpers::Serialization::SaveWriter::WriteFunction& Before() {
        static Helpers::Serialization::SaveWriter::WriteFunction before = nullptr;
        return before;
    }
};

/// The sample lab played by a restless learner: seeded random clicks, drags, keys, scrolls, pauses and saves through
/// the player's own input, with now and then a save, a resume from it and a second save that must say the same.
/// QUINTOR_SOAK_EVENTS and QUINTOR_SOAK_SEEDS make it longer or different; a failure names the seed and the events
/// that led to it.
class TitrationSoakTest : public testing::TestWithParam<uint64_t> {
protected:
    /// A frame is one fixed step long, to the last bit of the clock's sums, so that each frame of a lab that plays is
    /// one step of it: a lab's steps and the frames between them fall alike in the lab that went on and in the lab
    /// resumed, whose clock starts afresh, where frames of another length would fall apart from the steps.
    static constexpr double FrameLength = static_cast<double>(0.02f);
    /// How long a lab runs from its start before the learner acts: long enough for any opening.
    static constexpr int OpeningFrames = 150;
    /// How long, in seconds of the lab clock, the walkthrough takes to come to the film, at most.
    static constexpr double WalkthroughSeconds = 900;
    /// How many of the waits that the walkthrough comes to are saved inside.
    static constexpr int WaitsSavedInside = 8;
    /// How many events apart a long run follows the walkthrough again, beside the time half way through any run: the
    /// restless learner alone seldom comes to the drips, pours and film, which a run of a million events would
    /// otherwise save inside only on its one way through them.
    static constexpr uint64_t WalkthroughEvents = 100000;
    /// After how many events that a kind of what the lab runs ran after, at the least, the soak must have saved and
    /// resumed the lab inside it: it saves inside the kind that it has saved inside least often, every few hundred
    /// events.
    static constexpr int MissedAfterEvents = 1000;

    /// Whether the learner follows the walkthrough at event `index` of a run of `events`.
    static bool IsWalkthroughAt(uint64_t index, uint64_t events) {
        return index == events / 2 || (index > 0 && index % WalkthroughEvents == 0);
    }

    void SetUp() override {
        std::filesystem::copy(QUINTOR_BUILD_DIR "/samples/titration", Lab, std::filesystem::copy_options::recursive);
        std::filesystem::remove(Checkpoint);
        _options.SimulationFolder = Lab.string();
        _options.DataDirectory = (Testing::TempFolder() / "soak-data").string();
        _firstSerial = GetNextSerial();
        WrittenSaves::Start();
        WrittenSaves::Note(Checkpoint, std::nullopt);
    }
    void TearDown() override {
        Close();
        WrittenSaves::Stop();
        EXPECT_THAT(_errors, testing::IsEmpty()) << "The lab logged errors." << Trail();
    }

    /// Prepares the process as the program does when it starts.
    void PrepareProcess() {
        Kelvo::RegisterSceneTypes();
        Kelvo::Application::SetHeadless(true);
        Kelvo::Random::InitState(static_cast<int>(_seed));
        Kelvo::Debug::SetConsoleEnabled(std::getenv("SOAKLOG") != nullptr);
        Kelvo::Debug::LogMessageReceived() +=
            {Testing::Owner(), [this](const std::string& message, const std::string&, Kelvo::LogType type) {
                 if (type != Kelvo::LogType::Log && type != Kelvo::LogType::Warning) {
                     _errors.push_back(message + " (at event " + (_trail.empty() ? "none" : _trail.back()) + ")");
                 }
             }};
        Modules::RegisterTypes();
        Ministrapper::SetMapperFactory(
            [](Core::IoCContainer& registry) { return std::make_unique<Core::EngineIoCMapper>(registry); });
        Kelvo::Application::SetPersistentDataPath(_options.DataDirectory);
        Program::ApplyOptionsToSettings(_options);
        Program::RegisterStartScenes(_options);
        _labSteps = 0;
        _countedEngine = nullptr;
        Kelvo::Loop::Subscribe(Kelvo::Loop::Phase::FixedUpdate, {Testing::Owner(), [this] { CountLabSteps(); }});
        _framesToFreeze = 0;
        _isFrozenByDrift = false;
        Kelvo::Loop::Subscribe(Kelvo::Loop::Phase::BeginFrame, {Testing::Owner(), [this] { FreezeForDrift(); }});
        _stepsWhenTheViewArrived.reset();
        Kelvo::Loop::Subscribe(Kelvo::Loop::Phase::EndOfFrame, {Testing::Owner(), [this] { NoteTheViewsArrival(); }});
        _ownSave.reset();
        Kelvo::Loop::Subscribe(Kelvo::Loop::Phase::EndOfFrame, {Testing::Owner(), [this] { NoteTheLabsOwnSave(); }});
    }

    /// A save that the lab took itself, by a `<Save/>` of its own, amid the step that ran it, where what runs may have
    /// run on in that step after the save: what it wrote; how many steps of its own the lab had taken as that step
    /// ended; the lab that went on, saved by the soak at that moment; and what the learner's input was then, and
    /// whether the input has stayed so, so that the lab that went on has gone on alone since.
    struct OwnSave {
        std::string Contents;
        int64_t Steps = 0;
        std::string AtTheStepsEnd;
        std::string Input;
        bool IsLeftAlone = true;
        /// The event camera's messages heard by then: one more is the learner's input acting after the save.
        uint64_t Messages = 0;
        /// The lab that went on alone, saved once it had taken one step more.
        std::string AStepLater;
    };
    std::optional<OwnSave> _ownSave;
    std::string _inputHeldAsTheLastFrameEnded;
    /// Whether the lab was in pouring mode as it last began to save.
    bool _wasPouringAtTheLastSave = false;
    /// The event camera's messages heard as the lab last began to save.
    uint64_t _messagesAtTheLastSave = 0;
    /// Whether the lab's own saves are watched for: while the learner's events play, and not while the soak plays the
    /// labs for a comparison of its own.
    bool _isWatchingOwnSaves = false;
    uint64_t _lastOwnSerial = 0;
    /// Whether the soak is saving the lab itself, in the frames that it waits for the disk in.
    bool _isSoakSaving = false;

    /// Holds off the watch for the lab's own saves for as long as it lives.
    class Unwatched {
    public:
        explicit Unwatched(TitrationSoakTest& soak)
            : _soak(soak), _was(std::exchange(soak._isWatchingOwnSaves, false)) {}
        Unwatched(const Unwatched&) = delete;
        Unwatched& operator=(const Unwatched&) = delete;
        ~Unwatched() { _soak.WatchOwnSaves(_was); }

    private:
        TitrationSoakTest& _soak;
        bool _was;
    };

    /// The save that the lab has just begun to write of itself at a step, once it is on the disk: none where it wrote
    /// nothing since the last one seen, or only the one it keeps between steps.
    std::optional<WrittenSaves::Kept> TheLabsNextOwnSave() {
        if (Helpers::Serialization::SaveWriter::GetPendingCount() == 0) {
            return std::nullopt;
        }
        Helpers::Serialization::SaveWriter::Settle();
        std::optional<WrittenSaves::Kept> kept = WrittenSaves::At(Checkpoint);
        if (!kept || kept->IsBetweenSteps || kept->Serial <= _lastOwnSerial) {
            return std::nullopt;
        }
        _lastOwnSerial = kept->Serial;
        return kept;
    }

    /// Watches for the lab's own saves from now on, or stops: only those that the lab gives from now on count.
    void WatchOwnSaves(bool isWatching) {
        if (isWatching && !_isWatchingOwnSaves) {
            Helpers::Serialization::SaveWriter::Settle();
            _lastOwnSerial = WrittenSaves::LastSerial();
        }
        _isWatchingOwnSaves = isWatching;
    }

    /// What the learner's input is at this frame: where the pointer is and what it scrolls, whether a key or a button
    /// is held, pressed or let go, the fingers on the screen and the window's shape. The lab that went on after a save
    /// has gone on alone while this stays as it was.
    static std::string InputNow() {
        const Vector2 at = Kelvo::Input::GetMousePosition();
        const Vector2 scroll = Kelvo::Input::GetMouseScrollDelta();
        bool isLetGo = false;
        for (int button = 0; button < 3; ++button) {
            isLetGo = isLetGo || Kelvo::Input::GetMouseButtonUp(button);
        }
        std::string input =
            Format("{0} {1} {2} {3} {4} {5} {6} {7}x{8}", at.x, at.y, scroll.x, scroll.y, Kelvo::Input::IsAnyKeyHeld(),
                   Kelvo::Input::IsAnyKeyDown(), isLetGo, Kelvo::Screen::GetWidth(), Kelvo::Screen::GetHeight());
        for (const Kelvo::Touch& touch : Kelvo::Input::GetTouches()) {
            input +=
                Format("; finger {0} at {1} {2} by {3} {4}, {5}", touch.FingerId, touch.Position.x, touch.Position.y,
                       touch.DeltaPosition.x, touch.DeltaPosition.y, static_cast<int>(touch.Phase));
        }
        return input;
    }

    /// What of the learner's input stays from frame to frame: where the pointer is, whether a key or a button is held,
    /// where the fingers are and the window's shape.
    static std::string InputHeld() {
        const Vector2 at = Kelvo::Input::GetMousePosition();
        std::string held = Format("{0} {1} {2} {3}x{4}", at.x, at.y, Kelvo::Input::IsAnyKeyHeld(),
                                  Kelvo::Screen::GetWidth(), Kelvo::Screen::GetHeight());
        for (const Kelvo::Touch& touch : Kelvo::Input::GetTouches()) {
            held += Format("; finger {0} at {1} {2}", touch.FingerId, touch.Position.x, touch.Position.y);
        }
        return held;
    }

    /// Whether a key, a button or a finger is down: a resumed lab has let go of all, so a lab that went on with one
    /// held, as a press that turns into a long one after 0.3 s, goes on with other input than the resumed lab.
    static bool IsAnythingHeld() { return Kelvo::Input::IsAnyKeyHeld() || !Kelvo::Input::GetTouches().empty(); }

    /// Whether the lab that went on after a save has heard from the event camera since `messages`: the learner's input
    /// acted there, as it came or by what the camera kept of it from before the save, which no save holds.
    static bool HasInputActedSince(uint64_t messages) { return EventCameraMessages::Heard() != messages; }

    /// Whether any of the learner's input came in with this frame, after `held` as the frame before ended: a press or
    /// a let-go, a scroll, a finger that touched, moved or lifted, or what is held or where otherwise.
    static bool CameInWithTheFrame(const std::string& held) {
        bool isLetGo = false;
        for (int button = 0; button < 3; ++button) {
            isLetGo = isLetGo || Kelvo::Input::GetMouseButtonUp(button);
        }
        const auto isMoving = [](const Kelvo::Touch& touch) { return touch.Phase != Kelvo::TouchPhase::Stationary; };
        return isLetGo || Kelvo::Input::IsAnyKeyDown() || Kelvo::Input::GetMouseScrollDelta() != Vector2{0, 0} ||
               std::ranges::any_of(Kelvo::Input::GetTouches(), isMoving) || InputHeld() != held;
    }

    /// At the end of each frame of the learner's play, notes a save that the lab took itself in it, once the disk has
    /// it, and saves the lab that goes on as the step that saved has ended: the comparison of the two labs comes once
    /// the learner's event is over. While one waits, it notes whether the learner's input went on.
    void NoteTheLabsOwnSave() {
        // The input of a frame comes in as the frame begins, before its steps, and the lab acts on it only after them:
        // what came in with the frame that saved is the learner's act after the save, which the resumed lab never saw.
        const std::string heldBefore = std::exchange(_inputHeldAsTheLastFrameEnded, InputHeld());
        if (_isSoakSaving || !ViewModels::Engine::HasDefault()) {
            return;
        }
        if (!_isWatchingOwnSaves) {
            NoteAnOwnSaveAmidAComparison(heldBefore);
            return;
        }
        if (_ownSave) {
            _ownSave->IsLeftAlone =
                _ownSave->IsLeftAlone && InputNow() == _ownSave->Input && !HasInputActedSince(_ownSave->Messages);
            if (_ownSave->IsLeftAlone && _ownSave->AStepLater.empty() && _labSteps == _ownSave->Steps + 1) {
                const Unwatched unwatched{*this};
                _ownSave->AStepLater = Save();
            }
        }
        const std::optional<WrittenSaves::Kept> kept = TheLabsNextOwnSave();
        if (!kept) {
            return;
        }
        ++_ownSaves;
        // A save that comes while an earlier one waits is taken by the resumed lab as it plays in step through it.
        if (_ownSave) {
            ++_ownSavesWithin;
            return;
        }
        // What the event camera said from the save on, in the rest of its step and in the frame's update after it.
        const bool hasInputActed = HasInputActedSince(_messagesAtTheLastSave);
        const Unwatched unwatched{*this};
        const int64_t steps = _labSteps;
        // Nothing of pouring mode is saved: a lab that saved itself amid a pour opens with it ended, and the lab that
        // went on ends it there too, as it does at a save of the soak's own.
        const bool isPouring = GetEngine().GetPouringManager()->IsPouringModeActive();
        const bool wasPouring = _wasPouringAtTheLastSave;
        for (const std::string& running : RunningActions()) {
            ++_ownSavedAmid[running];
        }
        if (isPouring) {
            EndThePourAsAResumeEndsIt();
        }
        _ownSavesAmidAPour += isPouring || wasPouring ? 1 : 0;
        std::string atTheStepsEnd = Save();
        // A pour that the learner ended by a click just before the save ends a frame after the click, after the
        // save's step, in a turn of the view of its own, where the resumed lab ends it as it opens: the two labs
        // part there, and only the opening is compared.
        // Input that came before the save may act after it too, where what the input layer keeps of it is not saved: a
        // key or a button held, or the pointer come to rest, whose tooltip shows 0.3 s later.
        const bool isLeftAlone =
            !CameInWithTheFrame(heldBefore) && !(wasPouring && !isPouring) && !IsAnythingHeld() && !hasInputActed;
        _ownSave = OwnSave{kept->Contents, steps,       std::move(atTheStepsEnd),
                           InputNow(),     isLeftAlone, EventCameraMessages::Heard()};
    }

    /// What a lab that the soak resumed and compares says as it opens, while it has taken no step of its own: the lab
    /// as its save holds it, or as it came to be where the lab that went on had gone on, and the save; how the two
    /// are compared; and why the lab was saved. A save that the lab takes itself then says the same.
    struct Opening {
        std::string Arrived;
        std::string Alone;
        Since Since = Since::Opening;
        std::string Saved;
        std::string Why;
    };
    std::optional<Opening> _opening;
    std::optional<Opening> _openingToCome;

    /// Which of the two labs of a comparison of the soak's own plays, while it plays them: the lab that went on after
    /// the save, or the lab resumed from it while it plays in step with the lab that went on.
    enum class ComparedLab { None, WentOn, ResumedInStep };
    ComparedLab _comparedLab = ComparedLab::None;
    /// The same, for a test's breaker of saves, which the saves' writer calls from its own thread.
    static inline std::atomic<ComparedLab> ComparedLabNow = ComparedLab::None;
    void SetComparedLab(ComparedLab lab) {
        _comparedLab = lab;
        ComparedLabNow = lab;
    }
    /// The steps of its own that the lab that went on had taken at the save of the comparison.
    int64_t _comparedFrom = 0;

    /// A save that the lab that went on took itself while the soak played the labs of a comparison of its own: what it
    /// wrote and after how many steps since the comparison's save; where the lab is resumed from it once the
    /// comparison is over, the lab as that step ended and, where it went on alone, a step later, as the learner's own
    /// saves keep them. None is resumed from one taken amid a pour, whose end the lab that went on must not be made to
    /// take amid the comparison, nor from one taken as the view moved, whose arrival only that lab could tell.
    struct OwnSaveAmid {
        std::string Contents;
        int64_t Steps = 0;
        bool IsResumed = false;
        std::string AtTheStepsEnd;
        bool IsLeftAlone = false;
        std::string Input;
        uint64_t Messages = 0;
        std::string AStepLater;
    };
    /// Those of the comparison under way, and those still to be resumed from.
    std::vector<OwnSaveAmid> _ownSavesOfTheLabThatWentOn;
    std::vector<OwnSaveAmid> _ownSavesToResume;
    /// Whether a history drives the labs of the comparison under way: a lab resumed from one of their own saves is
    /// compared only as it opens, for the history may have acted in the step after it.
    bool _isComparedLabDrivenByHistory = false;
    /// Whether the comparison under way plays the resumed lab in step with the lab that went on, so that the two
    /// labs' own saves at the same step are compared.
    bool _isPairingOwnSaves = false;

    /// From here on the lab's own saves are those of the lab that went on after a save of a comparison, taken after
    /// `stepsAtSaved` steps of its own, until the resumed lab takes its place; once the comparison is over, those
    /// that can be are resumed from.
    auto WatchTheLabThatWentOn(int64_t stepsAtSaved, bool isDrivenByHistory) {
        _ownSavesOfTheLabThatWentOn.clear();
        SetComparedLab(ComparedLab::WentOn);
        _comparedFrom = stepsAtSaved;
        _isComparedLabDrivenByHistory = isDrivenByHistory;
        return Kit::Finally{[this] {
            SetComparedLab(ComparedLab::None);
            _isPairingOwnSaves = false;
            for (OwnSaveAmid& own : _ownSavesOfTheLabThatWentOn) {
                if (own.IsResumed) {
                    _ownSavesToResume.push_back(std::move(own));
                }
            }
            _ownSavesOfTheLabThatWentOn.clear();
        }};
    }

    /// The lab's own saves are saves like any other, whenever they come: one that the lab that went on took while the
    /// soak compared a resume of its own is kept, to be resumed from once the comparison is over, and one that the
    /// resumed lab took in step with it says what the lab that went on wrote at the same step.
    void NoteAnOwnSaveAmidAComparison(const std::string& heldBefore) {
        if (!_ownSavesOfTheLabThatWentOn.empty() && _comparedLab == ComparedLab::WentOn) {
            OwnSaveAmid& last = _ownSavesOfTheLabThatWentOn.back();
            last.IsLeftAlone = last.IsLeftAlone && InputNow() == last.Input && !HasInputActedSince(last.Messages);
            if (last.IsLeftAlone && last.AStepLater.empty() && _labSteps - _comparedFrom == last.Steps + 1) {
                const int64_t stepsAtSave = _stepsAtSave;
                last.AStepLater = Save();
                _stepsAtSave = stepsAtSave;
            }
        }
        const std::optional<WrittenSaves::Kept> kept = TheLabsNextOwnSave();
        if (!kept) {
            return;
        }
        ++_ownSavesAmidComparisons;
        if (_comparedLab == ComparedLab::None && _opening && _labSteps == 0) {
            ++_ownSavesAtOpening;
            const auto& [arrived, alone, since, saved, why] = *_opening;
            const std::string difference = DifferenceOf(arrived, kept->Contents, alone, since, saved);
            EXPECT_EQ(difference, "") << "A lab resumed from a save made " << why
                                      << " saved itself before its first step otherwise than that save says."
                                      << Trail();
            if (!difference.empty()) {
                KeepCompared({{"saved", saved}, {"arrived", arrived}, {"resumed-own", kept->Contents}});
            }
        } else if (_comparedLab == ComparedLab::WentOn) {
            const bool hasInputActed = HasInputActedSince(_messagesAtTheLastSave);
            OwnSaveAmid own{.Contents = kept->Contents, .Steps = _labSteps - _comparedFrom};
            own.IsResumed = !GetEngine().GetPouringManager()->IsPouringModeActive() && !_wasPouringAtTheLastSave &&
                            !Text::Contains(kept->Contents, "<FocusMoves>");
            if (own.IsResumed) {
                own.IsLeftAlone = !_isComparedLabDrivenByHistory && !CameInWithTheFrame(heldBefore) &&
                                  !IsAnythingHeld() && !hasInputActed;
                own.Input = InputNow();
                own.Messages = EventCameraMessages::Heard();
                const int64_t stepsAtSave = _stepsAtSave;
                own.AtTheStepsEnd = Save();
                _stepsAtSave = stepsAtSave;
            }
            _ownSavesOfTheLabThatWentOn.push_back(std::move(own));
        } else if (_comparedLab == ComparedLab::ResumedInStep) {
            const auto same = std::ranges::find(_ownSavesOfTheLabThatWentOn, _labSteps, &OwnSaveAmid::Steps);
            if (same == _ownSavesOfTheLabThatWentOn.end()) {
                ++_ownSavesAmidUnpaired;
                return;
            }
            ++_ownSavesAmidPaired;
            const std::string difference = DifferenceOf(same->Contents, kept->Contents, same->Contents, Since::InStep);
            EXPECT_EQ(difference, "")
                << "A lab resumed and played in step with the lab that went on saved itself after " << _labSteps
                << " steps of its own otherwise than that lab did at that step." << Trail();
            if (!difference.empty()) {
                KeepCompared({{"went-on-own", same->Contents}, {"resumed-own", kept->Contents}});
            }
        }
    }

    /// Resumes the lab from each save that it took itself while the soak compared a resume of its own, and compares
    /// it as it opens, and a step later where the lab that went on was left alone for that step: the learner goes on
    /// from the last of them.
    void ResumeFromTheOwnSavesAmidAComparison(uint64_t index) {
        for (OwnSaveAmid& own : std::exchange(_ownSavesToResume, {})) {
            if (HasFailure() || !ViewModels::Engine::HasDefault() ||
                !Kelvo::FindObjectsOfType<GameEngineReloader>().empty()) {
                return;
            }
            Note(index,
                 Format("resume from the lab's own save after step {0} of a comparison of the soak's own", own.Steps));
            InputFeed::ReleaseAll();
            std::vector<Moment> inStep;
            if (!own.AStepLater.empty()) {
                inStep.push_back(Moment{.Steps = 0, .Saved = own.AtTheStepsEnd, .Next = own.AStepLater});
            }
            const int inStepBefore = _inStep;
            ResumeAndCompare(own.Contents, {.Saved = WithTheSaveThatSavedEnded(own.Contents), .StepsToTakeUp = 1},
                             own.AtTheStepsEnd, "by the lab itself amid a step of a comparison of the soak's own",
                             inStep);
            ++_ownSavesAmidCompared;
            _ownSavesAmidInStep += _inStep - inStepBefore;
        }
    }

    /// Notes how many steps of its own a resumed lab whose view makes again the moves that its save broke into has
    /// taken by the end of the frame in which its view has arrived. The lab opens to the learner only at its next
    /// step, which the lab that went on takes as the frame after the arrival begins, as it takes every step of its
    /// own, whoever is waiting for the lab to open.
    void NoteTheViewsArrival() {
        if (_stepsWhenTheViewArrived || !_options.IsResume || !ViewModels::Engine::HasDefault()) {
            return;
        }
        const auto& focus = *GetEngine().GetFocusManager();
        if (focus.HasResumedSavedMoves() && !focus.IsFocusInProgress()) {
            _stepsWhenTheViewArrived = _labSteps;
        }
    }

    /// Counts the steps that the lab has taken of its own, at the end of each fixed step of the frame loop: the
    /// engine's steps in which its rules and actions went on. Frames are no measure of them: a resumed lab takes none
    /// behind its loader, nor while its hands make again the moves that its save broke into, a frozen lab none, and a
    /// frame that is not one fixed step long takes none or several.
    void CountLabSteps() {
        EventCameraMessages::Listen();
        if (!ViewModels::Engine::HasDefault()) {
            _countedEngine = nullptr;
            _ticks = 0;
            return;
        }
        IEngine& engine = GetEngine();
        if (&engine != _countedEngine) {
            _countedEngine = &engine;
            _ticks = 0;
            engine.EngineFixedUpdate += {Testing::Owner(), [this](double) { ++_ticks; }};
            engine.SaveStarting += {Testing::Owner(), [this] {
                                        _wasPouringAtTheLastSave =
                                            GetEngine().GetPouringManager()->IsPouringModeActive();
                                        _messagesAtTheLastSave = EventCameraMessages::Heard();
                                    }};
        }
        if (engine.IsLabGoingOn()) {
            _labSteps += _ticks;
        }
        _ticks = 0;
    }

    /// Plays the lab until it has taken `steps` steps of its own since it opened, for at most as many frames more
    /// than that as a lab takes to open; gives whether it took just so many.
    bool PlayToStep(int64_t steps) {
        for (int frame = 0; _labSteps < steps && frame < steps + OpeningFrames && ViewModels::Engine::HasDefault();
             ++frame) {
            RunFrames();
        }
        return _labSteps == steps;
    }

    /// Ends the lab as the program does when it ends, and counts what it left alive.
    void Close() {
        Kelvo::Application::NotifyQuit();
        Kelvo::SceneManager::DestroyAll();
        ResetGlobals();
        FreeUnreferencedObjects();
        _leftOver.push_back(GetLiveObjects(_firstSerial).size());
    }

    static void RunFrames(int count = 1) {
        for (int frame = 0; frame < count; ++frame) {
            Kelvo::Loop::RunFrame(FrameLength);
        }
    }

    /// Ways in which the lab that went on after a save and the lab resumed from it may take their steps in other frames
    /// than each other, which a comparison of the two must not take for a difference.
    enum class Drift {
        None,
        /// The resumed lab takes no step in the first few frames that it plays after it has opened, as in those that it
        /// plays behind its loader or while its hands make again the moves that the save broke into.
        ResumedFrozenAtItsStart,
        /// The resumed lab takes no step in the first few frames that it plays on after the last comparison in step.
        ResumedFrozenAsItPlaysOn,
        /// The resumed lab takes a step between its first save and its first comparison, as a save that plays a frame
        /// while it waits for the disk.
        ResumedStepsAtItsStart,
    };
    Drift _drift = Drift::None;

    /// How many frames a drift freezes a lab for, and how many of them are still to come.
    static constexpr int FramesFrozen = 7;
    int _framesToFreeze = 0;
    bool _isFrozenByDrift = false;

    /// Makes the drift `drift` at this point of a comparison, when it is the harness's: a lab frozen for the frames
    /// that it plays next, or a frame played.
    void Drifted(Drift drift) {
        if (_drift != drift || !ViewModels::Engine::HasDefault()) {
            return;
        }
        if (drift == Drift::ResumedStepsAtItsStart) {
            RunFrames();
        } else {
            _framesToFreeze = FramesFrozen;
        }
    }

    /// At the start of each frame, stops the lab's time for the frames that a drift holds it, so that they take no
    /// step, and lets it run again after.
    void FreezeForDrift() {
        if (_framesToFreeze > 0) {
            --_framesToFreeze;
            _isFrozenByDrift = true;
            Kelvo::Time::SetTimeScale(0);
        } else if (std::exchange(_isFrozenByDrift, false)) {
            Kelvo::Time::SetTimeScale(1);
        }
    }
    static void RunSeconds(double seconds) { RunFrames(static_cast<int>(std::lround(seconds / FrameLength))); }
    static bool RunUntil(const std::function<bool()>& condition, double seconds) {
        for (int frame = 0; frame * FrameLength < seconds; ++frame) {
            if (condition()) {
                return true;
            }
            RunFrames();
        }
        return condition();
    }

    static ViewModels::Engine& GetEngine() { return ViewModels::Engine::GetDefault(); }

    /// Opens the lab, from its checkpoint when `isResume`, in a process as fresh as a new one, and lets it run for
    /// `OpeningFrames` in all.
    void Open(bool isResume, bool isStoppedAtStart = false) {
        if (_isOpen) {
            Close();
        }
        _isOpen = true;
        _options.IsResume = isResume;
        _opening = std::exchange(_openingToCome, std::nullopt);
        PrepareProcess();
        Kelvo::Screen::SetSize(_windowShape.first, _windowShape.second);
        ASSERT_EQ(FrameLength, static_cast<double>(Kelvo::Time::GetFixedDeltaTime())) << "A frame is not one step long";
        Kelvo::SceneManager::LoadSceneAsync("MainSceneZurozu");
        int frames = 0;
        while (frames < OpeningFrames && !(ViewModels::Engine::HasDefault() && GetEngine().IsInitialized())) {
            RunFrames();
            ++frames;
        }
        ASSERT_LT(frames, OpeningFrames) << "The lab did not open in " << OpeningFrames << " frames." << Trail();
        _framesToOpen = frames;
        if (!isStoppedAtStart) {
            RunFrames(OpeningFrames - frames);
        }
    }

    /// Puts `saved` where the lab resumes from, once every save that the open lab gave is on disk: the lab saves as
    /// each step ends, and a save still on its way would land over it.
    void WriteCheckpoint(const std::string& saved) const {
        Helpers::Serialization::SaveWriter::Settle();
        File::Write(Checkpoint.string(), saved);
        WrittenSaves::Note(Checkpoint, saved);
    }

    /// Saves the lab as the player does, and gives the document.
    std::string Save() {
        const Unwatched unwatched{*this};
        // The frames that the save plays while the disk takes it write what the soak saved under the same name as the
        // lab's own saves, and are not looked at for them.
        const bool wasSaving = std::exchange(_isSoakSaving, true);
        const Kit::Finally restored{[&] { _isSoakSaving = wasSaving; }};
        std::filesystem::remove(Checkpoint);
        WrittenSaves::Note(Checkpoint, std::nullopt);
        // The lab is written as it is now; the frames that the save may play while the disk takes it come after.
        _stepsAtSave = _labSteps;
        const auto checkpoint = Make<ViewModels::ModelSavingInfo>(GetEngine().GetPathHelper()->GetSimulationPath(""),
                                                                  *GetEngine().GetModel());
        checkpoint->ServerApi = Model::Enums::Api::SaveGame;
        const Kit::Task<> saving = GetEngine().SaveGameRoutine(checkpoint, {});
        // The frames here pass faster than the disk takes a save in: the test waits for it, as a learner would.
        Helpers::Serialization::SaveWriter::Settle();
        EXPECT_TRUE(RunUntil([&] { return saving.IsCompleted(); }, 10)) << Trail();
        EXPECT_TRUE(std::filesystem::exists(Checkpoint)) << Trail();
        ++_saves;
        std::string saved = std::filesystem::exists(Checkpoint) ? File::ReadAllText(Checkpoint.string()) : "";
        if (!saved.empty()) {
            WrittenSaves::Note(Checkpoint, saved);
        }
        Log(saved);
        return saved;
    }

    /// With QUINTOR_SOAK_DIGESTS naming a file, writes there each event and a digest of each save, so that two runs
    /// of one seed can be compared line by line; the saves numbered in QUINTOR_SOAK_KEPT_SAVES ("FROM-TO") are kept
    /// whole beside it. Without a save, writes the event last noted. With `_isLogKept`, keeps the lines in `_log`.
    void Log(const std::optional<std::string>& saved = std::nullopt) {
        static const char* path = std::getenv("QUINTOR_SOAK_DIGESTS");
        const bool isWritten = path && *path;
        if (!isWritten && !_isLogKept) {
            return;
        }
        if (isWritten && !_digests) {
            _digests.reset(std::fopen(path, "w"));
        }
        const std::string independent = saved ? RunIndependentOf(*saved) : "";
        std::array<char, 48> digest{};
        if (saved) {
            std::snprintf(digest.data(), digest.size(), "save %d: %016llx", _saves,
                          static_cast<unsigned long long>(DigestOf(independent)));
        }
        const std::string line = saved ? std::string(digest.data()) : _trail.back();
        if (_isLogKept) {
            _log.push_back(line);
        }
        if (!isWritten) {
            return;
        }
        std::fprintf(_digests.get(), "%s\n", line.c_str());
        const std::string kept = std::getenv("QUINTOR_SOAK_KEPT_SAVES") ? std::getenv("QUINTOR_SOAK_KEPT_SAVES") : "";
        const auto dash = kept.find('-');
        if (saved && dash != std::string::npos && _saves >= std::stoi(kept.substr(0, dash)) &&
            _saves <= std::stoi(kept.substr(dash + 1))) {
            File::Write(std::string(path) + ".save-" + std::to_string(_saves) + ".xml", independent);
        }
    }
    bool _isLogKept = false;
    std::vector<std::string> _log;
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, FileCloser> _digests;

    /// Somewhere the learner might click: on one of the things that take clicks, or anywhere on the screen.
    Vector2 AnyPoint() {
        const int width = Kelvo::Screen::GetWidth();
        const int height = Kelvo::Screen::GetHeight();
        const auto camera = Kelvo::Camera::GetMain();
        if (camera && Chance(0.6)) {
            const auto colliders = Kelvo::FindObjectsOfType<Kelvo::Collider>();
            if (!colliders.empty()) {
                const Vector3 point =
                    camera->WorldToScreenPoint(colliders[Below(colliders.size())]->GetBounds().Center);
                if (point.z > 0 && point.x >= 0 && point.y >= 0 && point.x < width && point.y < height) {
                    return {point.x, point.y};
                }
            }
        }
        return {static_cast<float>(Below(width)), static_cast<float>(Below(height))};
    }

    /// The element that the lab's card asks for next, or nothing.
    static std::string NextOnTheCard() {
        Ptr<ViewModels::Field> next;
        if (const auto fields = ViewModels::Engine::HasDefault() ? GetEngine().GetFields() : nullptr) {
            for (const Ptr<ViewModels::Field> field : *fields) {
                next = field->GetId() == "Next" ? field : next;
            }
        }
        return next ? std::string(ToText(next->GetValue())) : "";
    }

    /// Where the element that the lab's card asks for next shows on the screen, when it shows.
    static std::optional<Vector2> PointOfNext() { return PointOf(NextOnTheCard()); }

    /// Where an element shows on the screen, when it shows.
    static std::optional<Vector2> PointOf(const std::string& id) {
        const Ptr<Object> found = !id.empty() ? GetEngine().GetLookup()->Find(id) : nullptr;
        const auto element = Cast<ViewModels::Viewable>(found);
        const auto view = element ? Cast<Views::ViewableView>(element->GetView()) : nullptr;
        const auto object = view ? view->GetGameObject() : nullptr;
        const auto collider = object ? object->GetComponentInChildren<Kelvo::Collider>() : nullptr;
        const auto camera = Kelvo::Camera::GetMain();
        if (!collider || !camera) {
            return std::nullopt;
        }
        const Vector3 point = camera->WorldToScreenPoint(collider->GetBounds().Center);
        if (point.z <= 0 || point.x < 0 || point.y < 0 || point.x >= static_cast<float>(Kelvo::Screen::GetWidth()) ||
            point.y >= static_cast<float>(Kelvo::Screen::GetHeight())) {
            return std::nullopt;
        }
        return Vector2{point.x, point.y};
    }

    void Step(uint64_t index) {
        if (std::bernoulli_distribution(0.02)(_pinches)) {
            Pinch(index);
            return;
        }
        if (std::bernoulli_distribution(0.01)(_shapes)) {
            Reshape(index);
            return;
        }
        // Now and then the learner does what the card asks, and so gets on in the lab: to its drips, pours and film.
        if (const auto next = std::bernoulli_distribution(0.1)(_guide) ? PointOfNext() : std::nullopt) {
            Note(index, "click at " + Describe(*next) + " as the card asks");
            Click(*next);
            RunFrames(static_cast<int>(Below(10)));
            return;
        }
        const double kind = std::uniform_real_distribution<>(0, 1)(_random);
        if (kind < 0.40) {
            const Vector2 point = AnyPoint();
            Note(index, "click at " + Describe(point));
            Click(point);
            RunFrames(static_cast<int>(Below(10)));
        } else if (kind < 0.55) {
            const Vector2 from = AnyPoint();
            const Vector2 to = AnyPoint();
            const int steps = 2 + static_cast<int>(Below(20));
            Note(index, "drag from " + Describe(from) + " to " + Describe(to) + " in " + std::to_string(steps));
            InputFeed::MoveMouse(from);
            RunFrames(1);
            InputFeed::SetMouseButton(0, true);
            for (int step = 1; step <= steps; ++step) {
                InputFeed::MoveMouse(from + (to - from) * (static_cast<float>(step) / static_cast<float>(steps)));
                RunFrames(1);
            }
            InputFeed::SetMouseButton(0, false);
            RunFrames(1);
        } else if (kind < 0.70) {
            const KeyCode key = Keys[Below(Keys.size())];
            Note(index, "key " + std::string(ToText(Value(key))));
            InputFeed::SetKey(key, true);
            RunFrames(1 + static_cast<int>(Below(3)));
            InputFeed::SetKey(key, false);
            RunFrames(1);
        } else if (kind < 0.80) {
            const Vector2 point = AnyPoint();
            Note(index, "move to " + Describe(point));
            InputFeed::MoveMouse(point);
            RunFrames(1);
        } else if (kind < 0.85) {
            const float notches = static_cast<float>(Below(7)) - 3;
            Note(index, "scroll " + std::to_string(notches));
            InputFeed::Scroll({0, notches});
            RunFrames(1);
        } else if (kind < 0.995) {
            const int frames = 1 + static_cast<int>(Below(Chance(0.1) ? 250 : 25));
            Note(index, "pause for " + std::to_string(frames) + " frames");
            RunFrames(frames);
        } else if (kind < 0.998) {
            Note(index, "save");
            Save();
        } else {
            Note(index, "save, resume, save");
            SaveResumeAndSaveAgain();
        }
    }

    /// Two fingers on the screen, spread apart or brought together a few pixels a frame, as a learner zooms the view in
    /// or out. Now and then the lab is saved, resumed and saved again in the middle of it, with the fingers still down.
    void Pinch(uint64_t index) {
        const auto draw = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(_pinches); };
        const Vector2 middle{static_cast<float>(draw(200, Kelvo::Screen::GetWidth() - 200)),
                             static_cast<float>(draw(200, Kelvo::Screen::GetHeight() - 200))};
        const float from = static_cast<float>(draw(60, 300));
        const float by = static_cast<float>(draw(-16, 16));
        const int steps = draw(2, 20);
        const int savedAt = std::bernoulli_distribution(0.3)(_pinches) ? draw(1, steps) : -1;
        Note(index, Format("pinch at {0} from {1} pixels apart by {2} a frame in {3}{4}", Describe(middle), from, by,
                           steps, savedAt > 0 ? Format(", saved at its frame {0}", savedAt) : ""));
        const auto fingers = [&](int step, Kelvo::TouchPhase phase) {
            const float apart = std::max(10.0f, from + by * static_cast<float>(step));
            InputFeed::SetTouch(0, middle - Vector2{apart / 2, 0}, phase);
            InputFeed::SetTouch(1, middle + Vector2{apart / 2, 0}, phase);
            RunFrames(1);
        };
        fingers(0, Kelvo::TouchPhase::Began);
        for (int step = 1; step < steps; ++step) {
            if (step == savedAt) {
                // The save lets the fingers go, in the lab that goes on as in the resumed one.
                Note(index, "save, resume, save while a pinch");
                CountForced("a pinch", SaveResumeAndSaveAgain("while a pinch"));
                return;
            }
            fingers(step, Kelvo::TouchPhase::Moved);
        }
        fingers(steps, Kelvo::TouchPhase::Ended);
    }

    /// The window's shapes that the learner drags the window to, from a phone's side to a wide screen.
    static constexpr std::array<std::pair<int, int>, 6> WindowShapes = {
        {{1280, 720}, {480, 480}, {600, 480}, {800, 600}, {1024, 768}, {1920, 1080}}};

    /// What the other events leave out: the window dragged to another shape, a press held for seconds, a double click
    /// faster than a frame apart, an arrow held down. Drawn apart from the rest, so that the learner's other events
    /// stay in their order for a seed.
    void Reshape(uint64_t index) {
        const auto draw = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(_shapes); };
        switch (draw(0, 3)) {
        case 0: {
            _windowShape = WindowShapes.at(static_cast<std::size_t>(draw(0, WindowShapes.size() - 1)));
            Note(index, Format("resize to {0}x{1}", _windowShape.first, _windowShape.second));
            Kelvo::Screen::SetSize(_windowShape.first, _windowShape.second);
            RunFrames(1 + draw(0, 5));
            break;
        }
        case 1: {
            const Vector2 point = AnyPoint();
            const int frames = draw(25, 200);
            Note(index, "press at " + Describe(point) + " held for " + std::to_string(frames) + " frames");
            InputFeed::MoveMouse(point);
            RunFrames(1);
            InputFeed::SetMouseButton(0, true);
            RunFrames(frames);
            InputFeed::SetMouseButton(0, false);
            RunFrames(1);
            break;
        }
        case 2: {
            const Vector2 point = AnyPoint();
            Note(index, "double click at " + Describe(point));
            InputFeed::MoveMouse(point);
            RunFrames(1);
            for (int click = 0; click < 2; ++click) {
                InputFeed::SetMouseButton(0, true);
                RunFrames(1);
                InputFeed::SetMouseButton(0, false);
                RunFrames(click == 0 ? draw(0, 1) : 1);
            }
            break;
        }
        default: {
            const KeyCode key = Keys[static_cast<std::size_t>(draw(0, Keys.size() - 1))];
            const int frames = draw(25, 150);
            Note(index, "key " + std::string(ToText(Value(key))) + " held for " + std::to_string(frames) + " frames");
            InputFeed::SetKey(key, true);
            RunFrames(frames);
            InputFeed::SetKey(key, false);
            RunFrames(1);
            break;
        }
        }
    }

    /// A moment of the lab that went on after a save: how many frames after it, how many steps of its own it had taken
    /// since, its save, and what it showed.
    struct Moment {
        int Frame = 0;
        int64_t Steps = 0;
        std::string Saved;
        std::vector<Seen> Picture;
        /// Where the resumed lab is a step behind the lab that went on in some of what runs, as after it took up the
        /// step in which a save was taken, the lab that went on a step later: each line of the resumed lab says what
        /// one of the two says.
        std::string Next;
    };

    /// A resumed lab is the saved one: saved again once it has opened, it says the same, and saved once it has taken as
    /// many steps of its own as the lab left alone took, it says what that lab came to say. A resumed lab plays, even
    /// when the learner had frozen it: a frozen lab is let play for a few frames first, so that what it has left for
    /// its next step, such as a task whose page the learner opened meanwhile, is done in the save too. A lab that a
    /// history drives takes its steps at times of its own once resumed, so there only the resume at its opening is
    /// compared. Gives the save that the resume was compared with, or nothing when none was.
    std::string SaveResumeAndSaveAgain(const std::string& why = "between actions", bool isDrivenByHistory = false) {
        // The lab that saved itself earlier in the learner's event does not go on alone from here.
        const Unwatched unwatched{*this};
        if (_ownSave) {
            _ownSave->IsLeftAlone = false;
        }
        // Choosing the moment plays on, and the learner's last click may have left the lab meanwhile.
        if (!ViewModels::Engine::HasDefault()) {
            return "";
        }
        if (GetEngine().GetPauseManager()->GetState() == Helpers::PauseState::Freeze) {
            GetEngine().GetPauseManager()->SetState(Helpers::PauseState::Play);
            RunFrames(5);
        }
        LetGoBeforeTheSave();
        if (!ViewModels::Engine::HasDefault()) {
            return "";
        }
        const std::string saved = SaveWithoutPendingStep();
        const int64_t stepsAtSaved = _stepsAtSave;
        const auto watched = WatchTheLabThatWentOn(stepsAtSaved, isDrivenByHistory);
        _runningAtTheSave = LabActionsRunning();
        for (const std::string& running : RunningActions()) {
            ++_savedAmid[running];
        }
        InputFeed::ReleaseAll();
        EndThePourAsAResumeEndsIt();
        // A lab saved while its view moves to a new focus makes that move again as it opens, and opens only once the
        // view has arrived, as any lab does: the learner first sees it, and first acts in it, where the lab that was
        // not saved came once its own move ended. That lab, taken there, is what the resumed one must say as it opens.
        // Moves of the view may overlap, and the view is at rest only once each has ended.
        // A hand on its way to what the learner clicked makes its move again as the lab opens, and the lab goes on once
        // the hand has come as far: that lab plays in step with the lab that went on.
        // The history that drives a resumed lab waits behind the view's moves as the lab does, for the lab opens to it
        // only once the view has arrived; the history of the lab that went on waits as long, or it would have gone on
        // by what the arrival took, which no save holds: a wait of its own that it set going before the save.
        HoldHistory(isDrivenByHistory);
        std::string arrived = saved;
        int framesToArrive = 0;
        const auto isMoving = [&] {
            return ViewModels::Engine::HasDefault() &&
                   (GetEngine().GetFocusManager()->IsFocusInProgress() || Text::Contains(arrived, "<FocusMoves>"));
        };
        while (isMoving() && framesToArrive < OpeningFrames) {
            RunFrames(1);
            ++framesToArrive;
            arrived = Save();
        }
        EXPECT_LT(framesToArrive, OpeningFrames) << "The view did not arrive." << Trail();
        const std::optional<int64_t> stepsToArrive = framesToArrive > 0 && Text::Contains(saved, "<FocusMoves>")
                                                         ? std::optional(_stepsAtSave - stepsAtSaved)
                                                         : std::nullopt;
        if (framesToArrive > 0 && ViewModels::Engine::HasDefault()) {
            arrived = SaveWithoutPendingStep(&framesToArrive, true);
        }
        HoldHistory(false);
        const int64_t stepsArrived = _stepsAtSave - stepsAtSaved;
        // A resumed lab plays in step with the lab that went on: from where it was saved, or, when its view moved,
        // from the arrival, whose step both labs share.
        const std::vector<Moment> inStep =
            ViewModels::Engine::HasDefault() ? PlayInStep(stepsAtSaved) : decltype(inStep){};
        const int framesInStep = inStep.empty() ? 0 : inStep.back().Frame;
        RunFrames(OpeningFrames - framesToArrive - framesInStep);
        // The learner's last click may have been on the button that leaves the lab.
        if (!ViewModels::Engine::HasDefault()) {
            return "";
        }
        const std::string alone = Save();
        const int64_t stepsAlone = _stepsAtSave - stepsAtSaved;
        ResumeAndCompareWithOwnSaves(saved, {stepsArrived, arrived}, alone, why, inStep, stepsToArrive);
        // A resume that differed already differs as it plays on too, and has told why.
        if (isDrivenByHistory || !ViewModels::Engine::HasDefault() || HasFailure()) {
            return saved;
        }
        // The resumed lab plays on for as many steps of its own as the lab left alone took, whatever frames each took
        // them in.
        Drifted(Drift::ResumedFrozenAsItPlaysOn);
        const bool isAtStep = PlayToStep(stepsAlone);
        EXPECT_TRUE(isAtStep) << "The resumed lab took " << _labSteps << " steps of its own where the lab "
                              << "left alone took " << stepsAlone << "." << Trail();
        if (!ViewModels::Engine::HasDefault()) {
            return saved;
        }
        const std::string resumed = Save();
        // A lab that has played in step with the lab that went on has now taken as many steps of its own as the lab
        // left alone, and says what that lab says; one that could not, as one whose view moved at the save, may have
        // come anywhere on the way there.
        const std::string playedOn = _wasLastInStep ? DifferenceOf(alone, resumed, alone, Since::InStep)
                                                    : DifferenceOf(saved, resumed, alone, Since::Playing);
        EXPECT_EQ(playedOn, "") << "Resumed and played on"
                                << (_wasLastInStep ? " in step with the lab left alone." : ".") << Trail();
        if (!isAtStep || !playedOn.empty()) {
            KeepCompared({{"saved", saved}, {"arrived", arrived}, {"went-on", alone}, {"resumed", resumed}});
        }
        return saved;
    }

    /// No save holds a press under way, nor input that the lab has not yet taken: a resumed lab never sees the button
    /// that was down at the save, nor a release put in for the frame after it, while the lab that went on would take
    /// that release as a click, as after a double click whose second press waited a frame behind the first release.
    /// So the learner lets go of the buttons and keys, and what it put in comes through, before the soak saves: the
    /// release then counts in both labs. Fingers stay down, as the save in a pinch lets them go in both labs alike.
    static void LetGoBeforeTheSave() {
        if (!ViewModels::Engine::HasDefault() || Kelvo::Input::GetTouchCount() > 0 ||
            !(Kelvo::Input::IsAnyKeyHeld() || InputFeed::IsPending())) {
            return;
        }
        InputFeed::ReleaseAll();
        for (int frame = 0; frame < 5 && InputFeed::IsPending() && ViewModels::Engine::HasDefault(); ++frame) {
            RunFrames(1);
        }
    }

    /// Nothing of pouring mode is saved: a lab saved while the learner pours opens with what had been poured, pours no
    /// more, and holds its source upright, its view turning on only as the save held it. The lab that went on ends
    /// its pour at the save in the same way, wherever the hand was in it (on its way over the target, ready, or while
    /// liquid flows), so that it is the lab that the resumed one must be: what had been poured, the hands, the tasks
    /// and all else about the two are then compared as at any other moment: the hand of the lab that went on sets out
    /// back to where the save says the resumed hand rests. A hand on its way back from a pour that has ended is a
    /// hand's move like any other.
    static void EndThePourAsAResumeEndsIt() {
        Interfaces::IPouringManager& pouring = *GetEngine().GetPouringManager();
        const Ptr<ViewModels::Player> player = GetEngine().GetPlayer();
        if (!pouring.IsPouringModeActive() || !player) {
            return;
        }
        using Turn = ViewModels::Player::ViewTurn;
        const std::optional<Turn> saved = player->TurnUnderWay.AskLast(std::nullopt);
        pouring.ExitPouringMode();
        pouring.SetTilt(0);
        // The view of a lab whose pour ends looks at the target again; the resumed lab's goes on with the turn that
        // the save held, or stays.
        if (const std::optional<Turn> looking = player->TurnUnderWay.AskLast(std::nullopt)) {
            player->OnTakeUpTurn(saved ? *saved
                                       : Turn{.From = looking->From,
                                              .To = looking->From,
                                              .Duration = looking->Duration,
                                              .Seconds = looking->Duration});
        }
    }

    /// A save as the player makes it. A step that is due at the save, as a task whose condition has just come true,
    /// is the resumed lab's first, which its save before any step cannot tell from one that the resume made up: the
    /// save is taken once the lab has taken it. A resume at such a moment has a test of its own. As the view arrives,
    /// a list that waited for it takes its next action at its next step, which a resumed lab takes as its list goes on
    /// at the arrival: with `isArrival`, that step too is taken. Counts the frames that it plays in `frames`.
    std::string SaveWithoutPendingStep(int* frames = nullptr, bool isArrival = false) {
        std::string saved = Save();
        const auto isDue = [&] {
            return HasPendingStep(saved) || HasArrivalDue(saved) || (isArrival && HasListBetweenActions(saved));
        };
        for (int frame = 0; frame < 5 && isDue(); ++frame) {
            RunFrames(1);
            if (frames) {
                ++*frames;
            }
            saved = Save();
        }
        return saved;
    }

    /// Whether a wait in `saved` runs: an element `<Wait ...>` whose attributes say `IsRunning="true"`.
    static bool HoldsARunningWait(const std::string& saved) {
        for (std::size_t tag = saved.find("<Wait "); tag != std::string::npos; tag = saved.find("<Wait ", tag + 1)) {
            const std::size_t running = saved.find(R"(IsRunning="true")", tag);
            if (running != std::string::npos && saved.find('>', tag) > running) {
                return true;
            }
        }
        return false;
    }

    /// Counts a resume from inside `running` where the save that it was compared with holds it: a wait or a pour that
    /// ended while the save waited for a step that was due is not one, nor an action of the lab's that did.
    void CountForced(const std::string& running, const std::string& saved) {
        static const std::map<std::string, std::string> holds = {
            {"a pour", R"(IsPouringMode="true")"},
            {"the fade before a media", "MediaUnderWayFadeSeconds="},
            {"a move of the view", "<FocusMoves>"}};
        const auto held = holds.find(running);
        const auto isRunningIn = [&](const std::string& id) {
            const std::size_t at = saved.find(R"( Id=")" + id + '"');
            const std::size_t running = saved.find(R"( IsRunning="true")", at);
            return at != std::string::npos && running < saved.find('>', at);
        };
        const auto action = _runningAtTheSave.find(running);
        if (!saved.empty() &&
            (running == "a wait" ? HoldsARunningWait(saved)
             : running.starts_with(ActionKind)
                 ? action != _runningAtTheSave.end() && std::ranges::any_of(action->second, isRunningIn)
                 : held == holds.end() || saved.find(held->second) != std::string::npos)) {
            ++_forced[running];
            _forcedInStep[running] += _wasLastInStep ? 1 : 0;
        }
    }

    /// The moments after a save at which the lab that went on is saved again, to be compared with the resumed lab at
    /// the same step of its play: the first step, one a little later, and, when a wait of the lab's runs, the last step
    /// before it ends and the step in which it ends, where its list goes on; when a hand moves, the step at which it
    /// comes to rest, by which it has done what it went to do. A resumed wait that waits too long or too little, or a
    /// list or a state group that came back elsewhere, then shows as a list at another action, and a move of a hand
    /// that the resume lost as an element or contents elsewhere. The history of a walkthrough is held meanwhile, so
    /// that in both labs only the lab itself goes on.
    std::vector<Moment> PlayInStep(int64_t stepsAtSaved) {
        std::set<int> moments = {1, 10, SettledFrames};
        if (const auto wait = LabWait()) {
            const int ends = static_cast<int>(std::ceil(wait->GetRemainingDuration() / FrameLength - 1e-6));
            if (ends >= 1 && ends <= MostFramesInStep) {
                moments.insert({std::max(1, ends - 1), ends});
            }
        }
        bool isHandToRest = IsAnyHandBusy();
        // A resumed lab shows on the film that the save broke into, and the fades of the camera before and after it,
        // from where they were; it asks again the quiz that was asked, its answers shuffled anew: what the learner
        // sees is compared only after a save that held none.
        const bool isPictured = !IsQuizAsked();
        std::vector<Moment> saves;
        HoldHistory(true);
        // The last save marks how far the lab that went on has played.
        for (int played = 1; played <= MostFramesInStep && (played <= *moments.rbegin() || isHandToRest); ++played) {
            RunFrames(1);
            if (!ViewModels::Engine::HasDefault()) {
                break;
            }
            const bool isAtRest = isHandToRest && !IsAnyHandBusy();
            isHandToRest = isHandToRest && !isAtRest && played < MostFramesInStep;
            if (moments.contains(played) || isAtRest || (played > *moments.rbegin() && !isHandToRest)) {
                // What the learner sees is taken before the save, which may play a frame while it waits for the disk.
                std::vector<Seen> picture =
                    isPictured && played >= SettledFrames && !IsQuizAsked() ? PictureOfTheLab() : std::vector<Seen>{};
                std::string saved = Save();
                saves.push_back({played, _stepsAtSave - stepsAtSaved, std::move(saved), std::move(picture)});
            }
        }
        HoldHistory(false);
        return saves;
    }

    /// How many frames a resumed lab takes to come to where the learner sees it as the saved lab showed it: its opening
    /// moves, as the tablet rising again to where the learner had raised it, have ended. From then on what the learner
    /// sees of the two labs in step is compared too.
    static constexpr int SettledFrames = 50;

    /// How many frames after a save the resumed lab is compared step for step with the lab that went on, at most.
    static constexpr int MostFramesInStep = 100;

    /// Holds or lets go the history that drives a walkthrough, where there is one.
    static void HoldHistory(bool isHeld) {
        if (!ViewModels::Engine::HasDefault()) {
            return;
        }
        if (const auto runner = Cast<ViewModels::Actions::PlayHistoryActionRunner>(
                GetEngine().GetAsyncManager()->GetPlayHistoryActionRunner())) {
            runner->SetIsPaused(isHeld);
        }
    }

    /// The lab that went on, saved once its view had arrived, and how many steps of its own it had taken since the
    /// save by then.
    struct Arrival {
        int64_t Steps = 0;
        std::string Saved;
        /// The steps of its own in which a lab resumed from a save that it took itself amid a step takes up the rest
        /// of that step: each later moment of the lab that went on is compared with the resumed lab that many steps
        /// later. Such a lab may have taken up some of that step as it opens, as a quest that opens the mission after
        /// one whose last task the step completed: each line of it then says what the save says, or what the lab that
        /// went on said as that step ended.
        int64_t StepsToTakeUp = 0;
    };

    /// Resumes `saved` and compares it in `ResumeAndCompare`, where the resumed lab's own saves in step are compared
    /// with those of the lab that went on. A lab that takes up the rest of the step that it was saved in is a step
    /// ahead of the lab that went on in some of what runs, which only a save of that lab a step later tells: there
    /// its own saves are not compared.
    void ResumeAndCompareWithOwnSaves(const std::string& saved, const Arrival& arrival, const std::string& alone,
                                      const std::string& why, const std::vector<Moment>& inStep = {},
                                      std::optional<int64_t> stepsToArrive = std::nullopt) {
        SetComparedLab(ComparedLab::None);
        _isPairingOwnSaves = arrival.StepsToTakeUp == 0;
        ResumeAndCompare(saved, arrival, alone, why, inStep, stepsToArrive);
        _isPairingOwnSaves = false;
        if (!_wasLastInStep) {
            SetComparedLab(ComparedLab::None);
        }
    }

    /// Resumes the lab from `saved`, and saves it again as soon as it has opened, before it has taken a step of its
    /// own: whatever ran when it was saved, it says what `arrived` says, the saved lab once its view had arrived. A lab
    /// resumed inside a move of the view goes on as its view arrives, and opens at its next step: where it opened
    /// later than `arrived` was saved, it says what the lab that went on said at that step of its own, among `inStep`.
    /// Then it plays on, and at each of the moments of `inStep` it says what the lab that went on said once it has
    /// taken as many steps of its own since the save.
    void ResumeAndCompare(const std::string& saved, const Arrival& arrival, const std::string& alone,
                          const std::string& why, const std::vector<Moment>& inStep = {},
                          std::optional<int64_t> stepsToArrive = std::nullopt) {
        WriteCheckpoint(saved);
        _openingToCome = Opening{
            arrival.Saved, alone,
            arrival.StepsToTakeUp > 0 ? Since::InStep : (arrival.Saved == saved ? Since::Opening : Since::Arrival),
            saved, why};
        _wasLastInStep = false;
        const std::size_t errorsBefore = _errors.size();
        Open(true, true);
        if (!(ViewModels::Engine::HasDefault() && GetEngine().IsInitialized()) || _errors.size() > errorsBefore) {
            KeepUnstartedResume(saved, why);
            return;
        }
        // A hand that was on its way makes its move again, and the lab takes its first step once the hand has come as
        // far; a list that waited for the view takes up its arrival at the first step.
        WaitForTheHandsToComeAsFar();
        std::string started = Save();
        int frames = 0;
        for (; frames < 5 && HasArrivalDue(started); ++frames) {
            RunFrames(1);
            started = Save();
        }
        ++_resumes;
        const auto sameStep = std::ranges::find(inStep, _labSteps, &Moment::Steps);
        const std::string& arrived =
            _labSteps > arrival.Steps && sameStep != inStep.end() ? sameStep->Saved : arrival.Saved;
        const std::string opened = DifferenceOf(
            arrived, started, alone,
            arrival.StepsToTakeUp > 0 ? Since::InStep : (arrival.Saved == saved ? Since::Opening : Since::Arrival),
            saved);
        EXPECT_EQ(opened, "") << "Resumed from a save made " << why << "." << Trail();
        // A resumed lab whose view makes a move again goes on once the view is as far as at the save, and its view
        // arrives in the step of its own in which the view of the lab that went on arrived.
        EXPECT_TRUE(!stepsToArrive || _stepsWhenTheViewArrived == stepsToArrive)
            << "Resumed from a save made " << why << ", the lab's view arrived after "
            << (_stepsWhenTheViewArrived ? std::to_string(*_stepsWhenTheViewArrived) : "no") << " steps of its own, "
            << "where the view of the lab that went on arrived after " << stepsToArrive.value_or(0) << "." << Trail();
        if (!opened.empty()) {
            KeepCompared({{"saved", saved}, {"arrived", arrived}, {"went-on", alone}, {"resumed", started}});
        }
        if (frames > 0 || inStep.empty() || HasFailure()) {
            return;
        }
        HoldHistory(true);
        if (_isPairingOwnSaves) {
            SetComparedLab(ComparedLab::ResumedInStep);
        }
        Drifted(Drift::ResumedStepsAtItsStart);
        Drifted(Drift::ResumedFrozenAtItsStart);
        for (const auto& [moment, steps, wentOn, seen, next] : inStep) {
            // Each lab is compared once it has taken as many steps of its own as the other since the save.
            const bool isAtStep = PlayToStep(steps + arrival.StepsToTakeUp);
            if (!ViewModels::Engine::HasDefault()) {
                break;
            }
            EXPECT_TRUE(isAtStep) << "Resumed from a save made " << why << ", the lab took " << _labSteps
                                  << " steps of its own where the lab that went on took " << steps << " in " << moment
                                  << " frames, and it takes " << arrival.StepsToTakeUp << " more." << Trail();
            const std::string onScreen = !seen.empty() ? DifferenceOfPictures(seen, PictureOfTheLab()) : "";
            const auto& media = *GetEngine().GetMediaCenter();
            _picturedInFilm += !seen.empty() && (media.IsShowMedia() || media.IsCameraFading() ||
                                                 Kelvo::FindObjectOfType<Components::CameraFade>())
                                   ? 1
                                   : 0;
            const std::string resumed = Save();
            const std::string difference = DifferenceOf(wentOn, resumed, next.empty() ? wentOn : next, Since::InStep);
            EXPECT_EQ(difference, "") << "Resumed from a save made " << why << ", and played for " << moment
                                      << " frames in step with the lab that went on." << Trail();
            EXPECT_EQ(onScreen, "") << "Resumed from a save made " << why << ", and played for " << moment
                                    << " frames in step with the lab that went on, the lab looks otherwise (- the lab "
                                       "that went on, + the resumed lab)."
                                    << Trail();
            if (!isAtStep || !difference.empty() || !onScreen.empty()) {
                KeepCompared(
                    {{"saved", saved}, {"went-on", wentOn}, {"resumed", resumed}, {"went-on-a-step-later", next}});
                break;
            }
        }
        HoldHistory(false);
        ++_inStep;
        _wasLastInStep = true;
    }

    /// Plays the frames in which the hands of a resumed lab make again the moves that its save broke into, up to the
    /// frame before the lab's first step of its own, which is the first that the lab that went on took after the save.
    void WaitForTheHandsToComeAsFar() {
        const auto isRemaking = [] {
            const auto player = ViewModels::Engine::HasDefault() ? GetEngine().GetPlayer() : nullptr;
            return player && player->IsRemakingSavedMoves();
        };
        EXPECT_TRUE(RunUntil([&] { return !isRemaking(); }, 10)) << "The hands did not come as far." << Trail();
    }

    /// A save that a lab could not be resumed from is a lab lost, and it seldom comes again with its seed: the lab is
    /// kept with that save as its checkpoint, where the program can resume it again (`quintor FOLDER --resume`).
    /// QUINTOR_SOAK_KEPT names the folder that holds such labs; without it they go beside the build's own logs.
    void KeepUnstartedResume(const std::string& saved, const std::string& why) {
        const char* keptRoot = std::getenv("QUINTOR_SOAK_KEPT");
        const std::filesystem::path kept =
            std::filesystem::path(keptRoot && *keptRoot ? keptRoot : QUINTOR_BUILD_DIR "/soak-kept") /
            ("seed-" + std::to_string(_seed) + "-resume-" + std::to_string(_resumes + 1));
        std::filesystem::remove_all(kept);
        std::filesystem::create_directories(kept.parent_path());
        std::filesystem::copy(Lab, kept, std::filesystem::copy_options::recursive);
        File::Write((kept / Checkpoint.filename()).string(), saved);
        std::fprintf(stderr, "The save that could not be resumed is kept in %s\n", kept.string().c_str());
        ADD_FAILURE() << "The lab could not be resumed from a save made " << why
                      << ". The lab and that save are kept: quintor " << kept.string() << " --resume" << Trail();
    }

    /// The saves of a comparison that failed, kept beside the build's logs (or in QUINTOR_SOAK_KEPT), so that they can
    /// be read line by line and the saved one resumed.
    void KeepCompared(const std::map<std::string, std::string>& saves) const {
        const char* keptRoot = std::getenv("QUINTOR_SOAK_KEPT");
        const std::filesystem::path kept =
            std::filesystem::path(keptRoot && *keptRoot ? keptRoot : QUINTOR_BUILD_DIR "/soak-kept") /
            ("seed-" + std::to_string(_seed) + "-compared-" + std::to_string(_resumes));
        std::filesystem::remove_all(kept);
        std::filesystem::create_directories(kept);
        for (const auto& [name, text] : saves) {
            File::Write((kept / (name + ".xml")).string(), text);
        }
        std::fprintf(stderr, "The saves compared are kept in %s\n", kept.string().c_str());
    }

    /// The restless learner seldom gets as far as the lab's drips, pours and film: the lab's walkthrough takes it
    /// there, and at the first moment of each kind that it comes to (a wait, a pour, a move of the view, a hand's move,
    /// the film) the lab is saved, resumed, and saved again. The walkthrough goes on from each resume, as it does for a
    /// replay resumed from a checkpoint; the learner goes on from the film, in a lab that no history drives. A history
    /// cannot drag, so the walkthrough empties the beaker by a click; here the beaker pours as the learner pours it, by
    /// real drags, and where the history's click only ends the pour the learner clicks again what the card asks for.
    /// With `isQuitDrawn`, the learner may quit amid a wait or a pour, and goes on from what that quit left on disk.
    /// The walkthrough stops at `until`, the film or the fade of the camera before it.
    void FollowTheWalkthrough(uint64_t index, bool isQuitDrawn = false, const std::string& until = "a media") {
        Note(index, "the walkthrough, up to the film");
        const std::string walkthrough = File::ReadAllText(QUINTOR_SOURCE_DIR "/samples/titration/walkthrough.xml");
        const std::regex clickPour{R"re(\n *<Setter Id="ReturnBeaker1"[^\n]*)re"};
        ASSERT_TRUE(std::regex_search(walkthrough, clickPour))
            << "The walkthrough no longer empties the beaker by a click";
        _options.ReplayFile = (Testing::TempFolder() / "soak-walkthrough.xml").string();
        File::Write(_options.ReplayFile, std::regex_replace(walkthrough, clickPour, ""));
        InputFeed::ReleaseAll();
        std::filesystem::remove(Checkpoint);
        // The walkthrough's steps save, amid what runs, from its first on: each of those saves is resumed and compared
        // as it comes.
        WatchOwnSaves(true);
        Open(false);
        std::set<std::string> reached;
        std::string task;
        std::string pourTask;
        std::map<std::string, int> tries;
        std::map<std::string, bool> isHeld;
        bool wasInWait = false;
        int waitsSavedInside = 0;
        std::optional<std::pair<std::string, std::optional<WrittenSaves::Kept>>> quit;
        int stillFrames = 0;
        const bool isAtFilm = RunUntil(
            [&] {
                if (!ViewModels::Engine::HasDefault()) {
                    return HasFailure();
                }
                if (_ownSave) {
                    ResumeFromTheLabsOwnSave(index, true);
                    ResumeFromTheOwnSavesAmidAComparison(index);
                    wasInWait = false;
                    if (HasFailure() || !ViewModels::Engine::HasDefault()) {
                        return true;
                    }
                }
                // A kind whose save no longer held it is tried again, a few times. The first waits that it comes to
                // are each saved inside, at any of their steps.
                const bool isNewWait = LabWait() && !wasInWait;
                wasInWait = LabWait() != nullptr;
                const std::string running = isNewWait && waitsSavedInside < WaitsSavedInside
                                                ? ChooseWhatToSaveInside(index, true)
                                                : RunningAction();
                const bool isWaitSaved = running == "a wait" && isNewWait && waitsSavedInside++ < WaitsSavedInside;
                if (!running.empty() &&
                    (isWaitSaved || ((reached.insert(running).second || !isHeld[running]) && tries[running]++ < 3))) {
                    reached.insert(running);
                    Note(index, "save, resume, save while " + running + " in the walkthrough");
                    const int before = _forced[running];
                    CountForced(running, SaveResumeAndSaveAgain("while " + running + " in the walkthrough", true));
                    isHeld[running] = _forced[running] > before;
                    ResumeFromTheOwnSavesAmidAComparison(index);
                    // The resumed lab has played in step to the end of the wait that it was saved in, and a wait
                    // that runs now is another, or another run of it.
                    wasInWait = false;
                }
                // A quit amid a wait or a pour, once each has been saved inside: what it leaves on disk is resumed
                // once the walkthrough has come to the film, which a history drives up to there.
                if (isQuitDrawn && !quit && (running == "a wait" || running == "a pour") && reached.contains(running) &&
                    ViewModels::Engine::HasDefault() && std::bernoulli_distribution(0.05)(_quits)) {
                    Note(index, "quit amid " + running + " in the walkthrough");
                    quit = {running, WhatAQuitLeaves(running, true)};
                }
                const std::string open = ViewModels::Engine::HasDefault() ? OpenTask() : "";
                if (open.empty() || !GetEngine().GetPouringManager()->IsPouringModeActive()) {
                    pourTask.clear();
                } else if (pourTask.empty() || pourTask == open) {
                    pourTask = open;
                    Note(index, "pour by a drag in the walkthrough");
                    DragLeft(300);
                } else {
                    // The pour has done its task, and a plain click on what the card asks for next ends it, where a
                    // click of the history that came during a drag may have been lost.
                    const Vector2 point =
                        PointOfNext().value_or(Vector2{static_cast<float>(Kelvo::Screen::GetWidth()) / 2,
                                                       static_cast<float>(Kelvo::Screen::GetHeight()) / 2});
                    Note(index, "click at " + Describe(point) + " to end the pour, in the walkthrough");
                    Click(point);
                }
                stillFrames = open == task && !IsAnyHandBusy() ? stillFrames + 1 : 0;
                task = open;
                if (stillFrames > 200) {
                    if (const auto next = PointOfNext()) {
                        Note(index, "click at " + Describe(*next) + " as the card asks, in the walkthrough");
                        Click(*next);
                    }
                    stillFrames = 0;
                }
                return reached.contains(until) || HasFailure();
            },
            WalkthroughSeconds);
        WatchOwnSaves(false);
        _ownSave.reset();
        _options.ReplayFile.clear();
        if (quit && !HasFailure()) {
            Note(index, "resume from what the quit amid " + quit->first + " in the walkthrough left on disk");
            ResumeFromWhatAQuitLeft(quit->second, quit->first);
        }
        std::cout << "The walkthrough came to:";
        for (const std::string& running : reached) {
            std::cout << " " << running << ";";
        }
        std::cout << "\n";
        EXPECT_TRUE(isAtFilm) << "The walkthrough did not come to the film; it came to:"
                              << testing::PrintToString(reached) << Trail();
        if (ViewModels::Engine::HasDefault()) {
            Save();
            Open(true);
        }
    }

    /// Holds the button in the middle of the screen and moves the mouse to the left, as the learner pours.
    static void DragLeft(float distance) {
        const Vector2 start{static_cast<float>(Kelvo::Screen::GetWidth()) / 2,
                            static_cast<float>(Kelvo::Screen::GetHeight()) / 2};
        InputFeed::MoveMouse(start);
        RunFrames(2);
        InputFeed::SetMouseButton(0, true);
        for (int step = 1; step <= 20; ++step) {
            InputFeed::MoveMouse(start - Vector2{distance * static_cast<float>(step) / 20, 0});
            RunFrames(2);
        }
        InputFeed::SetMouseButton(0, false);
        RunFrames(1);
    }

    /// A click that the learner aims: the pointer comes to the point even where it rests there already, since what
    /// came up under a resting pointer takes no click.
    static void AimedClick(Vector2 point) {
        InputFeed::MoveMouse(point + Vector2{1, 0});
        RunFrames(1);
        Click(point);
    }

    static void Click(Vector2 point) {
        InputFeed::MoveMouse(point);
        RunFrames(1);
        InputFeed::SetMouseButton(0, true);
        RunFrames(1);
        InputFeed::SetMouseButton(0, false);
        RunFrames(1);
    }

    /// The task that the learner has open, or nothing.
    static std::string OpenTask() {
        const Value open =
            GetEngine()
                .GetMarkupExtensionFactory()
                ->CreateBindingFromPath(&GetEngine(), "ActiveQuest.Missions.AvailableList.0.Tasks.AvailableList.0.Id")
                ->GetValue();
        return open.IsNull() ? "" : ToText(open);
    }

    /// The tablet's button leaves the lab, over the frames that tearing it down takes; the learner comes back to it
    /// from its checkpoint, when there is one. What follows finds the lab there or gone, never on its way out.
    void ComeBackIfLeft(uint64_t index) {
        const auto isLeaving = [] { return !Kelvo::FindObjectsOfType<GameEngineReloader>().empty(); };
        if (isLeaving()) {
            Note(index, "leaving the lab");
            EXPECT_TRUE(RunUntil([&] { return !isLeaving(); }, 10)) << "The lab did not go." << Trail();
        }
        if (!ViewModels::Engine::HasDefault()) {
            Note(index, "left the lab");
            InputFeed::ReleaseAll();
            Open(std::filesystem::exists(Checkpoint));
            ASSERT_FALSE(HasFailure());
            ++_returns;
        }
    }

    /// One event of the learner's, and the checks and resumes that come after it.
    void PlayEvent(uint64_t index, uint64_t events) {
        const bool isStillAndFrozen = !IsPlaying() && !IsAnyHandBusy();
        WatchOwnSaves(true);
        Step(index);
        WatchOwnSaves(false);
        EXPECT_FALSE(isStillAndFrozen && !IsPlaying() && IsAnyHandBusy())
            << "A hand began to move in a lab that is not playing, at event " << index << Trail();
        if (_ownSave) {
            ResumeFromTheLabsOwnSave(index);
        }
        ComeBackIfLeft(index);
        if (HasFatalFailure()) {
            return;
        }
        if (ViewModels::Engine::HasDefault()) {
            for (const std::string& running : RunningActions()) {
                ++_runningAfter[running];
            }
        }
        if (index >= _nextForced && ViewModels::Engine::HasDefault()) {
            const std::string running = ChooseWhatToSaveInside(index);
            if (!running.empty() && std::bernoulli_distribution(0.25)(_quits)) {
                QuitAmid(index, running);
                _nextForced = index + 300;
            } else if (!running.empty()) {
                Note(index, "save, resume, save while " + running);
                CountForced(running, SaveResumeAndSaveAgain("while " + running));
                _nextForced = index + 300;
            }
        }
        if (IsWalkthroughAt(index, events)) {
            FollowTheWalkthrough(index, true);
            ASSERT_FALSE(HasFailure());
        }
        if (index % 500 == 499) {
            ExpectHandsAtRest(index);
        }
        if (index % 2000 == 1999 || index + 1 == events) {
            SaveResumeAndSaveAgain();
        }
        ResumeFromTheOwnSavesAmidAComparison(index);
        ComeBackIfLeft(index);
    }

    /// A save that the lab took itself is a save like any other: the lab resumed from it, and saved again as it opens,
    /// says what it says. Where the learner has left the lab that went on alone since, the soak lets it play on alone,
    /// saving it at the moments of a comparison in step, and the resumed lab, which takes up the rest of the step that
    /// saved in a step of its own, plays in step with it to each of them. A history that drives the lab may have acted
    /// in the frame of the save after it, as the learner may have: there only the resume as it opens is compared.
    void ResumeFromTheLabsOwnSave(uint64_t index, bool isDrivenByHistory = false) {
        const Unwatched unwatched{*this};
        OwnSave own = *std::exchange(_ownSave, std::nullopt);
        const bool isGone =
            !ViewModels::Engine::HasDefault() || !Kelvo::FindObjectsOfType<GameEngineReloader>().empty();
        if (isGone) {
            return;
        }
        // A lab saved as its view moved makes those moves again as it opens, and opens where the view arrives, which
        // only the lab that went on could tell, and the learner may have acted in it since: the resumed lab must open,
        // and the resumes at such saves are compared where the soak saves between two steps itself.
        if (Text::Contains(own.Contents, "<FocusMoves>")) {
            ++_ownSavesAsTheViewMoved;
            WriteCheckpoint(own.Contents);
            const std::size_t errorsBefore = _errors.size();
            Open(true);
            if (!(ViewModels::Engine::HasDefault() && GetEngine().IsInitialized()) || _errors.size() > errorsBefore) {
                KeepUnstartedResume(own.Contents, "by the lab itself as its view moved");
            }
            return;
        }
        const bool isLeftAlone = own.IsLeftAlone && !isDrivenByHistory && !InputFeed::IsPending() &&
                                 InputNow() == own.Input && !HasInputActedSince(own.Messages) && IsPlaying();
        Note(index, Format("resume from the lab's own save after its step {0}{1}", own.Steps,
                           isLeftAlone ? ", in step with the lab that went on alone" : ""));
        // Only the lab goes on meanwhile, not the history of a walkthrough.
        HoldHistory(true);
        if (isLeftAlone && own.AStepLater.empty() && _labSteps == own.Steps) {
            RunFrames(1);
            own.AStepLater = _labSteps == own.Steps + 1 && !HasInputActedSince(own.Messages) ? Save() : "";
        }
        std::vector<Moment> inStep;
        const auto watched = WatchTheLabThatWentOn(own.Steps, isDrivenByHistory);
        if (isLeftAlone && !own.AStepLater.empty()) {
            inStep = PlayOnAloneInPairs(own.Steps, own.Messages);
            inStep.insert(inStep.begin(), Moment{.Steps = 0, .Saved = own.AtTheStepsEnd, .Next = own.AStepLater});
        }
        HoldHistory(false);
        if (!ViewModels::Engine::HasDefault()) {
            return;
        }
        InputFeed::ReleaseAll();
        const int inStepBefore = _inStep;
        const std::string opens = WithTheSaveThatSavedEnded(own.Contents);
        ResumeAndCompareWithOwnSaves(own.Contents, {.Saved = opens, .StepsToTakeUp = 1}, own.AtTheStepsEnd,
                                     "by the lab itself amid a step", inStep);
        ++_ownSavesCompared;
        _ownSavesInStep += _inStep - inStepBefore;
    }

    /// Plays the lab that went on alone after a save that it took itself amid a step, and saves it at the moments of
    /// a comparison in step, each with the step after it: a resumed lab takes the rest of that step up in a step of its
    /// own, in which it steps on what had already taken the step at the save, as the hands and the waits, and it is
    /// then a step ahead of the lab that went on in those and as far as it in the rest. The moments are counted in
    /// steps of its own since the step that saved; those that the learner's event has played past are not taken, nor
    /// those from the frame on in which the event camera spoke beyond `messages`, which the learner's input made.
    std::vector<Moment> PlayOnAloneInPairs(int64_t stepsAtSaved, uint64_t messages) {
        std::set<int64_t> moments = {1, 10, SettledFrames, MostFramesInStep - 1};
        if (const auto wait = LabWait()) {
            const auto ends = static_cast<int64_t>(std::ceil(wait->GetRemainingDuration() / FrameLength - 1e-6)) +
                              _labSteps - stepsAtSaved;
            moments.insert({ends - 1, ends});
        }
        std::vector<Moment> pairs;
        std::optional<Moment> before;
        for (int played = 1; played <= MostFramesInStep && ViewModels::Engine::HasDefault(); ++played) {
            const int64_t steps = _labSteps - stepsAtSaved;
            if (steps > *moments.rbegin()) {
                break;
            }
            RunFrames(1);
            const int64_t now = _labSteps - stepsAtSaved;
            // From a frame in which the learner's input acted on, the lab no longer goes on alone.
            if (!ViewModels::Engine::HasDefault() || now != steps + 1 || HasInputActedSince(messages)) {
                break;
            }
            if (moments.contains(now) || moments.contains(now - 1)) {
                std::string saved = Save();
                if (before && before->Steps == now - 1 && moments.contains(now - 1)) {
                    pairs.push_back({.Frame = played, .Steps = now - 1, .Saved = before->Saved, .Next = saved});
                }
                before = Moment{.Frame = played, .Steps = now, .Saved = std::move(saved)};
            }
        }
        return pairs;
    }

    /// A learner who closes the window, or whose terminal or session stops the run by a signal, amid what runs: a
    /// wait, a pour, a move of the view, a film or its fades, a hand's move. The program ends the frame it is in,
    /// waits for the saves on their way and closes the lab, which a quit does not save; closing the window and
    /// either signal take that one road. What is left on disk is the last save that the lab gave, whole, and nothing
    /// of a save on its way; the lab resumed from it opens, and where that save was taken between two steps, it opens
    /// as the lab was then, compared as every resume is as it opens. The learner plays on in the resumed lab.
    void QuitAmid(uint64_t index, const std::string& running) {
        Note(index, "quit amid " + running + ", and resume from the last save on disk");
        const std::optional<WrittenSaves::Kept> kept = WhatAQuitLeaves(running);
        _isOpen = false;
        Close();
        ResumeFromWhatAQuitLeft(kept, running);
    }

    /// What a quit amid `running` leaves on disk, once the run has waited for the saves on their way, as it does as it
    /// ends: the last save that the lab gave, whole, or nothing where it gave none. The run ends as a closed window
    /// does, with 0, or, while a history drives it, with 1, since the replay that it is gave no verdict.
    std::optional<WrittenSaves::Kept> WhatAQuitLeaves(const std::string& running, bool isReplay = false) {
        const int code = Program::RunOutcome().Finish();
        EXPECT_EQ(code, isReplay ? 1 : 0) << "A quit amid " << running << " did not end as a closed window." << Trail();
        const std::optional<WrittenSaves::Kept> kept = WrittenSaves::At(Checkpoint);
        for (const auto& entry : std::filesystem::directory_iterator(Lab)) {
            EXPECT_FALSE(entry.path().filename().string().starts_with("." + Checkpoint.filename().string() + "."))
                << "A quit amid " << running << " left a part of a save: " << entry.path() << Trail();
        }
        const std::string onDisk = std::filesystem::exists(Checkpoint) ? File::ReadAllText(Checkpoint.string()) : "";
        EXPECT_EQ(std::filesystem::exists(Checkpoint), kept.has_value()) << "After a quit amid " << running << Trail();
        EXPECT_TRUE(!kept || onDisk == kept->Contents)
            << "After a quit amid " << running << ", the save on disk is not the last that the lab gave: "
            << DifferenceOf(kept ? kept->Contents : "", onDisk) << Trail();
        ++_quitsAmid[running];
        return kept;
    }

    /// Opens the lab from `kept`, what a quit amid `running` left on disk, and, where it is a save taken between two
    /// steps, compares it as it opens with that save; a fresh lab where the quit left none. A save that the lab's own
    /// `<Save/>` wrote was taken amid a step, which the resumed lab takes up and ends as it opens: only the lab that
    /// went on to the end of that step could tell what it must say then, and the quit left none.
    void ResumeFromWhatAQuitLeft(const std::optional<WrittenSaves::Kept>& kept, const std::string& running) {
        if (!kept || HasFailure()) {
            Open(false);
            return;
        }
        WriteCheckpoint(kept->Contents);
        const std::size_t errorsBefore = _errors.size();
        Open(true, true);
        if (!(ViewModels::Engine::HasDefault() && GetEngine().IsInitialized()) || _errors.size() > errorsBefore) {
            KeepUnstartedResume(kept->Contents, "before a quit amid " + running);
            return;
        }
        WaitForTheHandsToComeAsFar();
        std::string started = Save();
        for (int frame = 0; frame < 5 && HasArrivalDue(started); ++frame) {
            RunFrames(1);
            started = Save();
        }
        // A save taken as the view moved resumes once the view has arrived, which only the lab that went on could
        // tell: the resume at such a save is compared where the learner saves, resumes and saves again.
        if (kept->IsBetweenSteps && !Text::Contains(kept->Contents, "<FocusMoves>")) {
            const std::string opened =
                DifferenceOf(kept->Contents, started, kept->Contents, Since::Opening, kept->Contents);
            EXPECT_EQ(opened, "") << "Resumed from the last save on disk after a quit amid " << running << "."
                                  << Trail();
            if (!opened.empty()) {
                KeepCompared({{"saved", kept->Contents}, {"resumed", started}});
            }
            ++_quitsCompared[running];
        }
        RunFrames(OpeningFrames - _framesToOpen);
    }

    /// Left alone, the hands of a lab that plays come to rest, unless the learner is in the middle of a pour that waits
    /// for them. A frozen lab holds them where they are, so it is let play first; that it takes no input meanwhile is
    /// held after every event.
    void ExpectHandsAtRest(uint64_t index) {
        InputFeed::ReleaseAll();
        if (!IsPlaying()) {
            GetEngine().GetPauseManager()->SetState(Helpers::PauseState::Play);
        }
        const bool isAtRest = RunUntil(
            [] {
                const auto player = GetEngine().GetPlayer();
                return !player || !player->IsHandsAnimating() || GetEngine().GetPouringManager()->IsPouringModeActive();
            },
            20);
        EXPECT_TRUE(isAtRest) << "A hand stays busy after event " << index << Trail();
    }

    /// Whether a quiz block runs, whose quiz a resumed lab asks again.
    static bool IsQuizAsked() {
        const auto quizzes = GetEngine().GetQuizBlockReferences();
        return quizzes && !quizzes->GetCurrentQuizBlockId().value_or("").empty();
    }

    static bool IsPlaying() {
        return !ViewModels::Engine::HasDefault() ||
               GetEngine().GetPauseManager()->GetState() == Helpers::PauseState::Play;
    }
    static bool IsAnyHandBusy() {
        const auto player = ViewModels::Engine::HasDefault() ? GetEngine().GetPlayer() : nullptr;
        return player && player->IsHandsAnimating();
    }

    /// What the lab is in the middle of, when it is in the middle of something.
    static std::string RunningAction() {
        const std::vector<std::string> running = RunningActions();
        return running.empty() ? "" : running.front();
    }

    /// Each kind of thing that the lab is in the middle of, the film or the fade of the camera before it first and a
    /// hand's move last.
    static std::vector<std::string> RunningActions() {
        IEngine& engine = GetEngine();
        std::vector<std::string> running;
        if (engine.GetMediaCenter()->IsShowMedia()) {
            running.emplace_back("a media");
        } else if (engine.GetMediaCenter()->IsCameraFading()) {
            running.emplace_back("the fade before a media");
        }
        if (engine.GetPouringManager()->IsPouringModeActive()) {
            running.emplace_back("a pour");
        }
        if (engine.GetFocusManager()->IsFocusInProgress()) {
            running.emplace_back("a move of the view");
        }
        if (LabWait()) {
            running.emplace_back("a wait");
        }
        if (const auto player = engine.GetPlayer(); player && player->IsHandsAnimating()) {
            running.emplace_back("a hand's move");
        }
        for (const auto& [kind, ids] : LabActionsRunning()) {
            running.push_back(kind);
        }
        return running;
    }

    /// The lab's own actions that run over time, as its manager of them holds them: each by the name of its type, with
    /// its id. The replay's are marked, and are not the lab's; those that the manager let go of are not running.
    static std::vector<std::pair<std::string, std::string>> LabAsyncActions() {
        const std::string info = GetEngine().GetAsyncManager()->GetDebugInfo();
        std::vector<std::pair<std::string, std::string>> actions;
        for (const std::string& line : Text::Split(info.substr(0, info.find("\nSKIPPED ACTIONS")), '\n')) {
            const std::size_t dot = line.find(". ");
            const std::size_t colon = dot == std::string::npos ? dot : line.find(": ", dot);
            if (colon != std::string::npos && !Text::Contains(line.substr(0, dot), "(PH)")) {
                actions.emplace_back(line.substr(dot + 2, colon - dot - 2), line.substr(colon + 2));
            }
        }
        return actions;
    }

    /// The kinds of the lab's actions that run over time, beside the waits and the lists that hold what runs, each
    /// with the ids of those of its kind that run: a kind of its own to save inside, so that the soak comes to every
    /// kind that the lab runs, whatever a document makes run.
    static constexpr std::string_view ActionKind = "the action ";
    static std::map<std::string, std::vector<std::string>> LabActionsRunning() {
        std::map<std::string, std::vector<std::string>> running;
        for (auto& [type, id] : LabAsyncActions()) {
            if (type != "WaitAction" && type != "CompositeAction") {
                running[std::string(ActionKind) + type].push_back(std::move(id));
            }
        }
        return running;
    }

    /// A wait of the lab's own that runs, or none.
    static Ptr<ViewModels::Actions::WaitAction> LabWait() {
        for (const auto& [type, id] : LabAsyncActions()) {
            if (type == "WaitAction") {
                const auto wait = Cast<ViewModels::Actions::WaitAction>(GetEngine().GetLookup()->Find(id));
                if (wait && wait->IsRunning()) {
                    return wait;
                }
            }
        }
        return nullptr;
    }

    /// Of what the lab is in the middle of, the kind that it was saved and resumed inside least often. A wait is
    /// taken on to any of its steps, its last among them, as a save may come at any of them.
    std::string ChooseWhatToSaveInside(uint64_t index, bool isWait = false) {
        std::string chosen = isWait ? "a wait" : "";
        for (const std::string& running : isWait ? std::vector<std::string>{} : RunningActions()) {
            chosen = chosen.empty() || _forced[running] < _forced[chosen] ? running : chosen;
        }
        if (chosen == "a wait") {
            const auto steps = static_cast<uint64_t>(std::max(0.0, LabWait()->GetRemainingDuration() / FrameLength));
            const int frames = static_cast<int>(std::uniform_int_distribution<uint64_t>(0, steps)(_moments));
            Note(index,
                 "play on for " + std::to_string(frames) + " of the wait's " + std::to_string(steps) + " frames left");
            RunFrames(frames);
            return ViewModels::Engine::HasDefault() && LabWait() ? chosen : RunningAction();
        }
        return chosen;
    }

    bool Chance(double probability) { return std::bernoulli_distribution(probability)(_random); }
    uint64_t Below(uint64_t bound) { return std::uniform_int_distribution<uint64_t>(0, bound - 1)(_random); }
    static std::string Describe(Vector2 point) {
        return "(" + std::to_string(static_cast<int>(point.x)) + ", " + std::to_string(static_cast<int>(point.y)) + ")";
    }

    void Note(uint64_t index, std::string event) {
        _trail.push_back(std::to_string(index) + ": " + std::move(event));
        if (_trail.size() > 30) {
            _trail.pop_front();
        }
        Log();
    }
    std::string Trail() const {
        std::string text = "\nSeed " + std::to_string(_seed);
        // A run of another length is another run: the walkthrough comes half way through it, and in a long run also
        // every `WalkthroughEvents` events.
        if (_events > 0) {
            text += " of a run of " + std::to_string(_events) + " events, at event " +
                    (_trail.empty() ? std::string("none") : _trail.back().substr(0, _trail.back().find(':'))) +
                    " (repeat it with " + RepeatCommand() + ")";
        }
        text += ", the last events:";
        for (const std::string& event : _trail) {
            text += "\n  " + event;
        }
        return text;
    }

    /// The settings that repeat this run, or a run of `events`.
    std::string RepeatCommand(uint64_t events = 0) const {
        return "QUINTOR_SOAK_EVENTS=" + std::to_string(events > 0 ? events : _events) +
               " QUINTOR_SOAK_SEEDS=" + std::to_string(_seed);
    }

    /// Plays the restless learner's run of `events` from a lab opened anew. A long run tells how far it has come every
    /// `ProgressEvents` events, so that a run cut short by its time says where it stood and how fast it went. `_played`
    /// counts the events played, which a failure stops.
    void PlayTheLearner(uint64_t events) {
        constexpr uint64_t ProgressEvents = 50000;
        const auto start = std::chrono::steady_clock::now();
        _events = events;
        _played = 0;
        Open(false);
        ASSERT_FALSE(HasFailure());
        for (uint64_t index = 0; index < events && !HasFailure(); _played = ++index) {
            if (index > 0 && index % ProgressEvents == 0) {
                const auto seconds =
                    std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
                std::cout << "Seed " << _seed << ": event " << index << " of " << events << " after " << seconds.count()
                          << " s, " << _resumes << " resumes compared" << std::endl;
            }
            // What the lab throws is told with the events that led to it, so that it can be repeated.
            try {
                PlayEvent(index, events);
            } catch (const std::exception& failure) {
                ADD_FAILURE() << "At event " << index << ": " << failure.what() << Trail();
            }
        }
    }

    /// Sets the learner back to the start of its seed, as a run of its own begins: its streams, the identities that
    /// the lab draws, and what the run has counted, which chooses where it saves inside what runs.
    void StartTheSeedAgain() {
        // What the lab draws as it goes is drawn from the new sequence only.
        if (std::exchange(_isOpen, false)) {
            Close();
        }
        _random.seed(_seed);
        _guide.seed(_seed + 1);
        _moments.seed(_seed + 2);
        _pinches.seed(_seed + 3);
        _shapes.seed(_seed + 4);
        _quits.seed(_seed + 5);
        _windowShape = WindowShapes.front();
        _identities.reset();
        _identities.emplace(_seed);
        _trail.clear();
        _saves = _resumes = _returns = _inStep = _picturedInFilm = 0;
        _ownSaves = _ownSavesCompared = _ownSavesInStep = _ownSavesWithin = _ownSavesAsTheViewMoved = 0;
        _ownSavesAmidAPour = 0;
        _ownSavesAmidComparisons = _ownSavesAmidCompared = _ownSavesAmidInStep = 0;
        _ownSavesAmidPaired = _ownSavesAmidUnpaired = _ownSavesAtOpening = 0;
        _ownSavesOfTheLabThatWentOn.clear();
        _ownSavesToResume.clear();
        _wasLastInStep = false;
        _forced.clear();
        _forcedInStep.clear();
        _savedAmid.clear();
        _runningAfter.clear();
        _runningAtTheSave.clear();
        _ownSavedAmid.clear();
        _quitsAmid.clear();
        _quitsCompared.clear();
        _nextForced = 0;
        _options.ReplayFile.clear();
        std::filesystem::remove(Checkpoint);
    }

    /// Plays the learner's seed from its start again, up to `most` events, until `isDone` says so, a failure stops it
    /// or the lab has closed.
    void PlayTheSeedAgainUntil(uint64_t most, const std::function<bool()>& isDone) {
        StartTheSeedAgain();
        _events = most;
        Open(false);
        for (uint64_t index = 0; index < most && !isDone() && !HasFailure() && ViewModels::Engine::HasDefault();
             ++index) {
            PlayEvent(index, most);
        }
    }

    /// Whether the soak finds saves written broken: `play` runs with each save from then on written as `breaker` gives
    /// it, and the failures that it reports, held back from the test, must say `found`. The errors that the broken
    /// saves made the lab log are let go with them.
    testing::AssertionResult IsFoundWithTheSavesBroken(WrittenSaves::Breaker breaker, const std::function<void()>& play,
                                                       const std::string& found) {
        testing::TestPartResultArray failures;
        {
            const testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            WrittenSaves::Break(breaker);
            play();
            WrittenSaves::Break(nullptr);
        }
        _errors.clear();
        for (int failure = 0; failure < failures.size(); ++failure) {
            if (Text::Contains(failures.GetTestPartResult(failure).message(), found)) {
                return testing::AssertionSuccess();
            }
        }
        return testing::AssertionFailure()
               << "no failure of the " << failures.size() << " that came says \"" << found << "\"";
    }

    std::filesystem::path Lab = Testing::TempFolder() / "titration";
    std::filesystem::path Checkpoint = Lab / "autosave.xml";
    const uint64_t _seed = GetParam();
    /// How many events the learner's run has, once it has begun.
    uint64_t _events = 0;
    /// How many of them the learner has played.
    uint64_t _played = 0;
    std::mt19937_64 _random{_seed};
    /// Apart from `_random`, so that the learner's other events stay as they were for a seed.
    std::mt19937_64 _guide{_seed + 1};
    /// Where in a wait the lab is saved, apart from both.
    std::mt19937_64 _moments{_seed + 2};
    /// The identities that the lab draws, and the seed that each lab draws from one of them as it opens, follow the
    /// learner's seed, as the system's entropy would not.
    std::optional<Kit::GuidSequence> _identities{_seed};
    /// When and how the learner pinches, apart from the rest, so that the learner's other events stay in their order.
    std::mt19937_64 _pinches{_seed + 3};
    /// When the learner reshapes the window, holds a press or a key, or double-clicks, apart from the rest.
    std::mt19937_64 _shapes{_seed + 4};
    /// Whether the learner quits amid what runs rather than save there, apart from the rest.
    std::mt19937_64 _quits{_seed + 5};
    /// The window's shape, which a lab opened again, as after a resume, opens in.
    std::pair<int, int> _windowShape = WindowShapes.front();
    Program::ProgramOptions _options;
    std::deque<std::string> _trail;
    /// What stays alive while the lab is closed, at each opening.
    std::vector<std::size_t> _leftOver;
    std::vector<std::string> _errors;
    uint64_t _firstSerial = 0;
    bool _isOpen = false;
    int _saves = 0;
    int _resumes = 0;
    int _returns = 0;
    int _framesToOpen = 0;
    /// The steps that the lab has taken of its own since it opened, the engine's steps not yet counted, the engine that
    /// they were counted for, and the steps that the lab had taken as the last save wrote it.
    int64_t _labSteps = 0;
    int64_t _ticks = 0;
    IEngine* _countedEngine = nullptr;
    int64_t _stepsAtSave = 0;
    std::optional<int64_t> _stepsWhenTheViewArrived;
    /// Resumes compared step for step with the lab that went on, and whether the last one was.
    int _inStep = 0;
    bool _wasLastInStep = false;
    /// Of `_forced`, those compared step for step as well.
    std::map<std::string, int> _forcedInStep;
    std::map<std::string, int> _forced;
    uint64_t _nextForced = 0;
    /// The saves of the soak's own that were resumed and compared, by each kind of what ran at them, and the events
    /// after which each kind ran: a kind that runs often and that no save came inside is one that the soak missed.
    std::map<std::string, int> _savedAmid;
    std::map<std::string, int> _runningAfter;
    /// The saves that the lab took itself, by each kind of what ran as the step that saved ended.
    std::map<std::string, int> _ownSavedAmid;
    /// The lab's actions that ran at the soak's last save, by kind.
    std::map<std::string, std::vector<std::string>> _runningAtTheSave;
    /// The quits amid what ran, by what ran, and those of them whose resume was compared with the save it came from.
    std::map<std::string, int> _quitsAmid;
    std::map<std::string, int> _quitsCompared;
    /// Pictures of the two labs in step compared while a film or a fade of the camera showed.
    int _picturedInFilm = 0;
    /// The saves that the lab took itself as the learner played; those resumed and compared, those of them played in
    /// step with the lab that went on alone, and those taken within the step of an earlier one that was compared.
    int _ownSaves = 0;
    int _ownSavesCompared = 0;
    int _ownSavesInStep = 0;
    int _ownSavesWithin = 0;
    int _ownSavesAsTheViewMoved = 0;
    int _ownSavesAmidAPour = 0;
    /// The saves that the lab took itself while the soak played the labs of a comparison of its own: those resumed
    /// from and compared, those of them played in step with the lab that went on alone, and those that the resumed
    /// lab took in step with the lab that went on, compared with what that lab wrote at the same step or not.
    int _ownSavesAmidComparisons = 0;
    int _ownSavesAmidCompared = 0;
    int _ownSavesAmidInStep = 0;
    int _ownSavesAmidPaired = 0;
    int _ownSavesAmidUnpaired = 0;
    /// The saves that a resumed lab took itself before its first step, compared with the save it was resumed from.
    int _ownSavesAtOpening = 0;
};

/// Seed 2027 at event 80,239 of 400,000: a reaction in the flask, resumed and played on, split off the same mixture as
/// the lab left alone, each under an identity of its own, which the comparison once took for a difference. What was
/// there at the save keeps its identity, and what the lab made since must still hold the same.
/// The sounds under way are taken out as the regular expressions that say what they are would take them out, for saves
/// put together at random from the pieces that they and their near misses are made of.
TEST(SoakComparisonTest, TheSoundsUnderWayAreTakenOutAsTheirPatternSays) {
    static const std::regex sounds{R"re(\n[ ]*<SoundsUnderWay>(\n[ ]*<Key>[^<]*</Key>)*\n[ ]*</SoundsUnderWay>)re"};
    static const std::regex emptied{R"re(<AudioCenter([^>]*[^/])>\n[ ]*</AudioCenter>)re"};
    const std::vector<std::string> pieces = {
        "\n", "  ", " ", "<SoundsUnderWay>", "</SoundsUnderWay>", "<Key>",         "</Key>",          "a",
        "<",  ">",  "/", "<AudioCenter",     "</AudioCenter>",    " Volume=\"1\"", "<AudioCenter />", "<Other>"};
    std::mt19937_64 random{62};
    for (int save = 0; save < 20000; ++save) {
        std::string text;
        const auto length = random() % 24;
        for (uint64_t piece = 0; piece < length; ++piece) {
            text += pieces[random() % pieces.size()];
        }
        const std::string expected =
            std::regex_replace(std::regex_replace(text, sounds, ""), emptied, "<AudioCenter$1 />");
        ASSERT_EQ(WithoutSoundsUnderWay(text), expected) << "For \"" << text << "\"";
    }
}

TEST(SoakComparisonTest, WhatALabMadeAfterTheSaveIsTheSameWhateverIdentityItDrew) {
    const auto lab = [](const std::string& mixture, const std::string& substance, const std::string& moles) {
        return "<Engine>\n  <Mixture Id=\"" + mixture + "\">\n    <Substance Id=\"" + substance +
               "\" Type=\"Na\" Moles=\"" + moles + "\" />\n  </Mixture>\n</Engine>";
    };
    const std::string saved =
        lab("74838522-6861-4e5c-9ca8-905f1fb6fff3", "c3d1c42d-6094-4a22-823c-12d15dbf2c0b", "0.5");
    const std::string alone =
        lab("b486994f-6179-4cfa-afda-12b517845b19", "ee67955e-a7d0-44ab-bc7c-7c2cda10bc1e", "0.615635808028058");
    const auto resumed = [&](const std::string& moles) {
        return lab("86456339-87f1-40f0-97f6-0b8615c01c49", "f60c3d63-8236-4830-a364-a9741030d89f", moles);
    };
    EXPECT_EQ(DifferenceOf(saved, resumed("0.615635808028058"), alone, Since::Playing), "");
    EXPECT_NE(DifferenceOf(saved, resumed("0.7"), alone, Since::Playing), "");
    EXPECT_NE(DifferenceOf(saved, resumed("0.5"), alone), "") << "What was there at the save keeps its identity";
}

/// A list that ended in both labs after the save moves the lines after it up: the action of a reaction rule then stands
/// where the save had a line of that list, and names the mixture that the reaction works on at that moment, which
/// each lab may have come to apart; any other change of what an action works on still counts.
TEST(SoakComparisonTest, AReactionThatMovedUpInBothLabsWorksOnWhateverMixtureEachCameTo) {
    const auto lab = [](const std::string& list, const std::string& action) {
        return "<Engine>\n  <Rules>\n" + list + "    <ReactionRule Id=\"Water\">\n      <Products>\n" +
               "        <Reagent Id=\"H\" />\n      </Products>\n" + action +
               "\n    </ReactionRule>\n  </Rules>\n</Engine>";
    };
    const std::string list = "    <ApplyAction Id=\"Guidance\">\n      <Setter Id=\"Shown\" Value=\"true\" />\n"
                             "    </ApplyAction>\n";
    const auto acting = [](const std::string& element, const std::string& data) {
        return "      <" + element + " Id=\"17affec7-55a0-4c2a-bbe9-8ca411368bea\" DataContext=\"" + data +
               "\" ExecutionIndex=\"0\" />";
    };
    const std::string saved = lab(list, acting("Action", "Pipette"));
    const std::string alone = lab("", acting("Action", "Pipette"));
    EXPECT_EQ(DifferenceOf(saved, lab("", acting("Action", "Brine")), alone, Since::Playing), "");
    EXPECT_NE(DifferenceOf(saved, lab("", acting("Action", "Brine") + "\n      <Setter Id=\"Shown\" />"), alone,
                           Since::Playing),
              "")
        << "What else differs still counts";
    EXPECT_NE(DifferenceOf(saved, lab("", acting("ApplyAction", "Brine")), lab("", acting("ApplyAction", "Pipette")),
                           Since::Playing),
              "")
        << "An action that is not a reaction's keeps what it works on";
}

/// A pour that a save broke into, made by the resumed lab at its first step and by the lab that went on as its hand
/// arrived, puts into the pipette substances of identities that each lab drew for itself; what the save held keeps its
/// identity.
TEST(SoakComparisonTest, WhatEachLabMadeOnTheWayToAnArrivalBearsAnIdentityOfItsOwn) {
    const auto lab = [](const std::string& held, const std::string& poured) {
        return "<Engine>\n  <Mixture>\n    <Substance Id=\"" + held + "\" Type=\"Water\" />\n    <Substance Id=\"" +
               poured + "\" Type=\"H\" />\n  </Mixture>\n</Engine>";
    };
    const std::string held = "c3d1c42d-6094-4a22-823c-12d15dbf2c0b";
    const std::string saved = "<Engine>\n  <Mixture>\n    <Substance Id=\"" + held +
                              "\" Type=\"Water\" />\n  "
                              "</Mixture>\n</Engine>";
    const std::string arrived = lab(held, "74838522-6861-4e5c-9ca8-905f1fb6fff3");
    const std::string resumed = lab(held, "b486994f-6179-4cfa-afda-12b517845b19");
    EXPECT_EQ(DifferenceOf(arrived, resumed, arrived, Since::Arrival, saved), "");
    EXPECT_NE(DifferenceOf(arrived, resumed, arrived, Since::Opening, saved), "");
    EXPECT_NE(DifferenceOf(arrived, lab("86456339-87f1-40f0-97f6-0b8615c01c49", "b486994f-6179-4cfa-afda-12b517845b19"),
                           arrived, Since::Arrival, saved),
              "")
        << "What the save held keeps its identity";
}

/// A resumed lab that says what the saved one says may still look otherwise: a vessel drawn empty, a thing left where
/// it was, a screen's text not written again. What the learner sees of the two labs in step is compared to a
/// millimetre, thing by thing and text by text.
TEST(SoakComparisonTest, WhatTheLearnerSeesDiffersByAMillimetreOrAWord) {
    const std::vector<Seen> picture = {{"Bench/Flask/Content", "liquid", {0.4f, 1, 0.8f, 0.8f, 0.3f}},
                                       {"Bench/Flask/Mesh", "", {-0.75f, 1.279f, 1.78f, 1, 1, 1}},
                                       {"Bench/Meter/Display/_label", "pH 7.00", {}}};
    const auto changed = [&](std::size_t index, const std::function<void(Seen&)>& change) {
        std::vector<Seen> other = picture;
        change(other[index]);
        std::ranges::sort(other);
        return other;
    };
    EXPECT_EQ(DifferenceOfPictures(picture, picture), "");
    EXPECT_EQ(DifferenceOfPictures(picture, changed(1, [](Seen& seen) { seen.Numbers[0] += 0.0005f; })), "")
        << "Half a millimetre is no difference";
    const struct {
        const char* Name;
        std::vector<Seen> Resumed;
    } apart[] = {
        {"a vessel drawn empty", changed(0, [](Seen& seen) { seen.Numbers[0] = 0; })},
        {"a liquid of another colour", changed(0, [](Seen& seen) { seen.Numbers[2] = 0.6f; })},
        {"a thing moved by two millimetres", changed(1, [](Seen& seen) { seen.Numbers[1] += 0.002f; })},
        {"a thing drawn at another size", changed(1, [](Seen& seen) { seen.Numbers[5] = 0.5f; })},
        {"a text not written again", changed(2, [](Seen& seen) { seen.Text = "pH 0.00"; })},
        {"a thing no longer drawn", {picture[0], picture[2]}},
        {"a thing drawn besides",
         [&] {
             std::vector<Seen> more = picture;
             more.push_back({"Bench/Smoke", "", {0, 1, 0, 1, 1, 1}});
             std::ranges::sort(more);
             return more;
         }()},
    };
    for (const auto& [name, resumed] : apart) {
        EXPECT_NE(DifferenceOfPictures(picture, resumed), "") << name;
    }
}

/// Seed 29 at 3,000 events: the walkthrough's first resume, inside a hand's move and played in step, found the rows of
/// the tablet's list of missions named by identities that the lab which went on had drawn, and the resumed lab by the
/// identity of the row's template and its place. A thing named by an identity is told by where it stands.
TEST(SoakComparisonTest, AThingNamedByAnIdentityIsToldByWhereItStands) {
    EXPECT_EQ(NameInPath("a4d3cfba-a7a2-49e9-b958-cc76346b5ca5"), NameInPath("67f00315-957e-411c-925b-80c373d48df6_1"));
    EXPECT_EQ(NameInPath("_label"), "_label");
    EXPECT_EQ(NameInPath("Flask"), "Flask");
    EXPECT_NE(NameInPath("a4d3cfba-a7a2-49e9-b958-cc76346b5ca5"), NameInPath("001"));
}

/// Seed 3103095081 at event 3,007 of 1,000,000: the pipette, emptied into the flask by a pour that a save broke into,
/// kept traces of hydrogen, chloride and water in the lab that went on, and of water, hydrogen, chloride and hydroxide
/// in the resumed one, whose amounts had come from the save's text; the water's equilibrium acted on the first and left
/// its concentrations there. What a mixture of nothing but traces holds is no difference; a substance above a trace,
/// or a trace beside it, still is.
TEST(SoakComparisonTest, WhatAMixtureOfNothingButTracesHoldsIsNoDifference) {
    const auto lab = [](const std::string& attributes, const std::vector<std::string>& substances) {
        std::string text = "<Engine>\n  <Mixture Id=\"Pipette\"" + attributes + ">\n    <Substances>\n";
        for (const std::string& substance : substances) {
            text += "      <Substance Type=\"" + substance + "\" />\n";
        }
        return text + "    </Substances>\n  </Mixture>\n  <Mixture Id=\"Flask\" />\n</Engine>";
    };
    const std::string wentOn = lab(R"( LeftByReactions="WaterEquilibrium:0.0249518436700286 27434842249.6205 0")",
                                   {R"(H" Moles="4.33680868993807E-19)", R"(Cl" Moles="4.33680868994202E-19)",
                                    R"(Water" Moles="3.94430452610506E-31)"});
    const std::string resumed = lab("", {R"(Water" Moles="3.33066907387547E-15)", R"(H" Moles="6.07153216591882E-18)",
                                         R"(Cl" Moles="6.07153216591882E-18)", R"(OH" Moles="5.91645678915759E-30)"});
    EXPECT_EQ(DifferenceOf(wentOn, resumed, wentOn, Since::InStep), "");
    EXPECT_EQ(DifferenceOf(wentOn, lab("", {}), wentOn, Since::InStep), "") << "Emptied outright";
    const struct {
        const char* Name;
        std::string Resumed;
    } apart[] = {
        {"a substance above a trace", lab("", {R"(Water" Moles="3.3E-15)", R"(H" Moles="0.0025)"})},
        {"what a reaction left where more than traces are left",
         lab(R"( LeftByReactions="WaterEquilibrium:0.1 0.2 0")", {R"(H" Moles="0.0025)"})},
    };
    for (const auto& [name, other] : apart) {
        EXPECT_NE(DifferenceOf(wentOn, other, wentOn, Since::InStep), "") << name;
        EXPECT_NE(DifferenceOf(other, wentOn, other, Since::InStep), "") << name;
    }
}

/// Seed 31337 at event 38,316 of 400,000: a wait saved as it began, before it had waited at all, had waited one step
/// once the resumed lab had opened. It may wait on while the resumed view makes again a move that the save broke into,
/// as the saved lab's did while its view arrived, for as long as the lab takes to open, and no longer; behind the
/// loader it does not wait on at all (seed 3191395520 at event 42,223 of 1,000,000: a wait of 0.28 s saved a step
/// before its end had ended as the resumed lab opened, and its list had dripped).
TEST(SoakComparisonTest, AWaitGoesOnWhileTheResumedViewArrivesAndNotBehindTheLoader) {
    const auto lab = [](const std::string& elapsed) {
        return "<Engine>\n  <Wait Id=\"f937263a-ecd8-4ea6-bca0-e05ac3dec56f\" IsRunning=\"true\" Duration=\"0.28\"" +
               (elapsed.empty() ? "" : " Elapsed=\"" + elapsed + "\"") + " />\n</Engine>";
    };
    EXPECT_EQ(DifferenceOf(lab(""), lab("0.019999999552965164"), lab(""), Since::Arrival), "");
    EXPECT_EQ(DifferenceOf(lab("0.1"), lab("0.12"), lab(""), Since::Arrival), "");
    EXPECT_NE(DifferenceOf(lab(""), lab("5"), lab("3"), Since::Arrival), "");
    EXPECT_NE(DifferenceOf(lab("0.1"), lab(""), lab("3"), Since::Arrival), "") << "A resumed wait begun again";
    EXPECT_NE(DifferenceOf(lab(""), lab("0.019999999552965164"), lab("")), "");
    EXPECT_NE(DifferenceOf(lab("0.1"), lab("0.12"), lab("")), "");
    EXPECT_EQ(DifferenceOf(lab("0.1"), lab("0.1"), lab("")), "");
}

/// Seed 918166316 at event 64,757 of 300,000: a lab saved while its view moved, with salt dissolving in the brine,
/// took a step of its own after its view had arrived and before it opened, and its planned refresh of the liquid had
/// waited a step longer than in the saved lab as its view arrived. It is compared with the lab that went on at that
/// same step, where the refresh had waited as long: a refresh that waited a step more or less than there, at any
/// moment of the comparison, is a resumed lab that draws its liquid at other steps.
TEST(SoakComparisonTest, ALiquidsPlannedRefreshWaitsAsLongAsInTheLabThatWentOnAtTheSameStep) {
    const auto lab = [](const std::string& waited) {
        return "<Engine>\n  <CurrentElement Id=\"Brine\"" +
               (waited.empty() ? "" : " LiquidRefreshWaited=\"" + waited + "\"") + " />\n</Engine>";
    };
    const std::string arrived = lab("0.019999999552965164");
    for (const Since since : {Since::Opening, Since::Arrival, Since::Playing, Since::InStep}) {
        SCOPED_TRACE(static_cast<int>(since));
        EXPECT_EQ(DifferenceOf(arrived, lab("0.019999999552965164"), arrived, since), "");
        EXPECT_NE(DifferenceOf(arrived, lab("0.039999999105930328"), arrived, since), "") << "A step more";
        EXPECT_NE(DifferenceOf(arrived, lab("0"), arrived, since), "") << "A refresh begun again";
        EXPECT_NE(DifferenceOf(arrived, lab("0.5"), arrived, since), "") << "Within an opening";
        EXPECT_NE(DifferenceOf(arrived, lab(""), arrived, since), "") << "A refresh forgotten";
    }
}

/// A lab resumed inside a wait and played in step with the lab that went on says what that lab says at the same step:
/// a wait that waited again from its start, or that ended early, shows as its list at another action, and neither is
/// the lab going on by itself. Only times by the clock that the opening moved and identities drawn anew may differ.
TEST(SoakComparisonTest, ALabPlayedInStepSaysWhatTheLabThatWentOnSays) {
    const auto lab = [](const std::string& list, const std::string& wait, const std::string& started,
                        const std::string& mixture) {
        return "<Engine>\n  <Task Id=\"Drip\" StartTime=\"" + started + "\" />\n  <Actions" + list +
               ">\n    <Wait Duration=\"0.2\"" + wait + " />\n  </Actions>\n  <Mixture Id=\"" + mixture +
               "\" />\n</Engine>";
    };
    const std::string running = R"( IsRunning="true" ExecutionIndex="0" CurrentActionInvoked="true")";
    const std::string wentOn = lab(running, R"( IsRunning="true" Elapsed="0.12")", "2015-01-01T08:00:16.14",
                                   "74838522-6861-4e5c-9ca8-905f1fb6fff3");
    EXPECT_EQ(DifferenceOf(wentOn,
                           lab(running, R"( IsRunning="true" Elapsed="0.12")", "2015-01-01T08:00:17.5",
                               "b486994f-6179-4cfa-afda-12b517845b19"),
                           wentOn, Since::InStep),
              "");
    const struct {
        const char* Name;
        std::string List;
        std::string Wait;
    } apart[] = {{"a wait that waited again from its start", running, R"( IsRunning="true" Elapsed="0.02")"},
                 {"a wait further on than the lab that went on", running, R"( IsRunning="true" Elapsed="0.18")"},
                 {"a list that went on early", R"( ExecutionIndex="1")", ""}};
    for (const auto& [name, list, wait] : apart) {
        EXPECT_NE(
            DifferenceOf(wentOn, lab(list, wait, "2015-01-01T08:00:16.14", "74838522-6861-4e5c-9ca8-905f1fb6fff3"),
                         wentOn, Since::InStep),
            "")
            << name;
    }
}

/// A lab resumed from a save that it took itself amid a step takes up the rest of that step in a step of its own, in
/// which what had taken that step before the save, as a hand's move or a wait, takes one more: each of its lines says
/// what the lab that went on says at the step compared or at the step after, and nothing else.
TEST(SoakComparisonTest, ALabThatTookUpTheStepOfItsOwnSaveSaysWhatTheLabThatWentOnSaysThenOrAStepLater) {
    const auto lab = [](const std::string& list, const std::string& moved, const std::string& waited) {
        return "<Engine>\n  <Hand Id=\"RightHand\" MoveSeconds=\"" + moved + "\" />\n  <Actions" + list +
               ">\n    <Wait Duration=\"0.2\" IsRunning=\"true\" Elapsed=\"" + waited +
               "\" />\n  </Actions>\n</Engine>";
    };
    const std::string running = R"( IsRunning="true" ExecutionIndex="0" CurrentActionInvoked="true")";
    const std::string atTheStep = lab(running, "0.02", "0.1");
    const std::string aStepLater = lab(running, "0.04", "0.12");
    const struct {
        const char* Name;
        std::string Resumed;
        bool IsSame;
    } cases[] = {{"as at the step", atTheStep, true},
                 {"as a step later", aStepLater, true},
                 {"the hand a step on, the list's wait at the step", lab(running, "0.04", "0.1"), true},
                 {"a hand that moved again from its start", lab(running, "0", "0.1"), false},
                 {"a hand two steps on", lab(running, "0.06", "0.12"), false},
                 {"a wait that waited again from its start", lab(running, "0.04", "0"), false},
                 {"a list that went on early", lab(R"( ExecutionIndex="1")", "0.04", "0.12"), false},
                 {"a list that stopped", lab(R"( ExecutionIndex="0")", "0.04", "0.12"), false}};
    for (const auto& [name, resumed, isSame] : cases) {
        EXPECT_EQ(DifferenceOf(atTheStep, resumed, aStepLater, Since::InStep).empty(), isSame) << name;
    }
}

/// The lab's own `<Save/>` writes itself as running, and its list as not past it; a lab resumed from that save knows
/// that it has run, and takes its list on at its first step.
TEST(SoakComparisonTest, TheSaveThatSavedIsEndedAsALabResumedFromItHoldsIt) {
    const std::string saved = "<Engine>\n  <Task Id=\"Greet\">\n    <CompletedActions Id=\"Done\" IsRunning=\"true\" "
                              "ExecutionIndex=\"0\">\n      <Save Id=\"Saving\" IsRunning=\"true\" />\n    "
                              "</CompletedActions>\n  </Task>\n  <Save Id=\"Other\" />\n</Engine>";
    EXPECT_EQ(
        WithTheSaveThatSavedEnded(saved),
        "<Engine>\n  <Task Id=\"Greet\">\n    <CompletedActions Id=\"Done\" IsRunning=\"true\" ExecutionIndex=\"0\" "
        "CurrentActionInvoked=\"true\">\n      <Save Id=\"Saving\" />\n    </CompletedActions>\n  </Task>\n  <Save "
        "Id=\"Other\" />\n</Engine>");
    EXPECT_EQ(WithTheSaveThatSavedEnded("<Engine>\n  <Save Id=\"Other\" />\n</Engine>"),
              "<Engine>\n  <Save Id=\"Other\" />\n</Engine>");
}

/// Seed 31 at event 93,015 of 1,000,000: what the lab left alone used up in the time that the resumed lab played, the
/// resumed lab used up too, so that both documents came to their end a line before the saved one.
TEST(SoakComparisonTest, WhatBothTheResumedLabAndTheLabLeftAloneUsedUpIsNoDifference) {
    const std::string saved = "<Engine>\n  <Substance Type=\"OH\" Moles=\"1E-07\" />\n  <Substance Type=\"Na\" "
                              "Moles=\"0.5\" />\n</Engine>";
    const std::string usedUp = "<Engine>\n  <Substance Type=\"Na\" Moles=\"0.5\" />\n</Engine>";
    EXPECT_EQ(DifferenceOf(saved, usedUp, usedUp, Since::Playing), "");
    EXPECT_NE(DifferenceOf(saved, usedUp, saved, Since::Playing), "");
}

/// Seed 31337 at event 38,570 of 400,000, and seed 31 at 85,923 of 1,000,000: the resumed flask, worked out again as
/// it opened, had split 4E-16 mol more water into H and OH than the saved one, which moved its OH of 1.2E-12 mol by
/// 3E-4 of itself. The resumed lab's reactions no longer act where the lab's rested, and a substance above a trace
/// differs where its amount does, however little; below a picomole on both sides it is a trace.
TEST(SoakComparisonTest, ASubstanceAboveATraceDiffersByAnyAmount) {
    const auto lab = [](const std::string& moles) {
        return "<Engine>\n  <Substance Id=\"258e646c-15d4-4a39-b126-9694713be367\" Type=\"OH\" Moles=\"" + moles +
               "\" />\n</Engine>";
    };
    EXPECT_NE(DifferenceOf(lab("1.24431817567011E-12"), lab("1.24473855778457E-12"), lab("1.24431817567011E-12")), "");
    EXPECT_NE(DifferenceOf(lab("1.24431817567011E-12"), lab("5.0E-09"), lab("1.24431817567011E-12")), "");
    EXPECT_NE(DifferenceOf(lab("2.00000013360325E-05"), lab("2.0001E-05"), lab("2.00000013360325E-05")), "");
    EXPECT_EQ(DifferenceOf(lab("9.1E-13"), lab("4.2E-13"), lab("9.1E-13")), "");
    EXPECT_EQ(DifferenceOf(lab("2.00000013360325E-05"), lab("2.00000013360326E-05"), lab("2.00000013360325E-05")), "")
        << "As far as its last printed digits";
}

/// Seeds 2, 5 and 4242 at 3,000 events: a save made while a pour ran, where the water's equilibrium in the flask
/// acted again as the resumed lab opened, left its reagents a rounding apart from where it left them in the lab left
/// alone. What a reaction last left is compared number by number, as the amounts are.
/// Seed 29 at event 1,219: a hand that set out back in a resumed lab whose view still turned back to the saved look
/// set out 4 degrees off; seed 277806828 at event 5,692, saved while a pour that set out before a drag turned the view
/// went on, some 40 degrees. Once the view has turned back and the move is made again from where the view held the
/// hands as it set out, the hand sets out where the lab that went on has it, but for the last digits of the look that
/// the save kept.
TEST(SoakComparisonTest, WhereAHandSetsOutBackAndRestsDiffersByNoMoreThanTheLastDigitsOfTheSavedLook) {
    const auto lab = [](const std::string& from, const std::string& rest) {
        return "<Engine>\n  <Hand Id=\"RightHand\" MoveWayBackFrom=\"" + from + "\" RestPlace=\"" + rest +
               "\" />\n</Engine>";
    };
    const std::string from = "-0.72794956 0.6187523 0.5779936 -0.06504517 -0.5263722 0.0404323 0.846798 0.289999962 "
                             "0.15130946 0.1559362";
    const std::string rest = "0.289999962 0.15130946 0.1559362";
    const std::string saved = lab(from, rest);
    struct Case {
        std::string From;
        std::string Rest;
        bool IsSame;
    };
    const std::vector<Case> cases = {
        {"-0.7279497 0.6187518 0.577993631 -0.06504516 -0.5263723 0.04043229 0.8467978 0.29 0.151309267 0.1559361",
         "0.29 0.151309267 0.1559361", true},
        {from + " self", rest, false},
        {from, "0.29 0.151309267", false},
        // The seed's hand before the mend: a turn of 4 degrees.
        {"-0.727584839 0.618728161 0.5778334 -0.06337834 -0.559774756 0.04299804 0.825098038 0.290000021 "
         "0.151413247 0.155973971",
         rest, false},
        {from, "0.29 0.15133 0.1559362", false},
        {from, "0.29 0.15130946 nowhere", false},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(DifferenceOf(saved, lab(each.From, each.Rest)).empty(), each.IsSame)
            << each.From << " resting at " << each.Rest;
    }
}

TEST(SoakComparisonTest, WhatAReactionLastLeftIsComparedNumberByNumber) {
    const auto lab = [](const std::string& left) {
        return "<Engine>\n  <Mixture Id=\"VMixture\" LeftByReactions=\"" + left + "\" />\n</Engine>";
    };
    const std::string saved = "Water:55.5555555555556 0.0997996892799809 9.98429733951098E-14;Acid:3.99E-06 0.2";
    const std::string alone = "Water:55.5555555555556 0.0997996892799791 9.98429733951098E-14;Acid:3.99E-06 0.3";
    EXPECT_EQ(DifferenceOf(lab(saved), lab(alone), lab(alone)), "");
    EXPECT_EQ(DifferenceOf(lab(saved),
                           lab("Water:55.5555555555556 0.0997996892799791 9.98429733951098E-14;Acid:"
                               "3.99E-06 0.25"),
                           lab(alone)),
              "")
        << "Half way to where the lab left alone came";
    // Seed 65537 at event 51,262 of 400,000: both labs, played on, left the indicator's hydroxide 2E-20 mol/L apart.
    const std::string indicator = "Indicator:2.04520751692834E-06 4.06353003673514E-12 3.30693190897923E-13";
    EXPECT_EQ(
        DifferenceOf(lab("Indicator:2.08798981562749E-06 2.17268501811475E-12 1.80697987094298E-13"), lab(indicator),
                     lab("Indicator:2.04520751692835E-06 4.06353001744489E-12 3.30693189328068E-13"), Since::Playing),
        "");
    EXPECT_NE(
        DifferenceOf(lab(indicator), lab("Indicator:2.04520751692834E-06 4.06553003673514E-12 3.30693190897923E-13"),
                     lab(indicator)),
        "")
        << "2E-15 mol/L apart";
    EXPECT_NE(DifferenceOf(lab(saved), lab("Water:55.5555555555556 0.0998 9.98429733951098E-14;Acid:3.99E-06 0.2"),
                           lab(saved)),
              "");
    EXPECT_NE(
        DifferenceOf(lab(saved), lab("Water:55.5555555555556 0.0997996892799809 9.98429733951098E-14"), lab(saved)), "")
        << "A reaction forgotten";
    EXPECT_NE(DifferenceOf(lab(saved),
                           lab("Base:55.5555555555556 0.0997996892799809 9.98429733951098E-14;Acid:3.99E-06 "
                               "0.2"),
                           lab(saved)),
              "")
        << "Another reaction's";
}

TEST_P(TitrationSoakTest, ARestlessLearnerNeitherBreaksTheLabNorItsSaves) {
    const uint64_t events = WholeNumberSetting("QUINTOR_SOAK_EVENTS", 3000);
    std::cout << "Seed " << _seed << " of " << events << " events; repeat it with " << RepeatCommand(events) << "\n";
    PlayTheLearner(events);
    // A run cut short says so in its first words, which are the ones that tell what it ran.
    std::cout << "Events: " << _played << (_played < events ? " of the " + std::to_string(events) + " asked" : "")
              << "; saves: " << _saves << "; resumes compared: " << _resumes << "; returns after leaving: " << _returns
              << "; in step with the lab that went on: " << _inStep << "; resumes from inside";
    // Every kind is named, so that a kind that the learner never came to reads as none.
    for (const char* running :
         {"a wait", "a pour", "a move of the view", "the fade before a media", "a media", "a hand's move", "a pinch"}) {
        std::cout << " " << running << ": " << _forced[running] << " (" << _forcedInStep[running] << " in step);";
    }
    std::cout << " pictures compared while a film or a fade of the camera showed: " << _picturedInFilm << ";";
    std::cout << " saves of the lab's own: " << _ownSaves << " (" << _ownSavesCompared << " resumed and compared, "
              << _ownSavesInStep << " in step with the lab that went on alone, " << _ownSavesWithin
              << " within the step of an earlier one, " << _ownSavesAmidAPour << " amid a pour, "
              << _ownSavesAsTheViewMoved << " taken as the view moved, resumed and not compared);";
    std::cout << " saves of the lab's own while the soak compared a resume of its own: " << _ownSavesAmidComparisons
              << " (" << _ownSavesAmidCompared << " resumed and compared, " << _ownSavesAmidInStep
              << " in step with the lab that went on alone; " << _ownSavesAmidPaired
              << " taken by a resumed lab in step and compared with the same save of the lab that went on, "
              << _ownSavesAmidUnpaired << " where that lab's was not seen; " << _ownSavesAtOpening
              << " taken by a resumed lab before its first step and compared with the save it was resumed from);";
    std::cout << " quits amid";
    for (const char* running :
         {"a wait", "a pour", "a move of the view", "the fade before a media", "a media", "a hand's move"}) {
        std::cout << " " << running << ": " << _quitsAmid[running] << " (" << _quitsCompared[running] << " compared);";
    }
    // Openings in a row that found as many alive are told once, with how many they were.
    std::cout << " objects alive with the lab closed, at each opening:";
    for (auto from = _leftOver.begin(); from != _leftOver.end();) {
        const auto to = std::find_if(from, _leftOver.end(), [&](std::size_t count) { return count != *from; });
        std::cout << " " << *from << (to - from > 1 ? " (" + std::to_string(to - from) + " openings)" : "");
        from = to;
    }
    std::cout << "\n";
    // Each kind of what the lab ran, the lab's own actions among them by their type, and how often the soak saved amid
    // it: a kind that ran and that no save came inside is a hole in what the run has shown.
    std::set<std::string> kinds;
    for (const auto* counted : {&_runningAfter, &_savedAmid, &_forced, &_ownSavedAmid}) {
        for (const auto& [running, count] : *counted) {
            kinds.insert(running);
        }
    }
    std::cout << "What ran, and the saves amid it:";
    for (const std::string& running : kinds) {
        std::cout << " " << running << ": after " << _runningAfter[running] << " events, " << _savedAmid[running]
                  << " saves (" << _forced[running] << " resumed from inside), " << _ownSavedAmid[running]
                  << " of the lab's own;";
    }
    std::cout << "\n";
    // A lab that never opened left nothing to count, and has told why.
    if (!_leftOver.empty()) {
        EXPECT_THAT(_leftOver, testing::Each(testing::Le(_leftOver.front())));
    }
    // A run that stopped at a failure never came to the rest.
    if (!HasFailure()) {
        // A hand's move is the lab's own tween, which the walkthrough comes to as it does to the rest.
        for (const char* running : {"a wait", "a pour", "a move of the view", "the fade before a media", "a media",
                                    "a hand's move", "a pinch"}) {
            EXPECT_GT(_forced[running], 0) << "The soak never saved and resumed the lab inside " << running << Trail();
        }
        for (const char* running :
             {"a wait", "a pour", "a move of the view", "the fade before a media", "a media", "a hand's move"}) {
            EXPECT_GT(_forcedInStep[running], 0) << "The soak never played a lab resumed inside " << running
                                                 << " in step with the lab that went on" << Trail();
        }
        EXPECT_GT(_ownSavesCompared, 0) << "The soak never resumed from a save that the lab took itself" << Trail();
        for (const auto& [running, after] : _runningAfter) {
            EXPECT_TRUE(after < MissedAfterEvents || _forced[running] > 0)
                << "The lab ran " << running << " after " << after
                << " events, and the soak never saved and resumed it inside it" << Trail();
        }
    }
}

using TitrationRepeatTest = TitrationSoakTest;

/// A failure of the soak is repeated from its seed: two runs of one seed play the same events and write the same saves,
/// but for the identities and the minutes played by the wall clock. Seed 29 at event 25,696 of 100,000 once wrote a
/// score in one run and none in another: each lab drew its seed from the system's entropy, and the quiz showed its
/// answers in another order, so that the same click gave another answer.
TEST_P(TitrationRepeatTest, ASeedPlaysTheSameRunTwice) {
    const uint64_t events = WholeNumberSetting("QUINTOR_SOAK_REPEATED_EVENTS", 1500);
    _isLogKept = true;
    PlayTheLearner(events);
    ASSERT_FALSE(HasFailure());
    const std::vector<std::string> first = std::exchange(_log, {});
    StartTheSeedAgain();
    PlayTheLearner(events);
    ASSERT_FALSE(HasFailure());
    const auto [ours, theirs] = std::ranges::mismatch(first, _log);
    ASSERT_TRUE(ours == first.end() && theirs == _log.end())
        << "The runs of seed " << _seed << " part at line " << ours - first.begin() + 1 << ": \""
        << (ours == first.end() ? "the end" : *ours) << "\" in the first, \""
        << (theirs == _log.end() ? "the end" : *theirs) << "\" in the second, after \""
        << (ours == first.begin() ? "the start" : *std::prev(ours)) << "\"";
    EXPECT_GT(std::ranges::count_if(first, [](const std::string& line) { return line.starts_with("save "); }), 10);
}

INSTANTIATE_TEST_SUITE_P(OneSeed, TitrationRepeatTest, testing::Values(29), NameOfTheSeed);

/// Seed 31337 at event 95,999 of 400,000: a lab saved as the fade after the film `Neutralization` came to its end, its
/// seconds just under one, heard the film's end a step later than the lab that went on, and so its fade back to the
/// lab and the `Wait` after the film lagged a step. The lab is saved at each frame around the end of the film as it
/// plays to its end: the last frames of the film, the frames around the end of the fade out and of its wait, and the
/// fade back after it; each save is resumed beside the lab that went on.
using TitrationFilmEndTest = TitrationSoakTest;

TEST_P(TitrationFilmEndTest, ALabSavedAtEachFrameAroundTheFilmsEndResumesWhereItWasSaved) {
    FollowTheWalkthrough(0);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(GetEngine().GetMediaCenter()->IsShowMedia()) << "The walkthrough left no film showing";
    const std::string checkpoint = Save();
    const auto reopen = [&] {
        WriteCheckpoint(checkpoint);
        Open(true);
    };
    reopen();
    int end = 0;
    while (GetEngine().GetMediaCenter()->IsShowMedia() && end < 60 * 50) {
        RunFrames(1);
        ++end;
    }
    ASSERT_FALSE(GetEngine().GetMediaCenter()->IsShowMedia()) << "The film did not end" << Trail();
    // The fade out takes a second and its wait a tenth more, 55 frames; the fade back as long.
    constexpr std::array Around = {-58, -57, -56, -55, -54, -53, -50, -6, -5, -4, -1,
                                   0,   1,   2,   3,   25,  50,  53,  54, 55, 56, 57};
    for (const int offset : Around) {
        const std::string why = Format("{0} frames from the end of the film", offset);
        SCOPED_TRACE(why);
        reopen();
        RunFrames(end + offset);
        SaveResumeAndSaveAgain(why);
        if (HasFailure()) {
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(OneSeed, TitrationFilmEndTest, testing::Values(29), NameOfTheSeed);

/// The restless learner quits amid a wait or a pour on its way through the walkthrough, and comes to the film only at
/// its end, so that no run of it had quit amid the film or the fade of the camera after it. The lab is quit at moments
/// of the film, of its fade out and of the fade back to the lab, by the road that a closed window and a signal take,
/// and resumed from what the quit left on disk, as a learner who closes the window during the film finds it again.
using TitrationFilmQuitTest = TitrationSoakTest;

TEST_P(TitrationFilmQuitTest, ALabQuitAmidTheFilmOrTheFadesAroundItResumesFromWhatTheQuitLeft) {
    FollowTheWalkthrough(0, false, "the fade before a media");
    ASSERT_FALSE(HasFailure());
    // The walkthrough's last save, from which the lab went on, was taken as the fade had begun.
    const std::optional<WrittenSaves::Kept> kept = WrittenSaves::At(Checkpoint);
    ASSERT_TRUE(kept && kept->IsBetweenSteps && Text::Contains(kept->Contents, "MediaUnderWayFadeSeconds="))
        << "The walkthrough left no save taken in the fade before the film";
    const std::string checkpoint = kept->Contents;
    // The lab is taken as it has opened, before the fade has run on.
    const auto reopen = [&] {
        WriteCheckpoint(checkpoint);
        Open(true, true);
    };
    reopen();
    // The frames of the fade and of the film, from the resume on.
    int shows = 0;
    int end = 0;
    for (; end < 60 * 50 && (shows == 0 || GetEngine().GetMediaCenter()->IsShowMedia()); ++end) {
        shows = shows == 0 && GetEngine().GetMediaCenter()->IsShowMedia() ? end : shows;
        RunFrames(1);
    }
    ASSERT_GT(shows, 0) << "The fade did not come to a film" << Trail();
    ASSERT_FALSE(GetEngine().GetMediaCenter()->IsShowMedia()) << "The film did not end" << Trail();
    for (const int at : {0, shows / 2, shows - 1, shows, shows + 1, (shows + end) / 2, end - 30, end - 1}) {
        const std::string why = Format("{0} frames after the resume in the fade before the film", at);
        SCOPED_TRACE(why);
        reopen();
        RunFrames(at);
        const std::string running = RunningAction();
        ASSERT_TRUE(running == (at < shows ? "the fade before a media" : "a media"))
            << "At " << why << " the lab ran " << (running.empty() ? "nothing" : running) << Trail();
        QuitAmid(0, running);
        ASSERT_FALSE(HasFailure());
        // The lab resumed from it plays the film and its task to their end.
        EXPECT_TRUE(RunUntil([] { return !GetEngine().GetMediaCenter()->IsShowMedia() && !IsAnyHandBusy(); }, 60))
            << "The lab resumed after a quit at " << why << " did not come to the end of the film" << Trail();
    }
    EXPECT_GT(_quitsCompared["a media"], 0);
    EXPECT_GT(_quitsCompared["the fade before a media"], 0);
}

INSTANTIATE_TEST_SUITE_P(OneSeed, TitrationFilmQuitTest, testing::Values(29), NameOfTheSeed);

/// Seed 2027 at event 221,071 of 400,000: a double click whose second press came in the frame of the first release,
/// then a save, and the lab that went on counted one click more than the lab resumed from the save. The double click is
/// played on a thing that counts its clicks, with nothing and with a frame between its presses, and the lab is saved,
/// resumed and compared after each of its frames and before the first.
using TitrationDoubleClickTest = TitrationSoakTest;

TEST_P(TitrationDoubleClickTest, ALabSavedAtEachFrameOfADoubleClickResumesAsTheLabThatWentOn) {
    StartTheSeedAgain();
    Open(false);
    const auto camera = Kelvo::Camera::GetMain();
    ASSERT_TRUE(camera);
    const std::string checkpoint = Save();
    const auto reopen = [&] {
        WriteCheckpoint(checkpoint);
        Open(true);
    };
    // A thing in the room whose click the lab counts.
    std::vector<Vector2> points;
    for (const auto& collider : Kelvo::FindObjectsOfType<Kelvo::Collider>()) {
        const Vector3 point = camera->WorldToScreenPoint(collider->GetBounds().Center);
        if (point.z > 0 && point.x >= 0 && point.y >= 0 && point.x < static_cast<float>(Kelvo::Screen::GetWidth()) &&
            point.y < static_cast<float>(Kelvo::Screen::GetHeight())) {
            points.push_back({point.x, point.y});
        }
    }
    std::optional<Vector2> target;
    for (const Vector2 onScreen : points) {
        const int before = GetEngine().GetElementClicks();
        Click(onScreen);
        RunFrames(3);
        const bool isCounted = ViewModels::Engine::HasDefault() && GetEngine().GetElementClicks() == before + 1;
        reopen();
        if (isCounted) {
            target = onScreen;
            break;
        }
    }
    ASSERT_TRUE(target) << "No thing in the room counts a click";
    for (const int gap : {0, 1}) {
        // The double click, a frame at a time: what the learner does before each frame.
        std::vector<std::function<void()>> frames = {[&] { InputFeed::MoveMouse(*target); },
                                                     [] { InputFeed::SetMouseButton(0, true); }};
        const auto release = [] { InputFeed::SetMouseButton(0, false); };
        const auto press = [] { InputFeed::SetMouseButton(0, true); };
        if (gap == 0) {
            frames.push_back([&] {
                release();
                press();
            });
        } else {
            frames.push_back(release);
            frames.push_back(press);
        }
        frames.push_back(release);
        frames.push_back([] {});
        frames.push_back([] {});
        for (std::size_t saveAfter = 0; saveAfter <= frames.size(); ++saveAfter) {
            const std::string why = Format("{0} frames between the presses, saved after frame {1}", gap, saveAfter);
            SCOPED_TRACE(why);
            reopen();
            for (std::size_t frame = 0; frame < saveAfter; ++frame) {
                frames[frame]();
                RunFrames(1);
            }
            SaveResumeAndSaveAgain(why);
            if (HasFailure()) {
                return;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(OneSeed, TitrationDoubleClickTest, testing::Values(29), NameOfTheSeed);

using TitrationOwnSaveTest = TitrationSoakTest;

/// The list that ran the lab's own `<Save/>`, written as though it did not run: the lab resumed from it never takes
/// up the rest of its step, as a list saved in the middle of a wait once came back at another action, not running.
std::string WithTheSavingListStopped(const std::string& contents) {
    std::vector<std::string> lines = Text::Split(contents, '\n');
    const auto depthOf = [](const std::string& line) { return line.find_first_not_of(' '); };
    const auto save = std::ranges::find_if(lines, [](const std::string& line) {
        return Text::Contains(line, "<Save ") && AttributeOf(line, "IsRunning") == "true";
    });
    for (auto list = save; save != lines.end() && list != lines.begin();) {
        if (depthOf(*--list) < depthOf(*save)) {
            *list = Text::Replace(*list, R"( IsRunning="true")", "");
            break;
        }
    }
    return Text::Join("\n", lines);
}

/// The soak resumes from each save that the lab takes itself, amid the step of its own `<Save/>`, and compares the lab
/// resumed from it with the lab that went on. The learner plays until the soak has done so, with the learner having
/// left the lab that went on alone, so that the two were played in step: once with the saves written whole, which
/// passes, and once with each save that the lab's own `<Save/>` takes written with the list that runs it as not
/// running, which the comparison must find.
TEST_P(TitrationOwnSaveTest, ASaveThatTheLabTookItselfAmidAStepIsResumedAsTheLabThatWentOnAndABrokenOneIsFound) {
    constexpr uint64_t MostEvents = 3000;
    const auto playToAComparisonInStep = [&] {
        PlayTheSeedAgainUntil(MostEvents, [&] { return _ownSavesInStep > 0; });
    };
    playToAComparisonInStep();
    ASSERT_FALSE(HasFailure());
    ASSERT_THAT(_errors, testing::IsEmpty());
    ASSERT_GT(_ownSavesInStep, 0) << "The learner came to no save of the lab's own in " << MostEvents << " events";
    const int whole = _ownSavesCompared;
    EXPECT_TRUE(IsFoundWithTheSavesBroken(&WithTheSavingListStopped, playToAComparisonInStep,
                                          "made by the lab itself amid a step"))
        << "A save of the lab's own whose list stopped was resumed unnoticed; " << whole
        << " whole ones were compared first.";
}

INSTANTIATE_TEST_SUITE_P(OneSeed, TitrationOwnSaveTest, testing::Values(29), NameOfTheSeed);

/// The lab saves itself while the soak plays the two labs of a comparison of its own, as when a wait that the soak
/// saved inside ends and its task is done: each such save of the lab that went on is resumed once the comparison is
/// over, and each that the resumed lab takes in step with it is compared with the one that the lab that went on took
/// at that step. The learner plays until the soak has done both, once with the saves written whole, which passes, and
/// once for each of the two labs with each save that its own `<Save/>` takes written with the list that runs it as
/// not running, which the soak must find.
struct BrokenOwnSaveAmid {
    const char* Lab;
    std::string (*Breaker)(const std::string& contents);
    const char* Found;
};

using TitrationOwnSaveAmidComparisonTest = TitrationSoakTest;

TEST_P(TitrationOwnSaveAmidComparisonTest, ASaveThatTheLabTookItselfWhileTheSoakComparedIsResumedAndABrokenOneIsFound) {
    constexpr uint64_t MostEvents = 3000;
    const auto playToBoth = [&] {
        PlayTheSeedAgainUntil(MostEvents, [&] { return _ownSavesAmidInStep > 0 && _ownSavesAmidPaired > 0; });
    };
    playToBoth();
    ASSERT_FALSE(HasFailure());
    ASSERT_THAT(_errors, testing::IsEmpty());
    ASSERT_GT(_ownSavesAmidInStep, 0) << "No save that the lab took itself amid a comparison was resumed in step in "
                                      << MostEvents << " events";
    ASSERT_GT(_ownSavesAmidPaired, 0) << "No resumed lab saved itself in step with the lab that went on in "
                                      << MostEvents << " events";
    const std::vector<BrokenOwnSaveAmid> broken = {
        {"the lab that went on",
         [](const std::string& contents) {
             return ComparedLabNow == ComparedLab::WentOn ? WithTheSavingListStopped(contents) : contents;
         },
         "made by the lab itself amid a step of a comparison of the soak's own"},
        {"the resumed lab",
         [](const std::string& contents) {
             return ComparedLabNow == ComparedLab::ResumedInStep ? WithTheSavingListStopped(contents) : contents;
         },
         "otherwise than that lab did at that step"},
    };
    for (const auto& [lab, breaker, found] : broken) {
        EXPECT_TRUE(IsFoundWithTheSavesBroken(breaker, playToBoth, found))
            << "A save that " << lab << " took itself while the soak compared, its list stopped, went unnoticed.";
    }
}

INSTANTIATE_TEST_SUITE_P(OneSeed, TitrationOwnSaveAmidComparisonTest, testing::Values(29), NameOfTheSeed);

/// The sample saves itself after its film and after each list that waits for a condition, never amid them: no run had a
/// save of the lab's own while a film played or a `WaitForCondition` waited. Here its document saves there too: a
/// trigger saves a second after the list that follows the salt's pour has begun to wait for it to dissolve, and the
/// list that shows the film waits a while and saves. The walkthrough resumes the first save as the lab opens, as it
/// does each of the lab's own saves on its way, since its history may act in the frame of the save; it stops at the
/// film, and the lab, left alone from there, saves itself amid the film: that save is resumed beside the lab that went
/// on, and the two are compared in step.
using TitrationOwnSaveAmidTest = TitrationSoakTest;

TEST_P(TitrationOwnSaveAmidTest, ASaveThatTheLabTookItselfAmidAWaitForAConditionOrAFilmIsTheLabThatWentOn) {
    const std::filesystem::path document = Lab / "Engine_Titration.xml";
    std::string text = File::ReadAllText(document.string());
    const std::string film = R"(<ShowMedia Source="Neutralization" IsKivtabVisible="false" IsReplayable="false" />)";
    const std::string triggers = R"(<Trigger Comments="Plots a point once the flask has settled after each addition">)";
    ASSERT_TRUE(Text::Contains(text, film) && Text::Contains(text, triggers)) << "The sample has changed";
    text = Text::Replace(text, film, film + R"(<Wait Duration="6" /><Save />)");
    text =
        Text::Replace(text, triggers,
                      R"(<Trigger Comments="Saves while the salt dissolves"><Conditions>)"
                      R"(<DataCondition Target="{FieldValue Outcome}" Comparison="Equals" Value="Dissolving" />)"
                      R"(<DataCondition Target="{FieldValue IsShowingTheOutcome}" Comparison="Equals" Value="true" />)"
                      R"(</Conditions><Actions><Wait Duration="1" /><Save /></Actions></Trigger>)" +
                          triggers);
    File::Write(document.string(), text);
    const std::string waiting = "the action WaitForCondition";
    FollowTheWalkthrough(0, false, "a media");
    ASSERT_FALSE(HasFailure());
    EXPECT_GT(_ownSavedAmid[waiting], 0) << "The lab did not save itself amid " << waiting << Trail();
    ASSERT_THAT(RunningActions(), testing::Contains("a media")) << "The walkthrough left the lab elsewhere" << Trail();
    const int compared = _ownSavesCompared;
    const int inStep = _ownSavesInStep;
    WatchOwnSaves(true);
    const bool isSaved = RunUntil([&] { return _ownSave.has_value() || HasFailure(); }, 10);
    WatchOwnSaves(false);
    ASSERT_TRUE(isSaved && _ownSave) << "The lab did not save itself amid the film" << Trail();
    EXPECT_GT(_ownSavedAmid["a media"], 0) << "The lab's own save came after the film" << Trail();
    ResumeFromTheLabsOwnSave(0);
    EXPECT_EQ(_ownSavesCompared, compared + 1) << Trail();
    EXPECT_EQ(_ownSavesInStep, inStep + 1) << "The save amid the film was not compared in step" << Trail();
}

INSTANTIATE_TEST_SUITE_P(OneSeed, TitrationOwnSaveAmidTest, testing::Values(29), NameOfTheSeed);

/// A lab saved while its film plays, at its start, early, half way and near its end, is resumed, and the learner clicks
/// Skip at once, the pointer moved onto it from beside as a learner aims, or resting where it rested on Skip at the
/// save: Skip is on the screen from the resume's first frame, and the first click on it skips the film rather than
/// going to the film or to the room behind it.
class TitrationFilmSkipTest : public TitrationSoakTest {
protected:
    /// Where Skip is drawn, as the camera of its layer draws it; nothing while it does not show.
    static std::optional<Vector2> SkipOnTheScreen() {
        const auto skip = Cast<ViewModels::Viewable>(GetEngine().GetLookup()->Find("SkipButton"));
        const auto view = skip && skip->IsVisibleInHierarchy() ? Cast<Views::ViewableView>(skip->GetView()) : nullptr;
        const auto object = view ? view->GetGameObject() : nullptr;
        const auto collider =
            object && object->IsActiveInHierarchy() ? object->GetComponentInChildren<Kelvo::Collider>() : nullptr;
        const auto drawing = object ? Kelvo::UICamera::FindCameraForLayer(object->GetLayer()) : nullptr;
        const auto camera = drawing ? drawing->GetCamera() : nullptr;
        if (!collider || !collider->IsEnabled() || !camera) {
            return std::nullopt;
        }
        const Vector3 point = camera->WorldToScreenPoint(collider->GetBounds().Center);
        return Vector2{point.x, point.y};
    }
    /// Plays the walkthrough to the film, saves it at each of `moments` into the film, with the pointer aimed at Skip
    /// or resting on it, resumes each save in a new program and clicks Skip at once.
    void SkipAfterEachResume(const std::vector<std::pair<bool, int>>& moments) {
        FollowTheWalkthrough(0);
        ASSERT_FALSE(HasFailure());
        ASSERT_TRUE(GetEngine().GetMediaCenter()->IsShowMedia()) << "The walkthrough left no film showing";
        const std::string checkpoint = Save();
        for (const auto& [isResting, frames] : moments) {
            SCOPED_TRACE(Format("saved {0} frames into the resumed film, the pointer {1}", frames,
                                isResting ? "resting on Skip" : "aimed at Skip after"));
            WriteCheckpoint(checkpoint);
            Open(true);
            ASSERT_FALSE(HasFailure());
            RunFrames(frames);
            ASSERT_TRUE(GetEngine().GetMediaCenter()->IsMediaPlaying()) << "The resumed film does not play" << Trail();
            const std::optional<Vector2> aimedAt = SkipOnTheScreen();
            ASSERT_TRUE(aimedAt) << "No Skip while the film plays" << Trail();
            if (isResting) {
                InputFeed::MoveMouse(*aimedAt + Vector2{1, 0});
                RunFrames(1);
                InputFeed::MoveMouse(*aimedAt);
                RunFrames(1);
            }
            const std::string saved = Save();
            WriteCheckpoint(saved);
            // The new program finds the pointer where the learner left it.
            Close();
            _isOpen = false;
            if (isResting) {
                InputFeed::MoveMouse(*aimedAt);
            }
            Open(true, true);
            ASSERT_FALSE(HasFailure());
            const std::optional<Vector2> skip = SkipOnTheScreen();
            ASSERT_TRUE(skip) << "No Skip as the resumed lab opens" << Trail();
            if (isResting) {
                EXPECT_LT((*skip - *aimedAt).Magnitude(), 1.0f) << "Skip moved";
                InputFeed::SetMouseButton(0, true);
                RunFrames(1);
                InputFeed::SetMouseButton(0, false);
                RunFrames(1);
            } else {
                AimedClick(*skip);
            }
            EXPECT_TRUE(RunUntil([] { return !GetEngine().GetMediaCenter()->IsShowMedia(); }, 3))
                << "The click on Skip did not skip the film" << Trail();
        }
    }
};

TEST_P(TitrationFilmSkipTest, AFilmSavedAsItPlaysIsSkippedByTheFirstClickOnSkipAfterTheResume) {
    SkipAfterEachResume({{false, 1}, {false, 20}, {false, 60}, {false, 150}, {false, 220}, {true, 20}, {true, 150}});
}

INSTANTIATE_TEST_SUITE_P(OneSeed, TitrationFilmSkipTest, testing::Values(29), NameOfTheSeed);

/// The same lab whose film offers Skip only two seconds in, as a lab may hold it back until the learner has seen the
/// start: a save after that offers Skip again from the resume's first frame, and the first click on it skips.
class TitrationLateSkipTest : public TitrationFilmSkipTest {
protected:
    void SetUp() override {
        TitrationFilmSkipTest::SetUp();
        const std::filesystem::path document = Lab / "Engine_Titration.xml";
        const std::string film =
            R"(<ShowMedia Source="Neutralization" IsKivtabVisible="false" IsReplayable="false" />)";
        std::string text = File::ReadAllText(document.string());
        const std::size_t at = text.find(film);
        ASSERT_NE(at, std::string::npos) << "The lab no longer shows its film so";
        text.replace(
            at, film.size(),
            R"(<ShowMedia Source="Neutralization" IsKivtabVisible="false" IsReplayable="false" AllowSkip="false" />)"
            R"(<Wait Duration="2" /><ControlMedia Action="AllowSkip" />)");
        File::Write(document.string(), text);
    }
};

TEST_P(TitrationLateSkipTest, ASkipOfferedDuringTheFilmIsOfferedAgainAndTakesTheFirstClickAfterTheResume) {
    SkipAfterEachResume({{false, 150}, {false, 220}, {true, 150}});
}

INSTANTIATE_TEST_SUITE_P(OneSeed, TitrationLateSkipTest, testing::Values(29), NameOfTheSeed);

using TitrationLeavingTest = TitrationSoakTest;

/// A learner who leaves the lab by the tablet's button comes back to it from the checkpoint, however few frames pass
/// between the click and what follows it: the check that the hands rest and a save, a resume and a save find the lab
/// there again, where they found it still there, lost it under them as it went, and stopped the soak with "Trying to
/// access default Engine".
TEST_P(TitrationLeavingTest, ALabLeftByItsButtonIsThereAgainForWhatFollowsHoweverSoonItComes) {
    Open(false);
    for (const int frames : {0, 1, 3, 10}) {
        SCOPED_TRACE(Format("{0} frames after the click", frames));
        Save();
        Note(frames, "the tablet's button");
        ViewModels::Actions::ExitGame::ExitSimulation();
        RunFrames(frames);
        ComeBackIfLeft(frames);
        ASSERT_TRUE(ViewModels::Engine::HasDefault());
        ExpectHandsAtRest(frames);
        SaveResumeAndSaveAgain();
        ASSERT_TRUE(ViewModels::Engine::HasDefault());
    }
    EXPECT_EQ(_returns, 4);
}

/// What a learner sees of the hands at the end of a frame: where each hand stands and how it turns, and what it holds.
/// A turn and its negative are the same turn.
std::string HandsNow() {
    std::vector<std::string> hands;
    for (const Ptr<SixenseHandController> hand : Kelvo::FindObjectsOfType<SixenseHandController>()) {
        const Kelvo::Transform& transform = hand->GetTransform();
        const Ptr<Kelvo::GameObject> held = hand->GetHoldingObject();
        Kelvo::Quaternion turn = transform.GetRotation();
        if (turn.w < 0) {
            turn = {-turn.x, -turn.y, -turn.z, -turn.w};
        }
        hands.push_back(Format("{0} at {1} {2} {3} turned {4} {5} {6} {7} holding {8}", hand->GetGameObject().GetName(),
                               transform.GetPosition().x, transform.GetPosition().y, transform.GetPosition().z, turn.x,
                               turn.y, turn.z, turn.w, held ? held->GetName() : "nothing"));
    }
    std::ranges::sort(hands);
    std::string text;
    for (const std::string& hand : hands) {
        text += hand + "\n";
    }
    return text;
}

/// What each placeholder holds, with how much a container holds, which a pick-up, a drop and a pour change at the frame
/// that makes them. Amounts show nine digits: the reactions of a lab resumed after a pour settle its mixtures anew from
/// the numbers of its save's text, and end in other last digits.
std::string PlacesNow() {
    std::string text;
    for (const Ptr<ViewModels::Placeholder> placeholder : *ViewModels::Engine::GetDefault().GetPlaceholders()) {
        const Ptr<ViewModels::Element> element = placeholder->GetCurrentElement();
        const auto container = Cast<ViewModels::Container>(element);
        const auto contents = container ? container->GetContents() : nullptr;
        const auto mixtures = container ? container->GetMixtures() : nullptr;
        text += Format("{0}: {1} holding {2:G9} and {3:G9} L of mixtures\n", placeholder->GetId(),
                       element ? element->GetId() : "nothing", contents ? contents->GetAmount() : 0,
                       mixtures ? mixtures->GetTotalVolume() : 0);
    }
    return text;
}

/// What a learner sees of a lab at the end of a frame, as far as a hand's move shows: the hands, what the placeholders
/// hold, and whether a hand is busy, which refuses the learner's clicks.
std::string SeenOfTheMoveNow(bool isAnyHandBusy) {
    return HandsNow() + PlacesNow() + (isAnyHandBusy ? "a hand is busy\n" : "the hands rest\n");
}

/// How far from the click a move of a hand comes, in frames: the first frame at whose end it has done what it went to
/// do, as what a placeholder holds changes, and the first at whose end the hands rest again.
struct MoveFrames {
    int Contact = 0;
    int Rest = 0;
};

/// Seed 3103095081 at event 29,024 of 1,000,000: the learner clicked the flask, and the lab was saved while the hand
/// was on its way to it. The resumed lab had forgotten the move; and once it kept it, it finished it at its first step,
/// so that at event 3,007 a pour into the flask saved 19 frames before the pipette got there poured at once, where the
/// lab that went on poured after 19 more steps of its reactions. And a hand saved on its way back to rest, with what it
/// went to do done, rested at once in the resumed lab, and took clicks half a second before the hand of the lab that
/// went on. A move of a hand that the learner's click began is kept by a save with how long it had been on its way, or
/// on its way back and from where, and the resumed lab makes it again and goes on once the hand has come as far: each
/// kind of move that the first bench asks for, saved at every frame from its click until the hands rest, shows frame by
/// frame what the lab that went on shows, until its hands rest and a few frames after, and its save then says what that
/// lab's says.
class TitrationHandMoveTest : public TitrationSoakTest {
protected:
    /// Turns the learner's look by a drag across the wall above the bench, where nothing takes a click, `across` of
    /// the screen's width to the left, and waits until the view stands still: a lab resumed from a save then turns its
    /// view back to that look as it opens, while its hands make again the moves that the save broke into.
    void TurnTheView(float across = 0.04f, float up = 0.02f) {
        const float width = static_cast<float>(Kelvo::Screen::GetWidth());
        const float height = static_cast<float>(Kelvo::Screen::GetHeight());
        const Model::Vector2 before = GetEngine().GetPlayer()->GetCurrentLookAngle();
        const Vector2 from{width * 0.5f, height * 0.9f};
        const Vector2 to{width * (0.5f - across), height * (0.9f - up)};
        constexpr int Steps = 12;
        InputFeed::MoveMouse(from);
        RunFrames(1);
        InputFeed::SetMouseButton(0, true);
        for (int step = 1; step <= Steps; ++step) {
            InputFeed::MoveMouse(from + (to - from) * (static_cast<float>(step) / static_cast<float>(Steps)));
            RunFrames(1);
        }
        InputFeed::SetMouseButton(0, false);
        RunSeconds(1.5);
        const Model::Vector2 after = GetEngine().GetPlayer()->GetCurrentLookAngle();
        EXPECT_GT(std::abs(after.X - before.X) + std::abs(after.Y - before.Y), 1.0f)
            << "The drag did not turn the view" << Trail();
        EXPECT_FALSE(IsAnyHandBusy()) << "The drag moved a hand" << Trail();
    }

    /// Plays the lab through the greeting and the theory page to the bench, and on until it asks for `move`, turns
    /// the view there when `isViewTurned`, and saves it.
    std::string CheckpointBefore(const std::string& move, bool isViewTurned = false) {
        Open(false);
        if (HasFailure()) {
            return "";
        }
        const auto clickUntilTheTaskEnds = [&](const std::function<std::optional<Vector2>()>& where) {
            const std::string task = OpenTask();
            for (int attempt = 0; attempt < 3 && OpenTask() == task; ++attempt) {
                const std::optional<Vector2> point = where();
                ASSERT_TRUE(point) << "Nothing to click for " << task << Trail();
                Note(attempt, "click at " + Describe(*point) + " for " + task);
                AimedClick(*point);
                RunSeconds(1.5);
            }
            ASSERT_NE(OpenTask(), task) << Trail();
        };
        // The lowered tablet shows only its corner.
        for (const char* id : {"NextButton", "NextButton"}) {
            AimedClick(PointOf(id).value_or(Vector2{}));
            RunSeconds(1.5);
        }
        AimedClick({75, 45});
        RunSeconds(1.5);
        for (const char* id : {"TheoryTab", "PutAwayButton", "TitrationBench"}) {
            clickUntilTheTaskEnds([id] { return PointOf(id); });
            if (HasFailure()) {
                return "";
            }
        }
        while (OpenTask() != move && !HasFailure()) {
            EXPECT_NE(OpenTask(), "TakeBase") << "The bench asked for no " << move;
            clickUntilTheTaskEnds(PointOfNext);
        }
        if (isViewTurned && !HasFailure()) {
            TurnTheView();
        }
        return Save();
    }

    /// Resumes the lab from `checkpoint` and clicks what it asks for, which begins `move`: by the pointer, or,
    /// `byHistory`, by the walkthrough's click for that task, which a step of the lab makes, and which has begun the
    /// move at the end of the frame that it gives back in.
    void ClickFromTheCheckpoint(const std::string& checkpoint, const std::string& move, bool byHistory = false) {
        WriteCheckpoint(checkpoint);
        if (byHistory) {
            const std::string walkthrough = File::ReadAllText(QUINTOR_SOURCE_DIR "/samples/titration/walkthrough.xml");
            std::smatch replay;
            ASSERT_TRUE(
                std::regex_search(walkthrough, replay, std::regex{"<Replay Task=\"" + move + "\">[\\s\\S]*?</Replay>"}))
                << "The walkthrough does not click for " << move;
            _options.ReplayFile = (Testing::TempFolder() / "click-of-a-history.xml").string();
            File::Write(_options.ReplayFile, "<PlayHistoryModel RandomSeed=\"1\"><Replays>" + replay.str() +
                                                 "</Replays></PlayHistoryModel>");
        }
        // The history clicks as soon as the lab lets it.
        Open(true, byHistory);
        _options.ReplayFile.clear();
        ASSERT_EQ(OpenTask(), move);
        // It clicks once the hands rest, which a hand that holds something may not as the lab opens.
        if (byHistory) {
            ASSERT_TRUE(RunUntil([] { return !IsAnyHandBusy(); }, 5)) << "The hands did not rest" << Trail();
            ASSERT_TRUE(RunUntil([] { return IsAnyHandBusy(); }, 5)) << "The history did not click for " << move;
            return;
        }
        const std::optional<Vector2> point = PointOfNext();
        ASSERT_TRUE(point) << move;
        AimedClick(*point);
    }

    MoveFrames FramesOf(const std::string& checkpoint, const std::string& move, bool byHistory = false) {
        ClickFromTheCheckpoint(checkpoint, move, byHistory);
        const std::string before = PlacesNow();
        MoveFrames frames;
        for (int frame = 0; frame < MostFramesInStep; ++frame) {
            if (frames.Contact == 0 && PlacesNow() != before) {
                frames.Contact = frame;
            }
            if (!IsAnyHandBusy()) {
                frames.Rest = frame;
                break;
            }
            RunFrames(1);
        }
        EXPECT_GT(frames.Contact, 0) << "The move of " << move << " did nothing" << Trail();
        EXPECT_GT(frames.Rest, frames.Contact) << "The hands of " << move << " did not come back" << Trail();
        return frames;
    }

    /// Saves the lab that went on after a click on `move` at the end of each frame from `from` to before `to`; each
    /// save is resumed and played on frame by frame beside the lab that went on. Gives how many of the saves held the
    /// move under way.
    int CompareSavesOfFrames(const std::string& checkpoint, const std::string& move, int from, int to,
                             bool byHistory = false) {
        int heldTheMove = 0;
        for (int frame = from; frame < to && !HasFailure(); ++frame) {
            ClickFromTheCheckpoint(checkpoint, move, byHistory);
            if (HasFailure()) {
                break;
            }
            // The learner's drag, where there is one, ends two frames before the save.
            for (int played = 0; played < frame; ++played) {
                if (const int left = frame - played - 2; left >= 0 && left <= _dragFrames) {
                    DragFrame(_dragFrames - left, left == 0);
                }
                RunFrames(1);
            }
            const std::string why = Format(
                "{0} frames into the move of {1}{2}{3}", frame, move, byHistory ? " that a history clicked" : "",
                _dragFrames > 0 ? Format(", the view dragged round amid it for up to {0} frames", _dragFrames) : "");
            const std::string saved = SaveWithoutPendingStep();
            heldTheMove += HasHandMoveUnderWay(saved) ? 1 : 0;
            Note(frame, "save, play on, resume " + why);
            std::vector<std::string> wentOn;
            for (int still = 0; still < 3 && wentOn.size() < MostFramesInStep;) {
                RunFrames(1);
                const bool isBusy = IsAnyHandBusy();
                wentOn.push_back(SeenOfTheMoveNow(isBusy));
                still = isBusy ? 0 : still + 1;
            }
            const std::string wentOnAtRest = Save();
            WriteCheckpoint(saved);
            Open(true, true);
            WaitForTheHandsToComeAsFar();
            // A lab whose hands rest goes on as its view turns back to the saved look, which the frames of the lab
            // that went on show it at already.
            EXPECT_TRUE(RunUntil([] { return !GetEngine().GetPlayer()->IsViewTurningBack.AskLast(false); }, 10))
                << "The view did not turn back, " << why << Trail();
            const std::string started = Save();
            EXPECT_EQ(DifferenceOf(saved, started), "") << "Resumed " << why << Trail();
            for (std::size_t played = 0; played < wentOn.size(); ++played) {
                RunFrames(1);
                const std::string now = SeenOfTheMoveNow(IsAnyHandBusy());
                // A look that the learner turned as the lab went on is saved to seven digits: the resumed view, and
                // the hands that it holds, stand where that lab's stand but for the last of them.
                if (now != wentOn[played] &&
                    !(_dragFrames > 0 &&
                      IsSamePlaceOfAHand(Text::Replace(now, "\n", " "), Text::Replace(wentOn[played], "\n", " ")))) {
                    EXPECT_EQ(now, wentOn[played])
                        << "Resumed " << why << ", and played " << played + 1 << " frames" << Trail();
                    break;
                }
            }
            EXPECT_EQ(DifferenceOf(wentOnAtRest, Save(), wentOnAtRest, Since::InStep), "")
                << "Resumed " << why << ", once the hands rest" << Trail();
            EXPECT_NE(OpenTask(), move) << "The move was lost, " << why << Trail();
        }
        return heldTheMove;
    }

    /// `move`, made once by the pointer from the checkpoint before it, with the view turned there when
    /// `isViewTurned`: the move, the checkpoint and how far from the click the move comes.
    struct MoveMadeOnce {
        std::string Move;
        std::string Checkpoint;
        MoveFrames Frames;
    };
    MoveMadeOnce MakeTheMoveOnce(const std::string& move, bool isViewTurned) {
        MoveMadeOnce made{.Move = move, .Checkpoint = CheckpointBefore(move, isViewTurned)};
        if (!HasFailure()) {
            made.Frames = FramesOf(made.Checkpoint, move);
        }
        return made;
    }

    /// A drag across the wall above the bench, 8 pixels to the left and 2 up each frame from `step` 0, let go at
    /// `isLast`: the learner turns the view while a hand moves.
    static void DragFrame(int step, bool isLast) {
        const Vector2 from{static_cast<float>(Kelvo::Screen::GetWidth()) * 0.5f,
                           static_cast<float>(Kelvo::Screen::GetHeight()) * 0.9f};
        InputFeed::MoveMouse(from - Vector2{8.0f, 2.0f} * static_cast<float>(step));
        InputFeed::SetMouseButton(0, !isLast);
    }

    /// How many frames the learner drags the view round for before each save, once the move has begun.
    int _dragFrames = 0;
};

/// The moves of a hand that the first bench asks for: the pipette is picked up, draws the acid and pours it into the
/// flask, and is thrown away; the indicator's bottle drips into the flask and is put back on its outline.
constexpr std::array HandMoveTasks = {"TakePipette", "DrawAcid",     "FillFlask",
                                      "BinPipette",  "AddIndicator", "ReturnIndicator"};

/// Each move is made with the view as the bench left it, and with the view that the learner turned before the click,
/// which the resumed lab turns back to as its hands make the move again.
constexpr uint64_t HandMoveCases = 2 * HandMoveTasks.size();

std::string HandMoveOf(uint64_t kind) {
    return HandMoveTasks.at(kind % HandMoveTasks.size());
}

bool IsViewTurnedIn(uint64_t kind) {
    return kind >= HandMoveTasks.size();
}

std::string NameOfHandMove(const testing::TestParamInfo<uint64_t>& kind) {
    return HandMoveOf(kind.param) + (IsViewTurnedIn(kind.param) ? "InATurnedView" : "");
}

/// Saved on its way there, before it has done what it went to do.
TEST_P(TitrationHandMoveTest, AMoveOfAHandSavedAtAnyFrameIsTheMoveOfTheLabThatWentOn) {
    const auto [move, checkpoint, frames] = MakeTheMoveOnce(HandMoveOf(GetParam()), IsViewTurnedIn(GetParam()));
    ASSERT_FALSE(HasFailure());
    EXPECT_GT(CompareSavesOfFrames(checkpoint, move, 0, frames.Contact), 10)
        << "Few saves came before the hand had got there";
}

/// Seeds 3308995257 at event 6,720 and 1682934486 at event 10,772 of 30,000: the learner clicked what the bench asked
/// for, and dragged the view round while the hand went; the lab saved then and resumed had its hand set out back from
/// 2 to 6 cm and up to 40 degrees from where the lab that went on had it. At the bench the hands rest at its hand
/// placement, held where they stand in the room as the view turns, while a move is made again in the hands' frame as
/// it set out: the hand set out from where that frame carried it, not from its place in the room; and a hand saved on
/// its way back home to the placement, which goes through the room, kept where it set out back from in the view's
/// frame, which had turned on since. A move of each kind that the bench asks for, the view dragged round for up to six
/// frames of it and saved two frames after each drag, at every frame from the click until the hands rest, shows frame
/// by frame what the lab that went on shows, but for the last digits of the look that the save kept.
TEST_P(TitrationHandMoveTest, AMoveSavedAtAnyFrameAfterTheLearnerDraggedTheViewRoundIsTheMoveOfTheLabThatWentOn) {
    const auto [move, checkpoint, frames] = MakeTheMoveOnce(HandMoveOf(GetParam()), IsViewTurnedIn(GetParam()));
    ASSERT_FALSE(HasFailure());
    _dragFrames = 6;
    EXPECT_GT(CompareSavesOfFrames(checkpoint, move, 3, frames.Rest + 1), 10) << "Few saves kept the move";
}

using TitrationHistoryMoveTest = TitrationHandMoveTest;

/// Seed 29 at 3,000 events, with the soak trying a hand's move again at once: the walkthrough's history clicked the
/// acid for the pipette, and the lab was saved at the end of that frame. A click of a history, as an action of the
/// lab's, is made in a fixed step, which comes before the frame's update: the hand's view began its move there, and
/// took its first stretch in that frame, while the lab counts a move's time from its next step, as for a click of
/// the learner's in the frame's update, whose move the view first takes a stretch of in the next frame. The save said
/// no time yet, and the resumed lab, whose hand made the move again from its start, rested a step after the lab that
/// went on. Each move that the bench asks for, clicked by the walkthrough and saved at every frame until the hand has
/// got there, shows frame by frame what the lab that went on shows.
TEST_P(TitrationHistoryMoveTest, AMoveThatAHistoryClickedSavedAtAnyFrameIsTheMoveOfTheLabThatWentOn) {
    const std::string move = HandMoveOf(GetParam());
    const std::string checkpoint = CheckpointBefore(move);
    ASSERT_FALSE(HasFailure());
    const MoveFrames frames = FramesOf(checkpoint, move, true);
    ASSERT_FALSE(HasFailure());
    EXPECT_GT(CompareSavesOfFrames(checkpoint, move, 0, frames.Contact, true), 10)
        << "Few saves came before the hand had got there";
}

using TitrationWayBackTest = TitrationHandMoveTest;

/// Saved on its way back to rest, with what it went to do done: holding what it took or poured from, or with nothing
/// in it once it has put down or thrown away what it held; and at the first frame at which it rests.
TEST_P(TitrationWayBackTest, AHandSavedAtAnyFrameOfItsWayBackRestsWithTheLabThatWentOn) {
    const auto [move, checkpoint, frames] = MakeTheMoveOnce(HandMoveOf(GetParam()), IsViewTurnedIn(GetParam()));
    ASSERT_FALSE(HasFailure());
    EXPECT_GT(CompareSavesOfFrames(checkpoint, move, frames.Contact, frames.Rest + 1), 10)
        << "Few saves on the way back kept it";
}

/// A save from before saves kept how long a hand had been on its way holds the move without its time: the resumed lab
/// cannot make it again from where it was, and finishes it at its first step, as it did when such saves were made,
/// and it takes no frame of the hands first.
TEST_P(TitrationHandMoveTest, AMoveSavedWithoutItsTimeIsFinishedAtTheResumedLabsFirstStep) {
    const std::string move = HandMoveOf(GetParam());
    const std::string checkpoint = CheckpointBefore(move, IsViewTurnedIn(GetParam()));
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(ClickFromTheCheckpoint(checkpoint, move));
    RunFrames(5);
    static const std::regex moveSeconds{R"re( MoveSeconds="[^"]*")re"};
    const std::string saved = Save();
    ASSERT_TRUE(std::regex_search(saved, moveSeconds)) << "The save holds no move of " << move;
    WriteCheckpoint(std::regex_replace(saved, moveSeconds, ""));
    Open(true, true);
    ASSERT_FALSE(GetEngine().GetPlayer()->IsRemakingSavedMoves());
    RunFrames(1);
    EXPECT_NE(OpenTask(), move) << "The move was not finished at the first step" << Trail();
    EXPECT_FALSE(HasHandMoveUnderWay(Save())) << Trail();
}

/// A pour that the lab asks for: the task that asks to pick the vessel up, the one that asks to pour it, the one that
/// asks to put it back, and whether the learner plays by keys, where a vessel is poured out by a press of Return.
struct PourCase {
    const char* Name;
    const char* Take;
    const char* Pour;
    const char* PutBack;
    bool IsByKeys;
    /// Whether the learner zooms the view by a pinch while pouring, before the click that ends the pour.
    bool IsZoomed = false;
    /// How far the learner turns the view there instead, by a drag across this share of the screen (to the left
    /// while positive), which the pour turns back to what it pours into.
    float Turn = 0;
    /// Or how many degrees the learner turns it aside by drags, to the left while positive, keeping in view what the
    /// pour goes into; and tilted up or down by as many as `Pitch`, the one way or the other by its sign.
    float Degrees = 0;
    float Pitch = 0;
};

/// The beaker of sodium hydroxide into the flask at the titration bench, and the oil into the brine at the second
/// bench, each by mouse and by keys; and by mouse once more with the view zoomed, and once with it turned, between the
/// pick-up and the pour.
/// Seeds 152744575 (event 31,663 of 1,000,000), 1176235611 (event 74,679 of 400,000) and, in the sanitizer build,
/// 2282918913 (event 60,797 of 200,000) each saved a pour whose view had zoomed or turned since the hand had come to
/// rest: the resumed hand rested where it had rested before the pour, one or two centimetres from where the hand of
/// the lab that went on went back to, where what it holds shows in the view of the save.
constexpr std::array PourCases = {
    PourCase{"BeakerByMouse", "TakeBase", "PourRoughly", "ReturnBeaker", false},
    PourCase{"BeakerByKeys", "TakeBase", "PourRoughly", "ReturnBeaker", true},
    PourCase{"OilByMouse", "TakeOil", "PourOil", "ReturnOil", false},
    PourCase{"OilByKeys", "TakeOil", "PourOil", "ReturnOil", true},
    PourCase{"BeakerByMouseZoomed", "TakeBase", "PourRoughly", "ReturnBeaker", false, true},
    PourCase{"OilByMouseZoomed", "TakeOil", "PourOil", "ReturnOil", false, true},
    PourCase{"BeakerByMouseInATurnedView", "TakeBase", "PourRoughly", "ReturnBeaker", false, false, 0.2f},
    PourCase{"OilByMouseInATurnedView", "TakeOil", "PourOil", "ReturnOil", false, false, 0.2f},
    PourCase{"BeakerByMouseZoomedInAViewTurnedFarLeft", "TakeBase", "PourRoughly", "ReturnBeaker", false, true, 0, 18},
    PourCase{"BeakerByMouseZoomedInAViewTurnedFarRight", "TakeBase", "PourRoughly", "ReturnBeaker", false, true, 0,
             -18},
    PourCase{"OilByMouseZoomedInAViewTurnedFarLeft", "TakeOil", "PourOil", "ReturnOil", false, true, 0, 18},
    PourCase{"OilByMouseZoomedInAViewTurnedFarRight", "TakeOil", "PourOil", "ReturnOil", false, true, 0, -18},
    PourCase{"BeakerByMouseZoomedInAViewTurnedFarLeftAndUp", "TakeBase", "PourRoughly", "ReturnBeaker", false, true, 0,
             18, -10},
    PourCase{"OilByMouseZoomedInAViewTurnedFarRightAndUp", "TakeOil", "PourOil", "ReturnOil", false, true, 0, -18, -10},
    // No key turns the view: choosing by keys turns it to what is chosen. A learner who chooses what to pour into by
    // keys, then drags the view aside and pours by Return, pours in a view turned far.
    PourCase{"BeakerByKeysZoomedInAViewTurnedFarLeft", "TakeBase", "PourRoughly", "ReturnBeaker", true, true, 0, 18},
    PourCase{"OilByKeysZoomedInAViewTurnedFarRightAndUp", "TakeOil", "PourOil", "ReturnOil", true, true, 0, -18, -10}};

/// The frames around the click that ends a pour at which the lab is saved, counted from the frame in which the
/// button comes up again (by keys: Return, which pours the vessel out): before the pointer presses, with the button
/// down; and as it comes up, and as the pour's end that it asks for follows.
constexpr std::array PourEndFramesBefore = {-3, -2, -1};
constexpr std::array PourEndFramesAfter = {0, 1, 2, 3};

/// A pour saved as the plain click that ends it came up, or a frame later, once came back unlike the lab that went on:
/// its view jolted, or it had counted one click fewer. Each pour of the lab, made by the learner's own input, is saved
/// at each frame from three before the click that ends it to three after, resumed, and compared with the lab that
/// went on in step, in what it saves and in what the learner sees; the resumed lab then takes the vessel back, as the
/// card asks.
class TitrationPourEndTest : public TitrationHandMoveTest {
protected:
    /// Each pour is a test for the moments before the click that ends it, and one for those after, so that a busy
    /// machine plays each within the limit.
    const PourCase& Case() const { return PourCases.at(GetParam() / 2); }
    bool IsAfterTheClick() const { return GetParam() % 2 == 1; }

    /// What the keys have chosen in the room, or nothing.
    static std::string ChosenByKeys() {
        const auto navigation = Accessibility::KeyboardNavigationController::GetInstance();
        if (!navigation) {
            return "";
        }
        const auto& elements = navigation->GetNavigatableElements();
        const int index = navigation->GetSelectedIndex();
        const Ptr<ViewModels::Element> chosen = index >= 0 && static_cast<std::size_t>(index) < elements.size()
                                                    ? Ptr<ViewModels::Element>(elements[index].Get())
                                                    : nullptr;
        return chosen ? chosen->GetId() : "";
    }

    /// Steps with the arrow key until `id` is chosen, each press a frame long and followed by the view's turn.
    void ChooseByKeys(const std::string& id) {
        for (int press = 0; press < 20 && ChosenByKeys() != id; ++press) {
            InputFeed::SetKey(KeyCode::RightArrow, true);
            RunFrames(1);
            InputFeed::SetKey(KeyCode::RightArrow, false);
            RunUntil([] { return !Accessibility::KeyboardNavigationController::GetInstance()->IsCameraAnimating(); },
                     3);
            RunFrames(5);
        }
        ASSERT_EQ(ChosenByKeys(), id) << Trail();
    }

    /// Acts on `id` as the row's learner does: by a click on it, or by choosing it and pressing Return.
    void ActOn(const std::string& id) {
        if (Case().IsByKeys) {
            ASSERT_NO_FATAL_FAILURE(ChooseByKeys(id));
            InputFeed::SetKey(KeyCode::Return, true);
            RunFrames(1);
            InputFeed::SetKey(KeyCode::Return, false);
            RunFrames(1);
            return;
        }
        const std::optional<Vector2> point = PointOf(id);
        ASSERT_TRUE(point) << id << " is out of view" << Trail();
        AimedClick(*point);
    }

    /// The thing that the card asks for, or nothing while the lab only asks the learner to watch.
    static std::string AskedFor() {
        const std::string next = NextOnTheCard();
        return next == "Nothing" ? "" : next;
    }

    /// Does what the card asks for until a task other than those of `through` is open and the hands rest.
    void PlayThrough(const std::set<std::string>& through) {
        for (int attempt = 0; attempt < 30 && through.contains(OpenTask()); ++attempt) {
            const std::string open = OpenTask();
            if (RunUntil([&] { return OpenTask() != open || (!IsAnyHandBusy() && !AskedFor().empty()); }, 30) &&
                OpenTask() == open) {
                Note(attempt, "act on " + AskedFor() + " for " + open);
                ASSERT_NO_FATAL_FAILURE(ActOn(AskedFor()));
                RunUntil([&] { return OpenTask() != open; }, 10);
            }
        }
        ASSERT_FALSE(through.contains(OpenTask())) << Trail();
        ASSERT_TRUE(RunUntil([] { return !IsAnyHandBusy(); }, 10)) << Trail();
    }

    /// Does what the card asks for until the task `task` is open and the hands rest.
    void PlayUntil(const std::string& task) {
        for (int attempt = 0; attempt < 30 && OpenTask() != task; ++attempt) {
            const std::string open = OpenTask();
            ASSERT_NO_FATAL_FAILURE(PlayThrough({open}));
        }
        ASSERT_EQ(OpenTask(), task) << Trail();
    }

    /// Turns the view by drags, a little at a time, until it has turned `degrees` aside (to the left while positive),
    /// with `target` still in view.
    void TurnTheViewAside(float degrees, float pitch, const std::string& target) {
        const auto look = [] { return GetEngine().GetPlayer()->GetCurrentLookAngle(); };
        const Model::Vector2 start = look();
        const auto turned = [&] { return std::abs(Kelvo::Mathf::DeltaAngle(start.Y, look().Y)); };
        const auto pitched = [&] { return std::abs(Kelvo::Mathf::DeltaAngle(start.X, look().X)); };
        for (int drag = 0; drag < 40 && turned() < std::abs(degrees); ++drag) {
            TurnTheView(degrees > 0 ? 0.05f : -0.05f, 0);
        }
        for (int drag = 0; drag < 40 && pitched() < std::abs(pitch); ++drag) {
            TurnTheView(0, pitch > 0 ? 0.04f : -0.04f);
        }
        ASSERT_GE(turned(), std::abs(degrees)) << "The drags did not turn the view far enough" << Trail();
        ASSERT_GE(pitched(), std::abs(pitch)) << "The drags did not tilt the view far enough" << Trail();
        ASSERT_TRUE(PointOf(target)) << target << " went out of view, " << turned() << " degrees aside" << Trail();
        Note(static_cast<int>(turned()), "the view turned aside by as many degrees");
    }

    /// The lab saved as the row's learner comes to its pour, in the row's way, with the vessel still in its place.
    /// Keys pour a vessel out at once, which the lab decides as the task that asks to take it begins: that task is
    /// come to by keys too.
    std::string CheckpointBeforeThePour() {
        std::string start;
        if (Case().Take == std::string("TakeBase")) {
            start = CheckpointBefore("ReturnIndicator");
        } else {
            Testing::PlayTheWalkthroughUntil(Lab, "GoToSolutions");
            start = File::ReadAllText(Checkpoint.string());
        }
        if (HasFailure()) {
            return "";
        }
        _options.IsAccessibility = Case().IsByKeys;
        WriteCheckpoint(start);
        Open(true);
        PlayUntil(Case().Take);
        return HasFailure() ? "" : Save();
    }

    /// From `checkpoint`, picks the vessel up and pours it, and plays on to `frame` frames after the click that ends
    /// the pour came up (before it, while negative); with `isSetOut`, only to `frame` frames after the click on what
    /// it pours into, as the hand brings it over there and the view turns to it.
    void PourTo(const std::string& checkpoint, int frame, bool isSetOut = false) {
        WriteCheckpoint(checkpoint);
        Open(true);
        ASSERT_NO_FATAL_FAILURE(PlayUntil(Case().Pour));
        const std::string target = AskedFor();
        // A hand rests where what it holds shows in the view that it set out back in: zoomed since, the way back
        // from the pour ends elsewhere.
        if (Case().IsZoomed) {
            const auto zoomed = [] { return GetEngine().GetPlayer()->FieldOfViewZoomed.AskLast(std::nullopt); };
            const std::optional<float> before = zoomed();
            const Vector2 middle{static_cast<float>(Kelvo::Screen::GetWidth()) / 2,
                                 static_cast<float>(Kelvo::Screen::GetHeight()) / 2};
            for (int step = 0; step <= 12; ++step) {
                const auto phase = step == 0    ? Kelvo::TouchPhase::Began
                                   : step == 12 ? Kelvo::TouchPhase::Ended
                                                : Kelvo::TouchPhase::Moved;
                const float apart = 100.0f + 16.0f * static_cast<float>(step);
                InputFeed::SetTouch(0, middle - Vector2{apart / 2, 0}, phase);
                InputFeed::SetTouch(1, middle + Vector2{apart / 2, 0}, phase);
                RunFrames(1);
            }
            RunSeconds(0.5);
            ASSERT_TRUE(zoomed() && zoomed() != before) << "The pinch did not zoom the view" << Trail();
        }
        if (Case().Turn != 0) {
            TurnTheView(Case().Turn);
        }
        // Choosing by keys turns the view to what is chosen: a learner by keys turns it aside once it is chosen.
        if (Case().IsByKeys && Case().Degrees != 0) {
            ASSERT_NO_FATAL_FAILURE(ChooseByKeys(target));
        }
        const Model::Vector2 start = GetEngine().GetPlayer()->GetCurrentLookAngle();
        if (Case().Degrees != 0) {
            ASSERT_NO_FATAL_FAILURE(TurnTheViewAside(Case().Degrees, Case().Pitch, target));
        }
        if (Case().IsByKeys) {
            const Model::Vector2 aside = GetEngine().GetPlayer()->GetCurrentLookAngle();
            ASSERT_NO_FATAL_FAILURE(ChooseByKeys(target));
            const Model::Vector2 chosen = GetEngine().GetPlayer()->GetCurrentLookAngle();
            if (Case().Degrees != 0) {
                ASSERT_LT(std::abs(Kelvo::Mathf::DeltaAngle(aside.Y, chosen.Y)), 1.0f)
                    << "The keys turned the view back from where the learner turned it" << Trail();
            }
            if (isSetOut) {
                ASSERT_NO_FATAL_FAILURE(ActOn(target));
                ASSERT_TRUE(IsAnyHandBusy()) << "Return did not pour" << Trail();
                if (Case().Degrees != 0) {
                    const Model::Vector2 pouring = GetEngine().GetPlayer()->GetCurrentLookAngle();
                    ASSERT_GT(std::abs(Kelvo::Mathf::DeltaAngle(start.Y, pouring.Y)), std::abs(Case().Degrees) / 2)
                        << "The pour by keys turned the view back at once" << Trail();
                }
                RunFrames(frame);
                return;
            }
        } else {
            ASSERT_NO_FATAL_FAILURE(ActOn(target));
            if (isSetOut) {
                RunFrames(frame);
                return;
            }
            ASSERT_TRUE(RunUntil([] { return GetEngine().GetPouringManager()->IsReadyToPour(); }, 10)) << Trail();
            for (int drag = 0; drag < 8 && OpenTask() == Case().Pour; ++drag) {
                DragLeft(300);
            }
            ASSERT_EQ(OpenTask(), Case().PutBack) << Trail();
            ASSERT_TRUE(GetEngine().GetPouringManager()->IsPouringModeActive()) << Trail();
            // Upright again, as the learner lets go.
            RunSeconds(1);
            const std::optional<Vector2> point = PointOfNext();
            ASSERT_TRUE(point) << Trail();
            InputFeed::MoveMouse(*point);
        }
        // The button goes down in the fourth frame and comes up in the fifth.
        constexpr int Up = 5;
        for (int played = 1; played <= Up + frame; ++played) {
            const bool isDown = played == Up - 1;
            if (Case().IsByKeys) {
                InputFeed::SetKey(KeyCode::Return, isDown);
            } else {
                InputFeed::SetMouseButton(0, isDown);
            }
            RunFrames(1);
        }
    }
};

/// Saved at each frame around the click that ends the pour; the resumed lab then puts the vessel back.
TEST_P(TitrationPourEndTest, APourSavedAtEachFrameAroundTheClickThatEndsItIsTheLabThatWentOn) {
    const std::string checkpoint = CheckpointBeforeThePour();
    ASSERT_FALSE(HasFailure());
    const std::vector<int> frames = IsAfterTheClick()
                                        ? std::vector<int>(PourEndFramesAfter.begin(), PourEndFramesAfter.end())
                                        : std::vector<int>(PourEndFramesBefore.begin(), PourEndFramesBefore.end());
    for (const int frame : frames) {
        const std::string why = Format("{0} frames from the click that ends the pour of {1}", frame, Case().Name);
        SCOPED_TRACE(why);
        ASSERT_NO_FATAL_FAILURE(PourTo(checkpoint, frame));
        Note(frame, "save, resume, save " + why);
        const int inStep = _inStep;
        SaveResumeAndSaveAgain(why);
        ASSERT_EQ(_inStep, inStep + 1) << "Not compared in step, " << why << Trail();
        ASSERT_FALSE(HasFailure());
        ASSERT_FALSE(GetEngine().GetPouringManager()->IsPouringModeActive()) << Trail();
        // The drags have poured the vessel out; keys pour it out by a move of the hand that Return begins.
        if (!Case().IsByKeys) {
            EXPECT_EQ(OpenTask(), Case().PutBack) << "The pour was lost, " << why << Trail();
        }
        EXPECT_NO_FATAL_FAILURE(PlayThrough({Case().Pour, Case().PutBack}))
            << "The resumed lab did not take the vessel back, " << why;
    }
}

/// Saved as the hand brings the vessel over what it pours into, while the view turns to it (by keys: as the hand
/// pours it out): seed 1176235611 at event 74,679 of 400,000 saved the oil's pour there.
TEST_P(TitrationPourEndTest, APourSavedAsTheHandSetsOutIsTheLabThatWentOn) {
    const std::string checkpoint = CheckpointBeforeThePour();
    ASSERT_FALSE(HasFailure());
    // A view turned far aside takes the turn back to what is poured into over many frames: each is saved.
    const bool isFar = Case().Degrees != 0;
    const std::vector<int> sooner = isFar ? std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7} : std::vector<int>{0, 1, 2, 4};
    const std::vector<int> later =
        isFar ? std::vector<int>{8, 9, 10, 11, 12, 13, 14, 15, 16, 18} : std::vector<int>{6, 9, 12, 16};
    for (const int frame : IsAfterTheClick() ? later : sooner) {
        const std::string why = Format("{0} frames after the click on what {1} pours into", frame, Case().Name);
        SCOPED_TRACE(why);
        ASSERT_NO_FATAL_FAILURE(PourTo(checkpoint, frame, true));
        Note(frame, "save, resume, save " + why);
        const int inStep = _inStep;
        SaveResumeAndSaveAgain(why);
        ASSERT_EQ(_inStep, inStep + 1) << "Not compared in step, " << why << Trail();
        ASSERT_FALSE(HasFailure());
    }
}

/// A pour that ends as the hand sets out over what it pours into, as the lab moving to another room ends it (the
/// learner's click and step back wait for the hand), sends the hand straight home: from each frame of its way over,
/// the hand comes nearer its home at each frame and is free only once it rests there. The way over went on beside
/// the way back and, as it came to its end, freed the hand a millimetre or more short of its home, still moving.
using TitrationPourCutShortTest = TitrationPourEndTest;

TEST_P(TitrationPourCutShortTest, APourEndedAsTheHandSetsOutSendsTheHandStraightHome) {
    const std::string checkpoint = CheckpointBeforeThePour();
    ASSERT_FALSE(HasFailure());
    for (const int frame : {0, 1, 2, 4, 6, 9, 12, 16}) {
        const std::string why = Format("{0} frames after the click on what {1} pours into", frame, Case().Name);
        SCOPED_TRACE(why);
        ASSERT_NO_FATAL_FAILURE(PourTo(checkpoint, frame, true));
        ASSERT_TRUE(GetEngine().GetPouringManager()->IsPouringModeActive()) << Trail();
        // As a room that the lab moves to ends the pour: the learner's click waits for the hand to be ready.
        GetEngine().GetPouringManager()->ExitPouringMode();
        const Ptr<ViewModels::Player> player = GetEngine().GetPlayer();
        const auto fromHome = [&] {
            float distance = 0;
            for (const char* name : {"LeftHand", "RightHand"}) {
                const Ptr<ViewModels::Hand> hand =
                    name == std::string("LeftHand") ? player->GetLeftHand() : player->GetRightHand();
                const std::vector<std::string> words =
                    Text::Split(hand ? hand->GetRestPlace() : "", ' ', Text::SplitOptions::RemoveEmpty);
                if (words.size() == 3) {
                    const Vector3 home{std::stof(words[0]), std::stof(words[1]), std::stof(words[2])};
                    distance += Vector3::Distance(Testing::ObjectOfThing(name).GetTransform().GetLocalPosition(), home);
                }
            }
            return distance;
        };
        float last = fromHome();
        int frames = 0;
        for (; frames < 200 && IsAnyHandBusy(); ++frames) {
            RunFrames(1);
            const float distance = fromHome();
            Note(frames, Format("the hands are {0} m from home", distance));
            EXPECT_LE(distance, last + 1e-4f) << "The hands went from " << last << " to " << distance
                                              << " m from home at frame " << frames << " of the way back" << Trail();
            last = distance;
        }
        EXPECT_FALSE(IsAnyHandBusy()) << "A hand is still busy " << frames << " frames after the pour ended" << Trail();
        EXPECT_LT(fromHome(), 1e-4f) << "The hands rest away from home" << Trail();
        RunFrames(10);
        EXPECT_LT(fromHome(), 1e-4f) << "The hands left their home at rest" << Trail();
        EXPECT_FALSE(IsAnyHandBusy()) << "A hand is busy again at rest" << Trail();
        ASSERT_FALSE(HasFailure());
    }
}

/// The pours of the table that `isTaken` takes, each once, by the number of its earlier test.
std::vector<uint64_t> PoursWhere(bool (*isTaken)(const PourCase&)) {
    std::vector<uint64_t> pours;
    for (std::size_t pour = 0; pour < PourCases.size(); ++pour) {
        if (isTaken(PourCases.at(pour))) {
            pours.push_back(2 * pour);
        }
    }
    return pours;
}

/// The name of a pour taken once.
std::string NameOfThePour(const testing::TestParamInfo<uint64_t>& pour) {
    return std::string(PourCases.at(pour.param / 2).Name);
}

/// By mouse: keys pour a vessel out as a move of the hand.
INSTANTIATE_TEST_SUITE_P(Pours, TitrationPourCutShortTest, testing::ValuesIn(PoursWhere([](const PourCase& pour) {
                             return !pour.IsByKeys && pour.Turn == 0;
                         })),
                         NameOfThePour);

/// What the learner's input does in the frame in which the lab saves itself: nothing yet. The input of a frame comes in
/// as the frame begins and the lab acts on it only after the frame's steps, in one of which the lab saved, so the lab
/// that went on is a lab that the learner acted in after the save, which the lab resumed from it never saw. Seeds 2027
/// (event 90,142 of 100,000, in the sanitizer build), 31 (event 376,615 of 1,000,000) and 65537 (event 324,687 of
/// 600,000) let go of a click in the frame that saved as a task completed, and the lab that went on counted the click
/// or turned its view from the pour that the click ended, where the resumed lab did neither. Saved as the hand takes
/// hold of the bottle of oil, with each kind of input coming in with that frame, the lab is compared with the lab
/// that went on only as it opens; with none, it is compared in step.
using TitrationOwnSaveInputTest = TitrationPourEndTest;

TEST_P(TitrationOwnSaveInputTest, WhatTheLearnerDidInTheFrameThatTheLabSavedItselfInIsNotTakenForTheLabLeftAlone) {
    const std::string checkpoint = CheckpointBeforeThePour();
    ASSERT_FALSE(HasFailure());
    const auto beaker = [] { return PointOf("Brine").value_or(Vector2{640, 360}); };
    struct Input {
        const char* Name;
        /// Fed for the second frame before the one that saves, for the frame before, and for that frame.
        std::function<void()> TwoBefore;
        std::function<void()> Before;
        std::function<void()> With;
        bool IsLeftAlone;
    };
    const auto none = [] {};
    const auto press = [&] {
        InputFeed::MoveMouse(beaker());
        InputFeed::SetMouseButton(0, true);
    };
    const auto letGo = [] { InputFeed::SetMouseButton(0, false); };
    std::optional<float> tooltipDelay;
    const std::vector<Input> inputs = {
        {"no input", none, none, none, true},
        {"a click let go on the beaker", none, press, letGo, false},
        {"the button pressed", none, none, [] { InputFeed::SetMouseButton(0, true); }, false},
        {"a key pressed", none, none, [] { InputFeed::SetKey(KeyCode::Tab, true); }, false},
        {"the pointer moved", none, none, [&] { InputFeed::MoveMouse(beaker()); }, false},
        {"a scroll", none, none, [] { InputFeed::Scroll({0, 1}); }, false},
        // Acted on in the frame before, as the lab that was saved saw it.
        {"a click let go on the beaker in the frame before", press, letGo, none, true},
        // Input from before the save that acts after it. A press held on turns into a long one after 0.3 s, and the
        // resumed lab has let go of it.
        {"the button pressed in the frames before and held", press, none, none, false},
        {"a key pressed in the frames before and held", [] { InputFeed::SetKey(KeyCode::Tab, true); }, none, none,
         false},
        // The pointer comes to rest on the beaker in the frame before, and its tooltip shows in the frame that saves,
        // after the save: the lab that went on has a tooltip up that the resumed lab, which the pointer reaches only
        // as it opens, shows later.
        {"the pointer come to rest in the frame before, its tooltip shown after the save", none,
         [&] {
             Kelvo::UICamera& events = *Kelvo::UICamera::GetEventHandler();
             tooltipDelay = std::exchange(events.TooltipDelay, static_cast<float>(FrameLength) / 2);
             InputFeed::MoveMouse(beaker());
         },
         none, false}};
    // The frames from the click on the bottle to the one in which the lab saves, counted with no other input.
    std::optional<int> savesAt;
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.Name);
        WriteCheckpoint(checkpoint);
        Open(true);
        const std::optional<Vector2> bottle = PointOf("OilBottle");
        ASSERT_TRUE(bottle) << Trail();
        WatchOwnSaves(true);
        AimedClick(*bottle);
        int frame = 0;
        for (; !_ownSave && frame < 200 && (!savesAt || frame < *savesAt); ++frame) {
            const int before = savesAt ? *savesAt - frame : 0;
            (before == 3 ? input.TwoBefore : before == 2 ? input.Before : before == 1 ? input.With : none)();
            RunFrames(1);
        }
        WatchOwnSaves(false);
        ASSERT_TRUE(_ownSave) << "The lab did not save itself as the hand took the bottle" << Trail();
        ASSERT_EQ(frame, savesAt.value_or(frame)) << "The input moved the frame that saved" << Trail();
        ASSERT_GE(frame, 3) << "The save came too soon after the click to feed the frames before it" << Trail();
        savesAt = frame;
        Note(frame, "resume from the lab's own save with " + std::string(input.Name) + " in the frame that saved");
        const int compared = _ownSavesCompared;
        const int inStep = _ownSavesInStep;
        ResumeFromTheLabsOwnSave(static_cast<uint64_t>(frame));
        ASSERT_FALSE(HasFailure());
        EXPECT_EQ(_ownSavesCompared, compared + 1) << Trail();
        EXPECT_EQ(_ownSavesInStep, inStep + (input.IsLeftAlone ? 1 : 0))
            << (input.IsLeftAlone ? "The lab left alone was not played in step with the resumed lab"
                                  : "The lab that the learner acted in after the save was taken for one left alone")
            << Trail();
        InputFeed::ReleaseAll();
        if (const Ptr<Kelvo::UICamera> events = Kelvo::UICamera::GetEventHandler(); events && tooltipDelay) {
            events->TooltipDelay = *std::exchange(tooltipDelay, std::nullopt);
        }
    }
}

/// A plain click ends a pour in the frame after it is let go, once that frame's steps are over. Where the vessel runs
/// out in those steps, the pour's task completes and the lab saves itself amid the pour, and the lab that went on ends
/// the pour after its save, with a turn of the view of its own, where the resumed lab, which keeps nothing of pouring
/// mode, ends it as it opens: the two labs part there, and the resume is compared only as it opens. Seed 65537 (event
/// 324,687 of 600,000) let go of such a click in the frame before the bottle of oil ran out. Tilted by a drag and held
/// there by the click's press, the bottle pours on and runs out in a frame of its own, found first with the press held.
TEST_P(TitrationOwnSaveInputTest, APourThatAClickEndsAsTheVesselRunsOutIsComparedOnlyAsItOpens) {
    const std::string checkpoint = CheckpointBeforeThePour();
    ASSERT_FALSE(HasFailure());
    const auto tilt = [&] {
        WriteCheckpoint(checkpoint);
        Open(true);
        ASSERT_NO_FATAL_FAILURE(PlayUntil(Case().Pour));
        ASSERT_NO_FATAL_FAILURE(ActOn(AskedFor()));
        ASSERT_TRUE(RunUntil([] { return GetEngine().GetPouringManager()->IsReadyToPour(); }, 10)) << Trail();
        DragLeft(300);
        ASSERT_EQ(OpenTask(), Case().Pour) << "One drag poured the bottle out" << Trail();
        ASSERT_TRUE(GetEngine().GetPouringManager()->IsPouringModeActive()) << Trail();
    };
    // The frames from the press to the one in which the bottle runs out and the lab saves itself.
    ASSERT_NO_FATAL_FAILURE(tilt());
    WatchOwnSaves(true);
    int runsOut = 0;
    for (; !_ownSave && runsOut < 1500; ++runsOut) {
        InputFeed::SetMouseButton(0, true);
        RunFrames(1);
    }
    WatchOwnSaves(false);
    InputFeed::ReleaseAll();
    ASSERT_TRUE(_ownSave) << "The bottle held tilted did not run out" << Trail();
    ASSERT_EQ(OpenTask(), Case().PutBack) << "The lab saved itself before the pour's task completed" << Trail();
    ASSERT_GE(runsOut, 3) << Trail();
    _ownSave.reset();
    // Again, the press let go without a move in the frame before the one that saves: a click.
    ASSERT_NO_FATAL_FAILURE(tilt());
    const int amidAPour = _ownSavesAmidAPour;
    WatchOwnSaves(true);
    int frame = 0;
    for (; !_ownSave && frame < runsOut; ++frame) {
        InputFeed::SetMouseButton(0, frame + 2 < runsOut);
        RunFrames(1);
    }
    WatchOwnSaves(false);
    ASSERT_TRUE(_ownSave) << "The lab did not save itself as the bottle ran out" << Trail();
    ASSERT_EQ(frame, runsOut) << "The click moved the frame in which the bottle ran out" << Trail();
    EXPECT_FALSE(GetEngine().GetPouringManager()->IsPouringModeActive())
        << "The click did not end the pour in the frame that saved" << Trail();
    Note(frame, "resume from the lab's own save as the bottle ran out, a click let go in the frame before");
    const int compared = _ownSavesCompared;
    const int inStep = _ownSavesInStep;
    EXPECT_EQ(_ownSavesAmidAPour, amidAPour + 1) << "The save was not taken for one amid a pour" << Trail();
    ResumeFromTheLabsOwnSave(static_cast<uint64_t>(frame));
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(_ownSavesCompared, compared + 1) << Trail();
    EXPECT_EQ(_ownSavesInStep, inStep) << "The lab that ended the pour after the save was taken for one left alone"
                                       << Trail();
}

/// Played by mouse, which picks the bottle up by a hand's move.
INSTANTIATE_TEST_SUITE_P(Pours, TitrationOwnSaveInputTest, testing::ValuesIn(PoursWhere([](const PourCase& pour) {
                             return pour.Name == std::string_view("OilByMouse");
                         })),
                         NameOfThePour);

/// Where the hand goes back to once the pour ends is where what it holds shows in the view, which the view's turn to
/// what it pours into turns with the hands: seed 1176235611 at event 74,679 of 149,400 saved the oil's pour in the
/// middle of that turn, from a view turned 27 degrees aside, and the hand of the lab that went on went back a
/// millimetre from where the resumed hand rested, as the home was read a frame of the turn apart. Saved at each frame
/// of the turn, the pour says the same home at each, the hand's, whichever way the view faces.
using TitrationPourHomeTest = TitrationPourEndTest;

TEST_P(TitrationPourHomeTest, TheHomeOfAPourSavedAtEachFrameOfTheViewsTurnIsTheSame) {
    const auto TextOf = [](Vector3 place) {
        return std::to_string(place.x) + " " + std::to_string(place.y) + " " + std::to_string(place.z);
    };
    const std::string checkpoint = CheckpointBeforeThePour();
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(PourTo(checkpoint, 0, true));
    const Ptr<ViewModels::Player> player = GetEngine().GetPlayer();
    const auto homes = [&] {
        std::vector<Vector3> places;
        for (const Ptr<ViewModels::Hand> hand : {player->GetLeftHand(), player->GetRightHand()}) {
            const std::vector<std::string> words =
                Text::Split(hand ? hand->GetRestPlace() : "", ' ', Text::SplitOptions::RemoveEmpty);
            places.push_back(words.size() == 3 ? Vector3{std::stof(words[0]), std::stof(words[1]), std::stof(words[2])}
                                               : Vector3{});
        }
        return places;
    };
    std::optional<std::vector<Vector3>> first;
    const auto look = [] { return Kelvo::Camera::GetMain()->GetTransform().GetEulerAngles(); };
    const Vector3 lookBefore = look();
    int turning = 0;
    for (int frame = 0; frame < 40 && GetEngine().GetPouringManager()->IsPouringModeActive(); ++frame) {
        Save();
        turning += player->TurnUnderWay.AskLast(std::nullopt) ? 1 : 0;
        Note(frame, "the view looks at " + TextOf(look()) + ", the homes " + TextOf(homes().front()) + " and " +
                        TextOf(homes().back()));
        const std::vector<Vector3> now = homes();
        if (!first) {
            first = now;
        }
        for (std::size_t hand = 0; hand < now.size(); ++hand) {
            EXPECT_LT(Vector3::Distance(now[hand], first->at(hand)), 1e-5f)
                << "Hand " << hand << " at frame " << frame << " of the pour rests at " << TextOf(now[hand])
                << ", at its first at " << TextOf(first->at(hand)) << Trail();
        }
        RunFrames(1);
    }
    EXPECT_GT(turning, 5) << "The view hardly turned into the pour, from " << TextOf(lookBefore) << Trail();
}

INSTANTIATE_TEST_SUITE_P(Pours, TitrationPourEndTest, testing::Range<uint64_t>(0, 2 * PourCases.size()),
                         [](const testing::TestParamInfo<uint64_t>& pour) {
                             return std::string(PourCases.at(pour.param / 2).Name) +
                                    (pour.param % 2 == 1 ? "Later" : "Sooner");
                         });

/// The pours whose view the learner has turned far aside, each once: this test saves from the click on what it pours
/// into onwards. By keys a vessel pours out as a move of the hand, not in pouring mode, which has no home of its own.
INSTANTIATE_TEST_SUITE_P(Pours, TitrationPourHomeTest, testing::ValuesIn(PoursWhere([](const PourCase& pour) {
                             return pour.Degrees != 0 && !pour.IsByKeys;
                         })),
                         NameOfThePour);

using TitrationDriftTest = TitrationHandMoveTest;

/// The ways of `Drift`, by name.
constexpr std::array DriftNames = {"None", "ResumedFrozenAtItsStart", "ResumedFrozenAsItPlaysOn",
                                   "ResumedStepsAtItsStart"};

/// Seed 3103095081 at event 39,686 of 1,000,000: a lab saved as a hand poured salt into the brine, resumed and played
/// on, held 0.068 mol of salt not yet dissolved where the lab left alone held 0.0365: the soak had played the resumed
/// lab as many frames as the lab left alone, but for those of its opening, behind the loader, in which a resumed lab
/// takes no step. The two labs are compared once each has taken as many steps of its own since the save, whatever
/// frames they fell in: saved as a hand sets out for the pipette, on its way and at rest, a lab resumed in each way
/// that its frames or those of the lab that went on may fall otherwise is that lab at every step compared, and once
/// both have played on.
TEST_P(TitrationDriftTest, ALabResumedIsComparedStepForStepHoweverItsFramesFall) {
    const std::string checkpoint = CheckpointBefore("TakePipette");
    ASSERT_FALSE(HasFailure());
    _drift = static_cast<Drift>(GetParam());
    for (const int frames : {2, 12, 80}) {
        ASSERT_NO_FATAL_FAILURE(ClickFromTheCheckpoint(checkpoint, "TakePipette"));
        RunFrames(frames);
        const int inStep = _inStep;
        const std::string why = Format("{0} frames after the click on the pipette", frames);
        Note(frames, "save, resume, save " + why);
        SaveResumeAndSaveAgain(why);
        EXPECT_EQ(_inStep, inStep + 1) << "Not compared in step, " << why << Trail();
    }
}

INSTANTIATE_TEST_SUITE_P(Drifts, TitrationDriftTest, testing::Range<uint64_t>(0, DriftNames.size()),
                         [](const testing::TestParamInfo<uint64_t>& drift) { return DriftNames.at(drift.param); });

INSTANTIATE_TEST_SUITE_P(Moves, TitrationHandMoveTest, testing::Range<uint64_t>(0, HandMoveCases), NameOfHandMove);

INSTANTIATE_TEST_SUITE_P(Moves, TitrationHistoryMoveTest, testing::Range<uint64_t>(0, HandMoveTasks.size()),
                         NameOfHandMove);

INSTANTIATE_TEST_SUITE_P(Moves, TitrationWayBackTest, testing::Range<uint64_t>(0, HandMoveCases), NameOfHandMove);

INSTANTIATE_TEST_SUITE_P(OneSeed, TitrationLeavingTest, testing::Values(29), NameOfTheSeed);

INSTANTIATE_TEST_SUITE_P(Seeds, TitrationSoakTest, testing::ValuesIn(Seeds()), NameOfTheSeed);

/// Beside the seeds that once found faults, two that each run of the tests draws, so that every run plays the lab in
/// ways that no run before it played; each prints its seed as it begins, and a failure names it and its event, to be
/// repeated with QUINTOR_SOAK_SEEDS. A run that names its seeds plays those alone.
std::vector<uint64_t> DrawnSeeds() {
    if (std::getenv("QUINTOR_SOAK_SEEDS")) {
        return {};
    }
    std::random_device entropy;
    return {entropy(), entropy()};
}

INSTANTIATE_TEST_SUITE_P(Drawn, TitrationSoakTest, testing::ValuesIn(DrawnSeeds()),
                         [](const testing::TestParamInfo<uint64_t>& seed) {
                             return std::string(seed.index == 0 ? "First" : "Second");
                         });

} // namespace
