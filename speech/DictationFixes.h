#pragma once

// Learning the words dictation gets wrong. After a dictation was typed into a
// field of another application, that field is followed for a minute; when
// the user types over a misheard word (and not an ordinary edit, see
// DictationFixRules.h), the pair — what was heard, what to write instead —
// joins the learned words (`Preferences::dictationWords`) and is offered on
// the fix card of the top-of-screen panel with an Undo. An undone pair is
// remembered (`dictationFixesUndone`) and never learned again.
//
// The field's text is outside input: it is compared here and never leaves
// the computer, nor reaches the log; what is reported is one usage event when
// the user keeps or undoes a learned word. Main thread only; every wait runs
// on the clock given.

#include "foundation/Clock.h"
#include "model/ModelParts.h"
#include "speech/DictationFixRules.h"
#include "state/SettingsRecords.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::speech {

class DictationPanel;

// One read of the focused text field of an application.
struct FieldRead {
    // Equal while it is the same element of the same application.
    quint64 element = 0;
    // Its text; none when it cannot be read or is longer than
    // DictationFixes::kMaxFieldUnits.
    std::optional<QString> text;
    // The end of its selection (the caret when nothing is selected).
    std::optional<qsizetype> caret;
};

// Reads the field that has the keyboard in another application, through the
// desktop's accessibility interface. Each read waits a short time at most.
class FocusedFieldReader {
  public:
    virtual ~FocusedFieldReader();
    // The focused element of the application with process id `pid`; none
    // when the focus cannot be read or is no element.
    virtual QCoro::Task<std::optional<FieldRead>> readFocused(qint64 pid) = 0;
};

class DictationFixes : public QObject {
    Q_OBJECT
  public:
    static constexpr int kTries = 5;
    static constexpr double kTrySeconds = 0.3;
    static constexpr double kPollSeconds = 0.9;
    static constexpr double kFollowSeconds = 60;
    static constexpr qsizetype kMaxFieldUnits = 50000;
    static inline const QString kTitle = QStringLiteral("Voice typing");

    // The process's learner, on the system clock and the shared panel,
    // reading fields over the accessibility bus (platform/Accessibility.h)
    // and the application in front from its window's process id.
    static DictationFixes& shared();
    DictationFixes(Clock& clock, DictationPanel& panel);
    ~DictationFixes() override;

    // The learned pair on the fix card now; none when no card is up.
    const std::optional<DictationWord>& offered() const { return offered_; }
    // The panel's number of the fix card shown last.
    int cardID() const { return cardID_; }
    // The focused field is being followed for a fix (for tests).
    bool isFollowing() const { return following_; }

    // `typed` was just typed into the focused field of the application in
    // front. Ends any following first; then, with learning on and a reader,
    // follows that field. Returns at once.
    void watch(const QString& typed, AppModel& model);
    // Ends any following of a field; a fix card already shown stays.
    void stopWatching();
    // The fix card was closed, or ran out while still shown: the pair stays
    // learned.
    void keep();
    // The fix card's Undo: the pair is unlearned, whatever it pushed out is
    // learned again, and the pair is never learned again.
    void undo();

    // ---- seams ------------------------------------------------------------
    // The process id of the application in front; none when there is none.
    std::function<std::optional<qint64>()> frontmostPid;
    // None: no field can be read, so none is followed.
    std::unique_ptr<FocusedFieldReader> reader;
    std::function<bool(const QString& word)> isRealWord = isRealEnglishWord;
    std::function<void(const QString& line)> log;

  signals:
    void changed();

  private:
    QCoro::Task<> follow(QString typed, qint64 pid, CancelToken token);
    bool isNew(const QString& heard, const QString& write) const;
    void learn(const DictationWord& pair);
    void add(const DictationWord& pair);
    void remove(const DictationWord& pair);
    void withdraw();
    void hideOwnCard();
    void setOffered(std::optional<DictationWord> pair);
    void write(const char* line);

    Clock& clock_;
    DictationPanel& panel_;
    ModelPointer model_;
    std::optional<DictationWord> offered_;
    std::optional<DictationWord> replaced_;
    CancelToken watching_;
    bool following_ = false;
    int cardID_ = 0;
};

} // namespace brx::speech
