#include "ModelXml.h"
#include "kit/io/File.h"

#include <filesystem>

namespace Zemra::Zarar::Model {
namespace {

/// The models of saves that the titration lab wrote at moments of its walkthrough (as the flask is filled, as the
/// drops begin, at its end), each as a save writes it once read back: what is written only of a running lab, such as
/// where each element stands in its document, is not read again. Each is written byte for byte as it was, so a change
/// to how a save is written that alters a single byte of what is kept shows here.
class SavedLabTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SavedLabTest, ReadAndSavedAgainIsTheSameFileByteForByte) {
    const std::string path = QUINTOR_SOURCE_DIR "/tests/model/fixtures/saves/" + GetParam();
    const std::string saved = File::ReadAllText(path);
    ASSERT_GT(saved.size(), 50'000U) << path;
    const auto engine = Read<EngineModel>(saved);

    BaseModel::SetIsSaving(true);
    const std::string again = XmlSerializer(engine->RuntimeType()).Serialize(*engine);
    BaseModel::SetIsSaving(false);

    ASSERT_EQ(again.size(), saved.size());
    size_t at = 0;
    while (at < saved.size() && again[at] == saved[at]) {
        ++at;
    }
    EXPECT_EQ(at, saved.size()) << "from byte " << at << ": " << again.substr(at, 200);
}

INSTANTIATE_TEST_SUITE_P(Moments, SavedLabTest,
                         ::testing::Values("titration-fill-flask.xml", "titration-add-drops.xml", "titration-end.xml"),
                         [](const auto& info) {
                             std::string name = std::filesystem::path(info.param).stem().string();
                             std::erase(name, '-');
                             return name;
                         });

} // namespace
} // namespace Zemra::Zarar::Model
