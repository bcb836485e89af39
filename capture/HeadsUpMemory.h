#pragma once

// What the where-you-are panel remembers from place to place: where the user
// is (`PlaceInFront`), what the front-tab reading last saw (`FrontTabState`),
// the heads-up last offered (`HeadsUpRecord`) and the three small stores that
// let the heads-up tell each thing once: the last visit to each source, the
// pressing items told today, and the heads-ups in a row left untouched at
// each source. The stores are read from the user defaults on first use and
// written back whole at each change. Main thread only.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/LoopEnums.h"

#include <QObject>
#include <QTimeZone>
#include <map>
#include <optional>

namespace brx {
class AppModel;
class Clock;
class UserDefaults;
struct Loop;
} // namespace brx

namespace brx::windows {

// Where the user is: a source of items, a meeting application or page, or
// anywhere else (no application, no page, a page that cannot be read).
struct PlaceInFront {
    enum class Kind { source, meeting, nowhere };
    Kind kind = Kind::nowhere;
    LoopSource source = LoopSource::gmail;

    static PlaceInFront at(LoopSource s) { return {Kind::source, s}; }
    static PlaceInFront meeting() { return {Kind::meeting, LoopSource::gmail}; }
    static PlaceInFront nowhere() { return {}; }
    std::optional<LoopSource> sourceOf() const { return kind == Kind::source ? std::optional(source) : std::nullopt; }
    friend bool operator==(const PlaceInFront& a, const PlaceInFront& b) {
        return a.kind == b.kind && (a.kind != Kind::source || a.source == b.source);
    }
};

// The front-tab reading of the browser in front. It keeps only what it made
// of the page (the place and the item), never a title or an address.
struct FrontTabState {
    QString browserID;
    bool watching = false;
    PlaceInFront lastPlace;
    std::optional<QString> lastItemID;
    // The user has dealt with the panel at this place.
    bool opened = false;
    bool readInFlight = false;
    // Each read carries the generation it began in; a result of an older
    // one (another browser came to the front since) is dropped.
    quint64 generation = 0;
};

// The heads-up last offered, kept until the user leaves its source.
struct HeadsUpRecord {
    LoopSource source = LoopSource::gmail;
    bool told = false;
    bool engaged = false;
};

using LastVisits = std::map<LoopSource, Timestamp>;
using IgnoredInARow = std::map<LoopSource, int>;

// From this many untouched heads-ups in a row a source is backed off.
inline constexpr int kBackOffCount = 5;

class HeadsUpMemory : public QObject {
    Q_OBJECT
  public:
    // Stores kept in `defaults` (none: nothing is read or stored); the told
    // keys kept are those of the day of `clock` in `zone`.
    HeadsUpMemory(UserDefaults* defaults, const Clock& clock, QTimeZone zone, QObject* parent = nullptr);
    ~HeadsUpMemory() override;

    // The memory of the model's process, made on first use with its user
    // defaults and the system's zone.
    static HeadsUpMemory& of(AppModel& model);

    std::optional<HeadsUpRecord> record;

    const LastVisits& lastVisits();
    const TextSet& toldUrgent();
    const IgnoredInARow& ignoredInARow();
    int ignoredAt(LoopSource source) { return ignoredInARow().contains(source) ? ignoredInARow().at(source) : 0; }
    bool backedOff(LoopSource source) { return ignoredAt(source) >= kBackOffCount; }

    // Closes the record; gives its source when it has just backed off.
    std::optional<LoopSource> close();
    void markEngaged();
    // The source's previous visit, and `at` stored as its visit.
    std::optional<Timestamp> recordVisit(LoopSource source, Timestamp at);
    void tell(const QString& urgentKey);
    void setIgnored(LoopSource source, int count);

    // The item's id, "|", and the whole seconds from 1970 to the start of
    // the day of `date` in `zone`.
    static QString urgentKey(const Loop& loop, Timestamp date, const QTimeZone& zone);
    QString urgentKey(const Loop& loop, Timestamp date) const { return urgentKey(loop, date, zone_); }
    // The start of the day of `t` in `zone`, as a moment.
    static Timestamp dayStart(Timestamp t, const QTimeZone& zone);

    void saveLastVisits();
    void saveToldUrgent();
    void saveIgnored();

    // The stores as they stand in `defaults`, each empty when what is stored
    // is not of its shape.
    static LastVisits loadLastVisits(const UserDefaults* defaults);
    static TextSet loadToldUrgent(const UserDefaults* defaults, Timestamp today, const QTimeZone& zone);
    static IgnoredInARow loadIgnored(const UserDefaults* defaults);
    static void saveIgnored(UserDefaults* defaults, const IgnoredInARow& table);

  private:
    UserDefaults* defaults_;
    const Clock& clock_;
    QTimeZone zone_;
    std::optional<LastVisits> lastVisits_;
    std::optional<TextSet> toldUrgent_;
    std::optional<IgnoredInARow> ignored_;
};

} // namespace brx::windows
