#pragma once

// The rows of a chat's transcript, one per message of the thread: the user's
// questions as plain text, and the answers as blocks of our own escaped
// inline Markdown (emphasis, code spans, web links only), with the dots and
// the waiting line while the last answer is written, its cited items as
// chips and the failure line. Rows are inserted and changed, never reset, so
// a streaming answer redraws only its own row; the waiting line's tick
// changes one role of the last row. Each answer's blocks are a list of
// their own (chat/ChatAnswerBlocks.h), so a streamed piece redraws the one
// block it grows.

#include "chat/ChatAnswerBlocks.h"
#include "chat/ChatErrorLine.h"
#include "chat/ChatMarkdown.h"
#include "chat/ChatThread.h"

#include <QAbstractListModel>
#include <QString>
#include <QVariantList>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace brx::chat {

// The blocks of an answer as the view draws them: each a map of its kind
// ("paragraph", "heading", "bullets", "numbered", "code", "quote", "rule"),
// its styled text (or the code as it stands), its heading's size and its
// items with their markers and indents.
QVariantList answerBlocks(const QString& markdown);
// The same, keeping the drawn form of each block that equals the block at
// its place in `before` (whose drawn forms are `drawn`); `before` becomes
// the new blocks.
QVariantList answerBlocks(const QString& markdown, std::vector<ChatMarkdown::Block>& before,
                          const QVariantList& drawn);
// The marker of the item at `position` of a list: "•" (nested: "◦"), or
// the number start + position and ".".
QString listMarker(bool numbered, int start, int position, int level);

// What the pane offers under the last answer.
struct AnswerOffers {
    std::optional<QString> retry;      // the question asked again
    std::optional<ChatAgent> askOther; // the agent asked instead
};
// Retry and the other agent only under the last message, and only when a
// question precedes it; the other agent as the hub names it.
AnswerOffers answerOffers(const ChatThread& thread, std::size_t row, std::optional<ChatAgent> otherReady);

class ChatTranscript : public QAbstractListModel {
    Q_OBJECT

  public:
    enum Role {
        mineRole = Qt::UserRole + 1,
        textRole,
        blocksRole,
        dotsRole,
        waitingRole,
        chipsRole,
        errorShownRole,
        errorSymbolRole,
        errorSoftRole,
        errorSentenceRole,
        errorButtonRole,
        errorHelpRole,
        errorActionRole,
        // The answer's blocks as a list model; null for a question.
        answerRole,
    };

    // A cited item's title, asked for once per key; its opening.
    struct Chips {
        std::function<void(const QString& key)> wantTitle;
    };

    explicit ChatTranscript(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Takes the thread as it is now: new messages inserted, changed ones
    // redrawn, gone ones removed.
    void sync(const ChatThread& thread, bool running, std::optional<QString> activity,
              std::optional<ChatAgent> otherReady, Timestamp now);
    // The waiting line at `now`; only the last row's line changes.
    void tick(Timestamp now);
    // A title found or a key copied: the chips of that key redraw.
    void setChipTitle(const QString& key, std::optional<QString> title);
    void setChipCopied(const QString& key, bool copied);
    bool chipCopied(const QString& key) const { return copied_.contains(key); }

    const AnswerOffers& offers() const { return offers_; }
    std::size_t resets() const { return resets_; }

  private:
    struct Row {
        ChatMessage message;
        QVariantList blocks;
        std::vector<ChatMarkdown::Block> parsed;
        // A child of the transcript, made for an answer's row.
        ChatAnswerBlocks* answer = nullptr;
        std::optional<ChatErrorLine> error;
        QString waiting;
        bool dots = false;
    };
    QVariantList chipsOf(const ChatMessage& message) const;
    QString waitingOf(const Row& row, Timestamp now) const;
    std::optional<ChatErrorLine> errorOf(const ChatMessage& message, std::size_t index) const;
    // Removes the rows from `from` on, their answers' lists with them.
    void removeFrom(std::size_t from);

    std::vector<Row> rows_;
    ChatAgent agent_ = ChatAgent::claudeCode;
    bool running_ = false;
    std::optional<QString> activity_;
    AnswerOffers offers_;
    std::map<QString, std::optional<QString>> titles_;
    std::set<QString> copied_;
    std::size_t resets_ = 0;

  public:
    Chips chips;
};

} // namespace brx::chat
