#pragma once

// The one usage reporter of a run. It turns what the user does into usage
// events, keeps them in a queue that outlives the run, and delivers them in
// batches to the analytics service while the user shares usage.
//
// Two gates decide whether anything happens: the analytics project key
// (only a release build has one; without it the reporter is inert: it
// queues, reads and stores nothing) and the sharing test (the setting
// "Share usage with Brenvix"; nothing is queued while it is off, and the
// queue is thrown away when it is turned off).
//
// The queue, the install id, the signed-in account and the milestones live
// in a small typed file of their own beside the user defaults
// (usage.json: "usageQueue", "usageInstall", "usageAccount",
// "usageMilestones"), so that the defaults are not rewritten for every
// event. The queue is written a moment after it changes (many events, one
// write) and always before a batch leaves, so a batch that may have arrived
// is sent again with the same "uuid"s, which the service counts once.
//
// Sending: from 20 queued events a batch goes at once, else one delayed send
// runs 30 seconds later; a batch holds the oldest 100. After a failed send
// every further send waits for the 30-second schedule until one succeeds.
// Nothing of a batch is logged or shown.

#include "foundation/Timestamp.h"
#include "model/records/TrackedUsage.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

class Clock;
class HttpClient;
class UserDefaults;
struct HttpRequest;

// One queued event: the common properties with the event's own over them,
// under the identity it is sent as.
struct UsagePending {
    QString name;
    QString distinctID;
    Timestamp at;
    UsageProperties properties;
    // Upper-case UUID text; every event made here has one, and it removes a
    // delivered event from the queue.
    std::optional<QString> id;
    friend bool operator==(const UsagePending&, const UsagePending&) = default;
};

class UsageReporter : public QObject {
  public:
    // The most events kept, and the most in one request.
    static constexpr std::size_t kKept = 300;
    static constexpr std::size_t kBatch = 100;
    // From this many queued events a send starts at once.
    static constexpr std::size_t kSendAt = 20;
    // The delay of a scheduled send, in seconds.
    static constexpr double kSendDelay = 30;

    struct Setup {
        // The analytics project key; none makes the reporter inert.
        std::optional<QString> key;
        // The file of the queue and the identity; empty keeps them in memory.
        QString storePath;
        // The batch endpoint ("/batch/" on the analytics host).
        QUrl endpoint;
        Clock* clock = nullptr;
        HttpClient* http = nullptr;
    };

    // An inert reporter: no key.
    UsageReporter();
    explicit UsageReporter(Setup setup);
    // Writes the queue when a write is still due.
    ~UsageReporter() override;
    UsageReporter(const UsageReporter&) = delete;
    UsageReporter& operator=(const UsageReporter&) = delete;

    // The build's project key: only a release build configured with a key
    // has one.
    static std::optional<QString> projectKey();
    // "/batch/" on the analytics host `host`.
    static QUrl batchEndpoint(const QUrl& host);
    // usage.json beside the user defaults file `defaultsPath`.
    static QString storePathBeside(const QString& defaultsPath);

    // The sharing test; the model sets one that reads the settings.
    std::function<bool()> isSharing = [] { return true; };

    const std::optional<QString>& key() const { return key_; }
    const UsageProperties& common() const { return common_; }
    const std::vector<UsagePending>& pending() const { return pending_; }
    // A batch is on its way (for tests).
    bool isSendingNow() const { return sending_; }

    // Records one event (nothing without a key or while not sharing).
    void track(const QString& name, const UsageProperties& properties);
    // Later events go out as this account; a new account is announced with
    // "$identify". The account is stored even while not sharing.
    void identify(const QString& accountID);
    // Sign-out: later events go out under the install id again.
    void forgetAccount();
    // Whether the milestone was reached already.
    bool hasMilestone(const QString& name) const;
    // Marks the milestone reached (kept across runs); only with a key.
    void markMilestone(const QString& name);
    // Throws the queue away and removes it from the file; the identity and
    // the milestones stay, and a request under way goes on.
    void discardQueue();
    // Sends the oldest batch, when there is one and nothing is under way.
    QCoro::Task<> flush();
    // Writes the queue now when it changed since the last write.
    void saveQueue();

    // The request of one batch, and one event's object in it.
    static HttpRequest batchRequest(const QString& key, const std::vector<UsagePending>& batch,
                                    const QUrl& endpoint);
    static QJsonObject wireObject(const UsagePending& entry);
    // The stored form of the queue, and reading it back: entries without an
    // id get a fresh one; anything not readable gives none.
    static QByteArray encodeQueue(const std::vector<UsagePending>& queue);
    static std::optional<std::vector<UsagePending>> decodeQueue(const QByteArray& data);

  private:
    QString distinctID();
    void enqueue(UsagePending entry);
    void scheduleSend();
    void queueChanged();

    std::optional<QString> key_;
    Clock* clock_ = nullptr;
    HttpClient* http_ = nullptr;
    QUrl endpoint_;
    std::unique_ptr<UserDefaults> store_;
    UsageProperties common_;
    std::vector<UsagePending> pending_;
    std::optional<QString> install_;
    std::optional<QString> account_;
    QStringList milestones_;
    bool sending_ = false;
    // A send failed and none succeeded since: sends wait for the schedule.
    bool failed_ = false;
    // The number of the delayed send that waits, if one does.
    std::optional<quint64> scheduled_;
    quint64 nextSchedule_ = 0;
    bool queueDirty_ = false;
    bool saveDue_ = false;
};

} // namespace brx
