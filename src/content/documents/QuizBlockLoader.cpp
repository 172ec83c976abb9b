#include "content/documents/QuizBlockLoader.h"

#include "engine/IEngine.h"

namespace Zemra::Zarar::Services {

void QuizBlockLoader::Init(IEngine& engine) {
    _engine = engine;
}

} // namespace Zemra::Zarar::Services
