// Building the model: first values, settings, user-defaults values, the hook
// token, the stored secrets and the restore of the saved state, in order.

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/LocalData.h"
#include "state/Snapshot.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"

#include "model/records/CalendarDayNumber.h"
#include "foundation/Keychain.h"
#include "foundation/LocalCipher.h"
#include "foundation/TaskHandle.h"
#include "foundation/Text.h"
#include "model/AppWiring.h"
#include "model/ModelDefaults.h"
#include "model/ModelSecrets.h"
#include "platform/AtomicFile.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"
#include "model/records/BrenvixServiceAddress.h"
#include "state/JSONFileStore.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QStringDecoder>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcConstruction, "brenvix.model")

// The model's user-defaults values; each one is empty when it is missing or
// of another type.
struct DefaultsReader {
    const UserDefaults* defaults;

    TextSet textSet(const QString& key) const {
        if (!defaults) return {};
        const std::optional<TextList> list = ModelDefaults::textList(*defaults, key);
        return list ? TextSet(list->begin(), list->end()) : TextSet{};
    }
    std::optional<Timestamp> date(const QString& key) const {
        if (!defaults) return std::nullopt;
        const DefaultsRead<double> v = defaults->doubleValue(key);
        return v ? std::optional<Timestamp>(Timestamp{*v}) : std::nullopt;
    }
    std::optional<qint64> integer(const QString& key) const {
        if (!defaults) return std::nullopt;
        const DefaultsRead<qint64> v = defaults->integerValue(key);
        return v ? std::optional<qint64>(*v) : std::nullopt;
    }
    bool flag(const QString& key) const {
        if (!defaults) return false;
        return defaults->boolValue(key).value_or(false);
    }
    std::vector<qint64> integers(const QString& key) const {
        if (!defaults) return {};
        return ModelDefaults::integerList(*defaults, key).value_or(std::vector<qint64>{});
    }
    template <class T> std::optional<T> record(const QString& key) const {
        if (!defaults) return std::nullopt;
        const DefaultsRead<QByteArray> data = defaults->dataValue(key);
        if (!data) return std::nullopt;
        auto decoded = decodeJson<T>(*data);
        return decoded ? std::optional<T>(std::move(*decoded)) : std::nullopt;
    }
};

// UTF-8 text, or none when the bytes are not UTF-8.
std::optional<QString> utf8Text(const QByteArray& bytes) {
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(bytes);
    if (decode.hasError()) return std::nullopt;
    return text;
}

} // namespace

void AppModel::construct() {
    // The pill stays as it is until the model is built, so nothing is
    // published from a half-made state.
    core().pillRefreshHeld = true;
    // The areas' steps, the composition root's (model/AppWiring.h).
    const AppWiring& wiring = appWiring();
    const DefaultsReader stored{env_.defaults};
    const Timestamp now = env_.clock->now();

    // 0. The data and the settings folders private again (folders 0700,
    // files 0600) and rid of the leftovers of saves that never finished,
    // before anything there is read.
    if (env_.folder) tidyPrivateFolder(*env_.folder);
    if (env_.defaults && !env_.defaults->folder().isEmpty()) tidyPrivateFolder(env_.defaults->folder());

    // 1. The settings, and the platform's seams (the reader of managed
    // settings among them).
    core().setPrefs(env_.defaults ? Preferences::load(*env_.defaults) : Preferences{});
    installDefaultActions();
    // Send claims count on the model's own continuous clock.
    sync().sendClock = [clock = env_.clock] { return clock->continuousNow(); };

    // 2. The clock fields.
    core().exactNow = now;
    core().setShownNow(now);
    core().setNowMinute(now.flooredToMinute());

    // 4. The remaining first values.
    day().setBottlesOpened(stored.textSet(QStringLiteral("bottlesOpened")));
    day().setLastLookedAt(stored.date(QStringLiteral("lastLookedAt")));
    day().holdsKept = stored.textSet(QStringLiteral("holdsKeptInPlace"));
    day().brenvixSoundDay = stored.integer(QStringLiteral("brenvixSoundDay"));
    day().setClearedAt(stored.date(QStringLiteral("clearedAt")));
    sources().brenvixServer = BrenvixServiceAddress::configured(env_.endpoints.brenvixService.toString());
    if (env_.folder) {
        core().stateFile.url = *env_.folder + QLatin1Char('/') + QLatin1String(StateFile::fileName);
        sync().sendReportsURL =
            Url{QUrl::fromLocalFile(*env_.folder + QStringLiteral("/send-reports.json")).toString()};
        // A data file grown too large to be read back is not saved over the
        // one there; the user hears of it once per file, as a problem.
        JSONFileStore::setTooLargeNotice([self = ModelPointer(this)](const QString& sentence) {
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app, [self, sentence] {
                        if (self) self->recordProblemWithoutSource(sentence);
                    },
                    Qt::QueuedConnection);
        });
    }
    // The service's own Google sign-in client, from the build's information
    // keys; none when either is missing.
    runStep(wiring.setServiceGoogleClient, *this);

    // 5.
    list().setMainWindowIsOpen(false);
    list().quitting = false;

    // 7. The hooks' token.
    runStep(wiring.loadHookToken, *this);
    runStep(wiring.setChatAgentLookups, *this);

    // 8-12.
    day().setPlanStartedDay(stored.integer(QStringLiteral("planStartedDay")));
    day().setPlanStartedAt(stored.date(QStringLiteral("planStartedAt")));
    day().planStartedWithSamples = stored.flag(QStringLiteral("planStartedWithSamples"));
    day().setBrenvixDays(stored.integers(QStringLiteral("brenvixDays")));
    day().setFirstThing(stored.record<FirstThing>(QStringLiteral("firstThing")));

    // 13. Only today's day notes count as posted.
    const QString today = QLatin1Char(':') + QString::number(Calendar::current().dayNumber(core().exactNow));
    TextSet posted;
    for (const QString& id : stored.textSet(QStringLiteral("dayNotesPosted")))
        if (id.endsWith(today)) posted.insert(id);
    day().notified = std::move(posted);

    // 14. The stored secrets, trimmed; an empty one counts as none. A name
    // the store could not answer for is noted, so that no one takes it for a
    // secret the user removed.
    TextMap<QString> found;
    unavailableSecrets.clear();
    if (SecretStore* store = env_.secrets) {
        for (QLatin1StringView name : Keychain::startupSecretNames) {
            const SecretRead read = store->read(QString(name));
            if (read.outcome == SecretRead::Outcome::unavailable) {
                unavailableSecrets.insert(QString(name));
                continue;
            }
            if (read.outcome != SecretRead::Outcome::found) continue;
            const std::optional<QString> text = utf8Text(read.value);
            if (!text) continue;
            QString value = trimmedText(*text);
            if (!value.isEmpty()) found.emplace(QString(name), std::move(value));
        }
    }
    if (!unavailableSecrets.empty())
        qCWarning(lcConstruction)
            << "Brenvix: the keyring is unavailable; stored secrets are unknown for now";
    sources().setSecrets(std::move(found));
    // The Google accounts' sign-ins, kept as read for the accounts' loading
    // at the service start (read now, while the start's search of the
    // keyring answers them: nothing waits for the keyring later): the older
    // single-account item and the item of each address of the settings.
    sources().googleTokensRead.clear();
    if (SecretStore* store = env_.secrets) {
        std::vector<QString> items{QString(Keychain::googleTokens)};
        for (const QString& address : core().prefs().googleAccounts)
            items.push_back(Keychain::googleTokensItem(lowercased(address)));
        for (const QString& item : items)
            if (!sources().googleTokensRead.count(item)) sources().googleTokensRead.emplace(item, store->read(item));
    }
    // The meeting-notes sign-in is kept in an item of its own, which its
    // connector reads when it first sends; whether one is there is all the
    // accounts rows need now. A store that cannot answer leaves it off.
    if (SecretStore* store = env_.secrets) {
        const SecretRead read = store->read(QString(Keychain::granolaTokens));
        day().setGranolaConnected(read.outcome == SecretRead::Outcome::found && !read.value.trimmed().isEmpty());
    }

    // 15.
    runStep(wiring.applyManagedSettings, *this);

    // 16-19. The saved state and its side files, read now when they can be
    // opened; sealed files whose key the keyring has not given yet wait for
    // it, and so does everything that would write them.
    const bool readable = localDataReadable();
    if (readable)
        readLocalData();
    else
        holdLocalData();
    // Before start records the running version.
    runStep(wiring.settleDataSharingConsent, *this);

    // 20-21. The usage reporter with its sharing test; a user whose
    // restored list holds a real card has had the first one.
    runStep(wiring.startUsageReporting, *this);

    // The restored list is in place: the pill and the widget show it now.
    if (readable)
        openLocalData(DataAccess::open);
    // Each later load of the local data key: the files held for it are read
    // once it comes, and a keyring that gives none is told.
    if (env_.folder)
        connect(&LocalCipher::keyEvents(), &LocalCipher::KeyEvents::loadEnded, this,
                [this] { followLocalDataKey(); }, Qt::QueuedConnection);

    // 22. The start-up of the tasks, servers and observers: the program asks
    // for it; tests build models without it.
    if (env_.start) {
        start();
        // A keyring that did not answer in time may answer later; one that
        // could not answer at all (not up yet, left locked) is asked again
        // once it can.
        runStep(wiring.watchKeyring, *this);
        if (!unavailableSecrets.empty())
            QMetaObject::invokeMethod(this, [this] { adoptLateSecrets(); }, Qt::QueuedConnection);
    }
}

namespace {

// One read of every name of `unavailableSecrets`, together, on the store's
// worker; an answer is taken only for a name that nothing settled between
// the asking and the answer.
QCoro::Task<> readUnavailableSecrets(ModelPointer self, SecretStore& store) {
    std::vector<QString> names(unavailableSecrets(*self).begin(), unavailableSecrets(*self).end());
    if (names.empty())
        co_return;
    TextMap<int> changes;
    for (const QString& name : names)
        changes[name] = secretChanges(*self, name);
    const std::map<QString, SecretRead> reads = co_await store.readTogetherLater(names);
    if (!self)
        co_return;
    int known = 0;
    bool session = false;
    for (const auto& [name, read] : reads) {
        // The user's own write meanwhile settled it.
        if (!secretUnavailable(*self, name) || secretChanges(*self, name) != changes[name] ||
            read.outcome == SecretRead::Outcome::unavailable)
            continue;
        unavailableSecrets(*self).erase(name);
        ++known;
        // The session, or the renewal it waited for, is known now.
        session = session || name == Keychain::brenvixSession || name == Keychain::brenvixRenewal;
        const std::optional<QString> text =
            read.outcome == SecretRead::Outcome::found ? utf8Text(read.value) : std::nullopt;
        const QString value = text ? trimmedText(*text) : QString();
        if (value.isEmpty())
            continue;
        sourcesState(*self).mutateSecrets([&](TextMap<QString>& all) { all[name] = value; });
        followSecretChange(*self, name, value);
    }
    if (known > 0)
        qCInfo(lcConstruction) << "Brenvix: the keyring answered for" << known << "secrets it could not give before";
    // A stored session the start could not check is checked as the start
    // checks one, once the keyring has said all of it: the session and its
    // renewal may come in different rounds.
    if (session && hasSecret(*self, Keychain::brenvixSession) &&
        !secretUnavailable(*self, Keychain::brenvixSession) && !secretUnavailable(*self, Keychain::brenvixRenewal))
        whenDataOpen(*self, [self] {
            if (self) runStep(appWiring().checkServiceSession, *self);
        });
}

} // namespace

bool AppModel::keyringOwesAnswers() const {
    return !unavailableSecrets.empty() || sources().legacyGoogleUnread;
}

QCoro::Task<> AppModel::adoptLateSecrets() {
    if (sources().keyringRound && sources().keyringRound->isRunning()) {
        sources().keyringRoundAgain = true;
        const TaskHandle running = *sources().keyringRound;
        co_await running.finished();
        co_return;
    }
    SecretStore* store = env().secrets;
    if (!store)
        co_return;
    TaskHandle round;
    sources().keyringRound = round;
    ModelPointer self(this);
    do {
        sourcesState(*self).keyringRoundAgain = false;
        co_await readUnavailableSecrets(self, *store);
        if (!self)
            break;
        if (const auto& areas = appWiring().readKeyringItemsAgain) {
            // The areas' items start what reads and makes cards: once the
            // saved files are read.
            if (!co_await dataOpened(self))
                break;
            co_await areas(*self);
            if (!self)
                break;
        }
    } while (sourcesState(*self).keyringRoundAgain);
    round.markFinished();
}


QCoro::Task<> readOwedSecrets(AppModel& model) {
    if (!model.keyringOwesAnswers())
        co_return;
    // The round under way asks for the same names: it is waited for, and
    // no second prompt follows the one the user may be answering.
    const std::optional<TaskHandle>& round = sourcesState(model).keyringRound;
    if (round && round->isRunning()) {
        const TaskHandle running = *round;
        co_await running.finished();
        co_return;
    }
    co_await model.adoptLateSecrets();
}

} // namespace brx
