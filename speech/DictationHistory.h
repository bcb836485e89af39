#pragma once

// What the user dictated lately: the list the voice typing pages show, kept
// in memory and in one sealed file, dictations.json, in the app's folder
// beside the saved state. An entry stays while it is younger than 7 days, and
// at most the 200 newest stay.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace brx {
class Clock;
} // namespace brx

namespace brx::speech {

// One dictation: when its text was ready (just before it was inserted), the
// text after clean-up, and the application that was in front when the key
// went down (its app id), if any.
struct DictationHistoryEntry {
#define BRX_DICTATIONHISTORYENTRY_FIELDS(F) F(Timestamp, at) F(QString, text) F(std::optional<QString>, app)
    BRX_FIELDS(BRX_DICTATIONHISTORYENTRY_FIELDS)
};
BRX_RECORD(DictationHistoryEntry)

// The list, oldest first; its JSON form is {"entries":[{"at":…,"text":…,
// "app":…}]}, dates as seconds since 2001, "app" only when there is one.
struct DictationHistory {
    using Entry = DictationHistoryEntry;
#define BRX_DICTATIONHISTORY_FIELDS(F) F(std::vector<DictationHistoryEntry>, entries)
    BRX_FIELDS(BRX_DICTATIONHISTORY_FIELDS)

    static constexpr double kKeptSeconds = 604800; // 7 days
    static constexpr std::size_t kMaxEntries = 200;

    // Keeps, in order, the entries younger than 7 days at `now` (one exactly
    // 7 days old goes, one dated later than `now` stays), then the newest 200
    // of those.
    void prune(Timestamp now);
};
BRX_RECORD(DictationHistory)

// The history and its file. Made with the file's path (dictations.json in
// the app's folder: `location`); the clock gives the dates and the pruning
// waits. Main thread only.
class DictationHistoryFile {
  public:
    static constexpr char kFileName[] = "dictations.json";
    static constexpr double kPruneEverySeconds = 21600; // 6 hours

    // "dictations.json" in `folder`.
    static QString location(const QString& folder);

    // `context` ends the pruning waits when it goes.
    DictationHistoryFile(QString path, Clock& clock, QObject* context);

    const DictationHistory& history() const { return history_; }
    // Called after every change of the list.
    std::function<void()> changed;

    // Reads the file once (later calls do nothing): a missing file gives an
    // empty history; one that cannot be read, opened or decoded is set aside
    // by the file store and the history stays empty. Then prunes, and prunes
    // again every 6 hours for as long as `context` lives. A file that waits
    // for the local data key is read once the key comes: what was dictated
    // meanwhile joins what it holds, in order of time, and is written then
    // (until that, nothing is written over it).
    void load();
    // Applies the limits; writes the file only when something went.
    void prune();
    // Empties the list and writes the file, also when it was empty already.
    // Cleared while the file waits for its key, what it holds goes too once
    // it is read.
    void clear();
    // Appends a dictation with the current date, prunes and writes the file.
    void add(const QString& text, const std::optional<QString>& app);
    // Takes back the newest entry equal to `entry` (words that turned out to
    // be meant for a password field), and writes the file when one went.
    void takeBack(const DictationHistoryEntry& entry);

  private:
    void write();
    void pruneLater();
    // The file waited for its key: read now, and joined with the list.
    void readWhenKeyCame();

    QString path_;
    Clock& clock_;
    QPointer<QObject> context_;
    DictationHistory history_;
    bool loaded_ = false;
    // The file's key had not come when it was read; and whether the list
    // was cleared since.
    bool waitsForKey_ = false;
    bool clearedWhileWaiting_ = false;
    // Hears the key's loads while the file waits for it.
    QObject keyFollower_;
};

} // namespace brx::speech
