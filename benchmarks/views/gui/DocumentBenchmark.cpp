/*
 * Measures how laying out an HTML page grows with its number of paragraphs. The text is made once
 * for each size, and each preparation builds a new engine with an empty page. The work is then a
 * single call that applies the text to the page's binding.
 */
#include "platform/scene/GameObject.h"
#include "support/EngineFixture.h"
#include "support/Ratio.h"
#include "views/gui/document/MarkdownBinding.h"

namespace Zemra::Zarar::Helpers::Ploma {
namespace {

/// An engine and an empty page of 600 pixels.
class DocumentLab : public Testing::EngineFixture {
public:
    DocumentLab() {
        Start("");
        _page = &Kelvo::GameObject::Create("Page");
        _binding = &_page->AddComponent<MarkdownBinding>();
        _binding->SetEngineRoot(&GetEngine());
        _binding->Width = 600;
        Step();
    }

    ~DocumentLab() override {
        // The weak member does not keep the page alive, so it is destroyed here only if it still
        // exists.
        if (const Ptr<Kelvo::GameObject> page = _page) {
            page->Destroy();
        }
    }

    void LayOut(const std::string& html) { _binding->ApplyNewValue(html); }

private:
    void TestBody() override {}

    Weak<Kelvo::GameObject> _page;
    Weak<MarkdownBinding> _binding;
};

std::string MakePage(int paragraphs) {
    std::string html = "<h1>Acids</h1>";
    for (int index = 0; index < paragraphs; ++index) {
        // The index fills both places: 3 gives "Paragraph 3" and a link to /wiki/p3, so no two
        // paragraphs are alike.
        html += Format(R"(<p>Paragraph {0} holds <strong>bold</strong> text and a <a href="/wiki/p{0}">link</a>.</p>)",
                       index);
    }
    return html;
}

} // namespace

RATIO(LayingOutAPage, Bench::LinearLimit) {
    return Bench::GrowthOf(100, [](int paragraphs) {
        const std::string html = MakePage(paragraphs);
        std::optional<DocumentLab> lab;
        return Bench::SecondsOfPrepared([&]() -> std::function<void()> {
            lab.reset();
            Testing::EndTest();
            Testing::BeginTest();
            lab.emplace();
            return [&] { lab->LayOut(html); };
        });
    });
}

} // namespace Zemra::Zarar::Helpers::Ploma
