/*
 * Checks how a factory finds a service in a table by name, builds it with what a resolver supplies
 * and keeps it for later calls. A small service records what its Init was given, so the tests can
 * tell a resolved dependency, a registered null and an absent optional one apart. The table and
 * the resolver are built first and handed to the factory, and both are added to afterwards to see
 * what it picks up.
 */
#include "authoring/protocol/ServiceFactory.h"

#include "authoring/protocol/BuilderException.h"
#include "settings/ISetup.h"

using namespace Zemra::Zarar;
using namespace Zemra::Zarar::Builder::Managers::Communication;
using Zemra::Zarar::Builder::Core::Exceptions::BuilderException;

namespace {

// Has no content of its own, because the tests compare only its identity.
class Counter : public Object {
    PLAIN_OBJECT(Counter, Object)
};

class TallyCommunicationService : public Object, public virtual Builder::Interfaces::ICommunicationService {
    PLAIN_OBJECT(TallyCommunicationService, Object)

public:
    // The parameters follow the order of the dependencies named in MakeTable: first the required
    // Counter, then the optional ISetup.
    void Init(Ptr<Counter> counter, Ptr<Interfaces::ISetup> setup) {
        _counter = counter;
        HasSetup = setup != nullptr;
    }

    int Add(int first, int second) const { return first + second; }
    Ptr<Counter> GetCounter() const { return _counter; }

    bool HasSetup = false;

private:
    // A weak reference does not keep the counter alive, so a test that compares it must hold a Ref
    // of its own.
    Weak<Counter> _counter;
};

RemoteServiceTable MakeTable() {
    RemoteServiceTable table;
    // Counter must be known to the resolver, or building the service throws. Optional lets ISetup
    // be missing, in which case Init gets null.
    table.Add<TallyCommunicationService, Counter, Optional<Interfaces::ISetup>>("Tally").Method(
        "Add", &TallyCommunicationService::Add, {"first", "second"});
    return table;
}

TEST(ServiceFactoryTest, OneInstanceServesEveryCallUntilTheCacheIsCleared) {
    const RemoteServiceTable table = MakeTable();
    DependencyResolver resolver;
    const Ref<Counter> counter = Make<Counter>();
    resolver.Register<Counter>(counter);
    ServiceFactory factory(table, resolver);

    Object& first = factory.GetService("Tally", {});
    EXPECT_EQ(&first, &factory.GetService("Tally", {}));
    EXPECT_EQ(counter, CastOrThrow<TallyCommunicationService>(first).GetCounter());
    EXPECT_FALSE(CastOrThrow<TallyCommunicationService>(first).HasSetup);

    // The type is held by reference across ClearCache to show that only the instance is dropped:
    // the next service is a new object, but its type entry is the same one.
    const ServiceType& type = factory.GetCachedServiceType("Tally", {});
    factory.ClearCache();
    EXPECT_NE(&first, &factory.GetService("Tally", {}));
    EXPECT_EQ(&type, &factory.GetCachedServiceType("Tally", {}));
}

TEST(ServiceFactoryTest, ARegisteredNullIsPassedOnAndAMissingEntryIsNamed) {
    const RemoteServiceTable table = MakeTable();
    DependencyResolver resolver;
    ServiceFactory factory(table, resolver);
    // The resolver is still empty, so the required Counter is the one that the message must name.
    try {
        factory.GetService("Tally", {});
        FAIL();
    } catch (const Exception& failure) {
        EXPECT_EQ(Format("Can't find resolver for '{0}'", TypeOf<Counter>().GetFullName()), failure.GetMessage());
    }

    // A registered null counts as an answer, unlike a missing entry. The same factory now builds
    // the service, so the failure before it left nothing behind.
    resolver.Register<Counter>(nullptr);
    EXPECT_EQ(nullptr, CastOrThrow<TallyCommunicationService>(factory.GetService("Tally", {})).GetCounter());
}

TEST(ServiceFactoryTest, ALookupThatFailsNamesTheServiceAndCachesNothing) {
    RemoteServiceTable table = MakeTable();
    // Registers one class twice under one name, which is why the expected message repeats the same
    // full name.
    table.Add<TallyCommunicationService, Counter, Optional<Interfaces::ISetup>>("Twin");
    table.Add<TallyCommunicationService, Counter, Optional<Interfaces::ISetup>>("Twin");
    DependencyResolver resolver;
    ServiceFactory factory(table, resolver);

    const std::string twins =
        Format("There are more than 1 type for 'Twin': {0}, {0}", TypeOf<TallyCommunicationService>().GetFullName());
    const std::vector<std::string> oneArgument = {"System.Int32"};
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { factory.GetCachedServiceType("Nope", {}); }, "Cannot find type: Nope"},
        {[&] { factory.GetCachedServiceType("Twin", {}); }, twins},
        // Type arguments ask for the generic class of that arity, which is another class.
        {[&] { factory.GetCachedServiceType("Tally", oneArgument); }, "Cannot find type: Tally"},
    };
    for (const auto& [lookUp, message] : cases) {
        EXPECT_THROW(
            try { lookUp(); } catch (const BuilderException& failure) {
                // The message is checked here and the exception thrown again; if it were
                // swallowed, EXPECT_THROW would report that nothing was thrown.
                EXPECT_EQ(message, failure.GetMessage());
                throw;
            },
            BuilderException);
    }
    // The table grows after the factory was made and after "Nope" had failed, and the lookup now
    // succeeds: the factory sees the table as it stands and does not remember the miss. The type's
    // name is built from the registered name and not from the C++ class.
    table.Add<TallyCommunicationService, Counter, Optional<Interfaces::ISetup>>("Nope");
    EXPECT_EQ("NopeCommunicationService", factory.GetCachedServiceType("Nope", {}).GetName());
}

} // namespace
