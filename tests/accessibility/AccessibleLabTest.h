#pragma once

#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"

#include <vector>

namespace Kelvo {
class AudioSource;
enum class KeyCode;
} // namespace Kelvo

namespace Testing {

/// A lab from a bundle in accessibility mode, seen from a camera at eye height that looks along z, and a speech
/// service on this machine that answers every text with the same real clip. Its elements are given as
/// `Id x z size` and lie at eye height; "Wall" is an element of the scene that no document names.
class AccessibleLabTest : public EngineFixture {
protected:
    struct Placed {
        std::string Id;
        float X = 0;
        float Z = 0;
        float Size = 0.2f;
        /// The id of the placed element that holds this one; its place stays in the lab's coordinates.
        std::string Parent;
    };

    AccessibleLabTest();

    /// The seen part of the tablet, with its collider; a test that breaks the tablet renames it.
    std::string_view TabletMesh = "Mesh";

    /// Has the speech service answer every text with the address of the same clip, as it does from the start.
    void AnswerSpeech();
    /// The settings of a server on this machine with the speech service, the learner's progress and `moreApis`.
    std::string ServerSettings(std::string_view moreApis = {}) const;

    /// `elements` holds the document's elements, `inLeftHand` what that hand holds, `rest` more children of the
    /// engine.
    void StartLab(const std::vector<Placed>& placed, std::string_view elements, std::string_view inLeftHand = {},
                  std::string_view rest = {});
    /// Resumes the lab that `StartLab` made from `saved`, seen from the same place.
    void ResumeLab(const std::string& saved);
    /// Ends the lab and takes its scene objects away, as the program does before it opens another.
    void CloseLab();

    /// Presses a key for one frame and lets the engine run on for a moment.
    void Press(Kelvo::KeyCode key, double seconds = 0.5);
    /// The learner's pointer takes over from the keys: through the eye's event camera, it is found in a corner of the
    /// view and then moved there by the learner.
    void TakeOverWithThePointer();
    /// The ids of keyboard navigation's element list, in order.
    std::vector<std::string> ListedIds() const;
    /// The texts that the speech service was asked for, in order, with their voice.
    std::vector<std::string> AskedTexts() const;
    Ptr<Kelvo::AudioSource> ReaderSource() const;

    LoopbackServer Server;
    std::vector<std::string> Selected;
    std::vector<std::string> Clicked;

private:
    void OpenLab(const std::string& document);
};

} // namespace Testing
