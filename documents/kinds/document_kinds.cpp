/*
 * Reads the tab-separated text that declares document kinds, checks the tables and columns it
 * names against the year's schema, and answers lookups on the result. Parsing goes line by line:
 * stores stand alone, and the other items belong to the kind opened last, so a store, document or
 * line table must be declared before a line that refers to it. The first bad line throws with its
 * number, so a half-read registry is never returned. The shared registry is parsed once from the
 * built-in resource, and lookups hand out pointers into it. Sentences are checked during parsing
 * and filled later.
 */
#include "documents/kinds/document_kinds.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <stdexcept>

#include "database/schema.h"
#include "database/store/usage_registry.h"

// Stands outside the namespace because Q_INIT_RESOURCE declares a global function and does not
// link when used inside one.
static void init_kinds_resource() { Q_INIT_RESOURCE(kinds); }

namespace kavon::documents {

namespace {

[[noreturn]] void malformed(int line, const QString& why)
{
    throw std::runtime_error(QStringLiteral("document.kinds line %1: %2").arg(line).arg(why).toStdString());
}

// Returns the name as the schema holds it, not as the file spells it, so later comparisons and
// queries use one spelling.
QString declared_table(int line, const QString& name)
{
    const table_def* t = schema::year().find(name);
    if (!t)
        malformed(line, QStringLiteral("no declared table %1").arg(name));
    return t->name;
}

// `table` should come from declared_table, since only the column's absence is reported here with a
// line number.
QString declared_column(int line, const QString& table, const QString& name)
{
    const column_def* c = schema::year().table(table).column(name);
    if (!c)
        malformed(line, QStringLiteral("no declared column %1.%2").arg(table, name));
    return c->name;
}

// "<column>=<value>" pairs from position `from` on.
number_scope read_filter(int line, const QString& table, const QStringList& f, int from)
{
    number_scope filter;
    for (int i = from; i < f.size(); ++i) {
        // The split is at the first equals sign, so a value may hold more of them: "a=3=x" gives
        // column a and value "3=x". A position of 0 means an empty column name and is refused like
        // a missing sign. The value stays text.
        const int eq = f[i].indexOf(u'=');
        if (eq <= 0)
            malformed(line, QStringLiteral("expected column=value, got %1").arg(f[i]));
        filter.push_back({declared_column(line, table, f[i].left(eq)), f[i].mid(eq + 1)});
    }
    return filter;
}

int whole(int line, const QString& text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok)
        malformed(line, QStringLiteral("expected a whole number, got %1").arg(text));
    return v;
}

// The slots of a sentence, in order: the text between braces.
QStringList slots_of(const QString& sentence)
{
    QStringList out;
    int from = 0;
    while (true) {
        const int open = sentence.indexOf(u'{', from);
        if (open < 0)
            break;
        const int close = sentence.indexOf(u'}', open);
        // An opening brace that is never closed ends the scan: "a {number} b {x" yields only
        // "number". fill_sentence treats such a tail as plain text, so the two agree on what a
        // slot is.
        if (close < 0)
            break;
        out << sentence.mid(open + 1, close - open - 1);
        from = close + 1;
    }
    return out;
}

// Checks a sentence's slots against the kind's document table.
void check_sentence(int line, const document_kind& kind, const QString& sentence)
{
    // Besides the four fixed words, a slot is "doc:column", "doc:column:trim" or "doc:column:20",
    // the last being a length. An empty third part fails as a number. Slots of the document need
    // the kind's table, so its "document" line must come before the sentence.
    for (const QString& slot : slots_of(sentence)) {
        if (slot == QLatin1String("number") || slot == QLatin1String("digits") || slot == QLatin1String("sender")
            || slot == QLatin1String("recipient"))
            continue;
        const QStringList parts = slot.split(u':');
        if (parts.size() < 2 || parts.size() > 3 || parts[0] != QLatin1String("doc"))
            malformed(line, QStringLiteral("unknown slot {%1}").arg(slot));
        if (kind.document_table.isEmpty())
            malformed(line, QStringLiteral("slot {%1} of a kind without documents").arg(slot));
        declared_column(line, kind.document_table, parts[1]);
        if (parts.size() == 3 && parts[2] != QLatin1String("trim"))
            whole(line, parts[2]);
    }
}

} // namespace

// Copies the text between slots unchanged and puts a value in place of each slot. It does no
// checking of its own: a slot that is not one of the fixed words is read as a document column,
// which relies on check_sentence having accepted the sentence during parsing.
QString fill_sentence(const QString& sentence, const sentence_values& values)
{
    QString out;
    int from = 0;
    while (true) {
        const int open = sentence.indexOf(u'{', from);
        const int close = open < 0 ? -1 : sentence.indexOf(u'}', open);
        // The only way out of the loop: no complete slot is left, so the remaining text is copied
        // as it stands, an unclosed brace included.
        if (close < 0) {
            out += sentence.mid(from);
            return out;
        }
        out += sentence.mid(from, open - from);
        const QString slot = sentence.mid(open + 1, close - open - 1);
        // A leading space is added unless the number is negative: 12 gives " 12" and -3 gives
        // "-3". The "digits" slot gives "12" with no space.
        if (slot == QLatin1String("number"))
            out += (values.number < 0 ? QString() : QStringLiteral(" ")) + QString::number(values.number);
        else if (slot == QLatin1String("digits"))
            out += QString::number(values.number);
        else if (slot == QLatin1String("sender"))
            out += values.sender.trimmed();
        else if (slot == QLatin1String("recipient"))
            out += values.recipient.trimmed();
        else {
            const QStringList parts = slot.split(u':');
            QString v = values.document.value(parts.value(1)).toString();
            // The third part either trims the value or cuts it to its first characters: with 5,
            // "abcdefg" becomes "abcde". A cut value is not trimmed.
            if (parts.value(2) == QLatin1String("trim"))
                v = v.trimmed();
            else if (!parts.value(2).isEmpty())
                v = v.left(parts.value(2).toInt());
            out += v;
        }
        from = close + 1;
    }
}

// Lists the document columns a sentence needs, so a caller can read them before filling it. A
// column used in two slots is listed twice.
QStringList sentence_columns(const QString& sentence)
{
    QStringList out;
    for (const QString& slot : slots_of(sentence))
        if (slot.startsWith(QLatin1String("doc:")))
            out << slot.split(u':').value(1);
    return out;
}

const item_sentences* document_kind::sentences_of(const QString& line_table) const
{
    // Sentences declared for the line table win as a whole; the entry under the empty name,
    // written "-" in the text, serves only tables with no entry of their own. The two are not
    // merged, so a sentence left out of a table's own entry stays empty.
    auto it = sentences.find(line_table);
    if (it == sentences.end())
        it = sentences.find(QString());
    return it == sentences.end() ? nullptr : &it->second;
}

// An empty result means the kind has no code in that store; show_pages_of depends on this to pass
// number 0.
QString document_kind::code_in(const QString& store) const
{
    for (const auto& c : codes)
        if (c.store == store)
            return c.code;
    return {};
}

const referral_lines* document_kind::lines_for_item(const QString& item_status) const
{
    // With a single line table the status is not looked at, so even an unknown status finds it.
    // With several, the item's status is trimmed and must equal a declared one; a table declared
    // with "-" matches a blank status. No match gives null.
    if (lines.size() == 1)
        return &lines.front();
    for (const auto& l : lines)
        if (l.item_status == item_status.trimmed())
            return &l;
    return nullptr;
}

const referral_lines* document_kind::lines_named(const QString& name) const
{
    for (const auto& l : lines)
        if (l.name == name)
            return &l;
    return nullptr;
}

// Builds the registry in one pass, with `current` pointing at the kind being filled. Blank lines
// and lines starting with # are skipped but still counted, so error messages give the true line
// number.
document_kinds document_kinds::parse(const QString& text)
{
    document_kinds r;
    document_kind* current = nullptr;
    // Who owns each code of each store: "<table>|<code>" -> kind.
    QHash<QString, QString> owners;
    // Keeps two kinds from claiming the same code of one table, or the same table without a code,
    // which is recorded as "*". If one kind owns code 3 of a table, a second kind naming 3 there
    // is refused, while the first may name it again.
    auto own = [&](int line, const QString& table, const QString& code) {
        const QString key = table.toLower() + u'|' + code;
        const auto it = owners.constFind(key);
        if (it != owners.constEnd() && *it != current->name)
            malformed(line, QStringLiteral("kinds %1 and %2 both own code %3 in %4").arg(*it, current->name, code, table));
        owners.insert(key, current->name);
    };

    const QStringList all = text.split(u'\n');
    for (int n = 0; n < all.size(); ++n) {
        const int line = n + 1;
        QString raw = all[n];
        if (raw.endsWith(u'\r'))
            raw.chop(1);
        if (raw.trimmed().isEmpty() || raw.startsWith(u'#'))
            continue;
        const QStringList f = raw.split(u'\t');
        const QString& what = f[0];
        // `count` includes the item word itself, so need(5) on a store line reports that store
        // needs 4 fields. It must run before the fields are indexed.
        auto need = [&](int count) {
            if (f.size() < count)
                malformed(line, QStringLiteral("%1 needs %2 fields").arg(what).arg(count - 1));
        };
        if (what == QLatin1String("store")) {
            need(5);
            kind_store s;
            s.name = f[1];
            s.table = declared_table(line, f[2]);
            s.number_column = declared_column(line, s.table, f[3]);
            s.code_column = declared_column(line, s.table, f[4]);
            s.text_code = f.size() > 5 && f[5] == QLatin1String("text");
            if (r.store(s.name))
                malformed(line, QStringLiteral("store %1 declared twice").arg(s.name));
            r.stores_.push_back(s);
            continue;
        }
        if (what == QLatin1String("kind")) {
            need(2);
            if (r.find(f[1]))
                malformed(line, QStringLiteral("kind %1 declared twice").arg(f[1]));
            r.kinds_.push_back({});
            // Taken afresh after the push_back, which may move the vector's elements and leave the
            // earlier pointer dangling.
            current = &r.kinds_.back();
            current->name = f[1];
            continue;
        }
        if (!current)
            malformed(line, QStringLiteral("%1 outside a kind").arg(what));
        if (what == QLatin1String("text")) {
            need(2);
            current->cartable_text = f[1];
        } else if (what == QLatin1String("post")) {
            need(2);
            current->post_text = f[1];
        } else if (what == QLatin1String("document")) {
            need(3);
            current->document_table = declared_table(line, f[1]);
            current->number_column = declared_column(line, current->document_table, f[2]);
            // A table shared by several kinds names the column and whole number that tell them
            // apart; without both, the kind claims the table as "*".
            if (f.size() >= 5) {
                current->kind_column = declared_column(line, current->document_table, f[3]);
                current->kind_value = whole(line, f[4]);
            }
            own(line, current->document_table, current->kind_column.isEmpty() ? QStringLiteral("*") : f[4]);
        } else if (what == QLatin1String("final")) {
            need(2);
            if (current->document_table.isEmpty())
                malformed(line, QStringLiteral("final before the kind's document"));
            current->final_column = declared_column(line, current->document_table, f[1]);
        } else if (what == QLatin1String("code")) {
            need(3);
            const kind_store* s = r.store(f[1]);
            if (!s)
                malformed(line, QStringLiteral("no store %1").arg(f[1]));
            // Codes of a store without "text" must be whole numbers because dependent_rows turns
            // them into int later.
            if (!s->text_code)
                whole(line, f[2]);
            own(line, s->table, f[2]);
            current->codes.push_back({s->name, f[2]});
        } else if (what == QLatin1String("lines")) {
            need(10);
            referral_lines l;
            l.name = f[1];
            l.table = declared_table(line, f[2]);
            // "-" leaves the code unset: the kind then claims the whole line table, and
            // dependent_rows adds no filter on `no`.
            if (f[3] != QLatin1String("-"))
                l.code = whole(line, f[3]);
            l.status = f[4];
            l.item_status = f[5] == QLatin1String("-") ? QString() : f[5];
            l.voice_no = whole(line, f[6]);
            l.refer_word = f[7];
            l.refer_joiner = f[8];
            l.answer_word = f[9];
            // The parsed number is used, not the text, so "07" and "7" count as the same code.
            own(line, l.table, l.code ? QString::number(*l.code) : QStringLiteral("*"));
            current->lines.push_back(l);
        } else if (what == QLatin1String("words")) {
            need(3);
            if (f[1] == QLatin1String("refer")) {
                current->refer_prefix = f[2];
            } else if (f[1] == QLatin1String("answer")) {
                need(4);
                current->answer_prefix = f[2];
                current->answer_joiner = f[3];
            } else if (f[1] == QLatin1String("reply")) {
                need(4);
                current->reply_prefix = f[2];
                current->reply_tail = f[3];
            } else if (f[1] == QLatin1String("seen")) {
                current->seen_prefix = f[2];
            } else {
                malformed(line, QStringLiteral("unknown words %1").arg(f[1]));
            }
        } else if (what == QLatin1String("says")) {
            need(4);
            const QString table = f[1] == QLatin1String("-") ? QString() : f[1];
            if (!table.isEmpty() && !current->lines_named(table))
                malformed(line, QStringLiteral("no line table %1 in kind %2").arg(table, current->name));
            // Creates the entry on first use, so several "says" lines for one table gather in the
            // same set; repeating a sentence replaces the earlier one.
            item_sentences& says = current->sentences[table];
            QString* target = nullptr;
            QString sentence = f[3];
            if (f[2] == QLatin1String("seen")) {
                target = &says.seen;
            } else if (f[2] == QLatin1String("answer")) {
                // An answer carries its word before the sentence, so the sentence moves one field
                // to the right.
                need(5);
                says.answer_word = f[3];
                sentence = f[4];
                target = &says.answer;
            } else if (f[2] == QLatin1String("rerefer")) {
                target = &says.rerefer;
            } else if (f[2] == QLatin1String("reply")) {
                target = &says.reply;
            } else if (f[2] == QLatin1String("blank")) {
                target = &says.blank;
            } else {
                malformed(line, QStringLiteral("unknown sentence %1").arg(f[2]));
            }
            check_sentence(line, *current, sentence);
            *target = sentence;
        } else if (what == QLatin1String("hang")) {
            need(3);
            numbered_rows h;
            h.table = declared_table(line, f[1]);
            h.column = declared_column(line, h.table, f[2]);
            h.filter = read_filter(line, h.table, f, 3);
            current->hanging.push_back(h);
        } else if (what == QLatin1String("quoted")) {
            need(2);
            if (!store::usage_registry::find(f[1]))
                malformed(line, QStringLiteral("no usage domain %1").arg(f[1]));
            current->quoted_by = f[1];
        } else {
            malformed(line, QStringLiteral("unknown item %1").arg(what));
        }
    }
    return r;
}

// The static is initialised on the first call, and later calls return the same object. If reading
// or parsing throws, it stays uninitialised and the next call tries again.
const document_kinds& document_kinds::registry()
{
    static const document_kinds kinds = [] {
        // The resource has to be registered before the ":/" path is opened, or a build that links
        // it from a static library may not find the file.
        init_kinds_resource();
        QFile file(QStringLiteral(":/kavon/documents/document.kinds"));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("document.kinds is missing from the program");
        return parse(QString::fromUtf8(file.readAll()));
    }();
    return kinds;
}

const document_kind* document_kinds::find(const QString& name) const
{
    for (const auto& k : kinds_)
        if (k.name == name)
            return &k;
    return nullptr;
}

const document_kind& document_kinds::kind(const QString& name) const
{
    if (const document_kind* k = find(name))
        return *k;
    throw std::runtime_error(QStringLiteral("no document kind %1").arg(name).toStdString());
}

// Codes are compared as text after trimming the argument: " 12 " finds a kind declared with 12,
// but "012" does not.
const document_kind* document_kinds::by_inbox_code(const QString& code) const
{
    const QString wanted = code.trimmed();
    for (const auto& k : kinds_)
        for (const auto& c : k.codes)
            if (c.store == QLatin1String("inbox") && c.code == wanted)
                return &k;
    return nullptr;
}

const kind_store* document_kinds::store(const QString& name) const
{
    for (const auto& s : stores_)
        if (s.name == name)
            return &s;
    return nullptr;
}

// Gathers the rows that belong to a document of the kind, in the order document table, line
// tables, stores, hanging rows. The caller gets tables, number columns and filters, not the rows
// themselves.
std::vector<numbered_rows> document_kinds::dependent_rows(const document_kind& kind, short company) const
{
    std::vector<numbered_rows> out;
    QSet<QString> seen;
    auto add = [&](numbered_rows rows) {
        // The company goes in front of the filter before the key is built, so the result is always
        // limited to one company. The key ignores the case of table and column names, so a hanging
        // row that repeats a line table with the same filter is listed once. Filters in a
        // different order make different keys.
        rows.filter.insert(rows.filter.begin(), {QStringLiteral("company"), company});
        QString key = rows.table.toLower() + u'|' + rows.column.toLower();
        for (const auto& [c, v] : rows.filter)
            key += u'|' + c.toLower() + u'=' + v.toString();
        if (seen.contains(key))
            return;
        seen.insert(key);
        out.push_back(std::move(rows));
    };
    if (!kind.document_table.isEmpty()) {
        numbered_rows d{kind.document_table, kind.number_column, {}};
        if (!kind.kind_column.isEmpty())
            d.filter.push_back({kind.kind_column, kind.kind_value});
        add(d);
    }
    for (const auto& l : kind.lines) {
        numbered_rows d{l.table, QStringLiteral("daftar_num"), {}};
        if (l.code)
            d.filter.push_back({QStringLiteral("no"), *l.code});
        add(d);
    }
    for (const auto& c : kind.codes) {
        // Not null for a kind of this registry, because parse refuses a code whose store is not
        // declared. A kind from another registry would break that.
        const kind_store* s = store(c.store);
        // The filter value takes the column's type: "12" stays text in a text store and becomes
        // the integer 12 elsewhere.
        const QVariant code = s->text_code ? QVariant(c.code) : QVariant(c.code.toInt());
        add({s->table, s->number_column, {{s->code_column, code}}});
    }
    for (const auto& h : kind.hanging)
        add(h);
    return out;
}

} // namespace kavon::documents
