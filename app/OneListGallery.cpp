// The gallery's pictures of the one-list window's chrome: the sidebar of
// places wide and compact, the source chips with every source, with Slack
// chosen and with only "Set up" chips, and the way back to Today as a
// circle and as a labelled pill.

#include "app/KitGallery.h"
#include "model/AppModel.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "state/Preferences.h"
#include "windows/OneListViews.h"
#include "windows/pages/PageBlocks.h"

#include <QDateTime>
#include <functional>
#include <memory>
#include <vector>

namespace onelistgallery {

// Owns the model and, before it, the views made over it.
class Holder final : public QObject {
  public:
    // The model exists before this body runs, through the initialiser on its declaration. Clock
    // and preferences are set here, so loops and views added later start from a settled state.
    Holder(QObject* parent) : QObject(parent) {
        // With no time zone given this is local time: the clock reads 10:00 wherever the gallery
        // runs, though the timestamp made from it differs between zones.
        const QDateTime morning(QDate(2026, 6, 10), QTime(10, 0));
        const brx::Timestamp now = brx::Timestamp::fromUnixSeconds(double(morning.toSecsSinceEpoch()));
        // All three clocks get the same moment, so times worked out from any of them agree. `add`
        // reads `exactNow`, so this has to come before the list is filled.
        coreState(*model).exactNow = now;
        coreState(*model).setShownNow(now);
        coreState(*model).setNowMinute(now);
        coreState(*model).mutatePrefs([](brx::Preferences& p) {
            p.demoMode = false;
            p.glassSea = true;
            p.oneList = true;
        });
    }
    // The views refer to the model, so they must go first. Left to itself, C++ would destroy the
    // `model` member before the `QObject` base deletes the children, and the views would be left
    // over a dead model.
    ~Holder() override {
        // A copy, because each child takes itself out of its parent's list as it is deleted, which
        // would change the list during the loop.
        const auto kids = children();
        qDeleteAll(kids);
        model.reset();
    }
    // Adds an open reply that arrived 600 seconds before the holder's clock, so at 09:50 for a
    // clock of 10:00. Counterpart, rank and age are the same for each loop; only id, source and
    // title differ. The title is read as UTF-8, the id as Latin-1.
    void add(const char* id, brx::Loop::Source source, const char* title) {
        brx::Loop loop;
        loop.id = QString::fromLatin1(id);
        loop.source = source;
        loop.kind = brx::Loop::Kind::reply;
        loop.status = brx::Loop::Status::open;
        loop.title = QString::fromUtf8(title);
        loop.counterpart = QStringLiteral("Ines Calloway");
        loop.rank = 0.5;
        loop.receivedAt = coreState(*model).exactNow - 600;
        addLoop(*model, loop);
    }
    // A morning's list: mail, a meeting's notes, an agent and Slack.
    void fill() {
        add("gmail:1", brx::Loop::Source::gmail, "Can you confirm the pilot start date?");
        add("gmail:2", brx::Loop::Source::gmail, "Budget sign-off for Q3");
        // Its source is `gmail`, as for the two above; only the id marks it as notes.
        add("gmail:notes-3", brx::Loop::Source::gmail, "Send the recap to the Lisbon team");
        add("claude:4", brx::Loop::Source::claudeCode, "Tests pass; ready for review");
        add("slack:5", brx::Loop::Source::slack, "Are we still shipping Thursday?");
        add("slack:6", brx::Loop::Source::slack, "Lunch next week?");
        // Brings the list to seven loops from four sources: three from Gmail, two from Slack and
        // one each from Claude Code and Linear.
        add("linear:7", brx::Loop::Source::linear, "Checkout fails on Safari");
    }
    std::unique_ptr<brx::AppModel> model = std::make_unique<brx::AppModel>();
};

// Returns a function that builds a new holder on each run, so the wide and compact pictures share
// no model. The holder is given the owner and the view the holder, which makes the holder's
// destructor responsible for the order of deletion.
std::function<QVariantMap(QObject&)> sidebar(bool compact) {
    return [compact](QObject& owner) {
        auto* holder = new Holder(&owner);
        holder->fill();
        // Only the sidebar's pictures turn dictation on, and they do so before the view is made.
        coreState(*holder->model).mutatePrefs([](brx::Preferences& p) { p.dictation = true; });
        auto* view = new brx::windows::OneListSidebarModel(*holder->model, holder);
        return QVariantMap{{QStringLiteral("sidebar"), QVariant::fromValue(view)},
                           {QStringLiteral("compact"), compact}};
    };
}

// `all` fills the list and chooses no source, `chosen` fills it and chooses Slack, and `setUp`
// leaves the list empty.
enum class Chips { all, chosen, setUp };

std::function<QVariantMap(QObject&)> chips(Chips state) {
    return [state](QObject& owner) {
        auto* holder = new Holder(&owner);
        // With no loops added, the chips have no source in use to show, which is the state `setUp`
        // wants.
        if (state != Chips::setUp)
            holder->fill();
        // The choice comes after the filling, when the list already has two Slack loops, and
        // before the view is made.
        if (state == Chips::chosen) listState(*holder->model).setListSource(brx::ListSource::slack);
        auto* view = new brx::windows::SourceChipsModel(*holder->model, holder);
        return QVariantMap{{QStringLiteral("chips"), QVariant::fromValue(view)}};
    };
}

// Needs only the look, so the list stays empty. The map has no "compact" entry; `backOf` adds it.
QVariantMap back(QObject& owner) {
    auto* holder = new Holder(&owner);
    auto* look = new brx::windows::PageLookView(*holder->model, holder);
    return {{QStringLiteral("look"), QVariant::fromValue(look)}};
}

// The aliases pass the case's values straight to the bar, and the root's width follows `compact`:
// 60 when compact, 212 when wide. The backing colour follows `Paper.dark`, so the bar has a
// sky-like ground in both themes.
const char* const kSidebarQml = R"(Rectangle {
    id: root
    property alias sidebar: bar.sidebar
    property alias compact: bar.compact
    width: bar.compact ? 60 : 212
    height: 560
    color: Paper.dark ? "#2a4a66" : "#a8cce9"
    OneListSidebar { id: bar; anchors.fill: parent }
})";

// The row is 404 wide at x 8, which leaves 8 on each side of the 420. Change one of these numbers
// and the margins become uneven.
const char* const kChipsQml = R"(Rectangle {
    property alias chips: row.chips
    width: 420; height: 48
    color: Paper.dark ? "#2a4a66" : "#a8cce9"
    SourceChips { id: row; x: 8; y: 10; width: 404 }
})";

// Here the root has properties of its own and binds them down to the button, where the two sources
// above use aliases.
const char* const kBackQml = R"(Rectangle {
    id: root
    property var look
    property bool compact
    width: 120; height: 54
    color: Paper.dark ? "#2a4a66" : "#a8cce9"
    BackToToday { x: 12; y: 10; look: root.look; compact: root.compact }
})";

const GalleryCases kCases{[] {
    // Wraps `back` so that one function serves both shapes. The inner lambda copies `compact`,
    // since it runs after this call has returned.
    const auto backOf = [](bool compact) {
        return [compact](QObject& o) {
            QVariantMap m = back(o);
            // True gives the "circle" picture and false the "label" one.
            m.insert(QStringLiteral("compact"), compact);
            return m;
        };
    };
    // States of one view share the same QML and differ only in the function that makes their
    // values. The size is left empty because each source sets its own width and height.
    return std::vector<ComponentCase>{
        {QStringLiteral("OneListSidebar"), QStringLiteral("wide"), {}, sidebar(false), {}, galleryQml(kSidebarQml)},
        {QStringLiteral("OneListSidebar"), QStringLiteral("compact"), {}, sidebar(true), {}, galleryQml(kSidebarQml)},
        {QStringLiteral("SourceChips"), QStringLiteral("all"), {}, chips(Chips::all), {}, galleryQml(kChipsQml)},
        {QStringLiteral("SourceChips"), QStringLiteral("chosen"), {}, chips(Chips::chosen), {}, galleryQml(kChipsQml)},
        {QStringLiteral("SourceChips"), QStringLiteral("setUp"), {}, chips(Chips::setUp), {}, galleryQml(kChipsQml)},
        {QStringLiteral("BackToToday"), QStringLiteral("circle"), {}, backOf(true), {}, galleryQml(kBackQml)},
        {QStringLiteral("BackToToday"), QStringLiteral("label"), {}, backOf(false), {}, galleryQml(kBackQml)},
    };
}};

} // namespace onelistgallery
