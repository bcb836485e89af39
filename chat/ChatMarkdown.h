#pragma once

// Cutting an answer's Markdown into blocks for the chat views: paragraphs,
// headings, bulleted and numbered lists with their nesting, fenced code,
// quotes and rules. Text inside a block is passed on untouched. Never fails.

#include <QString>
#include <optional>
#include <vector>

namespace brx::chat::ChatMarkdown {

struct Item {
    QString text;
    int level = 0; // 0 to 3
    friend bool operator==(const Item&, const Item&) = default;
};

struct Block {
    enum class Kind { paragraph, heading, bullets, numbered, code, quote, rule };
    Kind kind = Kind::paragraph;
    QString text;                    // paragraph, heading, code, quote
    int level = 0;                   // heading: 1 to 6
    int start = 1;                   // numbered: the first item's number
    std::vector<Item> items;         // bullets, numbered
    std::optional<QString> language; // code
    friend bool operator==(const Block&, const Block&) = default;

    static Block of(Kind kind, QString text = {}) {
        Block block;
        block.kind = kind;
        block.text = std::move(text);
        return block;
    }
};

struct Fence {
    QChar marker;
    qsizetype length = 0;
    std::optional<QString> language;
    friend bool operator==(const Fence&, const Fence&) = default;
};

std::vector<Block> parse(QStringView text);
// The code fence a trimmed line opens, if any.
std::optional<Fence> openingFence(QStringView line);
// The nesting level of a list item's leading whitespace.
int indentLevel(QStringView whitespace);

} // namespace brx::chat::ChatMarkdown
