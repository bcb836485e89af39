/*
 * Carries out the command of a chosen palette row. runPaletteCommand first turns away commands
 * that may not run while the saved data is closed, then visits the command with Runner, which has
 * a call operator for each command type. An answer of true leaves the caller nothing to do; false
 * leaves it a window to open, which windowAfterRun names. Rewrites, waits and plans run as tasks
 * and stay listed in PaletteWorkUnderWay until they end, so an equal command can be told from a
 * new one. Links from a meeting or a found item pass paletteMayOpen before they reach an opener.
 */
#include "capture/PaletteRun.h"
#include "data/TrackUsage.h"

#include "ai/WritingMemoryActions.h"
#include "capture/AddOwed.h"
#include "capture/PersonReminders.h"
#include "data/DataSharing.h"
#include "data/Focus.h"
#include "day/PlacePlan.h"
#include "day/WindDown.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "google/EventTimes.h"
#include "google/GoogleConnect.h"
#include "meetings/OpenMeeting.h"
#include "model/LocalData.h"
#include "model/Activity.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/LoopChanges.h"
#include "model/MeetingCall.h"
#include "model/ModelLife.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/ShowHome.h"
#include "model/TickGate.h"
#include "model/Toast.h"
#include "model/records/Book.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"
#include "model/records/ProductHome.h"
#include "people/FindPeople.h"
#include "people/OpenPerson.h"
#include "platform/Clipboard.h"
#include "platform/LinkOpener.h"
#include "sending/RestForTomorrow.h"
#include "sending/RewriteDraft.h"
#include "triage/LookBack.h"
#include "triage/StartWait.h"
#include "ui/ShowMainWindow.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

Q_LOGGING_CATEGORY(lcPaletteRun, "brenvix.palette")

namespace brx::capture {

namespace {

// The waits and plans started from a palette that have not ended yet, kept
// with the model they run on (and gone with it).
class PaletteWorkUnderWay : public QObject {
  public:
    using QObject::QObject;
    std::vector<PaletteItem::Command> running;

    static PaletteWorkUnderWay& of(AppModel& model) {
        auto* found =
            modelObject(model)->findChild<PaletteWorkUnderWay*>(QString(), Qt::FindDirectChildrenOnly);
        return found ? *found : *new PaletteWorkUnderWay(modelObject(model));
    }
    // Takes the command on; false when an equal one is still running.
    bool start(const PaletteItem::Command& command) {
        // Commands of different types are never equal, so a running wait does not hold up a plan;
        // only the same type with equal contents is turned away.
        if (std::ranges::find(running, command) != running.end()) return false;
        running.push_back(command);
        return true;
    }
    void end(const PaletteItem::Command& command) {
        // A command that is not listed is passed over, so ending one twice does no harm.
        if (auto at = std::ranges::find(running, command); at != running.end()) running.erase(at);
    }
};

// Runs `work` and then lets go of its command, when the model is still there.
QCoro::Task<> whileUnderWay(ModelPointer model, PaletteItem::Command command, QCoro::Task<> work) {
    // The model may go away during this wait, which is why it is held by a ModelPointer and tested
    // again before the list is touched.
    co_await std::move(work);
    if (model) PaletteWorkUnderWay::of(*model).end(command);
}

QCoro::Task<> waitThenSay(ModelPointer model, triage::WaitFor wait) {
    // The model needs no test here: the task runs up to its first wait as soon as it is made,
    // while the caller still holds the model. After the wait it does need one.
    const QString sentence = co_await triage::startWait(*model, std::move(wait));
    if (model) coreState(*model).setToast(Toast::plain(sentence, coreState(*model).exactNow));
}

void openPaletteLink(AppModel& model, const Url& url, bool stepPage) {
    // The test stands before both ways of opening, so neither can be reached with a refused
    // address. The log line leaves the address out.
    if (!paletteMayOpen(url)) {
        qCWarning(lcPaletteRun) << "Brenvix: the palette does not open links of this kind";
        return;
    }
    // Found links go to the step page of the agents' state; a meeting's join link goes to the
    // platform's link opener.
    if (stepPage)
        (void)agentsState(model).openStepPage(url);
    else
        (void)openLink(url);
}

// One overload for each command type, picked by std::visit. A new command type without an overload
// here does not compile. True also covers commands that found nothing to act on, such as a meeting
// that is gone, so no window opens for them.
struct Runner {
    AppModel& model;

    bool operator()(const palette::Focus& c) const {
        list::focusLoop(model, c.id);
        return true;
    }
    bool operator()(const palette::BringBack& c) const {
        // Bringing an item back while the plan is still due sets the same mark as StartDay, but
        // records no usage.
        if (isPlanDue(model)) markPlanStarted(model);
        list::unsnoozeLoop(model, c.id);
        coreState(model).setFocusedLoopID(c.id);
        return true;
    }
    bool operator()(const palette::EditDraft& c) const {
        list::focusLoop(model, c.id);
        coreState(model).setEditingLoopID(c.id);
        return true;
    }
    bool operator()(const palette::Rewrite& c) const {
        // One rewrite of an item's draft at a time.
        if (listState(model).rewritingLoopID() == c.id) return true;
        // The test above drops any further rewrite of the same item, even with another
        // instruction; under drops only an equal command. The lambda may capture by reference
        // because under calls it before returning.
        under(c, [&] { return sending::rewriteDraft(model, c.id, c.instruction); }, "palette rewrite");
        return true;
    }
    bool operator()(const palette::Join& c) const {
        // The command carries only the id, so the meeting is looked up when the command runs. It
        // may have left the list, lost its link or no longer be joinable since the row was made;
        // then nothing opens.
        const std::vector<Meeting>& meetings = coreState(model).meetings();
        const auto meeting = std::ranges::find_if(meetings, [&](const Meeting& m) { return m.id == c.id; });
        if (meeting != meetings.end() && meeting->joinURL && mayJoinCall(model, *meeting))
            openPaletteLink(model, *meeting->joinURL, false);
        return true;
    }
    bool operator()(const palette::OpenPerson& c) const {
        if (const std::optional<Person> person = people::personForKey(model, c.key)) brx::openPerson(model, *person);
        return true;
    }
    bool operator()(const palette::SetUp& c) const {
        // Set before any of the returns below, because each false makes the caller open the
        // settings window, which should then stand at the accounts.
        listState(model).setSettingsTab(QStringLiteral("accounts"));
        if (c.sheet != SetupSheet::google) {
            listState(model).setPendingSetup(c.sheet);
            return false;
        }
        // Without an OAuth client the sign-in cannot start, so the Google sheet is left pending
        // for the settings window instead.
        if (!google::googleOAuthClient(model)) {
            listState(model).setPendingSetup(SetupSheet::google);
            return false;
        }
        // Without the agreement to data sharing no sign-in starts and no sheet is set as pending;
        // the caller just opens the settings.
        if (!data::dataSharingAgreed(model)) return false;
        handOff(google::connectGoogle(model, std::nullopt, false), "palette Google sign-in");
        return true;
    }
    bool operator()(const palette::Remember& c) const {
        (void)addOwed(model, c.owed, false);
        return true;
    }
    // False means not quietly: addReminder itself shows the toast that says when the reminder
    // comes up and offers the undo.
    bool operator()(const palette::Remind& c) const {
        (void)addReminder(model, c.reminder, false);
        return true;
    }
    bool operator()(const palette::WaitFor& c) const {
        under(
            c, [&] { return waitThenSay(ModelPointer(&model), c.wait); }, "palette wait");
        return true;
    }
    bool operator()(const palette::Plan& c) const {
        under(
            c, [&] { return day::addToCalendar(ModelPointer(&model), c.plan); }, "palette plan");
        return true;
    }
    bool operator()(const palette::Teach& c) const {
        (void)ai::teachWritingRule(model, c.rule);
        return true;
    }
    bool operator()(const palette::OpenMeeting& c) const {
        meetings::openMeeting(model, c.id);
        return true;
    }
    bool operator()(const palette::OpenUpcoming& c) const {
        listState(model).setPeopleOpen(false);
        // The id is set before the home and the window are shown, so it is already there when they
        // appear.
        listState(model).setUpcomingToOpen(c.id);
        showHome(model, ProductHome::meetings);
        showMainWindow();
        return true;
    }
    bool operator()(const palette::ShowInRewind& c) const {
        const std::vector<Activity>& log = listState(model).activity();
        const auto entry = std::ranges::find_if(log, [&](const Activity& a) { return a.id == c.id; });
        // The log may have dropped the entry since the row was made; the palette and the pages
        // then stay as they are.
        if (entry == log.end()) return true;
        const Calendar calendar = Calendar::current();
        const Timestamp at = entry->at;
        std::optional<Book::Page> page;
        // Days are compared, not hours: at 0:10 an entry from 23:50 is only 20 minutes old but has
        // another day number, so it opens on its own day's page and not on today's.
        if (calendar.dayNumber(at) == calendar.dayNumber(coreState(model).exactNow))
            page = Book::Page::of(Book::Page::Kind::today);
        else if (const std::optional<Timestamp> start = startOfDayAfter(at, 0, calendar))
            page = Book::Page::onDay(*start);
        // The palette and an open person are closed first, then the history opens and is turned to
        // the page. The page is still empty when no start of the day was found.
        listState(model).setPaletteOpen(false);
        listState(model).setPersonOpen(std::nullopt);
        listState(model).setHistoryOpen(true);
        listState(model).setBookTurnedTo(page);
        return true;
    }
    bool operator()(const palette::CopySaid& c) const {
        copyTextToClipboard(c.text);
        coreState(model).setToast(Toast::plain(QStringLiteral("Copied"), coreState(model).exactNow));
        return true;
    }
    bool operator()(const palette::OpenLink& c) const {
        openPaletteLink(model, c.url, true);
        return true;
    }
    bool operator()(const palette::StartDay&) const {
        markPlanStarted(model);
        data::trackUsage(model, QStringLiteral("day_started"), {{QStringLiteral("via"), QStringLiteral("palette")}});
        return true;
    }
    bool operator()(const palette::WindDown&) const {
        sending::toggleWindDown(model);
        return true;
    }
    bool operator()(const palette::LeaveForTomorrow&) const {
        sending::leaveForTomorrow(model);
        return true;
    }
    bool operator()(const palette::BackToToday&) const {
        // Runs the same call as WindDown; the two commands differ in type only.
        sending::toggleWindDown(model);
        return true;
    }
    // Nothing to run: windowAfterRun turns this false into "settings", and the one of OpenWindow
    // into "main".
    bool operator()(const palette::OpenSettings&) const { return false; }
    bool operator()(const palette::OpenWindow&) const { return false; }
    bool operator()(const palette::ShowHistory&) const {
        listState(model).setHistoryOpen(true);
        return true;
    }
    bool operator()(const palette::ShowPeople&) const {
        // The history and an open person are closed before the people list opens.
        listState(model).setHistoryOpen(false);
        if (listState(model).personOpen()) brx::closePerson(model);
        listState(model).setPeopleOpen(true);
        return true;
    }
    bool operator()(const palette::LookBack&) const {
        handOff(google::lookBack(model, 7), "palette look back");
        return true;
    }

    // Starts the work of `command` unless an equal command is still running
    // (a task starts as soon as it is made: it is made only then).
    void under(PaletteItem::Command command, const std::function<QCoro::Task<>()>& work, const char* name) const {
        // The command is listed before work() makes the task. Work that ends without waiting calls
        // end within the handOff line, and has to find its entry there.
        if (!PaletteWorkUnderWay::of(model).start(command)) {
            qCInfo(lcPaletteRun) << "Brenvix: the same" << name << "is still running";
            return;
        }
        // Moving the command takes nothing from the work, which reads the caller's own command and
        // not this copy.
        handOff(whileUnderWay(ModelPointer(&model), std::move(command), work()), name);
    }
};

} // namespace

bool paletteMayOpen(const Url& url) {
    // Strict parsing refuses malformed text instead of repairing it, and an address without a
    // scheme counts as relative.
    const QUrl parsed(url.text, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.isRelative()) return false;
    const QString scheme = parsed.scheme().toLower();
    // An https address also has to name a host. Other schemes, such as http, file or mailto, fall
    // through to the last line and are refused there.
    if (scheme == QLatin1String("https")) return !parsed.host().isEmpty();
    return scheme == QLatin1String("brenvix");
}

bool runPaletteCommand(AppModel& model, const PaletteItem::Command& command) {
    // While the saved files wait for their key only what opens or copies
    // runs; the rest would change the list or what is saved.
    const bool onlyOpens = std::holds_alternative<palette::OpenSettings>(command) ||
                           std::holds_alternative<palette::OpenWindow>(command) ||
                           std::holds_alternative<palette::OpenLink>(command) ||
                           std::holds_alternative<palette::CopySaid>(command);
    // A refusal answers true, as if the command were done, so the caller opens no window. This
    // also holds for SetUp, which would otherwise ask for the settings.
    if (!onlyOpens && refuseWhileDataClosed(model)) return true;
    return std::visit(Runner{model}, command);
}

std::optional<QString> windowAfterRun(const PaletteItem::Command& command, bool done) {
    if (done) return std::nullopt;
    // Only OpenWindow leads to the main window; a false from OpenSettings or SetUp leads to the
    // settings.
    return std::holds_alternative<palette::OpenWindow>(command) ? QStringLiteral("main") : QStringLiteral("settings");
}

} // namespace brx::capture
