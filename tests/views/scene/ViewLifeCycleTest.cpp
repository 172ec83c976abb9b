/*
 * Follows a view from its creation to the end of its view model, through a view that only counts
 * its calls. The fixture maps surfaces to this view while other elements keep their real ones, so
 * a test can set a counted view below an `ElementView`. The tests act on the view model and read
 * the counters, the parent or the object from the view.
 */
#include "SceneViewFixture.h"

#include "core/IoCContainer.h"
#include "viewmodels/scene/surfaces/Surface.h"

namespace {

using namespace Zemra::Zarar;
using ViewModels::Element;
using Views::ElementView;
using Views::ViewableView;

/// Counts what its view model asks of it.
class CountingView : public ViewableView {
    PLAIN_OBJECT(CountingView, ViewableView)

public:
    // `Super::Init` comes first, and the showing state is noted at that moment, because the
    // counters alone could not tell whether the view was made before its model was shown.
    void Init(ViewModels::Viewable& viewModel, Ptr<Views::IView> parent) {
        Super::Init(viewModel, parent);
        WasShowingWhenMade = viewModel.IsShowing();
    }
    // Neither this nor `Hide` calls the base class, so the counters are their only effect.
    void Show() override { ++Shows; }
    void Hide() override { ++Hides; }

    int Shows = 0;
    int Hides = 0;
    bool WasShowingWhenMade = false;
};

class ViewLifeCycleTest : public Testing::SceneViewFixture {
protected:
    ViewLifeCycleTest() {
        RegisterType<CountingView>();
        GetRegistry().RegisterFor<ViewModels::Surface>().TypeOf<Views::IView>().To<CountingView>();
    }
};

TEST_F(ViewLifeCycleTest, EveryViewExistsFromItsConstructionBelowItsParentsView) {
    MakeBox("Rack", {1, 1, 1});
    StartScene(R"(<Element Id="Rack" GameObjectId="Rack"><Elements><Surface Id="Setup"/></Elements></Element>)");
    auto& view = CastOrThrow<CountingView>(Find<Element>("Setup").GetView());
    EXPECT_EQ(view.GetParent(), &ViewOf("Rack"));
    EXPECT_EQ(view.GetParent<ElementView>(), &ViewOf("Rack"));
    // Neither the view's parent nor what lies above it is a `CountingView`, so a search that began
    // at the view would wrongly find itself.
    EXPECT_EQ(view.GetParent<CountingView>(), nullptr) << "never the view itself";
    EXPECT_FALSE(view.WasShowingWhenMade);
    EXPECT_EQ(view.Shows, 1);
}

// Starting the scene shows the surface once. Setting the state it already has calls nothing, so
// the counts go from one show to one hide and then to two shows.
TEST_F(ViewLifeCycleTest, ShowAndHideAlternateWithTheShowingStateOnly) {
    StartScene(R"(<Surface Id="Setup"/>)");
    auto& model = Find<Element>("Setup");
    auto& view = CastOrThrow<CountingView>(model.GetView());
    model.SetIsShowing(true);
    EXPECT_EQ(view.Shows, 1);
    model.Hide();
    model.SetIsShowing(false);
    EXPECT_EQ(view.Hides, 1);
    model.Show();
    EXPECT_EQ(view.Shows, 2);
}

TEST_F(ViewLifeCycleTest, AViewThatCannotBeDestroyedLeavesItsObjectWhenItsViewModelGoes) {
    StartScene(R"(<Surface Id="Setup"/>)");
    auto& model = Find<Element>("Setup");
    Kelvo::GameObject& object = Kelvo::GameObject::Create("Kept");
    CastOrThrow<CountingView>(model.GetView()).SetGameObject(&object);
    model.Discard();
    // Gives a destruction that waits for the next frame the time to happen before the check.
    Step();
    EXPECT_FALSE(object.IsDestroyed());
}

// The text depends on what the `Value` holds: a view gives its class, a view model its class and
// id, and an empty value the general wording.
TEST_F(ViewLifeCycleTest, AFailureOfAViewNamesItsClassAndAFailureOfAViewModelItsId) {
    StartScene(R"(<Surface Id="Setup"/>)");
    auto& model = Find<Element>("Setup");
    EXPECT_STREQ(ElementException(Value(model.GetView()), "lost").what(), "CountingView error: lost");
    EXPECT_STREQ(ElementException(Value(&model), "lost").what(), "Surface 'Setup' error: lost");
    EXPECT_STREQ(ElementException(Value(), "lost").what(), "Unknown Element error: lost");
}

} // namespace
