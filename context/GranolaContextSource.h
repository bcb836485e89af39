#pragma once

// The live context source over the user's meeting notes in the outside
// meeting-notes service. The service answers questions in words only, so a
// search becomes one question, and its answer becomes one item per meeting
// note it cites (or one item holding the whole answer when it cites none).
// Reading an item asks again, for that meeting's full notes.

#include "context/ContextSources.h"
#include "foundation/APIError.h"
#include "foundation/Clock.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <expected>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

class GranolaContextSource : public ContextSource {
  public:
    // Asks the service one question: its cleaned answer, none when it had
    // nothing to say. The token aborts the request.
    using Ask = std::function<QCoro::Task<std::expected<std::optional<QString>, RequestError>>(QString question,
                                                                                               CancelToken cancel)>;

    // How long a search waits for the service.
    static constexpr double kTimeLimit = 12;
    // The most of an answer that is read.
    static constexpr qsizetype kAnswerLimit = 100000;
    // The most characters of one item's gist.
    static constexpr qsizetype kGistLimit = 600;
    // The most characters of the searched text a question quotes.
    static constexpr qsizetype kTopicLimit = 200;

    GranolaContextSource(Ask ask, Timestamp now) : ask_(std::move(ask)), now_(now) {}

    ContextItem::Source id() const override { return ContextItem::Source::granola; }
    std::optional<double> timeLimit() const override { return kTimeLimit; }
    // Asked for by name, or, when no source is named, for a question about
    // a person or a meeting.
    bool takesPart(const ContextQuery& query) const override;
    Result<std::vector<ContextItem>> search(ContextQuery query, CancelToken cancel) const override;
    Result<ContextBody> read(ContextRef ref, qint64 limit, qint64 offset, CancelToken cancel) const override;
    // A whole answer is made for its question and is never kept.
    bool isRecord(const ContextItem& item) const override;

    // The question a query asks, its dates in `locale` and `zone`.
    static QString meetingNotesQuestion(const ContextQuery& query, const QLocale& locale, const QTimeZone& zone);
    // The items of an answer: one per cited note, in the order first cited,
    // dated by the first date its text names (else `now`); else one item of
    // the whole answer.
    static std::vector<ContextItem> meetingNotesItems(QStringView answer, const QString& question, Timestamp now,
                                                      const QLocale& locale, const QTimeZone& zone);

  private:
    Ask ask_;
    Timestamp now_;
};

} // namespace brx
