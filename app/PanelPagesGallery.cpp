// The gallery's pictures of the list panel's main area and the line above
// its list: the shortcuts page with the card table and with the tray's menu
// table, the history page's place, the deck walk (a card in front, one
// being sent and more up next, in the paper and the glass look; and the run
// over), the list area in the tray with a toast
// that offers Undo, the list area of two panes with the next meeting on top,
// and the note after an update.

#include "app/GalleryDay.h"
#include "app/KitGallery.h"
#include "model/AppModel.h"

#include "day/Deck.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLists.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/Meeting.h"
#include "panel/PanelListArea.h"
#include "panel/PanelPages.h"
#include "panel/PanelViewState.h"
#include "panel/UpdatedNote.h"

#include <QDateTime>
#include <functional>
#include <memory>
#include <vector>

namespace panelpagesgallery {

// A Wednesday at 10 in the morning, wherever the gallery runs.
brx::Timestamp pagesNow() {
    // QDateTime built without a zone takes the machine's local time, so the epoch seconds differ
    // between time zones while the wall clock stays at 10:00. The pictures show local times, and a
    // fixed epoch value would shift them from one machine to the next.
    const QDateTime morning(QDate(2026, 6, 10), QTime(10, 0));
    return brx::Timestamp::fromUnixSeconds(double(morning.toSecsSinceEpoch()));
}

// Keeps the model, the panel's state and the views of one picture, and lets
// them go views first: the views read the model until they are gone.
class Holder final : public QObject {
  public:
    using QObject::QObject;
    // The order is spelled out so that it does not hang on the order of the fields. The views were
    // constructed with references to both *model and *state, so clearing them last would leave
    // them pointing at freed objects while they are torn down.
    ~Holder() override {
        views.clear();
        state.reset();
        model.reset();
    }
    std::unique_ptr<brx::AppModel> model;
    std::unique_ptr<brx::PanelViewState> state;
    std::vector<std::unique_ptr<QObject>> views;
};

// Builds the ground state the pictures start from: a new model and panel state with the clock set
// and the looks at known values, then the picture's own `change` on top. The holder is a child of
// `owner`, so the returned pointer is valid as long as `owner` lives and the caller must not
// delete it.
Holder* world(QObject& owner, const std::function<void(brx::AppModel&, brx::PanelViewState&)>& change) {
    auto* holder = new Holder(&owner);
    holder->model = std::make_unique<brx::AppModel>();
    holder->state = std::make_unique<brx::PanelViewState>();
    brx::AppModel& model = *holder->model;
    // Both clocks start at the same moment. They can be moved apart afterwards: "deck-finished"
    // advances exactNow alone and leaves the shown time at 10:00.
    coreState(model).exactNow = pagesNow();
    coreState(model).setShownNow(pagesNow());
    // Set explicitly so that a picture does not depend on the defaults of Preferences. This comes
    // before `change`, so a picture that wants the glass look can turn it back on.
    coreState(model).mutatePrefs([](brx::Preferences& p) {
        p.demoMode = false;
        p.glassSea = false;
    });
    // An empty std::function throws when called, so a picture without changes of its own skips
    // this step. `change` runs before any view exists; the views are built over the finished
    // state.
    if (change)
        change(model, *holder->state);
    return holder;
}

// The picture's QML, its root as large as the picture less the margins.
QString sized(const char* body, QSize size) {
    // Takes 16 points off each side: a 420 by 760 picture gives a root of 388 by 728. The first
    // arg() fills %1 and the second %2, so the body needs both markers, and any other percent sign
    // followed by a digit in it would be taken for a marker too. A size of 32 or less leaves no
    // room for the root.
    return galleryQml(body).arg(size.width() - 32).arg(size.height() - 32);
}

// Hands the view to the holder and gives back the same pointer with its own type, since the vector
// knows it as a plain QObject. Pass a view fresh from `new` that nothing else will delete; the
// holder frees it before the model and the state.
template <class View> View* keep(Holder* holder, View* view) {
    holder->views.emplace_back(view);
    return view;
}

// The two flags go into the inputs of the pages model: `menuGlass` as it is, `plan` as a default
// GamePlan. Everything the builder needs is captured by value, because it runs after this function
// has returned and its arguments are gone.
ComponentCase pagesCase(const char* state, QSize size,
                        std::function<void(brx::AppModel&, brx::PanelViewState&)> change, bool menuGlass = false,
                        bool plan = false) {
    return {QStringLiteral("PanelPages"), QString::fromLatin1(state), {},
            [change = std::move(change), menuGlass, plan](QObject& owner) {
                // Each run makes its own world, so one picture's changes cannot leak into another.
                // The pages and the area are built over the same model and state, which is what
                // lets them agree on what is open.
                Holder* h = world(owner, change);
                auto* pages = keep(h, new brx::PanelPagesModel(*h->model, *h->state));
                brx::list::PanelListInputs inputs;
                inputs.menuGlass = menuGlass;
                // Without the flag the plan input keeps its initial value. With it an empty plan
                // is enough, since the picture needs a plan to be there and not what is in it.
                if (plan)
                    inputs.plan = brx::GamePlan{};
                pages->setInputs(inputs);
                auto* area = keep(h, new brx::PanelListAreaModel(*h->model, *h->state));
                // The keys must match the required properties of the root item, or the QML cannot
                // be created. `glass` is read from the panel's state and not from the preference,
                // so a picture that sets just the glassSea preference does not turn on
                // Environment.glassSea through this value.
                return QVariantMap{{QStringLiteral("pages"), QVariant::fromValue(pages)},
                                   {QStringLiteral("area"), QVariant::fromValue(area)},
                                   {QStringLiteral("glass"), h->state->glassSea}};
            },
            size, sized(R"(Item {
    id: root
    width: %1; height: %2
    required property PanelPagesModel pages
    required property PanelListAreaModel area
    // The look the panel lies in, as the panel's window sets it.
    required property bool glass
    Environment.glassSea: glass
    PanelMainArea { width: root.width; pages: root.pages; area: root.area }
})", size)};
}

// Declared ahead because deckOverSix uses it before its definition.
brx::Loop card(const char* id, const char* title);

// Six cards from six people, and a deck over them as "Go through them"
// starts it.
void deckOverSix(brx::AppModel& m) {
    // The names and titles are paired by index, so both arrays need at least as many entries as
    // the loop below makes cards. They hold accented letters, which is why they are read as UTF-8
    // and not as Latin-1.
    const char* people[] = {"Dana Whitfield", "Priya Raman", "Tomás Ortega", "Ines Laurent", "Sam Okafor",
                            "Mei Chen"};
    const char* titles[] = {"Can you confirm the venue for Thursday?", "Signed contract for the Zürich office",
                            "Q3 numbers before the board call", "Hiring plan for the design team",
                            "Invoice 2291 is overdue", "Offsite travel"};
    std::vector<brx::Loop> loops;
    for (int i = 0; i < 6; ++i) {
        // card() fills in the source, kind and open status. The empty id is replaced on the next
        // line, where the number gives the callers a handle such as "deck:0" to change one card
        // later.
        brx::Loop l = card("", titles[i]);
        l.id = QStringLiteral("deck:") + QString::number(i);
        l.counterpart = QString::fromUtf8(people[i]);
        // Ten minutes apart, newest first: card 0 came at 9:00 and card 5 at 8:10. Distinct times
        // leave no ties for anything that orders the cards by age.
        l.receivedAt = pagesNow() - 3600 - 600 * double(i);
        loops.push_back(l);
    }
    // The loops have to be in the model first, because startDeck is given nothing but the model to
    // find its cards in.
    coreState(m).setLoops(loops);
    brx::day::startDeck(m, /*oldOnly=*/false);
}

// An open mail reply from one hour before the picture's clock, so at 9:00. The id is read as
// Latin-1 and should stay plain ASCII; the title may be any UTF-8. No counterpartEmail is set, so
// a caller that needs the sender matched by address must add it.
brx::Loop card(const char* id, const char* title) {
    brx::Loop l;
    l.id = QString::fromLatin1(id);
    l.source = brx::Loop::Source::gmail;
    l.kind = brx::Loop::Kind::reply;
    l.status = brx::Loop::Status::open;
    l.title = QString::fromUtf8(title);
    l.counterpart = QStringLiteral("Dana Whitfield");
    l.receivedAt = pagesNow() - 3600;
    return l;
}

// Stand-ins for the card rows the panel places in the list: each a title on
// a card, reporting its place as the sections do.
const char* kListQml = R"(Item {
    id: root
    width: %1; height: %2
    required property PanelListAreaModel area
    property var titles
    PanelListArea {
        id: list
        width: root.width
        height: root.area.fillsHeight ? root.height : implicitHeight
        area: root.area
        Repeater {
            model: root.titles
            delegate: Rectangle {
                id: row
                required property string modelData
                required property int index
                width: parent ? parent.width : 0
                height: 56
                radius: 10
                color: Theme.cardFill
                border.color: Theme.hairline
                onYChanged: root.area.rowRectReported("card" + index, x, y, width, height)
                Component.onCompleted: root.area.rowRectReported("card" + index, x, y, width, height)
                Text {
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 28
                    text: row.modelData
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Paper.ink
                    font.pointSize: Theme.bodySize * Theme.pointScale
                }
            }
        }
    }
})";

ComponentCase listCase(const char* state, QSize size, QStringList titles,
                       std::function<void(brx::AppModel&, brx::PanelViewState&)> change,
                       std::function<brx::list::PanelListInputs(brx::AppModel&)> inputs = {},
                       const char* view = "PanelListArea") {
    return {QString::fromLatin1(view), QString::fromLatin1(state), {},
            [change = std::move(change), inputs = std::move(inputs), titles](QObject& owner) {
                // `change` has run by the time `inputs` is called, so `inputs` can read the
                // finished loops from the model. When it is empty, the area keeps the inputs it
                // was built with.
                Holder* h = world(owner, change);
                auto* area = keep(h, new brx::PanelListAreaModel(*h->model, *h->state));
                if (inputs)
                    area->setInputs(inputs(*h->model));
                return QVariantMap{{QStringLiteral("area"), QVariant::fromValue(area)},
                                   {QStringLiteral("titles"), titles}};
            },
            size, sized(kListQml, size)};
}

// Running this function makes the descriptions of the pictures and no models; a world comes into
// being when a case's own builder is called with its owner.
const GalleryCases panelPagesCases{[] {
    std::vector<ComponentCase> cases;
    cases.push_back(pagesCase("shortcuts", QSize(560, 900), [](brx::AppModel& m, brx::PanelViewState&) {
        listState(m).setShortcutsOpen(true);
    }));
    cases.push_back(pagesCase(
        "shortcuts-menu", QSize(420, 500),
        [](brx::AppModel& m, brx::PanelViewState&) {
            // Turns the preference back on after world() cleared it. The panel state's own
            // glassSea is left as it was.
            coreState(m).mutatePrefs([](brx::Preferences& p) { p.glassSea = true; });
            listState(m).setShortcutsOpen(true);
        },
        true));
    cases.push_back(pagesCase("history", QSize(420, 200), [](brx::AppModel& m, brx::PanelViewState&) {
        listState(m).setHistoryOpen(true);
    }));
    // The deck walk: the first card sent (being sent now), the second in
    // front, four up next.
    const auto deckRunning = [](brx::AppModel& m, brx::PanelViewState&) {
        // deckOverSix sets the whole list of loops and starts the run while the cards are open, so
        // the change to "sending" has to follow it.
        deckOverSix(m);
        changeLoop(m, QStringLiteral("deck:0"), [](brx::Loop& l) { l.status = brx::Loop::Status::sending; });
    };
    cases.push_back(pagesCase("deck", QSize(420, 760), deckRunning));
    cases.push_back(
        pagesCase("deck-glass", QSize(420, 760), [deckRunning](brx::AppModel& m, brx::PanelViewState& s) {
            // The look is held in two places: the preference in the model, and the panel state's
            // flag that pagesCase passes to the QML. Both are set so that the models and the drawn
            // surroundings agree.
            coreState(m).mutatePrefs([](brx::Preferences& p) { p.glassSea = true; });
            s.glassSea = true;
            deckRunning(m, s);
        }));
    // The run over: four done, two skipped, nine minutes in.
    cases.push_back(pagesCase("deck-finished", QSize(420, 220), [](brx::AppModel& m, brx::PanelViewState&) {
        // The deck starts while the clock still stands at 10:00, which is the start the elapsed
        // time is counted from.
        deckOverSix(m);
        brx::day::skipDeckCard(m);
        brx::day::skipDeckCard(m);
        // Starts at 2 because cards 0 and 1 are the two just skipped. Cards 2 to 5 are the four
        // done, which leaves none of the six to walk through.
        for (int i = 2; i < 6; ++i)
            changeLoop(m, QStringLiteral("deck:") + QString::number(i),
                       [](brx::Loop& l) { l.status = brx::Loop::Status::done; });
        // 9 * 60 + 20 is 560 seconds, nine full minutes and a bit. The clock moves last; moved
        // before the deck was started, it would leave no time between start and end.
        coreState(m).exactNow = pagesNow() + 9 * 60 + 20;
    }));
    // The open meeting's work, with the day's plan shown.
    cases.push_back(pagesCase(
        "meeting-work", QSize(420, 640),
        [](brx::AppModel& m, brx::PanelViewState&) {
            // The meeting starts at 10:30, half an hour ahead of the clock. Its id must be the one
            // given to setOpenMeetingID below, since the id is the link between the open page and
            // the meeting.
            coreState(m).setMeetings({galleryDayMeeting("pg:m1", "Pricing review", pagesNow() + 1800, 45,
                                                        {"priya@acme.example", "tomas@ortega.example"})});
            dayState(m).setOpenMeetingID(QStringLiteral("pg:m1"));
        },
        false, true));

    cases.push_back(listCase("tray-toast", QSize(420, 600),
                             {QStringLiteral("Budget for the <b>spring</b> launch"),
                              QStringLiteral("Signed contract for the Zürich office"),
                              QStringLiteral("Can you look at the Q3 numbers?"),
                              QStringLiteral("Hiring plan for the design team"),
                              QStringLiteral("Lunch on Thursday?"), QStringLiteral("Invoice 2291 is overdue"),
                              QStringLiteral("Board deck, second draft"), QStringLiteral("Offsite venue options"),
                              QStringLiteral("Travel for the customer visit"), QStringLiteral("Quarterly review")},
                             [](brx::AppModel& m, brx::PanelViewState&) {
                                 // Stamped with the picture's clock, so the toast is brand new to
                                 // the model whatever the real time is. The markup in the text, as
                                 // in the first row's title, is there to be seen as plain
                                 // characters.
                                 brx::Toast toast = brx::Toast::plain(QStringLiteral("Done · <i>Budget</i>"), pagesNow());
                                 // The loop to restore is made just for the toast; this picture
                                 // puts no loops in the model.
                                 toast.undo = brx::Box<brx::Loop>(card("gmail:1", "Budget for the spring launch"));
                                 coreState(m).setToast(toast);
                             }));
    cases.push_back(listCase(
        "two-panes-meeting", QSize(420, 320),
        {QStringLiteral("Budget for the spring launch"), QStringLiteral("Signed contract")},
        [](brx::AppModel& m, brx::PanelViewState& s) {
            s.inWindow = true;
            s.twoPanes = true;
            brx::Meeting meeting;
            meeting.id = QStringLiteral("m1");
            meeting.title = QStringLiteral("Quarterly planning <b>with</b> finance");
            // Ten minutes ahead of the clock, so 10:10 to 11:10.
            meeting.start = pagesNow() + 600;
            meeting.end = meeting.start + 3600;
            meeting.joinURL = brx::Url(QStringLiteral("https://meet.example.com/qpf-2291"));
            brx::Meeting::Attendee dana;
            dana.name = QStringLiteral("Dana Whitfield");
            dana.email = QStringLiteral("dana@finance.example");
            meeting.attendees = {dana};
            coreState(m).setMeetings({meeting});
            // What the user owes the meeting's people shows under its title.
            brx::Loop owed = card("gmail:owed", "Budget for the spring launch");
            // The address ties the card to the meeting's attendee. It is copied from `dana` so
            // that the two cannot drift apart.
            owed.counterpartEmail = dana.email;
            coreState(m).setLoops({owed});
        }));

    // The tray's list scrolled to a card past the fold (unfolded, the card
    // before it on top, the top edge faded), with a toast that offers a
    // next step and Undo.
    QStringList frameTitles;
    // This one list feeds both the rows and the loops below, which keeps their number and order
    // the same.
    for (const char* title : {"Budget for the spring launch", "Signed contract for the Zürich office",
                              "Can you look at the Q3 numbers?", "Hiring plan for the design team",
                              "Lunch on Thursday?", "Invoice 2291 is overdue", "Board deck, second draft",
                              "Offsite venue options", "Travel for the customer visit", "Quarterly review",
                              "Renewal terms from Northwind", "Team photos from the offsite"})
        frameTitles << QString::fromUtf8(title);
    cases.push_back(listCase(
        "scrolled-with-toast", QSize(420, 600), frameTitles,
        [frameTitles](brx::AppModel& m, brx::PanelViewState&) {
            std::vector<brx::Loop> loops;
            for (qsizetype i = 0; i < frameTitles.size(); ++i) {
                brx::Loop l = card("", "");
                // The same "card" plus index that the rows report in kListQml. This is how the
                // focused loop finds the place of its row; with other ids the list would have no
                // place to scroll to.
                l.id = QStringLiteral("card") + QString::number(i);
                l.title = frameTitles[i];
                // One minute older per row, from 9:00 for card0 to 8:49 for card11, so the order
                // by age, newest first, matches the order of the rows.
                l.receivedAt = pagesNow() - 3600 - 60 * double(i);
                loops.push_back(l);
            }
            coreState(m).setLoops(loops);
            // The tenth of twelve rows, "Quarterly review", far enough down that the list has to
            // scroll to show it.
            coreState(m).setFocusedLoopID(QStringLiteral("card9"));
            brx::Toast toast = brx::Toast::plain(QStringLiteral("Stopped waiting on “Invoice 2291”"), pagesNow());
            // Index 5 is "Invoice 2291 is overdue", the card the toast's text speaks of.
            // Reordering the titles would break that match.
            toast.undo = brx::Box<brx::Loop>(loops[5]);
            toast.offer = brx::ToastOffer::stopWaitingLike(QStringLiteral("Invoice"),
                                                          {QStringLiteral("a"), QStringLiteral("b")});
            coreState(m).setToast(toast);
        },
        [](brx::AppModel& m) {
            // Read from the model and not from the titles, so the cards the area is told of are
            // the ones just set, with their ids.
            brx::list::PanelListInputs inputs;
            inputs.needsYou = listLoops(m);
            return inputs;
        },
        "PanelListFrame"));

    // Built by hand because the note has its own model and root item, which neither helper offers.
    // The size is given twice, for the picture and for sized(), and the two must agree: 420 by 70
    // gives a root of 388 by 38 and a note 372 wide.
    cases.push_back({QStringLiteral("UpdatedNote"),
                     QStringLiteral("shown"),
                     {},
                     [](QObject& owner) {
                         Holder* h = world(owner, [](brx::AppModel& m, brx::PanelViewState&) {
                             sourcesState(m).brenvixServer.base =
                                 brx::Url(QStringLiteral("https://api.brenvix.app"));
                             // The server's address and the version are in place before the note's
                             // model is built, so it starts from the state it is to show.
                             listState(m).setJustUpdatedTo(QStringLiteral("2.14.0"));
                         });
                         auto* note = keep(h, new brx::UpdatedNoteModel(*h->model));
                         return QVariantMap{{QStringLiteral("note"), QVariant::fromValue(note)}};
                     },
                     QSize(420, 70),
                     sized(R"(Item {
    id: root
    width: %1; height: %2
    required property UpdatedNoteModel note
    UpdatedNote { x: 8; y: 5; width: root.width - 16; note: root.note }
})",
                           QSize(420, 70))});
    return cases;
}};

} // namespace panelpagesgallery
