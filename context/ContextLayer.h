#pragma once

// The context layer: the one object through which the model searches and
// reads the user's context. It carries the shared store, an optional fixed
// list of sources, one notice per source that needs the user, and the
// results that came only from a live source, kept so that a later read of
// their key still finds them.

#include "context/ContextRecords.h"
#include "context/ContextScores.h"
#include "context/ContextSources.h"
#include "foundation/Codec.h"

#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

class ContextStore;

class ContextLayer : public QObject {
    Q_OBJECT

  public:
    // Results kept at most; the oldest remembered goes first.
    static constexpr std::size_t kRememberedLimit = 200;

    explicit ContextLayer(std::shared_ptr<ContextStore> store = nullptr) : store(std::move(store)) {}
    ContextLayer(const ContextLayer&) = delete;
    ContextLayer& operator=(const ContextLayer&) = delete;

    // The shared context store it reads, the one the index writes to.
    const std::shared_ptr<ContextStore> store;
    // The live sources every search and read asks in place of the model's
    // own (context/ContextSourceList.h), when set.
    std::optional<ContextSourceList> sources;

    // The notice of each source that needs the user (to connect it again).
    const std::map<ContextItem::Source, QString>& notices() const { return notices_; }
    // Stores the notices; tells observers only when they differ.
    void setNotices(std::map<ContextItem::Source, QString> notices);
    // Sets the source's notice unless it has one already (the first stays
    // until the notices are cleared); true when it was set.
    bool addNotice(const QString& text, ContextItem::Source source);

    // Keeps each result under its key (a later one replaces the value, the
    // key keeps its place), then drops the earliest remembered keys beyond
    // the limit.
    void remember(const std::vector<ContextResult>& results);
    // The result remembered under `key`, or none.
    const ContextResult* remembered(const QString& key) const;
    // The remembered keys, earliest first (for tests).
    const std::vector<QString>& rememberedOrder() const { return rememberedOrder_; }
    // Forgets every remembered result and clears the notices (observers are
    // told when there was one): the gate on indexing went off.
    void clear();

  Q_SIGNALS:
    void noticesChanged();

  private:
    std::map<ContextItem::Source, QString> notices_;
    std::map<QString, ContextResult> remembered_;
    std::vector<QString> rememberedOrder_;
};

} // namespace brx
