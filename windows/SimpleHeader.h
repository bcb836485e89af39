#pragma once

// The header block of the simple look's item card: who the item is about
// (the avatar and the name line, with the place a coding agent works in),
// the agent's task, the message with its questions marked, the detail of
// what an agent asks to do (a plan, a diff or a command with its look-first
// risk) and whether the line of what the agent did shows. Plain functions
// over the item and its agent glance; the card's view model turns them into
// properties.

#include "agents/AgentGlance.h"
#include "model/Loop.h"
#include "ui/LookMarked.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

class AppModel;

namespace windows {

// The message under the name line: its text and the ranges of its question
// sentences to mark (UTF-16 offsets into `text`).
struct SimpleMessage {
    QString text;
    std::vector<LookSpan> questions;
    friend bool operator==(const SimpleMessage&, const SimpleMessage&) = default;
};

// An agent's one question (when it asks exactly one and the heading does not
// already say it); else, for any item but a follow-up, its snippet or a Slack
// title that differs from the heading, greeting dropped and questions
// marked; else its gist unless that repeats the heading.
std::optional<SimpleMessage> simpleMessageText(const Loop& loop, const QString& heading);

// What an agent asks to do, drawn under the message.
enum class AgentDetailForm { none, plan, diff, command };

struct SimpleAgentDetail {
    AgentDetailForm form = AgentDetailForm::none;
    QString text;
    // Lines shown at most: 14 for a plan, 12 for a diff, 6 for a command.
    int lines = 0;
    // A waiting item's command is cut at its start, so its end stays
    // visible; everything else is cut at its end.
    bool cutAtStart = false;
    // The text as the box shows it: a command cut at its start keeps its
    // last lines, after "…".
    QString shown;
    // The look-first reason of the command box ("" for none).
    QString risk;
    friend bool operator==(const SimpleAgentDetail&, const SimpleAgentDetail&) = default;
};

// The detail of an item whose agent sent one, unless the item is a question
// that is not a review request.
SimpleAgentDetail simpleAgentDetail(const Loop& loop, const std::optional<AgentGlance>& glance);

struct SimpleHeader {
    // The avatar: a custom connector's name and symbol (no photo), else the
    // user's own first name for a promise made for them, else the
    // counterpart with the item's photo.
    QString avatarName;
    QString avatarSymbol;
    QString avatarPhoto;
    // "You" for a promise made for the user, else the counterpart; then, for
    // an agent with a place, " in " and the place (drawn secondary).
    QString name;
    QString place;
    QString task;
    std::optional<SimpleMessage> message;
    SimpleAgentDetail detail;
    bool workLine = false;
    friend bool operator==(const SimpleHeader&, const SimpleHeader&) = default;
};

SimpleHeader simpleHeader(const AppModel& model, const Loop& loop, const std::optional<AgentGlance>& glance);

// The accessible name of the command box's risk label: "Look first: " and
// the risk.
QString lookFirstLabel(const QString& text);

} // namespace windows
} // namespace brx
