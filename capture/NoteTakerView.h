#pragma once

// What the note-taker panel shows of the meeting recorder, for its QML card
// (capture/qml/NoteTakerCard.qml), which only binds and draws:
// - recording, closed: the wave and the timer (or a warning);
// - recording, open (hovered or pinned): also the title, "More", "Stop", the
//   notes field and the last live lines as bubbles;
// - the call looking over: "Call over?" with "Keep going" and "Stop";
// - writing up: "Writing up" and its progress;
// - ready: the meeting's title and "Open notes".
// The panel's own looks (`isOpen`, `isPinned`) are set by its window.
//
// X11 cannot keep a window out of screen shares, so the notes and the live
// lines show only while the panel is open, and the notes field says so.

#include "foundation/Timestamp.h"
#include "meetings/MeetingRecorder.h"
#include "meetings/TranscriptBubbles.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <functional>

namespace brx {
class Clock;
}

namespace brx::capture {

class NoteTakerView final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY changed)
    Q_PROPERTY(bool isPinned READ isPinned NOTIFY changed)
    Q_PROPERTY(bool isLive READ isLive NOTIFY changed)
    Q_PROPERTY(QString header READ headerName NOTIFY changed)
    Q_PROPERTY(double trailingMargin READ trailingMargin NOTIFY changed)
    Q_PROPERTY(double headerHeight READ headerHeight NOTIFY changed)
    Q_PROPERTY(double cardWidth READ cardWidth NOTIFY changed)
    Q_PROPERTY(double cornerRadius READ cornerRadius NOTIFY changed)
    Q_PROPERTY(bool darkSky READ darkSky NOTIFY changed)
    // The card's shadow, in the room its panel keeps round it: black at
    // `shadowOpacity`, blurred over `shadowRadius`, `shadowY` down.
    Q_PROPERTY(double shadowOpacity READ shadowOpacity CONSTANT)
    Q_PROPERTY(double shadowRadius READ shadowRadius CONSTANT)
    Q_PROPERTY(double shadowY READ shadowY CONSTANT)
    Q_PROPERTY(QString headline READ headline NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString statusTip READ statusTip NOTIFY changed)
    Q_PROPERTY(bool statusWarns READ statusWarns NOTIFY changed)
    Q_PROPERTY(bool waveFailed READ waveFailed NOTIFY changed)
    Q_PROPERTY(bool waveAmber READ waveAmber NOTIFY changed)
    Q_PROPERTY(double level READ level NOTIFY changed)
    Q_PROPERTY(QVariantList buttons READ buttons NOTIFY changed)
    Q_PROPERTY(bool showsMore READ isLive NOTIFY changed)
    Q_PROPERTY(double progressWidth READ progressWidth NOTIFY changed)
    Q_PROPERTY(QString progressLabel READ progressLabel NOTIFY changed)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY changed)
    Q_PROPERTY(brx::meetings::TranscriptTurnList* transcript READ transcript CONSTANT)
    Q_PROPERTY(double transcriptMaxHeight READ transcriptMaxHeight CONSTANT)
    Q_PROPERTY(QString headsUpItem READ headsUpItem NOTIFY changed)
    Q_PROPERTY(QString notesPrompt READ notesPrompt CONSTANT)
    Q_PROPERTY(QString notesTip READ notesTip CONSTANT)
    Q_PROPERTY(QString moreLabel READ moreLabel CONSTANT)
    Q_PROPERTY(QString callOverText READ callOverText CONSTANT)
    Q_PROPERTY(QString writingText READ writingText CONSTANT)
    Q_PROPERTY(QString windowTitle READ windowTitle CONSTANT)

  public:
    static constexpr double kProgressWidth = 70;
    static constexpr double kOpenWidth = 380;
    static constexpr double kMaxTranscriptHeight = 200;
    static constexpr int kMostLines = 40;
    static constexpr int kWaveBars = 9;

    // What the header shows.
    enum class Header { idle, recording, callOver, writing, ready };
    struct Button {
        QString action; // "keepGoing", "stop", "openNotes"
        QString text;
        bool prominent = false;
        friend bool operator==(const Button&, const Button&) = default;
    };

    NoteTakerView(meetings::MeetingRecorder& recorder, Clock& clock, QObject* parent = nullptr);

    // ---- pure: what a state shows --------------------------------------
    static bool isLive(bool open, const meetings::MeetingRecorder::State& state, bool callLooksOver);
    static bool hasTrailingControl(const meetings::MeetingRecorder::State& state, bool live, bool callLooksOver);
    static Header header(const meetings::MeetingRecorder::State& state, bool callLooksOver);
    static std::vector<Button> buttons(Header header, bool live);
    // The first warning that applies: not saving, then no microphone, then
    // only the user's side heard; none when all is well.
    struct Warning {
        QString text;
        QString tip;
    };
    static std::optional<Warning> warning(bool notSaving, bool lostMicrophone, bool callIsSilent);
    // The running time since the recording began: "0:07", "12:34", "1:02:03".
    static QString timerText(double seconds);
    // The write-up's progress for accessibility: "Writing up, 42 percent".
    static QString progressLabel(double done);
    static double progressWidth(double done);
    static QString headsUpText();

    // ---- the panel's looks -------------------------------------------------
    bool isOpen() const { return open_; }
    bool isPinned() const { return pinned_; }
    void setOpen(bool open);
    void setPinned(bool pinned);
    // A new panel: the heads-up not copied yet.
    void reset();

    // ---- what the card binds -----------------------------------------------
    bool isLive() const;
    Header header() const;
    QString headerName() const;
    double trailingMargin() const;
    double headerHeight() const { return isLive() ? 48 : 40; }
    double cardWidth() const { return isLive() ? kOpenWidth : 0; }
    double cornerRadius() const { return isLive() ? 20 : 18; }
    static double shadowOpacity() { return 0.18; }
    static double shadowRadius() { return 14; }
    static double shadowY() { return 6; }
    // Dusk or night at the user's place: the card is dark, whatever the
    // app's look.
    bool darkSky() const;
    QString headline() const;
    QString status() const;
    QString statusTip() const;
    bool statusWarns() const;
    bool waveFailed() const { return recorder_.lostMicrophone(); }
    bool waveAmber() const;
    double level() const { return recorder_.level(); }
    QVariantList buttons() const;
    double progressWidth() const { return progressWidth(recorder_.state().done); }
    QString progressLabel() const { return progressLabel(recorder_.state().done); }
    QString notes() const { return recorder_.notes(); }
    void setNotes(const QString& notes) { recorder_.setNotes(notes); }
    // The last 40 live turns as bubbles, oldest first.
    meetings::TranscriptTurnList* transcript() { return &transcript_; }
    static double transcriptMaxHeight() { return kMaxTranscriptHeight; }
    QString headsUpItem() const;
    bool told() const { return told_; }
    QString notesPrompt() const;
    QString notesTip() const;
    QString moreLabel() const;
    QString callOverText() const;
    QString writingText() const;
    QString windowTitle() const;

    // A button of the header: "keepGoing", "stop" or "openNotes".
    Q_INVOKABLE void press(const QString& action);
    // The "More" menu's heads-up: put on the clipboard.
    Q_INVOKABLE void copyHeadsUp();

    // Opens the notes of the meeting `id` (the meeting's page).
    std::function<void(const QString& id)> openNotes;
    std::function<void(const QString&)> copyText;

  signals:
    void changed();

  private:
    meetings::MeetingRecorder& recorder_;
    Clock& clock_;
    QTimer tick_;
    meetings::TranscriptTurnList transcript_;
    bool open_ = false;
    bool pinned_ = false;
    bool told_ = false;
};

} // namespace brx::capture
