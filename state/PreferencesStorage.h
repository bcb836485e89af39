#pragma once

// Where and how the settings are stored: one JSON document under
// "preferences" in the user defaults (platform/UserDefaults.h), beside two
// Booleans that mirror the simple-look switch. Loading and saving are
// Preferences::load and Preferences::save.

#include "foundation/Enum.h"
#include "state/Preferences.h"

#include <QByteArray>
#include <expected>

namespace brx {

// User-defaults keys.
inline const char* const kPreferencesKey = "preferences";
// `simpleWindow`; read only when the stored document lacks "simpleWindow".
inline const char* const kPreferencesSimpleWindowKey = "preferencesSimpleWindow";
// The opposite of `simpleWindow`; written on every save, never read.
inline const char* const kPreferencesPreviousWindowKey = "preferencesPreviousWindow";

// Keys that the settings no longer have. Loading carries their values over
// into their successors; saving writes the last three, worked out from the
// current keys, so that older builds read the same settings.
enum class RetiredKeys { planByEmail, simpleLook, middayCheckIn, newItemPanel, previousWindow };
BRX_ENUM(RetiredKeys, "planByEmail", "simpleLook", "middayCheckIn", "newItemPanel", "previousWindow")

// The form written on save: the record's plain form, plus
// "middayCheckInChoice" and "previousItemViewChoice" as null when absent (so
// that the carry-over from the retired keys never runs again), plus the
// retired "middayCheckIn", "newItemPanel" and "previousWindow".
struct Preferences::Saving {
    Preferences prefs;

    std::expected<QByteArray, EncodeError> encode() const;
};

} // namespace brx
