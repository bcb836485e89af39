/*
 * Converts references between their fields, their JSON text and the item keys that imply them, and
 * provides the size check and hash that go with refs and keys. Writing follows a table sorted by
 * name, while reading goes through the record codec. A key carries fewer fields than a ref text,
 * so it can only rebuild the few that its scheme names.
 */
#include "context/ContextRefs.h"

#include "foundation/CodecImpl.h"
#include "foundation/Text.h"

#include <array>

namespace brx {

BRX_RECORD_IMPL_LENIENT(ContextRef, BRX_CONTEXTREF_FIELDS)

namespace {

// Pairs a JSON name with the field it stands for, so that json() can walk the fields in name
// order, which differs from the record's own order. A new field needs a row in the table below, or
// json() drops it while fromText() still reads it. The array's size must equal its rows: a spare
// row would have a null name, which strlen can't take.
struct RefField {
    const char* name;
    std::optional<QString> ContextRef::*member;
};

// The fields in ascending order of their names, as the text form writes them.
constexpr std::array<RefField, 15> kSortedFields{{
    {"account", &ContextRef::account},
    {"channel", &ContextRef::channel},
    {"channelName", &ContextRef::channelName},
    {"connector", &ContextRef::connector},
    {"event", &ContextRef::event},
    {"file", &ContextRef::file},
    {"link", &ContextRef::link},
    {"loop", &ContextRef::loop},
    {"note", &ContextRef::note},
    {"query", &ContextRef::query},
    {"question", &ContextRef::question},
    {"record", &ContextRef::record},
    {"team", &ContextRef::team},
    {"thread", &ContextRef::thread},
    {"ts", &ContextRef::ts},
}};

} // namespace

QString ContextRef::json() const {
    JsonWriter w;
    w.beginObject();
    for (const RefField& f : kSortedFields) {
        const std::optional<QString>& value = this->*f.member;
        if (!value)
            continue;
        w.key(f.name, qsizetype(std::strlen(f.name)));
        w.string(*value);
    }
    w.endObject();
    if (w.failed())
        return QStringLiteral("{}");
    return QString::fromUtf8(w.takeText());
}

std::optional<ContextRef> ContextRef::fromText(QStringView text) {
    const QByteArray bytes = text.toUtf8();
    auto decoded = decodeJson<ContextRef>(bytes);
    if (!decoded)
        return std::nullopt;
    return std::move(*decoded);
}

std::optional<ContextRef> ContextRef::fromKey(QStringView key) {
    // Empty parts are kept and counted, so "gmail::t1" has three parts and an account that is
    // present but empty.
    const QList<QStringView> parts = key.split(u':');
    if (parts.size() < 2)
        return std::nullopt;
    const QStringView scheme = parts.front();
    // Takes everything after the first colon, so a record or loop id may itself hold colons:
    // "meeting:a:b" gives the record "a:b".
    const auto rest = [&] { return key.mid(scheme.size() + 1).toString(); };
    ContextRef ref;
    // The count must be exact, since with an extra colon it would be unclear which part it belongs
    // to.
    if (scheme == u"gmail" && parts.size() == 3) {
        ref.account = parts[1].toString();
        ref.thread = parts[2].toString();
    } else if (scheme == u"cal" && parts.size() == 3) {
        ref.account = parts[1].toString();
        ref.event = parts[2].toString();
    } else if (scheme == u"meeting") {
        ref.record = rest();
    } else if (scheme == u"card") {
        ref.loop = rest();
    } else if (scheme == u"slack" && parts.size() == 4) {
        ref.team = parts[1].toString();
        ref.channel = parts[2].toString();
        ref.ts = parts[3].toString();
    } else if (scheme == u"granola" && parts.size() == 2) {
        ref.note = parts[1].toString();
    } else {
        return std::nullopt;
    }
    return ref;
}

namespace context {

// Counts bytes, not characters: an "é" takes two.
bool refFitsIndex(const QString& ref) { return ref.toUtf8().size() <= kMaxRefBytes; }

QString stableHash(QStringView text) {
    // Folded first, so texts that differ only in letter case get the same hash.
    const QByteArray bytes = keyFold(text).toUtf8();
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        // The XOR comes before the multiplication, as FNV-1a requires, and the product wraps at 64
        // bits. The cast keeps bytes above 127 from being sign-extended into the upper bits.
        // Changing any of this would change the keys built from the hash.
        h ^= std::uint8_t(c);
        h *= 0x100000001b3ull;
    }
    return QString::number(h, 36);
}

} // namespace context
} // namespace brx
