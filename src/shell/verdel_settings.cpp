/*
 * Reads and writes the verdel world's settings through shared tx templates: parsing, composing and
 * the defaults of a missing file all take SETTINGS_KEYS, so a new field needs a row there to be
 * kept.
 */
#include "shell/verdel_settings.h"

namespace verdel {

std::filesystem::path settings_path() { return tx::settings_file_path(SETTINGS_FOLDER); }

Settings parse_settings(std::string_view text) {
    return tx::parse_settings_text<Settings>(text, SETTINGS_KEYS);
}

std::string compose_settings(const Settings& settings) {
    return tx::compose_settings_text<Settings>(settings, SETTINGS_KEYS);
}

Settings load_settings() {
    if (auto text = tx::read_settings_text(settings_path())) return parse_settings(*text);
    return tx::default_settings<Settings>(SETTINGS_KEYS);
}

void save_settings(const Settings& settings) { tx::write_settings_text(settings_path(), compose_settings(settings)); }

}  // namespace verdel
