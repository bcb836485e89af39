#pragma once

// The widget program's reading of widget.json and its timing: the two fixed
// snapshots it shows when it has no usable file or must show an example,
// the strict read of the file, the test for the glass look, and when the
// next read is due. None of it keeps state but the two fixed snapshots, each
// built once, at first use.

#include "foundation/Timestamp.h"
#include "model/records/WidgetSnapshot.h"
#include "ui/SkyPhase.h"

#include <QString>
#include <vector>

namespace brx::widget {

// What stands for a file that can't be used: not connected, nothing
// counted, and a check time of the distant past, which the plain view tells
// apart from a file the app wrote while no account was connected.
const WidgetSnapshot& emptySnapshot();

// The example shown as the preview and in the view gallery: four rows, a
// meeting with Greta in 14 minutes, a free stretch and a headline, in the
// glass look. Its times count from its first use in this process.
const WidgetSnapshot& sampleSnapshot();

// The snapshot in the file at `path`, read afresh: every required key with
// its type (whole numbers only for the counts), optional keys missing or
// null, unknown keys ignored. Anything wrong with the file gives
// emptySnapshot(), whole; nothing is logged.
WidgetSnapshot loadSnapshot(const QString& path);
// The same over bytes already read.
WidgetSnapshot snapshotFromBytes(const QByteArray& bytes);

// Whether the snapshot is drawn in the glass look: connected, the glass sea
// on, and a headline (the empty one too).
bool isGlass(const WidgetSnapshot& snapshot);

// When the snapshot read at `now` is read again: half an hour on, or sooner
// at the start of a meeting still ahead, or, for glass data (the sea on and
// a headline, whether connected or not), at the first of `skyChanges` after
// now. `skyChanges` are yesterday's and today's changes of sky phase, by time.
Timestamp reloadTime(Timestamp now, const WidgetSnapshot& snapshot,
                     const std::vector<SkyPhaseBoundary>& skyChanges);
// The same with the sky changes at the place the time zone suggests.
Timestamp reloadTime(Timestamp now, const WidgetSnapshot& snapshot);

// Seconds a snapshot is shown before it is read again at the latest.
inline constexpr double kReloadSeconds = 1800;

} // namespace brx::widget
