#pragma once

#include "kit/xml/XmlDocument.h"

namespace Zemra::Zarar::Components {

/// Copies the quiz blocks of the external files that a simulation's quiz-block references point to into the
/// simulation's own quiz-block file, drops those pointers, and marks both documents as merged.
class QuizBlockMerger {
public:
    static constexpr std::string_view ExternalPathAttributeName = "ExternalQuizBlockPath";
    static constexpr std::string_view QuizBlockElementName = "QuizBlock";
    static constexpr std::string_view QuizBlockReferenceElementName = "QuizBlockReference";
    static constexpr std::string_view XmlMergedAttributeName = "XmlMerged";

    /// Reads the engine document at `simulationPath` and the quiz-block file in "QuizBlocks" beside it.
    explicit QuizBlockMerger(std::string_view simulationPath);

    void Merge();
    void Save() const;

    const Kit::XmlDocument& GetSimulation() const { return _simulation; }
    const Kit::XmlDocument& GetQuizBlock() const { return _quizBlock; }

private:
    std::string _simulationFolder;
    std::string _simulationSavePath;
    std::string _quizBlockSavePath;
    Kit::XmlDocument _simulation;
    Kit::XmlDocument _quizBlock;
};

} // namespace Zemra::Zarar::Components
