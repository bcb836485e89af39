#pragma once

// What voice typing typed lately (windows/qml/VoiceRecent.qml): newest
// first under one heading per day, a search field once the history holds
// ten entries, and a click on a row copies its text and marks it "Copied"
// for a moment. The list follows the dictation's history and the clock, so
// the day headings move on after midnight.

#include "foundation/SoonOnce.h"
#include "foundation/Timestamp.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
class ChangeHandler;
} // namespace brx

namespace brx::windows {

class Dictation;
struct DictationEntry;

// Whether `text` contains `query` ignoring case: both in NFC, folded with
// ICU's full case folding ("STRASSE" finds "straße").
bool foldedContains(QStringView text, QStringView query);

// One day of the shown list: its heading and the positions of its entries
// in the shown list (newest first).
struct VoiceRecentDay {
    QString title;
    std::vector<int> positions;
    friend bool operator==(const VoiceRecentDay&, const VoiceRecentDay&) = default;
};

// The shown list: the history newest first, kept to the entries whose text
// contains the trimmed query; and its days, newest first.
std::vector<DictationEntry> shownDictations(const std::vector<DictationEntry>& history, const QString& search);
std::vector<VoiceRecentDay> dictationDays(const std::vector<DictationEntry>& shown, Timestamp now);

class VoiceRecentView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the voice typing page")
    Q_PROPERTY(bool showsSearch READ showsSearch NOTIFY changed)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY changed)
    // Each day {title, rows: [{position, text, trailing, copied, hovered,
    // accessibleName}]}.
    Q_PROPERTY(QVariantList days READ days NOTIFY changed)
    Q_PROPERTY(QString searchPrompt READ searchPrompt CONSTANT)
    Q_PROPERTY(QString copyHelp READ copyHelp CONSTANT)

  public:
    VoiceRecentView(AppModel& model, Dictation& dictation, QObject* parent = nullptr);
    ~VoiceRecentView() override;

    bool showsSearch() const;
    QString search() const { return search_; }
    void setSearch(const QString& search);
    QVariantList days() const;
    const std::vector<DictationEntry>& shown() const;
    std::optional<int> copied() const { return copied_; }
    std::optional<int> hovered() const { return hovered_; }
    // The words at the trailing end of the row at `position`: "Copied", the
    // time (and the application) while hovered, else nothing.
    QString trailing(int position) const;

    static QString searchPrompt() { return QStringLiteral("Search"); }
    static QString copyHelp() { return QStringLiteral("Copy"); }

    // A click on the row at `position`: its text on the clipboard, "Copied"
    // on the row for 1.5 s.
    Q_INVOKABLE void copy(int position);
    // The pointer entered (or left) the row at `position`.
    Q_INVOKABLE void hover(int position, bool entered);

    // Puts plain text on the clipboard; tests record.
    std::function<void(const QString&)> copyText;

  signals:
    void changed();

  private:
    void recompute();
    void setCopied(std::optional<int> position);

    AppModel& model_;
    Dictation& dictation_;
    QString search_;
    std::optional<int> hovered_;
    std::optional<int> copied_;
    // Owns the wait that ends the "Copied" mark; a new mark ends the old wait.
    QObject* copiedWait_ = nullptr;
    Timestamp now_;
    struct Shown;
    std::unique_ptr<Shown> shown_;
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce recomputeSoon_{this, [this] { recompute(); }};
};

} // namespace brx::windows
