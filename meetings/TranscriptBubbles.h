#pragma once

// A meeting's transcript as chat bubbles (TranscriptBubbles.qml): the
// user's turns on the trailing side, the other side's on the leading side,
// a little more room where the speaker changes, and each bubble read out
// with who spoke ("You: …", "Them: …").

#include "model/records/MeetingRecord.h"

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brx::meetings {

// One bubble of a transcript.
struct BubbleRow {
    bool mine = false;
    QString text;
    // What a screen reader says: "You: " or "Them: " and the words.
    QString spoken;
    // The speaker changed from the turn before (never for the first).
    bool gapAbove = false;
    friend bool operator==(const BubbleRow&, const BubbleRow&) = default;
};
std::vector<BubbleRow> bubbleRows(const MeetingTurns& turns);

// The rows of a transcript for a list that makes only the bubbles in view,
// identified by their place. A transcript that grows at the end or loses
// its oldest turns changes only those rows, so the list keeps its place.
class TranscriptTurnList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the pane that shows a transcript")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

  public:
    enum Role { mineRole = Qt::UserRole + 1, textRole, spokenRole, gapAboveRole };

    explicit TranscriptTurnList(QObject* parent = nullptr);

    void show(const MeetingTurns& turns);
    int count() const { return int(rows_.size()); }
    const std::vector<BubbleRow>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  signals:
    void countChanged();

  private:
    MeetingTurns turns_;
    std::vector<BubbleRow> rows_;
};

} // namespace brx::meetings
