/*
 * Spells out equality, hashing, writing and reading for LeftOut, where the neighbouring records
 * use BRX_RECORD_IMPL, because the reason needs a reader of its own. All four expand the same
 * field list, so a field added in the header reaches each of them. Reading goes through a table
 * with one entry per field, and each entry calls readLeftOutField, where overload resolution picks
 * the reader. The remaining functions turn keywords and reasons into the wording and order shown
 * to the user.
 */
#include "model/records/LeftOut.h"

#include "foundation/CodecImpl.h"

namespace brx {

namespace {

// Takes the fields of other types. For a LeftOut::Reason the plain overload below wins over this
// template, so both must be declared before the table in jsonRead that calls them.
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

QString LeftOut::detailPhrase(const QString& keyword) {
    // Built on the first call and shared by later ones.
    static const TextMap<QString> phrases = {
        {QStringLiteral("mailing list"), QStringLiteral("mailing list")},
        {QStringLiteral("bulk mail"), QStringLiteral("sent as bulk mail")},
        {QStringLiteral("automated"), QStringLiteral("sent automatically")},
        {QStringLiteral("automated sender"), QStringLiteral("from an automated address")},
        {QStringLiteral("no-reply address"), QStringLiteral("replies go to a no-reply address")},
        {QStringLiteral("unsubscribe footer"), QStringLiteral("ends with an unsubscribe link")},
    };
    const auto it = phrases.find(keyword);
    return it == phrases.end() ? keyword : it->second;
}

// Differs from the order in which the enum declares its values: automated is declared first but
// ranks 2, after noReply (0) and bulk (1). Sort by this rank, not by the enum's value.
int leftOutReasonRank(LeftOut::Reason reason) {
    switch (reason) {
    case LeftOut::Reason::noReply: return 0;
    case LeftOut::Reason::bulk: return 1;
    case LeftOut::Reason::automated: return 2;
    case LeftOut::Reason::muted: return 3;
    }
    // Reached only by a value outside the enum, which ranks as automated; the heading and the word
    // below fall back the same way.
    return 2;
}

QString leftOutReasonHeading(LeftOut::Reason reason) {
    switch (reason) {
    case LeftOut::Reason::noReply: return QStringLiteral("Didn't need a reply");
    case LeftOut::Reason::bulk: return QStringLiteral("Bulk mail");
    case LeftOut::Reason::automated: return QStringLiteral("Automated");
    case LeftOut::Reason::muted: return QStringLiteral("Muted");
    }
    return QStringLiteral("Automated");
}

// Worded to follow a number, as in "3 bulk" or "3 that didn't need a reply", whereas the heading
// stands alone.
QString leftOutReasonWord(LeftOut::Reason reason) {
    switch (reason) {
    case LeftOut::Reason::noReply: return QStringLiteral("that didn't need a reply");
    case LeftOut::Reason::bulk: return QStringLiteral("bulk");
    case LeftOut::Reason::automated: return QStringLiteral("automated");
    case LeftOut::Reason::muted: return QStringLiteral("muted");
    }
    return QStringLiteral("automated");
}

// One table entry: the key, its length without the closing zero (sizeof "from" is 5, so 4),
// whether the field is optional, and a function that reads into that member.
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
    // The table and its index are static, so they are set up once and serve every record read.
    static constexpr codec::FieldDesc<LeftOut> fields[] = {BRX_LEFTOUT_FIELDS(BRX_LEFTOUT_DESC)};
    static const codec::KeyIndex index(fields);
    return codec::readRecord(r, v, c, fields, index, DecodePolicy::Strict);
}

} // namespace brx
