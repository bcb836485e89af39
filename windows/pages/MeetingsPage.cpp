/*
 * Keeps the state behind a page of meetings: the coming-up rows, the day sections and one detail
 * pane. Changes in the model, the recorder, the store or the search lead to recompute(), which
 * rebuilds the rows and then has followDetail() make or drop panes until they agree with detail().
 * Two ids say what is open: upcomingID_ is looked at first, and openID_ holds a past row or
 * "live". Store answers come back through coroutines and may find the page gone or the search
 * changed, so both are checked on arrival. After hidden() the state stays frozen.
 */
#include "windows/pages/MeetingsPage.h"

#include "foundation/AppFolder.h"

#include "chat/ChatHubPlaces.h"

#include "windows/pages/MeetingNotesPane.h"
#include "windows/pages/MeetingRows.h"

#include "foundation/Observation.h"
#include "foundation/Timestamp.h"
#include "google/EventTimes.h"
#include "meetings/MeetingDayLabel.h"
#include "meetings/MeetingStore.h"
#include "model/LocalData.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/TickGate.h"
#include "model/records/CardWork.h"
#include "model/records/Meeting.h"
#include "windows/pages/PageBlocks.h"
#include "windows/pages/VoiceSetup.h"

#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::windows {

namespace {

// Parameters are taken by value because a coroutine keeps its own copies across the wait, when the
// caller's variables are long gone. The QPointer turns null if the page is deleted meanwhile, and
// the answer is then dropped.
QCoro::Task<> awaitRecords(QPointer<MeetingsPageState> page, std::function<void(std::vector<MeetingRecord>)> take,
                           QCoro::Task<std::vector<MeetingRecord>> asking) {
    std::vector<MeetingRecord> records = co_await std::move(asking);
    if (page)
        take(std::move(records));
}

} // namespace

// lastState_ starts as the recorder's present state, so a recording already under way when the
// page is made doesn't count as one that has just begun.
MeetingsPageState::MeetingsPageState(AppModel& model, meetings::MeetingStore& store, MeetingRecorder& recorder,
                                     PageLookView* look, QObject* parent, Dictation* dictation)
    : QObject(parent), model_(model), store_(store), recorder_(recorder), look_(look),
      dictation_(dictation ? *dictation : Dictation::shared()),
      setup_(new VoiceSetupView(model, dictation_, false, this)), lastState_(recorder.state()),
      sections_(new MeetingSectionList(this)) {
    connect(look_, &PageLookView::changed, this, &MeetingsPageState::changed);
    connect(&dictation_, &Dictation::changed, this, &MeetingsPageState::changed);
    connect(&recorder_, &MeetingRecorder::stateChanged, this, &MeetingsPageState::recorderMoved);
    connect(&recorder_, &MeetingRecorder::lastFinishedIDChanged, this, &MeetingsPageState::loadRecords);
    // A page on screen while the saved files waited for their key lists the
    // records they held once it comes.
    connect(&coreState(model_), &CoreState::dataAccessChanged, this, [this] {
        if (dataOpen(model_))
            loadRecords();
    });
    connect(&listState(model_), &ListState::meetingToOpenChanged, this, &MeetingsPageState::takeRequests);
    connect(&listState(model_), &ListState::upcomingToOpenChanged, this, &MeetingsPageState::takeRequests);
    // The countdowns and the notes timer move with the seconds.
    connect(&coreState(model_), &CoreState::shownNowChanged, this, [this] {
        // Only what depends on the seconds is refreshed here. The lists themselves are rebuilt by
        // recompute(), which reads nowMinute() for that purpose.
        for (ComingUpRowView* row : comingUpViews_)
            emit row->changed();
        sections_->setNow(coreState(model_).exactNow);
        emit ticked();
    });
    auto* corner = new chat::MeetingChatCornerModel(model, this);
    chatCorner_ = corner;
    // Gives the chat corner the opened meeting as its scope and hides it while the recording's
    // pane shows. Both answers come from detail state, so this has to run after that state has
    // settled.
    const auto follow = [this, corner] {
        corner->setMeeting(chatScope());
        corner->setHidden(showsLive());
    };
    // The corner is the connection's context object, so the lambda, which holds it as a bare
    // pointer, is no longer called once the corner is deleted.
    connect(this, &MeetingsPageState::changed, corner, follow);
    // This first pass runs without any stored records; they are asked for in shown().
    recompute();
    follow();
}

// A page destroyed after hidden() tells the notes pane a second time, so the pane's hidden() has
// to bear being repeated.
MeetingsPageState::~MeetingsPageState() {
    if (notesPane_)
        notesPane_->hidden();
}

// A request made before this page existed sent its signal to nobody, so the pending values are
// read once here besides being followed through the connections.
void MeetingsPageState::shown() {
    loadRecords();
    takeRequests();
    pickSelection();
}

// Cuts every connection from these senders to the page, then the tracking. The connections aren't
// made again anywhere, so showing the page anew takes a new state object.
void MeetingsPageState::hidden() {
    disconnect(&listState(model_), nullptr, this, nullptr);
    disconnect(&coreState(model_), nullptr, this, nullptr);
    disconnect(&recorder_, nullptr, this, nullptr);
    disconnect(&dictation_, nullptr, this, nullptr);
    disconnect(look_, nullptr, this, nullptr);
    tracking_.reset();
    // A store answer or a recompute already asked for can still arrive after this; the flag makes
    // recompute() return before it touches the rows or panes.
    hidden_ = true;
    if (notesPane_)
        notesPane_->hidden();
}

// Asks may overlap. Each answer replaces records_ as a whole, so the one that arrives last is the
// one kept.
void MeetingsPageState::loadRecords() {
    QPointer<MeetingsPageState> self(this);
    handOff(awaitRecords(self, [self](std::vector<MeetingRecord> records) { if (self) self->takeRecords(std::move(records)); },
                         store_.allRecords()),
            "meeting records");
}

void MeetingsPageState::takeRecords(std::vector<MeetingRecord> records) {
    records_ = std::move(records);
    loaded_ = true;
    // The new records may hold the search's words too, so the old set of matches is thrown away
    // and asked for again.
    askMatching();
    // An open id that isn't among the records gives way to the first of them, which is the newest,
    // or to none when the store is empty.
    const bool known = openID_ && std::any_of(records_.begin(), records_.end(),
                                              [this](const MeetingRecord& r) { return r.id == *openID_; });
    if (!known)
        openID_ = records_.empty() ? std::nullopt : std::optional(records_.front().id);
    // With no records to open, the first coming-up meeting is chosen so that the detail has a
    // brief to show. A choice already made is left alone.
    if (records_.empty() && !upcomingID_) {
        const std::vector<Meeting> up = comingUp(model_);
        if (!up.empty())
            upcomingID_ = up.front().id;
    }
    recompute();
    pickSelection();
}

// Takes over what the rest of the app asked to open. Each request is cleared after it is used, so
// that it is carried out once.
void MeetingsPageState::takeRequests() {
    ListState& list = listState(model_);
    if (const std::optional<QString> id = list.meetingToOpen()) {
        // The record asked for may be newer than the ones held, so they are loaded again; until
        // they come, detail() can't find it in records_.
        loadRecords();
        openID_ = *id;
        upcomingID_.reset();
        // Clearing comes after the ids are set: should it signal a change, this method runs again,
        // finds no request and leaves the ids as they are.
        list.setMeetingToOpen(std::nullopt);
    }
    if (const std::optional<QString> id = list.upcomingToOpen()) {
        for (const Meeting& meeting : comingUp(model_)) {
            if (meeting.id != *id)
                continue;
            upcomingID_ = meeting.id;
            const Calendar calendar = Calendar::current();
            const std::optional<Timestamp> day = startOfDayAfter(meeting.start, 0, calendar);
            const std::optional<Timestamp> today = startOfDayAfter(coreState(model_).exactNow, 0, calendar);
            // The day shown is never before today. A meeting that began at 23:30 last night and is
            // still listed at 00:10 is shown under today, not yesterday.
            if (day && today)
                comingUpDay_ = std::max(*day, *today);
            break;
        }
        // Cleared even when no coming-up meeting has this id, so a request for a meeting that is
        // gone is dropped instead of waiting.
        list.setUpcomingToOpen(std::nullopt);
    }
    recompute();
    pickSelection();
}

void MeetingsPageState::recorderMoved() {
    using C = MeetingRecorder::State::Case;
    const MeetingRecorder::State now = recorder_.state();
    // Only a recording that begins from idle or ready takes over the detail. One that follows any
    // other state leaves the open meeting as it was.
    if (now.which == C::recording && (lastState_.which == C::idle || lastState_.which == C::ready)) {
        openID_ = QStringLiteral("live");
        upcomingID_.reset();
    }
    // The write-up shown is ready: its record opens in its place.
    const bool showedWriting = !openID_ || *openID_ == u"live" || *openID_ == lastState_.id;
    // With "live" open, a write-up that goes from writing to ready under the id "a" sets openID_
    // to "a". Someone who has moved to another record or to a coming-up brief meanwhile is not
    // pulled away.
    if (now.which == C::ready && lastState_.which == C::writing && lastState_.id == now.id && showedWriting &&
        !upcomingID_)
        openID_ = now.id;
    // Stored only after the comparisons above, which need the state before this move.
    lastState_ = now;
    recompute();
    pickSelection();
}

// selectionKey_ remembers the last opened key, while picked_ can move on its own through
// setPicked(). With "a" open and "b" highlighted, a reload that still has "a" open returns early
// here and leaves the highlight on "b".
void MeetingsPageState::pickSelection() {
    const std::optional<QString> key = upcomingID_ ? std::optional(QStringLiteral("up:") + *upcomingID_) : openID_;
    if (key == selectionKey_)
        return;
    selectionKey_ = key;
    picked_ = key;
    sections_->select(picked_);
    emit changed();
}

void MeetingsPageState::recompute() {
    // A page gone from the screen keeps what it last showed.
    if (hidden_)
        return;
    MeetingListInputs in;
    // Reads whose change should rebuild the page belong inside the first lambda, even when the
    // value is thrown away as with nowMinute(). The second lambda only asks for a rebuild and
    // doesn't run one in the middle of the model's change.
    tracking_ = withTracking(
        [&] {
            (void)coreState(model_).nowMinute();
            allComingUp_ = comingUp(model_);
            in.comingUp = allComingUp_;
            // Needs records_ still filled, so it has to come before the records are lent out
            // below.
            endedToday_ = endedToday(model_, records_);
            in.endedToday = endedToday_;
            in.search = search_;
            in.matchingRecords = matching_;
            in.chosenDay = comingUpDay_;
            in.live = liveMeetingTitle(recorder_.state()).has_value();
            in.now = coreState(model_).exactNow;
            (void)dayState(model_).calendarRead();
        },
        [this] { recomputeSoon_.ask(); });
    // The records lent to the list's making rather than copied.
    in.records = std::move(records_);
    rows_ = meetingListRows(in);
    // records_ is empty from the move above until this line, so nothing in between may read it.
    records_ = std::move(in.records);
    // The list's maker settles the day in the end; keeping its answer lets the next step start
    // from the day really shown.
    comingUpDay_ = rows_.comingUpDay;
    // QML still holds these pointers until it handles changed, so the old views are deleted by the
    // event loop and not on the spot.
    for (ComingUpRowView* row : comingUpViews_)
        row->deleteLater();
    comingUpViews_.clear();
    // With three rows each one gets the flag; with five only the first does.
    const bool fewRows = rows_.comingUp.size() < 4;
    for (std::size_t k = 0; k < rows_.comingUp.size(); ++k) {
        const Meeting& m = rows_.comingUp[k];
        // Compared with the first meeting of all days, not of the day shown, so on a later day no
        // row counts as the next one unless that meeting is listed there.
        const bool next = !allComingUp_.empty() && allComingUp_.front().id == m.id;
        auto* row = new ComingUpRowView(model_, recorder_, m, next, k == 0 || fewRows, this, &dictation_);
        row->setSelected(picked_ == QStringLiteral("up:") + m.id);
        // The id is captured as a copy, because m refers into rows_, which the next recompute()
        // replaces.
        row->opened = [this, id = m.id] { open(QStringLiteral("up:") + id); };
        comingUpViews_.push_back(row);
    }
    sections_->setNow(coreState(model_).exactNow);
    sections_->show(sectionRows());
    // The panes are brought in line before changed goes out, since QML reads them as soon as it
    // hears the signal.
    followDetail();
    emit changed();
    emit ticked();
}

void MeetingsPageState::readEarlier(MeetingBriefPane* pane, const Meeting& meeting) {
    // The records come newest first: the first of this meeting's title that
    // started before it.
    const QString key = meetingTitleKey(meeting.title);
    // Relies on the newest-first order: of three weekly meetings with one title, the brief of the
    // third finds the second, not the first.
    const auto earlier = std::find_if(records_.begin(), records_.end(), [&](const MeetingRecord& r) {
        return r.start < meeting.start && meetingTitleKey(r.title) == key;
    });
    if (earlier == records_.end())
        return;
    // The lambda captures nothing on purpose: it is a temporary, and captures would die with it at
    // the first wait, while parameters live on in the coroutine. The store is passed by reference
    // and has to outlive the read.
    handOff(
        [](QPointer<MeetingBriefPane> pane, meetings::MeetingStore& store, QString id) -> QCoro::Task<> {
            std::optional<MeetingRecord> record = co_await store.record(id);
            if (pane && record)
                pane->takeEarlier(*record);
        }(QPointer<MeetingBriefPane>(pane), store_, earlier->id),
        "earlier meeting notes read");
}

// Works in a fixed order: panes of another kind or meeting are dropped, those that stay get the
// meeting's latest details, and missing ones are made.
void MeetingsPageState::followPanes(const Detail& d) {
    using C = Detail::Case;
    const auto drop = [](auto& pane) {
        if (pane) {
            pane->deleteLater();
            // deleteLater() leaves the pointer set until the event loop runs, so it is cleared by
            // hand for the steps below to see that no pane is there.
            pane = nullptr;
        }
    };
    if (briefPane_ && (d.which != C::brief || briefPane_->meetingID() != d.id))
        drop(briefPane_);
    if (endedPane_ && (d.which != C::ended || endedPane_->meeting().id() != d.id))
        drop(endedPane_);
    // The meeting shown follows the calendar: moved, renamed, a link added.
    if (briefPane_)
        for (const Meeting& m : allComingUp_)
            if (m.id == d.id)
                briefPane_->setMeeting(m);
    if (d.which == C::brief && !briefPane_)
        for (const Meeting& m : allComingUp_)
            if (m.id == d.id) {
                briefPane_ = new MeetingBriefPane(model_, recorder_, m, this, &dictation_);
                briefPane_->openRecord = [this](const QString& id) { open(id); };
                readEarlier(briefPane_, m);
                break;
            }
    if (endedPane_)
        for (const EndedMeeting& e : endedToday_)
            if (e.id() == d.id)
                endedPane_->setMeeting(e);
    if (d.which == C::ended && !endedPane_)
        for (const EndedMeeting& e : endedToday_)
            if (e.id() == d.id) {
                endedPane_ = new MeetingEndedPane(model_, recorder_, e, this, &dictation_);
                break;
            }
}

void MeetingsPageState::followDetail() {
    const Detail d = detail();
    followPanes(d);
    // The recording's and the write-up's panes: one while it shows.
    const auto keep = [](auto& pane, bool wanted, auto make) {
        // These two panes carry no meeting id, so one pane serves for as long as its kind of
        // detail lasts.
        if (pane && !wanted) {
            pane->deleteLater();
            pane = nullptr;
        }
        if (wanted && !pane)
            pane = make();
    };
    keep(livePane_, d.which == Detail::Case::live, [this] { return new NotebookLiveView(model_, recorder_, this); });
    keep(writingPane_, d.which == Detail::Case::writing, [this] { return new NotebookWritingView(recorder_, this); });
    const bool wanted = d.which == Detail::Case::notes;
    // Unlike the two above, the notes pane belongs to one record, so moving from one record to
    // another replaces it. It is told that it is hidden before it goes.
    if (notesPane_ && (!wanted || notesPane_->recordID() != d.id)) {
        notesPane_->hidden();
        notesPane_->deleteLater();
        notesPane_ = nullptr;
    }
    // A pane already on the right record is kept, so the frequent recomputes don't load its notes
    // again.
    if (!wanted || notesPane_)
        return;
    notesPane_ = new MeetingNotesPane(
        model_, store_, d.id,
        [self = QPointer<MeetingsPageState>(this), id = d.id] {
            if (!self)
                return;
            // Another record may have been opened by the time this is called, and that choice must
            // stay. Once cleared, the id is filled again by takeRecords() with the newest record.
            if (self->openID_ == id)
                self->openID_.reset();
            self->loadRecords();
        },
        this);
    notesPane_->load();
}

void MeetingsPageState::setSearch(const QString& search) {
    if (search_ == search)
        return;
    // A change in the text that leaves its words the same keeps the matches already found, and the
    // store isn't asked again.
    const bool wordsMoved = meetingSearchWords(search_) != meetingSearchWords(search);
    search_ = search;
    if (wordsMoved)
        askMatching();
    recompute();
}

void MeetingsPageState::askMatching() {
    const QStringList words = meetingSearchWords(search_);
    // Until the store answers there is no set at all, so matches of the former words are never
    // used for the new ones.
    matching_.reset();
    if (words.isEmpty())
        return;
    QPointer<MeetingsPageState> self(this);
    handOff(awaitRecords(
                self,
                [self, words](std::vector<MeetingRecord> found) {
                    // A newer search is on its way: its answer is the one to use.
                    if (!self || meetingSearchWords(self->search_) != words)
                        return;
                    // An answer without records gives an empty set, which differs from no set: the
                    // search was answered and found nothing.
                    QSet<QString> ids;
                    for (const MeetingRecord& record : found)
                        ids.insert(record.id);
                    self->matching_ = std::move(ids);
                    self->recompute();
                },
                store_.recordsMatching(words, -1)),
            "meeting search");
}

QString MeetingsPageState::comingUpHeader() const {
    if (!rows_.comingUpDay)
        return {};
    const QString label =
        comingUpDayTitle(*rows_.comingUpDay, coreState(model_).exactNow, Calendar::current());
    const std::size_t n = rows_.comingUp.size();
    QString count;
    // Rests on the exact word comingUpDayTitle() gives. Two meetings today read "Today · 2 left"
    // and one reads "1 left"; on another day they are "2 meetings" and "1 meeting".
    if (label == u"Today")
        count = QString::number(n) + QStringLiteral(" left");
    else if (n == 1)
        count = QStringLiteral("1 meeting");
    else
        count = QString::number(n) + QStringLiteral(" meetings");
    return label + QStringLiteral(" · ") + count;
}

QString MeetingsPageState::nothingComingUp() const {
    // Stays empty until the calendar has been read, so the page doesn't claim an empty week too
    // early.
    if (rows_.comingUpDay || !dayState(model_).calendarRead()) return {};
    return QStringLiteral("Nothing coming up with other people this week");
}

// A shown day that is missing from the list counts as having no neighbour, and so does the first
// day, which nothing precedes.
std::optional<Timestamp> MeetingsPageState::earlierDay() const {
    const auto& days = rows_.comingUpDays;
    const auto at = rows_.comingUpDay ? std::find(days.begin(), days.end(), *rows_.comingUpDay) : days.end();
    if (at == days.end() || at == days.begin())
        return std::nullopt;
    return *(at - 1);
}

std::optional<Timestamp> MeetingsPageState::laterDay() const {
    const auto& days = rows_.comingUpDays;
    const auto at = rows_.comingUpDay ? std::find(days.begin(), days.end(), *rows_.comingUpDay) : days.end();
    // The end has to be tested first, because at + 1 is only valid for a day that was found.
    if (at == days.end() || at + 1 == days.end())
        return std::nullopt;
    return *(at + 1);
}

void MeetingsPageState::stepEarlier() {
    if (const std::optional<Timestamp> day = earlierDay()) {
        comingUpDay_ = *day;
        recompute();
    }
}

void MeetingsPageState::stepLater() {
    if (const std::optional<Timestamp> day = laterDay()) {
        comingUpDay_ = *day;
        recompute();
    }
}

void MeetingsPageState::back() { look_->backToToday(); }

// The list holds bare pointers to views the page owns; the next recompute() replaces them, and QML
// reads the list again on changed.
QVariantList MeetingsPageState::comingUpRows() const {
    QVariantList list;
    for (ComingUpRowView* row : comingUpViews_)
        list.append(QVariant::fromValue(row));
    return list;
}

std::vector<MeetingSectionRow> MeetingsPageState::sectionRows() const {
    const Timestamp now = coreState(model_).exactNow;
    const Calendar calendar = Calendar::current();
    const std::optional<Timestamp> today = startOfDayAfter(now, 0, calendar);
    std::vector<MeetingSectionRow> rows;
    const auto heading = [&rows](Timestamp day, const QString& words) {
        MeetingSectionRow row;
        // The prefix keeps heading ids apart from meeting ids, and the day's whole seconds make
        // each day's id its own.
        row.id = QStringLiteral("day:") + QString::number(day.seconds, 'f', 0);
        row.heading = words;
        rows.push_back(std::move(row));
    };
    // The returned reference points into rows and holds only until the vector grows beyond its
    // reserve, so callers fill in the row at once.
    const auto meeting = [this, &rows](const QString& id, const QString& title) -> MeetingSectionRow& {
        MeetingSectionRow row;
        row.id = id;
        row.title = title;
        row.selected = picked_ == id;
        return rows.emplace_back(std::move(row));
    };
    std::size_t recordCount = 0;
    for (const auto& [day, records] : rows_.before)
        recordCount += records.size();
    // Room for every meeting, every heading and the one live row: five records, two ended meetings
    // and three days make 11.
    rows.reserve(recordCount + rows_.earlier.size() + rows_.days.size() + 1);
    for (Timestamp day : rows_.days) {
        // Today is put together from the recorder's row and rows_.earlier; the other days come
        // from rows_.before.
        if (today && day == *today) {
            heading(day, QStringLiteral("Earlier today"));
            const MeetingRecorder::State& state = recorder_.state();
            if (const std::optional<QString> live = liveMeetingTitle(state)) {
                const bool recording = state.which == MeetingRecorder::State::Case::recording;
                MeetingSectionRow& row = meeting(QStringLiteral("live"), *live);
                if (recording)
                    row.since = state.since;
                else
                    row.trailing = QStringLiteral("Writing up");
                row.recording = recording;
            }
            for (const EndedMeeting& e : rows_.earlier) {
                MeetingSectionRow& row = meeting(e.id(), e.title);
                // An ended meeting without a start time is placed by its end.
                row.at = e.start.value_or(e.end);
                row.secondLine = recapLine(e, coreState(model_).loops(), now, calendar).value_or(QString());
            }
        } else {
            heading(day, meetings::meetingDayLabel(day, now));
            const auto found = rows_.before.find(day);
            if (found != rows_.before.end())
                for (const MeetingListRecord& r : found->second)
                    meeting(r.id, r.title).at = r.start;
        }
    }
    return rows;
}

// Moves the highlight without opening anything, so selectionKey_ stays as it is. An empty string
// stands for no row.
void MeetingsPageState::setPicked(const QString& picked) {
    const std::optional<QString> value = picked.isEmpty() ? std::nullopt : std::optional(picked);
    if (value == picked_)
        return;
    picked_ = value;
    // The row views aren't rebuilt here, so each is told whether it is the picked one.
    for (ComingUpRowView* row : comingUpViews_)
        row->setSelected(picked_ == QStringLiteral("up:") + row->meeting().id);
    sections_->select(picked_);
    emit changed();
}

void MeetingsPageState::open(const QString& id) {
    if (id.startsWith(QLatin1String("up:"))) {
        // "up:abc" gives "abc". openID_ is kept underneath and counts again if the coming-up
        // meeting leaves the list.
        upcomingID_ = id.mid(3);
    } else {
        openID_ = id;
        upcomingID_.reset();
    }
    pickSelection();
    followDetail();
    // pickSelection() signals before the panes have followed, or not at all when the same row is
    // opened again, so changed goes out once more.
    emit changed();
}

// ---- The detail pane

MeetingsPageState::Detail MeetingsPageState::detail() const {
    using C = Detail::Case;
    using R = MeetingRecorder::State::Case;
    const MeetingRecorder::State& state = recorder_.state();
    // A chosen meeting that is no longer coming up isn't an error: the search falls through to the
    // rules below.
    if (upcomingID_)
        for (const Meeting& m : allComingUp_)
            if (m.id == *upcomingID_)
                return {C::brief, m.id};
    const bool noneOrLive = !openID_ || *openID_ == u"live";
    if (state.which == R::recording && noneOrLive)
        return {C::live, {}};
    // *openID_ is read only when it has a value, because noneOrLive is already true for an empty
    // one.
    if (state.which == R::writing && (noneOrLive || *openID_ == state.id))
        return {C::writing, state.id};
    if (openID_) {
        for (const MeetingRecord& r : records_)
            if (r.id == *openID_)
                return {C::notes, r.id};
        // Meetings that have a record are left out here, as their notes are found among the
        // records above.
        for (const EndedMeeting& e : endedToday_)
            if (!e.record && e.id() == *openID_)
                return {C::ended, e.id()};
    }
    if (look_->oneList())
        return allComingUp_.empty() ? Detail{C::nothing, {}} : Detail{C::brief, allComingUp_.front().id};
    return {C::intro, {}};
}

QString MeetingsPageState::detailKind() const {
    switch (detail().which) {
    case Detail::Case::brief: return QStringLiteral("brief");
    case Detail::Case::live: return QStringLiteral("live");
    case Detail::Case::writing: return QStringLiteral("writing");
    case Detail::Case::notes: return QStringLiteral("notes");
    case Detail::Case::ended: return QStringLiteral("ended");
    case Detail::Case::intro: return QStringLiteral("intro");
    case Detail::Case::nothing: return QStringLiteral("nothing");
    }
    return {};
}

double MeetingsPageState::detailTop() const { return look_->oneList() ? 18 : 56; }

QString MeetingsPageState::detailTitle() const {
    using C = Detail::Case;
    const Detail d = detail();
    switch (d.which) {
    case C::brief:
        for (const Meeting& m : allComingUp_)
            if (m.id == d.id)
                return m.title;
        return {};
    case C::live:
    case C::writing: return recorder_.state().title;
    case C::notes:
        for (const MeetingRecord& r : records_)
            if (r.id == d.id)
                return r.title;
        return {};
    case C::ended:
        for (const EndedMeeting& e : endedToday_)
            if (e.id() == d.id)
                return e.title;
        return {};
    case C::intro: return introTitle();
    case C::nothing: return nothingComingUpWord();
    }
    return {};
}

// The setup shows only beside the introduction with notes on, and as long as one thing is lacking:
// a microphone, the model, or the end of a running download.
bool MeetingsPageState::introShowsSetup() const {
    if (detail().which != Detail::Case::intro || !notesOn())
        return false;
    const DictationFields& f = dictation_.fields();
    return !f.hasMicrophone || f.downloadProgress.has_value() || !f.modelIsPresent;
}

// Doesn't ask the recorder, unlike detail(). With "live" open, or an ended meeting that has no
// record, there is no scope.
std::optional<QString> MeetingsPageState::chatScope() const {
    if (upcomingID_)
        for (const Meeting& m : allComingUp_)
            if (m.id == *upcomingID_)
                return m.id;
    if (openID_)
        for (const MeetingRecord& r : records_)
            if (r.id == *openID_)
                return r.id;
    return std::nullopt;
}

bool MeetingsPageState::showsLive() const { return detail().which == Detail::Case::live; }

// ---- Notes controls

bool MeetingsPageState::notesAvailable() const { return meetingNotesPreview(model_); }

bool MeetingsPageState::notesOn() const {
    return notesAvailable() && coreState(model_).prefs().meetingNotes;
}

QString MeetingsPageState::notesControl() const {
    using R = MeetingRecorder::State::Case;
    if (!notesAvailable())
        return {};
    if (!coreState(model_).prefs().meetingNotes) return QStringLiteral("turnOn");
    const MeetingRecorder::State& state = recorder_.state();
    // A write-up that is already saved no longer holds the control, so "start" is offered even
    // while the state is still writing.
    const bool writingUnsaved = state.which == R::writing && !state.saved;
    // The one-list look has no words for a recording or an unsaved write-up: the control is empty
    // for both, and so is notesLine(), which goes by it.
    if (look_->oneList())
        return state.which == R::recording || writingUnsaved ? QString() : QStringLiteral("start");
    if (writingUnsaved)
        return QStringLiteral("writing");
    if (state.which == R::recording)
        return QStringLiteral("recording");
    return QStringLiteral("start");
}

QString MeetingsPageState::notesLine() const {
    const MeetingRecorder::State& state = recorder_.state();
    const QString control = notesControl();
    if (control == u"writing")
        return QStringLiteral("Writing up ") + state.title + QStringLiteral("\u2026 ") +
               QString::number(wholePercent(state.done)) + u'%';
    if (control == u"recording")
        return QStringLiteral("Taking notes on ") + state.title;
    return {};
}

bool MeetingsPageState::startNotesEnabled() const { return canStartTakingNotes(model_, recorder_); }

QString MeetingsPageState::startNotesHelp() const {
    if (!recorder_.canCapture())
        return noAppFolderLine(QStringLiteral("Taking notes"));
    return notesForMeetingHelp(meetingForNotes(calendarMeetings(model_), coreState(model_).exactNow));
}

void MeetingsPageState::startNotes() {
    // A press while the recorder starts is refused by the recorder itself.
    if (!startNotesEnabled())
        return;
    // The meeting is chosen at the moment of the press, by the same rule startNotesHelp() uses for
    // its text.
    startTakingNotes(model_, recorder_, meetingForNotes(calendarMeetings(model_), coreState(model_).exactNow),
                     dictation_);
}

void MeetingsPageState::turnOnNotes() {
    if (!notesAvailable())
        return;
    turnOnMeetingNotes(model_, dictation_);
    // The notes getters read the setting each time they are called, but QML calls them again only
    // on changed, which recompute() sends.
    recompute();
}

void MeetingsPageState::stopNotes() { recorder_.stop(Timestamp::now()); }

} // namespace brx::windows
