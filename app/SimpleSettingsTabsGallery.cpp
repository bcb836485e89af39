// The gallery's pictures of the simple look's settings pages in states the
// window pictures don't reach: the General tab with rules about people and
// subjects and the writing rules; the Advanced tab with the server reading
// preview and Brenvix in Gmail answering; the phone row while the old
// capture key is being turned off; and the simple quick add's marks.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "capture/PhoneCaptures.h"
#include "capture/QuickAddView.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/BrenvixServiceAddress.h"
#include "model/records/Interaction.h"
#include "model/records/WritingMemory.h"
#include "platform/UserDefaults.h"
#include "service/GmailMirror.h"
#include "state/Preferences.h"
#include "windows/GmailMirrorSection.h"
#include "windows/PhoneCaptureSection.h"
#include "windows/ServerReadingSection.h"
#include "windows/SimpleSettingsWindow.h"

#include <QTemporaryDir>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace simplesettingstabsgallery {

using brx::windows::SettingsLook;

// The fixtures here share one pattern: make a model on the given owner, set its state, put a view
// or section over it, and return that under the name the QML expects. Sections that would ask a
// service get functions with ready answers instead, and these must be set before watching starts.
// This helper serves the simple settings pages: it switches the preferences to the simple look
// before it makes the view, and leaves the other preferences as the caller set them.
brx::windows::SimpleSettingsView* simpleView(QObject& owner, brx::AppModel& model) {
    coreState(model).mutatePrefs([](brx::Preferences& p) {
        p.demoMode = false;
        p.simpleWindow = true;
        p.classicLook = false;
        p.firstName = QStringLiteral("Dana");
    });
    return new brx::windows::SimpleSettingsView(model, &owner);
}

// Fills each list of rules with at least one entry, so that none of them is drawn empty, and makes
// the view last, over the finished state.
QVariantMap generalWithRules(QObject& owner) {
    auto* model = brx::newModel(&owner);
    brx::Interaction ana;
    ana.loopID = QStringLiteral("gmail:ana");
    ana.person = QStringLiteral("ana@northwind.example");
    ana.name = QStringLiteral("Ana Ruiz");
    listState(*model).setInteractions({ana});
    coreState(*model).mutatePrefs([](brx::Preferences& p) {
        // The people lists take three forms of entry: a bare address, "name:" with a lower-case
        // name, and "org:" with a domain. The list of subjects below holds a piece of plain text
        // instead.
        p.priorityPeople = {QStringLiteral("ana@northwind.example")};
        p.fewerFromPeople = {QStringLiteral("name:bo lind")};
        // The second entry carries markup inside an address; drawn as plain text, its tags stay
        // visible.
        p.neverFrom = {QStringLiteral("org:spamco.example"),
                       QStringLiteral("offers+<img src=\"http://127.0.0.1:9/x.png\">@deals.example")};
        p.broughtInFrom = {QStringLiteral("name:kim park")};
        p.notWaitingOn = {QStringLiteral("Invoice for")};
        p.triageThreshold = 0.7;
    });
    brx::WritingMemory memory;
    // One line in each of the three groups, so the general, email and Slack rules all show.
    memory.taught = brx::TextList{QStringLiteral("Never use exclamation marks")};
    memory.emailRules = {QStringLiteral("Sign off with just the first name")};
    memory.slackRules = {QStringLiteral("Keep it to one line")};
    listState(*model).setWriting(memory);
    return {{QStringLiteral("view"), QVariant::fromValue(simpleView(owner, *model))}};
}

// The age is given in seconds and taken off the passed time, so 300 means read five minutes ago
// and 5400 an hour and a half ago. An inbox without an agreement passes nullopt.
brx::BrenvixServer::ServerInbox inbox(const char* address, const char* mode, double readAgo, brx::Timestamp now,
                                      std::optional<brx::BrenvixServer::ServerInbox::Agreement> agreement) {
    brx::BrenvixServer::ServerInbox in;
    in.address = QString::fromUtf8(address);
    in.mode = QString::fromUtf8(mode);
    in.lastReadAt = brx::ServiceDate{brx::Timestamp{now.seconds - readAgo}};
    in.agreement = agreement;
    return in;
}

// The Advanced tab with the service's reading of Gmail on: the inboxes it
// reads and the mirror's switches, in the simple look or the full one.
QVariantMap advancedWithServerReading(QObject& owner, bool simple) {
    // Both are static because the model is given a pointer to the defaults and may outlive this
    // call. The directory is declared first, so it is destroyed last, after the defaults whose
    // file lies in it. The simple and the full picture share this one store.
    static QTemporaryDir home;
    static brx::UserDefaults defaults(home.filePath(QStringLiteral("defaults.json")));
    // Written before the model is made, so the setting is already there when the model first reads
    // its defaults.
    defaults.set(QStringLiteral("BrenvixServerReading"), true);
    brx::AppModelEnv env;
    env.defaults = &defaults;
    auto* model = brx::newModel(env, &owner);
    // Only the simple branch changes preferences, inside simpleView(); the full look runs on the
    // model's own defaults.
    brx::windows::SettingsView* view =
        simple ? simpleView(owner, *model) : new brx::windows::SettingsView(*model, &owner);

    auto* reading = new brx::windows::ServerReadingSection(&owner);
    reading->setView(view);
    // Taken from the model's clock, so the ages of the inboxes are measured against the same time
    // the model uses.
    const brx::Timestamp now = envOf(*model).clock->now();
    using A = brx::BrenvixServer::ServerInbox::Agreement;
    // The two inboxes differ in mode, age and agreement, so one picture shows a row with agreement
    // figures and a row without.
    const std::vector<brx::BrenvixServer::ServerInbox> inboxes{
        inbox("dana@firm.example", "reading", 300, now, A{40, 2, 1}),
        inbox("dana.w@home.example", "compare", 5400, now, std::nullopt),
    };
    // The lambda keeps its own copy of the inboxes, because the section holds it after this
    // function has returned. Its body waits for nothing, so the answer is ready as soon as it
    // runs.
    reading->setFetcher([inboxes](brx::AppModel&)
                            -> QCoro::Task<std::optional<std::vector<brx::BrenvixServer::ServerInbox>>> {
        co_return inboxes;
    });

    auto* mirror = new brx::windows::GmailMirrorSection(&owner);
    mirror->setView(view);
    brx::GmailMirror state;
    // One address carries true and the other false, so both values of the flag appear in the
    // picture.
    state.connected = {{QStringLiteral("dana@firm.example"), true}, {QStringLiteral("dana.w@home.example"), false}};
    state.labels = true;
    state.drafts = false;
    // The second function ignores the change it is handed and answers with the same state, so a
    // switch cannot move the picture away from these values. The third answers with no text.
    mirror->setService(
        [state](brx::AppModel&) -> QCoro::Task<brx::service::GmailMirrorResult> { co_return state; },
        [state](brx::AppModel&, brx::GmailMirrorChange) -> QCoro::Task<brx::service::GmailMirrorResult> {
            co_return state;
        },
        [](brx::AppModel&) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
    // As in the window on the screen: the previews fetch their lists.
    reading->startWatching();
    // Both sections start watching only after setFetcher() and setService(), so that their first
    // fetch gets the ready answers.
    mirror->startWatching();
    return {{QStringLiteral("view"), QVariant::fromValue(view)},
            {QStringLiteral("serverReading"), QVariant::fromValue(reading)},
            {QStringLiteral("mirror"), QVariant::fromValue(mirror)}};
}

// Combines a capture that is switched off with a key whose removal is still pending, which is the
// state in between that the picture is about. The address and session are set as well, and the
// section is given the model last, when all of this is in place.
QVariantMap phoneTurningOff(QObject& owner) {
    auto* model = brx::newModel(&owner);
    coreState(*model).mutatePrefs([](brx::Preferences& p) {
        p.demoMode = false;
        p.phoneCaptureOn = false;
    });
    sourcesState(*model).brenvixServer =
        brx::BrenvixServiceAddress{brx::Url(QStringLiteral("https://brenvix.example"))};
    sourcesState(*model).setSecrets({{QString(brx::Keychain::brenvixSession), QStringLiteral("session")}});
    // The pending mark is kept in a state looked up from the model, not in the section, so it can
    // be set before the section exists.
    brx::capture::PhoneKeyState::of(*model).setDropPending(true);
    auto* section = new brx::windows::PhoneCaptureSection(&owner);
    section->setLook(SettingsLook::simple);
    section->setModel(*model);
    return {{QStringLiteral("section"), QVariant::fromValue(section)}};
}

// The simple quick add with a line whose person and day it recognised,
// marked behind the words.
QVariantMap quickAddMarked(QObject& owner) {
    // The card's counterpart gives the typed "Dana" a person to match, so the loops are set before
    // the view is made and the query typed.
    auto* model = brx::newModel(&owner);
    coreState(*model).mutatePrefs([](brx::Preferences& p) { p.demoMode = false; });
    brx::Loop card;
    card.id = QStringLiteral("qa:dana");
    card.status = brx::Loop::Status::open;
    card.source = brx::Loop::Source::gmail;
    card.kind = brx::Loop::Kind::reply;
    card.title = QStringLiteral("About the launch");
    card.counterpart = QStringLiteral("Dana Whitfield");
    card.counterpartEmail = QStringLiteral("dana@acme.example");
    card.receivedAt = coreState(*model).exactNow;
    coreState(*model).setLoops({card});
    auto* view = brx::capture::QuickAddViewModel::simpleLook(*model, {}, {}, &owner);
    view->setQuery(QStringLiteral("send Dana the deck by Friday"));
    return {{QStringLiteral("view"), QVariant::fromValue(view)}};
}

// The keys returned by each fixture have to match what its QML reads. The advanced page appears
// twice with the same QML; only the flag passed to the fixture decides the look. The quick add
// brings its own frame, which sets the view 20 in on a filled ground.
std::vector<ComponentCase> cases() {
    return {
        {QStringLiteral("SimpleSettingsWindow"), QStringLiteral("general-rules"), {}, generalWithRules, {},
         galleryQml("GeneralSettings { height: 1600 }")},
        {QStringLiteral("SimpleSettingsWindow"), QStringLiteral("advanced-serverReading"), {},
         [](QObject& owner) { return advancedWithServerReading(owner, true); }, {},
         galleryQml("AdvancedSettings { height: 1600 }")},
        {QStringLiteral("Settings"), QStringLiteral("advanced-serverReading"), {},
         [](QObject& owner) { return advancedWithServerReading(owner, false); }, {},
         galleryQml("AdvancedSettings { height: 1600 }")},
        {QStringLiteral("SimpleQuickAdd"), QStringLiteral("marked"), {}, quickAddMarked, {}, galleryQml(R"(Item {
    id: frame
    property QuickAddViewModel view
    width: 600
    height: 250
    Rectangle { anchors.fill: parent; color: Theme.subtleFill }
    QuickAddView { x: 20; y: 20; view: frame.view }
})")},
        {QStringLiteral("PhoneCaptureSheet"), QStringLiteral("turningOff"), QStringLiteral("YourPhone"), phoneTurningOff,
         {}, galleryQml("YourPhone { width: 560 }")},
    };
}

// SimpleSettingsGallery.cpp has an object of the same name; the separate namespaces keep the two
// apart.
const GalleryCases simpleSettingsCases{cases};

} // namespace simplesettingstabsgallery
