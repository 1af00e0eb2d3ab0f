// The mouse hook's filter runs inside the system's input path, so every mouse event of the
// desktop waits for it.
#include <benchmark/benchmark.h>

#include "shell/pointer_input.h"

namespace {

// A drag: press, 64 moves, release, then the frame takes the queue.
void BM_hook_filter_drag(benchmark::State& state) {
    tx::PointerChannel channel;
    channel.set_pointer_interactive(true);
    std::vector<tx::PointerEvent> events;
    for (auto _ : state) {
        channel.filter_mouse_event(tx::MouseMessage::LeftDown, 10, 10, false);
        for (int i = 0; i < 64; ++i) channel.filter_mouse_event(tx::MouseMessage::Move, 10 + i, 10, false);
        channel.filter_mouse_event(tx::MouseMessage::LeftUp, 74, 10, false);
        channel.take_pointer_events(events);
        benchmark::DoNotOptimize(events.data());
    }
    state.SetItemsProcessed(state.iterations() * 66);
}
BENCHMARK(BM_hook_filter_drag);

}  // namespace
