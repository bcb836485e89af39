#pragma once

// The record of the coding-agent work behind a card: at most one agent run
// and the steps that follow it. Saved with the card and exchanged with the
// service. A state text that names no case reads as `started` (in both
// enumerations), so a newer peer's states never fail a card.

#include "foundation/Codec.h"
#include "foundation/Enum.h"
#include "foundation/Timestamp.h"

#include <optional>
#include <vector>

namespace brx {

struct CardWork {
    enum class State { running, needsYou, ready, stopped, failed, started };

    // The coding-agent run behind a card.
    struct Run {
#define BRX_CARDWORK_RUN_FIELDS(F)                                                                           \
    F(QString, agent)                                                                                        \
    F(std::optional<QString>, project)                                                                       \
    F(CardWork::State, state)                                                                                \
    F(Timestamp, startedAt)                                                                                  \
    F(Timestamp, since)                                                                                      \
    F(std::optional<QString>, link)
        BRX_FIELDS(BRX_CARDWORK_RUN_FIELDS)
    };

    // One line of a card's work log.
    struct Row {
        enum class State { offer, running, done, automatic, started, failed };

#define BRX_CARDWORK_ROW_FIELDS(F)                                                                           \
    F(QString, id)                                                                                           \
    F(QString, when)                                                                                         \
    F(std::optional<bool>, pressing)                                                                         \
    F(QString, title)                                                                                        \
    F(QString, line)                                                                                         \
    F(std::optional<QString>, agent)                                                                         \
    F(CardWork::Row::State, state)                                                                           \
    F(std::optional<QString>, label)                                                                         \
    F(std::optional<Timestamp>, since)                                                                       \
    F(std::optional<bool>, afterSend)
        BRX_FIELDS(BRX_CARDWORK_ROW_FIELDS)
    };
    using RowList = std::vector<Row>;

    // `v` is the format version of the log.
#define BRX_CARDWORK_FIELDS(F)                                                                               \
    F(std::optional<qint64>, v)                                                                              \
    F(std::optional<CardWork::Run>, run)                                                                     \
    F(std::optional<CardWork::RowList>, then)                                                                \
    F(std::optional<Timestamp>, updatedAt)
    BRX_FIELDS(BRX_CARDWORK_FIELDS)

    // Whether any work behind the card runs now: the run, else any step, in
    // state `running` (no other state counts).
    bool isWorking() const;
};
BRX_ENUM(CardWork::State, "running", "needsYou", "ready", "stopped", "failed", "started")
BRX_ENUM(CardWork::Row::State, "offer", "running", "done", "automatic", "started", "failed")
BRX_RECORD(CardWork::Run)
BRX_RECORD(CardWork::Row)
BRX_RECORD(CardWork)

} // namespace brx
