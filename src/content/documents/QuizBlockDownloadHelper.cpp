/*
 * Turns the text of a quiz-block document into quiz blocks and hands them to the references that
 * wait for them. FinishLoadQuizBlocks runs the stages in a fixed order: the text is migrated and
 * shown to the localization strategy, parsed, brought into one list form, given and checked for
 * ids, read into models, and only then matched with the references by id. The checks that throw
 * come before the hand-over, which is what keeps a bad document from being applied in part.
 * GetUnloadedReferences supplies the references that such a load is meant for.
 */
#include "content/documents/QuizBlockDownloadHelper.h"

#include "core/Deserializer.h"
#include "engine/IEngine.h"
#include "engine/document/EngineDocument.h"
#include "foundation/logging/DebugHelper.h"
#include "localization/loading/ILocalizationLoadingStrategy.h"
#include "migration/IXmlMigrationManager.h"
#include "migration/markup/BbCodeToHtmlReplacer.h"
#include "model/progression/QuizModels.h"
#include "settings/ISetup.h"
#include "viewmodels/progression/quests/IScoreManager.h"
#include "viewmodels/progression/quizzes/QuizBlock.h"
#include "viewmodels/progression/quizzes/QuizBlockReferenceCollection.h"

namespace Zemra::Zarar::Helpers::QuizBlockDownloadHelper {

namespace {

// The attributes that may hold BBCode, one row for each pair. An element with several such
// attributes has several rows, so the whole table must be walked for it.
constexpr struct {
    std::string_view Element;
    std::string_view Attribute;
} QuizBlockElementsAttributes[] = {
    {"Option", "Description"},    {"Option", "Sentence"}, {"Option", "Title"}, {"Quiz", "CorrectMessage"},
    {"Quiz", "Description"},      {"Quiz", "Sentence"},   {"Quiz", "Title"},   {"Quiz", "WrongMessage"},
    {"QuizBlock", "Description"}, {"QuizBlock", "Title"},
};

// Called for each element of the document. FindAttribute gives a pointer to the stored text, so
// the replacement changes the document in place; a missing attribute gives null and is passed
// over. The local name is compared, so a namespace prefix does not matter.
void ReplaceBbCodesByHtmlTags(XmlElement& element) {
    for (const auto& [elementName, attributeName] : QuizBlockElementsAttributes) {
        if (std::string* text =
                element.GetLocalName() == elementName ? element.FindAttribute(attributeName) : nullptr) {
            *text = Converter::Helpers::BbCodeToHtmlReplacer::Replace(*text);
        }
    }
}

/// The blocks may stand in a list below the root, directly below it, or be the root itself.
XmlElementPtr GetQuizBlocksFromDocument(XmlElement& root) {
    // The list is shared, not copied: ids that are set later go into the parsed document itself.
    if (XmlElement* list = root.FindElement("QuizBlocks")) {
        return list->Share();
    }
    // A root called QuizBlock counts as a block only when it has no QuizBlock below it. If nothing
    // is found, the new list stays empty, and the references are then treated as having no block.
    std::vector<XmlElementPtr> blocks = root.GetElements("QuizBlock");
    if (blocks.empty() && root.GetName() == "QuizBlock") {
        blocks.push_back(root.Share());
    }
    const XmlElementPtr list =
        XmlElement::Create("QuizBlocks", {{"xmlns:xsi", std::string(XmlSchemaInstanceNamespace)}});
    // Copies go into the new list, so ids that are set later reach these copies and not the parsed
    // document.
    for (const XmlElementPtr& block : blocks) {
        list->Append(block->Clone());
    }
    return list;
}

/// The server picks the block of a learning goal, and cannot know which id the reference has.
void UpdateLearningGoalQuizBlock(const References& references, const std::vector<XmlElementPtr>& blocks) {
    // Only one reference with one block is unambiguous. The block's own id, if it has one, is
    // overwritten, because the match that follows goes by id alone. This has to run before the id
    // check, since a block may get its first id here.
    if (references.size() == 1 && blocks.size() == 1 && !references.front()->GetLearningGoal().empty()) {
        blocks.front()->SetAttribute("Id", references.front()->GetId());
    }
}

// Checks that the attribute is there, not what it holds. The first block without one ends the
// load.
void ValidateQuizBlockIds(const std::vector<XmlElementPtr>& blocks) {
    for (const XmlElementPtr& block : blocks) {
        if (!block->HasAttribute("Id")) {
            throw PlatformException("No Id was defined in quizblock [{0}]", block->ToString());
        }
    }
}

void UpdateQuizBlockReferences(IEngine& engine, const References& references,
                               const Model::QuizBlockCollectionModel& blocks) {
    // When two blocks have the same id, TryAdd keeps the first and the later one is ignored. The
    // map only points into the collection, which must outlive it.
    OrderedMap<std::string, Ptr<Model::QuizBlockModel>> blocksById;
    for (const auto block : *blocks.List) {
        blocksById.TryAdd(block->GetId(), block);
    }
    for (const auto& reference : references) {
        if (const auto block = blocksById.GetOr(reference->GetId())) {
            // Each reference gets a view model of its own, even where two references share an id
            // and so a model.
            reference->LoadQuizBlock(Make<ViewModels::QuizBlock>(*block, engine));
        } else if (reference->GetExternalQuizBlockPath().empty()) {
            // A reference with an external path is not reported, because its block may still come
            // from that file, which QuizBlockLoader fetches after the server's document.
            DebugHelper::LogWarning(LogCategory::Platform,
                                    "Quizblock with Id: " + reference->GetId() + " was not defined");
        }
    }
}

/// Reads the quiz blocks as the engine document is read: what no member names is warned of by file and line, and
/// each model knows its line.
Ref<Model::QuizBlockCollectionModel> ReadQuizBlocks(const XmlElement& list, const std::string& file) {
    const auto warn = Core::EngineDocument::WarnOfIgnored(file);
    const auto ignored = [&](const XmlElement& element, const XmlAttribute* attribute) {
        // The version mark is the migration's, on whichever element is the root.
        if (!attribute || attribute->Name != "XmlVersion") {
            warn(element, attribute);
        }
    };
    // Notes the line on each model as it is made. The warning about quizzes without a right answer
    // depends on it to name the place.
    const auto made = [](Object& object, const XmlElement& element) {
        if (const Ptr<Model::BaseModel> model = Cast<Model::BaseModel>(object)) {
            model->SourceLine = element.GetLine();
        }
    };
    const auto& serializer = Core::Deserializer<Model::QuizBlockCollectionModel>::GetSerializer();
    return Value(serializer.Deserialize(list, ignored, made)).As<Ref<Model::QuizBlockCollectionModel>>();
}

/// A quiz that no option answers rightly can never be passed; the learner would meet it only at its turn.
void WarnOfQuizzesWithoutARightAnswer(const Model::QuizBlockCollectionModel& blocks, std::string_view file) {
    for (const auto block : *blocks.List) {
        for (const auto quiz : *block->Quizzes) {
            // A single attempt marks a survey, where no answer need be right. A quiz with
            // MaxAttempts 3 and two options, neither of them correct, is warned of; the same quiz
            // with MaxAttempts 1 is not, nor is one without options.
            const bool isSurvey = quiz->MaxAttempts == 1;
            const bool hasRightAnswer =
                std::ranges::any_of(*quiz->Options, [](const auto option) { return option->IsCorrectAnswer; });
            if (!isSurvey && !quiz->Options->IsEmpty() && !hasRightAnswer) {
                DebugHelper::LogWarning(
                    LogCategory::ContentOrArt,
                    Format("{0}, line {1}: the quiz '{2}' has no option with IsCorrectAnswer=\"true\", so it can never "
                           "be answered rightly. Mark its right answer, or give it MaxAttempts=\"1\" to make it a "
                           "survey.",
                           file, quiz->SourceLine, quiz->GetId()));
            }
        }
    }
}

} // namespace

void FinishLoadQuizBlocks(IEngine& engine, const References& references, const std::string& text,
                          const std::string& url) {
    const std::string xml = engine.GetXmlMigrationManager()->Migrate(text, url);
    if (const auto strategy = engine.GetLocalizationLoadingStrategy()) {
        strategy->ProcessXml(xml);
    }
    const XmlDocument document = XmlDocument::Parse(xml);
    if (engine.GetSetup()->IsBuilderMode()) {
        // Has to happen before the models are read, since they take their texts from these
        // attributes.
        document.GetRoot().ForEachElement(ReplaceBbCodesByHtmlTags);
    }
    const XmlElementPtr list = GetQuizBlocksFromDocument(document.GetRoot());
    const std::vector<XmlElementPtr> blocks = list->GetElements("QuizBlock");
    UpdateLearningGoalQuizBlock(references, blocks);
    ValidateQuizBlockIds(blocks);
    // Keeps what follows the last slash: "labs/quiz.xml" gives "quiz.xml". Without a slash,
    // find_last_of returns npos, adding 1 wraps to 0, and the whole text is kept.
    const std::string file = url.substr(url.find_last_of('/') + 1);
    const Ref<Model::QuizBlockCollectionModel> read = ReadQuizBlocks(*list, file);
    WarnOfQuizzesWithoutARightAnswer(*read, file);
    UpdateQuizBlockReferences(engine, references, *read);
    // Comes last, when the references already hold their new blocks.
    engine.GetScoreManager()->SetMaxScore();
}

// The result is a snapshot. Whoever loads in several steps must ask again after each one, as
// references drop out once they have a block.
References GetUnloadedReferences(const IEngine& engine) {
    References references;
    for (const auto reference : *engine.GetQuizBlockReferences()) {
        if (!reference->GetQuizBlock()) {
            references.emplace_back(reference);
        }
    }
    return references;
}

} // namespace Zemra::Zarar::Helpers::QuizBlockDownloadHelper
