// The gallery's pictures of what the People views show of one person: the
// block under a card with the next meeting and four of the person's other
// items (two more are open and not told), and the person's page beside the
// list, with meetings ahead and much open, and with nothing open but a
// meeting recorded together.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"

#include "meetings/MeetingStore.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/records/Meeting.h"
#include "model/records/MeetingNotes.h"
#include "model/records/Person.h"
#include "model/records/Relationship.h"
#include "people/PersonContext.h"
#include "people/PersonPage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUuid>
#include <memory>
#include <optional>
#include <vector>

namespace personpagegallery {

using brx::Loop;

// A fixed moment from which the times below are counted, so ages and distances stay the same
// whatever the machine's clock says.
constexpr brx::Timestamp kGalleryNow{800000000};

// Makes one open item with Dana. Name and address are the same in each, which ties the items to
// one person, and the source stays gmail even for promises and reminders; only id, kind, title and
// age vary.
Loop danaItem(const char* id, Loop::Kind kind, const char* title, double hoursAgo) {
    Loop l;
    l.id = QString::fromLatin1(id);
    l.source = Loop::Source::gmail;
    l.kind = kind;
    l.status = Loop::Status::open;
    l.title = QString::fromUtf8(title);
    l.counterpart = QStringLiteral("Dana Whitfield");
    l.counterpartEmail = QStringLiteral("dana@acme.com");
    l.receivedAt = kGalleryNow - hoursAgo * 3600;
    return l;
}

// Dana's card, six more items with her, a meeting tomorrow and how fast
// each side answers.
brx::AppModel* danaModel(QObject& owner) {
    // The model is created under owner, so callers get a plain pointer they must not delete. Its
    // clock is set to the fixed moment before items and meetings are added.
    auto* model = brx::newModel(&owner);
    coreState(*model).exactNow = kGalleryNow;
    coreState(*model).setShownNow(kGalleryNow);
    // The id gmail:card is also what the PersonContextView case passes to its view model, so
    // change both together. The title of the second item holds markup, which makes the picture
    // show how a view treats tags in a title.
    coreState(*model).setLoops({
        danaItem("gmail:card", Loop::Kind::reply, "Budget for the spring launch", 2),
        danaItem("gmail:owed", Loop::Kind::reply, "Can you look at the <b>offer</b> letter?", 5),
        danaItem("promise:1", Loop::Kind::promise, "Send Dana the hiring plan", 30),
        danaItem("follow:1", Loop::Kind::followUp, "Signed contract", 50),
        danaItem("follow:2", Loop::Kind::followUp, "Office keys", 60),
        danaItem("reminder:1", Loop::Kind::reminder, "Ask about the offsite", 70),
        danaItem("reminder:2", Loop::Kind::reminder, "Thank her for the intro", 80),
    });
    brx::Meeting meeting;
    meeting.id = QStringLiteral("m1");
    meeting.title = QStringLiteral("Quarterly planning");
    // 86400 seconds ahead is the same time tomorrow, and the meeting lasts an hour.
    meeting.start = kGalleryNow + 86400;
    meeting.end = meeting.start + 3600;
    meeting.attendees = {{QStringLiteral("Dana Whitfield"), QStringLiteral("dana@acme.com"), std::nullopt, false}};
    coreState(*model).setMeetings({meeting});
    brx::Relationship relationship;
    relationship.answered = 6;
    relationship.yourReplyTime = 3 * 3600;
    relationship.theyAnswered = 4;
    relationship.theirReplyTime = 20 * 3600;
    // The record is filed under Dana's address, which has to be spelled as in her items. The times
    // are in seconds: three hours for the user's answers and twenty for hers.
    listState(*model).setRelationships({{QStringLiteral("dana@acme.com"), relationship}});
    return model;
}

// The stored meetings a page of the gallery reads: one with Lena.
class GalleryRecords : public brx::meetings::MeetingRecordSource {
public:
    // Builds the same single record on each call: a one-hour meeting nine days before the fixed
    // moment. Its attendee carries the address that lenaPage gives its person, and that shared
    // address links the record to her page.
    std::vector<brx::MeetingRecord> readAll() override {
        brx::MeetingRecord record;
        record.id = QStringLiteral("rec1");
        record.title = QStringLiteral("Northwind kickoff");
        record.start = kGalleryNow - 9 * 86400;
        record.end = record.start + 3600;
        record.attendees = {{QStringLiteral("Lena Ortiz"), QStringLiteral("lena@northwind.example"), std::nullopt,
                             std::nullopt}};
        return {record};
    }
};

// Keeps the store of a gallery page as long as the page, which it owns.
class StoreHolder : public QObject {
public:
    // The store takes ownership of the record source, and the holder owns the store. The holder in
    // turn hangs on the parent it is given.
    explicit StoreHolder(QObject* parent) : QObject(parent), store(std::make_unique<brx::meetings::MeetingStore>(std::make_unique<GalleryRecords>())) {}
    std::unique_ptr<brx::meetings::MeetingStore> store;
};

// Makes a history entry for a mail answered n days ago. The number is used twice: with n at 2 the
// entry lies 172800 seconds back and its thread is thread2, so two entries with the same n would
// share a thread. The id is a fresh UUID on each run, so nothing should depend on its value.
brx::Activity repliedToDana(int n, const char* title, const char* text) {
    brx::Activity a;
    a.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    a.at = kGalleryNow - n * 86400;
    a.kind = brx::Activity::Kind::replied;
    a.counterpart = QStringLiteral("Dana Whitfield");
    a.title = QString::fromUtf8(title);
    a.text = QString::fromUtf8(text);
    brx::GmailRef ref;
    ref.threadId = QStringLiteral("thread%1").arg(n);
    ref.replyTo = QStringLiteral("dana@acme.com");
    a.gmail = ref;
    return a;
}

// Adds to danaModel what only the full page needs: a nearer meeting, history and shared files. All
// of it is in the model before the page is made and given its person, so the page starts from
// complete data.
brx::people::PersonPageModel* danaPage(QObject& owner) {
    brx::AppModel* model = danaModel(owner);
    brx::Meeting soon;
    soon.id = QStringLiteral("m0");
    soon.title = QStringLiteral("Offer review");
    // Twenty minutes ahead, for half an hour. Unlike tomorrow's meeting this one has a link to
    // join and a second attendee.
    soon.start = kGalleryNow + 20 * 60;
    soon.end = soon.start + 1800;
    soon.joinURL = brx::Url(QStringLiteral("https://meet.example/offer-review"));
    soon.attendees = {{QStringLiteral("Dana Whitfield"), QStringLiteral("dana@acme.com"), std::nullopt, false},
                      {QStringLiteral("Ravi Patel"), QStringLiteral("ravi@acme.com"), std::nullopt, false}};
    // The meetings are copied out, changed and set again as a whole. The new one goes to the front
    // because it starts before tomorrow's, which keeps the list in order of start.
    std::vector<brx::Meeting> meetings = coreState(*model).meetings();
    meetings.insert(meetings.begin(), soon);
    coreState(*model).setMeetings(meetings);
    // The history runs oldest first.
    // A done entry under "Lately" whose title is longer than its row.
    brx::Activity done = repliedToDana(2, "Send the signed offer letter and the relocation package details to Dana "
                                          "before the end of the week", "");
    // repliedToDana makes replies only, so the kind is changed afterwards. The entry keeps the
    // mail reference it was made with.
    done.kind = brx::Activity::Kind::markedDone;
    // The entries are 3, 2 and 1 days old, in that order. A new entry has to be put in its place
    // by age.
    listState(*model).setActivity(
        {repliedToDana(3, "Re: <b>Budget</b>", "Here are the numbers for Q3."), done,
         repliedToDana(1, "Re: Offer letter", "Looks good, sending the signed copy today.")});
    std::vector<brx::DriveFile> files;
    for (const char* name : {"Hiring plan", "Offer letter draft", "Q3 budget", "Old notes"})
        files.push_back({QString::fromUtf8(name), QString::fromUtf8(name), QStringLiteral("application/vnd.google-apps.document"),
                         brx::Url(QStringLiteral("https://docs.google.com/document/d/1")), std::nullopt});
    // Files are filed under the address of the person they are shared with, the same key as the
    // relationship above. Each file uses its name as its id too, so the names in the list must
    // differ.
    dayState(*model).setSharedForMeeting({{QStringLiteral("dana@acme.com"), files}});
    auto* holder = new StoreHolder(&owner);
    // The page is a child of the holder, and the holder of owner, so the returned pointer is not
    // the caller's to delete. The page is given the holder's store by reference.
    auto* page = new brx::people::PersonPageModel(*model, *holder->store, holder);
    page->setPerson(brx::Person{QStringLiteral("Dana Whitfield"), QStringLiteral("dana@acme.com"), std::nullopt});
    return page;
}

// This model gets a clock and nothing else: no items, no meetings ahead. What the page can tell of
// Lena comes from the one record in the store.
brx::people::PersonPageModel* lenaPage(QObject& owner) {
    auto* model = brx::newModel(&owner);
    coreState(*model).exactNow = kGalleryNow;
    coreState(*model).setShownNow(kGalleryNow);
    auto* holder = new StoreHolder(&owner);
    auto* page = new brx::people::PersonPageModel(*model, *holder->store, holder);
    page->setPerson(brx::Person{QStringLiteral("Lena Ortiz"), QStringLiteral("lena@northwind.example"), std::nullopt});
    // The page shows what the store's worker answers.
    QElapsedTimer waited;
    // The answer arrives through the event loop, so sleeping here would never let it in. Each turn
    // handles events for up to 10 ms and then looks again. After two seconds the wait gives up and
    // the page is returned as it stands, so a slow store cannot hang the gallery.
    waited.start();
    while (page->isAskingMeetingsTogether() && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return page;
}

// Outside demo mode: the prep controls show for someone outside the user's
// company.
void outsideDemo(brx::AppModel& model, bool chat) {
    // Both uses leave demo mode. With chat set, the agreement to share data, its version and the
    // context search are switched on together in one change; the agreement is dated a day before
    // the fixed moment.
    coreState(model).mutatePrefs([chat](brx::Preferences& p) {
        p.demoMode = false;
        if (chat) {
            p.dataSharingAgreedAt = kGalleryNow - 86400;
            p.dataSharingVersion = 9;
            p.contextSearch = true;
        }
    });
}

// Dana's page with the prep on the first meeting ahead.
brx::people::PersonPageModel* danaPrepPage(QObject& owner) {
    // Reuses danaPage as it is and changes the preferences through the page's own model
    // afterwards, so the two pictures differ in nothing but those preferences.
    brx::people::PersonPageModel* page = danaPage(owner);
    outsideDemo(page->appModel(), false);
    return page;
}

// Lena's page with nothing ahead: the prep block, the chat, the meeting
// together, the notes found about her and her prep steps.
brx::people::PersonPageModel* lenaNotesPage(QObject& owner) {
    brx::people::PersonPageModel* page = lenaPage(owner);
    outsideDemo(page->appModel(), true);
    // Notes about a person sit in the same map as meeting notes, under "person:" followed by the
    // address. The key must match the address set in lenaPage. The text holds list marks and bold
    // marks, and the notes are dated an hour back.
    dayState(page->appModel()).mutateMeetingNotes([](brx::TextMap<brx::MeetingNotes>& notes) {
        notes[QStringLiteral("person:lena@northwind.example")] = brx::MeetingNotes::found(
            QStringLiteral("- Lena wants the **pilot** priced by June\n- Her team reviews the security answers"),
            kGalleryNow - 3600);
    });
    return page;
}

// The height goes into both the picture's size and the QML, where it replaces %1, so the item
// fills the picture exactly. The fixture is a plain function pointer, so a function passed here
// cannot carry captured values.
ComponentCase pageCase(const char* state, brx::people::PersonPageModel* (*make)(QObject&), int height) {
    return {QStringLiteral("PersonPage"), QString::fromLatin1(state), {},
            [make](QObject& owner) { return QVariantMap{{QStringLiteral("page"), QVariant::fromValue(make(owner))}}; },
            QSize(640, height), galleryQml(QStringLiteral(R"(Item {
    width: 640; height: %1
    property alias page: view.page
    PersonPage { id: view; anchors.fill: parent }
})").arg(height).toUtf8().constData())};
}

const GalleryCases personPageCases{[] {
    std::vector<ComponentCase> cases;
    // This case uses danaModel directly and not danaPage, so the next meeting is tomorrow's
    // Quarterly planning; the Offer review twenty minutes ahead is not in this model.
    cases.push_back({QStringLiteral("PersonContextView"), QStringLiteral("four-and-meeting"), {},
                     [](QObject& owner) {
                         auto* context = new brx::people::PersonContextModel(*danaModel(owner),
                                                                             QStringLiteral("gmail:card"), &owner);
                         return QVariantMap{{QStringLiteral("context"), QVariant::fromValue(context)}};
                     },
                     QSize(380, 250), galleryQml(R"(Item {
    width: 380; height: 250
    property alias context: block.context
    PersonContextView { id: block; x: 20; y: 16; width: 340 }
})")});
    cases.push_back(pageCase("meetings-ahead", danaPage, 1080));
    cases.push_back(pageCase("empty-meetings-together", lenaPage, 420));
    // As tall as the meetings-ahead case, which shows the same data in demo mode's default
    // setting, so the two can be laid side by side.
    cases.push_back(pageCase("prep-on-meeting", danaPrepPage, 1080));
    cases.push_back(pageCase("prep-chat-notes", lenaNotesPage, 900));
    return cases;
}};

} // namespace personpagegallery
