#pragma once

#include "content/documents/IQuizBlockLoader.h"

namespace Zemra::Zarar::Services {

/// Downloads quiz blocks from the server and from the simulation's files.
class QuizBlockLoader : public Object, public Builder::Interfaces::IQuizBlockLoader {
    PLAIN_OBJECT(QuizBlockLoader, Object)

public:
    ~QuizBlockLoader() override;
    void Init(IEngine& engine);

    void GetQuizBlocks(ViewModels::QuizBlockReference& reference) override;
    void LoadQuizBlocks() override;

private:
    Weak<IEngine> _engine;
};

} // namespace Zemra::Zarar::Services
