/*
 * Fills the pane for a meeting still to come and acts on its buttons. The constructor starts
 * background reads and ties the model's and recorder's signals to two of its own: changed for the
 * lists, notes and buttons, and ticked for the countdown. Getters work from meeting_ and from the
 * brief held in kept_, which is computed on demand, so a change to meeting_ must also invalidate
 * kept_. Notes of an earlier recording arrive separately through takeEarlier and stand in only
 * while the brief has none.
 */
#include "windows/pages/NotebookBrief.h"

#include "day/GamePlan.h"
#include "day/NextMeetingRow.h"
#include "foundation/Kept.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "google/EventMeetings.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopProperties.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/TickGate.h"
#include "model/records/Meeting.h"
#include "platform/LinkOpener.h"
#include "ui/SourceLogos.h"
#include "windows/pages/VoiceDictation.h"

#include <QUrl>
#include <QVariantMap>
#include <optional>

namespace brx::windows {

std::optional<QString> startingSoonWords(Timestamp start, Timestamp now) {
    const QString words = GamePlan::meetingWhen(start, now);
    // The countdown is recognised by its wording alone, so this depends on meetingWhen starting it
    // with "in "; other wordings give no words.
    if (!words.startsWith(QLatin1String("in ")))
        return std::nullopt;
    return words;
}

QString briefItemText(const Loop& loop) {
    // A gist of only spaces counts as missing and falls through to the title; a usable gist is
    // returned as it is, with any outer spaces kept.
    if (loop.gist && !loop.gist->trimmed().isEmpty())
        return *loop.gist;
    return stripReplyPrefixes(loop.title);
}

BriefBar briefBar(bool joinable, bool canStartNotes) {
    if (joinable)
        return canStartNotes ? BriefBar::startAndJoin : BriefBar::join;
    return canStartNotes ? BriefBar::start : BriefBar::none;
}

MeetingBriefPane::MeetingBriefPane(AppModel& model, MeetingRecorder& recorder, Meeting meeting, QObject* parent,
                                     Dictation* dictation)
    : QObject(parent), model_(model), recorder_(recorder), dictation_(dictation ? *dictation : Dictation::shared()),
      meeting_(std::move(meeting)), frame_(new NotebookFrame(this)) {
    // The frame holds copies of the title and meta line, so each change to meeting_ has to push
    // them again, as setMeeting does.
    frame_->setTitle(meeting_.title);
    showTime();
    connect(&coreState(model_), &CoreState::shownNowChanged, this, &MeetingBriefPane::showTime);
    // join() calls this without checking that it is set, so a replacement must be callable too.
    openLink = [](const QUrl& url) { return brx::openOutsideLink(Url(url.toString(QUrl::FullyEncoded))); };
    connect(&kept_, &KeptBase::generationChanged, this, &MeetingBriefPane::changed);
    connect(&recorder_, &MeetingRecorder::stateChanged, this, &MeetingBriefPane::changed);
    // Whether notes can start reads the settings too.
    connect(&coreState(model_), &CoreState::prefsChanged, this, &MeetingBriefPane::changed);
    // The clock raises ticked rather than changed, so views reread soon on each tick but do not
    // rebuild the people and notes.
    connect(&coreState(model_), &CoreState::shownNowChanged, this, &MeetingBriefPane::ticked);
    // The reads share the reads_ token, which the destructor cancels so that they do not go on for
    // a pane that is gone.
    handOff(MeetingRowWork::reads()(model_, meeting_, reads_), "meeting brief reads");
}

MeetingBriefPane::~MeetingBriefPane() { reads_.cancel(); }

void MeetingBriefPane::setMeeting(const Meeting& meeting) {
    // A meeting with another id is ignored, since the pane stays with one meeting for life; an
    // equal copy is ignored to avoid needless reads and redraws.
    if (meeting.id != meeting_.id || meeting == meeting_)
        return;
    // Must come before the assignment below, because it takes both the old and the new meeting.
    day::readMeetingAgain(model_, meeting_, meeting, reads_);
    meeting_ = meeting;
    frame_->setTitle(meeting_.title);
    showTime();
    // The kept brief was computed from the old meeting, so it is dropped before changed makes the
    // views ask again.
    kept_.invalidate();
    emit changed();
}

// Builds markup by hand, so both parts are escaped: with no label, "a < b" becomes "a &lt; b".
// HexArgb writes the colour as #AARRGGBB, which keeps the ink's alpha.
QString MeetingBriefPane::itemRun(const QString& label, const QString& text, const QColor& labelInk) {
    const QString words = text.toHtmlEscaped();
    if (label.isEmpty())
        return words;
    // Two spaces, one of them unbreakable so that styled text keeps both.
    return QStringLiteral("<font color=\"") + labelInk.name(QColor::HexArgb) + QStringLiteral("\">") +
           label.toHtmlEscaped() + QStringLiteral("</font>&nbsp; ") + words;
}

std::optional<QString> MeetingBriefPane::meta() const {
    const Timestamp now = coreState(model_).exactNow;
    return metaLine({meetingTimeLine(meeting_.start, meeting_.end, now), startingSoonWords(meeting_.start, now)});
}

void MeetingBriefPane::showTime() { frame_->setMeta(meta()); }

QString MeetingBriefPane::soon() const {
    return startingSoonWords(meeting_.start, coreState(model_).exactNow).value_or(QString());
}

const std::optional<BriefOfMeeting>& MeetingBriefPane::brief() {
    // Runs meetingBrief only when nothing is kept. The kept value is itself optional, so "nothing
    // to brief" is a result like any other.
    return kept_.valueOrCompute([this] { return meetingBrief(model_, meeting_); });
}

QVariantList MeetingBriefPane::people() {
    QVariantList list;
    const std::optional<BriefOfMeeting>& b = brief();
    if (!b)
        return list;
    for (const BriefEntry& entry : b->people) {
        QVariantList items;
        for (const BriefEntry::Item& item : entry.items) {
            const QString text = briefItemText(item.loop);
            const std::optional<LogoAsset> logo = logoAsset(item.loop);
            // The keys are what the views read by name. An item labelled "Owed" with text "Budget"
            // gets the line "Owed  Budget"; without a label, line equals text. Missing logos give
            // an empty string and false.
            items.append(QVariantMap{
                {QStringLiteral("id"), item.loop.id},
                {QStringLiteral("label"), item.label.value_or(QString())},
                {QStringLiteral("text"), text},
                {QStringLiteral("line"), item.label ? *item.label + QStringLiteral("  ") + text : text},
                {QStringLiteral("logo"), logo ? logo->asset : QString()},
                {QStringLiteral("logoInk"), logo && logo->ink},
            });
        }
        list.append(QVariantMap{{QStringLiteral("name"), entry.name},
                                {QStringLiteral("lastBetween"), entry.lastBetween.value_or(QString())},
                                {QStringLiteral("items"), items}});
    }
    return list;
}

bool MeetingBriefPane::showsLastTime() { return !notes().isEmpty(); }

const MeetingBriefPane::Earlier* MeetingBriefPane::notesOfEarlier() {
    const std::optional<BriefOfMeeting>& b = brief();
    // The brief's own notes win. The earlier recording counts only when there is no brief or its
    // notes are empty, and only if it has lines. The pointer returned looks into earlier_, so it
    // must not be held across takeEarlier.
    if ((b && !b->notes.isEmpty()) || !earlier_ || earlier_->lines.isEmpty())
        return nullptr;
    return &*earlier_;
}

QStringList MeetingBriefPane::notes() {
    if (const Earlier* earlier = notesOfEarlier())
        return earlier->lines;
    const std::optional<BriefOfMeeting>& b = brief();
    return b ? b->notes : QStringList();
}

QString MeetingBriefPane::notesFrom() {
    const Earlier* earlier = notesOfEarlier();
    return earlier ? earlier->title + QStringLiteral(" \u203A") : QString();
}

void MeetingBriefPane::takeEarlier(const MeetingRecord& record) {
    // Replaces any earlier recording whole. A record without notes is read as empty text, and
    // kept_ is left alone because the brief does not depend on this.
    earlier_ = Earlier{record.id, record.title, notesLines(record.notes.value_or(QString()))};
    emit changed();
}

void MeetingBriefPane::openEarlier() {
    // Does nothing while the notes shown are the brief's own, or when no openRecord handler is
    // set.
    if (const Earlier* earlier = notesOfEarlier(); earlier && openRecord)
        openRecord(earlier->id);
}

QString MeetingBriefPane::bar() const {
    const bool joinable = notebookJoinLink(meeting_).has_value();
    // A join link with notes unable to start gives "join"; no link with notes able to start gives
    // "start". The strings are what the views compare against.
    switch (briefBar(joinable, canStartTakingNotes(model_, recorder_))) {
    case BriefBar::startAndJoin: return QStringLiteral("startAndJoin");
    case BriefBar::join: return QStringLiteral("join");
    case BriefBar::start: return QStringLiteral("start");
    case BriefBar::none: return {};
    }
    return {};
}

void MeetingBriefPane::startNotes() {
    // Asked again at the press, since the state may have changed after the button was drawn.
    if (canStartTakingNotes(model_, recorder_))
        startTakingNotes(model_, recorder_, meeting_, dictation_);
}

void MeetingBriefPane::joinAndStartNotes() {
    // The two steps are independent: without a link join() does nothing, and notes are still
    // started if they can be.
    join();
    startNotes();
}

void MeetingBriefPane::join() {
    if (const std::optional<Url> url = notebookJoinLink(meeting_))
        openLink(QUrl(url->text));
}

void MeetingBriefPane::showItem(const QString& loopID) {
    showItemFromSimpleLook(model_, loopID);
}

} // namespace brx::windows
