/*
 * Turns a chat thread into list rows and tells the views only what changed. Each sync stores the
 * thread-wide state first (agent, running, activity, offers), keeps the leading rows whose message
 * ids still match, removes the rest, adds new rows and then compares the kept ones role by role.
 * Answers are parsed into blocks, and a block equal to the one drawn before at its place is
 * reused. Between syncs, tick and the chip setters change single roles. Chips are not stored in
 * the rows but built on reading from the shared titles and copied keys.
 */
#include "chat/ChatTranscript.h"

#include "chat/ChatMarkdown.h"
#include "chat/ChatNotices.h"
#include "chat/CitationChip.h"
#include "ui/InlineMarkdown.h"

#include <QJSEngine>
#include <QVariantMap>
#include <algorithm>

namespace brx::chat {

namespace {

// There is no default case, so a compiler can warn when a kind is added. The names are what the
// view tells blocks apart by, so both must change together.
QString kindName(ChatMarkdown::Block::Kind kind) {
    using K = ChatMarkdown::Block::Kind;
    switch (kind) {
    case K::paragraph: return QStringLiteral("paragraph");
    case K::heading: return QStringLiteral("heading");
    case K::bullets: return QStringLiteral("bullets");
    case K::numbered: return QStringLiteral("numbered");
    case K::code: return QStringLiteral("code");
    case K::quote: return QStringLiteral("quote");
    case K::rule: break;
    }
    return QStringLiteral("rule");
}

QString styled(const QString& text) { return inlineMarkdown(text, MarkdownLinks::webOnly); }

bool cites(const ChatMessage& message, const QString& key) {
    return std::ranges::find(message.citedItemKeys, key) != message.citedItemKeys.end();
}

} // namespace

// A numbered item ignores its level: start 3 and position 2 give "5." at any depth. With start
// 2147483647 and position 1 the wider sum gives "2147483648.".
QString listMarker(bool numbered, int start, int position, int level) {
    if (!numbered) return level > 0 ? QStringLiteral("\u25e6") : QStringLiteral("\u2022");
    // A start so near the largest number that counting on would overflow
    // keeps counting in a wider number.
    return QString::number(qint64(start) + position) + u'.';
}

QVariantList answerBlocks(const QString& markdown) {
    // With nothing drawn before, no block can be reused and each is drawn new.
    std::vector<ChatMarkdown::Block> none;
    return answerBlocks(markdown, none, {});
}

// Reuse goes by place, not by search. If a streamed piece grows the second of two paragraphs, the
// first keeps its drawn map and only the second is styled again; a block put in front shifts the
// others, and those are drawn anew unless they happen to equal their new place's old block.
// `before` and `drawn` must come from the same earlier call, or a block would get another one's
// drawn form.
QVariantList answerBlocks(const QString& markdown, std::vector<ChatMarkdown::Block>& before,
                          const QVariantList& drawn) {
    using K = ChatMarkdown::Block::Kind;
    QVariantList blocks;
    std::vector<ChatMarkdown::Block> parsed = ChatMarkdown::parse(markdown);
    for (std::size_t at = 0; at < parsed.size(); ++at) {
        const ChatMarkdown::Block& block = parsed[at];
        if (at < before.size() && qsizetype(at) < drawn.size() && before[at] == block) {
            blocks.push_back(drawn[qsizetype(at)]);
            continue;
        }
        QVariantMap map{{QStringLiteral("kind"), kindName(block.kind)}};
        switch (block.kind) {
        case K::paragraph:
        case K::quote: map.insert(QStringLiteral("text"), styled(block.text)); break;
        case K::heading:
            map.insert(QStringLiteral("text"), styled(block.text));
            // Levels 1 and 2 are large, 3 and deeper are not.
            map.insert(QStringLiteral("large"), block.level < 3);
            break;
        // Code skips styled() and has its own key, so asterisks or backticks in it are not read as
        // Markdown.
        case K::code: map.insert(QStringLiteral("code"), block.text); break;
        case K::bullets:
        case K::numbered: {
            QVariantList items;
            // Counts nested items as well: a numbered list from 1 with levels 0, 1, 0 is marked
            // 1., 2., 3.
            int position = 0;
            for (const ChatMarkdown::Item& item : block.items)
                items.push_back(QVariantMap{
                    {QStringLiteral("marker"), listMarker(block.kind == K::numbered, block.start, position++, item.level)},
                    {QStringLiteral("text"), styled(item.text)},
                    {QStringLiteral("indent"), 14 * item.level}});
            map.insert(QStringLiteral("items"), items);
            break;
        }
        case K::rule: break;
        }
        blocks.push_back(map);
    }
    // Moved only after the loop, which still compares against the old blocks and refers into the
    // new ones.
    before = std::move(parsed);
    return blocks;
}

AnswerOffers answerOffers(const ChatThread& thread, std::size_t row, std::optional<ChatAgent> otherReady) {
    // The empty check and the added 1 avoid computing size() - 1 on an unsigned zero.
    if (thread.messages.empty() || row + 1 != thread.messages.size()) return {};
    // Walks back to the nearest question: for row 3 it tries 2, 1, 0, and for row 0 the body never
    // runs. Without a question the other agent is not offered either, as there would be nothing to
    // ask it.
    for (std::size_t i = row; i-- > 0;)
        if (thread.messages[i].role == ChatMessage::Role::user) return {thread.messages[i].text, otherReady};
    return {};
}

ChatTranscript::ChatTranscript(QObject* parent) : QAbstractListModel(parent) {}

void ChatTranscript::removeFrom(std::size_t from) {
    // Also keeps beginRemoveRows from getting a range whose last row lies before its first.
    if (from >= rows_.size()) return;
    beginRemoveRows({}, int(from), int(rows_.size()) - 1);
    // The lists are collected before resize() drops the rows, which hold only plain pointers to
    // them.
    std::vector<ChatAnswerBlocks*> gone;
    for (std::size_t i = from; i < rows_.size(); ++i)
        if (rows_[i].answer) gone.push_back(rows_[i].answer);
    rows_.resize(from);
    endRemoveRows();
    // A removed row's delegate may still hold its list until it goes.
    for (ChatAnswerBlocks* answer : gone) answer->deleteLater();
}

// A flat list: a row used as parent has no children.
int ChatTranscript::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QHash<int, QByteArray> ChatTranscript::roleNames() const {
    return {{mineRole, "mine"},
            {textRole, "text"},
            {blocksRole, "blocks"},
            {dotsRole, "dots"},
            {waitingRole, "waiting"},
            {chipsRole, "chips"},
            {errorShownRole, "errorShown"},
            {errorSymbolRole, "errorSymbol"},
            {errorSoftRole, "errorSoft"},
            {errorSentenceRole, "errorSentence"},
            {errorButtonRole, "errorButton"},
            {errorHelpRole, "errorHelp"},
            {errorActionRole, "errorAction"},
            {answerRole, "answer"}};
}

QVariant ChatTranscript::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const Row& row = rows_[std::size_t(index.row())];
    const bool mine = row.message.role == ChatMessage::Role::user;
    switch (role) {
    case mineRole: return mine;
    // An answer gives no plain text here; its content goes out through the blocks and answer
    // roles.
    case textRole: return mine ? row.message.text : QString();
    case blocksRole: return row.blocks;
    case dotsRole: return row.dots;
    case waitingRole: return row.waiting;
    case chipsRole: return chipsOf(row.message);
    case errorShownRole: return row.error.has_value();
    case errorSymbolRole: return row.error ? row.error->symbol : QString();
    case errorSoftRole: return row.error && row.error->soft;
    case errorSentenceRole: return row.error ? row.error->sentence : QString();
    case errorButtonRole: return row.error ? row.error->buttonTitle : QString();
    case errorHelpRole: return row.error ? row.error->buttonHelp : QString();
    case errorActionRole: return row.error ? int(row.error->action) : 0;
    // Cast to QObject* so that the variant holds a type QML can use as an object; a question's row
    // gives null.
    case answerRole: return QVariant::fromValue(static_cast<QObject*>(row.answer));
    default: return {};
    }
}

QVariantList ChatTranscript::chipsOf(const ChatMessage& message) const {
    QVariantList chips;
    for (const QString& key : message.citedItemKeys) {
        const CitationKind kind = citationKind(key);
        const auto found = titles_.find(key);
        // The kind's label stands in both while a title is still being looked for and when none
        // was found.
        const QString name = found != titles_.end() && found->second ? *found->second : kind.label;
        // The chip moves between its name and "Copied its id" by itself.
        chips.push_back(QVariantMap{{QStringLiteral("key"), key},
                                    {QStringLiteral("name"), citationLabel(name)},
                                    {QStringLiteral("copied"), copied_.contains(key)},
                                    {QStringLiteral("copiedText"), citationCopiedText()},
                                    {QStringLiteral("spoken"), citationAccessibleName(name)},
                                    {QStringLiteral("help"), kind.help},
                                    {QStringLiteral("logo"), kind.logo},
                                    {QStringLiteral("symbol"), kind.symbol},
                                    {QStringLiteral("ink"), kind.ink}});
    }
    return chips;
}

QString ChatTranscript::waitingOf(const Row& row, Timestamp now) const {
    // The last row is recognised by its address, so `row` must be an element of rows_ and not a
    // copy of one.
    if (!running_ || &row != &rows_.back() || row.message.role != ChatMessage::Role::assistant) return {};
    return waitingLine(activity_, row.message.text.isEmpty(), agent_, now.seconds - row.message.date.seconds)
        .value_or(QString());
}

// Last is judged by the size of rows_, so the rows must have their final number before this is
// called. Only the last message's failure gets the retry and the other agent.
std::optional<ChatErrorLine> ChatTranscript::errorOf(const ChatMessage& message, std::size_t index) const {
    if (!message.error) return std::nullopt;
    const bool last = index + 1 == rows_.size();
    return chatErrorLine(*message.error, last && offers_.retry.has_value(),
                         last ? offers_.askOther : std::nullopt);
}

void ChatTranscript::sync(const ChatThread& thread, bool running, std::optional<QString> activity,
                          std::optional<ChatAgent> otherReady, Timestamp now) {
    agent_ = thread.agent;
    running_ = running;
    activity_ = std::move(activity);
    const std::size_t count = thread.messages.size();
    // Set before any row is filled, because errorOf reads the offers.
    offers_ = count ? answerOffers(thread, count - 1, otherReady) : AnswerOffers{};
    // A thread that is not this one's continuation (another thread shown)
    // starts the rows again.
    std::size_t same = 0;
    while (same < rows_.size() && same < count && rows_[same].message.id == thread.messages[same].id) ++same;
    // Rows A, B, C against messages A, B, D keep two rows, drop C and insert D below. A thread
    // with no id in common at the start keeps none.
    removeFrom(same);
    // Brings one row up to date but emits nothing for the model itself; the caller signals the
    // change. The row count must already be final, as errorOf and waitingOf look for the last row.
    const auto fill = [&](Row& row, const ChatMessage& message, std::size_t index, bool textChanged) {
        row.message = message;
        if (message.role == ChatMessage::Role::assistant) {
            if (!row.answer) {
                row.answer = new ChatAnswerBlocks(this);
                // The list reaches QML through data(); explicit C++ ownership keeps the engine's
                // garbage collector from deleting it while the row still points to it.
                QJSEngine::setObjectOwnership(row.answer, QJSEngine::CppOwnership);
            }
            if (textChanged) {
                // The row's old blocks are read in full before the result replaces them, which
                // keeps parsed and blocks in step for the next piece.
                row.blocks = answerBlocks(message.text, row.parsed, row.blocks);
                row.answer->setBlocks(row.blocks);
            }
        }
        const bool last = index + 1 == count;
        row.dots = message.role == ChatMessage::Role::assistant && message.text.isEmpty() && running && last;
        row.error = errorOf(message, index);
        row.waiting = waitingOf(row, now);
        for (const QString& key : message.citedItemKeys)
            if (!titles_.contains(key)) {
                // The key is noted before the request, so a title that arrives during the call is
                // not overwritten and the key is not asked for twice. wantTitle must be set before
                // the first sync: a key met without it is noted all the same and not asked for
                // later.
                titles_.emplace(key, std::nullopt);
                if (chips.wantTitle) chips.wantTitle(key);
            }
    };
    if (count > rows_.size()) {
        const std::size_t first = rows_.size();
        // Qt wants the last row inclusive: going from 2 rows to 4 announces 2 to 3. The rows are
        // filled before endInsertRows(), so views first read them complete.
        beginInsertRows({}, int(first), int(count) - 1);
        rows_.resize(count);
        for (std::size_t i = first; i < count; ++i) fill(rows_[i], thread.messages[i], i, true);
        endInsertRows();
        // The row before the new ones loses its offers and its waiting line.
        if (first > 0) {
            fill(rows_[first - 1], thread.messages[first - 1], first - 1, false);
            // With no roles named, views read every role of the row again.
            emit dataChanged(index(int(first) - 1), index(int(first) - 1));
        }
    }
    // Only the kept rows; those just inserted are already filled. The last row is filled even when
    // its message is the same, because running, activity, offers and time can change without it.
    for (std::size_t i = 0; i < std::min(same, count); ++i) {
        Row& row = rows_[i];
        const ChatMessage& message = thread.messages[i];
        const bool last = i + 1 == count;
        // Earlier rows are redrawn only when their message changed.
        if (!last && row.message == message) continue;
        // A copy of the old row, as fill overwrites it and the roles are found by comparing the
        // two.
        const Row before = row;
        fill(row, message, i, row.message.text != message.text);
        QList<int> roles;
        // The answer role is not signalled: setBlocks has already updated the list the view holds.
        if (before.blocks != row.blocks) roles << blocksRole;
        if (before.dots != row.dots) roles << dotsRole;
        if (before.waiting != row.waiting) roles << waitingRole;
        if (before.message.citedItemKeys != row.message.citedItemKeys) roles << chipsRole;
        if (before.error != row.error)
            roles << errorShownRole << errorSymbolRole << errorSoftRole << errorSentenceRole << errorButtonRole
                  << errorHelpRole << errorActionRole;
        if (before.message.text != row.message.text) roles << textRole;
        // An empty role list would mean every role to Qt, so nothing is emitted when nothing
        // changed.
        if (!roles.isEmpty()) emit dataChanged(index(int(i)), index(int(i)), roles);
    }
}

// Called as time passes, without a thread at hand: it uses the state the last sync stored. A line
// that reads the same emits nothing.
void ChatTranscript::tick(Timestamp now) {
    if (rows_.empty()) return;
    Row& row = rows_.back();
    const QString line = waitingOf(row, now);
    if (line == row.waiting) return;
    row.waiting = line;
    const QModelIndex at = index(int(rows_.size()) - 1);
    emit dataChanged(at, at, {waitingRole});
}

// Storing the title and signalling is enough, since chipsOf looks it up on the next read. Titles
// outlive removed rows, so a key cited again in another thread is not asked for again.
void ChatTranscript::setChipTitle(const QString& key, std::optional<QString> title) {
    titles_[key] = std::move(title);
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (cites(rows_[i].message, key)) emit dataChanged(index(int(i)), index(int(i)), {chipsRole});
}

void ChatTranscript::setChipCopied(const QString& key, bool copied) {
    // Returns when the key is already in the wanted state: insert reports false for a key present,
    // erase reports 0 for one absent. Only a real change redraws chips.
    if (copied ? !copied_.insert(key).second : copied_.erase(key) == 0) return;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (cites(rows_[i].message, key)) emit dataChanged(index(int(i)), index(int(i)), {chipsRole});
}

} // namespace brx::chat
