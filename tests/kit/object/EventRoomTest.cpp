#include "support/HeapInUse.h"
#include "support/Testing.h"

#include "kit/object/Event.h"

#include <optional>
#include <vector>

namespace {

using namespace Kit;

class Listener : public Object {
    PLAIN_OBJECT(Listener, Object)

public:
    void Init() {}
    void OnValue(int value) { _sum += value; }

private:
    int _sum = 0;
};

constexpr int ListCount = 2000;

/// The bytes that each of many lists holds once each has been given `handlers` handlers, one at a time.
double BytesForEachList(int handlers) {
    const Ref<Listener> listener = Make<Listener>();
    const Event<int>::Handler handler(listener, &Listener::OnValue);
    std::vector<std::optional<Event<int>>> lists(ListCount);
    const std::size_t before = Testing::HeapInUse();
    for (auto& list : lists) {
        list.emplace();
        for (int count = 0; count < handlers; ++count) {
            *list += handler;
        }
    }
    const double bytes = static_cast<double>(Testing::HeapInUse() - before) / ListCount;
    for (auto& list : lists) {
        EXPECT_EQ(list->GetCount(), handlers);
    }
    return bytes;
}

} // namespace

// Most lists of a lab's objects hold one to four handlers; each handler after the first takes no more than its own
// room, rounded as the heap rounds it, and none leaves room that no handler fills.
TEST(EventRoom, AShortListTakesRoomForEachHandlerAsItComes) {
    const double handlerRoom = static_cast<double>((sizeof(Event<int>::Handler) + 15) / 16 * 16);
    const double one = BytesForEachList(1);
    double previous = one;
    for (int handlers = 2; handlers <= 4; ++handlers) {
        const double bytes = BytesForEachList(handlers);
        EXPECT_GT(bytes, previous) << handlers << " handlers";
        EXPECT_LE(bytes - one, (handlers - 1) * handlerRoom) << handlers << " handlers";
        previous = bytes;
    }
}
