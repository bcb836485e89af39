/*
 * Builds the wording for things that are due: a label for each loop, groups of loops that share a
 * label, and one sentence part listing the groups. A caller makes a label with dueItemLabel,
 * collects it and the loop's id through addToDueGroup, and turns the finished list into text with
 * dueGroupsText. The groups belong to the caller, and their order is the order in which labels
 * first came in.
 */
#include "model/MomentDue.h"

#include "foundation/Text.h"
#include "model/DayTextFormat.h"
#include "model/records/FirstName.h"

#include <QChar>
#include <algorithm>

namespace brx {

namespace {

bool isWordCharacter(char32_t c) {
    // Combining marks stay with their letter, so a decomposed "é" does not
    // split a word.
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

// The runs of letters and digits of a text, empty runs dropped.
TextList wordsOf(const QString& text) {
    TextList words;
    QString current;
    const QStringView view(text);
    for (qsizetype i = 0; i < view.size();) {
        // Set by codePointAt to the UTF-16 units the character takes, so a surrogate pair is
        // copied and skipped as a whole.
        qsizetype width = 1;
        const char32_t c = codePointAt(view, i, &width);
        if (isWordCharacter(c)) {
            current += view.mid(i, width);
        } else if (!current.isEmpty()) {
            words.push_back(std::move(current));
            // A moved-from QString has no promised content, so it is emptied before the next word
            // starts.
            current.clear();
        }
        i += width;
    }
    // A word that runs to the end of the text has no separator after it to store it.
    if (!current.isEmpty())
        words.push_back(std::move(current));
    return words;
}

} // namespace

QString englishAndList(const TextList& items) {
    switch (items.size()) {
    case 0:
        return {};
    case 1:
        return items.front();
    case 2:
        return items[0] + QStringLiteral(" and ") + items[1];
    default:
        break;
    }
    // Three or more items get a comma before the "and" too: "a, b, and c".
    QString out;
    for (size_t i = 0; i + 1 < items.size(); ++i)
        out += items[i] + QStringLiteral(", ");
    return out + QStringLiteral("and ") + items.back();
}

QString dueItemLabel(const Loop& loop) {
    const QString name = firstName(loop.counterpart, QString());
    if (loop.kind == Loop::Kind::reply)
        return QStringLiteral("an answer for ") + name;
    const QString quoted = QStringLiteral("\u201C") + loop.title + QStringLiteral("\u201D");
    const TextList words = wordsOf(loop.title);
    // Whole words are compared, so for Ann the title "Call Ann" stays as it is, while "Annual
    // report" gets " for Ann" added.
    const bool titleNamesThem =
        std::any_of(words.begin(), words.end(), [&](const QString& w) { return textEquals(w, name); });
    if (loop.promiseForMe() || titleNamesThem)
        return quoted;
    return quoted + QStringLiteral(" for ") + name;
}

void addToDueGroup(const QString& label, const QString& id, DueGroupList& groups) {
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const DueGroup& g) { return textEquals(g.label, label); });
    if (group == groups.end()) {
        groups.push_back(DueGroup{label, TextList{id}});
        return;
    }
    // Adding the same loop twice under one label keeps a single id, and so a single link.
    const bool known =
        std::any_of(group->ids.begin(), group->ids.end(), [&](const QString& x) { return textEquals(x, id); });
    if (!known)
        group->ids.push_back(id);
}

QString dueGroupsText(const DueGroupList& groups, bool withLinks) {
    TextList items;
    if (withLinks) {
        // With links no group is cut, as each card must stay reachable; a group with ids 1 and 2
        // reads "label [[card:1]] [[card:2]]".
        for (const DueGroup& group : groups) {
            QString item = group.label;
            for (const QString& id : group.ids)
                item += QStringLiteral(" [[card:") + id + QStringLiteral("]]");
            items.push_back(std::move(item));
        }
    } else if (groups.size() > 3) {
        // Four groups give the first two labels and "2 more". Three are still listed in full, so
        // the count is never below 2.
        items = {groups[0].label, groups[1].label, QString::number(groups.size() - 2) + QStringLiteral(" more")};
    } else {
        for (const DueGroup& group : groups)
            items.push_back(group.label);
    }
    return localeAndList(items);
}

} // namespace brx
