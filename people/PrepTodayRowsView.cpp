/*
 * Reads the day plan's prep rows and its started-fixes line from the model as plain values, which
 * two objects publish to QML. Both objects refresh when something they read changes or when
 * CoreState signals shownNowChanged, and they emit changed only if what the view shows is
 * different. Clicks act on the values kept from the last refresh, not on a new read.
 */
#include "people/PrepTodayRowsView.h"

#include "day/PrepToday.h"
#include "day/StartedFixes.h"
#include "foundation/Observation.h"
#include "model/CoreState.h"
#include "model/LoopEnums.h"
#include "model/LoopProperties.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "model/records/CodingAgent.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "model/records/PrepTarget.h"
#include "people/Prep.h"
#include "people/PrepStart.h"
#include <optional>
#include <vector>

namespace brx {

QString prep::prepTodayHelp(CodingAgent agent) {
    // Copying opens no agent, so it needs a text of its own.
    if (agent == CodingAgent::copy)
        return QStringLiteral("Copy a brief on this meeting (what's owed both ways, where things stand, shared "
                              "files) to paste into any agent");
    // Unlike the prep controls, "send it there" for every agent.
    return QStringLiteral("Open ") + codingAgentName(agent, QString()) +
           QStringLiteral(" with a brief on this meeting typed: it reads deeper and proposes what to do. Nothing "
                          "runs until you send it there");
}

std::vector<prep::PrepTodayRow> prep::prepTodayRows(const AppModel& model) {
    const std::optional<Meeting> now = list::meetingNow(model);
    // Asked once, so the rows of one pass all offer the same agent.
    const std::vector<CodingAgent> agents = prepAgents(model);
    std::vector<PrepTodayRow> rows;
    for (const Meeting& meeting : day::prepTodayMeetings(model)) {
        // The meeting of the moment is left out only while prep is offered for it; otherwise it
        // keeps its row here.
        if (now && now->id == meeting.id && shouldOfferPrep(model, meeting)) continue;
        PrepTodayRow row;
        row.meeting = meeting;
        row.text = day::prepRowLine(model, meeting);
        // A running prep takes the place of the button: agent stays empty, and prep() passes over
        // such a row.
        if (const std::optional<LoopSource> running = preppingIn(model, PrepTarget::forMeeting(meeting))) {
            row.prepping = QStringLiteral("Prepping in ") + sourceDisplayName(*running);
        } else if (!agents.empty()) {
            // Copying is the last agent in the list, so it comes first only when no other can be
            // reached. With Cursor and copying the button says "Prep"; with copying alone it says
            // "Copy brief".
            row.agent = agents.front();
            row.button = *row.agent == CodingAgent::copy ? QStringLiteral("Copy brief") : QStringLiteral("Prep");
            row.help = prepTodayHelp(*row.agent);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

prep::StartedFixesLineLook prep::startedFixesLineLook(const AppModel& model) {
    StartedFixesLineLook look;
    const std::optional<day::StartedFixes> fixes = day::startedFixes(model);
    if (!fixes) return look;
    look.shown = true;
    look.text = day::startedFixesText(*fixes);
    // The text shows even when no card is open, but then without a button. One open card gives
    // "Show the fix card", three give "Show those 3 fix cards, one at a time".
    const std::size_t open = day::startedFixCardIDs(model).size();
    look.button = open > 0;
    if (open == 1)
        look.help = QStringLiteral("Show the fix card");
    else if (open > 1)
        look.help = QStringLiteral("Show those ") + QString::number(open) + QStringLiteral(" fix cards, one at a time");
    return look;
}

PrepTodayRowsModel::PrepTodayRowsModel(AppModel& model, QObject* parent) : QObject(parent), model_(model) {
    // Meetings start and the meeting of the moment changes with the clock.
    connect(&coreState(model_), &CoreState::shownNowChanged, this, [this] { refreshSoon_.ask(); });
    refresh();
}

PrepTodayRowsModel::~PrepTodayRowsModel() = default;

void PrepTodayRowsModel::refresh() {
    std::vector<prep::PrepTodayRow> rows;
    tracking_ = withTracking([&] { rows = prep::prepTodayRows(model_); }, [this] { refreshSoon_.ask(); });
    // Compares what the view is given. The agent is not compared itself, but its name is part of
    // the help. A new field in rows() must be added here too, or its changes would not reach the
    // view.
    const auto same = [](const prep::PrepTodayRow& a, const prep::PrepTodayRow& b) {
        return a.meeting.id == b.meeting.id && a.text == b.text && a.prepping == b.prepping && a.button == b.button &&
               a.help == b.help;
    };
    // The form with both end iterators also gives false when the number of rows differs.
    if (std::equal(rows.begin(), rows.end(), rows_.begin(), rows_.end(), same)) {
        // The rows are replaced even when they look the same, so prep() works with the meeting and
        // agent as last read, while the view is spared a redraw.
        rows_ = std::move(rows);
        return;
    }
    rows_ = std::move(rows);
    emit changed();
}

// The id is what the view hands back to prep(); the agent stays on this side.
QVariantList PrepTodayRowsModel::rows() const {
    QVariantList out;
    for (const prep::PrepTodayRow& row : rows_)
        out << QVariantMap{{QStringLiteral("id"), row.meeting.id},
                           {QStringLiteral("text"), row.text},
                           {QStringLiteral("prepping"), row.prepping},
                           {QStringLiteral("button"), row.button},
                           {QStringLiteral("help"), row.help}};
    return out;
}

QVariantMap PrepTodayRowsModel::layout() {
    return {{QStringLiteral("rowSpacing"), 3}, {QStringLiteral("spacing"), 5}, {QStringLiteral("symbolWidth"), 14},
            {QStringLiteral("symbolSize"), 10}, {QStringLiteral("symbol"), QStringLiteral("sparkles")}};
}

void PrepTodayRowsModel::prep(const QString& meetingId) {
    for (const prep::PrepTodayRow& row : rows_) {
        // An id that is no longer among the rows, or whose row has no agent or a running prep,
        // does nothing.
        if (row.meeting.id != meetingId || !row.agent || !row.prepping.isEmpty()) continue;
        // Meeting and agent are copied out so that the start does not depend on rows_, which a
        // refresh replaces.
        const Meeting meeting = row.meeting;
        const CodingAgent agent = *row.agent;
        // The last argument marks a start from the plan's own row, which leaves the plan's start
        // alone.
        prep::startPrep(model_, PrepTarget::forMeeting(meeting), agent, true);
        return;
    }
}

StartedFixesLineModel::StartedFixesLineModel(AppModel& model, QObject* parent) : QObject(parent), model_(model) {
    connect(&coreState(model_), &CoreState::shownNowChanged, this, [this] { refreshSoon_.ask(); });
    refresh();
}

StartedFixesLineModel::~StartedFixesLineModel() = default;

void StartedFixesLineModel::refresh() {
    prep::StartedFixesLineLook look;
    tracking_ = withTracking([&] { look = prep::startedFixesLineLook(model_); }, [this] { refreshSoon_.ask(); });
    // Compared before the move below overwrites the old look. A line that is hidden at the start
    // equals the default look and emits nothing.
    const bool same = look.shown == look_.shown && look.text == look_.text && look.button == look_.button &&
                      look.help == look_.help;
    look_ = std::move(look);
    if (!same) emit changed();
}

void StartedFixesLineModel::show() {
    // Does nothing when the last refresh found no open card.
    if (look_.button) day::showStartedFixCards(model_);
}

} // namespace brx
