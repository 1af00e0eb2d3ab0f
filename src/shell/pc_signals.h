// The PC signals a world reacts to: battery and battery saver, the battery's charge, sound
// playing, a microphone in use, the user's idle time and the processor load. Sampled on the
// UI thread within the frame, each at its own rate, and shaped here into what the worlds get.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "base/world_api.h"
#include "platform/clock.h"
#include "platform/desktop.h"

namespace tx {

inline constexpr std::uint8_t BATTERY_DISCHARGING = 0;  // on battery
inline constexpr std::uint8_t BATTERY_ON_MAINS = 1;     // charging or full
inline constexpr std::uint8_t BATTERY_UNKNOWN = 2;      // unknown, or no battery

inline constexpr Seconds POWER_PERIOD{10.0};    // power status, more than this apart
inline constexpr Seconds AUDIO_PERIOD{0.5};     // audio peaks and processor times, at least this apart
inline constexpr Seconds BATTERY_PERIOD{5.0};   // battery charge, at least this apart
inline constexpr Seconds METERS_PERIOD{30.0};   // reopen the meters (new default devices), more than this apart

// Output peak to sound level: silence at or below 0.003, and any audible sound reads at least
// 0.1.
float shape_sound_level(float peak);
// The microphone is in use when its peak is above 0.02.
bool mic_active_from_peak(float peak);
// On battery or in battery saver; an unknown line status counts as mains, an unreadable status
// as not saving.
bool saving_from_status(const std::optional<PowerStatus>& status);
// Seconds since the last input, from the 32-bit millisecond ticks (correct across the
// counter's wrap after 49.7 days); 0 when the last input is unknown.
float idle_seconds(std::uint32_t tick_now, std::optional<std::uint32_t> last_input_tick);

// The processor load as the share of non-idle time between two samples, smoothed.
struct CpuLoad {
    bool has_sample = false;
    SystemTimes sample;  // the previous reading
    float load = 0.0f;   // smoothed, 0..1
};
// Takes a new reading and gives the world's value: the smoothed load, -1 when the times
// cannot be read (the previous sample is kept then).
float update_cpu_load(CpuLoad& cpu, const std::optional<SystemTimes>& times);

struct PcSignals {
    bool takes_cpu = false;  // the world reads cpu_load (its row's reads_cpu)

    bool saving = false;                        // on battery or battery saver
    float battery = 0.0f;                       // charge 0..1, valid unless battery_state is unknown
    std::uint8_t battery_state = BATTERY_UNKNOWN;
    float sound_level = 0.0f;                   // shaped output peak, 0..1
    bool mic_active = false;
    float idle_secs = 0.0f;
    float cpu_load = -1.0f;                     // 0..1, -1 unknown or not read
    CpuLoad cpu;

    std::unique_ptr<AudioMeter> output_meter;   // none: silence
    std::unique_ptr<AudioMeter> capture_meter;  // none: no call
    Instant power_at, audio_at, battery_at, meters_at;
};

// Opens both meters and sets the timers so that the first frame checks the power and the
// first window scan reads the audio, the processor and the battery.
void start_pc_signals(PcSignals& signals, Desktop& desktop, Instant now, bool takes_cpu);
// Every frame, whatever the settings (the power state also paces the frames).
void poll_power(PcSignals& signals, Desktop& desktop, Instant now);
// At every window scan: the idle time always; the rest only while the world may react to the
// PC, else silence, no call, an unknown battery and an unknown load.
void poll_scan_signals(PcSignals& signals, Desktop& desktop, Instant now, bool react);
// Writes power_factor, battery, on_mains, sound_level, mic_active, idle_secs and cpu_load.
void write_signal_inputs(const PcSignals& signals, FrameInputs& inputs);

}  // namespace tx
