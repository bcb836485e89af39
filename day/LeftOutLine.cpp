/*
 * Turns the entries kept off the list into finished texts and rows for a view, and passes the
 * user's actions on an entry to the triage and sending code. Changes in the core and source state
 * ask for a delayed refresh, while toggles and a new lead refresh at once. Each refresh reads the
 * entries and window words, builds the texts from them and the two open flags, updates the row
 * list and then emits one signal. The text functions hold no state, so the same input gives the
 * same line.
 */
#include "day/LeftOutLine.h"

#include "foundation/Observation.h"
#include "foundation/Text.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/LeftOut.h"
#include "sending/OpenInSource.h"
#include "triage/BringIn.h"
#include "triage/DayWindow.h"
#include "triage/LeftOutStore.h"

#include <QSet>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx::triage {

namespace {

// The line shows this many entries until the user asks for all.
constexpr qsizetype kFirstShown = 8;

// Sets the order of the counts in the summary; a reason missing here would not be counted. It
// doesn't sort the rows, which keep the order of the entries.
constexpr LeftOut::Reason kReasonOrder[] = {LeftOut::Reason::noReply, LeftOut::Reason::bulk,
                                            LeftOut::Reason::automated, LeftOut::Reason::muted};

// Fills in what depends on the entry alone. The group heading and its gap depend on the row
// before, so leftOutLineTexts adds them.
LeftOutRowTexts rowTexts(const LeftOut& item) {
    LeftOutRowTexts row;
    row.id = item.id;
    row.sender = item.from.isEmpty() ? item.email : item.from;
    row.subject = item.subject.isEmpty() ? QStringLiteral("(no subject)") : item.subject;
    if (item.detail)
        row.detail = upperFirst(*item.detail);
    row.slack = item.isSlack();
    row.openHelp = QStringLiteral("Open in ") + (item.isSlack() ? QStringLiteral("Slack") : QStringLiteral("Gmail"));
    // Bringing in a muted sender's entry also shows their mail again, so the button's help has to
    // say so.
    row.bringInHelp = item.reason == LeftOut::Reason::muted
                          ? QStringLiteral("Put it on your list, and show mail from them again")
                          : QStringLiteral("Put it on your list, with a draft if it's recent. Brenvix looks closer "
                                           "at their messages from now on");
    return row;
}

} // namespace

// Goes through the entries once per reason, so their order doesn't matter. Three entries of one
// reason and one of another give two parts; a reason with no entries adds no part and no stray
// separator.
QString leftOutSummary(const std::vector<LeftOut>& items) {
    QStringList counts;
    for (const LeftOut::Reason reason : kReasonOrder) {
        const auto n = std::count_if(items.begin(), items.end(), [&](const LeftOut& e) { return e.reason == reason; });
        if (n > 0)
            counts << QString::number(n) + u' ' + leftOutReasonWord(reason);
    }
    return counts.join(QStringLiteral(" · "));
}

QString leftOutLeadHeading(const QString& lead, qsizetype count) {
    return lead + QStringLiteral(" · ") + QString::number(count) + QStringLiteral(" left out");
}

LeftOutLineTexts leftOutLineTexts(const std::vector<LeftOut>& items, const QString& words,
                                  const std::optional<QString>& lead, bool open, bool showingAll) {
    LeftOutLineTexts t;
    // Without entries the line stays hidden, unless a lead is there to be completed. Both cases
    // return early with no rows and no button.
    if (items.empty()) {
        if (lead) {
            t.shown = true;
            t.nothingLeftOut = true;
            t.symbol = QStringLiteral("checkmark.circle");
            t.emptyText = *lead + QStringLiteral(" · nothing left out");
        }
        return t;
    }
    t.shown = true;
    const QString summary = leftOutSummary(items);
    t.symbol = lead ? QStringLiteral("checkmark.circle") : QStringLiteral("tray");
    // With a lead the heading gives just the total, such as "Checked · 4 left out". The counts per
    // reason then go into the spoken text, which would otherwise repeat them.
    t.heading = lead ? leftOutLeadHeading(*lead, qsizetype(items.size()))
                     : QStringLiteral("Left out ") + words + QStringLiteral(": ") + summary;
    t.tooltip = open ? QStringLiteral("Hide what Brenvix left out")
                     : QStringLiteral("See what Brenvix read and kept off your list");
    t.spoken = lead ? t.heading + QStringLiteral(": ") + summary : t.heading;
    t.spokenHint = open ? QStringLiteral("Hides them") : QStringLiteral("Shows them");

    // The rows are there while the line is closed too: the list fades out
    // with its rows in it, and the view draws it only while open.
    const qsizetype shownCount =
        showingAll ? qsizetype(items.size()) : std::min(qsizetype(items.size()), kFirstShown);
    // The reason of the previous row. A heading is set where the reason changes, so entries must
    // arrive grouped by reason or a heading would appear twice. For two noReply entries and one
    // bulk, rows 1 and 3 get headings, and row 3 alone gets the gap.
    std::optional<LeftOut::Reason> group;
    for (qsizetype i = 0; i < shownCount; ++i) {
        const LeftOut& item = items[std::size_t(i)];
        LeftOutRowTexts row = rowTexts(item);
        if (!group || *group != item.reason) {
            row.heading = leftOutReasonHeading(item.reason);
            row.headingGap = group.has_value();
            group = item.reason;
        }
        t.rows.push_back(std::move(row));
    }
    // Judged by the number of entries, not of rows shown, so the button remains to go back. With 9
    // entries it reads "Show all 9", then "Show fewer"; with 8 there is none.
    t.offersShowAll = qsizetype(items.size()) > kFirstShown;
    if (t.offersShowAll) {
        t.showAllTitle =
            showingAll ? QStringLiteral("Show fewer") : QStringLiteral("Show all ") + QString::number(items.size());
        t.showAllHelp = showingAll ? QStringLiteral("Show the first ") + QString::number(kFirstShown) +
                                         QStringLiteral(" again")
                                   : QStringLiteral("Show everything Brenvix left out ") + words;
    }
    return t;
}

QVariant LeftOutRowList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= int(rows_.size()))
        return {};
    const LeftOutRowTexts& r = rows_[std::size_t(index.row())];
    // A role added to the enum needs a case here and a name in roleNames, or views get nothing for
    // it.
    switch (role) {
    case Qt::DisplayRole:
    case IdRole: return r.id;
    case SenderRole: return r.sender;
    case SubjectRole: return r.subject;
    case DetailRole: return r.detail;
    case SlackRole: return r.slack;
    case HeadingRole: return r.heading;
    case HeadingGapRole: return r.headingGap;
    case OpenHelpRole: return r.openHelp;
    case BringInHelpRole: return r.bringInHelp;
    default: return {};
    }
}

// QML delegates read the roles by these names, so renaming one breaks them at run time, not when
// compiling.
QHash<int, QByteArray> LeftOutRowList::roleNames() const {
    return {{IdRole, "entryId"},     {SenderRole, "sender"},         {SubjectRole, "subject"},
            {DetailRole, "detail"},  {SlackRole, "slack"},           {HeadingRole, "heading"},
            {HeadingGapRole, "headingGap"}, {OpenHelpRole, "openHelp"}, {BringInHelpRole, "bringInHelp"}};
}

// The row list is a child of this object and is deleted with it. The closing refresh fills the
// texts before a view can read them.
LeftOutLineModel::LeftOutLineModel(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), rows_(new LeftOutRowList(this)) {
    // One reading per turn of the event loop, however many changes came in it.
    const auto again = [this] { refreshSoon_.ask(); };
    CoreState& core = coreState(model_);
    SourcesState& sources = sourcesState(model_);
    connect(&core, &CoreState::prefsChanged, this, again);
    connect(&core, &CoreState::nowMinuteChanged, this, again);
    connect(&sources, &SourcesState::leftOutChanged, this, again);
    connect(&sources, &SourcesState::broughtInChanged, this, again);
    connect(&sources, &SourcesState::googleAccountsChanged, this, again);
    connect(&sources, &SourcesState::secretsChanged, this, again);
    refresh();
}

void LeftOutLineModel::setLead(const QString& lead) {
    // Setting the same lead again costs no new reading and emits no signal.
    if (lead == lead_)
        return;
    lead_ = lead;
    refresh();
}

void LeftOutLineModel::refresh() {
    // Whatever the entries and the window's words were read from (the
    // wind-down time and a "done for today" among it) brings the next reading.
    QString words;
    // The first function must run before withTracking returns, since it fills the local `words`
    // used below. The new tracking replaces that of the previous reading.
    tracking_ = withTracking(
        [&] {
            items_ = shownLeftOut(model_);
            words = dayWindowWords(model_);
        },
        [this] { refreshSoon_.ask(); });
    const std::optional<QString> lead = lead_.isEmpty() ? std::nullopt : std::optional<QString>(lead_);
    texts_ = leftOutLineTexts(items_, words, lead, open_, showingAll_);
    // The rows are brought up to date before the signal, so a view reacting to it finds texts and
    // rows that match.
    rows_->follow(texts_.rows);
    emit changed();
}

void LeftOutLineModel::toggle() {
    open_ = !open_;
    // Reset before the refresh, so the closed line is already built with its first 8 rows.
    if (!open_)
        showingAll_ = false;
    refresh();
}

void LeftOutLineModel::toggleShowAll() {
    // Closed (its button fading out with the entries), the line stays at
    // its first 8 for the next opening.
    if (!open_)
        return;
    showingAll_ = !showingAll_;
    refresh();
}

// Searches all entries read last, including those past the first 8. It returns a copy, which stays
// valid if an action leads to a refresh that replaces the list.
std::optional<LeftOut> LeftOutLineModel::entry(const QString& id) const {
    const auto it = std::find_if(items_.begin(), items_.end(), [&](const LeftOut& e) { return e.id == id; });
    return it == items_.end() ? std::nullopt : std::optional<LeftOut>(*it);
}

// The call needs its namespace: inside the class, the plain name would find this method, which
// takes an id, and not the free function that takes the entry.
void LeftOutLineModel::bringIn(const QString& id) {
    if (const std::optional<LeftOut> item = entry(id))
        triage::bringIn(model_, *item);
}

void LeftOutLineModel::openOriginal(const QString& id) {
    const std::optional<LeftOut> item = entry(id);
    if (!item)
        return;
    // A Slack entry is opened by its Slack reference, any other by its thread and account; the
    // arguments for the other source stay empty.
    if (item->isSlack())
        sending::openOriginal(model_, item->slack, std::nullopt, std::nullopt);
    else
        sending::openOriginal(model_, std::nullopt, item->threadId, item->account);
}

} // namespace brx::triage
