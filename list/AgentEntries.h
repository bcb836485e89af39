#pragma once

// The menu entries of one coding agent for a card: started on it, or asked
// to fix what a customer reported; one entry per project folder for an
// agent that works in one, when the user keeps several.

#include "model/PanelTouch.h"
#include "model/Loop.h"
#include "model/records/CodingAgent.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
}

namespace brx::list {

struct AgentEntry {
    QString title;
    PanelTouch touch;
    QString help;
    friend bool operator==(const AgentEntry&, const AgentEntry&) = default;
};

// "Fix" when the card's title and gist share a whole word with the words of
// trouble (fix, bug, broken, crash, error, failing …), else "Start". Words
// are split at white space alone: one with punctuation stuck to it
// ("crashes,") is not one of them.
QString startVerb(const Loop& card);

// The entries that ask `agent` to fix the card.
std::vector<AgentEntry> fixEntries(const AppModel& model, CodingAgent agent, const Loop& card);

// The entries that start `agent` on the card, each titled with `verb`; a
// folder where an agent last worked for the card's people is the one entry
// of an agent that works in a folder.
std::vector<AgentEntry> startEntries(const AppModel& model, CodingAgent agent, const Loop& card,
                                     const std::optional<QString>& lastFolder, const QString& verb);

// The folder with the home folder written "~" (only a whole leading part
// of the path: "/home/dana2" is not under "/home/dana").
QString tildePath(const QString& path);

} // namespace brx::list
