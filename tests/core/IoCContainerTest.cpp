/*
 * Checks how a container picks, builds and shares objects by a pair of types: the one it registers
 * for and the one asked for. The small model and vessel classes give inheritance on both sides, so
 * a base type taken for a derived one, or the reverse, would show. Each test makes its own
 * registry, so no registration carries over.
 */
#include "core/IoCContainer.h"

#include "support/Testing.h"

namespace Zemra::Zarar::Core {
namespace {

class JarModel : public Object {
    PLAIN_OBJECT(JarModel, Object)
};

class LargeJarModel : public JarModel {
    PLAIN_OBJECT(LargeJarModel, JarModel)
};

class IVessel {
public:
    virtual ~IVessel() = default;
};

class Jar : public Object, public IVessel, public IIdentified {
    PLAIN_OBJECT(Jar, Object)

public:
    // The arguments of GetInstance end up here, and isCracked lets a test make construction fail
    // from inside.
    void Init(JarModel& model, Ptr<Jar> parent, bool isCracked) {
        if (isCracked) {
            throw ElementException(this, "cracked in {0} places", 2);
        }
    }
    std::string GetIdText() const override { return "Jar1"; }
};

class Flask : public Jar {
    PLAIN_OBJECT(Flask, Jar)
};

TEST(IoCContainer, ConstructsOnlyForTheExactPairOfTypes) {
    const auto registry = Make<IoCContainer>();
    registry->RegisterFor<JarModel>().TypeOf<IVessel>().To<Jar>();
    const auto model = Make<LargeJarModel>();

    EXPECT_TRUE(Is<Jar>(registry->GetInstance<IVessel>(TypeOf<JarModel>(), model, nullptr, false)));
    EXPECT_FALSE(registry->GetInstance<IVessel>(TypeOf<LargeJarModel>(), model, nullptr, false));
    EXPECT_FALSE(registry->GetInstance<Jar>(TypeOf<JarModel>(), model, nullptr, false));

    // The second type has to be the one registered now, which is Jar, so naming Flask is refused.
    // The extra parentheses keep the macro from splitting its argument at the template's commas.
    EXPECT_THROW((registry->RegisterFor<JarModel>().Override<IVessel, Flask, Jar>()), InterfaceInjectionException);
    registry->RegisterFor<JarModel>().Override<IVessel, Jar, Flask>();
    EXPECT_TRUE(Is<Flask>(registry->GetInstance<IVessel>(TypeOf<JarModel>(), model, nullptr, false)));
}

TEST(IoCContainer, WrapsEveryConstructionFailure) {
    const auto registry = Make<IoCContainer>();
    registry->RegisterFor<JarModel>().TypeOf<Jar>().To<Jar>();
    const auto model = Make<JarModel>();

    EXPECT_EQ(Testing::FailureOf([&] { registry->GetInstance<Jar>(TypeOf<JarModel>(), model, nullptr, true); }),
              "InterfaceInjectionException: Cannot get instance of [Jar]. ---> "
              "ElementException: Jar 'Jar1' error: cracked in 2 places");
    // Too few arguments, and then a number where a model belongs, fail with the same exception
    // type as a failing Init.
    EXPECT_THROW(registry->GetInstance<Jar>(TypeOf<JarModel>(), model), InterfaceInjectionException);
    EXPECT_THROW(registry->GetInstance<Jar>(TypeOf<JarModel>(), 1, nullptr, false), InterfaceInjectionException);
}

TEST(IoCContainer, SharesAServiceAndRefusesASecondOne) {
    const auto registry = Make<IoCContainer>();
    const auto service = Make<JarModel>();
    registry->RegisterInstanceFor<JarModel>().To(service);

    EXPECT_TRUE(registry->GetInstance<JarModel>() == service);
    // This call already refuses, before any To.
    EXPECT_THROW(registry->RegisterInstanceFor<JarModel>(), InterfaceInjectionException);
    EXPECT_TRUE(registry->UnregisterFor<JarModel>());
    EXPECT_FALSE(registry->GetInstance<JarModel>());
}

} // namespace
} // namespace Zemra::Zarar::Core
