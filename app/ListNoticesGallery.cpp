// The gallery's pictures of the notices under the panel's list, each in the
// plain look (on top) and the glass look (below): a meeting that landed on
// held time, the question about cards of archived mail, and the problems of
// a lapsed Google sign-in (with its fix) and of being offline (without).

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/APIError.h"
#include "foundation/OfflineText.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/records/ArchivedAsk.h"
#include "model/records/DataAccess.h"
#include "model/records/HeldTime.h"
#include "model/records/MovedHold.h"
#include "panel/ListNoticesView.h"
#include "panel/PanelViewState.h"
#include "state/Preferences.h"

#include <QDateTime>
#include <QTimeZone>
#include <functional>
#include <vector>

namespace listnoticesgallery {

// Wednesday 12 June 2024, 10:00 in the machine's zone.
brx::Timestamp noticesNow() {
    // Gives the same instant on each call, so times worked out in different functions here agree
    // with one another.
    return brx::Timestamp::fromUnixSeconds(
        double(QDateTime(QDate(2024, 6, 12), QTime(10, 0), QTimeZone::systemTimeZone()).toSecsSinceEpoch()));
}

// The common start of the fixtures: a fixed clock and demo mode off. Each call makes a separate
// model, which `problems` relies on.
brx::AppModel* noticesModel(QObject& owner) {
    auto* model = brx::newModel(&owner);
    coreState(*model).exactNow = noticesNow();
    coreState(*model).setShownNow(noticesNow());
    coreState(*model).mutatePrefs([](brx::Preferences& p) { p.demoMode = false; });
    return model;
}

// The mail ids are derived from the card's id: "gallery:a1" gives thread t-gallery:a1 and message
// m-gallery:a1. `archived` writes the message ids out by hand, so a change to the "m-" prefix must
// be made there too.
brx::Loop archivedReply(const char* id, const char* name) {
    brx::Loop l;
    l.id = QString::fromLatin1(id);
    l.status = brx::Loop::Status::open;
    l.source = brx::Loop::Source::gmail;
    l.kind = brx::Loop::Kind::reply;
    l.counterpart = QString::fromUtf8(name);
    l.title = QStringLiteral("Re: Offsite dates");
    l.receivedAt = noticesNow() - 3600;
    brx::GmailRef gmail;
    gmail.threadId = QStringLiteral("t-") + l.id;
    gmail.messageId = QStringLiteral("m-") + l.id;
    gmail.account = QStringLiteral("sam@northwind.example");
    l.gmail = gmail;
    return l;
}

// The plain and the glass notices over `model`, as `<prefix>plain` and
// `<prefix>glass`.
void addNotices(QVariantMap& properties, QObject& owner, brx::AppModel& model, const QString& prefix = {}) {
    // Each look needs a panel state of its own, because glassSea is kept on that object; the model
    // below them is shared. The flag is set before the notices' model is made from the state.
    for (const bool glass : {false, true}) {
        auto* state = new brx::PanelViewState(&owner);
        state->glassSea = glass;
        properties.insert(prefix + (glass ? QStringLiteral("glass") : QStringLiteral("plain")),
                          QVariant::fromValue(new brx::ListNoticesModel(model, *state, &owner)));
    }
}

QVariantMap holdClash(QObject& owner) {
    brx::AppModel* model = noticesModel(owner);
    const brx::Timestamp now = noticesNow();
    // The held time runs from 11:00 to 13:00, one to three hours after now.
    dayState(*model).setHeldTimes(
        {brx::HeldTime{QStringLiteral("ev1"), QStringLiteral("Write the Q3 plan"), now + 3600, now + 3 * 3600,
                       QStringLiteral("card:plan"), false}});
    // Names the same event, ev1, and the same two hours: 3600 after now for 7200 seconds is again
    // 11:00 to 13:00. The second slot starts 29 hours after now, at 15:00 on Thursday, and is
    // equally long.
    dayState(*model).setHoldClash(brx::MovedHold{QStringLiteral("ev1"),
                                                 QStringLiteral("sam@northwind.example"),
                                                 {now + 3600, 7200},
                                                 {now + 29 * 3600, 7200}});
    QVariantMap properties;
    addNotices(properties, owner, *model);
    return properties;
}

QVariantMap archived(QObject& owner) {
    brx::AppModel* model = noticesModel(owner);
    coreState(*model).setLoops({archivedReply("gallery:a1", "Dana Whitfield"),
                                archivedReply("gallery:a2", "Bo Lind"),
                                archivedReply("gallery:a3", "Ana Souza")});
    // Each question pairs a card with the message id that archivedReply gave it. All three cards
    // are in the model before they are asked about.
    sourcesState(*model).setArchivedAsking(
        {brx::ArchivedAsk{QStringLiteral("gallery:a1"), QStringLiteral("m-gallery:a1")},
         brx::ArchivedAsk{QStringLiteral("gallery:a2"), QStringLiteral("m-gallery:a2")},
         brx::ArchivedAsk{QStringLiteral("gallery:a3"), QStringLiteral("m-gallery:a3")}});
    QVariantMap properties;
    addNotices(properties, owner, *model);
    return properties;
}

// Two models, because each picture pair shows a different problem. Both pairs end up in one map,
// where the prefix "offline" keeps the second from replacing the keys "plain" and "glass" of the
// first.
QVariantMap problems(QObject& owner) {
    QVariantMap properties;
    brx::AppModel* renew = noticesModel(owner);
    recordProblem(*renew,
                  QStringLiteral("Google sign-in needs renewing. Reconnect in Settings \u2192 Accounts."),
                  brx::ErrorSource::google(QStringLiteral("sam@northwind.example")));
    addNotices(properties, owner, *renew);
    brx::AppModel* offline = noticesModel(owner);
    // The sentence is taken from offlineSentence() and not written out again, so the picture
    // follows any change to it.
    recordProblem(*offline, brx::offlineSentence(),
                  brx::ErrorSource::google(QStringLiteral("sam@northwind.example")));
    // The last sync was twenty minutes before now, at 9:40. Only the offline model gets one.
    sourcesState(*offline).setLastSync(noticesNow() - 20 * 60);
    addNotices(properties, owner, *offline, QStringLiteral("offline"));
    return properties;
}

// Nothing is saved while the keyring gives no key, on a start that had
// nothing to read.
QVariantMap keyringUnsaved(QObject& owner) {
    // The data access state is the only thing set beyond the common start: there are no cards and
    // no recorded problems.
    brx::AppModel* model = noticesModel(owner);
    coreState(*model).setDataAccess(brx::DataAccess::unsaved);
    QVariantMap properties;
    addNotices(properties, owner, *model);
    return properties;
}

// The root declares a property for each key the fixture returns. With `both` it gains offlineplain
// and offlineglass and two more notices, four in all.
ComponentCase noticesCase(const char* state, std::function<QVariantMap(QObject&)> fixture, bool both) {
    QString body = QStringLiteral(R"(Column {
    id: root
    width: 420
    spacing: 16
    property var plain
    property var glass
%1    ListNotices { width: root.width; notices: root.plain }
    ListNotices { width: root.width; notices: root.glass; Environment.glassSea: true }
%2}
)");
    // Both places are filled in one call, and with `both` false they become empty. The pieces end
    // in line breaks because %1 and %2 stand directly before other text on their lines.
    body = body.arg(both ? QStringLiteral("    property var offlineplain\n    property var offlineglass\n") : QString(),
                    both ? QStringLiteral(R"(    ListNotices { width: root.width; notices: root.offlineplain }
    ListNotices { width: root.width; notices: root.offlineglass; Environment.glassSea: true }
)")
                         : QString());
    // galleryQml("") gives just the imports, which QML needs ahead of the root object; the
    // finished body is then added as a QString.
    return {QStringLiteral("ListNotices"), QString::fromLatin1(state), {}, std::move(fixture), {},
            galleryQml("") + body};
}

const GalleryCases listNoticesCases{[] {
    // `both` is true only for `problems`, the one fixture that fills the offline keys. Passing
    // true with another would leave two notices without a model.
    return std::vector<ComponentCase>{
        noticesCase("hold-clash", holdClash, false),
        noticesCase("archived", archived, false),
        noticesCase("problem", problems, true),
        noticesCase("keyring-unsaved", keyringUnsaved, false),
    };
}};

} // namespace listnoticesgallery
