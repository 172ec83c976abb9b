#include "platform/scene/Loop.h"
#include "support/Downloads.h"
#include "support/Ratio.h"
#include "support/Testing.h"

// With monitoring, as during the loading of a scene, every request stays in the average to the end.
RATIO(DownloadQueueGrowth, Bench::LinearLimit) {
    const std::string url = Testing::WriteTempFile("a.xml", "<A/>");
    Zemra::Zarar::ILoadController& queue = Testing::DownloadQueue();
    return Bench::GrowthOf(1000, [&](int count) {
        return Bench::SecondsOf([&] {
            int completed = 0;
            queue.StartMonitoringProgress();
            for (int i = 0; i < count; ++i) {
                queue.Add(url, {Testing::Owner(), [&completed] { ++completed; }});
            }
            while (completed < count) {
                Kelvo::Loop::RunFrame(0.02);
            }
            queue.StopMonitoringProgress();
        });
    });
}
