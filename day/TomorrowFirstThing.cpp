#include "day/TomorrowFirstThing.h"

#include "foundation/Clock.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/records/FirstThing.h"
#include "sending/FirstThing.h"
#include "sending/FirstThingSave.h"
#include "ui/MenuTitles.h"

#include <QCoreApplication>
#include <optional>
#include <vector>

namespace brx::day {

namespace {

// The longest title quoted whole, and the most entries a menu lists.
constexpr qsizetype kShortTitleLength = 22;
constexpr std::size_t kMenuEntries = 8;
// The longest note, in user-perceived characters, and how long typing
// rests before the note is written.
constexpr qsizetype kNoteLength = 140;
constexpr double kNoteRestSeconds = 0.5;

} // namespace

QString firstThingShortTitle(const QString& title) { return cutText(title, kShortTitleLength); }

QString startingWithText(const QString& title) {
    return QStringLiteral("Starting with \u201C") + firstThingShortTitle(title) + QStringLiteral("\u201D");
}

std::vector<FirstThingChoice> firstThingChoices(const std::vector<const Loop*>& cards) {
    std::vector<FirstThingChoice> out;
    for (const Loop* card : cards) {
        if (out.size() == kMenuEntries) break;
        out.push_back({card->id, menuTitle(card->displayTitle()), card->counterpartLabel()});
    }
    return out;
}

TomorrowFirstThingModel::TomorrowFirstThingModel(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), alive_(&model), refreshSoon_(this, [this] { refresh(); }) {
    // The note typed last is written before the application ends.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &TomorrowFirstThingModel::flushNote);
    refresh();
}

TomorrowFirstThingModel::~TomorrowFirstThingModel() {
    if (!alive_) return;
    flushNote();
    // The field goes with the view: the list's keys work again.
    if (listState(model_).typingInList()) listState(model_).setTypingInList(false);
}

QVariantList TomorrowFirstThingModel::choices() const {
    QVariantList out;
    for (const FirstThingChoice& c : choices_)
        out.push_back(QVariantMap{{QStringLiteral("title"), c.title}, {QStringLiteral("detail"), c.detail}});
    return out;
}

QVariantMap TomorrowFirstThingModel::layout() {
    return {
        {QStringLiteral("width"), 320},     {QStringLiteral("rowSpacing"), 6},  {QStringLiteral("itemSpacing"), 4},
        {QStringLiteral("labelSize"), 12},  {QStringLiteral("menuSize"), 12},
        {QStringLiteral("noteSize"), 11.5}, {QStringLiteral("iconSpacing"), 6},
    };
}

void TomorrowFirstThingModel::refresh() {
    const FirstThingShown before = shown_;
    const QString startingBefore = startingText_;
    const bool changeBefore = showsChange_;
    const std::vector<FirstThingChoice> choicesBefore = choices_;
    tracking_ = withTracking(
        [this] {
            const std::optional<Loop> stored = storedFirstThingLoop(model_);
            const std::vector<const Loop*> cards = tomorrowLoopPointers(model_);
            shown_ = stored          ? FirstThingShown::chosen
                     : cards.empty() ? FirstThingShown::nothing
                                     : FirstThingShown::pick;
            startingText_ = stored ? startingWithText(stored->title) : QString();
            showsChange_ = stored && cards.size() >= 2;
            choices_ = firstThingChoices(cards);
        },
        [this] { refreshSoon_.ask(); });
    if (shown_ == FirstThingShown::chosen && before != FirstThingShown::chosen) {
        // The field comes on screen with the stored note.
        const std::optional<FirstThing>& first = dayState(model_).firstThing();
        note_ = first && first->note ? *first->note : QString();
        emit noteChanged();
    } else if (shown_ != FirstThingShown::chosen && before == FirstThingShown::chosen) {
        // The field goes: what was typed is written, and the keys are free.
        flushNote();
        setNoteFocused(false);
        if (listState(model_).typingInList()) listState(model_).setTypingInList(false);
    }
    // The clock's every second reads again: the view (and an open menu) is
    // told only of a change.
    if (shown_ != before || startingText_ != startingBefore || showsChange_ != changeBefore ||
        choices_ != choicesBefore)
        emit changed();
}

void TomorrowFirstThingModel::choose(int index) {
    if (index < 0 || std::size_t(index) >= choices_.size()) return;
    setFirstThing(model_, choices_[std::size_t(index)].id, false);
    refresh();
}

void TomorrowFirstThingModel::editNote(const QString& text) {
    // The field shows the cut too, also when it leaves the note as it was.
    note_ = characterCount(text) > kNoteLength ? firstCharacters(text, kNoteLength) : text;
    emit noteChanged();
    if (!noteFirstThing(model_, note_)) return;
    noteUnsaved_ = true;
    const quint64 edit = ++noteEdits_;
    envOf(model_).clock->callAfter(kNoteRestSeconds, this, [this, edit] {
        if (edit == noteEdits_) flushNote();
    });
}

void TomorrowFirstThingModel::setNoteFocused(bool focused) {
    if (focused == noteFocused_) return;
    noteFocused_ = focused;
    if (!focused) flushNote();
    if (listState(model_).typingInList() != focused) listState(model_).setTypingInList(focused);
}

void TomorrowFirstThingModel::flushNote() {
    if (!noteUnsaved_) return;
    noteUnsaved_ = false;
    saveFirstThing(model_);
}

} // namespace brx::day
