#pragma once

// What an empty chat offers: the intro line, the ready questions (which only
// go into the box) and the box's placeholder, each chosen by the scope.

#include "chat/ChatThread.h"
#include "model/records/Person.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace brx::chat {

// The name the texts greet a person scope by: a company's whole name, else
// the person's first name (their address, or nothing, as the fallback); the
// scope's title when no person is known. Other scopes: the title.
QString chatShortName(const ChatScope& scope, const QString& title, const std::optional<Person>& person);

QString introLine(const ChatScope& scope, const QString& title);
QStringList chatSuggestions(const ChatScope& scope, const QString& shortName);
QString promptText(const ChatScope& scope, const QString& shortName);

// The tooltip of a suggested question.
QString suggestionHelp();

} // namespace brx::chat
