/*
 * Loads the settings from the user defaults and saves them back, carrying retired keys into
 * current ones on the way in and writing three of them on the way out. Loading decodes the stored
 * document through `jsonRead`; a document that fails is copied aside, and if even that fails its
 * file goes into a process-wide set. Saving consults that set before it writes, so the protection
 * depends on loading from a file before saving to it. `Saving::encode` and `jsonRead` are a pair:
 * the nulls one writes stop the other from applying the carry-over again.
 */
#include "state/PreferencesStorage.h"

#include "foundation/CodecImpl.h"
#include "platform/UserDefaults.h"

#include <QLoggingCategory>
#include <QSet>
#include <mutex>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcPreferences, "brenvix.settings")

// Defaults files whose stored settings could neither be read nor copied
// aside: saving over them is refused for the rest of the run.
std::mutex noSaveLock;
// Holds file paths as `UserDefaults::filePath` gives them. Entries are added but not removed here,
// so a refusal lasts until the process ends. Reach it through the two functions below, which take
// the lock.
QSet<QString> noSaveFiles;

bool savingRefused(const QString& file) {
    std::lock_guard lock(noSaveLock);
    return noSaveFiles.contains(file);
}

void refuseSaving(const QString& file) {
    std::lock_guard lock(noSaveLock);
    noSaveFiles.insert(file);
}

// True when the document is a JSON object with the key at its top level.
bool hasTopLevelKey(QByteArrayView json, QByteArrayView name) {
    // Walks the members without building a document and stops at the first match, so text after
    // the match is not checked. Malformed text before it gives false, the same as a missing key.
    JsonReader r(json);
    DecodeContext c;
    if (!r.beginObject(c)) return false;
    QByteArrayView raw;
    QString key;
    bool escaped = false;
    while (r.nextMember(raw, key, escaped, c)) {
        // A key written with escapes has to be compared in its decoded form, because its raw bytes
        // differ from `name`.
        if (escaped ? key.toUtf8() == name : raw == name) return true;
        if (!r.skipValue(c)) return false;
    }
    return false;
}

} // namespace

// ---- decoding ----------------------------------------------------------------

namespace codec {

// Keys whose value, when it does not decode, is taken as missing: the default
// stays (for `morningSummaryChoice`, the retired "planByEmail" may then fill it).
#define BRX_BAD_VALUE_GIVES_DEFAULT(name)                                                                    \
    template <>                                                                                              \
    bool readLenientMember<&Preferences::name, Preferences>(JsonReader & r, Preferences & v,                 \
                                                            DecodeContext & c) {                             \
        bool taken = false;                                                                                  \
        return readFieldOrSkip(r, v.name, c, taken);                                                         \
    }
BRX_BAD_VALUE_GIVES_DEFAULT(headsUpWhen)
BRX_BAD_VALUE_GIVES_DEFAULT(dictationKey)
BRX_BAD_VALUE_GIVES_DEFAULT(chatOffersAntigravity)
BRX_BAD_VALUE_GIVES_DEFAULT(chatSnapshotConsent)
BRX_BAD_VALUE_GIVES_DEFAULT(morningSummaryChoice)
#undef BRX_BAD_VALUE_GIVES_DEFAULT

// "simpleWindow", when there, must be a Boolean: null fails too.
template <>
bool readLenientMember<&Preferences::simpleWindow, Preferences>(JsonReader& r, Preferences& v,
                                                                DecodeContext& c) {
    return r.readBool(v.simpleWindow, c);
}

} // namespace codec

// Starts from the defaults; a missing or null key keeps its default, any other
// value must decode as the key's type (a list with one bad element fails the
// whole document), except the keys above. Then the retired keys are carried
// over into their successors.
bool jsonRead(JsonReader& r, Preferences& v, DecodeContext& c) {
    using Self = Preferences;
    static constexpr codec::FieldDesc<Self> fields[] = {BRX_PREFERENCES_FIELDS(BRX_LENIENT_FIELD_DESC)};
    static const codec::KeyIndex index(fields);
    // `found` is asked by field position, so these quoted names must stay the same as the names in
    // the field list.
    static const std::size_t simpleWindowAt = std::size_t(index.find("simpleWindow", 0));
    static const std::size_t previousItemViewChoiceAt = std::size_t(index.find("previousItemViewChoice", 0));
    static const std::size_t middayCheckInChoiceAt = std::size_t(index.find("middayCheckInChoice", 0));

    v = Preferences{};
    codec::FieldSet found;
    // Each retired key is an optional Boolean; a value of another type counts
    // as missing.
    std::optional<bool> retired[enumCount<RetiredKeys>()];
    auto readRetired = [&](QByteArrayView key, JsonReader& r, DecodeContext& c) {
        const auto k = enumFromUtf8<RetiredKeys>(key.data(), key.size());
        // A key that is neither current nor retired is passed over, and the next save leaves it
        // out.
        if (!k) return r.skipValue(c);
        const JsonReader::Kind kind = r.peek();
        if (kind != JsonReader::Kind::True && kind != JsonReader::Kind::False) {
            // Matters when a key is repeated: after `true`, a later text value clears the earlier
            // answer, so the last occurrence decides.
            retired[std::size_t(*k)].reset();
            return r.skipValue(c);
        }
        bool b = false;
        if (!r.readBool(b, c)) return false;
        retired[std::size_t(*k)] = b;
        return true;
    };
    if (!codec::readMembers(r, v, c, fields, index, found, readRetired)) return false;
    auto retiredKey = [&](RetiredKeys k) { return retired[std::size_t(k)]; };

    // An explicit "previousWindow" wins; otherwise "simpleLook" true turns the guess off, while
    // "simpleLook" false leaves it alone. With `gamePlan` true and "simpleLook" true the result is
    // false; adding "previousWindow" true makes it true.
    bool previousWindow = v.gamePlan || v.workstreams;
    if (const auto p = retiredKey(RetiredKeys::previousWindow))
        previousWindow = *p;
    else if (retiredKey(RetiredKeys::simpleLook) == true)
        previousWindow = false;

    // Asks whether the key was there, since the optional alone cannot tell a stored null from a
    // missing key. The sense is reversed: "newItemPanel" true becomes a choice of false, and false
    // or missing leaves no choice.
    if (!found.has(previousItemViewChoiceAt))
        v.previousItemViewChoice =
            retiredKey(RetiredKeys::newItemPanel) == true ? std::optional<bool>(false) : std::nullopt;

    // Only a retired false is carried over as a choice; a retired true leaves the choice open for
    // the next step.
    if (!found.has(middayCheckInChoiceAt))
        v.middayCheckInChoice =
            retiredKey(RetiredKeys::middayCheckIn) == false ? std::optional<bool>(false) : std::nullopt;
    // Must follow both steps above, as it uses their results. With `classicLook` true nothing
    // needs storing, because `middayCheckIn()` already answers true without a choice; with it
    // false, the choice has to be written out or the check-in would turn off.
    if (!v.middayCheckInChoice && !found.has(simpleWindowAt) && previousWindow && !v.classicLook)
        v.middayCheckInChoice = true;

    // Tests the value and not the key's presence, so a null or undecodable choice is also filled
    // from "planByEmail". A choice that did decode, even `off`, stays.
    if (!v.morningSummaryChoice && retiredKey(RetiredKeys::planByEmail) == true)
        v.morningSummaryChoice = MorningSummaryChannel::email;
    return true;
}

std::expected<Preferences, DecodeError> Preferences::decode(QByteArrayView json) {
    return decodeJson<Preferences>(json);
}

// ---- encoding ----------------------------------------------------------------

std::expected<QByteArray, EncodeError> Preferences::Saving::encode() const {
    const Preferences& v = prefs;
    JsonWriter w;
    auto key = [&](const char* name) { w.key(name, qsizetype(std::strlen(name))); };
    w.beginObject();
    BRX_PREFERENCES_FIELDS(BRX_WRITE_FIELD)
    if (!v.middayCheckInChoice) {
        key("middayCheckInChoice");
        w.null();
    }
    if (!v.previousItemViewChoice) {
        key("previousItemViewChoice");
        w.null();
    }
    key(enumName(RetiredKeys::middayCheckIn));
    // Writes the effective answer, not the raw choice: with no choice and `classicLook` true, this
    // is true.
    w.boolean(v.middayCheckIn());
    key(enumName(RetiredKeys::newItemPanel));
    // Comparing the optional with true makes an absent choice and false both write true; only a
    // choice of true writes false.
    w.boolean(v.previousItemViewChoice != true);
    key(enumName(RetiredKeys::previousWindow));
    w.boolean(!v.simpleWindow);
    w.endObject();
    // Writer errors are looked at once, here, so no partial text is returned.
    if (w.failed()) return std::unexpected(EncodeError{w.error()});
    return w.takeText();
}

// ---- the user defaults -------------------------------------------------------

Preferences Preferences::load() {
    return load(UserDefaults::standard());
}

// Always returns usable settings: a missing entry gives the defaults silently, while an entry of
// another type or an undecodable document gives them with a warning.
Preferences Preferences::load(const UserDefaults& defaults) {
    const auto data = defaults.dataValue(QLatin1String(kPreferencesKey));
    if (!data) {
        if (data.error() == DefaultsMiss::otherType)
            qCWarning(lcPreferences) << "Brenvix: the stored settings are not a document; using the defaults";
        return Preferences{};
    }
    auto decoded = decode(*data);
    if (!decoded) {
        // Kept aside before anything can save over it.
        const QString why = decoded.error().message();
        const auto copy = defaults.setAside(QStringLiteral("preferences"), *data);
        if (copy) {
            qCWarning(lcPreferences).noquote()
                << QStringLiteral("Brenvix: settings unreadable, kept a copy as %1; using the defaults: %2")
                       .arg(*copy, why);
        } else {
            // From here on `save` returns false for this file, which keeps the unreadable document
            // from being replaced by defaults.
            refuseSaving(defaults.filePath());
            qCWarning(lcPreferences).noquote()
                << QStringLiteral(
                       "Brenvix: settings unreadable and couldn't be kept aside (%1); using the defaults "
                       "and not saving over them: %2")
                       .arg(copy.error(), why);
        }
        return Preferences{};
    }
    const auto simpleWindow = defaults.boolValue(QLatin1String(kPreferencesSimpleWindowKey));
    // The decoded record cannot show whether `simpleWindow` was stored or is just the default, so
    // the raw document is searched again. The separate Boolean fills in only when the document has
    // no such key; otherwise the document wins.
    if (!simpleWindow || hasTopLevelKey(*data, "simpleWindow")) return std::move(*decoded);
    decoded->simpleWindow = *simpleWindow;
    return std::move(*decoded);
}

bool Preferences::save() const {
    UserDefaults defaults = UserDefaults::standard();
    return save(defaults);
}

// Checks the refusal first, then encodes, then stores, so a refused or failed encoding leaves the
// defaults untouched. Each failure is logged and returns false.
bool Preferences::save(UserDefaults& defaults) const {
    if (savingRefused(defaults.filePath())) {
        qCWarning(lcPreferences)
            << "Brenvix: not saving settings: the stored ones couldn't be read or kept aside";
        return false;
    }
    const auto bytes = Saving{*this}.encode();
    if (!bytes) {
        qCWarning(lcPreferences).noquote() << "Brenvix: not saving settings:" << bytes.error().message;
        return false;
    }
    // The document and its two mirrors go in through one call, all taken from the same
    // `simpleWindow`.
    if (!defaults.set({{QLatin1String(kPreferencesKey), *bytes},
                       {QLatin1String(kPreferencesSimpleWindowKey), simpleWindow},
                       {QLatin1String(kPreferencesPreviousWindowKey), !simpleWindow}})) {
        qCWarning(lcPreferences) << "Brenvix: failed to save settings";
        return false;
    }
    return true;
}

} // namespace brx
