#pragma once

// The live context source over the meetings recorded on this computer: a
// search looks through every stored record afresh, newest first, and reading
// one gives its title and date, its people, the written-up summary, the
// user's own notes and the whole transcript. It holds no records itself.

#include "context/ContextSources.h"
#include "model/records/MeetingRecord.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

class MeetingRecordsContextSource : public ContextSource {
  public:
    // Every stored record that reads (off the main thread where it is dear).
    using Records = std::function<QCoro::Task<std::vector<MeetingRecord>>()>;
    // One stored record by its id; only ever asked with a record id (a UUID).
    using Load = std::function<QCoro::Task<std::optional<MeetingRecord>>(QString id)>;
    // A record's lower-cased search text; none: MeetingRecord::searchText.
    using SearchText = std::function<QString(const MeetingRecord&)>;

    MeetingRecordsContextSource(Records records, Load load, SearchText searchText = {})
        : records_(std::move(records)), load_(std::move(load)), searchText_(std::move(searchText)) {}

    ContextItem::Source id() const override { return ContextItem::Source::meeting; }
    Result<std::vector<ContextItem>> search(ContextQuery query, CancelToken cancel) const override;
    Result<ContextBody> read(ContextRef ref, qint64 limit, qint64 offset, CancelToken cancel) const override;

    // The records the query finds, newest start first, at most its limit.
    std::vector<ContextItem> found(const ContextQuery& query, const std::vector<MeetingRecord>& records) const;
    // The item a search gives for one record.
    static ContextItem item(const MeetingRecord& record);
    // The record's attendees: a name when it has one, the address
    // lower-cased when it has one.
    static std::vector<ContextParticipant> participants(const MeetingRecord& record);
    // The record's full text as reading gives it, its date in `locale` and
    // `zone`.
    static QString contextText(const MeetingRecord& record, const QLocale& locale, const QTimeZone& zone);

  private:
    Records records_;
    Load load_;
    SearchText searchText_;
};

} // namespace brx
