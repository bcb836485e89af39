#pragma once

// What a coding agent did in the turn that ended, on its card: the files it
// changed, the commands it ran, how its tests came out and which failed, and
// a branch it pushed or a pull request it opened. One line each, a label and
// its words; agent words are plain text.

#include "model/FixRecords.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brx {

class AppModel;
class LoopCardView;

namespace list {

struct TurnWorkLine {
    QString label;
    QString text;
    // Drawn as a failure: the tests failed.
    bool failure = false;
    friend bool operator==(const TurnWorkLine&, const TurnWorkLine&) = default;
};

// At most this many names of files and of failing tests are shown, then how
// many more there are; a failing test's name is cut at kFailingTestCharacters.
inline constexpr qsizetype kShownFiles = 4;
inline constexpr qsizetype kShownFailingTests = 3;
inline constexpr qsizetype kFailingTestCharacters = 60;

// The lines of the turn, in order: changed files, commands, tests, failing
// tests, the pull request or else the pushed branch. Empty when the turn did
// none of these.
std::vector<TurnWorkLine> turnWorkLines(const TurnWork& work);

} // namespace list

// The turn's lines for the card `card` shows; none while it has no work.
class TurnWorkRowView : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(brx::LoopCardView* card READ card WRITE setCard NOTIFY cardChanged)
    // Maps with "label", "text" and "failure".
    Q_PROPERTY(QVariantList lines READ lines NOTIFY changed)
    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)
    Q_PROPERTY(qreal labelWidth READ labelWidth CONSTANT)
    Q_PROPERTY(qreal lineSpacing READ lineSpacing CONSTANT)
    Q_PROPERTY(qreal columnSpacing READ columnSpacing CONSTANT)

  public:
    explicit TurnWorkRowView(QObject* parent = nullptr);

    LoopCardView* card() const;
    void setCard(LoopCardView* card);
    QVariantList lines() const;
    static QString heading() { return QStringLiteral("This turn"); }
    // The heading and every line, for a screen reader.
    QString accessibleName() const;
    static qreal labelWidth() { return 92; }
    static qreal lineSpacing() { return 2; }
    static qreal columnSpacing() { return 8; }

  signals:
    void cardChanged();
    void changed();

  private:
    void refresh();

    QPointer<LoopCardView> card_;
    QMetaObject::Connection watch_;
    std::vector<list::TurnWorkLine> lines_;
};

} // namespace brx
