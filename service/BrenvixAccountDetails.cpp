// The account section's rows and texts.

#include "service/BrenvixAccountDetails.h"

#include "data/DataSharing.h"
#include "foundation/Codec.h"
#include "foundation/RelativeTime.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FieldIds.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/TickGate.h"
#include "service/AccountConnections.h"
#include "service/PendingAccountChanges.h"
#include "service/SignInIdentities.h"

#include <QPointer>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// The same key forgetConnectionsIfManaged looks up; the two have to stay identical.
const QString kKeepKey = QStringLiteral("KeepConnectionsInAccount");

QStringList toStringList(const TextList& texts) {
    return QStringList(texts.begin(), texts.end());
}

} // namespace

QString service::joinedWithAnd(const TextList& texts) {
    if (texts.empty()) return QString();
    if (texts.size() == 1) return texts.front();
    // Everything but the last entry, so three entries read "a, b and c", with no comma before the
    // "and".
    QStringList head(texts.begin(), texts.end() - 1);
    return head.join(QStringLiteral(", ")) + QStringLiteral(" and ") + texts.back();
}

QString service::providerDisplayName(const QString& provider) {
    if (provider == u"google") return QStringLiteral("Gmail and Calendar");
    if (provider == u"slack") return QStringLiteral("Slack");
    if (provider == u"github") return QStringLiteral("GitHub");
    if (provider == u"linear") return QStringLiteral("Linear");
    if (provider == u"granola") return QStringLiteral("Granola");
    return provider;
}

std::vector<BrenvixAccount::Device> service::sortedDevices(std::vector<BrenvixAccount::Device> devices) {
    // Stable, so devices that tie on all three keys keep the account's order. A signed-out
    // computer seen a minute ago still comes after a signed-in one last seen a week ago, because
    // the time is compared only when the first two keys are equal.
    std::stable_sort(devices.begin(), devices.end(),
                     [](const BrenvixAccount::Device& a, const BrenvixAccount::Device& b) {
                         if (a.current != b.current) return a.current;
                         if (a.signedIn != b.signedIn) return a.signedIn;
                         return a.lastSeenAt.at.seconds > b.lastSeenAt.at.seconds;
                     });
    return devices;
}

QString service::deviceSubtitle(const BrenvixAccount::Device& device, Timestamp now) {
    if (device.current) return QStringLiteral("This computer");
    if (!device.signedIn) return QStringLiteral("Signed out");
    // 119 seconds gives "just now" and 120 the relative phrase. A time slightly ahead of this
    // computer's clock gives a negative number and so also reads "just now".
    const double ago = now.seconds - device.lastSeenAt.at.seconds;
    QString text = QStringLiteral("Last seen ") +
                   (ago < 120 ? QStringLiteral("just now") : relativePhrase(device.lastSeenAt.at, now));
    if (device.appVersion) text += QStringLiteral(" · Brenvix ") + *device.appVersion;
    return text;
}

// Ties the model's signals to the one changed signal, so the view reads the notifying properties
// again whenever one of them moves. No model value is cached here: a getter that starts to depend
// on other state needs that state's signal connected too, or the view keeps showing the old value.
// onConnect and onAgree may be empty; they are tested before they are called.
BrenvixAccountDetails::BrenvixAccountDetails(AppModel& model, Connect onConnect, Agree onAgree,
                                             QObject* parent)
    : QObject(parent), model_(&model), connect_(std::move(onConnect)), agree_(std::move(onAgree)) {
    SourcesState& sources = sourcesState(model);
    connect(&sources, &SourcesState::brenvixAccountChanged, this, &BrenvixAccountDetails::changed);
    connect(&sources, &SourcesState::brenvixSignInNoteChanged, this, &BrenvixAccountDetails::changed);
    connect(&sources, &SourcesState::googleAccountsChanged, this, &BrenvixAccountDetails::changed);
    connect(&sources, &SourcesState::secretsChanged, this, &BrenvixAccountDetails::changed);
    // The Slack identity itself is told no one; its status moves each time
    // the identity is taken or dropped, and the connections to connect here
    // follow it.
    connect(&sources, &SourcesState::slackStatusChanged, this, &BrenvixAccountDetails::changed);
    connect(&coreState(model), &CoreState::prefsChanged, this, &BrenvixAccountDetails::changed);
    // The device subtitles say how long ago, so they have to be read again as the shown time moves
    // on.
    connect(&coreState(model), &CoreState::shownNowChanged, this, &BrenvixAccountDetails::changed);
    connect(&dayState(model), &DayState::granolaConnectedChanged, this, &BrenvixAccountDetails::changed);
    connect(&dayState(model), &DayState::granolaEmailChanged, this, &BrenvixAccountDetails::changed);
}

// Returns a reference, so with the model gone it needs an object that outlives the call: the
// static empty optional. The getters look the account up again each time rather than keep the
// reference, as the account can change between calls.
const std::optional<BrenvixAccount>& BrenvixAccountDetails::account() const {
    static const std::optional<BrenvixAccount> none;
    return model_ ? sourcesState(*model_).brenvixAccount() : none;
}

bool BrenvixAccountDetails::shown() const {
    return account().has_value();
}

bool BrenvixAccountDetails::identitiesShown() const {
    return account() && account()->signIns && !account()->signIns->empty();
}

QString BrenvixAccountDetails::identitiesIcon() const {
    return QStringLiteral("key");
}

QString BrenvixAccountDetails::identitiesLine() const {
    TextList emails;
    if (account() && account()->signIns)
        for (const BrenvixAccount::SignIn& s : *account()->signIns)
            emails.push_back(s.email);
    return service::joinedWithAnd(emails);
}

QString BrenvixAccountDetails::signInNote() const {
    return model_ ? sourcesState(*model_).brenvixSignInNote().value_or(QString()) : QString();
}

QStringList BrenvixAccountDetails::addable() const {
    return model_ ? toStringList(service::addableSignInIdentities(*model_)) : QStringList();
}

// Empty unless at least two identities sign in, so the last one is not offered for removal. With
// two identities both are listed; once one is removed the list is empty.
QStringList BrenvixAccountDetails::removable() const {
    QStringList emails;
    if (account() && account()->signIns && account()->signIns->size() >= 2)
        for (const BrenvixAccount::SignIn& s : *account()->signIns)
            emails.push_back(s.email);
    return emails;
}

bool BrenvixAccountDetails::changeShown() const {
    return !addable().isEmpty() || !removable().isEmpty();
}

QString BrenvixAccountDetails::changeHelp() const {
    return QStringLiteral(
        "Choose which of your own Google accounts sign in to your Brenvix account. Inboxes you "
        "connect, like a shared family or team one, never do on their own");
}

// Needs both the agreement itself and a recorded version of 3 or later: an agreement to version 2,
// or one with no version stored, counts as not agreed. keepOn, keepEnabled, the caption and the
// review button all rest on this.
bool BrenvixAccountDetails::policyAgreed() const {
    if (!model_ || !data::dataSharingAgreed(*model_)) return false;
    const std::optional<qint64>& version = coreState(*model_).prefs().dataSharingVersion;
    return version && *version >= 3;
}

// Forced on and forced off both count as managed, since what matters here is that the user cannot
// change the switch, not which value it was given.
bool BrenvixAccountDetails::managedKeep() const {
    return model_ && listState(*model_).managed(kKeepKey).has_value();
}

bool BrenvixAccountDetails::keepShown() const {
    return account() && account()->signIns.has_value();
}

QString BrenvixAccountDetails::keepIcon() const {
    return QStringLiteral("arrow.triangle.2.circlepath");
}

// A stored preference of on still shows as off until the updated policy is agreed to.
bool BrenvixAccountDetails::keepOn() const {
    return policyAgreed() && model_ && coreState(*model_).prefs().keepsConnections;
}

bool BrenvixAccountDetails::keepEnabled() const {
    return policyAgreed() && !managedKeep();
}

// The organisation's setting is named first, because agreeing to the policy would not unlock the
// switch then.
QString BrenvixAccountDetails::keepCaption() const {
    if (managedKeep()) return QStringLiteral("Set by your organization.");
    if (policyAgreed())
        return QStringLiteral(
            "A computer you sign in to connects Gmail and Calendar, Slack, GitHub and Linear without "
            "signing in again. Granola still connects on each computer.");
    return QStringLiteral("Agree to the updated Privacy Policy to keep your connections in your account.");
}

QString BrenvixAccountDetails::keepPending() const {
    if (!model_ || !service::isPending(*model_, service::PendingAccountChange::eraseVault)) return QString();
    return service::pendingChangeText(service::PendingAccountChange::eraseVault);
}

// A lone device gives no rows. signOutShown uses the same limit, so the sign-out button does not
// appear without a list of devices above it.
QVariantList BrenvixAccountDetails::devices() const {
    QVariantList rows;
    if (!model_ || !account() || !account()->devices || account()->devices->size() < 2) return rows;
    const Timestamp now = coreState(*model_).exactNow;
    for (const BrenvixAccount::Device& d : service::sortedDevices(*account()->devices))
        rows.push_back(QVariantMap{{QStringLiteral("id"), d.id},
                                   {QStringLiteral("name"), d.name},
                                   {QStringLiteral("subtitle"), service::deviceSubtitle(d, now)},
                                   {QStringLiteral("icon"), d.platform == u"iphone"
                                                                ? QStringLiteral("iphone")
                                                                : QStringLiteral("laptopcomputer")}});
    return rows;
}

bool BrenvixAccountDetails::signOutShown() const {
    if (!account() || !account()->devices || account()->devices->size() < 2) return false;
    return service::othersSignedIn(*account());
}

QString BrenvixAccountDetails::signOutTitle() const {
    return signingOutOthers_ ? QStringLiteral("Signing out…") : QStringLiteral("Sign out other computers");
}

QString BrenvixAccountDetails::signOutHelp() const {
    return QStringLiteral(
        "Your other computers stop using this Brenvix account within the hour; this one stays signed in");
}

QString BrenvixAccountDetails::signOutPending() const {
    if (!model_ || !service::isPending(*model_, service::PendingAccountChange::signOutOthers))
        return QString();
    return service::pendingChangeText(service::PendingAccountChange::signOutOthers);
}

std::vector<BrenvixAccount::Connection> BrenvixAccountDetails::toConnect() const {
    return model_ ? service::connectionsFromOtherMacs(*model_) : std::vector<BrenvixAccount::Connection>{};
}

// A provider this computer cannot connect still gets its row, with connectable false. The rows
// keep toConnect's order, which connectHere relies on to turn an index back into a connection.
QVariantList BrenvixAccountDetails::connections() const {
    QVariantList rows;
    for (const BrenvixAccount::Connection& c : toConnect()) {
        rows.push_back(
            QVariantMap{{QStringLiteral("key"), c.provider + u'|' + c.externalId},
                        {QStringLiteral("label"), c.label},
                        {QStringLiteral("caption"), service::providerDisplayName(c.provider) +
                                                        QStringLiteral(" · connected on your other computer")},
                        {QStringLiteral("help"),
                         QStringLiteral("Connect ") + c.label + QStringLiteral(" on this computer too")},
                        {QStringLiteral("connectable"), service::connectsHere(c.provider)}});
    }
    return rows;
}

QString BrenvixAccountDetails::connectIcon() const {
    return QStringLiteral("arrow.down.circle");
}

void BrenvixAccountDetails::addIdentity(const QString& address) {
    if (model_) handOff(service::addSignInIdentity(*model_, address), "adding a sign-in identity");
}

void BrenvixAccountDetails::removeIdentity(const QString& address) {
    if (model_) handOff(service::removeSignInIdentity(*model_, address), "removing a sign-in identity");
}

// Checks keepEnabled again rather than rely on the view: without the agreement, or with an
// organisation's value in force, the request goes no further.
void BrenvixAccountDetails::setKeeps(bool on) {
    if (model_ && keepEnabled() && appWiring().setKeepsConnections)
        handOff(appWiring().setKeepsConnections(*model_, on), "keeping connections");
    // The switch shows the model's value again, whatever came of it.
    emit changed();
}

void BrenvixAccountDetails::review() {
    if (agree_) agree_();
}

// The flag is raised before the work starts, so a second press is turned away and the button shows
// its busy title. It falls again when the sign-out ends, which also brings the usual title back.
void BrenvixAccountDetails::signOutOthers() {
    if (!model_ || signingOutOthers_) return;
    signingOutOthers_ = true;
    emit changed();
    // The lambda captures nothing and takes both pointers as parameters: parameters are copied
    // into the coroutine's frame, whereas captures would live in this local closure, gone once
    // signOutOthers returns. The QPointer turns null if this object is destroyed during the wait,
    // and the flag is then left alone.
    const auto running = [](ModelPointer model, QPointer<BrenvixAccountDetails> self) -> QCoro::Task<> {
        co_await service::signOutOtherMacs(*model);
        if (self) {
            self->signingOutOthers_ = false;
            emit self->changed();
        }
    };
    handOff(running(model_, QPointer<BrenvixAccountDetails>(this)), "signing out other computers");
}

void BrenvixAccountDetails::connectHere(int index) {
    // Computed afresh, so the index is checked against the list as it is now; if the list has
    // shrunk since the view was drawn, a row past its end does nothing.
    const std::vector<BrenvixAccount::Connection> rows = toConnect();
    if (index < 0 || std::size_t(index) >= rows.size() || !connect_)
        return;
    if (const BrenvixAccount::Connection& row = rows[std::size_t(index)]; service::connectsHere(row.provider))
        connect_(row);
}

} // namespace brx
