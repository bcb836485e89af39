/*
 * Builds and searches an index of the history by folded counterpart name and by folded Gmail
 * reply-to address. Both parts hold positions, not entries, so a result is meaningful only against
 * the history the index was built from. A lookup for a person joins the two parts, then sorts,
 * removes repeats and cuts to the limit.
 */
#include "model/records/HistoryByPerson.h"

#include "foundation/Text.h"
#include "model/Activity.h"
#include "model/records/Person.h"

#include <algorithm>
#include <string_view>

namespace brx {

HistoryByPerson HistoryByPerson::build(const std::vector<Activity>& history, qint64 generation) {
    HistoryByPerson index;
    for (qint64 i = 0; i < qint64(history.size()); ++i) {
        const Activity& entry = history[std::size_t(i)];
        if (entry.gmail) {
            // The bytes are made once here, so that later searches need not convert each address
            // again.
            ReplyTo replyTo{i, keyFold(entry.gmail->replyTo), std::nullopt};
            if (hasPlainBytes(replyTo.text))
                replyTo.bytes = replyTo.text.toUtf8();
            index.replyTos.push_back(std::move(replyTo));
        }
        // Positions are added in rising order, so each name's list is ascending. An entry with a
        // Gmail reference is also in `replyTos`, so one lookup can meet it twice.
        index.byName[keyFold(entry.counterpart)].push_back(i);
    }
    index.count = qint64(history.size());
    index.generation = generation;
    return index;
}

bool HistoryByPerson::hasPlainBytes(QStringView text) {
    return std::ranges::all_of(text, [](QChar c) { return c.unicode() < 0x80 && c != u'\r'; });
}

HistoryByPerson::Positions HistoryByPerson::entriesContaining(const QString& text) const {
    std::optional<QByteArray> bytes;
    if (!text.isEmpty() && hasPlainBytes(text))
        bytes = text.toUtf8();
    Positions out;
    for (const ReplyTo& replyTo : replyTos) {
        // The byte search needs both sides plain; otherwise the text search decides. An empty text
        // has no bytes, so it takes the text search and matches each address.
        const bool found =
            replyTo.bytes && bytes
                ? std::string_view(replyTo.bytes->constData(), std::size_t(replyTo.bytes->size()))
                          .find(std::string_view(bytes->constData(), std::size_t(bytes->size()))) !=
                      std::string_view::npos
                : replyTo.text.contains(text);
        if (found)
            out.push_back(replyTo.entry);
    }
    return out;
}

HistoryByPerson::Positions HistoryByPerson::recentEntries(const Person& person, qint64 limit) const {
    Positions out;
    if (person.domain) {
        out = entriesContaining(u'@' + *person.domain);
    } else {
        if (const auto named = byName.find(keyFold(person.name)); named != byName.end())
            out = named->second;
        if (person.email) {
            const Positions byAddress = entriesContaining(*person.email);
            out.insert(out.end(), byAddress.begin(), byAddress.end());
        }
    }
    // The history runs oldest first: the newest entries are the last
    // positions.
    std::ranges::sort(out, std::ranges::greater{});
    // unique removes only neighbours, so the sort must come first. Named positions 2, 5 and
    // address positions 5, 7 become 7, 5, 5, 2, then 7, 5, 2; a limit of 2 leaves 7, 5.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    // A negative limit is raised to 0 before the cast, which would otherwise turn it into a huge
    // size.
    if (qint64(out.size()) > limit)
        out.resize(std::size_t(std::max<qint64>(limit, 0)));
    return out;
}

} // namespace brx
