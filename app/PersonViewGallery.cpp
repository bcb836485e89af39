// The gallery's pictures of the person view in the panel: a person with
// everything open (owed, promised, awaited, to bring up, set aside, a
// meeting within the hour, files shared in Drive and recent history), a
// company with the items of two of its people, and a person with nothing
// open.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/records/DriveFile.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"
#include "model/records/Relationship.h"
#include "people/PersonView.h"
#include "state/Preferences.h"
#include <functional>
#include <optional>
#include <vector>

namespace personviewgallery {

using brx::Loop;

// The pictures' fixed present. Items, history and meetings are placed by adding to it or taking
// from it, which keeps texts such as "in 40 minutes" from drifting between runs.
constexpr brx::Timestamp kViewNow{800000000};
// An hour in seconds, as a double so that fractions of an hour can be used.
constexpr double kHour = 3600;

// Makes one open mail item, with Dana unless another person is named. Callers add what the kind
// needs, such as the promise or the reminder, on the returned copy.
Loop viewItem(const char* id, Loop::Kind kind, const char* title, double hoursAgo,
              const char* who = "Dana Whitfield", const char* email = "dana@acme.com") {
    Loop l;
    l.id = QString::fromUtf8(id);
    l.status = Loop::Status::open;
    l.source = Loop::Source::gmail;
    l.kind = kind;
    l.title = QString::fromUtf8(title);
    l.counterpart = QString::fromUtf8(who);
    l.counterpartEmail = QString::fromUtf8(email);
    l.receivedAt = kViewNow - hoursAgo * kHour;
    // Newer items rank higher: 5 hours old gives 0.995 and 80 hours gives 0.92. The rank stays
    // above zero for anything younger than 1000 hours.
    l.rank = 1 - hoursAgo / 1000;
    return l;
}

// Makes one history entry, dated in hours before the fixed moment. It sets no mail reference, so
// an entry that should lead to a thread needs one added, as company does for its pricing entry.
brx::Activity entry(const char* id, brx::Activity::Kind kind, const char* title, double hoursAgo,
                    const char* who = "Dana Whitfield") {
    brx::Activity a;
    a.id = QString::fromUtf8(id);
    a.kind = kind;
    a.source = Loop::Source::gmail;
    a.counterpart = QString::fromUtf8(who);
    a.title = QString::fromUtf8(title);
    a.at = kViewNow - hoursAgo * kHour;
    return a;
}

// The common start of the fixtures: a model under owner with its clock set and no items. Each
// fixture adds its own data, so no picture depends on another.
brx::AppModel* viewModel(QObject& owner) {
    auto* model = brx::newModel(&owner);
    coreState(*model).exactNow = kViewNow;
    coreState(*model).setShownNow(kViewNow);
    return model;
}

// Fills one person's view with an item of each sort, then a meeting, history, reply times and
// files. They are tied together by Dana's address, which also serves as the key for the
// relationship and the files, so a change of address has to be made everywhere.
QVariantMap fullPerson(QObject& owner) {
    brx::AppModel* model = viewModel(owner);
    Loop reply = viewItem("gallery:reply", Loop::Kind::reply, "Re: Budget for the spring launch", 5);
    reply.why = QStringLiteral("Asks you to confirm by Friday");
    Loop promise = viewItem("gallery:promise", Loop::Kind::promise, "Send the revised timeline", 30);
    // Names the meeting in which the promise was made. The item's kind alone would not say where
    // it came from.
    brx::PromiseRef made;
    made.meeting = QStringLiteral("Launch kick-off");
    promise.promise = made;
    Loop wait = viewItem("gallery:wait", Loop::Kind::followUp, "Invoice 2291", 80);
    Loop reminder = viewItem("gallery:raise", Loop::Kind::reminder, "Ask about the venue", 20);
    // This reminder is bound to a meeting and not to a time of day.
    brx::ReminderRef when;
    when.moment = brx::ReminderRef::Moment::meeting;
    reminder.reminder = when;
    Loop later = viewItem("gallery:later", Loop::Kind::reply, "Photos from the offsite", 50);
    // Twenty hours past the fixed moment, so the item is still set aside in the picture. Its
    // status remains open; only this time sets it apart from the first reply.
    later.snoozedUntil = kViewNow + 20 * kHour;
    // The list takes copies, so the extra fields have to be filled in before this call. Changing
    // the local items afterwards would not reach the model.
    coreState(*model).setLoops({reply, promise, wait, reminder, later});

    brx::Meeting sync;
    sync.id = QStringLiteral("gallery:sync");
    sync.title = QStringLiteral("Spring launch sync");
    // 2400 seconds ahead, which keeps the meeting inside the coming hour.
    sync.start = kViewNow + 40 * 60;
    sync.end = sync.start + 1800;
    sync.joinURL = brx::Url(QStringLiteral("https://meet.example.com/abc-defg"));
    sync.attendees = {{QStringLiteral("Dana Whitfield"), QStringLiteral("dana@acme.com"), std::nullopt, false}};
    coreState(*model).setMeetings({sync});

    listState(*model).setActivity(
        {entry("1B4E28BA-2FA1-11D2-883F-0016D3CCA427", brx::Activity::Kind::replied, "Re: Venue shortlist",
               26),
         entry("2C5F39CB-3FB2-22E3-994F-1127E4DDB538", brx::Activity::Kind::markedDone, "Draft agenda", 75)});
    brx::Relationship relationship;
    // The user answers after five hours and Dana after 1800 seconds, half an hour. Three promises
    // kept against one dropped gives both counts something to show.
    relationship.answered = 6;
    relationship.yourReplyTime = 5 * kHour;
    relationship.theyAnswered = 4;
    relationship.theirReplyTime = 1800;
    relationship.promisesKept = 3;
    relationship.promisesDropped = 1;
    listState(*model).setRelationships({{QStringLiteral("dana@acme.com"), relationship}});

    brx::DriveFile budget;
    budget.id = QStringLiteral("f1");
    budget.name = QStringLiteral("Spring budget v3");
    budget.mimeType = QStringLiteral("application/vnd.google-apps.spreadsheet");
    budget.link = brx::Url(QStringLiteral("https://docs.google.com/spreadsheets/d/f1"));
    // Starts as a copy of the first file and then replaces id, name, type and link. A field newly
    // set on the first file would carry over to this one unless it is set here too.
    brx::DriveFile brief = budget;
    brief.id = QStringLiteral("f2");
    brief.name = QStringLiteral("Launch brief");
    brief.mimeType = QStringLiteral("application/pdf");
    brief.link = brx::Url(QStringLiteral("https://drive.google.com/file/d/f2"));
    dayState(*model).setSharedForMeeting({{QStringLiteral("dana@acme.com"), {budget, brief}}});

    const brx::Person dana{QStringLiteral("Dana Whitfield"), QStringLiteral("dana@acme.com"), std::nullopt};
    // In a window, where the view grows to the window's height.
    auto* view = new brx::PersonViewModel(*model, dana, true, true, &owner);
    // One press of the Down key is sent once the view has its data, so the picture shows the view
    // as it stands after keyboard use.
    view->pressKey(Qt::Key_Down, QString(), 0, false);
    return {{QStringLiteral("view"), QVariant::fromValue(view)}};
}

// The two people share the acme.com domain, and the view is opened for that domain and not for an
// address. Omar's address must stay in it for his items to belong to the company.
QVariantMap company(QObject& owner) {
    brx::AppModel* model = viewModel(owner);
    Loop dana = viewItem("gallery:dana", Loop::Kind::reply, "Re: Contract renewal", 3);
    dana.why = QStringLiteral("Wants an answer on the terms");
    Loop omar = viewItem("gallery:omar", Loop::Kind::question, "Which plan fits the team?", 28, "Omar Haddad",
                         "omar@acme.com");
    // viewItem makes mail items, so the source is changed here. The company then has items from
    // two services.
    omar.source = Loop::Source::slack;
    Loop wait = viewItem("gallery:acme-wait", Loop::Kind::followUp, "Signed order form", 100, "Omar Haddad",
                         "omar@acme.com");
    coreState(*model).setLoops({dana, omar, wait});
    brx::Activity pricing =
        entry("3D6A4ADC-4AC3-33F4-AA5A-2238F5EEC649", brx::Activity::Kind::replied, "Re: Pricing", 30, "Omar Haddad");
    brx::GmailRef thread;
    thread.threadId = QStringLiteral("t-pricing");
    thread.replyTo = QStringLiteral("omar@acme.com");
    pricing.gmail = thread;
    listState(*model).setActivity({pricing});
    // A company is a Person without an address and with a domain in the third field. For a single
    // person it is the other way round.
    const brx::Person acme{QStringLiteral("Acme"), std::nullopt, QStringLiteral("acme.com")};
    auto* view = new brx::PersonViewModel(*model, acme, true, false, &owner);
    return {{QStringLiteral("view"), QVariant::fromValue(view)}};
}

// The model holds no items, meetings or history, so Lee's view has only the name and address to
// work from.
QVariantMap nothingOpen(QObject& owner) {
    brx::AppModel* model = viewModel(owner);
    const brx::Person lee{QStringLiteral("Lee Park"), QStringLiteral("lee@parkstudio.co"), std::nullopt};
    auto* view = new brx::PersonViewModel(*model, lee, false, false, &owner);
    return {{QStringLiteral("view"), QVariant::fromValue(view)}};
}

// Nothing open with Lee, context search on: the chat about Lee shows.
QVariantMap chatOn(QObject& owner) {
    // Takes the view back out of the finished map and changes its model. The map holds a pointer,
    // so the returned map shows the change. The key and the type must match what nothingOpen
    // stored, or the lookup gives null and the next line would dereference it.
    QVariantMap made = nothingOpen(owner);
    auto* view = made.value(QStringLiteral("view")).value<brx::PersonViewModel*>();
    coreState(view->appModel()).mutatePrefs([](brx::Preferences& p) {
        p.dataSharingAgreedAt = kViewNow - 86400;
        p.dataSharingVersion = 9;
        p.contextSearch = true;
    });
    return made;
}

// The flag picks only the QML around the view; the view model gets its own arguments in the
// fixture, and the two have to agree. In the floating form the height follows the content and the
// number passed sizes the picture alone. The picture is 32 larger each way, so the 720 high window
// gives 432 by 752.
ComponentCase personViewCase(const char* state, std::function<QVariantMap(QObject&)> fixture, int height,
                             bool inWindow) {
    const char* floating = R"(Rectangle {
    id: root
    property var view
    width: 400
    height: person.implicitHeight
    color: Theme.windowPaper
    PersonView { id: person; width: root.width; view: root.view }
})";
    // Fixed at 720 high, the same figure the "full" case passes for its picture. Change them
    // together.
    const char* window = R"(Rectangle {
    id: root
    property var view
    width: 400
    height: 720
    color: Theme.windowPaper
    PersonView { anchors.fill: parent; view: root.view }
})";
    return {QStringLiteral("PersonView"), QString::fromUtf8(state), {}, std::move(fixture), QSize(432, height + 32),
            galleryQml(inWindow ? window : floating)};
}

// "empty" and "chat" are built from the same fixture and differ in the preferences alone, but the
// chat picture is given more height.
const GalleryCases personViewCases{[] {
    return std::vector<ComponentCase>{
        personViewCase("full", fullPerson, 720, true),
        personViewCase("company", company, 420, false),
        personViewCase("empty", nothingOpen, 260, false),
        personViewCase("chat", chatOn, 560, false),
    };
}};

} // namespace personviewgallery
