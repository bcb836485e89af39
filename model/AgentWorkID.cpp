/*
 * Computes a card's work id from the card id alone, keeping no state.
 */
#include "model/AgentWorkID.h"

#include <QCryptographicHash>

namespace brx {

QString agentWorkID(const QString& cardId) {
    const QByteArray digest = QCryptographicHash::hash(cardId.toUtf8(), QCryptographicHash::Sha256);
    // Four bytes make eight hex digits, so the id has 16 characters.
    return QStringLiteral("brenvix-") + QString::fromLatin1(digest.left(4).toHex());
}

} // namespace brx
