#pragma once

// The Later menu of a card: a quiet "Later" button whose entries set the
// card aside until its person writes, until just before the next meeting
// with them, or until one of the put-off times. Each entry has two lines:
// what happens, and when.

#include "foundation/Timestamp.h"
#include "model/Loop.h"

#include <QString>
#include <QVariantList>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::list {

struct LaterEntry {
    enum class Kind { whenTheyWrite, until };
    Kind kind = Kind::until;
    QString title;
    QString subtitle;
    // When the card comes back, for `until`.
    Timestamp until{};
    friend bool operator==(const LaterEntry&, const LaterEntry&) = default;
};

// "Later".
QString laterLabel();
// The menu button's help.
QString laterHelp();

// The entries for the card, in order: when they write (when offered), before
// the meeting in which it can be raised (15 minutes before its start), then
// one per put-off choice with its when-words capitalised.
std::vector<LaterEntry> laterEntries(AppModel& model, const Loop& loop);

// Carries out `entry` on the card `id`: set aside until they write, or put
// off until the entry's time.
void chooseLater(AppModel& model, const QString& id, const LaterEntry& entry);

// Maps with "title" and "subtitle", for the menu view.
QVariantList laterEntriesForView(const std::vector<LaterEntry>& entries);

} // namespace brx::list
