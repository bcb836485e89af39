/*
 * Turns stored meeting records into search hits and readable text. A search awaits the whole
 * record list and hands it to the filter, which drops what the query excludes, sorts, caps and
 * converts the rest. Each hit carries its record id inside a ref, and reading takes such a ref
 * back, loads that one record and cuts a window out of its full text. Both paths depend on the
 * callbacks given at construction and change nothing between calls.
 */
#include "context/MeetingRecordsContextSource.h"

#include "foundation/SystemZone.h"
#include "foundation/Text.h"
#include "foundation/ZonedDateText.h"
#include "meetings/MeetingStore.h"

#include <QStringList>
#include <algorithm>

namespace brx {

// An empty name or address is left unset instead of being stored as an empty string. The same list
// serves the scope test in found() and the finished item, so both see the same people.
std::vector<ContextParticipant> MeetingRecordsContextSource::participants(const MeetingRecord& record) {
    std::vector<ContextParticipant> people;
    for (const MeetingPerson& person : record.attendees) {
        ContextParticipant p;
        if (!person.name.isEmpty()) p.name = person.name;
        if (!person.email.isEmpty()) p.email = lowercased(person.email);
        people.push_back(std::move(p));
    }
    return people;
}

ContextItem MeetingRecordsContextSource::item(const MeetingRecord& record) {
    QStringList gist;
    // Points are taken across sections in order until there are three: sections of two and four
    // points give both of the first and one of the second.
    if (record.summary)
        for (const MeetingSummarySection& section : *record.summary)
            for (const QString& point : section.points)
                if (gist.size() < 3) gist << point;
    ContextRef ref;
    ref.record = record.id;
    ContextItem item;
    item.key = QStringLiteral("meeting:") + record.id;
    item.source = ContextItem::Source::meeting;
    item.ref = ref.json();
    item.at = record.start;
    item.end = record.end;
    item.title = record.title;
    item.gist = gist.join(u' ');
    item.participants = participants(record);
    // Set only when there is a gist; a record without summary points leaves the field at its
    // default.
    if (!item.gist.isEmpty()) item.brenvixWrote.rawValue = ContextItem::Texts::gist;
    return item;
}

std::vector<ContextItem> MeetingRecordsContextSource::found(const ContextQuery& query,
                                                            const std::vector<MeetingRecord>& records) const {
    // These point into `records`, which spares copying transcripts while sorting; they hold only
    // as long as that vector lives and isn't resized.
    std::vector<const MeetingRecord*> kept;
    for (const MeetingRecord& record : records) {
        // The range is half-open: a start equal to `after` is kept, one equal to `before` is
        // dropped.
        if (query.after && record.start < *query.after) continue;
        if (query.before && !(record.start < *query.before)) continue;
        if (query.scope && !query.scope->matches(participants(record))) continue;
        if (!query.matchesText(searchText_ ? searchText_(record) : MeetingRecord::searchText(record))) continue;
        kept.push_back(&record);
    }
    // The operands are swapped to put the newest first, and the stable sort leaves meetings with
    // the same start in the order they came.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const MeetingRecord* a, const MeetingRecord* b) { return b->start < a->start; });
    std::vector<ContextItem> items;
    for (const MeetingRecord* record : kept) {
        // The cap comes after the sort, so it is the oldest hits that fall away. The signed cast
        // makes a negative limit give nothing.
        if (qsizetype(items.size()) >= query.limit) break;
        items.push_back(item(*record));
    }
    return items;
}

ContextSource::Result<std::vector<ContextItem>> MeetingRecordsContextSource::search(ContextQuery query,
                                                                                    CancelToken) const {
    // Tested before the records are awaited, so a search that can't return anything never loads
    // them.
    if (query.limit <= 0 || !records_) co_return std::vector<ContextItem>{};
    const std::vector<MeetingRecord> records = co_await records_();
    co_return found(query, records);
}

QString MeetingRecordsContextSource::contextText(const MeetingRecord& record, const QLocale& locale,
                                                 const QTimeZone& zone) {
    QStringList blocks{record.title + u'\n' + fullDateShortTimeText(record.start, locale, zone)};
    QStringList people;
    for (const MeetingPerson& person : record.attendees)
        people << (person.name.isEmpty() ? person.email : person.name);
    if (!people.isEmpty()) blocks << QStringLiteral("With: ") + people.join(QStringLiteral(", "));
    if (record.summary)
        for (const MeetingSummarySection& section : *record.summary) {
            QStringList lines{QStringLiteral("## ") + section.heading};
            for (const QString& point : section.points)
                lines << QStringLiteral("- ") + point;
            blocks << lines.join(u'\n');
        }
    // Notes of nothing but white space count as none, which keeps a bare heading out of the text.
    if (const QString notes = record.notes ? record.notes->trimmed() : QString(); !notes.isEmpty())
        blocks << QStringLiteral("## The user's notes\n") + notes;
    if (!record.turns.empty())
        blocks << QStringLiteral("## Transcript\n") + MeetingRecord::transcriptText(record.turns);
    return blocks.join(QStringLiteral("\n\n"));
}

ContextSource::Result<ContextBody> MeetingRecordsContextSource::read(ContextRef ref, qint64 limit, qint64 offset,
                                                                     CancelToken) const {
    // The id comes from the index or from a remembered answer: only a record
    // id ever reaches the store, which names a file by it.
    if (!ref.record || !meetings::isRecordID(*ref.record) || !load_)
        co_return std::unexpected(ContextSourceProblem::notFound());
    const std::optional<MeetingRecord> record = co_await load_(*ref.record);
    if (!record) co_return std::unexpected(ContextSourceProblem::notFound());
    // The text is built anew on each read, so an offset from an earlier read lines up only while
    // record, locale and zone still give the same text.
    co_return context::bodyWindow(ContextItem::Source::meeting, record->title, record->start,
                                  contextText(*record, QLocale(), systemZone()), limit, offset);
}

} // namespace brx
