#pragma once

// The head row of a card: the avatar and its badge, the name line and what
// stands under it, the words saying where the item came from, the source
// tag's help, and the trailing part (the resting buttons, the steps ring or
// the date with its due word). Pure: the view draws what these say.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "card/CardContext.h"
#include "model/records/Person.h"
#include "triage/DueChip.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
struct Loop;

namespace list {

// The word that names a person in the name button's help: the company's
// name, else the person's first name (the address as the fallback).
QString personWord(const Person& person);

// The avatar's name, symbol (none: initials) and photo.
struct CardAvatar {
    QString name;
    std::optional<QString> symbol;
    std::optional<QString> photo;
    friend bool operator==(const CardAvatar&, const CardAvatar&) = default;
};
CardAvatar cardAvatar(const Loop& loop, const AppModel& model);

// What sits at the avatar's corner, or in its place.
enum class HeadBadge { none, kind, logoBadge, logoAlone };
HeadBadge headBadge(const Loop& loop, const CardContext& context);

// What the title block shows under the name line.
enum class TitleBlock {
    // A resting row of the final list: the ask line (3 lines) and the
    // reason, stance, wrote-again and work lines.
    finalAsk,
    // A focused or selected card: the shown title.
    title,
    // Any other resting row: the ask line (one line) and the reason lines.
    ask,
};
TitleBlock titleBlock(const CardContext& context);

// The name line: the kind label of the shown counterpart.
QString headName(const Loop& loop, const TextMap<QString>& namesByAddress);

// Where the item came from, in a few words: "from <meeting>" (one list over
// the glass sea), "from a meeting", "in <folder>", "on Slack", "in
// #channel", "to <account>" / "from <account>", "in <repository>"; none
// for promises, recaps and reminders, and when nothing applies.
std::optional<QString> whereFrom(const Loop& loop, const AppModel& model);

// What a screen reader says for the where-from words: the words alone for a
// coding agent's item, else "From <source>, <words>".
QString whereFromSpoken(const Loop& loop, const QString& words);

// The source tag's help: "From <source>" and ", <detail>".
QString sourceTagHelp(const Loop& loop, const std::optional<QString>& detail);

// "Today" or "Overdue" for an open reply asked by or an open promise due
// today or before; none otherwise.
std::optional<QString> dueWord(const Loop& loop, const AppModel& model);

// The due word's help: "Due today" or "Overdue", " · came ", the age words
// and " ago".
QString dueHelp(const QString& word, const QString& age);

// What ends the head row.
enum class HeadTrailing { restingButtons, stepsRing, dateArea };
HeadTrailing headTrailing(const Loop& loop, const CardContext& context);

// A resting button: its symbol, help and what it does.
struct RestingButton {
    enum class Action { later, done };
    QString symbol;
    QString help;
    Action action = Action::done;
    friend bool operator==(const RestingButton&, const RestingButton&) = default;
};
std::vector<RestingButton> restingButtons(const Loop& loop, bool glassSea, std::optional<bool> previousItemViewChoice);

// The steps ring: done steps of all.
struct StepsCount {
    qsizetype done = 0;
    qsizetype total = 0;
};
StepsCount stepsCount(const Loop& loop);

} // namespace list
} // namespace brx
