#pragma once

// The live context source over the meetings the app holds for each Google
// account: answered from memory, nearest to now first.

#include "context/ContextSources.h"
#include "model/records/Meeting.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <vector>

namespace brx {

class CalendarContextSource : public ContextSource {
  public:
    struct Event {
        // The account's address, as the app holds it.
        QString account;
        Meeting meeting;
    };

    CalendarContextSource(std::vector<Event> events, Timestamp now) : events_(std::move(events)), now_(now) {}

    ContextItem::Source id() const override { return ContextItem::Source::calendar; }
    Result<std::vector<ContextItem>> search(ContextQuery query, CancelToken cancel) const override;
    Result<ContextBody> read(ContextRef ref, qint64 limit, qint64 offset, CancelToken cancel) const override;

    // The items of the meetings the query finds, at most its limit: each
    // meeting once (by its uid, else its id), nearest to now first.
    std::vector<ContextItem> items(const ContextQuery& query) const;
    // The readable text of a meeting, dates in `locale` and `zone`.
    static QString meetingText(const Meeting& meeting, const QLocale& locale, const QTimeZone& zone);

  private:
    std::vector<Event> events_;
    Timestamp now_;
};

} // namespace brx
