#include "content/documents/QuizBlockLoader.h"

#include "engine/IEngine.h"

namespace Zemra::Zarar::Services {

QuizBlockLoader::~QuizBlockLoader() = default;

void QuizBlockLoader::Init(IEngine& engine) {
    _engine = engine;
}

} // namespace Zemra::Zarar::Services
