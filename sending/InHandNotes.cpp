/*
 * Turns the reporters of an unmerged fix card into rows for the item panel and carries the user's
 * edits of those rows back to the card. Each refresh rebuilds the rows from the card found under
 * the current loop id, at construction, when that id changes and on loopsChanged. Two copies are
 * kept: one with the note texts, which answers textOf and guards the edits, and one without them,
 * which feeds the drawn list and decides whether changed is emitted. Edits don't touch either
 * copy; they go to the model, and a later refresh brings the result back.
 */
#include "sending/InHandNotes.h"

#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PanelTouch.h"
#include "model/PromiseRef.h"
#include "model/records/FirstName.h"
#include "ui/Theme.h"
#include "trackers/FixCards.h"
#include "trackers/FixParts.h"
#include <vector>

namespace brx {

// The pointers lead into `card`, so they hold only while it lives and its reporters stay unmoved.
std::vector<const FixReporter*> sending::inHandReporters(const Loop& card) {
    std::vector<const FixReporter*> out;
    // The fix test comes first because the next one reads through `promise`.
    if (!trackers::isUnmergedFix(card) || !card.promise->reporters)
        return out;
    // A draft that is present but empty still counts here, so a note emptied to "" keeps its row.
    for (const FixReporter& reporter : *card.promise->reporters)
        if (!reporter.toldAt && reporter.draft)
            out.push_back(&reporter);
    return out;
}

// The rows copy what they show and keep no pointer into the card. For a reporter called Ana who is
// left out, the label is "Not telling Ana" and the button "Put back"; otherwise the label starts
// "To Ana · " and the button is "Leave out".
std::vector<sending::InHandRow> sending::inHandRows(const Loop& card) {
    std::vector<InHandRow> rows;
    const bool open = card.status == Loop::Status::open;
    for (const FixReporter* reporter : inHandReporters(card)) {
        InHandRow row;
        const QString name = firstName(reporter->name, {});
        row.key = trackers::reporterKey(*reporter);
        row.leftOut = reporter->leftOut.value_or(false);
        row.label = row.leftOut ? QStringLiteral("Not telling ") + name
                                : QStringLiteral("To ") + name + QStringLiteral(" · ") +
                                      trackers::channelLabel(*reporter);
        row.buttonTitle = row.leftOut ? QStringLiteral("Put back") : QStringLiteral("Leave out");
        row.buttonHelp = row.leftOut ? QStringLiteral("Tell ") + name + QStringLiteral(" too when you press Send")
                                     : QStringLiteral("Send doesn't tell ") + name;
        // A card that isn't open still lists its rows, but setText and toggle then refuse to act
        // on them.
        row.enabled = open;
        row.text = reporter->draft.value_or(QString());
        row.noteHelp = QStringLiteral("Your note to ") + name + QStringLiteral(": change it as you like. Empty tells ") +
                       name + QStringLiteral(" nothing.");
        row.accessibleName = QStringLiteral("Your note to ") + name;
        rows.push_back(std::move(row));
    }
    return rows;
}

// Labels at the body step (13 points at the usual text size), the note at
// the message step (14.5).
int InHandNotesView::labelType() { return int(GlassType::body); }
int InHandNotesView::noteType() { return int(GlassType::message); }

InHandNotesView::InHandNotesView(AppModel& model, QString loopId, QObject* parent)
    : QObject(parent), model_(model), loopId_(std::move(loopId)) {
    // The view holds the model by reference, so the model must outlive it; the connection itself
    // ends with the view.
    connect(&coreState(model_), &CoreState::loopsChanged, this, &InHandNotesView::refresh);
    refresh();
}

void InHandNotesView::setLoopId(const QString& id) {
    if (id == loopId_)
        return;
    loopId_ = id;
    refresh();
}

void InHandNotesView::refresh() {
    const Loop* loop = findLoop(model_, loopId_);
    // A card that can't be found gives no rows, which also turns `shown` off.
    rows_ = loop ? sending::inHandRows(*loop) : std::vector<sending::InHandRow>();
    std::vector<sending::InHandRow> drawn = rows_;
    // With the texts blanked, two refreshes that differ only in a note compare equal, so changed
    // isn't emitted and the rows aren't made again.
    for (sending::InHandRow& row : drawn)
        row.text.clear();
    if (drawn == drawn_)
        return;
    drawn_ = std::move(drawn);
    emit changed();
}

QVariantList InHandNotesView::rows() const {
    QVariantList out;
    for (const sending::InHandRow& r : drawn_)
        out.push_back(QVariantMap{{QStringLiteral("key"), r.key},
                                  {QStringLiteral("leftOut"), r.leftOut},
                                  {QStringLiteral("label"), r.label},
                                  {QStringLiteral("buttonTitle"), r.buttonTitle},
                                  {QStringLiteral("buttonHelp"), r.buttonHelp},
                                  {QStringLiteral("enabled"), r.enabled},
                                  {QStringLiteral("noteHelp"), r.noteHelp},
                                  {QStringLiteral("accessibleName"), r.accessibleName}});
    return out;
}

QString InHandNotesView::textOf(const QString& key) const {
    const auto row = std::find_if(rows_.begin(), rows_.end(), [&](const sending::InHandRow& r) { return r.key == key; });
    return row == rows_.end() ? QString() : row->text;
}

void InHandNotesView::setText(const QString& key, const QString& text) {
    const auto row = std::find_if(rows_.begin(), rows_.end(), [&](const sending::InHandRow& r) { return r.key == key; });
    // An unknown key, a closed card or an unchanged text stops here, before the model is written
    // to.
    if (row == rows_.end() || !row->enabled || row->text == text)
        return;
    trackers::setReporterDraft(model_, loopId_, key, text);
}

void InHandNotesView::toggle(const QString& key) {
    const auto row = std::find_if(rows_.begin(), rows_.end(), [&](const sending::InHandRow& r) { return r.key == key; });
    if (row == rows_.end() || !row->enabled)
        return;
    // The touch carries the wanted state, not a flip: a row now left out asks for false.
    const PanelTouch touch = PanelTouch::leaveOutReporter(key, !row->leftOut);
    // The wired handler takes the touch when there is one; without it the card is changed
    // directly.
    if (const auto& handle = appWiring().handlePanelTouch)
        handle(model_, touch, loopId_);
    else
        list::setReporterLeftOut(model_, loopId_, key, !row->leftOut);
}

} // namespace brx
