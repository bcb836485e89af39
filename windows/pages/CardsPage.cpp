/*
 * Turns the model's open items, agents and activity into the Email and Agents pages. Data takes
 * three steps: inboxPageInputs or agentsPageInputs gathers the lists, or gives none when the
 * pointer to Settings should stand instead; cardsLayout makes sections, rows and the key order
 * from them; CardsPageView keeps the result and hands it to QML as maps. CardsPageView::recompute
 * runs the first two steps while tracking what they read, and a change asks for another run
 * through recomputeSoon_. Clicks and menus come back as item ids, which open and itemMenu accept
 * only while the layout's order holds them.
 */
#include "windows/pages/CardsPage.h"
#include "ui/RowMenus.h"

#include "agents/AgentsAtWork.h"
#include "card/ItemReasons.h"
#include "people/OpenPerson.h"
#include "day/BookEntries.h"

#include "day/DayClosed.h"
#include "day/DayTexts.h"
#include "day/GamePlan.h"
#include "foundation/Observation.h"
#include "foundation/Timestamp.h"
#include "list/NextSteps.h"
#include "model/Activity.h"
#include "model/AgentsState.h"
#include "model/CardNames.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopAsk.h"
#include "model/LoopEnums.h"
#include "model/LoopProperties.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/ModelToasts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/AgentWork.h"
#include "model/records/Moment.h"
#include "model/records/MorningLead.h"
#include "model/records/Person.h"
#include "model/records/ShortLabels.h"
#include "ui/Symbols.h"
#include "windows/pages/PageBlocks.h"
#include "windows/pages/ProductHomes.h"

#include <QUrl>
#include <QVariantMap>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace brx::windows {

namespace {

// Seven days of 86400 seconds. An entry exactly this old still counts, since recentOf drops only
// what is strictly older.
constexpr double kWeekSeconds = 604800;
constexpr std::size_t kRecentLimit = 8;

// The last week's entries of the sources `from`, newest first, at most eight.
std::vector<Activity> recentOf(const std::vector<Activity>& log, Timestamp now,
                               const std::function<bool(LoopSource)>& from) {
    std::vector<Activity> recent;
    for (const Activity& a : log)
        if (from(a.source) && !(a.at < now - kWeekSeconds))
            recent.push_back(a);
    // Stable, so entries with the same time keep the log's order. The cut to the limit has to come
    // after the sort, or it would drop entries by their place in the log and not by age.
    std::stable_sort(recent.begin(), recent.end(), [](const Activity& a, const Activity& b) { return b.at < a.at; });
    if (recent.size() > kRecentLimit)
        recent.resize(kRecentLimit);
    return recent;
}

// The row as QML reads it. Whether it opens follows from the id alone, so a row without one (an
// agent at work, a sample) is marked as not opening. The glyph is sent even when there is a logo;
// without a logo its name is empty and the ink flag false.
QVariantMap cardsRowMap(const PageRowData& row) {
    return {{QStringLiteral("id"), row.id},
            {QStringLiteral("opens"), !row.id.isEmpty()},
            {QStringLiteral("logo"), row.logo ? row.logo->asset : QString()},
            {QStringLiteral("logoInk"), row.logo && row.logo->ink},
            {QStringLiteral("glyph"), symbolGlyph(row.symbol)},
            {QStringLiteral("name"), row.name},
            {QStringLiteral("place"), row.place},
            {QStringLiteral("line"), row.line},
            {QStringLiteral("reason"), row.reason},
            {QStringLiteral("stance"), row.stance},
            {QStringLiteral("stanceCommits"), row.stanceCommits},
            {QStringLiteral("age"), row.age},
            {QStringLiteral("selected"), row.selected},
            {QStringLiteral("toolTip"), row.toolTip}};
}

// Leaves the id empty, so a sample opens nothing. The logo and the age are read as Latin-1 and the
// other texts as UTF-8, so keep those two to plain ASCII.
PageRowData sampleRow(const char* logo, bool ink, const char* name, const char* place, const char* line,
                      const char* reason, const char* age) {
    PageRowData row;
    row.logo = LogoAsset{QString::fromLatin1(logo), ink};
    row.symbol = QStringLiteral("circle");
    row.name = QString::fromUtf8(name);
    row.place = QString::fromUtf8(place);
    row.line = QString::fromUtf8(line);
    row.reason = QString::fromUtf8(reason);
    row.age = QString::fromLatin1(age);
    return row;
}

} // namespace

QString gmailWebAddress() { return QStringLiteral("https://mail.google.com/mail/u/0/"); }

// The fields are filled by position, and four of them are strings, so a swapped pair would still
// compile: keep the order of AtWorkRow (source, name, place, line, length).
std::vector<AtWorkRow> atWorkRows(const std::vector<AgentWork>& agents, Timestamp now) {
    std::vector<AtWorkRow> rows;
    for (const AgentWork& work : agents)
        rows.push_back({work.source, sourceDisplayName(work.source), QStringLiteral("in ") + work.project,
                        QStringLiteral("Working"), elapsedText(work.since, now)});
    return rows;
}

std::optional<std::size_t> canWaitStart(const std::vector<Loop>& items, const std::function<bool(const Loop&)>& leads,
                                        std::size_t limit) {
    if (items.size() <= limit)
        return std::nullopt;
    // Walks back from the end to the last item that leads. The decrement sits in the condition, so
    // the unsigned index reaches 0 in the body and the loop ends without using a wrapped value.
    for (std::size_t i = items.size(); i-- > 0;) {
        if (!leads(items[i]))
            continue;
        // With 12 items and the last leading one at index 9, two follow and the cut is 10; with it
        // at index 10 only one follows, and the list stays whole.
        if (items.size() - (i + 1) < 2)
            return std::nullopt;
        return i + 1;
    }
    // No item leads, so there is nothing to cut after and the whole list stays together.
    return std::nullopt;
}

std::pair<QString, QString> matterCountTexts(std::size_t count, std::size_t canWaitCount) {
    return {day::mattersToday(count), QString::number(canWaitCount) + QStringLiteral(" can wait")};
}

// Adds the sections in a fixed order: agents at work, the items, those that can wait, the waits,
// recent activity. The main section is added even without rows, to carry its heading or the empty
// text; the others are added only when they have something to show. rowsOf appends to the key
// order as it runs, so its calls must stay in the order the sections are drawn, or the keyboard
// would walk the rows differently from how they stand.
CardsLayout cardsLayout(const CardsPageInputs& in, bool oneList, const QString& picked, const ItemRow& itemRow) {
    CardsLayout out;
    const auto rowsOf = [&](const std::vector<Loop>& loops) {
        std::vector<PageRowData> rows;
        for (const Loop& loop : loops) {
            // itemRow gives the look of the row. The id, the selection and the tooltip are set
            // here whatever it returned, and the second line is replaced only when the page has
            // its own.
            PageRowData row = itemRow(loop);
            row.id = loop.id;
            if (in.line)
                row.line = in.line(loop);
            row.selected = !picked.isEmpty() && picked == loop.id;
            row.toolTip = CardsPageView::openToolTip();
            rows.push_back(std::move(row));
            out.order.append(loop.id);
        }
        return rows;
    };

    if (!in.working.empty()) {
        CardsSection working{QStringLiteral("Working now"), 4, {}, {}};
        // These rows get neither an id nor a place in the key order, so they can be read but not
        // picked or opened.
        for (const AtWorkRow& agent : in.working) {
            PageRowData row;
            row.logo = logoAsset(agent.source);
            row.symbol = QStringLiteral("circle");
            row.name = agent.name;
            row.place = agent.place;
            row.line = agent.line;
            row.age = agent.length;
            row.toolTip = QStringLiteral("Its card shows on Today when it needs you or finishes");
            working.rows.push_back(std::move(row));
        }
        out.sections.push_back(std::move(working));
    }

    CardsSection main;
    // The small space is for the section that begins the page, the larger one for a section below
    // another.
    main.topSpace = in.working.empty() ? 4 : 18;
    // With a tail that can wait, the heading is the count of the items before it: 8 items and 4
    // that can wait read "8 matter today" here and "4 can wait" below. Without a tail, "Sent to
    // Today" is left out in two cases: when the main section stands alone and the look is not the
    // one list, and when there are no items but agents are at work.
    if (!in.canWait.empty())
        main.heading = matterCountTexts(in.loops.size(), in.canWait.size()).first;
    else if (!((in.working.empty() && in.waiting.empty() && in.recent.empty() && !oneList) ||
               (in.loops.empty() && !in.working.empty())))
        main.heading = QStringLiteral("Sent to Today");
    main.rows = rowsOf(in.loops);
    out.sections.push_back(std::move(main));
    // The empty text stands between the main heading and its (absent) rows.
    if (in.loops.empty() && in.working.empty() && in.empty) {
        out.emptyText = in.empty;
        // The number of sections so far, which is the main section's index plus one. No agents are
        // at work here, so it is 1 and sections() marks the section at index 0.
        out.emptyAfter = out.sections.size();
    }

    if (!in.canWait.empty())
        out.sections.push_back({matterCountTexts(in.loops.size(), in.canWait.size()).second, 18, rowsOf(in.canWait), {}});
    if (!in.waiting.empty())
        out.sections.push_back({QStringLiteral("Waiting on"), 18, rowsOf(in.waiting), {}});
    if (!in.recent.empty())
        out.sections.push_back({QStringLiteral("Recent"), 18, {}, in.recent});
    return out;
}

// Takes the Gmail items in the order needsYou gives them. That order matters, because the part
// that can wait is cut off by position.
std::optional<CardsPageInputs> inboxPageInputs(AppModel& model) {
    const auto gmail = [](const Loop& l) { return l.source == LoopSource::gmail; };
    std::vector<Loop> needs;
    for (const Loop& l : needsYou(model))
        if (gmail(l))
            needs.push_back(l);
    if (sourcesState(model).googleAccounts().empty() && needs.empty()) return std::nullopt;

    CardsPageInputs in;
    in.title = QStringLiteral("Email");
    const auto leads = [&model](const Loop& l) { return day::leadsTheMorning(model, l); };
    if (const std::optional<std::size_t> cut = canWaitStart(needs, leads)) {
        // The tail is copied before the resize drops it. With 12 items and a cut at 8, items 8 to
        // 11 go to canWait and items 0 to 7 stay as the main list.
        in.canWait.assign(needs.begin() + std::ptrdiff_t(*cut), needs.end());
        needs.resize(*cut);
    }
    in.loops = std::move(needs);
    in.line = [](const Loop& l) { return askLine(l); };
    in.empty = QStringLiteral("No email needs you right now.");
    in.settingsTab = QStringLiteral("accounts");
    for (const Loop& l : list::followUpsNeedingYou(model))
        if (gmail(l))
            in.waiting.push_back(l);
    // Only the Email page sets this title; the Agents page leaves it empty and so has no main
    // button.
    in.primaryTitle = QStringLiteral("Open Gmail");
    in.recent = recentOf(listState(model).activity(), coreState(model).exactNow,
                         [](LoopSource s) { return s == LoopSource::gmail; });
    return in;
}

// One non-empty list out of three is enough to count as set up: agents set up, agents outdated, or
// agents heard from. The tail that can wait, the waits and the main button are left empty, so this
// page has at most agents at work, items and recent activity.
std::optional<CardsPageInputs> agentsPageInputs(AppModel& model) {
    std::vector<Loop> cards = list::agentCardsNow(model);
    const bool setUp = !agentsState(model).agentsSetUp().empty() ||
                       !agentsState(model).agentsOutdated().empty() ||
                       !coreState(model).prefs().agentsHeardFrom.empty();
    if (!setUp && cards.empty())
        return std::nullopt;
    CardsPageInputs in;
    in.title = QStringLiteral("Agents");
    const std::vector<AgentWork> working = agents::agentsAtWork(model);
    // The same condition under which cardsLayout shows the text: neither items nor agents at work.
    if (cards.empty() && working.empty())
        in.empty = QStringLiteral("No agents at work right now. When one needs you, it shows here and on Today.");
    in.loops = std::move(cards);
    in.line = [](const Loop& l) { return l.title; };
    in.settingsTab = QStringLiteral("agents");
    in.working = atWorkRows(working, coreState(model).exactNow);
    in.recent = recentOf(listState(model).activity(), coreState(model).exactNow, isCodingAgent);
    return in;
}

// A home other than Agents gets the email samples.
std::vector<PageRowData> pointerSampleRows(ProductHome home) {
    if (home == ProductHome::agents)
        return {sampleRow("LogoClaudeCode", false, "Claude Code", "in api",
                          "Wants to run the tests for the sign-in bug Ines found", "Needs your OK", "4m"),
                sampleRow("LogoCodex", true, "Codex", "in web", "Drafted the onboarding checklist for Odile",
                          "Waiting for your next step", "1h")};
    return {sampleRow("LogoGmail", false, "Ines Calloway", "", "Can you confirm the pilot start date?", "", "18h"),
            sampleRow("LogoGmail", false, "Arlo Finch", "", "Are we still shipping Thursday?", "", "40m")};
}

CardsPageView::CardsPageView(AppModel& model, ProductHome home, QObject* parent)
    : QObject(parent), model_(model), home_(home), look_(new PageLookView(model, this)),
      recentEntries_(new day::BookEntriesModel(model, this)) {
    // This function and the one for opening a person hold the model by reference, as the view
    // itself does, so the model must outlive the view.
    openLink = [&model](const QString& address) { openWebLink(model)(QUrl(address)); };
    recentEntries_->setOpenPerson([&model](const Person& person) { brx::openPerson(model, person); });
    // Has to come last, since it fills recentEntries_ and emits changed.
    recompute();
}

CardsPageView::~CardsPageView() = default;

// Fills what the model knows about the item. The id, the second line, the selection and the
// tooltip are left to cardsLayout; a missing place, reason or stance becomes empty text, and
// without a stance the strong mark stays off.
PageRowData pageItemRow(const AppModel& model, const Loop& loop, Timestamp now) {
    PageRowData row;
    row.logo = logoAsset(loop);
    row.symbol = loop.kindSymbol();
    row.name = kindLabel(loop, shownCounterpart(loop, namesByAddress(model)));
    const list::PageLines lines = list::pageLines(model, loop);
    row.place = lines.agentWork.value_or(QString());
    row.reason = lines.reason.value_or(QString());
    if (lines.stance) {
        row.stance = lines.stance->text;
        row.stanceCommits = lines.stance->commits;
    }
    row.age = shortAgo(loop.receivedAt, now);
    return row;
}

// Builds the inputs and the layout in locals, moves them into the members and emits changed last,
// so that whoever listens reads the sections, the order and the recent entries of the same run.
void CardsPageView::recompute() {
    std::optional<CardsPageInputs> inputs;
    CardsLayout layout;
    bool oneList = false;
    // The second function only asks recomputeSoon_ for a run and does no work itself. Assigning
    // tracking_ lets go of the handler held from the run before.
    tracking_ = withTracking(
        [&] {
            // Taken before the rows are built, because the row function below reads now_ for the
            // ages; set later, the ages would be those of the run before.
            now_ = coreState(model_).exactNow;
            oneList = pageLook(model_).oneList;
            inputs = home_ == ProductHome::agents ? agentsPageInputs(model_) : inboxPageInputs(model_);
            if (inputs)
                layout = cardsLayout(*inputs, oneList, picked_, [this](const Loop& l) { return pageItemRow(model_, l, now_); });
        },
        [this] { recomputeSoon_.ask(); });
    // Without inputs the layout is still the default one, so a page that turns into the pointer
    // also loses its sections, its key order and its recent entries.
    inputs_ = std::move(inputs);
    layout_ = std::move(layout);
    oneList_ = oneList;
    // Gathered from the sections themselves, so the entries are those of the section that
    // sections() marks as recent.
    std::vector<Activity> recent;
    for (const CardsSection& section : layout_.sections)
        recent.insert(recent.end(), section.recent.begin(), section.recent.end());
    recentEntries_->setEntries(std::move(recent), true, Calendar::current());
    emit changed();
}

// Goes by the home and not by the inputs, because the pointer needs a title too and has no inputs.
QString CardsPageView::title() const {
    return home_ == ProductHome::agents ? QStringLiteral("Agents") : QStringLiteral("Email");
}

QString CardsPageView::pointerButton() const {
    return home_ == ProductHome::agents ? QStringLiteral("Set up Agents") : QStringLiteral("Connect Gmail");
}

QString CardsPageView::pointerTab() const {
    return home_ == ProductHome::agents ? QStringLiteral("agents") : QStringLiteral("accounts");
}

QString CardsPageView::pointerExplainer() const {
    return home_ == ProductHome::agents
               ? QStringLiteral("When Claude Code, Codex or Cursor needs an answer, your OK or a look at what it did, "
                                "it shows here and on Today. While one works, you see where and for how long.")
               : QStringLiteral("When an email needs your reply, it shows here and on Today with why it matters and "
                                "a draft ready. You see who you're waiting on too.");
}

QVariantList CardsPageView::sampleRows() const {
    QVariantList rows;
    for (const PageRowData& row : pointerSampleRows(home_))
        rows.append(cardsRowMap(row));
    return rows;
}

// The space above is sent as 0 for a section without a heading, whatever the layout holds, since
// it belongs to the heading.
QVariantList CardsPageView::sections() const {
    QVariantList list;
    // Goes by index because emptyAfter is counted from one: a value of 1 marks the section at
    // index 0. It is looked at only when there is an empty text.
    for (std::size_t i = 0; i < layout_.sections.size(); ++i) {
        const CardsSection& s = layout_.sections[i];
        QVariantList rows;
        for (const PageRowData& row : s.rows)
            rows.append(cardsRowMap(row));
        list.append(QVariantMap{{QStringLiteral("heading"), s.heading.value_or(QString())},
                                {QStringLiteral("hasHeading"), s.heading.has_value()},
                                {QStringLiteral("topSpace"), s.heading ? s.topSpace : 0.0},
                                {QStringLiteral("rows"), rows},
                                // The recent section draws recentEntries.
                                {QStringLiteral("recent"), !s.recent.empty()},
                                {QStringLiteral("emptyAfter"), layout_.emptyText && layout_.emptyAfter == i + 1}});
    }
    return list;
}

double CardsPageView::emptyInset() const { return oneList_ ? 12 : 0; }

double CardsPageView::emptyTop() const { return oneList_ ? 6 : 0; }

// The same id again returns early, which spares a rebuild. A new one rebuilds the layout, since
// the selection is part of each row. pickedChanged goes out before that, so a listener that needs
// the new selection in the rows must wait for changed. An id that is not on the page is kept and
// selects no row.
void CardsPageView::setPicked(const QString& id) {
    if (picked_ == id)
        return;
    picked_ = id;
    emit pickedChanged();
    recompute();
}

QString CardsPageView::settingsTitle() const {
    return oneList_ ? title() + QStringLiteral(" settings\u2026") : QStringLiteral("Settings");
}

// An id that has left the page since it was drawn does nothing. Picking comes first, so the row is
// already selected when the item is shown on Today.
void CardsPageView::open(const QString& id) {
    if (!layout_.order.contains(id))
        return;
    setPicked(id);
    showItemFromSimpleLook(model_, id);
}

// The id must be on the page and its item still in the model, because an item can go before the
// next recompute. The menu's Open keeps its own copy of the id and goes through open, which checks
// the key order again at the moment it is chosen.
QObject* CardsPageView::itemMenu(const QString& id) {
    const Loop* loop = layout_.order.contains(id) ? findLoop(model_, id) : nullptr;
    if (!loop)
        return nullptr;
    return new ItemContextMenu(model_, *loop, [this, id] { open(id); }, this);
}

// A pointer has no inputs, so its tab is taken from the home instead.
void CardsPageView::openSettingsTab() { look_->openSettingsTab(inputs_ ? inputs_->settingsTab : pointerTab()); }

// Does nothing on a pointer, on a page without a main button, or when openLink is not set.
void CardsPageView::runPrimary() {
    if (inputs_ && !inputs_->primaryTitle.isEmpty() && openLink && home_ == ProductHome::inbox)
        openLink(gmailWebAddress());
}

void CardsPageView::back() { look_->backToToday(); }

} // namespace brx::windows
