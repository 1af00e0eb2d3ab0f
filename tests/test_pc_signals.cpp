#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "fake_desktop.h"
#include "shell/pc_signals.h"

using namespace std::chrono_literals;
using txtest::FakeDesktop;

namespace {

const tx::Instant T0 = tx::Instant{} + 100s;

tx::PowerStatus status(std::uint8_t ac, std::uint8_t flag, std::uint8_t percent, std::uint8_t system = 0) {
    return {ac, flag, percent, system};
}

}  // namespace

// Any audible sound reads at least 0.1; near-silence and a broken read are silence.
TEST(PcSignals, SoundShaping) {
    struct Case { float peak; float level; };
    const Case cases[] = {{0.0f, 0.0f}, {0.002f, 0.0f}, {0.003f, 0.0f}, {0.0031f, 0.1f}, {0.05f, 0.1f},
                          {0.1f, 0.1f}, {0.4f, 0.4f}, {1.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const Case& c : cases) EXPECT_EQ(tx::shape_sound_level(c.peak), c.level) << c.peak;
    EXPECT_FALSE(tx::mic_active_from_peak(0.02f));
    EXPECT_TRUE(tx::mic_active_from_peak(0.021f));
}

TEST(PcSignals, SavingFromPowerStatus) {
    EXPECT_TRUE(tx::saving_from_status(status(0, 1, 80)));
    EXPECT_FALSE(tx::saving_from_status(status(1, 8, 80)));
    EXPECT_FALSE(tx::saving_from_status(status(255, 128, 255))) << "unknown line status counts as mains";
    EXPECT_TRUE(tx::saving_from_status(status(1, 128, 255, tx::POWER_SAVER_ON))) << "battery saver";
    EXPECT_FALSE(tx::saving_from_status(std::nullopt));
}

// The tick counter wraps after 49.7 days; the idle time must not jump to weeks then.
TEST(PcSignals, IdleAcrossTheTickWrap) {
    EXPECT_FLOAT_EQ(tx::idle_seconds(5000, 2000), 3.0f);
    EXPECT_FLOAT_EQ(tx::idle_seconds(5000, 0xFFFFF000u), 9.096f);
    EXPECT_FLOAT_EQ(tx::idle_seconds(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(tx::idle_seconds(1234, std::nullopt), 0.0f);
}

// The first sample only records; then the load moves toward the busy share by 0.35 a sample.
TEST(PcSignals, ProcessorLoad) {
    tx::CpuLoad cpu;
    EXPECT_EQ(tx::update_cpu_load(cpu, tx::SystemTimes{1000, 4000, 1000}), 0.0f);
    // 800 of 1000 kernel+user units were not idle: busy 0.8.
    EXPECT_FLOAT_EQ(tx::update_cpu_load(cpu, tx::SystemTimes{1200, 4800, 1200}), 0.8f * 0.35f);
    const float after = cpu.load;
    // Unreadable: -1 for the world, the smoothed load and the sample stay.
    EXPECT_EQ(tx::update_cpu_load(cpu, std::nullopt), -1.0f);
    EXPECT_EQ(cpu.load, after);
    // No time passed: unchanged. Counters that go backwards count as no time.
    EXPECT_EQ(tx::update_cpu_load(cpu, tx::SystemTimes{1200, 4800, 1200}), after);
    EXPECT_EQ(tx::update_cpu_load(cpu, tx::SystemTimes{0, 0, 0}), after);
    // Idle larger than the total (kernel counter reset): busy clamps to 0.
    tx::CpuLoad reset;
    tx::update_cpu_load(reset, tx::SystemTimes{0, 100, 0});
    EXPECT_EQ(tx::update_cpu_load(reset, tx::SystemTimes{1000, 200, 0}), 0.0f);
}

// Battery state by status: no battery, unknown charge and an unreadable status are unknown;
// the rest give the charge and whether mains is on.
TEST(PcSignals, BatteryStates) {
    struct Case {
        std::optional<tx::PowerStatus> power;
        float battery;
        std::uint8_t on_mains;
    };
    const Case cases[] = {
        {status(1, 128, 255), -1.0f, 1},  // a desktop without a battery
        {status(1, 0, 255), -1.0f, 1},    // charge unknown
        {status(1, 0, 101), -1.0f, 1},
        {std::nullopt, -1.0f, 1},
        {status(1, 8, 50), 0.5f, 1},
        {status(255, 0, 100), 1.0f, 0},   // a battery, line status unknown: not "online"
        {status(0, 0, 7), 0.07f, 0},
    };
    for (const Case& c : cases) {
        FakeDesktop desktop;
        desktop.power = c.power;
        tx::PcSignals signals;
        tx::start_pc_signals(signals, desktop, T0, false);
        tx::poll_scan_signals(signals, desktop, T0, true);
        tx::FrameInputs inputs;
        tx::write_signal_inputs(signals, inputs);
        EXPECT_FLOAT_EQ(inputs.battery, c.battery);
        EXPECT_EQ(inputs.on_mains, c.on_mains);
    }
}

// Each signal at its own rate on an injected clock: power more than 10 s apart (first frame
// at once), audio and processor at least 0.5 s apart, battery at least 5 s apart, meters
// reopened more than 30 s apart with the old ones released.
TEST(PcSignals, PollingSchedule) {
    FakeDesktop desktop;
    desktop.power = status(0, 0, 40);
    desktop.times = tx::SystemTimes{0, 100, 100};
    tx::PcSignals signals;
    tx::start_pc_signals(signals, desktop, T0, true);
    EXPECT_EQ(desktop.meters_opened, 2);

    tx::poll_power(signals, desktop, T0);
    EXPECT_EQ(desktop.power_reads, 1);
    EXPECT_TRUE(signals.saving);
    tx::poll_power(signals, desktop, T0 + 10s);
    EXPECT_EQ(desktop.power_reads, 1) << "exactly 10 s is not more than 10 s";
    tx::poll_power(signals, desktop, T0 + 10001ms);
    EXPECT_EQ(desktop.power_reads, 2);

    desktop.power_reads = 0;
    tx::poll_scan_signals(signals, desktop, T0, true);  // first scan: audio, processor, battery
    EXPECT_EQ(desktop.times_reads, 1);
    EXPECT_EQ(desktop.power_reads, 1);
    tx::poll_scan_signals(signals, desktop, T0 + 499ms, true);
    EXPECT_EQ(desktop.times_reads, 1);
    tx::poll_scan_signals(signals, desktop, T0 + 500ms, true);
    EXPECT_EQ(desktop.times_reads, 2);
    tx::poll_scan_signals(signals, desktop, T0 + 4999ms, true);
    EXPECT_EQ(desktop.power_reads, 1);
    tx::poll_scan_signals(signals, desktop, T0 + 5s, true);
    EXPECT_EQ(desktop.power_reads, 2);

    tx::poll_scan_signals(signals, desktop, T0 + 30s, true);
    EXPECT_EQ(desktop.meters_opened, 2) << "exactly 30 s is not more than 30 s";
    tx::poll_scan_signals(signals, desktop, T0 + 30500ms, true);
    EXPECT_EQ(desktop.meters_opened, 4);
    EXPECT_EQ(desktop.meters_alive, 2) << "the old meters are released";
}

// Audio shaping end to end, a missing device read as silence and no call, and a device that
// appears later picked up at the next reopen.
TEST(PcSignals, MetersAndLateDevices) {
    FakeDesktop desktop;
    desktop.output_device = false;
    desktop.capture_device = false;
    desktop.output_peak = 0.05f;
    desktop.capture_peak = 0.5f;
    tx::PcSignals signals;
    tx::start_pc_signals(signals, desktop, T0, false);
    tx::poll_scan_signals(signals, desktop, T0, true);
    EXPECT_EQ(signals.sound_level, 0.0f);
    EXPECT_FALSE(signals.mic_active);

    desktop.output_device = true;
    desktop.capture_device = true;
    tx::poll_scan_signals(signals, desktop, T0 + 20s, true);
    EXPECT_EQ(signals.sound_level, 0.0f) << "not before the reopen";
    tx::poll_scan_signals(signals, desktop, T0 + 31s, true);
    EXPECT_FLOAT_EQ(signals.sound_level, 0.1f);
    EXPECT_TRUE(signals.mic_active);

    desktop.output_peak = std::nullopt;  // a failed read
    desktop.capture_peak = std::nullopt;
    tx::poll_scan_signals(signals, desktop, T0 + 32s, true);
    EXPECT_EQ(signals.sound_level, 0.0f);
    EXPECT_FALSE(signals.mic_active);
    EXPECT_EQ(desktop.times_reads, 0) << "verdel takes no processor load";
    EXPECT_EQ(signals.cpu_load, -1.0f);
}

// With "React to my PC" off the worlds see silence, no call, no battery and no load whatever
// the machine does; the power factor and the idle time still follow it.
TEST(PcSignals, ReactOff) {
    FakeDesktop desktop;
    desktop.power = status(0, 0, 30);
    desktop.output_peak = 0.9f;
    desktop.capture_peak = 0.9f;
    desktop.times = tx::SystemTimes{0, 10, 10};
    desktop.tick = 70000;
    desktop.last_input = 10000;
    tx::PcSignals signals;
    tx::start_pc_signals(signals, desktop, T0, true);
    tx::poll_scan_signals(signals, desktop, T0, true);
    tx::poll_power(signals, desktop, T0);

    tx::poll_scan_signals(signals, desktop, T0 + 1s, false);
    tx::FrameInputs inputs;
    tx::write_signal_inputs(signals, inputs);
    EXPECT_EQ(inputs.sound_level, 0.0f);
    EXPECT_FALSE(inputs.mic_active);
    EXPECT_EQ(inputs.battery, -1.0f);
    EXPECT_TRUE(inputs.on_mains);
    EXPECT_EQ(inputs.cpu_load, -1.0f);
    EXPECT_EQ(inputs.power_factor, 0.5f);
    EXPECT_FLOAT_EQ(inputs.idle_secs, 60.0f);

    desktop.last_input = std::nullopt;
    tx::poll_scan_signals(signals, desktop, T0 + 2s, false);
    EXPECT_EQ(signals.idle_secs, 0.0f) << "a failed last-input query reads as 0";
}
