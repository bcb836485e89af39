#pragma once

// The card maker of the to-do connectors: every read of a connector (a
// recipe's or the reminders') ends here, and the list follows what the
// service says is due. A card per item ("<connector>:<item>"), brought up to
// date while open, reopened when its item comes back, checked off again
// while the service still lists an item the user finished, closed when its
// item leaves a whole list, and removed 30 days after it closed.

#include "connectors/Recipe.h"
#include "foundation/Url.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::connectors {

// Who lists the items: the connector's id, name and symbol.
struct ConnectorIdentity {
    QString id;
    QString name;
    QString symbol;
};

// At most this many items are applied per read; done cards go this many
// seconds after they closed; new cards get this rank.
inline constexpr std::size_t kMostConnectorItems = 30;
inline constexpr double kConnectorCardsKept = 2592000;
inline constexpr double kConnectorCardRank = 3.2;

// Applies one read of `connector`: `items` in the service's order, `whole`
// when they are its whole due list (only then do cards close or go),
// `itemURL` the web address of an item. False when a whole list would close
// more than half of the connector's open cards (and more than 3) that the
// last whole read still listed: those stay open until the next whole read
// leaves them out too. A doubted read is no fault of the service's (most
// often the user finished their list): nothing about it is reported.
QCoro::Task<bool> applyConnectorItems(AppModel& model, std::vector<ConnectorItem> items, bool whole,
                                      ConnectorIdentity connector,
                                      std::function<std::optional<Url>(const QString&)> itemURL);

// The person a title is a message to ("Email Dadi about the contract"): a
// message verb first, then a known name; their name and lowercased address.
// None when no one, or people of different addresses, are named. For tests:
// a read of the connector's items asks the same of one lookup of the people.
std::optional<std::pair<QString, QString>> personInItemTitle(const AppModel& model, const QString& title);

// Closes the connector's cards that are not done, each as the system closes
// cards on its own, with `text` as the resolution.
void closeConnectorCards(AppModel& model, const QString& connectorID, const QString& text);

} // namespace brx::connectors
