#pragma once

// The dictation's cards in the top-of-screen panel, as their views read them:
// the pill shown while a dictation listens and writes (a dark capsule with
// the voice wave, a hands-free hint or a short caption), the rescue card
// that offers the words to copy once more, and the fix card of a word just
// learned, with its Undo. Every text, width, bar count and countdown is
// here; capture/qml/DictationPill.qml, DictationRescueCard.qml and
// DictationFixCard.qml only draw them. Main thread only; the countdowns run
// on the clock given.

#include "capture/CardChromeLook.h"
#include "foundation/Clock.h"
#include "speech/Dictation.h"
#include "state/SettingsRecords.h"
#include "ui/VoiceWave.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace brx::speech {
class DictationFixes;
} // namespace brx::speech

namespace brx::windows {
class NotchFrame;
} // namespace brx::windows

namespace brx::capture {

// What the pill follows of the dictation.
struct PillState {
    speech::DictationShowing showing;
    bool isHandsFree = false;
    bool isFinishing = false;
    DictationHoldKey key = DictationHoldKey::rightControl;
    friend bool operator==(const PillState&, const PillState&) = default;
};

// The pill's one line.
struct PillLine {
    VoiceWaveMode mode = VoiceWaveMode::live;
    // The caption in place of the wave: a message, or "Copied" followed by
    // the paste key's cap; none while the wave shows.
    std::optional<QString> caption;
    bool showsPasteKey = false;
    // The hands-free hint after the wave.
    bool showsHint = false;
    // The line's width; none: as wide as the caption.
    std::optional<double> width;
    // Hanging from a notch: the open body's width (the line is 28 narrower);
    // 0 when the pill floats.
    double openWidth = 0;
    int bars = 5;
    QString hintText; // "Tap right Ctrl to finish"
    QString hintKey;  // the key cap it shrinks to
    QString hintLabel; // what a screen reader says
    double hintWidth = 0;
};

// The pill's line; `notchWidth` given, the line of the pill that hangs from
// a notch that wide.
PillLine pillLine(const PillState& state, bool hintShort, std::optional<double> notchWidth = std::nullopt);

class DictationPillView : public QObject {
    Q_OBJECT
    Q_PROPERTY(int mode READ mode NOTIFY changed)
    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    Q_PROPERTY(bool showsCaption READ showsCaption NOTIFY changed)
    Q_PROPERTY(bool showsPasteKey READ showsPasteKey NOTIFY changed)
    Q_PROPERTY(QString pasteKey READ pasteKey CONSTANT)
    Q_PROPERTY(bool showsHint READ showsHint NOTIFY changed)
    Q_PROPERTY(bool hintShort READ hintShort NOTIFY changed)
    Q_PROPERTY(QString hintText READ hintText NOTIFY changed)
    Q_PROPERTY(QString hintKey READ hintKey NOTIFY changed)
    Q_PROPERTY(QString hintLabel READ hintLabel NOTIFY changed)
    Q_PROPERTY(double hintWidth READ hintWidth NOTIFY changed)
    // The line's width, or -1: as wide as the caption.
    Q_PROPERTY(double lineWidth READ lineWidth NOTIFY changed)
    Q_PROPERTY(int bars READ bars NOTIFY changed)
    Q_PROPERTY(double level READ level NOTIFY levelChanged)
    // False while the pill plays its way out.
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // True once the pill came on screen.
    Q_PROPERTY(bool arrived READ arrived NOTIFY changed)

    // The notch the pill hangs from; null: it floats.
    Q_PROPERTY(brx::windows::NotchFrame* notch READ notch NOTIFY changed)
    Q_PROPERTY(double notchLineHeight READ notchLineHeight CONSTANT)
    Q_PROPERTY(double notchLineBelow READ notchLineBelow CONSTANT)
    Q_MOC_INCLUDE("capture/NotchShapeItem.h")
  public:
    static constexpr double kHintShrinkSeconds = 1.5;
    static inline const QString kPasteKey = QStringLiteral("Ctrl+V");

    explicit DictationPillView(Clock& clock, QObject* parent = nullptr);
    ~DictationPillView() override;

    void setState(const PillState& state);
    void setLevel(double level);
    void setShown(bool shown);
    // The pill of the next show: hanging from a notch `width` × `height`
    // (drawn by the pill when `drawn`), or floating; not yet arrived.
    void setNotch(std::optional<double> width, double height = 0, bool drawn = true);
    // The pill came on screen: a notch opens.
    Q_INVOKABLE void appeared();
    // The pill's own motion, in ms: its quick spring (a response of 0.3 s),
    // or the 150 ms ease under reduced motion.
    Q_INVOKABLE int motionMs(bool reduceMotion) const { return windows::CardChromeLook::motionMs(0.3, reduceMotion); }
    const PillLine& line() const { return line_; }
    windows::NotchFrame* notch() const { return notch_; }
    double notchLineHeight() const { return 26; }
    double notchLineBelow() const { return 7; }

    int mode() const;
    QString caption() const { return line_.caption.value_or(QString()); }
    bool showsCaption() const { return line_.caption.has_value(); }
    bool showsPasteKey() const { return line_.showsPasteKey; }
    QString pasteKey() const { return kPasteKey; }
    bool showsHint() const { return line_.showsHint; }
    bool hintShort() const { return hintShort_; }
    QString hintText() const { return line_.hintText; }
    QString hintKey() const { return line_.hintKey; }
    QString hintLabel() const { return line_.hintLabel; }
    double hintWidth() const { return line_.hintWidth; }
    double lineWidth() const { return line_.width.value_or(-1); }
    int bars() const { return line_.bars; }
    double level() const { return level_; }
    bool shown() const { return shown_; }
    bool arrived() const { return arrived_; }

  signals:
    void changed();
    void levelChanged();

  private:
    QCoro::Task<> shrinkHint(CancelToken token);
    void update();

    Clock& clock_;
    PillState state_;
    PillLine line_;
    bool hintShort_ = false;
    double level_ = 0;
    bool shown_ = true;
    bool arrived_ = false;
    windows::NotchFrame* notch_ = nullptr;
    CancelToken hintTimer_;
};

// A countdown that stands still while the pointer is over its card and runs
// again in full when it leaves; `run` counts the starts (the view restarts
// its bar on each).
class CardCountdown {
  public:
    CardCountdown(Clock& clock, double seconds, std::function<void()> ran);
    ~CardCountdown();
    void start();
    void setHovering(bool hovering);
    bool counting() const { return !hovering_; }
    int run() const { return run_; }

  private:
    QCoro::Task<> wait(CancelToken token);

    Clock& clock_;
    double seconds_;
    std::function<void()> ran_;
    bool hovering_ = false;
    int run_ = 0;
    CancelToken token_;
};

// The rescue card: the words once more, to copy by hand.
class DictationRescueView : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(QString hint READ hint NOTIFY changed)
    Q_PROPERTY(QString copyLabel READ copyLabel NOTIFY changed)
    Q_PROPERTY(bool copiedAgain READ copiedAgain NOTIFY changed)
    Q_PROPERTY(QString closeLabel READ closeLabel CONSTANT)
    Q_PROPERTY(bool counting READ counting NOTIFY changed)
    Q_PROPERTY(int countdownRun READ countdownRun NOTIFY changed)
    Q_PROPERTY(int countdownMs READ countdownMs CONSTANT)
    // True once the card came on screen (it moves into place).
    Q_PROPERTY(bool arrived READ arrived NOTIFY changed)
  public:
    static constexpr double kSeconds = 10;
    static constexpr double kCloseAfterCopySeconds = 1.2;

    // `close` takes the card down when the panel still shows it;
    // `copyText` puts text on the clipboard.
    DictationRescueView(Clock& clock, QString text, bool onClipboard, std::function<void()> close,
                        std::function<void(const QString&)> copyText, QObject* parent = nullptr);
    ~DictationRescueView() override;

    QString title() const;
    QString text() const { return text_; }
    QString hint() const;
    QString copyLabel() const;
    bool copiedAgain() const { return copiedAgain_; }
    QString closeLabel() const { return QStringLiteral("Close"); }
    bool counting() const { return countdown_.counting(); }
    int countdownRun() const { return countdown_.run(); }
    int countdownMs() const { return int(kSeconds * 1000); }

    bool arrived() const { return arrived_; }
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void setHovering(bool hovering);
    Q_INVOKABLE void copy();
    Q_INVOKABLE void close();

  signals:
    void changed();

  private:
    QCoro::Task<> closeAfterCopy(CancelToken token);

    Clock& clock_;
    QString text_;
    bool onClipboard_ = false;
    bool copiedAgain_ = false;
    bool arrived_ = false;
    std::function<void()> close_;
    std::function<void(const QString&)> copyText_;
    CardCountdown countdown_;
    CancelToken alive_;
};

// The fix card: the word learned from the user's own correction, with Undo.
class DictationFixView : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString header READ header CONSTANT)
    Q_PROPERTY(bool hasWord READ hasWord NOTIFY changed)
    Q_PROPERTY(QString heard READ heard NOTIFY changed)
    Q_PROPERTY(QString write READ write NOTIFY changed)
    Q_PROPERTY(QString accessibleLabel READ accessibleLabel NOTIFY changed)
    Q_PROPERTY(QString undoLabel READ undoLabel CONSTANT)
    Q_PROPERTY(QString closeLabel READ closeLabel CONSTANT)
    Q_PROPERTY(double cardWidth READ cardWidth NOTIFY changed)
    Q_PROPERTY(bool counting READ counting NOTIFY changed)
    Q_PROPERTY(int countdownRun READ countdownRun NOTIFY changed)
    Q_PROPERTY(int countdownMs READ countdownMs CONSTANT)
    Q_PROPERTY(bool arrived READ arrived NOTIFY changed)
  public:
    static constexpr double kSeconds = 6;
    static constexpr double kLeastWidth = 340;
    static constexpr double kMostWidth = 620;

    // What the card does with the learned word.
    struct Word {
        // The word offered now; none when it was cleared.
        std::function<std::optional<DictationWord>()> offered;
        std::function<void()> keep;
        std::function<void()> undo;
    };
    // The card of the word `fixes` offer.
    static Word wordOf(speech::DictationFixes& fixes);

    // `isCurrent` tells whether the panel still shows this card.
    DictationFixView(Clock& clock, Word word, std::function<bool()> isCurrent, QObject* parent = nullptr);
    ~DictationFixView() override;

    // The card's width for content `needed` wide: 36 more, within 340…620.
    static double widthFor(double needed);

    QString header() const { return QStringLiteral("Added to your words"); }
    bool hasWord() const;
    QString heard() const;
    QString write() const;
    QString accessibleLabel() const;
    QString undoLabel() const { return QStringLiteral("Undo"); }
    QString closeLabel() const { return QStringLiteral("Close"); }
    double cardWidth() const { return widthFor(needed_); }
    bool counting() const { return countdown_.counting(); }
    int countdownRun() const { return countdown_.run(); }
    int countdownMs() const { return int(kSeconds * 1000); }

    bool arrived() const { return arrived_; }
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void setHovering(bool hovering);
    Q_INVOKABLE void setNeeded(double width);
    Q_INVOKABLE void keep();
    Q_INVOKABLE void undo();
    // The offered word changed (or was cleared).
    void offerChanged();

  signals:
    void changed();

  private:
    Word word_;
    std::function<bool()> isCurrent_;
    double needed_ = 0;
    bool arrived_ = false;
    std::optional<QString> shownWrite_;
    CardCountdown countdown_;
};

} // namespace brx::capture
