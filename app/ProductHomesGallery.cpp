// The gallery's pictures of the main window's sidebar of homes, full and
// compact: counts on Today and Email, today's meetings on Meeting notes,
// "new" on Voice typing and Heads-up, and Email chosen. Then the pages'
// shared blocks: a sheet in both looks, an introduction, a pointer to
// Settings, and groups of rows. The Meeting notes page lies on the glass
// sky, by day, at dusk and at night.

#include "app/GalleryDefaults.h"
#include "app/GallerySkyMoment.h"
#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "meetings/MeetingStore.h"
#include "model/AgentDecision.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/records/CardWork.h"
#include "model/records/Meeting.h"
#include "windows/pages/MeetingRows.h"
#include "windows/pages/MeetingsPage.h"
#include "windows/pages/PageBlocks.h"
#include "windows/pages/ProductHomesView.h"
#include "windows/pages/VoiceDictation.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace producthomesgallery {

// Builds the gallery cases for the main window's sidebar, the pages' shared blocks and the Meeting
// notes page. Small factories return functions that run later with an owner; each makes a fresh
// model, sets its clock and preferences, and returns view objects under the property names its QML
// declares. Nearly everything counts from this one morning, read as local time so that it is 10:00
// in any time zone. The Meeting notes page alone may take another moment, and it alone has to
// wait, since its records come from a worker thread.
brx::Timestamp homesNow() {
    const QDateTime morning(QDate(2026, 6, 10), QTime(10, 0));
    return brx::Timestamp::fromUnixSeconds(double(morning.toSecsSinceEpoch()));
}

// The cards differ only in id and source, so the id has to be unique within a model. Each was
// received 600 seconds, or ten minutes, before the gallery's morning.
brx::Loop card(const char* id, brx::Loop::Source source) {
    brx::Loop l;
    l.id = QString::fromLatin1(id);
    l.title = QStringLiteral("Lunch on Friday?");
    l.counterpart = QStringLiteral("Ana Lima");
    l.source = source;
    l.rank = 0.8;
    l.receivedAt = homesNow() - 600;
    return l;
}

// `fromNow` is in seconds and may be negative for a meeting already under way: 3600 gives 11:00 to
// 11:30, and -300 gives 9:55 to 10:25. A caller whose model stands at another moment must pass
// that moment as `now`, or the meeting lands relative to the morning instead.
brx::Meeting meeting(const char* id, double fromNow, brx::Timestamp now = homesNow()) {
    brx::Meeting m;
    m.id = QString::fromLatin1(id);
    m.title = QStringLiteral("Design review");
    m.start = now + fromNow;
    m.end = m.start + 1800;
    brx::Meeting::Attendee a;
    // Only an address and no name, so a view has to make do with the address for this guest.
    a.email = QStringLiteral("ana@example.com");
    m.attendees.push_back(a);
    return m;
}

std::function<QVariantMap(QObject&)> sidebar(bool compact) {
    // Captures by value, because the function runs after `sidebar` has returned.
    return [compact](QObject& owner) {
        auto* model = brx::newModel(&owner);
        // The model holds two times, the exact one and the shown one. Both are set to the same
        // moment, so nothing drawn from one can disagree with what is drawn from the other.
        coreState(*model).exactNow = homesNow();
        coreState(*model).setShownNow(homesNow());
        coreState(*model).mutatePrefs([](brx::Preferences& p) { p.demoMode = false; });
        // Two cards from mail and one from Slack, so a count of mail, 2, can be told from a count
        // of all cards, 3.
        addLoop(*model, card("gmail:1", brx::Loop::Source::gmail));
        addLoop(*model, card("gmail:2", brx::Loop::Source::gmail));
        addLoop(*model, card("slack:1", brx::Loop::Source::slack));
        coreState(*model).setMeetings({meeting("m1", 3600), meeting("m2", 7200)});
        // Chosen before the view is made, so the view finds Email already selected when it is
        // built.
        listState(*model).setProductHome(brx::ProductHome::inbox);
        auto* view = new brx::windows::ProductHomesView(*model, nullptr, &owner);
        return QVariantMap{{QStringLiteral("homes"), QVariant::fromValue(view)},
                           {QStringLiteral("compact"), compact}};
    };
}

// The widths 60 and 212 belong to the two sidebar cases at the end of the list, whose picture
// sizes are worked out from them.
const char* kSidebarQml = R"(Item {
    id: root
    property var homes
    property bool compact
    width: compact ? 60 : 212
    height: 520
    ProductSidebar { anchors.fill: parent; homes: root.homes; compact: root.compact }
})";

// A page look over a model of its own, in the one-list look or the plain one.
std::function<QVariantMap(QObject&)> pageLook(bool oneList) {
    return [oneList](QObject& owner) {
        auto* model = brx::newModel(&owner);
        coreState(*model).exactNow = homesNow();
        coreState(*model).setShownNow(homesNow());
        coreState(*model).mutatePrefs([oneList](brx::Preferences& p) {
            p.demoMode = false;
            // On in both looks, so the two pictures of a sheet differ in `oneList` alone.
            p.glassSea = true;
            p.oneList = oneList;
        });
        return QVariantMap{{QStringLiteral("look"), QVariant::fromValue(new brx::windows::PageLookView(*model, &owner))}};
    };
}

// A product sheet over the sea, `height` high, with `header` as its header's
// bindings and a line of content under it.
QString sheetQml(int height, const char* header) {
    // The first `arg` fills the lowest marker, %1, with the height, and the second fills %2 with
    // the header. The header goes in last, so its own text is never searched for markers. The date
    // in the scene is the gallery's morning: JavaScript counts months from 0, so 5 is June.
    return QStringLiteral(R"(Item {
    id: root
    property var look
    width: 620
    height: %1
    GlassSeaScene { anchors.fill: parent; vesk: 0.5; now: new Date(2026, 5, 10, 10, 0) }
    ProductSheet {
        anchors.fill: parent
        look: root.look
%2
        trailing: PageMoreMenu { look: root.look; items: [{title: "Turn off"}] }
        Text {
            x: root.look.headerLeading
            text: "The page's content goes here."
            textFormat: Text.PlainText
            color: Paper.ink
        }
    }
})")
        .arg(height)
        .arg(QString::fromUtf8(header));
}

// Not a whole document but lines of bindings, set into the `ProductSheet` at %2, so each must be a
// valid property of that component. It holds a character outside ASCII, which is why `sheetQml`
// reads it as UTF-8.
const char* kSheetHeader = R"(        title: "Voice typing"
        note: "Hold Right Alt and speak"
        statusText: "On · ready when you are"
        statusOn: true
        hasStatus: true)";

// A title too long for one line: the plain look wraps it, and the
// header grows with it.
const char* kLongSheetHeader = R"(        title: "Meeting notes for the whole of the coming week"
        note: "Notes on")";

const char* kIntroQml = R"(Item {
    id: root
    property var look
    width: 620
    height: 340
    ProductIntro {
        anchors.fill: parent
        look: root.look
        title: "Heads-up"
        button: "Turn on Heads-up"
        example: FadedExample {
            look: root.look
            width: parent.width
            VoiceGroup {
                look: root.look
                width: parent.width
                VoiceGroupRow {
                    look: root.look
                    StatusLabel { look: root.look; anchors.verticalCenter: parent.verticalCenter; symbol: "circle.fill"; title: "Design review in 5 min" }
                }
                VoiceGroupRow {
                    look: root.look
                    StatusLabel { look: root.look; anchors.verticalCenter: parent.verticalCenter; symbol: "circle.fill"; title: "Reply to Ana before lunch" }
                }
            }
        }
    }
})";

// The two sample rows are written out here and do not come from the model, which has no cards in
// `pageLook`. The height of 340 is matched by the picture size in the list.
const char* kPointerQml = R"(Item {
    id: root
    property var look
    width: 620
    height: 340
    PointerToSettings {
        anchors.fill: parent
        look: root.look
        title: "Email"
        button: "Connect Gmail"
        tab: "accounts"
        explainer: "Connect a Google account and the mail that needs you shows here."
        VoiceGroup {
            look: root.look
            width: parent.width
            VoiceGroupRow {
                look: root.look
                Text { anchors.verticalCenter: parent.verticalCenter; text: "Ana Lima · Lunch on Friday?"; textFormat: Text.PlainText; color: Paper.ink }
            }
            VoiceGroupRow {
                look: root.look
                Text { anchors.verticalCenter: parent.verticalCenter; text: "Jonas · Contract draft"; textFormat: Text.PlainText; color: Paper.ink }
            }
        }
    }
})";

// One group has a single row and the other three, so the lines between rows can be compared: a
// single row has no neighbour to be parted from, and three rows have two gaps.
const char* kGroupsQml = R"(Item {
    id: root
    property var look
    width: 420
    height: 240
    Column {
        width: parent.width
        spacing: 16
        VoiceGroup {
            look: root.look
            width: parent.width
            VoiceSwitch { look: root.look; title: "Only during meetings"; isOn: true }
        }
        VoiceGroup {
            look: root.look
            width: parent.width
            VoiceSwitch { look: root.look; title: "Play a sound"; isOn: false }
            VoiceSwitch { look: root.look; title: "Hang from the top of the screen"; isOn: true }
            VoiceGroupRow {
                look: root.look
                ExplainerLine { look: root.look; width: parent.width; anchors.verticalCenter: parent.verticalCenter; text: "Three rows, two hairlines." }
            }
        }
    }
})";

// A coming-up row of a meeting `startsIn` seconds from the gallery's now,
// with three people and a call link; `recorded` records it already.
std::function<QVariantMap(QObject&)> comingUpRow(double startsIn, bool full, bool next, bool recorded) {
    // From the gallery's 10:00, a `startsIn` of 240 means 10:04, -300 means 9:55 and 7200 means
    // noon. The recorder and the model are both made on the heap for the owner, because the row is
    // given references to them and outlives this call.
    return [=](QObject& owner) {
        auto* model = brx::newModel(&owner);
        coreState(*model).exactNow = homesNow();
        coreState(*model).setShownNow(homesNow());
        auto* recorder = new brx::windows::MeetingRecorder(&owner);
        brx::Meeting m = meeting("m1", startsIn);
        m.joinURL = brx::Url(QStringLiteral("https://meet.example.com/abc"));
        // These two have a name and no address, the reverse of the guest that `meeting` adds, so
        // the row meets both kinds.
        for (const char* name : {"Jonas Berg", "Mia Chen"}) {
            brx::Meeting::Attendee a;
            a.name = QString::fromUtf8(name);
            m.attendees.push_back(a);
        }
        if (recorded)
            recorder->setState({brx::windows::MeetingRecorder::State::Case::recording, m.title, homesNow() - 754});
        // The view takes `next` before `full`, while `comingUpRow` takes `full` first. Both are
        // plain booleans, so the compiler would not notice a swap.
        auto* row = new brx::windows::ComingUpRowView(*model, *recorder, m, next, full, &owner);
        return QVariantMap{{QStringLiteral("row"), QVariant::fromValue(row)}};
    };
}

const char* kComingUpQml = R"(Item {
    id: root
    property var row
    width: 420
    height: 130
    ComingUpRow { width: parent.width; row: root.row }
})";

// Needs no model or factory, since every value is written in place; its case passes an empty
// function.
const char* kListRowQml = R"(Item {
    width: 420
    height: 110
    Column {
        width: parent.width
        MeetingListRow { width: parent.width; title: "Design review"; recording: true; trailing: "12:34"; selected: true }
        MeetingListRow { width: parent.width; title: "Weekly sync"; trailing: "9:00 AM"; secondLine: "2 next steps" }
    }
})";

// Three recordings of earlier days, read as the store reads them.
class GalleryRecords : public brx::meetings::MeetingRecordSource {
  public:
    explicit GalleryRecords(bool any) : any_(any) {}
    // Builds the list anew on each call and reads nothing but `any_`, so repeated calls give the
    // same records. Without `any_` the list is empty, which is how a page with no notes is made.
    std::vector<brx::MeetingRecord> readAll() override {
        if (!any_)
            return {};
        std::vector<brx::MeetingRecord> all;
        const char* titles[] = {"Weekly sync", "Hiring loop: design", "Roadmap review"};
        for (int i = 0; i < 3; ++i) {
            brx::MeetingRecord r;
            // The loop number becomes the last digit, which keeps the ids distinct and lets `load`
            // find the same record again after the list is rebuilt.
            r.id = QStringLiteral("3f0c9a52-0000-4000-8000-00000000000%1").arg(i);
            r.title = QString::fromUtf8(titles[i]);
            // Steps back whole days and then one more hour: 9:00 on 9 June, then on 8 June, then
            // on 7 June, each 30 minutes long. The list therefore runs from newest to oldest.
            r.start = homesNow() - 86400 * (i + 1) - 3600;
            r.end = r.start + 1800;
            all.push_back(r);
        }
        return all;
    }

    // Searches a freshly built list, so it can only find what `readAll` would return. An unknown
    // id, or a source made without records, gives an empty result.
    std::optional<brx::MeetingRecord> load(const QString& id) override {
        for (brx::MeetingRecord& r : readAll())
            if (r.id == id)
                return r;
        return std::nullopt;
    }

  private:
    bool any_;
};

// Keeps the store of a picture (its worker ends with it).
class StoreHolder final : public QObject {
  public:
    using QObject::QObject;
    // The holder belongs to the picture's owner and the store to the holder, so the store goes
    // when the owner does, though nothing else keeps it.
    std::unique_ptr<brx::meetings::MeetingStore> store;
};

// The state decides two things apart from the recorder: `empty` has no coming meetings, and only
// `recording`, `writing` and `recordOpen` have earlier records. A new state gets meetings but no
// records unless it is added to the test in `meetingsPage`.
enum class PageState { empty, comingUp, joinSoon, recording, writing, recordOpen };

// The page at the gallery's morning, or at a moment of that day in `phase`
// (the sky behind it, and the ink of what lies on the sky, follow it).
// With `oneList`, in the one-list look.
std::function<QVariantMap(QObject&)> meetingsPage(PageState state,
                                                  std::optional<brx::SkyPhase> phase = std::nullopt,
                                                  bool oneList = false) {
    return [state, phase, oneList](QObject& owner) {
        // Picked once and used for the clocks, the meetings, the recorder and the sky, so they all
        // agree. The earlier records do not follow it; they count from the morning.
        const brx::Timestamp now = phase ? galleryMomentIn(*phase) : homesNow();
        // The notes preview is on, and so are notes.
        auto* defaults = new GalleryDefaults(&owner);
        // Set before the model is made from `env`, so the preview is already on when the model and
        // page first look.
        defaults->defaults.set(QString::fromLatin1(brx::windows::kMeetingNotesPreviewKey), true);
        brx::AppModelEnv env;
        // A bare pointer into the object made above, which must therefore live as long as the
        // model. Both are made for the same owner.
        env.defaults = &defaults->defaults;
        auto* model = brx::newModel(env, &owner);
        // Unlike `pageLook`, this does not set `glassSea`, so the page keeps whatever the model
        // starts with. The QML shows its sky only when the look turns out to be glass.
        coreState(*model).mutatePrefs([oneList](brx::Preferences& p) {
            p.meetingNotes = true;
            p.oneList = oneList;
        });
        coreState(*model).exactNow = now;
        coreState(*model).setShownNow(now);
        coreState(*model).mutatePrefs([](brx::Preferences& p) { p.demoMode = false; });
        if (state == PageState::joinSoon) {
            // Four minutes before a call: the first row offers to join it.
            brx::Meeting soon = meeting("m1", 240, now);
            // Only the nearer meeting gets a link; the one 90 minutes away has none, so there is
            // nothing to join there.
            soon.joinURL = brx::Url(QStringLiteral("https://meet.example.com/abc"));
            coreState(*model).setMeetings({soon, meeting("m2", 5400, now)});
        } else if (state != PageState::empty) {
            // Twenty and ninety minutes ahead, at 10:20 and 11:30 on the plain morning, and
            // without call links.
            coreState(*model).setMeetings({meeting("m1", 1200, now), meeting("m2", 5400, now)});
        }
        auto* holder = new StoreHolder(&owner);
        holder->store = std::make_unique<brx::meetings::MeetingStore>(
            std::make_unique<GalleryRecords>(state == PageState::recordOpen || state == PageState::recording ||
                                             state == PageState::writing));
        auto* recorder = new brx::windows::MeetingRecorder(&owner);
        using C = brx::windows::MeetingRecorder::State::Case;
        // Set before the page is made, so the page finds the writing under way. The `recording`
        // state is set only after the page has loaded, because there the change itself is what
        // opens the row.
        if (state == PageState::writing)
            recorder->setState({C::writing, QStringLiteral("Design review"), now - 1800, QStringLiteral("w1"), 0.42, false});
        auto* look = new brx::windows::PageLookView(*model, &owner);
        // No microphone yet: the introduction asks for the speech setup.
        auto* dictation = new brx::windows::Dictation(&owner);
        auto* page =
            new brx::windows::MeetingsPageState(*model, *holder->store, *recorder, look, &owner, dictation);
        // The page is told that it is showing before the wait begins, and the wait then watches
        // `loaded()`.
        page->shown();
        // The store answers from its worker: wait for it as the window would.
        for (int i = 0; i < 500 && !page->loaded(); ++i) {
            // Lets events queued for this thread reach the page. Sleeping alone would hold them
            // up, and the answer from the worker could not arrive.
            QCoreApplication::processEvents();
            // At most 500 rounds of 2 milliseconds, so about a second of sleep. If the store has
            // not answered by then, the code goes on and the page is handed over as it is, without
            // an error.
            QThread::msleep(2);
        }
        // A recording that starts while the page shows opens its live row.
        if (state == PageState::recording)
            recorder->setState({C::recording, QStringLiteral("Design review"), now - 754});
        // The moment goes along as a date because the QML sky needs one; the cast drops any part
        // of a second. It is the same `now` the model has, so sky and page show one time of day.
        return QVariantMap{{QStringLiteral("page"), QVariant::fromValue(page)},
                           {QStringLiteral("now"), QDateTime::fromSecsSinceEpoch(qint64(now.unixSeconds()))}};
    };
}

// In the glass look the page lies on the window's sky, as the main window
// draws it behind the homes' pages.
const char* kMeetingsPageQml = R"(Item {
    id: root
    property var page
    property date now
    width: 760
    height: 560
    GlassSeaScene {
        anchors.fill: parent
        visible: root.page.look.glass
        seaShown: false
        now: root.now
    }
    MeetingsPage { anchors.fill: parent; page: root.page }
})";

// Each picture size is the QML root's size plus 32 both ways: a 620 by 220 sheet gives 652 by 252,
// the 760 by 560 page gives 792 by 592, and the compact sidebar of 60 by 520 gives 92 by 552. When
// a root changes size, its entry here has to follow.
const GalleryCases kCases{[] {
    return std::vector<ComponentCase>{
        {QStringLiteral("ProductSheet"), QStringLiteral("plain"), {}, pageLook(false), QSize(652, 252),
         galleryQml(sheetQml(220, kSheetHeader).toUtf8().constData())},
        {QStringLiteral("ProductSheet"), QStringLiteral("one-list"), {}, pageLook(true), QSize(652, 252),
         galleryQml(sheetQml(220, kSheetHeader).toUtf8().constData())},
        {QStringLiteral("ProductSheet"), QStringLiteral("plain-long-title"), {}, pageLook(false), QSize(652, 292),
         galleryQml(sheetQml(260, kLongSheetHeader).toUtf8().constData())},
        {QStringLiteral("ProductIntro"), QStringLiteral("example"), {}, pageLook(false), QSize(652, 372),
         galleryQml(kIntroQml), QStringLiteral("the example is drawn faded on purpose")},
        {QStringLiteral("PointerToSettings"), QStringLiteral("explainer"), {}, pageLook(true), QSize(652, 372),
         galleryQml(kPointerQml), QStringLiteral("the sample rows are drawn faded on purpose")},
        {QStringLiteral("ComingUpRow"), QStringLiteral("next"), {}, comingUpRow(240, true, true, false),
         QSize(452, 162), galleryQml(kComingUpQml)},
        {QStringLiteral("ComingUpRow"), QStringLiteral("taking-notes"), {}, comingUpRow(-300, true, false, true),
         QSize(452, 162), galleryQml(kComingUpQml)},
        {QStringLiteral("ComingUpRow"), QStringLiteral("compact"), {}, comingUpRow(7200, false, false, false),
         QSize(452, 162), galleryQml(kComingUpQml)},
        {QStringLiteral("MeetingListRow"), QStringLiteral("recording"), {}, {}, QSize(452, 142),
         galleryQml(kListRowQml)},
        {QStringLiteral("MeetingsPage"), QStringLiteral("empty"), {}, meetingsPage(PageState::empty), QSize(792, 592),
         galleryQml(kMeetingsPageQml)},
        {QStringLiteral("MeetingsPage"), QStringLiteral("coming-up"), {}, meetingsPage(PageState::comingUp),
         QSize(792, 592), galleryQml(kMeetingsPageQml)},
        {QStringLiteral("MeetingsPage"), QStringLiteral("coming-up-dusk"), {},
         meetingsPage(PageState::comingUp, brx::SkyPhase::dusk), QSize(792, 592), galleryQml(kMeetingsPageQml)},
        {QStringLiteral("MeetingsPage"), QStringLiteral("coming-up-night"), {},
         meetingsPage(PageState::comingUp, brx::SkyPhase::night), QSize(792, 592), galleryQml(kMeetingsPageQml)},
        {QStringLiteral("MeetingsPage"), QStringLiteral("record-open-night"), {},
         meetingsPage(PageState::recordOpen, brx::SkyPhase::night), QSize(792, 592), galleryQml(kMeetingsPageQml)},
        {QStringLiteral("MeetingsPage"), QStringLiteral("join-soon"), {}, meetingsPage(PageState::joinSoon),
         QSize(792, 592), galleryQml(kMeetingsPageQml)},
        {QStringLiteral("MeetingsPage"), QStringLiteral("recording"), {}, meetingsPage(PageState::recording),
         QSize(792, 592), galleryQml(kMeetingsPageQml)},
        {QStringLiteral("MeetingsPage"), QStringLiteral("writing"), {}, meetingsPage(PageState::writing),
         QSize(792, 592), galleryQml(kMeetingsPageQml)},
        {QStringLiteral("MeetingsPage"), QStringLiteral("coming-up-one-list"), {},
         meetingsPage(PageState::comingUp, std::nullopt, true), QSize(792, 592), galleryQml(kMeetingsPageQml)},
        {QStringLiteral("MeetingsPage"), QStringLiteral("record-open-one-list-night"), {},
         meetingsPage(PageState::recordOpen, brx::SkyPhase::night, true), QSize(792, 592), galleryQml(kMeetingsPageQml)},
        {QStringLiteral("MeetingsPage"), QStringLiteral("record-open"), {}, meetingsPage(PageState::recordOpen),
         QSize(792, 592), galleryQml(kMeetingsPageQml)},
        {QStringLiteral("VoiceGroup"), QStringLiteral("rows"), {}, pageLook(false), QSize(452, 272),
         galleryQml(kGroupsQml)},
        {QStringLiteral("ProductSidebar"), QStringLiteral("full"), {}, sidebar(false), QSize(244, 552),
         galleryQml(kSidebarQml)},
        {QStringLiteral("ProductSidebar"), QStringLiteral("compact"), {}, sidebar(true), QSize(92, 552),
         galleryQml(kSidebarQml)},
    };
}};

} // namespace producthomesgallery
