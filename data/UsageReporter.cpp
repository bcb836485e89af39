/*
 * Queues usage events, keeps the queue in a store file and posts it in batches. track completes an
 * event and hands it to enqueue, which trims the queue, arranges a delayed save and then either
 * sends at once or sets a timer; both ways end in flush. `sending_` allows one batch in flight,
 * `failed_` holds back immediate sends after a failure, and `scheduled_` names the timer that
 * counts. Without a key the reporter opens no store and takes no events.
 */
#include "data/UsageReporter.h"

#include "BuildConfig.h"
#include "foundation/Clock.h"
#include "foundation/HttpClient.h"
#include "foundation/Iso8601.h"
#include "foundation/UuidText.h"
#include "model/TickGate.h"
#include "platform/UserDefaults.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSet>
#include <QSysInfo>
#include <QUuid>
#include <algorithm>
#include <cmath>

namespace brx {

namespace {

// These names are the layout of the store file. Renaming one loses what is already stored under
// it; a new name for the install id, for example, would make an existing install report under a
// fresh id.
const QString kQueueKey = QStringLiteral("usageQueue");
const QString kInstallKey = QStringLiteral("usageInstall");
const QString kAccountKey = QStringLiteral("usageAccount");
const QString kMilestonesKey = QStringLiteral("usageMilestones");
// A changed queue is written this long after its first change.
constexpr double kSaveDelay = 2;

UsageProperties commonProperties() {
    return {
        {QStringLiteral("$lib"), QStringLiteral("brenvix-linux")},
        {QStringLiteral("app_version"), QStringLiteral(BRENVIX_VERSION)},
        {QStringLiteral("app_build"), QStringLiteral(BRENVIX_VERSION)},
        {QStringLiteral("os_version"), QSysInfo::productVersion()},
        {QStringLiteral("$geoip_disable"), true},
        {QStringLiteral("build_configuration"), QStringLiteral("release")},
    };
}

// Whole numbers are written as doubles, which are exact up to 2^53, the bound readValue checks. A
// further alternative in UsageValue needs its own branch here, since the last line throws for
// anything but a Boolean.
QJsonValue storedValue(const UsageValue& v) {
    if (const auto* t = std::get_if<QString>(&v))
        return *t;
    if (const auto* n = std::get_if<qint64>(&v))
        return double(*n);
    return std::get<bool>(v);
}

// A Boolean first, then a whole number, then text.
std::optional<UsageValue> readValue(const QJsonValue& v) {
    if (v.isBool())
        return UsageValue(v.toBool());
    if (v.isDouble()) {
        const double d = v.toDouble();
        // From 2^53 on a double can no longer tell neighbouring whole numbers apart. A value such
        // as 1.5 gives none as well, and decodeQueue then rejects the queue it is in.
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 9.007199254740992e15)
            return UsageValue(qint64(d));
        return std::nullopt;
    }
    if (v.isString())
        return UsageValue(v.toString());
    return std::nullopt;
}

QString lowerUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower(); }

} // namespace

UsageReporter::UsageReporter() : common_(commonProperties()) {}

UsageReporter::UsageReporter(Setup setup)
    : key_(std::move(setup.key)), clock_(setup.clock ? setup.clock : &Clock::system()),
      http_(setup.http ? setup.http : &HttpClient::shared()), endpoint_(std::move(setup.endpoint)),
      common_(commonProperties()) {
    // Leaving here keeps `store_` empty, so a reporter without a key neither reads nor writes the
    // file.
    if (!key_)
        return;
    if (!setup.storePath.isEmpty())
        store_ = std::make_unique<UserDefaults>(setup.storePath);
    if (!store_)
        return;
    // A queue that cannot be decoded is treated as empty.
    if (const auto data = store_->dataValue(kQueueKey))
        pending_ = decodeQueue(*data).value_or(std::vector<UsagePending>{});
    if (const auto install = store_->textValue(kInstallKey))
        install_ = *install;
    if (const auto account = store_->textValue(kAccountKey))
        account_ = *account;
    if (const auto data = store_->dataValue(kMilestonesKey)) {
        // Unreadable JSON gives an empty array here, so the milestones simply start over.
        const QJsonArray names = QJsonDocument::fromJson(*data).array();
        for (const QJsonValue& n : names)
            if (n.isString())
                milestones_ << n.toString();
    }
}

// Writes a change whose delayed save has not run yet; without one pending this does nothing.
UsageReporter::~UsageReporter() { saveQueue(); }

// A blank key counts as none, so such a build gets a reporter that stays inert, as does a build
// that is not a release build.
std::optional<QString> UsageReporter::projectKey() {
#ifdef BRENVIX_RELEASE_BUILD
    const QString key = QStringLiteral(BRENVIX_ANALYTICS_KEY).trimmed();
    if (!key.isEmpty())
        return key;
#endif
    return std::nullopt;
}

// A trailing slash is taken off first so that none is doubled: a host path of "/ingest/" and one
// of "/ingest" both give "/ingest/batch/", and an empty path gives "/batch/".
QUrl UsageReporter::batchEndpoint(const QUrl& host) {
    QUrl url = host;
    QString path = url.path();
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QStringLiteral("/batch/"));
    return url;
}

// An empty result makes the constructor go without a store, so the queue then lives in memory
// alone.
QString UsageReporter::storePathBeside(const QString& defaultsPath) {
    if (defaultsPath.isEmpty())
        return {};
    return QFileInfo(defaultsPath).absolutePath() + QStringLiteral("/usage.json");
}

// The account's id wins while there is one. The install id is made when first needed and stored at
// once, so that later runs report under the same id; without a store it lasts as long as this
// object.
QString UsageReporter::distinctID() {
    if (account_)
        return *account_;
    if (!install_) {
        install_ = lowerUuid();
        if (store_)
            store_->set(kInstallKey, *install_);
    }
    return *install_;
}

void UsageReporter::track(const QString& name, const UsageProperties& properties) {
    if (!key_ || !isSharing())
        return;
    UsageProperties merged = properties;
    merged.insert(common_.begin(), common_.end()); // the event's own values win
    // The sender's id and the time are fixed here, not when sending: an event queued before
    // identify still goes out under the earlier id.
    enqueue(UsagePending{name, distinctID(), clock_->now(), std::move(merged), newUuidText()});
}

void UsageReporter::enqueue(UsagePending entry) {
    pending_.push_back(std::move(entry));
    // The oldest entries go first: with three too many, the first three are dropped. This bounds
    // the queue when sending keeps failing.
    if (pending_.size() > kKept)
        pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(pending_.size() - kKept));
    queueChanged();
    // While a batch is in flight or after a failed one, a full queue waits for the timer.
    // Otherwise each further event would start another attempt at once. The next successful batch
    // clears `failed_`.
    if (pending_.size() < kSendAt || sending_ || failed_) {
        scheduleSend();
        return;
    }
    handOff(flush(), "usage send");
}

void UsageReporter::queueChanged() {
    queueDirty_ = true;
    if (saveDue_ || !store_)
        return;
    saveDue_ = true;
    // The pointer turns null when the reporter is destroyed, so a late callback touches nothing.
    QPointer<UsageReporter> self(this);
    clock_->callAfter(kSaveDelay, this, [self] {
        if (!self)
            return;
        self->saveDue_ = false;
        self->saveQueue();
    });
}

void UsageReporter::saveQueue() {
    if (!queueDirty_ || !store_)
        return;
    queueDirty_ = false;
    store_->set(kQueueKey, encodeQueue(pending_));
}

void UsageReporter::scheduleSend() {
    if (scheduled_)
        return;
    // A timer is not cancelled, it is outdated by its number. If timer 1 is dropped by
    // discardQueue and timer 2 is set, the callback of 1 finds 2 in `scheduled_` and returns.
    const quint64 number = ++nextSchedule_;
    scheduled_ = number;
    QPointer<UsageReporter> self(this);
    clock_->callAfter(kSendDelay, this, [self, number] {
        if (!self || self->scheduled_ != number)
            return;
        // Has to be cleared before the flush, or events arriving during the send could not set a
        // new timer.
        self->scheduled_ = std::nullopt;
        handOff(self->flush(), "usage send");
    });
}

void UsageReporter::discardQueue() {
    if (!key_)
        return;
    scheduled_ = std::nullopt;
    pending_.clear();
    // Without this, a save already due would write the removed key back.
    queueDirty_ = false;
    if (store_)
        store_->remove(kQueueKey);
}

void UsageReporter::identify(const QString& accountID) {
    if (!key_ || account_ == accountID)
        return;
    // Read before `account_` changes, because distinctID answers with the account from then on. On
    // a switch between accounts the previous id is the former account's.
    const QString previous = account_ ? *account_ : distinctID();
    account_ = accountID;
    if (store_)
        store_->set(kAccountKey, accountID);
    // The account is remembered even while sharing is off; just the event is left out.
    if (!isSharing())
        return;
    UsageProperties properties = common_;
    properties[QStringLiteral("$anon_distinct_id")] = previous;
    enqueue(UsagePending{QStringLiteral("$identify"), accountID, clock_->now(), std::move(properties),
                         newUuidText()});
}

void UsageReporter::forgetAccount() {
    if (!key_)
        return;
    // Later events fall back to the install id. Those already queued keep the account's id.
    account_ = std::nullopt;
    if (store_)
        store_->remove(kAccountKey);
}

bool UsageReporter::hasMilestone(const QString& name) const { return milestones_.contains(name); }

void UsageReporter::markMilestone(const QString& name) {
    if (!key_ || milestones_.contains(name))
        return;
    milestones_ << name;
    // Written at once, unlike the queue, so a milestone already passed is not taken for new in the
    // next run.
    if (store_)
        store_->set(kMilestonesKey, QJsonDocument(QJsonArray::fromStringList(milestones_)).toJson(QJsonDocument::Compact));
}

QCoro::Task<> UsageReporter::flush() {
    if (!key_ || sending_ || pending_.empty())
        co_return;
    // Sharing is tested again here because it may have been switched off since the events were
    // queued; they are then deleted, not sent.
    if (!isSharing()) {
        discardQueue();
        co_return;
    }
    // Set before the first suspension, so a second flush started meanwhile returns at the top.
    sending_ = true;
    // The ids of the batch are on disk before it leaves: a batch that may
    // have arrived goes again with the same ids.
    saveQueue();
    // A copy, because the queue can grow, be trimmed or be cleared while the request is under way.
    const std::vector<UsagePending> batch(pending_.begin(),
                                          pending_.begin() + std::ptrdiff_t(std::min(pending_.size(), kBatch)));
    QPointer<UsageReporter> self(this);
    HttpClient& http = *http_;
    auto sent = http.send(batchRequest(*key_, batch, endpoint_));
    const HttpResult result = co_await std::move(sent);
    // The reporter may have been destroyed during the wait, so no member may be used before this
    // test.
    if (!self)
        co_return;
    // The batch stays queued with its ids. No timer is set here; the next event sets one through
    // enqueue unless one is already running.
    if (!result || !result->isSuccess()) {
        sending_ = false;
        failed_ = true;
        co_return;
    }
    failed_ = false;
    QSet<QString> sentIds;
    for (const UsagePending& e : batch)
        if (e.id)
            sentIds.insert(*e.id);
    // Matched by id, not by position, since the front may have been trimmed meanwhile. If a, b and
    // c were sent, a was trimmed and d was added, this leaves d, while erasing the first three
    // would lose it.
    std::erase_if(pending_, [&](const UsagePending& e) { return e.id && sentIds.contains(*e.id); });
    queueDirty_ = true;
    saveQueue();
    // What is left waits for the timer and does not follow at once.
    if (!pending_.empty())
        scheduleSend();
    sending_ = false;
}

HttpRequest UsageReporter::batchRequest(const QString& key, const std::vector<UsagePending>& batch,
                                        const QUrl& endpoint) {
    QJsonArray events;
    for (const UsagePending& e : batch)
        events.append(wireObject(e));
    HttpRequest request;
    request.method = "POST";
    request.url = endpoint;
    request.timeoutSeconds = 30;
    request.header("Content-Type", "application/json");
    // The key is in the body: no redirect may carry it to another host.
    request.carriesSecret = true;
    request.body = QJsonDocument(QJsonObject{{QStringLiteral("api_key"), key}, {QStringLiteral("batch"), events}})
                       .toJson(QJsonDocument::Compact);
    return request;
}

// The form sent to the server, with the time as ISO 8601 text. It is separate from the stored form
// of encodeQueue, so either can change without the other.
QJsonObject UsageReporter::wireObject(const UsagePending& entry) {
    QJsonObject properties;
    for (const auto& [name, value] : entry.properties)
        properties.insert(name, storedValue(value));
    QJsonObject o{{QStringLiteral("event"), entry.name},
                  {QStringLiteral("distinct_id"), entry.distinctID},
                  {QStringLiteral("timestamp"), formatISO8601Date(entry.at)},
                  {QStringLiteral("properties"), properties}};
    if (entry.id)
        o.insert(QStringLiteral("uuid"), entry.id->toLower());
    return o;
}

// The stored form, which decodeQueue has to be able to read back: names and value types must
// change in both together. The time is kept as raw seconds, so it needs no text parsing on the way
// back.
QByteArray UsageReporter::encodeQueue(const std::vector<UsagePending>& queue) {
    QJsonArray out;
    for (const UsagePending& e : queue) {
        QJsonObject properties;
        for (const auto& [name, value] : e.properties)
            properties.insert(name, storedValue(value));
        QJsonObject o{{QStringLiteral("name"), e.name},
                      {QStringLiteral("distinctID"), e.distinctID},
                      {QStringLiteral("at"), e.at.seconds},
                      {QStringLiteral("properties"), properties}};
        if (e.id)
            o.insert(QStringLiteral("id"), uuidText(QStringView(*e.id)));
        out.append(o);
    }
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

// All or nothing: one malformed entry or property gives none for the whole queue, and the
// constructor then starts with an empty one.
std::optional<std::vector<UsagePending>> UsageReporter::decodeQueue(const QByteArray& data) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    std::vector<UsagePending> queue;
    for (const QJsonValue& v : doc.array()) {
        if (!v.isObject())
            return std::nullopt;
        const QJsonObject o = v.toObject();
        const QJsonValue name = o.value(QStringLiteral("name")), who = o.value(QStringLiteral("distinctID")),
                         at = o.value(QStringLiteral("at")), props = o.value(QStringLiteral("properties")),
                         id = o.value(QStringLiteral("id"));
        if (!name.isString() || !who.isString() || !at.isDouble() || !std::isfinite(at.toDouble()) ||
            !props.isObject() || !(id.isUndefined() || id.isNull() || id.isString()))
            return std::nullopt;
        UsagePending entry{name.toString(), who.toString(), Timestamp{at.toDouble()}, {}, std::nullopt};
        const QJsonObject p = props.toObject();
        for (auto it = p.begin(); it != p.end(); ++it) {
            const std::optional<UsageValue> value = readValue(it.value());
            if (!value)
                return std::nullopt;
            entry.properties.emplace(it.key(), *value);
        }
        // A missing, null or unreadable id is replaced by a new one, because flush removes sent
        // entries by id and one without it would stay queued and be sent again.
        entry.id = id.isString() && !QUuid::fromString(id.toString()).isNull() ? uuidText(QStringView(id.toString()))
                                                                             : newUuidText();
        queue.push_back(std::move(entry));
    }
    return queue;
}

} // namespace brx
