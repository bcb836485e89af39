#pragma once

// Coding-agent sessions that stop close together, told as one banner
// (day/AgentsFinished.cpp). The first session of a burst gets a notification
// of its own; one that stops within 60 seconds of the latest replaces it with
// a banner "<n> sessions finished", which grows in place while sessions keep
// stopping less than a minute apart. The burst is the model's
// `finishedTogether`; a click on the banner goes through
// day::firstOpenCardOfGroup.

#include "model/Loop.h"

#include <QString>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// The identifier of a banner starts with this, then a new UUID.
inline constexpr char kAgentsFinishedPrefix[] = "agents-finished:";
// A session that stops at most this long after the burst's latest joins it.
inline constexpr double kFinishedTogetherSeconds = 60;

// Whether a coding agent's last message asks the user something: its
// `detail` holds a "?" followed by whitespace, "*", "_", ")", a straight or
// curly closing quote, or the end of the text.
bool agentAsks(const Loop& card);

// Records the waiting card in the current burst and tells the user: alone
// under the card's id (`hasAsk`: its last message offers a next step), or as
// the burst's banner, which takes the place of the first card's notification.
// The coding-agent bridge calls it once it has raised the session's waiting
// card and decided that the user is to be told.
void noteAgentFinished(AppModel& model, const Loop& card, bool hasAsk);

// The banner's title and body for the burst's cards: "3 sessions finished"
// and "web (2) and api · web has questions".
struct FinishedTogetherText {
    QString title;
    QString body;
    friend bool operator==(const FinishedTogetherText&, const FinishedTogetherText&) = default;
};
FinishedTogetherText finishedTogetherWording(const std::vector<Loop>& cards);

} // namespace brx::day
