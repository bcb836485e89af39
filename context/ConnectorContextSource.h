#pragma once

// The live context source over the apps the user added as connectors: a
// search puts one question made from the query to every connector at once,
// each usable answer becomes one item, and reading an item asks again.
// Answers are made for their question: none is ever kept in the index.

#include "connectors/MCPClient.h"
#include "context/ContextSources.h"

#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

class ConnectorContextSource : public ContextSource {
  public:
    struct Connector {
        QString id;
        QString name;
        // Calls the connector's tool with the question; the token aborts it.
        std::function<QCoro::Task<MCPClient::ToolAnswer>(QString question, CancelToken cancel)> ask;
    };

    // The most characters of an item's gist and of the question in its
    // title, and of a tool's error in a read's problem.
    static constexpr qsizetype kGistLimit = 600;
    static constexpr qsizetype kTitleQuestionLimit = 80;
    static constexpr qsizetype kProblemLimit = 160;

    ConnectorContextSource(std::vector<Connector> connectors, Timestamp now)
        : connectors_(std::move(connectors)), now_(now) {}

    ContextItem::Source id() const override { return ContextItem::Source::connector; }
    bool takesPart(const ContextQuery& query) const override;
    Result<std::vector<ContextItem>> search(ContextQuery query, CancelToken cancel) const override;
    Result<ContextBody> read(ContextRef ref, qint64 limit, qint64 offset, CancelToken cancel) const override;
    bool isRecord(const ContextItem&) const override { return false; }

    // The question of a query: its text, and the name of its scope.
    static QString question(const ContextQuery& query);

  private:
    std::vector<Connector> connectors_;
    Timestamp now_;
};

} // namespace brx
