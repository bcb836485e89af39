#pragma once

// The extras of a card: the less frequent actions that end its action row
// (shown by the kit's CardExtras, ui/CardExtras.h). Each is a title, a
// symbol, a help text and an action on the card's item, sometimes with
// choices instead. The builders read the loop and the model and keep no
// state; the list is built afresh each time the row is drawn.

#include "model/CardExtra.h"
#include "model/Loop.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx {

namespace list {

// Opens a web address taken from a card's data (a pull request, a filed
// issue, a cloud run's page): only an http or https page is opened; anything
// else is refused and logged.
void openCardWebAddress(AppModel& model, const QString& address);

// ---- The shared builders: one extra or none.

// "Dismiss" (not for me), with the help its kind and source call for.
CardExtra dismissExtra(AppModel& model, const Loop& loop);
// "Remove hold" when the card holds time, else "Hold time" when a hold can
// be added; none otherwise.
std::optional<CardExtra> holdExtra(AppModel& model, const Loop& loop);
// "Open pull request #N" when the promise has a pull request.
std::optional<CardExtra> pullRequestExtra(AppModel& model, const Loop& loop);
// "Open <identifier>" when the fix was filed as an issue and filing is no
// longer offered.
std::optional<CardExtra> issueExtra(AppModel& model, const Loop& loop);
// "Stop <agent>" ("Stopping…" while it stops) while a fix's cloud run goes.
std::optional<CardExtra> stopRunExtra(AppModel& model, const Loop& loop);
// "Add to Linear" ("Adding to Linear…" while it adds), with one choice per
// team when two or more teams are known.
std::optional<CardExtra> linearExtra(AppModel& model, const Loop& loop);
// "Ask for more time" for a due promise to someone.
std::optional<CardExtra> moreTimeExtra(AppModel& model, const Loop& loop);

// ---- The extras of the general row (replies, follow-ups and the other
// kinds it draws), of the no-reply row, of promises and of recaps, in order.
std::vector<CardExtra> cardExtras(AppModel& model, const Loop& loop);

// The extras for the kit's view: maps with "title", "symbol", "help" and
// "choices" (their titles).
QVariantList extrasForView(const std::vector<CardExtra>& extras);

// Runs the extra titled `title` (or its choice titled `choice`); `motion`
// runs first for an animated one. False when no such extra or choice.
bool runExtra(const std::vector<CardExtra>& extras, const QString& title, const QString& choice,
              const std::function<void()>& motion = {});

} // namespace list
} // namespace brx
