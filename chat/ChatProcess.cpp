/*
 * Passes a run's output to one coroutine reader: adding an element or finishing wakes a waiting
 * reader through the event loop, and it then takes from the front.
 */
#include "chat/ChatProcess.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <utility>

namespace brx::chat {

ChatStartError ChatStartError::turnFolderNotNew() {
    return {Kind::turnFolder,
            QStringLiteral("Brenvix's folder for this question wasn't new and empty, so it didn't start it. Ask again.")};
}

void ChatOutputQueue::put(ChatProcessOutput output) {
    if (finished_) return;
    if (output.kind == ChatProcessOutput::Kind::line) {
        // Stays set even after the reader catches up, so no line follows the gap; an exit still
        // gets through.
        if (overflowed_) return;
        const qsizetype bytes = output.line.size() * qsizetype(sizeof(QChar));
        // At two bytes a QChar, 33,554,432 waiting characters just fit.
        if (queuedBytes_ + bytes > kMostQueuedOutput) {
            overflowed_ = true;
            items_.push_back(ChatProcessOutput::ofUnreadable());
            wake();
            return;
        }
        queuedBytes_ += bytes;
    }
    items_.push_back(std::move(output));
    wake();
}

void ChatOutputQueue::finish() {
    if (finished_) return;
    finished_ = true;
    wake();
}

std::optional<ChatProcessOutput> ChatOutputQueue::take() {
    if (items_.empty()) return std::nullopt;
    ChatProcessOutput output = std::move(items_.front());
    items_.pop_front();
    if (output.kind == ChatProcessOutput::Kind::line) queuedBytes_ -= output.line.size() * qsizetype(sizeof(QChar));
    return output;
}

void ChatOutputQueue::wake() {
    if (!reader_) return;
    // Emptying `reader_` as the call is queued keeps a second `put` from resuming the same handle
    // twice.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [h = std::exchange(reader_, nullptr)] { h.resume(); }, Qt::QueuedConnection);
}

} // namespace brx::chat
