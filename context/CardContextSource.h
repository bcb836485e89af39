#pragma once

// The live context source over the list's own cards: answered from memory,
// newest first. Sample cards are never found.

#include "context/ContextSources.h"
#include "model/Loop.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <vector>

namespace brx {

class CardsContextSource : public ContextSource {
  public:
    explicit CardsContextSource(std::vector<Loop> cards) : cards_(std::move(cards)) {}

    ContextItem::Source id() const override { return ContextItem::Source::card; }
    Result<std::vector<ContextItem>> search(ContextQuery query, CancelToken cancel) const override;
    Result<ContextBody> read(ContextRef ref, qint64 limit, qint64 offset, CancelToken cancel) const override;

    // The items of the cards the query finds, at most its limit, newest
    // first.
    std::vector<ContextItem> items(const ContextQuery& query) const;
    // The title a card's item carries: a Slack card is named by who wrote.
    static QString cardTitle(const Loop& card);
    // The readable text of a card, its date in `locale` and `zone`.
    static QString cardText(const Loop& card, const QLocale& locale, const QTimeZone& zone);

  private:
    std::vector<Loop> cards_;
};

} // namespace brx
