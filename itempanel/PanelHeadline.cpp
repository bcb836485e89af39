/*
 * Works out the headline of an item's panel: its title, its reason line and the room to leave on
 * the trailing side. Signals from the item body and the model lead to a full reading, which is
 * compared with the values held and announced only when something differs. A change of the draft
 * takes a shorter path that renews the reason line alone, from the title and chips the last full
 * reading stored.
 */
#include "itempanel/PanelHeadline.h"

#include "card/CardDetail.h"
#include "card/ItemReasons.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "itempanel/ItemBody.h"
#include "itempanel/ItemPanelButtons.h"
#include "list/CardActionHelpers.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/LookFirst.h"
#include "model/Loop.h"
#include "model/LoopAsk.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "slack/BroadcastNote.h"

#include <QStringList>
#include <optional>

namespace brx {

namespace list {

QString shortAsk(const Loop& loop) { return shortenAsk(askText(loop), loop.counterpart); }

// A gist of nothing but spaces counts as none, and the shortened ask stands in; a gist that is
// used comes back untrimmed.
QString headlineTitle(const Loop& loop) {
    if (loop.gist && !trimmedText(*loop.gist).isEmpty())
        return *loop.gist;
    return shortAsk(loop);
}

std::optional<QString> lookFirstNote(const windows::ItemBody& body) {
    const Loop* loop = body.loop();
    if (!loop || loop->status != Loop::Status::open)
        return std::nullopt;
    // A stored agent draft rules out the composer's own reply, even where the composer shows.
    const bool ownReply = !loop->agentDraft && windows::showsComposer(*loop);
    const TextList& reasons = body.lookFirstReasons(ownReply);
    if (reasons.empty())
        return std::nullopt;
    const windows::FlaggedDraftWords& flagged = body.flaggedDraftWords();
    const QString typed = body.draft();
    TextList words;
    // The ranges are offsets into the draft text with the end left out: 4 to 9 takes the five
    // characters from 4.
    for (const TextRange& range : flagged.ranges)
        words.push_back(typed.mid(range.start, range.end - range.start));
    QStringList side;
    if (flagged.note && !flagged.note->isEmpty())
        side << *flagged.note;
    if (const std::optional<QString> broadcast = broadcastNote(*loop))
        side << *broadcast;
    return lookFirstLine(words, reasons,
                         side.isEmpty() ? std::nullopt : std::optional<QString>(side.join(QStringLiteral(" \u00B7 "))));
}

// A cluster 120 wide takes 136; without closing buttons, or with them on the page, nothing is kept
// free.
double headlineTrailingRoom(bool hasClosing, bool closingOnPage, double clusterWidth) {
    return hasClosing && !closingOnPage ? clusterWidth + 16 : 0;
}

} // namespace list

PanelHeadlineView::PanelHeadlineView(windows::ItemBody& body, QObject* parent) : QObject(parent), body_(body) {
    const auto again = [this] { refresh(); };
    AppModel& model = body.model();
    connect(&body, &windows::ItemBody::changed, this, again);
    connect(&body, &windows::ItemBody::draftChanged, this, [this] { refreshReason(); });
    connect(&coreState(model), &CoreState::loopsChanged, this, again);
    connect(&coreState(model), &CoreState::prefsChanged, this, again);
    connect(&dayState(model), &DayState::handOffNotesChanged, this, again);
    connect(&sourcesState(model), &SourcesState::googleAccountsChanged, this, again);
    connect(&agentsState(model), &AgentsState::phoneUnreachableChanged, this, again);
    connect(&agentsState(model), &AgentsState::linearDueChanged, this, again);
    connect(&listState(model), &ListState::relationshipsChanged, this, again);
    connect(&coreState(model), &CoreState::shownNowChanged, this, again);
    refresh();
}

void PanelHeadlineView::refresh() {
    // Without an item these defaults stand, which blanks the headline.
    Values next;
    if (const Loop* loop = body_.loop()) {
        next.shown = true;
        // The raw title and the chips must be set before the reason line is built, since
        // reasonLineNow() reads both.
        rawTitle_ = list::headlineTitle(*loop);
        chips_ = list::reasonChips(*loop, body_.model(), 0);
        next.title = list::cardText(rawTitle_, 2000);
        next.reasonLine = reasonLineNow();
        const PanelButtons buttons = list::shownPanelButtons(body_.model(), *loop);
        next.trailingRoom = list::headlineTrailingRoom(!buttons.closing.empty(),
                                                       body_.glassActions() == GlassActions::onPage, body_.clusterWidth());
    }
    if (next == values_)
        return;
    values_ = std::move(next);
    emit changed();
}

QString PanelHeadlineView::reasonLineNow() const {
    const Loop* loop = body_.loop();
    if (!loop)
        return {};
    return list::cardText(
        list::panelReasonLine(body_.model(), *loop, chips_, rawTitle_, list::lookFirstNote(body_)).value_or(QString()),
        500);
}

// If the item has gone or none was shown, the stored title and chips can't be relied on, so a full
// reading runs instead.
void PanelHeadlineView::refreshReason() {
    if (!values_.shown || !body_.loop())
        return refresh();
    QString line = reasonLineNow();
    if (line == values_.reasonLine)
        return;
    // Written into the held values so that the next full reading compares against the line now
    // showing.
    values_.reasonLine = std::move(line);
    emit changed();
}

} // namespace brx
