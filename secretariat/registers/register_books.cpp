// The automation's registers as book screens: each member's declaration
// and the rows of its list.
#include "secretariat/registers/register_books.h"

#include <QHash>
#include <deque>
#include <limits>

#include "database/connection.h"
#include "masterdata/lists/base_list_reader.h"

namespace kavon::secretariat::registers {

namespace {

// The source factory holds `m` by reference and runs whenever a screen asks for its rows, so `m`
// must outlive the book: pass an element of the lasting automation_registers() list, not a
// temporary or a local copy. The panel's filters and the grid's columns, by contrast, are worked
// out here once.
kit::book_decl declare_book(const register_member& m)
{
    kit::book_decl d;
    d.form_name = m.form;
    d.caption = m.caption;
    d.list_tab = m.list_caption;
    d.filters = register_filters(m);
    for (const register_column& c : m.columns)
        d.columns.push_back({c.column, {}, c.caption, c.twips});
    d.grid = QStringLiteral("SSDBGrid2");
    d.opening_group = 0;
    d.open = {QStringLiteral("sanad"), QStringLiteral("سند"), m.entry_screen, m.number_column(), m.entry_right};
    d.source = [&m](const store::login& who) -> std::unique_ptr<kit::book_source> {
        return std::make_unique<register_source>(who, m);
    };
    return d;
}

// Every member's book, made once and kept where the opener's factories
// find them.
const std::deque<kit::book_decl>& books()
{
    // Filled on the first call and not changed afterwards, so references that register_book_decl
    // hands out stay good until the program ends.
    static const std::deque<kit::book_decl> all = [] {
        std::deque<kit::book_decl> out;
        for (const register_member& m : automation_registers())
            out.push_back(declare_book(m));
        return out;
    }();
    return all;
}

} // namespace

// Matches on the form name rather than the object's address, and with case, so a differently cased
// name throws std::out_of_range instead of finding its book.
const kit::book_decl& register_book_decl(const register_member& member)
{
    for (const kit::book_decl& d : books())
        if (d.form_name == member.form)
            return d;
    throw std::out_of_range("no book of this register");
}

// The base lists the look-up boxes read, kept with the screen.
struct register_source::lists {
    masterdata::base_lists base;
};

register_source::register_source(const store::login& who, const register_member& member)
    : who_(who), member_(member), lists_(std::make_unique<lists>())
{
}

// Defaulted here rather than in the header because unique_ptr needs the full `lists` type to
// delete it, and the header only forward-declares it.
register_source::~register_source() = default;

store::declared_query register_source::key_query() const
{
    return register_scope(who_, member_);
}

std::vector<QVariant> register_source::find(const std::vector<kit::search_condition>& conditions) const
{
    std::vector<QVariant> keys;
    for (qint64 n : register_numbers(who_, member_, conditions))
        keys.emplace_back(n);
    return keys;
}

// Hands back a reader and a counter instead of the keys themselves. Both lambdas carry their own
// copy of the query, so they don't reach back into this source.
store::key_stream register_source::stream(const std::vector<kit::search_condition>& conditions) const
{
    store::declared_query numbers = register_query(who_, member_, conditions);
    // Narrows the grid's columns to the number alone, which is why the reader below can take the
    // key from position 0.
    numbers.select({member_.number_column()});
    store::key_stream s;
    s.read = [numbers](qint64 offset, qint64 count) {
        store::declared_query batch = numbers;
        // A negative count goes on as -1. A count above int's maximum is cut to it before the
        // cast: 5,000,000,000 becomes 2,147,483,647.
        batch.limit(count < 0 ? -1 : int(std::min<qint64>(count, std::numeric_limits<int>::max())), int(offset));
        std::vector<QVariant> keys;
        const routines::record_set rows = batch.rows();
        keys.reserve(size_t(rows.size()));
        for (const QVariantList& row : rows.rows())
            keys.emplace_back(row.at(0).toLongLong());
        return keys;
    };
    s.count = [numbers] { return numbers.count(); };
    s.counted.sql = numbers.count_sql(s.counted.params);
    return s;
}

// Gives one entry per key in the order of `keys`, whatever order the database answers in. With
// keys 7, 3, 9 and no row 9, the result is row 7, row 3 and an empty list, so callers can pair
// keys and rows by position.
std::vector<QVariantList> register_source::rows(const std::vector<QVariant>& keys, const QStringList& fields) const
{
    const QString number = member_.number_column();
    QVariantList wanted(keys.begin(), keys.end());
    store::declared_query q = register_scope(who_, member_);
    // The number is read in front of the requested fields to index the rows by key; mid(1) takes
    // it off again before a row is returned.
    q.select(QStringList{number} + fields).in_list(number, wanted);
    const routines::record_set read = q.rows();
    QHash<qint64, int> at;
    for (int r = 0; r < read.size(); ++r)
        at.insert(read.rows()[size_t(r)].value(0).toLongLong(), r);
    std::vector<QVariantList> out;
    out.reserve(keys.size());
    for (const QVariant& key : keys) {
        const auto row = at.constFind(key.toLongLong());
        out.push_back(row == at.constEnd() ? QVariantList() : read.rows()[size_t(*row)].mid(1));
    }
    return out;
}

// The look-up lists are read when a box calls its read_choices, not while binding. Those closures
// point into this source's `lists_`, so the source must stay alive as long as the filters are
// used. Filters with other box names are left as they came.
void register_source::bind_filters(std::vector<kit::filter_decl>& filters) const
{
    using masterdata::list_store;
    const store::login who = who_;
    masterdata::base_lists* base = &lists_->base;
    const auto names_of = [who, base](list_store store, int code) -> std::function<QStringList()> {
        return [who, base, store, code] {
            QStringList out;
            for (const masterdata::list_entry& e : base->use(who.db(), store, code, who.company)->entries)
                if (!e.name.trimmed().isEmpty())
                    out << e.name.trimmed();
            return out;
        };
    };
    // The number passed with the store picks one list inside it, so both must match the box. The
    // two referral boxes take posts instead, queried anew at each call and not through `lists_`.
    for (kit::filter_decl& f : filters) {
        if (f.box == QLatin1String("mmozoh1"))
            f.read_choices = names_of(list_store::list_desc, 2);
        else if (f.box == QLatin1String("mbaygan_place1"))
            f.read_choices = names_of(list_store::list_desc, 8);
        else if (f.box == QLatin1String("mtabag1"))
            f.read_choices = names_of(list_store::list_group, 35);
        else if (f.box == QLatin1String("molaviat1"))
            f.read_choices = names_of(list_store::list_group, 36);
        else if (f.box == QLatin1String("mgir_arja") || f.box == QLatin1String("mfaras_arja"))
            f.read_choices = [who] { return referral_posts(who); };
    }
}

void register_automation_books()
{
    for (const kit::book_decl& d : books())
        kit::register_book(d);
}

} // namespace kavon::secretariat::registers
