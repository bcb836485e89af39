#include "day/Deck.h"

#include "foundation/CodecImpl.h"

namespace brx {

// The record codec has no form for a set of texts yet; the deck's skipped ids
// go through these, as a JSON array in the set's order. Found by argument
// lookup from the codec's templates.
[[maybe_unused]] static void jsonWrite(JsonWriter& w, const TextSet& v) {
    w.beginArray();
    qsizetype i = 0;
    for (const QString& s : v) {
        w.pushIndex(i++);
        w.string(s);
        w.pop();
    }
    w.endArray();
}

[[maybe_unused]] static bool jsonRead(JsonReader& r, TextSet& v, DecodeContext& c) {
    if (!r.beginArray(c)) return false;
    v.clear();
    qsizetype i = 0;
    while (r.nextElement(c)) {
        c.pushIndex(i++);
        QString s;
        const bool ok = r.readString(s, c);
        c.pop();
        if (!ok) return false;
        v.insert(std::move(s));
    }
    return !c.failed();
}

[[maybe_unused]] static void hashInto(Hasher& h, const TextSet& v) {
    h.feedWord(v.size());
    for (const QString& s : v)
        h.feedText(s);
}

BRX_RECORD_IMPL(Deck, BRX_DECK_FIELDS)

} // namespace brx
