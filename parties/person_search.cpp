/*
 * Builds and runs the query behind the person list, and steps through the codes it found.
 * Conditions on the person row go straight onto one declared query, while linked items,
 * collections and index values are first read as sets of person codes, intersected, and added as a
 * single list condition. The rows found then gain fax, phone and index columns, matched back to
 * their persons by code through a hash. The small condition functions extend a query handed to
 * them and run nothing themselves.
 */
#include "parties/person_search.h"

#include <QHash>
#include <QSet>

#include "database/connection.h"
#include "database/empty_date.h"
#include "database/store/declared_query.h"

namespace kavon::parties {

namespace {

using store::declared_query;
// Largest number of codes put into one list condition while the computed columns are read. With
// 1200 persons found, the batches hold 500, 500 and 200 codes.
constexpr int chunk = 500;

// The distinct person codes of `column` among the rows of `q`.
QVariantList codes_of(declared_query q, const QString& column)
{
    // The set tells whether a code was met before, while the list keeps the order in which the
    // rows came. Codes are compared as read, without trimming.
    QSet<QString> seen;
    QVariantList out;
    const routines::record_set rows = q.select({column}).rows();
    for (const QVariantList& r : rows.rows()) {
        const QString code = r[0].toString();
        if (!seen.contains(code)) {
            seen.insert(code);
            out << code;
        }
    }
    return out;
}

// An absent `a` means no side condition has been applied yet, so `b` passes whole; an empty `a`
// means no person is left, and stays empty. Order and values come from `a`: 3, 5, 8 with 8, 3
// gives 3, 8.
QVariantList intersect(const std::optional<QVariantList>& a, const QVariantList& b)
{
    if (!a)
        return b;
    QSet<QString> keep;
    for (const QVariant& v : b)
        keep.insert(v.toString());
    QVariantList out;
    for (const QVariant& v : *a)
        if (keep.contains(v.toString()))
            out << v;
    return out;
}

// The codes an index criterion keeps, or nothing when it adds no condition.
std::vector<QVariantList> index_sets(connection& conn, short company, const index_criterion& c)
{
    const QString name = c.name.trimmed(), low = c.low.trimmed(), high = c.high.trimmed();
    std::vector<QVariantList> out;
    auto rows = [&](const QVariant& from, const QVariant& to) {
        declared_query q(conn, QStringLiteral("file_shakhes"));
        q.equal(QStringLiteral("company"), company).equal(QStringLiteral("shakhes"), name);
        if (from.isValid() && from == to)
            q.equal(QStringLiteral("description"), from);
        else
            q.range(QStringLiteral("description"), from, to);
        return codes_of(q, QStringLiteral("person"));
    };
    // Bounds typed without an index name yield no set, so they do not narrow the search.
    if (name.isEmpty())
        return out;
    // Different bounds give one set for each bound typed, and the caller intersects them: low 10
    // with high 20 yields two sets, low 10 alone yields one. Equal bounds yield a single set by
    // equality, and two blanks yield none.
    if (low != high) {
        if (!low.isEmpty())
            out.push_back(rows(low, QVariant()));
        if (!high.isEmpty())
            out.push_back(rows(QVariant(), high));
    } else if (!low.isEmpty()) {
        out.push_back(rows(low, low));
    }
    return out;
}

} // namespace

void has_phone(declared_query& persons, const QVariant& number)
{
    declared_query lines(persons.conn(), QStringLiteral("file_person_tel"));
    lines.equal(QStringLiteral("tel"), number.toString().trimmed());
    persons.has_line(lines, {QStringLiteral("company"), QStringLiteral("serial")});
}

void has_member_named(declared_query& persons, const QVariant& text)
{
    declared_query lines(persons.conn(), QStringLiteral("file_person_member"));
    lines.contains_any({QStringLiteral("name"), QStringLiteral("family")}, text.toString().trimmed());
    persons.has_line(lines, {QStringLiteral("company"), QStringLiteral("serial")});
}

// The column name is captured by value because the returned function outlives this call. Any value
// other than 1 asks for an empty column, not just 0.
kit::condition_builder filled(const QString& column)
{
    return [column](declared_query& persons, const QVariant& value) {
        if (value.toInt() == 1)
            persons.not_equal(column, QString());
        else
            persons.equal(column, QString());
    };
}

// Database errors are not caught here but reach the caller. When nobody is found, the result has
// no rows but still carries all its column names.
routines::record_set search_persons(connection& conn, short company, person_kind kind, const person_filter& f,
                                    const QStringList& index_names)
{
    declared_query q(conn, QStringLiteral("file_person"));
    // This `codes_of` is the overload taking a person kind, not the row reader above. Company and
    // kind limit the search whatever the filter holds.
    q.equal(QStringLiteral("company"), company).equal(QStringLiteral("no_person"), codes_of(kind).no_person);
    for (const auto& [column, text] : f.equal)
        if (!text.trimmed().isEmpty())
            q.equal(column, text.trimmed());
    for (const auto& [column, text] : f.contains)
        q.contains(column, text.trimmed());
    if (!f.agent.trimmed().isEmpty())
        q.equal(QStringLiteral("person_sale"), f.agent.trimmed());
    // A blank date mask becomes an invalid value, which stands for an open end. With both ends
    // blank no date condition is added.
    const QVariant from = is_blank_date(f.date_from) ? QVariant() : QVariant(f.date_from);
    const QVariant to = is_blank_date(f.date_to) ? QVariant() : QVariant(f.date_to);
    if (from.isValid() || to.isValid())
        q.range(QStringLiteral("date"), from, to);
    kit::apply_conditions(q, f.more);

    // Conditions on the side tables become the list of codes they keep.
    std::optional<QVariantList> members;
    // Each call can shrink the list but not extend it, so the side conditions combine as AND and
    // their order does not affect which codes remain.
    auto narrow = [&](const QVariantList& codes) { members = intersect(members, codes); };
    if (!f.part.trimmed().isEmpty()) {
        declared_query p(conn, QStringLiteral("file_person_part"));
        narrow(codes_of(p.equal(QStringLiteral("company"), company).equal(QStringLiteral("part"), f.part.trimmed()),
                        QStringLiteral("serial")));
    }
    if (f.collection) {
        declared_query c(conn, QStringLiteral("file_collection"));
        narrow(codes_of(c.equal(QStringLiteral("company"), company).equal(QStringLiteral("serial"), *f.collection),
                        QStringLiteral("person")));
    }
    for (const index_criterion& c : {f.index1, f.index2})
        for (const QVariantList& codes : index_sets(conn, company, c))
            narrow(codes);
    // This asks whether a side condition was applied, not whether codes remain. An empty list
    // still goes into the query; dropping it would turn "nobody qualifies" into "no side
    // condition".
    if (members)
        q.in_list(QStringLiteral("serial"), *members);

    // `serial` has to stay first, because the code below takes a person's code from position 0.
    // FAX1, FAX2 and FAX3 have to stay adjacent and in this order for the fax column.
    QStringList columns{QStringLiteral("serial"), QStringLiteral("date"), QStringLiteral("name"),
                        QStringLiteral("family"), QStringLiteral("laghab"), QStringLiteral("sex"),
                        QStringLiteral("address"), QStringLiteral("attach"), QStringLiteral("city"),
                        QStringLiteral("ostan"), QStringLiteral("mantageh"), QStringLiteral("nahiyeh"),
                        QStringLiteral("tabag"), QStringLiteral("artabat"), QStringLiteral("shoghol"),
                        QStringLiteral("faliat"), QStringLiteral("bakhsh"), QStringLiteral("economy"),
                        QStringLiteral("post_code"), QStringLiteral("e_mail"), QStringLiteral("internet"),
                        QStringLiteral("shenaseh"), QStringLiteral("sabat"), QStringLiteral("mobile"),
                        QStringLiteral("FAX1"), QStringLiteral("FAX2"), QStringLiteral("FAX3"),
                        QStringLiteral("kharej"), QStringLiteral("active"), QStringLiteral("hasab"),
                        QStringLiteral("atabar"), QStringLiteral("person_sale")};
    const routines::record_set found = q.select(columns).order_by(QStringLiteral("serial")).rows();

    // Computed columns, read for the found codes a chunk at a time.
    const int n = found.size();
    QHash<QString, int> row_of;
    for (int i = 0; i < n; ++i)
        row_of.insert(found.rows()[i][0].toString(), i);
    std::vector<std::array<QString, 5>> lines(n);
    std::vector<std::array<QVariant, 30>> values(n);
    // Maps a trimmed index name to its place among the 30 output columns. A name given twice keeps
    // its first place, so the later column stays null.
    QHash<QString, int> slot;
    for (int i = 0; i < std::min(30, int(index_names.size())); ++i)
        if (!slot.contains(index_names[i].trimmed()))
            slot.insert(index_names[i].trimmed(), i);
    for (int start = 0; start < n; start += chunk) {
        QVariantList codes;
        for (int i = start; i < std::min(n, start + chunk); ++i)
            codes << found.rows()[i][0];
        declared_query t(conn, QStringLiteral("file_person_tel"));
        const routines::record_set phones = t.select({QStringLiteral("serial"), QStringLiteral("radif"),
                                                      QStringLiteral("tel"), QStringLiteral("mahal")})
                                                .equal(QStringLiteral("company"), company)
                                                .range(QStringLiteral("radif"), 0, 4)
                                                .in_list(QStringLiteral("serial"), codes)
                                                .rows();
        // The line number subscripts an array of five texts, so the range 0 to 4 above and the
        // array size must change together.
        for (const QVariantList& r : phones.rows())
            lines[row_of.value(r[0].toString())][r[1].toInt()] =
                u' ' + r[2].toString() + u' ' + r[3].toString() + u' ';
        if (slot.isEmpty())
            continue;
        declared_query s(conn, QStringLiteral("file_shakhes"));
        const routines::record_set indices =
            s.select({QStringLiteral("person"), QStringLiteral("shakhes"), QStringLiteral("description")})
                .equal(QStringLiteral("company"), company)
                .in_list(QStringLiteral("person"), codes)
                .rows();
        for (const QVariantList& r : indices.rows()) {
            // For an index that was not asked for, the reference is bound to cell 0 but the test
            // below keeps it from being written. If a person has several rows of one index, the
            // first one read is kept.
            const auto at = slot.constFind(r[1].toString().trimmed());
            QVariant& cell = values[row_of.value(r[0].toString())][at == slot.cend() ? 0 : *at];
            if (at != slot.cend() && !cell.isValid())
                cell = r[2];
        }
    }

    // These names must follow the order in which values are appended to each row below: the read
    // columns, fax, tel, then the 30 index values.
    QStringList out_columns = columns;
    out_columns << QStringLiteral("fax") << QStringLiteral("tel");
    for (int i = 1; i <= 30; ++i)
        out_columns << QStringLiteral("shakhes%1").arg(i);
    std::vector<QVariantList> out;
    out.reserve(n);
    const int fax1 = found.column(QStringLiteral("FAX1"));
    for (int i = 0; i < n; ++i) {
        QVariantList r = found.rows()[i];
        // Parts 12, 345 and an empty third give "12-345-"; the dashes are there even when all
        // three are empty.
        r << r[fax1].toString() + u'-' + r[fax1 + 1].toString() + u'-' + r[fax1 + 2].toString();
        QStringList tel;
        // Empty lines are joined too, so the text holds four separators and a phone line keeps its
        // position when an earlier one is missing.
        for (const QString& line : lines[i])
            tel << line;
        r << tel.join(u'\r');
        for (const QVariant& v : values[i])
            r << v;
        out.push_back(std::move(r));
    }
    return routines::record_set(out_columns, std::move(out));
}

// Codes are compared as text, so the list must be in text order. With 10, 20, 30 and 20 loaded,
// next from row 0 passes 10 and 20 and returns row 2; previous from row 2 returns row 0.
int step_in_list(const QStringList& codes, int from, const QString& loaded, bool forward)
{
    if (codes.isEmpty())
        return -1;
    const QString key = loaded.trimmed();
    // A start row left over from a longer list is pulled back inside this one.
    from = std::clamp(from, 0, int(codes.size()) - 1);
    if (forward) {
        for (int i = from; i < codes.size(); ++i)
            if (codes[i].trimmed() > key)
                return i;
        return int(codes.size()) - 1;
    }
    for (int i = from; i >= 0; --i)
        if (codes[i].trimmed() < key)
            return i;
    return 0;
}

} // namespace kavon::parties
