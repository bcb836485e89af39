/*
 * Supplies the snapshot the widget draws and works out how long it may be drawn. A read goes from
 * loadSnapshot through snapshotFromBytes, and any failure on the way ends in the shared
 * emptySnapshot, so callers get a complete snapshot and no error to handle. The caller then passes
 * that snapshot, with the same moment it was read at, to reloadTime, which only ever moves the
 * half-hour limit earlier.
 */
#include "widget/UpNextTimeline.h"

#include "ui/Sky.h"

#include <QFile>

namespace brx {

namespace {

WidgetSnapshot::Item sampleItem(const char* id, const char* name, const char* title, const char* symbol,
                                Timestamp receivedAt, std::optional<QString> due, const char* logo) {
    WidgetSnapshot::Item item;
    item.id = QString::fromUtf8(id);
    item.name = QString::fromUtf8(name);
    item.title = QString::fromUtf8(title);
    item.symbol = QString::fromUtf8(symbol);
    item.receivedAt = receivedAt;
    item.due = std::move(due);
    item.logo = QString::fromUtf8(logo);
    item.logoInk = false;
    return item;
}

// The numbers agree with each other and must be changed together: needsYou is 4 for the four
// items, and the free line names two of them "and 2 more".
WidgetSnapshot makeSample(Timestamp at) {
    WidgetSnapshot s;
    s.connected = true;
    s.needsYou = 4;
    s.minutes = 12;
    s.waitingOn = 2;
    s.items = {
        sampleItem("sample:ilse", "Ilse Varga", "Can you confirm the pilot start date?", "envelope", at - 3600,
                   QStringLiteral("Due today"), "LogoGmail"),
        sampleItem("sample:tomas", "Tomas Lund", "Can we move the pricing review to Thursday?", "number", at - 1500,
                   std::nullopt, "LogoSlack"),
        sampleItem("sample:otto", "Otto Brink", "Are we still shipping Thursday?", "envelope", at - 2400, std::nullopt,
                   "LogoGmail"),
        sampleItem("sample:claude", "Claude Code", "Wants to run a command", "terminal", at - 120, std::nullopt,
                   "LogoClaudeCode"),
    };
    // 840 seconds is 14 minutes, under kMeetingSoon (900).
    s.nextMeeting = WidgetSnapshot::NextMeeting{QStringLiteral("Greta"), at + 840, QStringLiteral("You owe Greta")};
    s.showsDetails = true;
    s.checkedAt = at;
    s.free = WidgetSnapshot::Free{at + 2640, at + 9600, false, QStringLiteral("21 min for Ilse, Tomas, and 2 more")};
    s.verdict = QStringLiteral("One thing needs you today.");
    s.glassSea = true;
    return s;
}

} // namespace

const WidgetSnapshot& widget::emptySnapshot() {
    static const WidgetSnapshot empty = [] {
        WidgetSnapshot s;
        s.connected = false;
        s.showsDetails = true;
        s.checkedAt = kDistantPast;
        return s;
    }();
    return empty;
}

const WidgetSnapshot& widget::sampleSnapshot() {
    // The static is filled by the first call, so later calls return the same times however long
    // the process has run; 14 minutes on, the example's meeting lies in the past.
    static const WidgetSnapshot sample = makeSample(Timestamp::now());
    return sample;
}

WidgetSnapshot widget::snapshotFromBytes(const QByteArray& bytes) {
    std::expected<WidgetSnapshot, DecodeError> read = decodeJson<WidgetSnapshot>(bytes);
    return read ? std::move(*read) : emptySnapshot();
}

WidgetSnapshot widget::loadSnapshot(const QString& path) {
    QFile file(path);
    // The empty path is tested first because Qt logs a warning when asked to open a file with no
    // name.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return emptySnapshot();
    return snapshotFromBytes(file.readAll());
}

bool widget::isGlass(const WidgetSnapshot& snapshot) {
    return snapshot.connected && snapshot.glassSea.value_or(false) && snapshot.verdict.has_value();
}

// With now at 0, a meeting at 840 and sky changes at -300, 600 and 2000, the limit starts at 1800,
// the meeting lowers it to 840 and the change at 600 lowers it again.
Timestamp widget::reloadTime(Timestamp now, const WidgetSnapshot& snapshot,
                             const std::vector<SkyPhaseBoundary>& skyChanges) {
    Timestamp reload = now + kReloadSeconds;
    // A start equal to now is left out too; taking it would make the snapshot due again at once.
    if (snapshot.nextMeeting && snapshot.nextMeeting->start > now && snapshot.nextMeeting->start < reload)
        reload = snapshot.nextMeeting->start;
    if (snapshot.glassSea.value_or(false) && snapshot.verdict) {
        for (const SkyPhaseBoundary& change : skyChanges) {
            if (change.at <= now)
                continue;
            if (change.at < reload)
                reload = change.at;
            // The changes are in time order, so the first one after now settles it, whether or not
            // it came before the limit.
            break;
        }
    }
    return reload;
}

Timestamp widget::reloadTime(Timestamp now, const WidgetSnapshot& snapshot) {
    const Sky::Place place = Sky::place();
    return reloadTime(now, snapshot, skyBoundaries(now, place.latitude, place.longitude));
}

} // namespace brx
