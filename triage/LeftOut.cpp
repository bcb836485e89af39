/*
 * Compares, hashes and converts a left-out entry to and from JSON, all driven by the one field
 * list BRX_LEFTOUT_FIELDS, so a field added there reaches all four functions. Reading goes through
 * a table of per-field readers.
 */
#include "triage/LeftOut.h"

#include "foundation/CodecImpl.h"

namespace brx {

namespace {

// The plain overload below wins over this template for the reason; other field types land here.
template <class T> bool readLeftOutField(JsonReader& r, T& v, DecodeContext& c) {
    return codec::readField(r, v, c);
}

// The reason must be present and a text; an unknown text becomes automated.
bool readLeftOutField(JsonReader& r, LeftOut::Reason& v, DecodeContext& c) {
    if (r.peek() == JsonReader::Kind::Null)
        return c.fail(QStringLiteral("missing (null)"));
    QString text;
    if (!r.readString(text, c))
        return false;
    v = enumFromText<LeftOut::Reason>(text).value_or(LeftOut::Reason::automated);
    return true;
}

} // namespace

// Makes one table row per field: key, key length without the closing zero, whether it's optional,
// and its reader.
#define BRX_LEFTOUT_DESC(Type, name)                                                                         \
    {#name, qsizetype(sizeof(#name) - 1), codec::IsOptional<Type>,                                           \
     [](JsonReader& r, LeftOut& v, DecodeContext& c) { return readLeftOutField(r, v.name, c); }},

bool operator==(const LeftOut& a, const LeftOut& b) {
    return true BRX_LEFTOUT_FIELDS(BRX_EQUAL_FIELD);
}

void hashInto(Hasher& h, const LeftOut& v) {
    BRX_LEFTOUT_FIELDS(BRX_HASH_FIELD)
}

void jsonWrite(JsonWriter& w, const LeftOut& v) {
    w.beginObject();
    BRX_LEFTOUT_FIELDS(BRX_WRITE_FIELD)
    w.endObject();
}

bool jsonRead(JsonReader& r, LeftOut& v, DecodeContext& c) {
    static constexpr codec::FieldDesc<LeftOut> fields[] = {BRX_LEFTOUT_FIELDS(BRX_LEFTOUT_DESC)};
    static const codec::KeyIndex index(fields);
    return codec::readRecord(r, v, c, fields, index, DecodePolicy::Strict);
}

} // namespace brx
