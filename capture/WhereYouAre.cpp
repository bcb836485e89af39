// The where-you-are panel's marks, what it follows and its meeting clock.

#include "capture/WhereYouAre.h"

#include "capture/HeadsUp.h"
#include "capture/MeetingBrief.h"
#include "capture/WhereYouAreLines.h"
#include "capture/WhereYouArePlace.h"
#include "data/TrackUsage.h"
#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "foundation/Timestamp.h"
#include "meetings/MeetingReads.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLife.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/records/FirstName.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"
#include "people/PersonLedger.h"
#include "speech/DictationPanel.h"
#include "state/Preferences.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace brx::windows {

namespace {

constexpr double kBriefLeadSeconds = 120;
constexpr double kComingUpSeconds = 900;

QString reviewLabel(const Loop& loop) {
    switch (loop.source) {
    case Loop::Source::calendar:
        return QStringLiteral("Invitation");
    case Loop::Source::linear:
        return QStringLiteral("In Linear");
    default:
        return hasIdPrefix(loop.id, LoopIdPrefix::githubChanges) ? QStringLiteral("Changes requested")
                                                                  : QStringLiteral("You owe a review");
    }
}

} // namespace

std::vector<MeetingBrief::Item> MeetingBrief::ledgerItems(const people::PersonLedger& ledger) {
    std::vector<Item> items;
    items.reserve(ledger.owe.size() + ledger.promised.size() + ledger.waitingOn.size() + ledger.toRaise.size());
    for (const Loop& loop : ledger.owe)
        items.push_back({loop.kind == Loop::Kind::review ? std::optional(reviewLabel(loop)) : std::nullopt, loop});
    const auto labelled = [&items](const std::vector<Loop>& loops, const QString& label) {
        for (const Loop& loop : loops)
            items.push_back({label, loop});
    };
    labelled(ledger.promised, QStringLiteral("You promised"));
    labelled(ledger.waitingOn, QStringLiteral("Waiting on them"));
    labelled(ledger.toRaise, QStringLiteral("To raise"));
    return items;
}

namespace {

// The length of a citation link "[[12]](…)" at `at`, or 0.
qsizetype citationAt(const QString& text, qsizetype at) {
    const qsizetype n = text.size();
    if (at + 1 >= n || text[at] != u'[' || text[at + 1] != u'[') {
        return 0;
    }
    qsizetype i = at + 2;
    const qsizetype digits = i;
    while (i < n && isAsciiDigit(text[i])) {
        ++i;
    }
    if (i == digits || i + 2 >= n || text[i] != u']' || text[i + 1] != u']' || text[i + 2] != u'(') {
        return 0;
    }
    const qsizetype close = text.indexOf(u')', i + 3);
    return close < 0 ? 0 : close + 1 - at;
}

QString withoutCitations(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == u' ') {
            if (const qsizetype len = citationAt(text, i + 1)) {
                i += 1 + len;
                continue;
            }
        }
        if (const qsizetype len = citationAt(text, i)) {
            i += len;
            continue;
        }
        out += text[i];
        ++i;
    }
    return out;
}

} // namespace

std::vector<QString> MeetingBrief::noteLines(const QString& notes, int limit) {
    std::vector<QString> lines;
    if (limit <= 0) {
        return lines;
    }
    for (const QString& raw : withoutCitations(notes).split(u'\n', Qt::SkipEmptyParts)) {
        const QString line = raw.trimmed();
        if (!line.startsWith(QLatin1String("- ")) && !line.startsWith(QLatin1String("* "))) {
            continue;
        }
        lines.push_back(line.mid(2).remove(QStringLiteral("**")));
        if (lines.size() == std::size_t(limit)) {
            break;
        }
    }
    return lines;
}

std::pair<std::optional<QString>, std::vector<QString>> MeetingBrief::commonLabel(const std::vector<QString>& lines) {
    if (lines.size() < 2) {
        return {std::nullopt, lines};
    }
    std::optional<QString> label;
    std::vector<QString> rests;
    for (const QString& line : lines) {
        // At most eight characters as a person counts them before the colon:
        // a name written with a combining accent is no longer for it.
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0 || characterCount(QStringView(line).left(colon)) > 8) {
            return {std::nullopt, lines};
        }
        const QString own = line.left(colon);
        if (label && *label != own) {
            return {std::nullopt, lines};
        }
        label = own;
        rests.push_back(line.mid(colon + 1).trimmed());
    }
    return {label, rests};
}

std::optional<Person> MeetingBrief::personNamed(const QString& text, const std::vector<Person>& people) {
    QStringList words;
    QString word;
    for (const char32_t c : text.toLower().toStdU32String()) {
        if (QChar::isLetter(c) || c == U'\'') {
            word += QString::fromUcs4(&c, 1);
        } else if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    }
    if (!word.isEmpty()) {
        words.append(word);
    }
    const QString spoken = QLatin1Char(' ') + words.join(QLatin1Char(' ')) + QLatin1Char(' ');
    for (const Person& p : people) {
        if (!p.domain && p.name.contains(u' ') &&
            spoken.contains(QLatin1Char(' ') + p.name.toLower() + QLatin1Char(' '))) {
            return p;
        }
    }
    std::optional<Person> found;
    for (const Person& p : people) {
        if (p.domain) {
            continue;
        }
        const QString first = firstName(p.name, p.email.value_or(QString())).toLower();
        if (characterCount(first) < 3 || !words.contains(first)) {
            continue;
        }
        if (found) {
            return std::nullopt;
        }
        found = p;
    }
    return found;
}

std::vector<MeetingBrief::Item> meetingBriefItems(const AppModel& model, const Person& person) {
    std::vector<MeetingBrief::Item> items = MeetingBrief::ledgerItems(people::ledger(model, person));
    if (items.size() > 3) items.resize(3);
    return items;
}

WhereYouArePanel& WhereYouArePanel::shared() {
    static WhereYouArePanel panel;
    return panel;
}

void WhereYouArePanel::takeMeeting(const QString& id) { takenMeetings_.insert(id); }

bool whereYouArePanelInUse() {
    return WhereYouArePanel::shared().marks().any() || speech::sharedDictationPanel().holdsLiveCard;
}

void WhereYouArePanel::hide() {
    marks_ = {};
    ++shrinkRun_;
    card_.reset();
    brief_.reset();
    up_ = false;
    if (window_) {
        window_->takeDown();
    }
}

QSizeF WhereYouArePanel::firstSize(const std::optional<PanelNotch>& notch, bool pill) {
    if (notch) {
        return {notch->width + 20, notch->height};
    }
    return pill ? QSizeF(380, 150) : QSizeF(340, 200);
}

QPointF WhereYouArePanel::origin(const PanelScreen& screen, QSizeF size, const std::optional<PanelNotch>& notch,
                                 bool pill, double margin) {
    if (notch) {
        return {screen.frame.center().x() - size.width() / 2, screen.frame.top()};
    }
    if (pill) {
        return {screen.visible.center().x() - size.width() / 2, screen.visible.top() + 4};
    }
    return {screen.visible.right() - size.width() - 14 + margin, screen.visible.top() + 12 - margin};
}

std::optional<PanelNotch> WhereYouArePanel::notchFor(const std::optional<PanelScreen>& screen, bool pill,
                                                     bool fromNotch) {
    if (!screen || !pill || !fromNotch) {
        return std::nullopt;
    }
    const double strip = screen->visible.top() - screen->frame.top();
    return PanelNotch{120, std::max(strip, screen->barHeight), true};
}

WhereYouArePanel::Fit WhereYouArePanel::fitDecision(QSizeF current, QSizeF wanted) {
    if (current == wanted) {
        return Fit::keep;
    }
    if (wanted.width() >= current.width() && wanted.height() >= current.height()) {
        return Fit::now;
    }
    return Fit::growThenShrink;
}

quint64 WhereYouArePanel::beginShow(bool pill, bool fromNotch) {
    hide();
    showsPill_ = pill;
    ++cardID_;
    screen_ = window_ ? window_->screen() : std::nullopt;
    notch_ = notchFor(screen_, pill, fromNotch);
    fitted_ = false;
    up_ = true;
    return cardID_;
}

void WhereYouArePanel::show(WhereYouAreCard card) {
    const quint64 id = beginShow(false);
    card_ = std::move(card);
    if (window_) {
        // The first size, until the card tells its own (a floating card as
        // soon as it is laid out).
        const QSizeF size = firstSize(notch_, false);
        place(size.width(), size.height());
        window_->showWhereYouAre(*card_, id, notch_);
    }
}

void WhereYouArePanel::place(double width, double height) {
    if (!window_ || !up_ || !screen_ || width <= 0 || height <= 0) {
        return;
    }
    const QSizeF size(width, height);
    const QPointF at = origin(*screen_, size, notch_, showsPill_, window_->shadowMargin());
    window_->setFrame(QRectF(at, size).toRect());
}

void WhereYouArePanel::fit(double width, double height) {
    const quint64 run = ++shrinkRun_;
    if ((!notch_ && showsPill_) || !window_ || !up_) {
        return;
    }
    // A floating card takes its own size as it comes up.
    if (!notch_ && !fitted_) {
        fitted_ = true;
        place(width, height);
        return;
    }
    fitted_ = true;
    const QSizeF current = window_->frame().size();
    switch (fitDecision(current, {width, height})) {
    case Fit::keep:
        return;
    case Fit::now:
        place(width, height);
        return;
    case Fit::growThenShrink:
        place(std::max(width, current.width()), std::max(height, current.height()));
        (clock_ ? *clock_ : Clock::system()).callAfter(kShrinkDelay, QCoreApplication::instance(), [this, run, width, height] {
            if (run == shrinkRun_) {
                place(width, height);
            }
        });
        return;
    }
}

bool WhereYouArePanel::mayPrompt(const std::optional<Meeting>& meeting, Timestamp now) const {
    if (meeting) {
        return !handledBriefs.contains(meeting->id);
    }
    return !lastPromptWithoutMeeting || now.seconds - lastPromptWithoutMeeting->seconds >= kPromptGap;
}

void WhereYouArePanel::promptDealtWith(const std::optional<Meeting>& meeting, Timestamp now) {
    if (meeting)
        handledBriefs.insert(meeting->id);
    else
        lastPromptWithoutMeeting = now;
}

namespace {

FrontTabReader& frontTabReader() {
    static FrontTabReader reader = [](std::function<void(FrontTabRead)> done) {
        done({FrontTabRead::Kind::refused, {}});
    };
    return reader;
}

} // namespace

void setFrontTabReader(FrontTabReader reader) { frontTabReader() = std::move(reader); }

void frontAppChanged(AppModel& model, const std::optional<QString>& appId) {
    WhereYouArePanel& panel = WhereYouArePanel::shared();
    FrontTabState& tab = panel.frontTab();
    tab.watching = false;
    tab.readInFlight = false;
    ++tab.generation;
    const bool follows = coreState(model).prefs().showWhereYouAre && appId;
    panel.setFrontApp(follows ? appId : std::nullopt);
    if (!follows) {
        arrive(model, PlaceInFront::nowhere(), std::nullopt, false);
        return;
    }
    arrive(model, placeForApp(*appId), std::nullopt, false);
    if (isBrowser(*appId)) {
        watchFrontTab(model, *appId);
    }
}

void watchFrontTab(AppModel& model, const QString& browserID) {
    FrontTabState& tab = WhereYouArePanel::shared().frontTab();
    tab.browserID = browserID;
    tab.lastPlace = PlaceInFront::nowhere();
    tab.lastItemID.reset();
    tab.opened = false;
    tab.watching = true;
    // A read of the browser before can no longer hold this one up.
    tab.readInFlight = false;
    ++tab.generation;
    readFrontTab(model);
}

void readFrontTab(AppModel& model) {
    FrontTabState& tab = WhereYouArePanel::shared().frontTab();
    if (!tab.watching || tab.readInFlight) {
        return;
    }
    tab.readInFlight = true;
    const quint64 generation = tab.generation;
    const ModelPointer weak(&model);
    frontTabReader()([weak, generation](FrontTabRead read) {
        if (weak) {
            frontTabRead(*weak, generation, read);
        }
    });
}

void frontTabRead(AppModel& model, quint64 generation, const FrontTabRead& read) {
    FrontTabState& tab = WhereYouArePanel::shared().frontTab();
    if (generation != tab.generation) {
        return;
    }
    tab.readInFlight = false;
    if (!tab.watching) {
        return;
    }
    if (read.kind == FrontTabRead::Kind::refused) {
        tab.watching = false;
        return;
    }
    PlaceInFront place = PlaceInFront::nowhere();
    std::optional<Loop> item;
    if (read.kind == FrontTabRead::Kind::title) {
        place = placeForPage(read.title);
        if (const std::optional<LoopSource> source = place.sourceOf()) {
            item = itemOnPage(read.title, openLoops(*source, activeLoops(model)));
        }
    }
    const std::optional<bool> drawnIn = noteTab(tab, place, item ? std::optional(item->id) : std::nullopt);
    if (drawnIn) {
        arrive(model, place, item, *drawnIn);
    }
}

std::optional<Meeting> nextMeeting(const std::vector<Meeting>& meetings, Timestamp now) {
    const Meeting* next = nullptr;
    for (const Meeting& m : meetings) {
        if (!m.attendees.empty() && m.start > now && m.start <= now + kComingUpSeconds &&
            (!next || m.start < next->start)) {
            next = &m;
        }
    }
    return next ? std::optional(*next) : std::nullopt;
}

std::optional<Meeting> meetingStarting(const std::vector<Meeting>& meetings, Timestamp now, const TextSet& passed) {
    for (const Meeting& m : meetings) {
        if (!m.attendees.empty() && !m.isTentative && !passed.contains(m.id) && m.start > now &&
            m.start <= now + kBriefLeadSeconds) {
            return m;
        }
    }
    return std::nullopt;
}

std::optional<MeetingRecord> earlierRecord(const Meeting& meeting, const std::vector<MeetingRecord>& records) {
    TextSet emails;
    for (const Meeting::Attendee& a : meeting.attendees) {
        if (!a.email.isEmpty()) {
            emails.insert(lowercased(a.email));
        }
    }
    if (emails.empty()) {
        return std::nullopt;
    }
    const MeetingRecord* latest = nullptr;
    for (const MeetingRecord& r : records) {
        if (r.start >= meeting.start || (latest && r.start <= latest->start)) {
            continue;
        }
        if (std::any_of(r.attendees.begin(), r.attendees.end(),
                        [&](const MeetingPerson& p) { return emails.contains(lowercased(p.email)); })) {
            latest = &r;
        }
    }
    return latest ? std::optional(*latest) : std::nullopt;
}

std::vector<QString> earlierNotes(const Meeting& meeting, const std::vector<MeetingRecord>& records, int limit) {
    const std::optional<MeetingRecord> record = earlierRecord(meeting, records);
    if (!record || !record->summary || limit <= 0) {
        return {};
    }
    const MeetingSummary& sections = *record->summary;
    const auto pointsWhere = [&](std::initializer_list<const char*> words) {
        std::vector<QString> points;
        for (const MeetingSummarySection& section : sections) {
            const QString heading = lowercased(section.heading);
            if (std::any_of(words.begin(), words.end(), [&](const char* w) { return heading.contains(QLatin1String(w)); })) {
                points.insert(points.end(), section.points.begin(), section.points.end());
            }
        }
        return points;
    };
    std::vector<QString> lines = pointsWhere({"open", "question", "unresolved"});
    const std::vector<QString> decided = pointsWhere({"decid", "decision", "agreed"});
    lines.insert(lines.end(), decided.begin(), decided.end());
    if (lines.empty() && !sections.empty()) {
        lines = sections.front().points;
    }
    if (lines.size() > std::size_t(limit)) {
        lines.resize(std::size_t(limit));
    }
    return lines;
}

void WhereYouArePanel::showBrief(QString title, MeetingBrief brief, bool offersJoin) {
    const quint64 id = beginShow(false);
    brief_ = BriefCard{std::move(title), std::move(brief), offersJoin};
    if (window_) {
        window_->showMeetingBrief(*brief_, id, notch_);
    }
}

namespace {

void briefShown(AppModel& model, const MeetingBrief& brief) {
    data::trackUsage(model, QStringLiteral("meeting_brief_shown"),
                     {{QStringLiteral("people"), qint64(brief.people.size())}});
}

} // namespace

void meetingArrival(AppModel& model) {
    WhereYouArePanel& panel = WhereYouArePanel::shared();
    if (coreState(model).prefs().headsUpOff) {
        panel.hide();
        return;
    }
    const std::optional<Meeting> next = nextMeeting(coreState(model).meetings(), coreState(model).exactNow);
    std::optional<MeetingBrief> brief;
    if (next && !panel.handledBriefs.contains(next->id)) {
        brief = meetingBrief(model, *next, panelBriefReading(model));
    }
    if (!brief) {
        panel.hide();
        return;
    }
    panel.showBrief(QStringLiteral("Going into ") + next->title, *brief, false);
    briefShown(model, *brief);
}

void meetingClockTick(AppModel& model) {
    const Preferences& prefs = coreState(model).prefs();
    if (!prefs.showWhereYouAre || prefs.headsUpOff) {
        return;
    }
    const Timestamp now = coreState(model).exactNow;
    if (const std::optional<Meeting> coming = nextMeeting(coreState(model).meetings(), now)) {
        meetings::readMeetingNotes(model, QStringLiteral("meeting:") + coming->id, *coming);
        readEarlierRecord(*coming);
    }
    WhereYouArePanel& panel = WhereYouArePanel::shared();
    if (whereYouArePanelInUse()) {
        return;
    }
    const std::optional<Meeting> starting =
        meetingStarting(coreState(model).meetings(), now, panel.briefedMeetings());
    if (!starting) {
        return;
    }
    panel.takeMeeting(starting->id);
    const std::optional<MeetingBrief> brief = meetingBrief(model, *starting, panelBriefReading(model));
    if (!brief) {
        return;
    }
    panel.showBrief(QStringLiteral("Going into ") + starting->title, *brief, true);
    WhereYouArePanel::Marks marks = panel.marks();
    marks.meetingBrief = true;
    panel.setMarks(marks);
    briefShown(model, *brief);
}

} // namespace brx::windows
