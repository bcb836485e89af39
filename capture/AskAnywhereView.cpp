/*
 * Turns the palette's current showing into the texts, rows and flags a card binds to, and sends
 * the card's two actions back. Nothing of the palette is copied here: the getters read it afresh,
 * and its showing and heard signals are passed on as one `changed` that makes the card read again.
 * What the card shows of a person starts from namedEntry(), which is empty outside the person
 * state. The palette and the notch are held weakly, so either may go first; appeared() then marks
 * the card's arrival once.
 */
#include "capture/AskAnywhereView.h"

#include "capture/AskAnywhere.h"
#include "capture/MeetingBriefView.h"
#include "capture/NotchShapeItem.h"
#include "model/records/FirstName.h"

#include <QThread>

namespace brx::windows {

namespace {

// The constructor gives this width to the notch and layout() gives it to the card, so the shape
// and its content open to the same 340.
constexpr double kOpenWidth = 340;

using Case = AskAnywhere::Showing::Case;

// The entry the palette named, or the bare person.
std::optional<MeetingBrief::Entry> namedEntry(const AskAnywhere* ask) {
    // A palette already destroyed counts as no person, so callers that get an entry may use `ask`
    // without a check of their own.
    if (!ask || ask->showing().which != Case::person) {
        return std::nullopt;
    }
    const AskAnywhere::Showing& showing = ask->showing();
    // The full entry wins over the bare person, as only it carries open items and a last exchange.
    if (showing.entry) {
        return showing.entry;
    }
    if (showing.person) {
        // No items and nothing last between: a bare person therefore makes showsNothingOpen()
        // true.
        return MeetingBrief::Entry{*showing.person, {}, std::nullopt};
    }
    return std::nullopt;
}

} // namespace

QString everythingWithName(const Person& person) {
    if (person.domain) {
        return person.name;
    }
    return firstName(person.name, person.email.value_or(QString()));
}

AskAnywhereView::AskAnywhereView(AskAnywhere& ask, NotchFrame* notch, bool reduceMotion,
                                 std::function<void(const Person&)> openPerson, QObject* parent)
    : QObject(parent), ask_(&ask), notch_(notch), reduceMotion_(reduceMotion), openPerson_(std::move(openPerson)) {
    // The notch is the caller's and may outlive this view, so its flags are put back to the start
    // before the card binds to it; `arrived` turns true again in appeared(). A floating card has
    // none and skips this.
    if (notch_) {
        notch_->setProperty("openWidth", kOpenWidth);
        notch_->setProperty("settled", false);
        notch_->setProperty("arrived", false);
    }
    connect(&ask, &AskAnywhere::showingChanged, this, &AskAnywhereView::changed);
    connect(&ask, &AskAnywhere::heardChanged, this, &AskAnywhereView::changed);
}

QString AskAnywhereView::state() const {
    if (!ask_) {
        return QStringLiteral("listening");
    }
    switch (ask_->showing().which) {
    case Case::listening: return QStringLiteral("listening");
    case Case::said: return QStringLiteral("said");
    case Case::person: return QStringLiteral("person");
    }
    // Reached only by a value outside the three cases; it reads as listening, like a palette that
    // is gone.
    return QStringLiteral("listening");
}

// Only an empty text counts as nothing heard yet: spaces show as they are.
QString AskAnywhereView::heardLine() const {
    if (!ask_ || ask_->heard().isEmpty()) {
        return AskAnywhere::listeningWord();
    }
    return ask_->heard();
}

QString AskAnywhereView::said() const { return ask_ ? ask_->said() : QString(); }

QVariantMap AskAnywhereView::person() const {
    const std::optional<MeetingBrief::Entry> entry = namedEntry(ask_);
    // Outside the person state a blank block, so the card binds to texts.
    return personBlock(entry ? *entry : MeetingBrief::Entry{});
}

// False without a person, so the line never shows while listening or beside a said sentence; one
// open item or a last exchange also turns it off.
bool AskAnywhereView::showsNothingOpen() const {
    const std::optional<MeetingBrief::Entry> entry = namedEntry(ask_);
    return entry && entry->items.empty() && !entry->lastBetween;
}

QVariantList AskAnywhereView::lastTime() const {
    if (!namedEntry(ask_)) {
        return {};
    }
    const QStringList& notes = ask_->showing().notes;
    return lastTimeRows(std::vector<QString>(notes.begin(), notes.end()), std::nullopt);
}

QString AskAnywhereView::personButton() const {
    // Both are needed: a person to name and a callback to open them. openPerson() checks the same
    // pair, so an empty button text and a call that does nothing go together.
    const std::optional<MeetingBrief::Entry> entry = namedEntry(ask_);
    if (!entry || !openPerson_) {
        return {};
    }
    return QStringLiteral("Everything with ") + everythingWithName(entry->person);
}

QVariantMap AskAnywhereView::texts() {
    return {{QStringLiteral("close"), QStringLiteral("Close")},
            {QStringLiteral("nothingOpen"), QStringLiteral("Nothing open between you.")},
            {QStringLiteral("waveform"), QStringLiteral("waveform")},
            {QStringLiteral("labelJoin"), QStringLiteral("  ")},
            {QStringLiteral("sourceJoin"), QStringLiteral(" \u00B7 ")}};
}

QVariantMap AskAnywhereView::layout() {
    return {
        {QStringLiteral("spacing"), 10},          {QStringLiteral("rowSpacing"), 8},
        {QStringLiteral("heardSize"), 13},        {QStringLiteral("heardLines"), 2},
        {QStringLiteral("saidSize"), 13},         {QStringLiteral("smallSize"), 12},
        {QStringLiteral("buttonOpacity"), 0.72},  {QStringLiteral("padding"), 18},
        {QStringLiteral("notchTop"), 8},          {QStringLiteral("notchBottom"), 16},
        {QStringLiteral("openWidth"), kOpenWidth}, {QStringLiteral("accessorySize"), 12},
        {QStringLiteral("closeSize"), 10},        {QStringLiteral("closePadding"), 4},
        // The person block's and the last-time block's own numbers.
        {QStringLiteral("personSpacing"), 5},     {QStringLiteral("nameRowSpacing"), 8},
        {QStringLiteral("avatarSize"), 22},       {QStringLiteral("nameSize"), 14},
        {QStringLiteral("lineSize"), 13},         {QStringLiteral("indent"), 30},
        {QStringLiteral("itemSpacing"), 6},       {QStringLiteral("itemLogoSize"), 11},
        {QStringLiteral("itemLines"), 2},         {QStringLiteral("lastTimeSpacing"), 4},
    };
}

NotchFrame* AskAnywhereView::notch() const { return notch_.data(); }

void AskAnywhereView::appeared() {
    Q_ASSERT(QThread::currentThread() == thread());
    // A second call changes nothing and emits nothing, so the arrival plays once for each view.
    if (arrived_) {
        return;
    }
    arrived_ = true;
    if (notch_) {
        notch_->setProperty("arrived", true);
    }
    emit arrivedChanged();
}

void AskAnywhereView::close() {
    Q_ASSERT(QThread::currentThread() == thread());
    if (ask_) {
        ask_->dismiss();
    }
}

void AskAnywhereView::openPerson() {
    Q_ASSERT(QThread::currentThread() == thread());
    // The entry is a copy, so the person handed to the callback stays valid even if the palette's
    // showing changes during the call. The dismissal comes last, once the page has been asked for.
    const std::optional<MeetingBrief::Entry> entry = namedEntry(ask_);
    if (!entry || !openPerson_) {
        return;
    }
    openPerson_(entry->person);
    ask_->dismiss();
}

AskAnywhereView* makeAskAnywhereView(AskAnywhere& ask, NotchFrame* notch, bool reduceMotion,
                                     std::function<void(const Person&)> openPerson, QObject* parent) {
    return new AskAnywhereView(ask, notch, reduceMotion, std::move(openPerson), parent);
}

} // namespace brx::windows
