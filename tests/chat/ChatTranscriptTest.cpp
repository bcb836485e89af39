// The transcript's rows: answers drawn as escaped blocks whose only links
// are web links, list markers, the offers under the last answer only, and
// rows changed in place while an answer streams, down to the one block of
// the answer that grows.

#include "chat/ChatTranscript.h"

#include "chat/ChatLook.h"

#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace brx::chat_transcript_test {

using namespace brx::chat;

// Drives the transcript from chat threads built by hand and reads back what a view would get. The
// block tests call answerBlocks and look into the maps it returns; the offer test asks
// answerOffers about one message at a time. The row tests keep one ChatTranscript, change the same
// thread and pass it whole to sync again, so that signal spies can tell a changed row from an
// inserted one. The messages share the date 1000, from which the waiting time counts.
ChatMessage message(ChatMessage::Role role, const char* id, const char* text) {
    ChatMessage m;
    m.role = role;
    m.id = QString::fromLatin1(id);
    m.text = QString::fromUtf8(text);
    m.date = Timestamp(1000);
    return m;
}
const auto user = ChatMessage::Role::user;
const auto answer = ChatMessage::Role::assistant;

TEST(ChatAnswerBlocks, OutsideMarkupStaysTextAndOnlyWebLinksOpen) {
    const QVariantList blocks =
        answerBlocks("Look <img src=\"https://x.example/a.png\"> and [x](file:///etc/passwd) or "
                     "[site](https://example.com) **now**");
    ASSERT_EQ(blocks.size(), 1);
    const QString text = blocks[0].toMap().value("text").toString();
    EXPECT_FALSE(text.contains("<img")) << text.toStdString();
    EXPECT_TRUE(text.contains("&lt;img")) << text.toStdString();
    EXPECT_FALSE(text.contains("file:")) << text.toStdString();
    EXPECT_TRUE(text.contains("<a href=\"https://example.com\">")) << text.toStdString();
    EXPECT_TRUE(text.contains("<b>now</b>")) << text.toStdString();
}

// The selectable answer reads its block as rich text: what the outside
// wrote stays text there too, no image is loaded and the one anchor is the
// web link, in the link colour.
TEST(ChatAnswerBlocks, RichAnswerTextKeepsOutsideMarkupAsText) {
    // %2 looks like a place marker of QString::arg and &amp; like an entity, so both show whether
    // the text survives being built into markup. The quote inside the second link's address could
    // close an href early; that link must keep its label q and get no anchor.
    const QVariantList blocks = answerBlocks(
        "See <img src=\"https://x.example/a.png\"> <style>a{color:red}</style> %2 &amp; "
        "[x](file:///etc/passwd) [q](https://example.com/\"onclick) [site](https://example.com) **now**");
    ASSERT_EQ(blocks.size(), 1);
    QTextDocument document;
    // Loading the markup into a QTextDocument tests what rich text makes of it, not how the string
    // is spelled: an unescaped style tag would vanish from the plain text.
    document.setHtml(chat::ChatLook().answerMarkup(blocks[0].toMap().value("text").toString(), QColor("#1a6fa0")));
    EXPECT_EQ(document.toPlainText(),
              "See <img src=\"https://x.example/a.png\"> <style>a{color:red}</style> %2 &amp; x q site now");
    QStringList anchors;
    // A text block splits into fragments where the character format changes, so anchors and images
    // are found by asking each fragment.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            EXPECT_FALSE(format.isImageFormat());
            if (format.isAnchor()) {
                anchors << format.anchorHref();
                EXPECT_EQ(format.foreground().color(), QColor("#1a6fa0"));
            }
        }
    EXPECT_EQ(anchors, QStringList{"https://example.com"});
}

TEST(ChatAnswerBlocks, MarkersOfBulletsAndNumbers) {
    // A list is one block holding its items, nested ones too: the numbered list, the bullets and
    // two headings make four blocks.
    const QVariantList blocks = answerBlocks("3. one\n4. two\n   5. nested\n\n- top\n  - inner\n\n# Big\n\n#### Small");
    ASSERT_EQ(blocks.size(), 4);
    const QVariantList numbered = blocks[0].toMap().value("items").toList();
    ASSERT_EQ(numbered.size(), 3);
    EXPECT_EQ(numbered[0].toMap().value("marker"), "3.");
    EXPECT_EQ(numbered[1].toMap().value("marker"), "4.");
    EXPECT_EQ(numbered[2].toMap().value("marker"), "5.");
    EXPECT_EQ(numbered[2].toMap().value("indent"), 14);
    const QVariantList bullets = blocks[1].toMap().value("items").toList();
    ASSERT_EQ(bullets.size(), 2);
    EXPECT_EQ(bullets[0].toMap().value("marker"), QString::fromUtf8("\u2022"));
    EXPECT_EQ(bullets[1].toMap().value("marker"), QString::fromUtf8("\u25e6"));
    EXPECT_EQ(blocks[2].toMap().value("large"), true);
    EXPECT_EQ(blocks[3].toMap().value("large"), false);
    // 2147483647 is the largest 32-bit int, so adding 1 must happen in a wider type to give
    // 2147483648 and not a negative number.
    EXPECT_EQ(listMarker(true, 2147483647, 1, 0), "2147483648.");
}

TEST(ChatAnswerOffers, OnlyUnderTheLastAnswerAfterAQuestion) {
    ChatThread thread;
    thread.messages = {message(user, "1", "First?"), message(answer, "2", "A"), message(user, "3", "Second?"),
                       message(answer, "4", "B")};
    // Message 3 is the last answer: its retry is the question just before it, and the agent passed
    // in comes back as the one to ask instead.
    EXPECT_EQ(answerOffers(thread, 3, ChatAgent::codex).retry, "Second?");
    EXPECT_EQ(answerOffers(thread, 3, ChatAgent::codex).askOther, ChatAgent::codex);
    EXPECT_FALSE(answerOffers(thread, 1, ChatAgent::codex).retry);
    EXPECT_FALSE(answerOffers(thread, 1, ChatAgent::codex).askOther);
    thread.messages = {message(answer, "9", "Alone")};
    EXPECT_FALSE(answerOffers(thread, 0, ChatAgent::codex).retry);
    EXPECT_FALSE(answerOffers(thread, 0, ChatAgent::codex).askOther);
}

TEST(ChatTranscriptRows, StreamingChangesOneRowAndNeverResets) {
    ChatTranscript rows;
    // Rows inserted together as one range give one signal, so the first two rows count as 1.
    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
    QStringList asked;
    rows.chips.wantTitle = [&](const QString& key) { asked << key; };

    ChatThread thread;
    thread.agent = ChatAgent::claudeCode;
    thread.messages = {message(user, "1", "*What* do I owe?"), message(answer, "2", "")};
    // The second argument is true while the turn runs. An empty answer then shows dots, and a
    // waiting text without seconds, as only 3 have gone by since 1000.
    rows.sync(thread, true, std::nullopt, std::nullopt, Timestamp(1003));
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(inserted.count(), 1);
    // A question shows as typed.
    EXPECT_EQ(rows.data(rows.index(0), ChatTranscript::textRole), "*What* do I owe?");
    EXPECT_EQ(rows.data(rows.index(1), ChatTranscript::dotsRole), true);
    EXPECT_EQ(rows.data(rows.index(1), ChatTranscript::waitingRole), QString::fromUtf8("Thinking\u2026"));

    changed.clear();
    // 1008.5 less 1000 is 8.5 seconds, shown as 8: only whole seconds count, so 1008.9 below gives
    // the same text.
    rows.tick(Timestamp(1008.5));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    // The third argument of dataChanged lists the roles; naming only the waiting text keeps a tick
    // from redrawing the answer.
    EXPECT_EQ(changed[0][2].value<QList<int>>(), QList<int>{ChatTranscript::waitingRole});
    EXPECT_EQ(rows.data(rows.index(1), ChatTranscript::waitingRole), QString::fromUtf8("Thinking\u2026 8 s"));
    changed.clear();
    rows.tick(Timestamp(1008.9)); // the same second: nothing to redraw
    EXPECT_EQ(changed.count(), 0);

    // Text and a cited key arrive together: the dots and the waiting text go, a chip comes, and
    // one signal for one row still covers it all.
    thread.messages[1].text = "You owe Dana the budget.";
    thread.messages[1].citedItemKeys = {"gmail:me@acme.com:t1"};
    rows.sync(thread, true, std::nullopt, std::nullopt, Timestamp(1009));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(rows.data(rows.index(1), ChatTranscript::dotsRole), false);
    EXPECT_EQ(rows.data(rows.index(1), ChatTranscript::waitingRole), QString());
    EXPECT_EQ(asked, QStringList{"gmail:me@acme.com:t1"});
    QVariantList chips = rows.data(rows.index(1), ChatTranscript::chipsRole).toList();
    ASSERT_EQ(chips.size(), 1);
    EXPECT_EQ(chips[0].toMap().value("name"), "Email");

    // The label is cut after 34 characters: 17 up to the blank after the middle dot, then "Budget
    // for the sp" makes 17 more.
    rows.setChipTitle("gmail:me@acme.com:t1", QStringLiteral("Dana Whitfield \u00b7 Budget for the spring launch"));
    chips = rows.data(rows.index(1), ChatTranscript::chipsRole).toList();
    EXPECT_EQ(chips[0].toMap().value("name").toString(), QString::fromUtf8("Dana Whitfield \u00b7 Budget for the sp\u2026"));
    rows.setChipCopied("gmail:me@acme.com:t1", true);
    chips = rows.data(rows.index(1), ChatTranscript::chipsRole).toList();
    EXPECT_EQ(chips[0].toMap().value("copied"), true);
    // The spoken name still names the item.
    EXPECT_EQ(chips[0].toMap().value("spoken"),
              QString::fromUtf8("Source: Dana Whitfield \u00b7 Budget for the spring launch"));

    // The turn ends stopped: the last answer gets its line, with no button.
    thread.messages[1].error = ChatFailure::cancelled();
    // With the turn over, the error set on the last answer shows. A cancelled turn gets a symbol
    // but an empty button text, unlike the timeout below.
    rows.sync(thread, false, std::nullopt, std::nullopt, Timestamp(1010));
    EXPECT_EQ(rows.data(rows.index(1), ChatTranscript::errorSymbolRole), "stop.circle");
    EXPECT_EQ(rows.data(rows.index(1), ChatTranscript::errorButtonRole), QString());
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(inserted.count(), 1);

    // A second question: the earlier answer loses its retry.
    thread.messages[1].error = ChatFailure::timedOut();
    rows.sync(thread, false, std::nullopt, std::nullopt, Timestamp(1011));
    EXPECT_EQ(rows.data(rows.index(1), ChatTranscript::errorButtonRole), "Try again");
    thread.messages.push_back(message(user, "3", "And Ann?"));
    thread.messages.push_back(message(answer, "4", ""));
    // The timeout on message 1 is still set; its button goes only because another answer is now
    // the last.
    rows.sync(thread, true, std::nullopt, std::nullopt, Timestamp(1012));
    EXPECT_EQ(rows.rowCount(), 4);
    EXPECT_EQ(rows.data(rows.index(1), ChatTranscript::errorButtonRole), QString());
    EXPECT_EQ(reset.count(), 0);
}

TEST(ChatTranscriptRows, AStreamedPieceRedrawsOnlyTheBlockItGrows) {
    ChatTranscript rows;
    ChatThread thread;
    thread.messages = {message(user, "1", "What do I owe?"), message(answer, "2", "")};
    rows.sync(thread, true, std::nullopt, std::nullopt, Timestamp(1001));
    EXPECT_EQ(rows.data(rows.index(0), ChatTranscript::answerRole).value<QObject*>(), nullptr);
    // The answer's blocks are a model of their own, handed out through the role as a QObject, so
    // the cast has to be checked before use.
    auto* blocks =
        qobject_cast<ChatAnswerBlocks*>(rows.data(rows.index(1), ChatTranscript::answerRole).value<QObject*>());
    ASSERT_TRUE(blocks);
    EXPECT_EQ(blocks->count(), 0);
    // Attached after the first sync and to the inner model, so the counts leave out signals of the
    // transcript's own rows.
    QSignalSpy inserted(blocks, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(blocks, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(blocks, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(blocks, &QAbstractItemModel::modelReset);
    const auto textOf = [&](int row) {
        return blocks->data(blocks->index(row), ChatAnswerBlocks::textRole).toString();
    };

    // Each piece: what the answer reads then, and the rows (a row per block
    // and per item of a list) that must be inserted, changed or removed.
    const struct {
        const char* text;
        int inserted, changed, removed;
        int count;
    } pieces[] = {
        {"You owe", 1, 0, 0, 1},
        {"You owe **Dana**", 0, 1, 0, 1},
        {"You owe **Dana**\n\n- the budget", 1, 0, 0, 2},
        {"You owe **Dana**\n\n- the budget\n- the deck", 1, 0, 0, 3},
        {"You owe **Dana**\n\n- the budget\n- the deck by noon", 0, 1, 0, 3},
        {"You owe **Dana**\n\n- the budget\n- the deck by noon\n\n```\nsql", 1, 0, 0, 4},
        // An answer written again shorter (a retry into the same row).
        {"You owe **Dana**\n\n- the budget", 0, 0, 1, 2},
    };
    // The pieces build on each other in one answer, so their order matters. After the second, the
    // paragraph is one row; the third adds a list item without touching it, hence one insertion
    // and no change.
    for (const auto& piece : pieces) {
        inserted.clear();
        changed.clear();
        removed.clear();
        // sync gets the whole answer so far, not the added piece, so the row that differs has to
        // be found by comparing with what is already there.
        thread.messages[1].text = QString::fromUtf8(piece.text);
        rows.sync(thread, true, std::nullopt, std::nullopt, Timestamp(1002));
        EXPECT_EQ(inserted.count(), piece.inserted) << piece.text;
        EXPECT_EQ(changed.count(), piece.changed) << piece.text;
        // Signals are counted, not rows: the last piece goes from four rows to two, dropping the
        // second item and the code, in one removal.
        EXPECT_EQ(removed.count(), piece.removed) << piece.text;
        EXPECT_EQ(blocks->count(), piece.count) << piece.text;
        // Only the last row is ever the one redrawn.
        for (const QList<QVariant>& change : changed)
            EXPECT_EQ(change[0].toModelIndex().row(), blocks->count() - 1) << piece.text;
    }
    const auto role = [&](int row, int role) { return blocks->data(blocks->index(row), role); };
    EXPECT_EQ(role(1, ChatAnswerBlocks::kindRole), "item");
    EXPECT_EQ(role(1, ChatAnswerBlocks::markerRole), QString::fromUtf8("\u2022"));
    EXPECT_EQ(textOf(1), "the budget");
    EXPECT_EQ(role(0, ChatAnswerBlocks::gapRole), 0);
    EXPECT_EQ(role(1, ChatAnswerBlocks::gapRole), ChatAnswerBlocks::blockGap);
    EXPECT_EQ(textOf(0), "You owe <b>Dana</b>");
    EXPECT_EQ(reset.count(), 0);
    // The same list stays the row's while the answer grows.
    EXPECT_EQ(rows.data(rows.index(1), ChatTranscript::answerRole).value<QObject*>(), blocks);
}

} // namespace brx::chat_transcript_test
