#pragma once

#include "content/documents/IQuizBlockLoader.h"

namespace Zemra::Zarar::Services {

/// Takes the quiz blocks from a document that the authoring tool has handed over. Its failures reach the caller.
class QuizBlockLoaderFromXml : public Object, public Builder::Interfaces::IQuizBlockLoader {
    PLAIN_OBJECT(QuizBlockLoaderFromXml, Object)

public:
    void Init(IEngine& engine, std::string quizBlockXml);

    /// Not supported: a learning goal needs the server.
    void GetQuizBlocks(ViewModels::QuizBlockReference& reference) override;
    void LoadQuizBlocks() override;

private:
    Weak<IEngine> _engine;
    std::string _quizBlockXml;
};

} // namespace Zemra::Zarar::Services
