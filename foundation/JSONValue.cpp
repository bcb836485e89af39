/*
 * Builds, looks up, changes, compares, hashes and converts JSON values held as one tagged type.
 * Every object's members are kept sorted by canonical key with one member per key; object() sets
 * this up, and lookup, insertion and equality depend on it. Containers sit behind shared pointers,
 * so copying a value is cheap, and setMember() takes a private copy of the members before it
 * changes shared ones. Reading and writing recurse through jsonRead() and jsonWrite(), while the
 * conversions from and to Qt's JSON types recurse on their own.
 */
#include "foundation/JSONValue.h"

#include "foundation/Text.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

namespace brx {

JSONValue JSONValue::string(QString s) {
    JSONValue v;
    v.case_ = Case::String;
    v.string_ = std::move(s);
    return v;
}

JSONValue JSONValue::number(double d) {
    JSONValue v;
    v.case_ = Case::Number;
    v.number_ = d;
    return v;
}

JSONValue JSONValue::boolean(bool b) {
    JSONValue v;
    v.case_ = Case::Bool;
    v.bool_ = b;
    return v;
}

// Members are ordered by the canonical form of their keys, so that two
// spellings of one text (precomposed or not) are one key, as text equality has it.
static bool keyLess(const QString& a, const QString& b) {
    // ASCII text is its own canonical form, so this shortcut gives the same order as the full
    // comparison and only saves the conversion.
    if (isAscii(a) && isAscii(b))
        return a < b;
    return canonicalText(a) < canonicalText(b);
}

// Looks at keys alone, so that members with the same key count as equal and the stable sort leaves
// them in input order.
static bool memberLess(const JSONValue::Member& a, const JSONValue::Member& b) { return keyLess(a.first, b.first); }

// Brings members of any order into the sorted, unique form that find(), setMember() and operator==
// rely on.
JSONValue JSONValue::object(std::vector<Member> members) {
    JSONValue v;
    v.case_ = Case::Object;
    // Stable sort keeps input order among equal keys; the last one wins.
    std::stable_sort(members.begin(), members.end(), memberLess);
    std::vector<Member> unique;
    unique.reserve(members.size());
    for (auto& m : members) {
        // Equal keys are neighbours after the sort, so comparing with the last kept member is
        // enough. Input a:1, b:2, a:3 sorts to a:1, a:3, b:2 and leaves a:3, b:2. The whole member
        // is replaced, so the later spelling of the key stays as well.
        if (!unique.empty() && textEquals(unique.back().first, m.first))
            unique.back() = std::move(m);
        else
            unique.push_back(std::move(m));
    }
    v.members_ = std::make_shared<std::vector<Member>>(std::move(unique));
    return v;
}

// The elements are shared as const: no method changes an array in place, so arrays need no
// counterpart to ownMembers().
JSONValue JSONValue::array(std::vector<JSONValue> elements) {
    JSONValue v;
    v.case_ = Case::Array;
    v.elements_ = std::make_shared<const std::vector<JSONValue>>(std::move(elements));
    return v;
}

// Gives a shared empty list when no members are held, so callers can loop without a null test.
const std::vector<JSONValue::Member>& JSONValue::members() const {
    static const std::vector<Member> none;
    return members_ ? *members_ : none;
}

const std::vector<JSONValue>& JSONValue::elements() const {
    static const std::vector<JSONValue> none;
    return elements_ ? *elements_ : none;
}

// Copy on write: while another value shares the list, this one moves to its own copy and the other
// keeps the old contents. Only the list itself is duplicated; nested containers stay shared until
// they are changed in turn. Every change to members must go through here, or it would show up in
// other values.
std::vector<JSONValue::Member>& JSONValue::ownMembers() {
    if (!members_)
        members_ = std::make_shared<std::vector<Member>>();
    else if (members_.use_count() > 1)
        members_ = std::make_shared<std::vector<Member>>(*members_);
    return *members_;
}

// This and the next two accessors convert nothing: the string "1" has no number, and the number 1
// is not a boolean.
std::optional<QString> JSONValue::asString() const {
    if (case_ == Case::String)
        return string_;
    return std::nullopt;
}

std::optional<double> JSONValue::asNumber() const {
    if (case_ == Case::Number)
        return number_;
    return std::nullopt;
}

std::optional<bool> JSONValue::asBool() const {
    if (case_ == Case::Bool)
        return bool_;
    return std::nullopt;
}

// A binary search that needs the list sorted by the same keyLess(). The pointer leads into this
// value's member list, so it must not be used after the value is changed or destroyed.
const JSONValue* JSONValue::find(const QString& key) const {
    if (case_ != Case::Object)
        return nullptr;
    const std::vector<Member>& all = members();
    auto it = std::lower_bound(all.begin(), all.end(), key,
                               [](const Member& m, const QString& k) { return keyLess(m.first, k); });
    // lower_bound gives the first key not less than the one sought, which may be a different key,
    // so equality is tested apart.
    if (it == all.end() || !textEquals(it->first, key))
        return nullptr;
    return &it->second;
}

// Returns a copy, which outlives this value, unlike the pointer from find(); a container in it
// still shares its contents.
std::optional<JSONValue> JSONValue::member(const QString& key) const {
    if (const JSONValue* v = find(key))
        return *v;
    return std::nullopt;
}

// A value that is not an object loses its old content and becomes an empty object first.
void JSONValue::setMember(const QString& key, JSONValue value) {
    if (case_ != Case::Object) {
        *this = object({});
    }
    // Must come before the search, so that the iterator points into the private copy and not into
    // a list other values share.
    std::vector<Member>& all = ownMembers();
    auto it = std::lower_bound(all.begin(), all.end(), key,
                               [](const Member& m, const QString& k) { return keyLess(m.first, k); });
    // Replacing in place keeps keys unique, and inserting at the lower bound keeps them sorted, so
    // no new sort is needed. On a replacement the key takes the new spelling too.
    if (it != all.end() && textEquals(it->first, key))
        *it = {key, std::move(value)};
    else
        all.insert(it, {key, std::move(value)});
}

// Copies the whole tree recursively. An undefined value, which JSON cannot express, becomes null.
JSONValue JSONValue::fromQJson(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::Bool: return boolean(v.toBool());
    case QJsonValue::Double: return number(v.toDouble());
    case QJsonValue::String: return string(v.toString());
    case QJsonValue::Array: {
        std::vector<JSONValue> out;
        for (const QJsonValue& e : v.toArray())
            out.push_back(fromQJson(e));
        return array(std::move(out));
    }
    case QJsonValue::Object: {
        std::vector<Member> out;
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            out.emplace_back(it.key(), fromQJson(it.value()));
        // Goes through object() because Qt may hold two spellings of one key as separate members;
        // here they become one.
        return object(std::move(out));
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined: break;
    }
    return null();
}

// The reverse of fromQJson(), rebuilding each nested container as a Qt one.
QJsonValue JSONValue::toQJson() const {
    switch (case_) {
    case Case::String: return string_;
    case Case::Number: return number_;
    case Case::Bool: return bool_;
    case Case::Object: {
        QJsonObject o;
        for (const auto& m : members())
            o.insert(m.first, m.second.toQJson());
        return o;
    }
    case Case::Array: {
        QJsonArray a;
        for (const auto& e : elements())
            a.append(e.toQJson());
        return a;
    }
    case Case::Null: break;
    }
    return QJsonValue(QJsonValue::Null);
}

std::expected<JSONValue, DecodeError> JSONValue::parse(QByteArrayView text) { return decodeJson<JSONValue>(text); }

// Uses jsonWrite(), so its depth limit applies: containers nested too deep come out as null.
QByteArray JSONValue::toJson() const {
    JsonWriter w;
    jsonWrite(w, *this);
    return w.takeText();
}

// Compares by content, and values of different cases are never equal: the number 0 is not false.
bool operator==(const JSONValue& a, const JSONValue& b) {
    if (a.case_ != b.case_)
        return false;
    switch (a.case_) {
    case JSONValue::Case::String: return textEquals(a.string_, b.string_);
    case JSONValue::Case::Number: return a.number_ == b.number_;
    case JSONValue::Case::Bool: return a.bool_ == b.bool_;
    case JSONValue::Case::Object: {
        if (a.members_ == b.members_)
            return true; // shared
        const std::vector<JSONValue::Member>& x = a.members();
        const std::vector<JSONValue::Member>& y = b.members();
        if (x.size() != y.size())
            return false;
        // Both lists are sorted with unique keys, so equal objects hold matching members at the
        // same index, whatever order they were built in.
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!textEquals(x[i].first, y[i].first) || !(x[i].second == y[i].second))
                return false;
        return true;
    }
    // Arrays sharing one list are equal at once; otherwise size, order and each element count.
    case JSONValue::Case::Array: return a.elements_ == b.elements_ || a.elements() == b.elements();
    case JSONValue::Case::Null: return true;
    }
    return false;
}

// Must agree with operator==: values that compare equal have to feed the same data. The case goes
// in first, to keep values of different kinds apart.
void hashInto(Hasher& h, const JSONValue& v) {
    h.feedWord(std::uint64_t(v.case_));
    switch (v.case_) {
    case JSONValue::Case::String: h.feedText(v.string_); break;
    case JSONValue::Case::Number: h.feedDouble(v.number_); break;
    case JSONValue::Case::Bool: h.feedBool(v.bool_); break;
    case JSONValue::Case::Object: {
        // Independent of member order: each member hashed in a copy of the
        // hasher as it stands, the results combined by exclusive or.
        std::uint64_t combined = 0;
        // Keys are unique, so no member appears twice and cancels itself in the exclusive or.
        for (const auto& m : v.members()) {
            Hasher copy = h;
            copy.feedText(m.first);
            hashInto(copy, m.second);
            combined ^= copy.finish();
        }
        h.feedWord(combined);
        break;
    }
    case JSONValue::Case::Array:
        // The length marks where a nested array ends: without it [[1],2] and [[1,2]] would feed
        // the same sequence.
        h.feedWord(v.elements().size());
        for (const auto& e : v.elements())
            hashInto(h, e);
        break;
    case JSONValue::Case::Null: break;
    }
}

void jsonWrite(JsonWriter& w, const JSONValue& v) {
    // The reader refuses a document nested deeper than kJsonMaxDepth from its
    // root; a value that would go deeper is cut there, written as null, so that
    // the document holding it still reads.
    const bool container = v.case_ == JSONValue::Case::Object || v.case_ == JSONValue::Case::Array;
    // Only containers are cut, since a string, number, boolean or null opens no further level.
    if (container && w.depth() >= kJsonMaxDepth) {
        w.null();
        return;
    }
    switch (v.case_) {
    case JSONValue::Case::String: w.string(v.string_); break;
    case JSONValue::Case::Number: w.number(v.number_); break;
    case JSONValue::Case::Bool: w.boolean(v.bool_); break;
    case JSONValue::Case::Object:
        w.beginObject();
        // Members come out in the stored key order, not in the order they were added.
        for (const auto& m : v.members()) {
            w.key(m.first);
            // Each push needs its pop after the value, so that the next member starts from the
            // same path.
            w.pushKey(m.first);
            jsonWrite(w, m.second);
            w.pop();
        }
        w.endObject();
        break;
    case JSONValue::Case::Array: {
        w.beginArray();
        const std::vector<JSONValue>& elements = v.elements();
        for (std::size_t i = 0; i < elements.size(); ++i) {
            w.pushIndex(qsizetype(i));
            jsonWrite(w, elements[i]);
            w.pop();
        }
        w.endArray();
        break;
    }
    case JSONValue::Case::Null: w.null(); break;
    }
}

// Picks the case from the next token without consuming it, then lets the matching read take it.
// Apart from null, `v` is assigned only once its value has been read whole, so a failure inside a
// container leaves `v` as it was.
bool jsonRead(JsonReader& r, JSONValue& v, DecodeContext& ctx) {
    switch (r.peek()) {
    case JsonReader::Kind::Null:
        v = JSONValue();
        return r.readNull(ctx);
    case JsonReader::Kind::True:
    case JsonReader::Kind::False: {
        bool b = false;
        if (!r.readBool(b, ctx))
            return false;
        v = JSONValue::boolean(b);
        return true;
    }
    case JsonReader::Kind::Number: {
        double d = 0;
        if (!r.readDouble(d, ctx))
            return false;
        v = JSONValue::number(d);
        return true;
    }
    case JsonReader::Kind::String: {
        QString s;
        if (!r.readString(s, ctx))
            return false;
        v = JSONValue::string(std::move(s));
        return true;
    }
    case JsonReader::Kind::Array: {
        if (!r.beginArray(ctx))
            return false;
        std::vector<JSONValue> out;
        qsizetype i = 0;
        while (r.nextElement(ctx)) {
            ctx.pushIndex(i++);
            JSONValue e;
            const bool ok = jsonRead(r, e, ctx);
            // Done before the result is tested, so the path is balanced on the failing return as
            // well.
            ctx.pop();
            if (!ok)
                return false;
            out.push_back(std::move(e));
        }
        // The loop ends both at the closing bracket and on an error; only this test tells them
        // apart, so a broken array is not taken for a shorter one.
        if (ctx.failed())
            return false;
        v = JSONValue::array(std::move(out));
        return true;
    }
    case JsonReader::Kind::Object: {
        if (!r.beginObject(ctx))
            return false;
        std::vector<JSONValue::Member> out;
        QByteArrayView raw;
        QString key;
        bool escaped = false;
        while (r.nextMember(raw, key, escaped, ctx)) {
            // A key without escapes is decoded straight from its raw bytes; with escapes, the text
            // the reader put in `key` is used.
            if (!escaped)
                key = QString::fromUtf8(raw.data(), raw.size());
            ctx.pushKey(key);
            JSONValue e;
            const bool ok = jsonRead(r, e, ctx);
            ctx.pop();
            if (!ok)
                return false;
            out.emplace_back(key, std::move(e));
        }
        // As for arrays, the end of the loop may mean an error.
        if (ctx.failed())
            return false;
        // Repeated keys are settled here: {"a":1,"a":2} reads as an object with a single member,
        // a:2.
        v = JSONValue::object(std::move(out));
        return true;
    }
    case JsonReader::Kind::Invalid:
    case JsonReader::Kind::End: break;
    }
    return r.skipValue(ctx); // reports the syntax error
}

} // namespace brx
