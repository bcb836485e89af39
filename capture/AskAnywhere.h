#pragma once

// Ask from anywhere: the user holds the ask key (Ctrl+Alt+A) in any
// application, says something, and lets go. While the key is held the
// microphone feeds the speech recogniser and the ask panel shows what it
// hears under "Ask Brenvix"; when the speech ends the sentence becomes a
// quick-add command carried out at once, the card of the person it names,
// or a sentence saying what was heard and what to try.
//
// One object for the process, on the main thread. Every key press starts a
// new session; whatever comes back late for an earlier session (a
// permission answer, a recognition result, a timer, a quiet run) is dropped
// by comparing the session number it carries. The recogniser and the
// microphone only post to the main thread.
//
// Linux: there are no permission prompts (the microphone counts as allowed
// when an input device exists); the key is held through the X11 key grab,
// which gives one press and one release however long it is held, and there
// is no such key on Wayland. Speech is English only, by the local speech
// engine (the one dictation uses); without its model listening ends at once
// with the sentence that speech recognition is not on this computer.
//
// A person's card shows the first three open items with them, the line on
// the user's last reply to them and two lines of the notes kept for them;
// their notes are read as the card shows, and it shows them again once in.

#include "capture/WhereYouAre.h"
#include "meetings/MeetingNotesRead.h"
#include "model/records/Person.h"
#include "platform/Microphone.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
class Clock;

// What ask anywhere needs of the speech recogniser.
class AskRecogniser {
  public:
    struct Result {
        // The best transcription so far; none when the call brought none.
        std::optional<QString> text;
        bool isFinal = false;
        bool hadError = false;
    };
    // May be called on any thread.
    using OnResult = std::function<void(Result)>;
    virtual ~AskRecogniser() = default;
    // Begins recognising what `feed` gives, with partial results.
    virtual void begin(OnResult onResult) = 0;
    // 16 kHz mono samples (the microphone's chunks).
    virtual void feed(const std::vector<float>& samples) = 0;
    // No more audio: the final result comes from what was fed.
    virtual void endAudio() = 0;
    // Gives up; no result comes after it.
    virtual void cancel() = 0;
};

// The microphone as ask anywhere uses it.
class AskAudio {
  public:
    virtual ~AskAudio() = default;
    // Starts capturing and returns at once, never waiting for the sound
    // server; chunks come on the main thread. `opened` is told from the event
    // loop with none when it runs or why it could not, and not at all once
    // stopped.
    virtual void start(Microphone::OnAudio onAudio, Microphone::OnOpened opened) = 0;
    virtual void stop() = 0;
};

// Where the answer shows: the ask panel at the top of the screen.
class AskPanel {
  public:
    virtual ~AskPanel() = default;
    // Shows the panel with `title`, clearing every hold on it.
    virtual void show(const QString& title) = 0;
    // Hides the panel, which lets go of every hold.
    virtual void hide() = 0;
    // The voice hold keeps the panel in place while the frontmost
    // application changes.
    virtual void setVoiceHold(bool held) = 0;
};

// A recogniser over the local speech engine; none when its model is not
// installed. Its one result is final, after the audio ends.
std::unique_ptr<AskRecogniser> speechRecogniser();
// The person the text names among `people`: one without a domain whose name
// of two or more words occurs in the text as whole words, else the only one
// without a domain whose first name (three letters or more) is a word of it.
std::optional<Person> personNamedIn(const QString& text, const std::vector<Person>& people);

class AskAnywhere : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString showing READ showingWord NOTIFY showingChanged)
    Q_PROPERTY(QString heard READ heard NOTIFY heardChanged)
    Q_PROPERTY(QString said READ said NOTIFY showingChanged)

  public:
    // What the panel shows.
    struct Showing {
        enum class Case { listening, said, person };
        Case which = Case::listening;
        QString said = {};
        // The person's card: the person, the first three open items between
        // the user and them (as a meeting brief lists them), and up to two
        // lines of their meeting notes.
        std::optional<Person> person = {};
        QStringList items = {};
        QStringList notes = {};
        // The person's entry as a meeting brief shows it: the items and
        // the line on the last reply.
        std::optional<windows::MeetingBrief::Entry> entry = {};
        friend bool operator==(const Showing&, const Showing&) = default;
    };

    // The one instance, made on first use.
    static AskAnywhere& shared();
    explicit AskAnywhere(QObject* parent = nullptr);
    ~AskAnywhere() override;

    // The ask key went down: a new listening session for `model` (held
    // weakly) starts, ending one still running.
    void keyDown(AppModel& model);
    // The ask key came up: the audio stops and the recogniser has 5 seconds
    // to give its final result.
    void keyUp();

    // The ask key is held (for tests: the key watch's effect).
    bool keysDown() const { return keysDown_; }
    // The number of the latest listening session; 0 before the first.
    qint64 session() const { return session_; }
    // The model of the latest session, or null once it is gone.
    AppModel* model() const;
    // The panel was clicked away.
    Q_INVOKABLE void dismiss() { hidePanel(); }
    // Audio runs and the recogniser listens.
    bool listening() const { return audio_ != nullptr; }

    const Showing& showing() const { return showing_; }
    QString showingWord() const;
    const QString& heard() const { return heard_; }
    QString said() const { return showing_.said; }
    QString personName() const;
    static QString title() { return QStringLiteral("Ask Brenvix"); }
    static QString listeningWord() { return QStringLiteral("Listening\u2026"); }

    // The seams, set by the app and by tests.
    // Answers whether listening is allowed; by default at once, yes.
    std::function<void(std::function<void(bool)>)> allowed;
    // The recogniser for the user's language; none when there is none. By
    // default the speech engine's (speechRecogniser).
    std::function<std::unique_ptr<AskRecogniser>(const QLocale&)> makeRecogniser;
    // The microphone; by default the system's.
    std::function<std::unique_ptr<AskAudio>()> makeAudio;
    // The panel; none shows nothing.
    AskPanel* panel = nullptr;
    // Starts reading the person's meeting notes; none when nothing is to be
    // waited for. By default the meeting-notes service's.
    std::function<std::optional<meetings::NotesRead>(AppModel&, const Person&)> readNotes;

    // The longest hold, and how long the recogniser may take after the
    // release, in seconds.
    static constexpr double kHoldLimit = 60;
    static constexpr double kDrain = 5;

    // What the panel shows, set directly (the gallery's pictures).
    void setShowing(Showing showing);
    void setHeard(const QString& heard);

  signals:
    void showingChanged();
    void heardChanged();

  private:
    // Shows a sentence and lets go of the voice hold.
    void showSaid(const QString& sentence);
    void hidePanel();
    void startListening(qint64 session);
    void stopEngine();
    void stopListening();
    void recognized(const AskRecogniser::Result& result, qint64 session);
    void finish(const QString& text);
    Clock& clock() const;

    QPointer<QObject> model_;
    bool keysDown_ = false;
    qint64 session_ = 0;
    Showing showing_;
    QString heard_;
    std::unique_ptr<AskAudio> audio_;
    std::unique_ptr<AskRecogniser> recogniser_;
    // Deleting one of these cancels its wait.
    std::unique_ptr<QObject> holdLimit_;
    std::unique_ptr<QObject> afterRelease_;
};

} // namespace brx
