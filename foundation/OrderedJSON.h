#pragma once

#include <QByteArrayView>
#include <QStringView>
#include <QString>
#include <QtGlobal>
#include <expected>
#include <optional>
#include <utility>
#include <vector>

namespace brx {

// A JSON value that keeps the members of every object in the order of the text
// (repeated keys included) and every number as the exact text it was written
// as. Used to edit other programs' JSON files: parse the whole file, change a
// few members, render it back, and whatever was not touched stays as it was.
// A plain value: copied freely, no sharing, no locking.
class OrderedJSON {
public:
    enum class Case { object, array, string, number, boolean, null };

    struct Member;

    // The one failure of parsing: a byte position in the UTF-8 text, from 0.
    struct ParseError {
        qint64 offset = 0;
        friend bool operator==(const ParseError&, const ParseError&) = default;
    };

    // Objects and arrays nested deeper than this do not parse: the opening
    // bracket one level too deep is the error's offset. Files from cloned
    // repositories are parsed, so the depth must not be theirs to choose.
    static constexpr int kMaxDepth = 1024;

    OrderedJSON() = default; // null
    static OrderedJSON object(std::vector<Member> members);
    static OrderedJSON array(std::vector<OrderedJSON> elements);
    static OrderedJSON string(QString text);
    // `text` is written as it is: callers give the decimal digits of a number.
    static OrderedJSON number(QString text);
    static OrderedJSON boolean(bool b);
    static OrderedJSON null();
    // One member per pair, in the order given, repeated keys included.
    static OrderedJSON makeObject(std::vector<std::pair<QString, OrderedJSON>> pairs);

    Case kind() const { return case_; }
    // The payload when the value is of that case, else none.
    const std::vector<Member>* asObject() const { return case_ == Case::object ? &members_ : nullptr; }
    const std::vector<OrderedJSON>* asArray() const { return case_ == Case::array ? &elements_ : nullptr; }
    std::optional<QString> asString() const;
    std::optional<QString> asNumber() const;
    std::optional<bool> asBool() const;

    // The value of the first member whose key equals `key`; none when there is
    // no such member or this is not an object.
    std::optional<OrderedJSON> member(const QString& key) const;
    // With a value: replaces the first such member's value in its place, or
    // appends a new member. Without: removes the first such member. Changes
    // nothing on a value that is not an object.
    void setMember(const QString& key, std::optional<OrderedJSON> value);

    // One whole JSON document, whitespace around it allowed.
    static std::expected<OrderedJSON, ParseError> parse(QByteArrayView utf8);
    static std::expected<OrderedJSON, ParseError> parse(QStringView text);

    // Indented text of `value`: `unit` is one level of indentation, `indentation`
    // the current one (empty for a whole document). No final line break.
    static QString render(const QString& unit, const QString& indentation, const OrderedJSON& value);
    // `text` as a JSON string, quotation marks included.
    static QString quote(QStringView text);

    friend bool operator==(const OrderedJSON& a, const OrderedJSON& b);

private:
    friend class OrderedJSONParser;

    Case case_ = Case::null;
    bool bool_ = false;
    QString text_; // string or number
    std::vector<Member> members_;
    std::vector<OrderedJSON> elements_;
};

struct OrderedJSON::Member {
    QString key;
    OrderedJSON value;
    friend bool operator==(const Member& a, const Member& b);
};

inline OrderedJSON OrderedJSON::null() { return {}; }

bool operator==(const OrderedJSON& a, const OrderedJSON& b);
bool operator==(const OrderedJSON::Member& a, const OrderedJSON::Member& b);

} // namespace brx
