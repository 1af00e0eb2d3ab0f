// Small stand-ins for the desktop and the system's input services, for the native tests of
// the tracker, the PC signals, the pointer channel and the hotkeys.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop.h"
#include "platform/input.h"

namespace txtest {

// Serves a test's scripted state through the desktop and input interfaces and records what the
// code under test asks for. A test fills the public fields, runs that code, then reads back the
// logs and counters. The window property calls share one lookup that notes the handle and the
// property, so a test can check which were read and in what order. An audio meter keeps pointers
// into the FakeDesktop that opened it, so that desktop must outlive the meter and stay at its
// address. Nothing here locks, so one thread at a time may use it.
enum class Query { Visible, Minimised, ExStyle, Cloaked, Frame, Class, SeeThrough };

// The defaults describe an ordinary visible window, so a test sets just what its case is about. An
// empty cloaked or frame is a query without an answer, which differs from false. Two windows need
// different handles, as the lookup stops at the first match.
struct FakeWindow {
    std::uint64_t handle = 1;
    bool visible = true;
    bool minimised = false;
    std::uint32_t ex_style = 0;
    std::optional<bool> cloaked = false;
    std::optional<tx::RectI> frame = tx::RectI{100, 100, 500, 400};
    std::string class_name = "Notepad";
    bool see_through = false;
};

// A fake audio meter that counts how many are alive.
struct FakeMeter : tx::AudioMeter {
    // Points at the desktop's own field, so a peak changed after the meter was opened shows at the
    // next peak() call, and an empty one reads as no value.
    std::optional<float>* peak_source;
    int* alive;
    FakeMeter(std::optional<float>* source, int* count) : peak_source(source), alive(count) { ++*alive; }
    ~FakeMeter() override { --*alive; }
    std::optional<float> peak() override { return *peak_source; }
};

class FakeDesktop : public tx::Desktop {
public:
    std::vector<FakeWindow> windows;  // topmost first
    // One entry for each property call, in call order, unknown handles included. Listing the
    // windows or asking for the one under the cursor adds none.
    std::vector<std::pair<std::uint64_t, Query>> queries;

    std::vector<tx::TaskbarInfo> bars;

    std::optional<tx::PointI> cursor_at = tx::PointI{0, 0};
    std::uint64_t window_under_cursor = 0;
    std::vector<tx::RectI> items;
    // Independent of items: a test that fills items must also set this, or the rectangles come
    // with Unreadable.
    tx::DesktopItemsState items_state = tx::DesktopItemsState::Unreadable;
    int item_reads = 0;

    std::optional<tx::PowerStatus> power;
    int power_reads = 0;
    std::optional<tx::SystemTimes> times;
    int times_reads = 0;
    std::uint32_t tick = 0;
    std::optional<std::uint32_t> last_input;

    bool output_device = true, capture_device = true;
    std::optional<float> output_peak = 0.0f, capture_peak = 0.0f;
    // meters_opened only grows, while meters_alive falls as meters are destroyed: two opened and
    // one dropped read 2 and 1.
    int meters_opened = 0, meters_alive = 0;

    // Lists hidden and minimised windows too; filtering them is left to the caller.
    void top_windows(std::vector<std::uint64_t>& out) override {
        out.clear();
        for (const auto& w : windows) out.push_back(w.handle);
    }
    bool window_visible(std::uint64_t h) override { return find(h, Query::Visible).visible; }
    bool window_minimised(std::uint64_t h) override { return find(h, Query::Minimised).minimised; }
    std::uint32_t window_ex_style(std::uint64_t h) override { return find(h, Query::ExStyle).ex_style; }
    std::optional<bool> window_cloaked(std::uint64_t h) override { return find(h, Query::Cloaked).cloaked; }
    std::optional<tx::RectI> window_frame(std::uint64_t h) override { return find(h, Query::Frame).frame; }
    std::string window_class(std::uint64_t h) override { return find(h, Query::Class).class_name; }
    bool window_see_through(std::uint64_t h) override { return find(h, Query::SeeThrough).see_through; }

    void taskbars(std::vector<tx::TaskbarInfo>& out) override { out = bars; }

    std::optional<tx::PointI> cursor() override { return cursor_at; }
    // The point is ignored: the answer is whatever handle the test set.
    std::uint64_t window_at(tx::PointI) override { return window_under_cursor; }
    tx::DesktopItemsState desktop_items(std::vector<tx::RectI>& out) override {
        ++item_reads;
        out = items;
        return items_state;
    }

    std::optional<tx::PowerStatus> power_status() override { ++power_reads; return power; }
    std::optional<tx::SystemTimes> system_times() override { ++times_reads; return times; }
    std::uint32_t tick_count() override { return tick; }
    std::optional<std::uint32_t> last_input_tick() override { return last_input; }
    std::unique_ptr<tx::AudioMeter> open_audio_meter(tx::AudioFlow flow) override {
        const bool output = flow == tx::AudioFlow::Output;
        // A missing device gives null and is not counted as opened.
        if (!(output ? output_device : capture_device)) return nullptr;
        ++meters_opened;
        return std::make_unique<FakeMeter>(output ? &output_peak : &capture_peak, &meters_alive);
    }

private:
    const FakeWindow& find(std::uint64_t h, Query q) {
        // Logged before the search, so a query for a window that is gone still shows.
        queries.emplace_back(h, q);
        // Answers for an unknown handle. Only the handle and visibility differ from the defaults,
        // so such a window is invisible yet still reports the default frame and class.
        static const FakeWindow none{.handle = 0, .visible = false};
        auto it = std::find_if(windows.begin(), windows.end(), [h](const FakeWindow& w) { return w.handle == h; });
        return it == windows.end() ? none : *it;
    }
};

// Registers every combination except the ones another program "holds".
class FakeInput : public tx::InputHooks {
public:
    std::set<std::pair<std::uint32_t, std::uint32_t>> held;  // (modifiers, key)
    std::vector<std::pair<int, std::uint32_t>> attempts;    // (id, key), in call order
    std::vector<int> registered, unregistered;               // ids, in call order
    int hook_starts = 0, hook_stops = 0, hook_restarts = 0;
    std::optional<std::uint32_t> hook_tick;

    bool register_hotkey(std::uint64_t, int id, std::uint32_t modifiers, std::uint32_t key) override {
        // Noted before the refusal, so a held combination appears in attempts but not in
        // registered.
        attempts.emplace_back(id, key);
        if (held.count({modifiers, key}) != 0) return false;
        registered.push_back(id);
        return true;
    }
    void unregister_hotkey(std::uint64_t, int id) override { unregistered.push_back(id); }
    void start_mouse_hook() override { ++hook_starts; }
    void stop_mouse_hook() override { ++hook_stops; }
    void restart_mouse_hook() override { ++hook_restarts; }
    std::optional<std::uint32_t> mouse_hook_event_tick() override { return hook_tick; }
};

}  // namespace txtest
