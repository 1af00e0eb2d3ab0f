#include "shell/pc_signals.h"

#include "base/math.h"

namespace tx {

float shape_sound_level(float peak) {
    if (!(peak > 0.003f)) return 0.0f;  // NaN reads as silence too
    return peak > 0.1f ? peak : 0.1f;
}

bool mic_active_from_peak(float peak) { return peak > 0.02f; }

bool saving_from_status(const std::optional<PowerStatus>& status) {
    if (!status) return false;
    return status->ac_line == 0 || (status->status_flag & POWER_SAVER_ON) != 0;
}

float idle_seconds(std::uint32_t tick_now, std::optional<std::uint32_t> last_input_tick) {
    if (!last_input_tick) return 0.0f;
    const std::uint32_t elapsed = tick_now - *last_input_tick;  // modulo 2^32
    return static_cast<float>(elapsed / 1000.0);
}

float update_cpu_load(CpuLoad& cpu, const std::optional<SystemTimes>& times) {
    if (!times) return -1.0f;
    if (cpu.has_sample) {
        auto grown = [](std::uint64_t now, std::uint64_t before) { return now > before ? now - before : 0; };
        const std::uint64_t total = grown(times->kernel, cpu.sample.kernel) + grown(times->user, cpu.sample.user);
        if (total != 0) {
            const double idle = static_cast<double>(grown(times->idle, cpu.sample.idle));
            const float busy = clamp01(static_cast<float>(1.0 - idle / static_cast<double>(total)));
            cpu.load += (busy - cpu.load) * 0.35f;
        }
    }
    cpu.sample = *times;
    cpu.has_sample = true;
    return cpu.load;
}

void start_pc_signals(PcSignals& signals, Desktop& desktop, Instant now, bool takes_cpu) {
    signals.takes_cpu = takes_cpu;
    signals.output_meter = desktop.open_audio_meter(AudioFlow::Output);
    signals.capture_meter = desktop.open_audio_meter(AudioFlow::Capture);
    signals.meters_at = now;
    const auto ago = [now](double secs) { return now - std::chrono::duration_cast<Instant::duration>(Seconds(secs)); };
    signals.audio_at = ago(10.0);
    signals.battery_at = ago(60.0);
    signals.power_at = ago(60.0);
}

void poll_power(PcSignals& signals, Desktop& desktop, Instant now) {
    if (now - signals.power_at <= POWER_PERIOD) return;
    signals.saving = saving_from_status(desktop.power_status());
    signals.power_at = now;
}

namespace {

float read_peak(AudioMeter* meter) {
    if (meter == nullptr) return 0.0f;
    return meter->peak().value_or(0.0f);
}

void poll_audio(PcSignals& signals, Desktop& desktop, Instant now) {
    if (now - signals.meters_at > METERS_PERIOD) {
        // The default devices may have changed: open the new ones before letting go of the old.
        auto output = desktop.open_audio_meter(AudioFlow::Output);
        auto capture = desktop.open_audio_meter(AudioFlow::Capture);
        signals.output_meter = std::move(output);
        signals.capture_meter = std::move(capture);
        signals.meters_at = now;
    }
    const float output_peak = read_peak(signals.output_meter.get());
    signals.mic_active = mic_active_from_peak(read_peak(signals.capture_meter.get()));
    signals.sound_level = shape_sound_level(output_peak);
    if (signals.takes_cpu) signals.cpu_load = update_cpu_load(signals.cpu, desktop.system_times());
    signals.audio_at = now;
}

void poll_battery(PcSignals& signals, Desktop& desktop, Instant now) {
    const std::optional<PowerStatus> status = desktop.power_status();
    if (!status || (status->battery_flag & POWER_FLAG_NO_BATTERY) != 0 || status->life_percent > 100) {
        signals.battery_state = BATTERY_UNKNOWN;
    } else {
        signals.battery = static_cast<float>(status->life_percent) / 100.0f;
        signals.battery_state = status->ac_line == 1 ? BATTERY_ON_MAINS : BATTERY_DISCHARGING;
    }
    signals.battery_at = now;
}

}  // namespace

void poll_scan_signals(PcSignals& signals, Desktop& desktop, Instant now, bool react) {
    if (react) {
        if (now - signals.audio_at >= AUDIO_PERIOD) poll_audio(signals, desktop, now);
        if (now - signals.battery_at >= BATTERY_PERIOD) poll_battery(signals, desktop, now);
    } else {
        signals.sound_level = 0.0f;
        signals.mic_active = false;
        signals.battery_state = BATTERY_UNKNOWN;
        signals.cpu_load = -1.0f;
    }
    signals.idle_secs = idle_seconds(desktop.tick_count(), desktop.last_input_tick());
}

void write_signal_inputs(const PcSignals& signals, FrameInputs& inputs) {
    inputs.power_factor = signals.saving ? 0.5f : 1.0f;
    inputs.battery = signals.battery_state == BATTERY_UNKNOWN ? -1.0f : signals.battery;
    inputs.on_mains = signals.battery_state != BATTERY_DISCHARGING;
    inputs.sound_level = signals.sound_level;
    inputs.mic_active = signals.mic_active;
    inputs.idle_secs = signals.idle_secs;
    inputs.cpu_load = signals.cpu_load;
}

}  // namespace tx
