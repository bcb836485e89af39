#pragma once

// Small readings of one card that the panel's buttons share: the closing
// actions it offers by kind, the touches of its hand-off steps, the one
// question an agent asks on it, the day and time words of a moment, the
// look-first line above a draft, and the key letter beside a button.

#include "foundation/Timestamp.h"
#include "model/PanelTouch.h"
#include "model/AgentRefs.h"
#include "model/Loop.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/SimpleAction.h"
#include "ui/ShortDateStamp.h"

#include <QLocale>
#include <QString>
#include <optional>
#include <vector>

namespace brx::list {

// The actions that take the card off the list, by its kind.
std::vector<SimpleAction> closingActions(const Loop& card);

// The touches of the card's hand-off steps, step by step (counted from 0);
// none unless the card is open.
std::vector<PanelTouch> handOffStepTouches(const Loop& card);

// The one question of an agent's question card, when it asks exactly one
// and not multi-select; else none.
std::optional<AgentQuestion> singleAgentQuestion(const Loop& card);


// The look-first line above a draft: "Double-check " and the flagged words
// (each once, whatever its case), with " · " and the extra line; else the
// first reason; else the extra line.
std::optional<QString> lookFirstLine(const TextList& words, const TextList& reasons,
                                     const std::optional<QString>& extra, const QLocale& locale = QLocale());

// The list key's letter shown beside a panel button ("S", "D", "X") when
// that key does the button's work on the card; else none.
std::optional<QString> keyLetter(const PanelButton& button, const Loop& card);

} // namespace brx::list
