/*
 * Carries a moment through JSON as date-time text. Reading goes through decodeServiceDate, so a
 * JSON decode and a direct call refuse a text for the same reason.
 */
#include "model/records/ServiceDate.h"

#include "foundation/CodecImpl.h"
#include "foundation/Iso8601.h"

namespace brx {

void hashInto(Hasher& h, const ServiceDate& v) { h.feedDouble(v.at.seconds); }

void jsonWrite(JsonWriter& w, const ServiceDate& v) {
    const QString text = formatISO8601Date(v.at);
    // An empty text means the moment could not be formatted; the writer fails instead of emitting
    // an empty string.
    if (text.isEmpty()) {
        w.fail(QStringLiteral("not a finite date"));
        return;
    }
    w.string(text);
}

bool jsonRead(JsonReader& r, ServiceDate& v, DecodeContext& ctx) {
    QString text;
    if (!r.readString(text, ctx))
        return false;
    std::expected<Timestamp, DecodeError> at = decodeServiceDate(text);
    // On refusal v keeps its former value.
    if (!at)
        return ctx.fail(at.error().reason);
    v.at = *at;
    return true;
}

std::expected<Timestamp, DecodeError> decodeServiceDate(const QString& text) {
    if (std::optional<Timestamp> at = parseISO8601Date(text))
        return *at;
    return std::unexpected(DecodeError{{}, QStringLiteral("Not a date: ") + text});
}

} // namespace brx
