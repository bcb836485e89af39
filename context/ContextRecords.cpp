/*
 * Implements the context records' codecs, the numbering of sources and the text form of
 * references. A source's stored number is the base of its mask bit, so the two change together.
 * References are written and read by a matching pair: the slash escaped on writing is undone by
 * the JSON parser on reading.
 */
#include "context/ContextRecords.h"

#include "foundation/CodecImpl.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace brx {

BRX_RECORD_IMPL(ContextParticipant, BRX_CONTEXTPARTICIPANT_FIELDS)
BRX_RECORD_IMPL(ContextItem::Texts, BRX_CONTEXTITEMTEXTS_FIELDS)
BRX_RECORD_IMPL(ContextItem::Relation, BRX_CONTEXTITEMRELATION_FIELDS)
BRX_RECORD_IMPL(ContextItem, BRX_CONTEXTITEM_FIELDS)
BRX_RECORD_IMPL(ContextHit, BRX_CONTEXTHIT_FIELDS)

namespace context {

// The first source, gmail, gives 1 and the last, connector, 12, so 0 stands for no source.
std::int64_t storedNumber(ContextItem::Source source) { return std::int64_t(source) + 1; }

std::optional<ContextItem::Source> sourceFromStored(std::int64_t number) {
    // Checked before the cast, so 0 or 13 never becomes an enum value.
    if (number < 1 || number > std::int64_t(kSourceCount))
        return std::nullopt;
    return ContextItem::Source(number - 1);
}

// Gmail gives 2 and slack, stored as 3, gives 8; bit 0 stays unused.
std::uint64_t sourceMaskBit(ContextItem::Source source) { return std::uint64_t(1) << storedNumber(source); }

bool keepsOnlyMetadata(ContextItem::Source source) {
    return source == ContextItem::Source::slack || source == ContextItem::Source::granola;
}

QString contextRefText(const TextMap<std::optional<QString>>& fields) {
    JsonWriter w;
    w.beginObject();
    for (const auto& [name, value] : fields) {
        // An absent value is left out altogether, while an empty text is still written.
        if (!value)
            continue;
        w.key(name);
        w.string(*value);
    }
    w.endObject();
    if (w.failed())
        return QStringLiteral("{}");
    // The only slashes of the output are inside its texts.
    QString text = QString::fromUtf8(w.takeText());
    text.replace(u'/', QStringLiteral("\\/"));
    return text;
}

TextMap<QString> contextRefFields(QStringView ref) {
    const QJsonDocument doc = QJsonDocument::fromJson(ref.toUtf8());
    if (!doc.isObject())
        return {};
    TextMap<QString> out;
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // One number or null voids the whole ref, so a caller never works with half of one. The
        // empty result looks the same as that of "{}".
        if (!it.value().isString())
            return {};
        out.emplace(it.key(), it.value().toString());
    }
    return out;
}

} // namespace context
} // namespace brx
