// Writes the field declarations of the app model from its field tables.
//
//   FieldGen <out.h> <out.cpp> <table.tsv>...
//
// A table line is "number TAB name TAB kind TAB type TAB initial TAB after",
// or "include TAB header". Kinds: observed, observed-always (the type has no
// equality: every assignment notifies), plain, lazy (made on first read).
// The initial value "-" is the type's empty value; the after-change work "-"
// is none, "name" calls the hook name(), "name(old)" calls it with the value
// the field held before the write.
//
// For an observed field `foo` of type T the generated base class has:
// `const T& foo() const` (a read the registrar records), `setFoo(T)` (stores
// silently when equal, notifies otherwise; the after-change work runs on both
// paths), `mutateFoo(change)` (an in-place change, always notified), the Qt
// signal `fooChanged()`, and a Qt property for bool, integer, double and text
// fields. Plain fields are public members. The model class supplies the
// after-change hooks and the lazy fields' makers.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Field {
    int number = 0;
    std::string name, kind, type, initial, after;
    bool afterTakesOld = false;
    std::string origin;
};

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    std::cerr << where << ": " << what << "\n";
    std::exit(1);
}

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : line) {
        if (c == '\t') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \r");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \r");
    return s.substr(b, e - b + 1);
}

std::string upperFirst(std::string s) {
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z')
        s[0] = char(s[0] - 'a' + 'A');
    return s;
}

bool isObserved(const Field& f) { return f.kind == "observed" || f.kind == "observed-always"; }

bool hasQtProperty(const Field& f) {
    return isObserved(f) && (f.type == "bool" || f.type == "qint64" || f.type == "double" || f.type == "QString");
}

// Writes `text` to `path` unless the file already holds it, so an unchanged
// table does not rebuild every file that includes the model.
void writeIfChanged(const std::string& path, const std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::stringstream old;
        old << in.rdbuf();
        if (old.str() == text)
            return;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out)
        fail(path, "cannot write");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: FieldGen out.h out.cpp table.tsv...\n";
        return 2;
    }
    std::vector<Field> fields;
    std::vector<std::string> includes;
    for (int a = 3; a < argc; ++a) {
        std::ifstream in(argv[a]);
        if (!in)
            fail(argv[a], "cannot read");
        std::string line;
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            const std::string where = std::string(argv[a]) + ":" + std::to_string(lineNo);
            if (trim(line).empty() || trim(line)[0] == '#')
                continue;
            auto cols = splitTabs(line);
            for (auto& c : cols)
                c = trim(c);
            if (cols[0] == "include") {
                if (cols.size() != 2 || cols[1].empty())
                    fail(where, "an include line has one header");
                const std::string inc = cols[1][0] == '<' ? cols[1] : "\"" + cols[1] + "\"";
                if (std::find(includes.begin(), includes.end(), inc) == includes.end())
                    includes.push_back(inc);
                continue;
            }
            if (cols.size() != 6)
                fail(where, "expected 6 tab-separated columns, found " + std::to_string(cols.size()));
            Field f;
            try {
                std::size_t used = 0;
                f.number = std::stoi(cols[0], &used);
                if (used != cols[0].size())
                    throw std::invalid_argument("number");
            } catch (...) {
                fail(where, "the first column is not a number");
            }
            f.name = cols[1];
            f.kind = cols[2];
            f.type = cols[3];
            f.initial = cols[4] == "-" ? "" : cols[4];
            f.after = cols[5] == "-" ? "" : cols[5];
            if (f.after.size() > 5 && f.after.compare(f.after.size() - 5, 5, "(old)") == 0) {
                f.afterTakesOld = true;
                f.after.resize(f.after.size() - 5);
            }
            f.origin = where;
            if (f.name.empty() || f.type.empty())
                fail(where, "empty name or type");
            if (f.kind != "observed" && f.kind != "observed-always" && f.kind != "plain" && f.kind != "lazy")
                fail(where, "unknown kind '" + f.kind + "'");
            if (!f.after.empty() && !isObserved(f))
                fail(where, "only observed fields have after-change work");
            fields.push_back(f);
        }
    }
    std::sort(fields.begin(), fields.end(), [](const Field& x, const Field& y) { return x.number < y.number; });
    std::set<std::string> names;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0 && fields[i].number == fields[i - 1].number)
            fail(fields[i].origin, "number " + std::to_string(fields[i].number) + " also at " + fields[i - 1].origin);
        if (!names.insert(fields[i].name).second)
            fail(fields[i].origin, "field '" + fields[i].name + "' declared twice");
    }

    int observed = 0, plain = 0, lazy = 0;
    for (const Field& f : fields)
        (isObserved(f) ? observed : f.kind == "plain" ? plain : lazy)++;

    std::ostringstream h;
    h << "#pragma once\n\n// Generated by FieldGen from model/fields/*.tsv: edit the tables, not this file.\n\n";
    h << "#include \"foundation/Observation.h\"\n\n#include <QObject>\n#include <memory>\n";
    for (const auto& inc : includes)
        h << "#include " << inc << "\n";
    h << "\nnamespace brx {\n\n";
    h << "// The observed fields, numbered by their place in the declaration order.\nenum class FieldId : int {\n";
    for (const Field& f : fields)
        if (isObserved(f))
            h << "    " << f.name << " = " << f.number << ",\n";
    h << "};\n\n";
    h << "struct FieldInfo {\n    int number;\n    const char* name;\n    const char* kind;\n};\n";
    h << "inline constexpr int kFieldCount = " << fields.size() << ";\n";
    h << "inline constexpr int kObservedFieldCount = " << observed << ";\n";
    h << "inline constexpr int kPlainFieldCount = " << plain << ";\n";
    h << "inline constexpr int kLazyFieldCount = " << lazy << ";\n";
    h << "// Every field in declaration order.\nextern const FieldInfo kFields[kFieldCount];\n\n";

    h << "class AppModelFields : public QObject {\n    Q_OBJECT\n";
    for (const Field& f : fields)
        if (hasQtProperty(f))
            h << "    Q_PROPERTY(" << f.type << " " << f.name << " READ " << f.name << " WRITE set" << upperFirst(f.name)
              << " NOTIFY " << f.name << "Changed)\n";
    h << "\npublic:\n    explicit AppModelFields(QObject* parent = nullptr);\n    ~AppModelFields() override;\n\n";
    for (const Field& f : fields) {
        const std::string up = upperFirst(f.name);
        if (isObserved(f)) {
            h << "    const " << f.type << "& " << f.name << "() const {\n        observationRegistrar.access(int(FieldId::"
              << f.name << "));\n        return " << f.name << "_;\n    }\n";
            h << "    void set" << up << "(" << f.type << " value);\n";
            h << "    template <class Change> void mutate" << up << "(Change&& change) {\n";
            h << "        ChangeScope scope;\n        observationRegistrar.access(int(FieldId::" << f.name << "));\n";
            h << "        observationRegistrar.willSet(int(FieldId::" << f.name << "));\n";
            if (f.afterTakesOld) {
                h << "        const " << f.type << " old = " << f.name << "_;\n";
                h << "        change(" << f.name << "_);\n        " << f.after << "(old);\n";
            } else {
                h << "        change(" << f.name << "_);\n";
                if (!f.after.empty())
                    h << "        " << f.after << "();\n";
            }
            h << "        observationRegistrar.didSet(int(FieldId::" << f.name << "));\n    }\n";
        } else if (f.kind == "lazy") {
            h << "    // Made on first read and kept for the life of the model.\n";
            h << "    " << f.type << "& " << f.name << "();\n";
        } else {
            const bool isRegistrar = f.type == "ObservationRegistrar";
            h << "    " << (isRegistrar ? "mutable " : "") << f.type << " " << f.name;
            if (!f.initial.empty())
                h << " = " << f.initial;
            else if (!isRegistrar)
                h << "{}";
            h << ";\n";
        }
    }
    h << "\nsignals:\n";
    for (const Field& f : fields)
        if (isObserved(f))
            h << "    void " << f.name << "Changed();\n";
    h << "\nprotected:\n";
    std::set<std::string> hooks;
    for (const Field& f : fields) {
        if (f.after.empty() || !hooks.insert(f.after).second)
            continue;
        h << "    virtual void " << f.after << "(";
        if (f.afterTakesOld)
            h << "const " << f.type << "& old";
        h << ") = 0;\n";
    }
    for (const Field& f : fields)
        if (f.kind == "lazy")
            h << "    virtual std::unique_ptr<" << f.type << "> make" << upperFirst(f.name) << "() = 0;\n";
    h << "\nprivate:\n    void emitDidChange(int field);\n";
    for (const Field& f : fields) {
        if (isObserved(f)) {
            h << "    " << f.type << " " << f.name << "_";
            h << (f.initial.empty() ? "{}" : " = " + f.initial) << ";\n";
        } else if (f.kind == "lazy") {
            h << "    std::unique_ptr<" << f.type << "> " << f.name << "_;\n";
        }
    }
    h << "};\n\n} // namespace brx\n";

    std::ostringstream c;
    c << "// Generated by FieldGen from model/fields/*.tsv: edit the tables, not this file.\n\n";
    c << "#include \"model/AppModelFields.h\"\n\nnamespace brx {\n\n";
    c << "const FieldInfo kFields[kFieldCount] = {\n";
    for (const Field& f : fields)
        c << "    {" << f.number << ", \"" << f.name << "\", \"" << f.kind << "\"},\n";
    c << "};\n\n";
    c << "AppModelFields::AppModelFields(QObject* parent) : QObject(parent) {\n";
    c << "    observationRegistrar.setDidChange([this](int field) { emitDidChange(field); });\n}\n\n";
    c << "AppModelFields::~AppModelFields() = default;\n\n";
    c << "void AppModelFields::emitDidChange(int field) {\n    switch (FieldId(field)) {\n";
    for (const Field& f : fields)
        if (isObserved(f))
            c << "    case FieldId::" << f.name << ":\n        emit " << f.name << "Changed();\n        break;\n";
    c << "    }\n}\n\n";
    for (const Field& f : fields) {
        const std::string up = upperFirst(f.name);
        const std::string id = "int(FieldId::" + f.name + ")";
        if (isObserved(f)) {
            c << "void AppModelFields::set" << up << "(" << f.type << " value) {\n";
            if (f.afterTakesOld)
                c << "    const " << f.type << " old = " << f.name << "_;\n";
            const std::string call = f.after.empty() ? "" : f.after + (f.afterTakesOld ? "(old);" : "();");
            if (f.kind == "observed-always") {
                c << "    ChangeScope scope;\n    observationRegistrar.willSet(" << id << ");\n";
                c << "    " << f.name << "_ = std::move(value);\n";
                if (!call.empty())
                    c << "    " << call << "\n";
                c << "    observationRegistrar.didSet(" << id << ");\n}\n\n";
            } else {
                c << "    assignObserved(observationRegistrar, " << id << ", " << f.name << "_, std::move(value), [&] {"
                  << (call.empty() ? "" : " " + call + " ") << "});\n}\n\n";
            }
        } else if (f.kind == "lazy") {
            c << f.type << "& AppModelFields::" << f.name << "() {\n    if (!" << f.name << "_)\n        " << f.name
              << "_ = make" << up << "();\n    return *" << f.name << "_;\n}\n\n";
        }
    }
    c << "} // namespace brx\n";

    writeIfChanged(argv[1], h.str());
    writeIfChanged(argv[2], c.str());
    return 0;
}
