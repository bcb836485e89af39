/*
 * Drives two pages of the first run: one shows a single card with its reply, the other sums up the
 * settings and lists up to two cards. With Gmail connected the cards come from the user's own
 * list, otherwise from the samples. Each page connects the flow's and the model's signals to its
 * refresh, which works everything out anew, compares it with what the page holds and emits changed
 * only on a difference. The summary takes two steps: readyFacts reads the model, and readyRows
 * makes sentences from those facts alone.
 */
#include "windows/OnboardingReady.h"

#include "ai/DraftingBlocks.h"
#include "capture/QuickFirstCard.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/MomentDay.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Moment.h"
#include "people/WeekPeople.h"
#include "ui/TimeAndDayMenus.h"
#include "windows/OnboardingChrome.h"
#include "windows/OnboardingConnect.h"
#include "windows/OnboardingNotes.h"
#include "windows/OnboardingPeople.h"
#include "windows/OnboardingRoles.h"
#include "windows/WorkDays.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx::windows {

namespace {

// The clock counts seconds with a fraction and Qt wants whole milliseconds: 1.5 becomes 1500, and
// anything below a millisecond is cut off. The result is in the computer's local time zone.
QDateTime localTime(Timestamp at) { return QDateTime::fromMSecsSinceEpoch(qint64(at.unixSeconds() * 1000.0)); }

QString listText(const TextList& items) { return drafting::andList(items, QLocale()); }

// Turns the rows into maps, since QML reads them by these key names; renaming a key here breaks
// the page's lookup.
QVariantList rowValues(const std::vector<SummaryRow>& rows) {
    QVariantList out;
    for (const SummaryRow& row : rows)
        out.push_back(QVariantMap{{QStringLiteral("symbol"), row.symbol},
                                  {QStringLiteral("tint"), row.tint},
                                  {QStringLiteral("text"), row.text}});
    return out;
}

} // namespace

// With Gmail connected the samples are out of play, so the result may be empty while no real card
// is found. Without Gmail the first sample card is taken, if there is one.
std::optional<Loop> firstCard(const OnboardingFlow& flow) {
    if (flow.gmailConnected())
        return capture::pickQuickFirstCard(realNeedsYou(flow.model()));
    const std::vector<Loop> cards = sampleCards(flow);
    return cards.empty() ? std::nullopt : std::optional(cards.front());
}

QString firstCardTitle(bool hasCard) {
    return hasCard ? QStringLiteral("Your first one, ready.") : QStringLiteral("Finding your first one.");
}

// A missing card decides before the connection does: the text about reading the inbox shows
// whenever there is no card, and gmailConnected only tells a real card from a sample.
QString firstCardDetail(bool hasCard, bool gmailConnected) {
    if (!hasCard)
        return QStringLiteral(
            "Brenvix is reading your inbox. Your first reply shows here, drafted, as soon as it's found.");
    return gmailConnected
               ? QStringLiteral("From your inbox, with the reply already written. Nothing sends until you press Send.")
               : QStringLiteral("A sample, until you connect. Yours look just like it.");
}

// Real cards come before everything else and give an empty note. Then comes a reading under way:
// with a total of 0 it names no numbers, with 12 done of 40 it says "Reading your inbox: 12 of
// 40". Without progress the note says that nothing needs the user, and its flag is false.
ReadyNote readyNote(std::size_t realCount, const std::optional<ReadingProgress>& progress) {
    if (realCount > 0)
        return {};
    if (progress) {
        if (progress->total < 1)
            return {QStringLiteral("Reading your inbox…"), true};
        return {QStringLiteral("Reading your inbox: %1 of %2").arg(progress->done).arg(progress->total), true};
    }
    return {QStringLiteral("Nothing needs you yet"), false};
}

QString readyTitle(const QString& firstName) {
    // Trimmed first, so a name of spaces alone counts as none and the title has no dangling comma.
    const QString name = trimmedText(firstName);
    return name.isEmpty() ? QStringLiteral("Your Brenvix is ready.")
                          : QStringLiteral("Your Brenvix is ready, ") + name + QLatin1Char('.');
}

// Puts the sentence together from optional parts, each bringing its own comma. The words "short"
// and "warm" with no role phrase and the name "Rhona" give "Drafts short and warm, in your voice,
// signed Rhona"; with nothing set it is "Drafts in your voice".
QString draftsSentence(const VoiceChoice& voice, std::optional<WorkRole> role, const QString& firstName) {
    QString out = QStringLiteral("Drafts ");
    const TextList words = voice.words();
    if (!words.empty())
        out += QStringList(words.begin(), words.end()).join(QStringLiteral(" and ")) + QStringLiteral(", ");
    const std::optional<QString> phrase = rolePhrase(role);
    out += phrase ? QStringLiteral("in ") + *phrase + QStringLiteral(" voice") : QStringLiteral("in your voice");
    const QString name = trimmedText(firstName);
    if (!name.isEmpty())
        out += QStringLiteral(", signed ") + name;
    return out;
}

// The higher the threshold, the fewer asks get through. The lower bound belongs to the first
// sentence and the upper one to the last: 0.55 gives the first, 0.6 the second, 0.65 the third.
QString triageSentence(double threshold) {
    if (threshold <= 0.55)
        return QStringLiteral("Anything that might need you reaches your list");
    if (threshold < 0.65)
        return QStringLiteral("What asks something of you reaches your list");
    return QStringLiteral("Only clear asks reach your list; the rest waits in Left out");
}

// Made to be appended to the plan's row, hence the leading comma. An answer not given yet counts
// as off and adds nothing.
QString notificationEnding(std::optional<bool> notificationsOn, bool anythingConnected) {
    if (!notificationsOn.value_or(false))
        return {};
    return anythingConnected ? QStringLiteral(", as a notification")
                             : QStringLiteral(", as a notification once you connect");
}

ReadyFacts readyFacts(const OnboardingFlow& flow) {
    AppModel& model = flow.model();
    const Preferences& prefs = coreState(model).prefs();
    const QDateTime now = localTime(coreState(model).exactNow);
    // Kept in a local, so that the iterator found below and the end it is compared with belong to
    // the same list.
    const auto shown = flow.shown();
    ReadyFacts facts;
    facts.voice = currentVoice(model);
    facts.role = storedRole(model);
    facts.firstName = storedFirstName(model);
    facts.priorityNames = priorityNamesText(people::priorityPersons(model), QLocale());
    facts.inboxShown = std::ranges::find(shown, OnboardingPage::inbox) != shown.end();
    facts.triageThreshold = prefs.triageThreshold;
    facts.morningTime = clockText(int(prefs.morningHour), int(prefs.morningMinute), now);
    facts.workDays = prefs.workDays;
    facts.notificationsOn = flow.notificationsOn();
    facts.middayCheckIn = prefs.middayCheckIn();
    facts.windDownTime = clockText(int(prefs.shutdownHour), int(prefs.shutdownMinute), now);
    facts.connected = list::connectedSourceNames(model);
    return facts;
}

// The order of the pushes is the order of the rows. Drafts, the morning plan, the wind-down and
// the closing row about sources are there in every case; the priority, triage and midday rows join
// only when their facts call for them.
std::vector<SummaryRow> readyRows(const ReadyFacts& f) {
    const QString sea = QStringLiteral("sea"), dusk = QStringLiteral("dusk"), seaglass = QStringLiteral("seaglass");
    std::vector<SummaryRow> rows;
    rows.push_back({QStringLiteral("pencil.line"), sea, draftsSentence(f.voice, f.role, f.firstName)});
    if (!f.priorityNames.isEmpty())
        rows.push_back({QStringLiteral("star.fill"), dusk, f.priorityNames + QStringLiteral(" always first")});
    if (f.inboxShown)
        rows.push_back({QStringLiteral("line.3.horizontal.decrease.circle"), seaglass,
                        triageSentence(f.triageThreshold)});
    // An empty list of sources decides two things: this row's ending says "once you connect", and
    // the closing row speaks of sample data.
    rows.push_back({QStringLiteral("sunrise.fill"), dusk,
                    QStringLiteral("Your plan at ") + f.morningTime + QStringLiteral(", ") + WorkDays::summary(f.workDays) +
                        notificationEnding(f.notificationsOn, !f.connected.empty())});
    // Needs both answers, since a check-in switched on in the settings has no way to show with
    // notifications off.
    if (f.notificationsOn.value_or(false) && f.middayCheckIn)
        rows.push_back({QStringLiteral("sun.max.fill"), dusk, QStringLiteral("A check-in when a free stretch begins midday")});
    rows.push_back({QStringLiteral("sunset.fill"), sea, QStringLiteral("Wind-down at ") + f.windDownTime});
    if (f.connected.empty())
        rows.push_back({QStringLiteral("tray"), seaglass, QStringLiteral("Sample data for now; connect in Settings any time")});
    else
        rows.push_back({QStringLiteral("link"), seaglass, QStringLiteral("Watching ") + listText(f.connected)});
    return rows;
}

// ---- The first-card page

FirstCardPage::FirstCardPage(QObject* parent) : QObject(parent) {}

void FirstCardPage::setFlow(OnboardingFlow* flow) {
    if (flow_ == flow)
        return;
    // The old model is reached through flow_, so this has to run before flow_ is replaced. The
    // null signal drops every connection from that sender to this page; a new sender connected
    // below needs its own line here.
    if (flow_) {
        disconnect(flow_, nullptr, this, nullptr);
        disconnect(&coreState(flow_->model()), nullptr, this, nullptr);
        disconnect(&listState(flow_->model()), nullptr, this, nullptr);
        disconnect(&sourcesState(flow_->model()), nullptr, this, nullptr);
    }
    flow_ = flow;
    if (flow_) {
        connect(flow_, &OnboardingFlow::changed, this, &FirstCardPage::refresh);
        // A token that lands while the page shows: what is connected.
        connect(&sourcesState(flow_->model()), &SourcesState::secretsChanged, this, &FirstCardPage::refresh);
        connect(&coreState(flow_->model()), &CoreState::prefsChanged, this, &FirstCardPage::refresh);
        connect(&coreState(flow_->model()), &CoreState::loopsChanged, this, &FirstCardPage::refresh);
        connect(&listState(flow_->model()), &ListState::readingProgressChanged, this,
                &FirstCardPage::refresh);
    }
    refresh();
    emit flowChanged();
}

QVariantMap FirstCardPage::metrics() {
    QVariantMap m{{QStringLiteral("spacing"), 14}};
    // The fade times are taken from the sample page, so a change there reaches this page too.
    const QVariantMap sample = SamplePage::metrics();
    for (const char* key : {"fade", "quickFade"})
        m.insert(QString::fromLatin1(key), sample.value(QString::fromLatin1(key)));
    return m;
}

QObject* FirstCardPage::cardView() const { return cardView_.data(); }

QString FirstCardPage::detail() const {
    return firstCardDetail(card_.has_value(), flow_ && flow_->gmailConnected());
}

void FirstCardPage::refresh() {
    std::optional<Loop> card = flow_ ? firstCard(*flow_) : std::nullopt;
    ReadingLine line = flow_ ? inboxReadingLine(flow_->model()) : ReadingLine{};
    // Nothing is emitted when neither the card nor the reading line differs, so the many signals
    // wired to refresh don't disturb the page.
    if (card == card_ && line == reading_)
        return;
    // A new view model is made only for a different card; progress in the reading alone leaves the
    // current one in place. The outgoing model lives on for one more change, so the page can still
    // show it: going from A to B keeps A, and going on to C lets A go and keeps B.
    if (card != card_) {
        if (leavingView_)
            leavingView_->deleteLater();
        leavingView_ = cardView_;
        // The page is the parent and so owns the view model. It takes its card before the move
        // below empties the local one.
        cardView_ = card && flow_ ? new capture::QuickFirstCardModel(flow_->model(), *card, this) : nullptr;
    }
    card_ = std::move(card);
    reading_ = std::move(line);
    emit changed();
}

// ---- The ready page

ReadyPage::ReadyPage(QObject* parent) : QObject(parent), cards_(this) {}

void ReadyPage::setFlow(OnboardingFlow* flow) {
    if (flow_ == flow)
        return;
    if (flow_) {
        disconnect(flow_, nullptr, this, nullptr);
        disconnect(&coreState(flow_->model()), nullptr, this, nullptr);
        disconnect(&listState(flow_->model()), nullptr, this, nullptr);
        disconnect(&sourcesState(flow_->model()), nullptr, this, nullptr);
    }
    flow_ = flow;
    if (flow_) {
        connect(flow_, &OnboardingFlow::changed, this, &ReadyPage::refresh);
        // A token that lands while the page shows: what is connected.
        connect(&sourcesState(flow_->model()), &SourcesState::secretsChanged, this, &ReadyPage::refresh);
        connect(&coreState(flow_->model()), &CoreState::prefsChanged, this, &ReadyPage::refresh);
        connect(&coreState(flow_->model()), &CoreState::loopsChanged, this, &ReadyPage::refresh);
        connect(&listState(flow_->model()), &ListState::readingProgressChanged, this, &ReadyPage::refresh);
        // Also followed here, unlike on the first-card page, so that the cards and the summary are
        // read again when the writing state changes.
        connect(&listState(flow_->model()), &ListState::writingChanged, this, &ReadyPage::refresh);
        // The clock: the next work day changes with the day, and nothing
        // else of the page with the time.
        connect(&coreState(flow_->model()), &CoreState::nowMinuteChanged, this, &ReadyPage::refresh);
    }
    refresh();
    emit flowChanged();
}

QVariantMap ReadyPage::metrics() {
    return {{QStringLiteral("spacing"), 14},       {QStringLiteral("boxRadius"), 14},
            {QStringLiteral("boxPaddingX"), 12},   {QStringLiteral("dividerInset"), 40},
            {QStringLiteral("symbolWidth"), 28},   {QStringLiteral("gap"), 12},
            {QStringLiteral("padding"), 11},       {QStringLiteral("compactPadding"), 7}};
}

void ReadyPage::refresh() {
    if (!flow_)
        return;
    AppModel& model = flow_->model();
    const bool gmail = flow_->gmailConnected();
    const std::vector<Loop> real = realNeedsYou(model);
    // The samples are filtered by what the flow records as sent, so the list and its total follow
    // the sample sends of this run.
    const std::vector<Loop> items = gmail ? real : cardsLeft(sampleCards(*flow_), flow_->sampleSent());
    const ReadyNote note = readyNote(real.size(), listState(model).readingProgress());
    const Preferences& prefs = coreState(model).prefs();
    const QString title = readyTitle(prefs.firstName);
    const QString greeting = morningGreeting(model);
    const QString when =
        WorkDays::nextWorkDayWord(prefs.workDays, coreState(model).exactNow) + QStringLiteral(" at ") +
        clockText(int(prefs.morningHour), int(prefs.morningMinute), localTime(coreState(model).exactNow));
    // The note is for an empty real list only; while the samples show, it stays blank.
    const QString shownNote = gmail && real.empty() ? note.text : QString();
    const QVariantList rows = rowValues(readyRows(readyFacts(*flow_)));
    // The card list is set before the comparison below. That comparison knows only the number of
    // cards, so a card whose content changed while the count stayed the same still gets through.
    cards_.setGlass(flow_->glass());
    // At most the first two cards are handed over, while total_ keeps the full count: five items
    // give two cards and a total of 5. The min keeps the range inside a shorter list.
    cards_.setCards(std::vector<Loop>(items.begin(), items.begin() + std::ptrdiff_t(std::min<std::size_t>(items.size(), 2))));
    // Each value that changed announces has to be compared here; one left out would go stale
    // whenever it alone differs.
    if (title == title_ && greeting == greeting_ && when == when_ && sample_ == !gmail && total_ == int(items.size()) &&
        note_ == shownNote && reading_ == note.reading && rows == rows_)
        return;
    title_ = title;
    greeting_ = greeting;
    when_ = when;
    sample_ = !gmail;
    total_ = int(items.size());
    note_ = shownNote;
    reading_ = note.reading;
    rows_ = rows;
    emit changed();
}

} // namespace brx::windows
