#pragma once

// The simple look's item pane and what the compact card of one item shows.
// The pane shows the item whose send the window holds on screen, else the
// focused one, else the all-clear view; the card is a scrolling column of
// sections above its action bar, each section taking no room when it does
// not apply to the item.

#include "model/Loop.h"

#include <QString>

#include <optional>

namespace brx {

class AppModel;
struct Preferences;

namespace windows {

// The compact card replaces the item panel only when the user chose the
// previous item view; unset and false both keep the panel.
bool usesPanelLayout(const Preferences& prefs);

// The pane's item: the held one while the window holds a send, else the
// focused one, else none.
std::optional<Loop> simplePaneItem(const std::optional<Loop>& held, const std::optional<Loop>& focused);

// What stands in the reply section: the drafting pill while a draft is
// being written (even over a draft already there), else the reply with its
// stance and wrote-again line when the item shows a reply, else nothing.
enum class ReplySection { none, drafting, reply };

// The sections of the compact card, in their order from the top.
struct SimpleCardSections {
    // The ask line, shortened against the item's counterpart.
    QString title;
    // A question item shows the agent's questions (an empty list when it
    // has none); else a waiting item held for its next prompt shows the
    // prompt composer.
    bool questions = false;
    bool promptComposer = false;
    ReplySection reply = ReplySection::none;
    // Promises and hand-offs with steps (an empty list included).
    bool steps = false;
    // A thread brief with facts or files.
    bool brief = false;
    friend bool operator==(const SimpleCardSections&, const SimpleCardSections&) = default;
};
SimpleCardSections simpleCardSections(const AppModel& model, const Loop& loop);

// Cursor counts as one of the user's coding agents: a program answers its
// prompt link, it is set up or out of date, or it was heard from.
bool cursorSetUp(const AppModel& model);

// The agents' voice switch: on while Claude Code, Codex or (when set up)
// Cursor is missing from the quiet agents. Setting it changes only those
// agents' entries, as one change of the settings, then applies the managed
// settings, the menu-bar pill and the context index gate again.
bool agentsSpeakUp(const AppModel& model);
void setAgentsSpeakUp(AppModel& model, bool on);

} // namespace windows
} // namespace brx
