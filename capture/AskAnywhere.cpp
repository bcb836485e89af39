/*
 * Runs a spoken question from key press to answer. `keyDown` opens a numbered session and, once
 * listening is allowed, `startListening` joins a microphone to a recogniser; `keyUp` closes the
 * microphone and waits for the final words, which reach `finish` through `recognized`. `finish`
 * tries the words as a quick-add command, then as a person's name, and otherwise says what was
 * heard. Much of this answers late, so callbacks carry their session's number and do nothing once
 * `session_` has moved on. The audio feeds the recogniser through a bare pointer and so has to be
 * closed first.
 */
#include "capture/AskAnywhere.h"
#include "data/TrackUsage.h"

#include "capture/MeetingBrief.h"
#include "capture/PaletteQuery.h"
#include "capture/QuickAdd.h"
#include "capture/WhereYouAre.h"
#include "capture/WhereYouAreLines.h"
#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Text.h"
#include "meetings/MeetingNotesRead.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/PersonStanding.h"
#include "model/Problems.h"
#include "model/TickGate.h"
#include "model/records/CardWork.h"
#include "model/records/Person.h"
#include "speech/Dictation.h"
#include "speech/Parakeet.h"

#include <QRegularExpression>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

const QString kNoLanguage = QStringLiteral("Speech recognition for your language isn't on this computer yet.");
const QString kNoMicrophone = QStringLiteral("There's no microphone to listen with.");
const QString kCouldNotStart = QStringLiteral("Couldn't start listening.");
const QString kNotAllowed = QStringLiteral(
    "Brenvix needs the microphone and speech recognition for this. You can allow both in Settings, under Privacy.");
const QString kDidNotCatch = QStringLiteral("Didn't catch that. Try again.");
const QString kCouldNotAdd = QStringLiteral("Couldn't add that.");

// The system's microphone, chunks posted to the main thread by the capture.
class MicrophoneAudio final : public AskAudio {
  public:
    explicit MicrophoneAudio(bool avoidsBluetooth) : avoidsBluetooth_(avoidsBluetooth) {}
    void start(Microphone::OnAudio onAudio, Microphone::OnOpened opened) override {
        microphone_.openSoon(avoidsBluetooth_, std::move(onAudio), std::move(opened));
    }
    void stop() override { microphone_.stop(); }

  private:
    bool avoidsBluetooth_;
    Microphone microphone_;
};

// The speech engine's stream, fed while the key is held; its words (or, when
// the stream doubts them, the whole recording's) are the one final result.
class EngineRecogniser final : public AskRecogniser {
  public:
    // The stream opens at once: the microphone may hand over its first
    // chunks before `begin`.
    EngineRecogniser() { state_->stream = speech::openSpeechStream(); }
    ~EngineRecogniser() override { cancel(); }
    void begin(OnResult onResult) override { state_->onResult = std::move(onResult); }
    // Samples go to the stream and to a copy of the whole recording, which `finish` takes at the
    // end and which the second pass needs when the stream gives no words.
    void feed(const std::vector<float>& samples) override {
        if (!state_->stream || state_->ended) return;
        state_->recording.insert(state_->recording.end(), samples.begin(), samples.end());
        state_->stream->feed(samples);
    }
    void endAudio() override {
        if (!state_->stream || state_->ended || !state_->onResult) return;
        // Set before recognition starts: a second `endAudio` then starts no second pass, and late
        // chunks no longer change the recording being read.
        state_->ended = true;
        recognise(state_);
    }
    void cancel() override {
        state_->cancelled = true;
        if (state_->stream) state_->stream->cancel();
    }

  private:
    // Held by a shared pointer because `recognise` may still be waiting when the recogniser is
    // destroyed. The coroutine keeps its own reference, and the destructor's `cancel` sets the
    // flag it checks after each wait, so no result is delivered afterwards.
    struct State {
        std::shared_ptr<speech::DictationStream> stream;
        std::vector<float> recording;
        OnResult onResult;
        bool ended = false;
        bool cancelled = false;
    };

    static QCoro::Task<> recognise(std::shared_ptr<State> state) {
        std::shared_ptr<speech::DictationStream> stream = state->stream;
        QCoro::Task<speech::SpeechStreamResult> streamed = stream->finish(state->recording);
        const speech::SpeechStreamResult words = co_await std::move(streamed);
        if (state->cancelled) co_return;
        // Blank words count as no words here, so a stream that heard only silence also goes on to
        // the whole recording.
        if (words && !words->trimmed().isEmpty()) {
            state->onResult({*words, true, false});
            co_return;
        }
        // The recording is moved out, which is possible because the stream has finished with it
        // and nothing after this reads it.
        QCoro::Task<std::expected<QString, QString>> whole =
            speech::transcribeOnEngine(speech::Dictation::padded(std::move(state->recording)));
        const std::expected<QString, QString> text = co_await std::move(whole);
        if (state->cancelled) co_return;
        if (text)
            state->onResult({*text, true, false});
        else
            state->onResult({std::nullopt, true, true});
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// The words of a text, folded, in their order.
QStringList foldedWords(const QString& text) {
    // Splits on whatever is not a letter, a digit or an apostrophe: "O'Brien" stays one word and
    // "Anna-Lena" becomes two.
    static const QRegularExpression split(QStringLiteral("[^\\p{L}\\p{N}']+"));
    QStringList words;
    for (const QString& w : keyFold(text).split(split, Qt::SkipEmptyParts))
        words << w;
    return words;
}

// Whether `run` stands in `words` as neighbours in the same order: "ana", "kim" is found in "ask",
// "ana", "kim" but not in "ana", "and", "kim". An empty run is never found, so a nameless person
// cannot match.
bool containsRun(const QStringList& words, const QStringList& run) {
    if (run.isEmpty() || run.size() > words.size())
        return false;
    for (qsizetype i = 0; i + run.size() <= words.size(); ++i) {
        bool all = true;
        for (qsizetype k = 0; k < run.size() && all; ++k)
            all = words[i + k] == run[k];
        if (all)
            return true;
    }
    return false;
}

bool isQuickAddCommand(const capture::PaletteItem::Command& command) {
    using namespace capture::palette;
    return std::holds_alternative<Remember>(command) || std::holds_alternative<Remind>(command) ||
           std::holds_alternative<WaitFor>(command) || std::holds_alternative<Plan>(command);
}

// Carries out the command and shows its sentence, or a general one when it gives none. A new
// session does not take the add back; it only keeps the old sentence from covering the new panel.
QCoro::Task<> runQuietly(QPointer<AskAnywhere> self, QPointer<QObject> model, capture::PaletteItem::Command command,
                         qint64 session, std::function<void(AskAnywhere&, QString)> show) {
    AppModel* appModel = modelFromObject(model.data());
    if (!appModel)
        co_return;
    QCoro::Task<capture::QuietAdd> running = capture::quickAddQuietly(*appModel, std::move(command));
    capture::QuietAdd done = co_await std::move(running);
    if (!self || self->session() != session)
        co_return;
    show(*self, done.said.value_or(kCouldNotAdd));
}

// Up to two lines of the notes kept for the person.
QStringList noteLines(const AppModel& model, const Person& person) {
    QStringList lines;
    for (const QString& line : windows::personNoteLines(model, person))
        lines << line;
    return lines;
}

// Once the person's notes have been read, the card of that person, when it
// still shows in the same session, shows them afresh.
QCoro::Task<> refreshNotes(QPointer<AskAnywhere> self, qint64 session, Person person,
                           std::optional<meetings::NotesRead> read) {
    // With nothing to read this goes straight on, and the card is filled again at once from the
    // notes already kept.
    if (read)
        co_await read->finished();
    if (!self || self->session() != session)
        co_return;
    const AskAnywhere::Showing& shown = self->showing();
    const AppModel* model = self->model();
    if (!model || shown.which != AskAnywhere::Showing::Case::person || shown.person != person)
        co_return;
    AskAnywhere::Showing card = shown;
    card.notes = noteLines(*model, person);
    self->setShowing(std::move(card));
    if (self->panel)
        self->panel->setVoiceHold(false);
}

} // namespace

// Looks for a full name first, then for a first name alone. With Ana Kim and Ana Lee known, "ask
// Ana Lee" gives Ana Lee, while "ask Ana" fits both and gives nobody. Entries with a domain are
// passed over in both rounds.
std::optional<Person> personNamedIn(const QString& text, const std::vector<Person>& people) {
    const QStringList words = foldedWords(text);
    for (const Person& p : people) {
        if (p.domain)
            continue;
        const QStringList name = foldedWords(p.name);
        // One-word names are left to the second round, where a name shared by two people is
        // noticed; here the first match in the list wins.
        if (name.size() >= 2 && containsRun(words, name))
            return p;
    }
    std::optional<Person> only;
    for (const Person& p : people) {
        if (p.domain)
            continue;
        const QStringList name = foldedWords(p.name);
        // First names under three letters are skipped, since such short words turn up in ordinary
        // speech.
        if (name.isEmpty() || name.front().size() < 3 || !words.contains(name.front()))
            continue;
        // The same person listed twice is no conflict; only a different key makes the name
        // ambiguous.
        if (only && only->key() != p.key())
            return std::nullopt;
        only = p;
    }
    return only;
}

// Null when the speech model is not present, which `startListening` turns into a sentence on the
// panel.
std::unique_ptr<AskRecogniser> speechRecogniser() {
    if (!speech::Parakeet::modelIsPresent()) return nullptr;
    return std::make_unique<EngineRecogniser>();
}

AskAnywhere& AskAnywhere::shared() {
    static AskAnywhere* instance = new AskAnywhere();
    return *instance;
}

AskAnywhere::AskAnywhere(QObject* parent) : QObject(parent) {}

AskAnywhere::~AskAnywhere() { stopListening(); }

AppModel* AskAnywhere::model() const {
    return modelFromObject(model_.data());
}

Clock& AskAnywhere::clock() const {
    const AppModel* m = model();
    return m && envOf(*m).clock ? *envOf(*m).clock : Clock::system();
}

QString AskAnywhere::showingWord() const {
    switch (showing_.which) {
    case Showing::Case::listening: return QStringLiteral("listening");
    case Showing::Case::said: return QStringLiteral("said");
    case Showing::Case::person: return QStringLiteral("person");
    }
    return {};
}

QString AskAnywhere::personName() const { return showing_.person ? showing_.person->name : QString(); }

void AskAnywhere::setShowing(Showing showing) {
    if (showing_ == showing)
        return;
    showing_ = std::move(showing);
    emit showingChanged();
}

void AskAnywhere::setHeard(const QString& heard) {
    if (heard_ == heard)
        return;
    heard_ = heard;
    emit heardChanged();
}

void AskAnywhere::showSaid(const QString& sentence) {
    setShowing({Showing::Case::said, sentence});
    if (panel)
        panel->setVoiceHold(false);
}

void AskAnywhere::hidePanel() {
    if (panel)
        panel->hide();
}

// Ends whatever was still listening and takes a new session number before anything is shown or
// started, so that answers still under way for the last press find themselves outdated.
void AskAnywhere::keyDown(AppModel& model) {
    stopListening();
    model_ = modelObject(model);
    keysDown_ = true;
    setHeard(QString());
    const qint64 session = ++session_;
    setShowing({});
    if (panel) {
        panel->show(title());
        panel->setVoiceHold(true);
    }

    holdLimit_ = std::make_unique<QObject>();
    // A key held too long is treated as released. The real release that follows finds no audio
    // left and returns early in `keyUp`.
    clock().callAfter(kHoldLimit, holdLimit_.get(), [this, session] {
        if (session_ == session)
            keyUp();
    });

    // The answer may come after the key is up, for instance when the user had to be asked first.
    // `keyUp` then found no audio to stop, so the panel is closed here and the microphone is never
    // opened.
    const auto answered = [self = QPointer<AskAnywhere>(this), session](bool ok) {
        if (!self || self->session_ != session)
            return;
        if (!ok) {
            self->showSaid(kNotAllowed);
            return;
        }
        if (self->keysDown_)
            self->startListening(session);
        else
            self->hidePanel();
    };
    if (allowed)
        allowed(answered);
    else
        QMetaObject::invokeMethod(this, [answered] { answered(true); }, Qt::QueuedConnection);
}

void AskAnywhere::startListening(qint64 session) {
    std::unique_ptr<AskRecogniser> recogniser = makeRecogniser ? makeRecogniser(QLocale()) : speechRecogniser();
    if (!recogniser) {
        showSaid(kNoLanguage);
        return;
    }
    const AppModel* m = model();
    std::unique_ptr<AskAudio> audio =
        makeAudio ? makeAudio()
                  : std::make_unique<MicrophoneAudio>(m && coreState(*m).prefs().dictationAvoidsBluetooth);
    // The audio callback keeps this bare pointer, so the recogniser must outlive the audio;
    // `stopListening` closes the audio before it lets the recogniser go.
    AskRecogniser* fed = recogniser.get();
    audio_ = std::move(audio);
    recogniser_ = std::move(recogniser);
    // The input opens off this thread; when it cannot, the session says why.
    audio_->start([fed](Microphone::Chunk chunk) { fed->feed(chunk.samples); },
                  [self = QPointer<AskAnywhere>(this), session](std::optional<Microphone::Problem> problem) {
                      if (!self || self->session_ != session || !problem)
                          return;
                      self->stopListening();
                      self->showSaid(problem->kind == Microphone::Problem::Kind::noInput ? kNoMicrophone
                                                                                         : kCouldNotStart);
                  });
    // The result is queued instead of handled inside the recogniser's own call, because
    // `recognized` ends in `stopListening`, which destroys that recogniser.
    recogniser_->begin([self = QPointer<AskAnywhere>(this), session](AskRecogniser::Result result) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, session, result = std::move(result)] {
                if (self)
                    self->recognized(result, session);
            },
            Qt::QueuedConnection);
    });
}

void AskAnywhere::recognized(const AskRecogniser::Result& result, qint64 session) {
    if (session_ != session)
        return;
    if (result.text)
        setHeard(*result.text);
    // Words that are not yet final only update what is shown as heard; the session goes on until a
    // final result or an error.
    if (!result.isFinal && !result.hadError)
        return;
    stopListening();
    if (result.hadError)
        showSaid(kDidNotCatch);
    else
        finish(heard_);
}

void AskAnywhere::keyUp() {
    keysDown_ = false;
    holdLimit_.reset();
    // No audio means listening never began or has already ended, so there are no words to wait
    // for.
    if (!audio_)
        return;
    // The microphone stops before the recogniser is told that the audio has ended, so no chunk
    // follows the end. The recogniser itself stays alive to give its final words.
    stopEngine();
    if (recogniser_)
        recogniser_->endAudio();
    const qint64 session = session_;
    afterRelease_ = std::make_unique<QObject>();
    // Limits the wait for the final result. When it runs out, whatever was heard so far is used;
    // the speech engine gives no words before its final ones, so with it the text is empty and the
    // panel closes. A result in time drops this timer through `stopListening`.
    clock().callAfter(kDrain, afterRelease_.get(), [this, session] {
        if (session_ != session || showing_.which != Showing::Case::listening)
            return;
        stopListening();
        finish(heard_);
    });
}

void AskAnywhere::stopEngine() {
    if (audio_)
        audio_->stop();
    audio_.reset();
}

// Closes the audio, then cancels and drops the recogniser; that order matters because of the
// pointer the audio callback holds. It may be called when nothing is listening, as `keyDown` and
// the destructor do.
void AskAnywhere::stopListening() {
    stopEngine();
    afterRelease_.reset();
    if (recogniser_)
        recogniser_->cancel();
    recogniser_.reset();
}

void AskAnywhere::finish(const QString& text) {
    setHeard(text);
    AppModel* m = model();
    if (!m)
        return;
    if (text.trimmed().isEmpty()) {
        hidePanel();
        return;
    }
    data::trackUsage(*m, QStringLiteral("ask_anywhere"));

    // Words that sound like a capture but give no quick-add row fall through to the search for a
    // person.
    if (windows::soundsLikeCapture(text)) {
        // Takes the first row that adds something; rows with other commands are passed over, as
        // there is nobody at a list to choose from them.
        for (const capture::PaletteItem& row : capture::paletteItems(*m, text)) {
            if (!isQuickAddCommand(row.command))
                continue;
            handOff(runQuietly(this, model_, row.command, session_,
                               [](AskAnywhere& self, QString said) { self.showSaid(said); }),
                    "ask anywhere command");
            return;
        }
    }

    if (const std::optional<Person> person = personNamedIn(text, list::knownPeople(*m))) {
        Showing card{Showing::Case::person};
        card.person = *person;
        card.entry = windows::personEntry(*m, *person);
        for (const windows::MeetingBrief::Item& item : card.entry->items)
            card.items << (item.label ? *item.label + QStringLiteral(": ") + item.loop.title : item.loop.title);
        card.notes = noteLines(*m, *person);
        // Shown at once with the notes already kept. It has to be showing before `refreshNotes`
        // starts, which updates the card only if it finds this person on it.
        setShowing(std::move(card));
        if (panel)
            panel->setVoiceHold(false);
        std::optional<meetings::NotesRead> read =
            readNotes ? readNotes(*m, *person) : meetings::readMeetingNotesForPerson(*m, *person);
        handOff(refreshNotes(QPointer<AskAnywhere>(this), session_, *person, std::move(read)), "ask anywhere notes");
        return;
    }

    showSaid(QStringLiteral("Heard \u201C") + text +
             QStringLiteral("\u201D. Try someone's name, or \u201Cremind me to\u2026\u201D."));
}

} // namespace brx
