#pragma once

// The one line of small text in the simple look's item body and on the item
// panel's agent card that says what a coding agent did on the item: its
// short notes, then the files it changed. More than three files fold behind
// a link counting the hidden ones, which unfolds the whole list in place for
// as long as the line lives; the line's tooltip lists the failing tests.
//   AgentWorkLine { line: <AgentWorkLineModel> }   // card/qml/AgentWorkLine.qml

#include "agents/AgentGlance.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brx::windows {

// A run of the line's text and whether it asks for attention.
struct WorkLineRun {
    QString text;
    bool pressing = false;
    friend bool operator==(const WorkLineRun&, const WorkLineRun&) = default;
};

// Files shown before the fold, and test names in the tooltip.
inline constexpr std::size_t kWorkLineFiles = 3;
inline constexpr std::size_t kWorkLineTests = 12;

// The line shows: the glance has a note or a changed file (failing tests
// alone do not make it).
bool showsWorkLine(const AgentGlance& glance);

// The files folded away: none once unfolded, else those beyond the first
// three.
std::size_t hiddenFiles(const AgentGlance& glance, bool allFiles);

// The line's text: the notes joined by " · " (a pressing note's own text
// pressing, the separators not), then, with files, " · " after any note,
// "Changed " and the files: the locale's "and" list, or the first three
// joined by ", " while some are folded.
std::vector<WorkLineRun> workLineRuns(const AgentGlance& glance, bool allFiles);

// The fold link's title: "and 2 more".
QString moreFilesTitle(std::size_t hidden);

// The tooltip: none without failing tests; else "Failing:" and the first
// twelve names, one a line, with "and N more" on a last line past twelve.
QString failingTestsTip(const TextList& failingTests);

class AgentWorkLineModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the item body or the item panel")

    // Styled text of the runs: every character of the agent's text escaped,
    // the pressing runs in `pressingColor`.
    Q_PROPERTY(QString styledText READ styledText NOTIFY changed)
    Q_PROPERTY(QColor pressingColor READ pressingColor WRITE setPressingColor NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool folded READ folded NOTIFY changed)
    Q_PROPERTY(QString moreTitle READ moreTitle NOTIFY changed)
    Q_PROPERTY(QString moreHelp READ moreHelp CONSTANT)
    Q_PROPERTY(QString tip READ tip NOTIFY changed)
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double gapAbove READ gapAbove CONSTANT)
    Q_PROPERTY(double fontSize READ fontSize CONSTANT)

  public:
    explicit AgentWorkLineModel(AgentGlance glance, QObject* parent = nullptr);

    const AgentGlance& glance() const { return glance_; }
    bool allFiles() const { return allFiles_; }

    QString styledText() const;
    QColor pressingColor() const { return pressingColor_; }
    void setPressingColor(const QColor& color);
    bool shown() const { return showsWorkLine(glance_); }
    bool folded() const { return hiddenFiles(glance_, allFiles_) > 0; }
    QString moreTitle() const { return moreFilesTitle(hiddenFiles(glance_, allFiles_)); }
    static QString moreHelp() { return QStringLiteral("Show every file it changed"); }
    QString tip() const { return failingTestsTip(glance_.failingTests); }
    static double spacing() { return 4; }
    static double gapAbove() { return 8; }
    static double fontSize() { return 13; }

    // The fold link: unfolds every file; there is no way back.
    Q_INVOKABLE void showAllFiles();

  signals:
    void changed();

  private:
    AgentGlance glance_;
    bool allFiles_ = false;
    QColor pressingColor_;
};

} // namespace brx::windows
