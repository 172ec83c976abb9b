/*
 * Recognises finger gestures and typed key sequences from the input of the current frame. The
 * touch checks keep no state, while the key check remembers between calls how far the sequences
 * have come, so it has to be called once in a frame to see each release.
 */
#include "views/performance/DeveloperShortcuts.h"

#include "platform/input/Input.h"
#include "platform/scene/Time.h"

namespace Zemra::Zarar::Components {

using Kelvo::KeyCode;

const std::vector<std::vector<KeyCode>>& DeveloperShortcuts::GetSequences() {
    // One for each code from SkipQuizBlock on, in the order of the codes.
    static const std::vector<std::vector<KeyCode>> sequences{
        {KeyCode::Q, KeyCode::U, KeyCode::I, KeyCode::Z},
        {KeyCode::A, KeyCode::N, KeyCode::S},
        {KeyCode::R, KeyCode::A, KeyCode::T, KeyCode::E},
        {KeyCode::S, KeyCode::K, KeyCode::I, KeyCode::P, KeyCode::A},
        {KeyCode::P, KeyCode::H, KeyCode::S},
        {KeyCode::S, KeyCode::P, KeyCode::E, KeyCode::E, KeyCode::D, KeyCode::Y},
        {KeyCode::S, KeyCode::A, KeyCode::V, KeyCode::E},
        {KeyCode::A, KeyCode::U, KeyCode::T, KeyCode::O},
        {KeyCode::B, KeyCode::L, KeyCode::I, KeyCode::N},
        {KeyCode::F, KeyCode::N, KeyCode::T},
    };
    return sequences;
}

CheatCode DeveloperShortcuts::DetectTouch() const {
    if (Kelvo::Input::GetTouchCount() != AnswerTouchCount) {
        return CheatCode::None;
    }
    for (int index = 0; index < AnswerTouchCount; ++index) {
        // Fingers that merely rest have another phase, so holding all four does not report the
        // gesture again.
        if (Kelvo::Input::GetTouch(index).Phase == Kelvo::TouchPhase::Began) {
            return CheatCode::ToggleCorrectAnswerShowing;
        }
    }
    return CheatCode::None;
}

bool DeveloperShortcuts::IsSecondAnswerGestureDone() const {
    return Kelvo::Input::GetTouchCount() == SecondAnswerTouchCount &&
           Kelvo::Input::GetTouch(0).Phase == Kelvo::TouchPhase::Ended;
}

// Narrows the sequences key by key: after S three remain possible, and a P next leaves only
// SPEEDY. An unrelated key changes nothing; only the timeout or a finished sequence starts the
// search over.
CheatCode DeveloperShortcuts::DetectKeySequence() {
    const auto& sequences = GetSequences();
    if (_sequenceIndex == 0 || _isPossible.size() != sequences.size()) {
        _isPossible.assign(sequences.size(), true);
    }
    std::vector<bool> candidates(sequences.size(), false);
    bool hasCandidates = false;
    for (std::size_t sequence = 0; sequence < sequences.size(); ++sequence) {
        const auto& keys = sequences[sequence];
        if (!_isPossible[sequence] || _sequenceIndex >= keys.size() || !Kelvo::Input::GetKeyUp(keys[_sequenceIndex])) {
            continue;
        }
        if (_sequenceIndex + 1 == keys.size()) {
            _sequenceIndex = 0;
            // None comes first among the codes, so the first row, 0, gives SkipQuizBlock, 1.
            return static_cast<CheatCode>(sequence + 1);
        }
        candidates[sequence] = true;
        hasCandidates = true;
    }
    if (hasCandidates) {
        _isPossible = candidates;
        ++_sequenceIndex;
        _lastMatchTime = Kelvo::Time::GetTime();
    }
    // Game time runs at the time scale, so this limit is one real second at any speed: at scale 2,
    // two game seconds.
    if (Kelvo::Time::GetTime() - _lastMatchTime > Kelvo::Time::GetTimeScale()) {
        _sequenceIndex = 0;
    }
    return CheatCode::None;
}

} // namespace Zemra::Zarar::Components
