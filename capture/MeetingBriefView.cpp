/*
 * Turns a finished brief into the values the card's QML reads, and carries the card's buttons back
 * to the panel and the hooks. The brief is fixed once the view is made; what changes is the time,
 * passed on as `ticked`, and the card's own state, passed on as `stateChanged`. The QML calls
 * appeared() once the card is on screen, which starts the wait that takes it down. The panel is
 * shared and may have moved on to another card, so the view hides it only while its own card
 * number is still the current one.
 */
#include "capture/MeetingBriefView.h"

#include "capture/NotchShapeItem.h"
#include "capture/WhereYouAreActions.h"
#include "foundation/Clock.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopProperties.h"
#include "model/ModelParts.h"
#include "model/records/PeopleBook.h"
#include "platform/LinkOpener.h"
#include "ui/SourceLogos.h"

#include <QThread>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace brx::windows {

namespace {

// Used both for the notch and for the layout handed to the QML, so that the two agree on the
// width.
constexpr double kOpenWidth = 340;

} // namespace

QString startsInWords(Timestamp start, Timestamp now) {
    // Truncation goes toward zero, so both sides of the start share the zero: 330 seconds ahead
    // gives 5 and "in 5 min", 59 seconds ahead or past gives 0 and "starting", and 60 seconds past
    // gives -1 and "now".
    const double minutes = std::trunc((start.seconds - now.seconds) / 60);
    if (minutes >= 1) {
        return QStringLiteral("in ") + QString::number(qint64(minutes)) + QStringLiteral(" min");
    }
    return minutes == 0 ? QStringLiteral("starting") : QStringLiteral("now");
}

QString briefItemTitle(const Loop& loop) {
    if (loop.gist && !loop.gist->isEmpty()) {
        return *loop.gist;
    }
    return stripReplyPrefixes(loop.title);
}

QVariantMap personBlock(const MeetingBrief::Entry& entry) {
    QVariantList items;
    // Absent labels and logos go out as empty strings, so every item map has the same keys. The
    // label stays apart from the title; the gap between them is `labelJoin` in texts().
    for (const MeetingBrief::Item& item : entry.items) {
        const std::optional<LogoAsset> logo = logoAsset(item.loop);
        items.append(QVariantMap{
            {QStringLiteral("id"), item.loop.id},
            {QStringLiteral("label"), item.label.value_or(QString())},
            {QStringLiteral("title"), briefItemTitle(item.loop)},
            {QStringLiteral("logo"), logo ? logo->asset : QString()},
            {QStringLiteral("logoInk"), logo && logo->ink},
        });
    }
    return {{QStringLiteral("key"), entry.person.key()},
            {QStringLiteral("name"), entry.person.name},
            {QStringLiteral("lastBetween"), entry.lastBetween.value_or(QString())},
            {QStringLiteral("items"), items}};
}

QVariantList lastTimeRows(const std::vector<QString>& notes, const std::optional<QString>& from) {
    const auto [label, lines] = MeetingBrief::commonLabel(notes);
    // The shared label is taken off the lines either way; when `from` is given it stands in the
    // label's place and the label is not shown.
    const std::optional<QString> source = from ? from : label;
    QVariantList rows;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        rows.append(QVariantMap{{QStringLiteral("source"), i == 0 && source ? *source : QString()},
                                {QStringLiteral("line"), lines[i]}});
    }
    return rows;
}

MeetingBriefView::MeetingBriefView(AppModel& model, MeetingBrief brief, bool offersJoin, quint64 cardID,
                                   NotchFrame* notch, MeetingBriefActions actions, QObject* parent)
    : QObject(parent), model_(model), brief_(std::move(brief)), offersJoin_(offersJoin), cardID_(cardID),
      notch_(notch), actions_(std::move(actions)) {
    // Filled in here so that join() can call the hook without checking it. The other hooks may
    // stay unset and are checked where they are used.
    if (!actions_.openLink) {
        actions_.openLink = [](const Url& url) { return brx::openLink(url); };
    }
    // The notch belongs to the caller, so its state is put back to the beginning here; appeared()
    // later sets `arrived`.
    if (notch_) {
        notch_->setProperty("openWidth", kOpenWidth);
        notch_->setProperty("settled", false);
        notch_->setProperty("arrived", false);
    }
    // The start text and the Start notes button depend on the time or on a hook, neither of which
    // signals a change here, so each tick has the QML read them again.
    connect(&coreState(model_), &CoreState::shownNowChanged, this, &MeetingBriefView::ticked);
}

QString MeetingBriefView::startsIn() const {
    return startsInWords(brief_.meeting.start, coreState(model_).exactNow);
}

QVariantList MeetingBriefView::people() const {
    QVariantList list;
    for (const MeetingBrief::Entry& entry : brief_.people) {
        list.append(personBlock(entry));
    }
    return list;
}

QVariantList MeetingBriefView::lastTime() const {
    std::optional<QString> from;
    if (brief_.notesFrom) {
        from = brief_.notesFrom->second;
    }
    return lastTimeRows(brief_.notes, from);
}

// The hook is asked anew at each read, so the button can come and go while the card is up.
bool MeetingBriefView::showsStartNotes() const { return actions_.canStartNotes && actions_.canStartNotes(); }

// Only a web link with a host is handed to the desktop.
bool MeetingBriefView::showsJoin() const {
    return offersJoin_ && brief_.meeting.joinURL && isJoinableLink(brief_.meeting.joinURL->text);
}

void MeetingBriefView::setHovering(bool hovering) {
    // Without this check, writing the same value again would signal a change that did not happen.
    if (hovering_ == hovering) {
        return;
    }
    hovering_ = hovering;
    emit stateChanged();
}

QVariantMap MeetingBriefView::texts() {
    return {{QStringLiteral("startNotes"), QStringLiteral("Start notes")},
            {QStringLiteral("join"), QStringLiteral("Join")},
            {QStringLiteral("close"), QStringLiteral("Close")},
            {QStringLiteral("sourceJoin"), QStringLiteral(" \u00B7 ")},
            {QStringLiteral("labelJoin"), QStringLiteral("  ")},
            {QStringLiteral("logo"), QStringLiteral("LogoCalendar")}};
}

QVariantMap MeetingBriefView::layout() {
    // `indent` equals `avatarSize` plus `nameRowSpacing`, 22 + 8 = 30, so a change to one of them
    // calls for a look at the others.
    return {
        {QStringLiteral("spacing"), 14},         {QStringLiteral("headerSpacing"), 7},
        {QStringLiteral("titleSize"), 14},       {QStringLiteral("startsInSize"), 12},
        {QStringLiteral("minSpacer"), 6},        {QStringLiteral("padding"), 18},
        {QStringLiteral("notchTop"), 8},         {QStringLiteral("notchBottom"), 16},
        {QStringLiteral("openWidth"), kOpenWidth}, {QStringLiteral("logoSize"), 13},
        {QStringLiteral("buttonHeight"), 30},    {QStringLiteral("buttonSpacing"), 8},
        {QStringLiteral("quietButtonSize"), 12.5}, {QStringLiteral("buttonSize"), 13},
        {QStringLiteral("personSpacing"), 5},    {QStringLiteral("nameRowSpacing"), 8},
        {QStringLiteral("avatarSize"), 22},      {QStringLiteral("nameSize"), 14},
        {QStringLiteral("lineSize"), 13},        {QStringLiteral("indent"), 30},
        {QStringLiteral("itemSpacing"), 6},      {QStringLiteral("itemLogoSize"), 11},
        {QStringLiteral("itemLines"), 2},        {QStringLiteral("lastTimeSpacing"), 4},
        {QStringLiteral("closeSize"), 10},       {QStringLiteral("closePadding"), 4},
        {QStringLiteral("arriveResponse"), 0.38}, {QStringLiteral("arriveDamping"), 0.86},
    };
}

// A brief being up is not enough, since it may be a later one; the number tells this card from its
// successor.
bool MeetingBriefView::isPanelsCard() const {
    const WhereYouArePanel& panel = WhereYouArePanel::shared();
    return panel.brief() && panel.cardID() == cardID_;
}

NotchFrame* MeetingBriefView::notch() const { return notch_.data(); }

// May be called again: `arrived_` and `waiting_` keep the opening and the wait to one each.
void MeetingBriefView::appeared() {
    Q_ASSERT(QThread::currentThread() == thread());
    if (!arrived_) {
        arrived_ = true;
        if (notch_) {
            notch_->setProperty("arrived", true);
        }
        emit stateChanged();
    }
    closeWhenOver();
}

void MeetingBriefView::closeWhenOver() {
    if (waiting_) {
        return;
    }
    // Never set back, so a view starts at most one wait, measured from the time of the first call.
    waiting_ = true;
    // Shown 300 seconds before the start, the card waits 300 + 30 = 330 seconds. Shown 10 seconds
    // after it, the difference of -10 is raised to 0 and the card still gets its full 30.
    const double wait =
        std::max(0.0, brief_.meeting.start.seconds - coreState(model_).exactNow.seconds) + kCloseAfterStart;
    // The wait ends with the card (its context); a card the panel replaced
    // takes nothing down.
    envOf(model_).clock->callAfter(wait, this, [this] {
        if (isPanelsCard()) {
            // The meeting is not put among the handled briefs here, unlike in closeForGood.
            WhereYouArePanel::shared().hide();
        }
    });
}

void MeetingBriefView::closeForGood() {
    WhereYouArePanel& panel = WhereYouArePanel::shared();
    // Marked even when another card has taken the panel, since the user has dealt with this
    // meeting all the same. startNotes, join and close each call this as their last step.
    panel.handledBriefs.insert(brief_.meeting.id);
    if (isPanelsCard()) {
        panel.hide();
    }
}

void MeetingBriefView::startNotes() {
    // Asked again at the press, because the answer may have changed since the button was last
    // drawn.
    if (!showsStartNotes()) {
        return;
    }
    if (actions_.startNotes) {
        actions_.startNotes(brief_.meeting);
    }
    closeForGood();
}

void MeetingBriefView::join() {
    if (!showsJoin()) {
        return;
    }
    // A link no application took leaves the brief up, and offered again.
    if (!actions_.openLink(*brief_.meeting.joinURL)) {
        joinProblem_ = QStringLiteral("Couldn't open the call link");
        emit stateChanged();
        return;
    }
    closeForGood();
}

void MeetingBriefView::close() { closeForGood(); }

// The QML hands back only an id, so the loop is looked up in the brief; an id not found there does
// nothing. Unlike the buttons, opening an item leaves the card up.
void MeetingBriefView::openItem(const QString& loopID) {
    if (!actions_.openItem) {
        return;
    }
    for (const MeetingBrief::Entry& entry : brief_.people) {
        for (const MeetingBrief::Item& item : entry.items) {
            if (item.loop.id == loopID) {
                actions_.openItem(item.loop);
                return;
            }
        }
    }
}

MeetingBriefView* makeMeetingBriefView(AppModel& model, const WhereYouArePanel::BriefCard& card, NotchFrame* notch,
                                       MeetingBriefActions actions, QObject* parent) {
    // The number is the panel's at this moment, so `card` must be the one the panel is showing
    // now; otherwise the view would take another card for its own. The new view belongs to
    // `parent`, or to the caller when that is null.
    return new MeetingBriefView(model, card.brief, card.offersJoin, WhereYouArePanel::shared().cardID(), notch,
                                std::move(actions), parent);
}

} // namespace brx::windows
