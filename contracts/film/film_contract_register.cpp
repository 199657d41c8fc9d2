// The film contracts over the contract register: their columns, their
// supplements' row and line tables, their checks, their use check's order
// and words, their log.
#include "contracts/contract_register.h"
#include "contracts/contract_register_parts.h"
#include "contracts/field_names.h"

#include <cmath>

#include "database/empty_date.h"
#include "services/data/decimal.h"
#include "database/store/usage_registry.h"

namespace kavon::contracts {

using store::declared_row;

QString film_lines::services(int mot)
{
    return mot == 0 ? QStringLiteral("gharar_sanad_lavazam") : QStringLiteral("gharar_sanad_lavazam_%1").arg(mot);
}

QString film_lines::royalties(int mot)
{
    return mot == 0 ? QStringLiteral("gharar_sanad_write") : QStringLiteral("gharar_sanad_write_%1").arg(mot);
}

namespace {

// The general columns the film screen has no boxes for, the penalty the
// film screen would write empty, and the final flag of the finalising
// dialogs: a film save leaves them as they are.
const QStringList& film_untouched_columns()
{
    static const QStringList columns{latin_name("number_main"), latin_name("rasmi"),     latin_name("payman"),
                                     latin_name("dollar"),      latin_name("no_dollar"), latin_name("dollar_change"),
                                     latin_name("takhir"),      latin_name("final")};
    return columns;
}

// The film header's numbers: whole numbers; its ticks 0 or 1.
const QStringList& film_whole_columns()
{
    static const QStringList columns{latin_name("clock"),         latin_name("minute"),
                                     latin_name("center_number"), latin_name("center_money"),
                                     latin_name("percent_projeh"), latin_name("arzyabi")};
    return columns;
}
const QStringList& film_tick_columns()
{
    static const QStringList columns{latin_name("moaf"),       latin_name("month3"), latin_name("month6"),
                                     latin_name("month9"),     latin_name("month12"), latin_name("pish_tolid"),
                                     latin_name("tasvir"),     latin_name("tadvin"), latin_name("mix"),
                                     latin_name("namayesh")};
    return columns;
}

QStringList supplement_columns()
{
    QStringList out;
    for (int n = 1; n <= 6; ++n)
        for (const char* c : {"money_mot", "center_money_mot", "minute_mot", "clock_mot", "number_mot", "date_mot"})
            out << QString::fromLatin1(c) + QString::number(n);
    return out;
}

// A line table of a film contract: its rows numbered by their grid
// position from 0 (a skipped row still counts), kept when its key
// fields are filled.
store::child_decl film_line(const QString& name, const QString& table, QStringList columns, QStringList needed)
{
    store::child_decl c;
    c.name = name;
    c.table = table;
    c.link = {latin_name("serial")};
    c.columns = std::move(columns);
    c.columns << latin_name("radif");
    c.order = latin_name("radif");
    c.order_by_position = true;
    c.needed = std::move(needed);
    return c;
}

std::vector<store::child_decl> film_children()
{
    std::vector<store::child_decl> out;
    // One row of the six supplements, written on every save.
    store::child_decl mot;
    mot.table = film_lines::supplements;
    mot.link = {latin_name("serial")};
    mot.columns = supplement_columns();
    mot.sorted = false;
    mot.skip_blank = false;
    for (int n = 1; n <= 6; ++n)
        mot.blank_as.insert(QStringLiteral("date_mot%1").arg(n), empty_date_text);
    out.push_back(mot);
    for (int m = 0; m <= 6; ++m) {
        store::child_decl services = film_line(film_lines::services(m), QStringLiteral("gharar_sanad_lavazam"),
                                               {latin_name("name"), latin_name("quantity"), latin_name("amount")},
                                               {latin_name("name"), latin_name("quantity")});
        services.scope = {{latin_name("mot"), qlonglong(m)}};
        out.push_back(services);
    }
    for (int m = 0; m <= 6; ++m) {
        store::child_decl royalties = film_line(film_lines::royalties(m), QStringLiteral("gharar_sanad_write"),
                                                {latin_name("name"), latin_name("darcad")},
                                                {latin_name("name"), latin_name("darcad")});
        royalties.scope = {{latin_name("mot"), qlonglong(m)}};
        out.push_back(royalties);
    }
    out.push_back(film_line(film_lines::shares, film_lines::shares, {latin_name("place"), latin_name("darcad")},
                            {latin_name("place"), latin_name("darcad")}));
    out.push_back(film_line(film_lines::terms, film_lines::terms,
                            {latin_name("aghsat"), latin_name("name"), latin_name("mablag")}, {latin_name("name")}));
    out.push_back(film_line(film_lines::guarantees, film_lines::guarantees,
                            {latin_name("name"), latin_name("number"), latin_name("money"), latin_name("attach")},
                            {latin_name("name"), latin_name("number")}));
    store::child_decl payments =
        film_line(film_lines::payments, film_lines::payments,
                  {latin_name("num_check"), latin_name("money"), latin_name("date"), latin_name("babat")},
                  {latin_name("num_check"), latin_name("money")});
    payments.blank_as.insert(latin_name("date"), empty_date_text);
    out.push_back(payments);
    return out;
}

bool blank(const QVariant& v) { return v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty(); }

QVariant supplement_amount(const QVariant& v);

// A number of a line's cell: a blank key cell stays blank (the line is not
// stored), any other blank is 0; whole numbers, or the decimals the
// column keeps as given.
void line_number(declared_row& line, const char* column, bool key, bool whole)
{
    const QString c = latin_name(column);
    if (!line.contains(c))
        return;
    const QVariant v = line.value(c);
    if (blank(v)) {
        line.set(c, key ? QVariant(QString()) : QVariant(qlonglong(0)));
        return;
    }
    const contract_register_parts& parts = contract_parts();
    if (whole) {
        line.set(c, parts.whole_amount(v));
        return;
    }
    line.set(c, supplement_amount(v));
}

// A decimal amount (a supplement's, a line's quantity or percent) as given
// when it is a number, decimals and all, else as a whole amount of its
// text; a blank one 0.
QVariant supplement_amount(const QVariant& v)
{
    if (blank(v))
        return QVariant(qlonglong(0));
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return v;
    if (const std::optional<decimal> d = decimal::parse(v.toString()))
        return d->scale() == 0 ? QVariant(qlonglong(d->units())) : QVariant(d->to_string());
    return contract_parts().whole_amount(v);
}

void prepare_film_lines(store::declared_record& record)
{
    auto& lines = record.lines;
    // The supplements' row: one, its amounts and times whole, its dates the
    // empty mask when blank.
    std::vector<declared_row>& mot = lines[film_lines::supplements];
    if (mot.empty())
        mot.emplace_back();
    mot.resize(1);
    declared_row& row = mot.front();
    for (int n = 1; n <= 6; ++n) {
        for (const char* c : {"minute_mot", "clock_mot"}) {
            const QString column = QString::fromLatin1(c) + QString::number(n);
            row.set(column, contract_parts().whole_amount(row.value(column)));
        }
        // The amounts keep the decimals their columns hold.
        for (const char* c : {"money_mot", "center_money_mot"}) {
            const QString column = QString::fromLatin1(c) + QString::number(n);
            row.set(column, supplement_amount(row.value(column)));
        }
        const QString number = QStringLiteral("number_mot%1").arg(n);
        row.set(number, row.value(number).toString());
        // A blank date is stored as the empty mask (the child's blank_as).
        const QString date = QStringLiteral("date_mot%1").arg(n);
        if (is_blank_date(row.text(date)))
            row.set(date, QString());
    }
    for (int m = 0; m <= 6; ++m) {
        // A service's quantity keeps the two decimals of its column.
        for (declared_row& l : lines[film_lines::services(m)]) {
            line_number(l, "quantity", true, false);
            line_number(l, "amount", false, true);
        }
        for (declared_row& l : lines[film_lines::royalties(m)])
            line_number(l, "darcad", true, false);
    }
    for (declared_row& l : lines[film_lines::shares])
        line_number(l, "darcad", true, true);
    for (declared_row& l : lines[film_lines::terms]) {
        line_number(l, "aghsat", false, true);
        line_number(l, "mablag", false, true);
    }
    for (declared_row& l : lines[film_lines::guarantees])
        line_number(l, "money", false, true);
    for (declared_row& l : lines[film_lines::payments]) {
        line_number(l, "money", true, true);
        if (is_blank_date(l.text(latin_name("date"))))
            l.set(latin_name("date"), QString());
    }
}

// Where the domain holds a place: of `table`, and of the trade kind
// `kind` (0: the place of the other kinds, or a table of one place).
int position_of(const store::usage_registry& domain, const char* table, qint64 kind = -1)
{
    for (const store::usage_place& p : domain.places()) {
        if (p.table != QLatin1String(table))
            continue;
        if (kind < 0)
            return p.position;
        const bool of_kind = !p.conditions.empty() && p.conditions.front().second.toLongLong() == kind;
        if ((kind == 0 && p.conditions.empty()) || (kind > 0 && of_kind))
            return p.position;
    }
    return 0;
}

} // namespace

const QStringList& film_contract_columns()
{
    static const QStringList columns = [] {
        QStringList out;
        for (const QString& c : contract_register()->owned)
            if (!film_untouched_columns().contains(c))
                out << c;
        out << QStringList{latin_name("film_name"),     latin_name("cargardan"),      latin_name("clock"),
                           latin_name("minute"),        latin_name("center_number"),  latin_name("center_money"),
                           latin_name("month3"),        latin_name("month6"),         latin_name("month9"),
                           latin_name("month12"),       latin_name("pish_tolid"),     latin_name("tasvir"),
                           latin_name("tadvin"),        latin_name("mix"),            latin_name("namayesh"),
                           latin_name("attach_takmil"), latin_name("no_film"),        latin_name("ghanar"),
                           latin_name("moaf"),          latin_name("moaf_date"),      latin_name("moaf_number"),
                           latin_name("percent_projeh"), latin_name("arzyabi")};
        return out;
    }();
    return columns;
}

std::vector<store::usage_wording> film_contract_uses()
{
    const store::usage_registry& domain = store::usage_registry::domain(QStringLiteral("contract"));
    const QString serial_tail = QStringLiteral(" ... سند شماره ");
    std::vector<store::usage_wording> out;
    out.push_back({position_of(domain, "hasab_sanad_radif"),
                   QStringLiteral(" شماره قرارداد در حسابداري مالي داراي گردش ميباشد") + serial_tail});
    // The treasury's kinds read as the contract screen's.
    out.push_back({position_of(domain, "nagad_sanad")});
    const QString stock_in = QStringLiteral(" شماره قرارداد در اسناد وارده انبار داراي گردش ميباشد") + serial_tail;
    out.push_back({position_of(domain, "stock_book_radif"),
                   {},
                   {{1, stock_in},
                    {2, QStringLiteral(" شماره قرارداد در اسناد صادره انبار داراي گردش ميباشد") + serial_tail}},
                   stock_in});
    const std::vector<std::pair<qint64, QString>> trade{
        {1, QStringLiteral(" شماره قرارداد در اسناد فروش داراي گردش ميباشد ... فاكتور فروش شماره ")},
        {2, QStringLiteral(" شماره قرارداد در اسناد خريد داراي گردش ميباشد ... فاكتور خريد شماره ")},
        {3, QStringLiteral(" شماره قرارداد در اسناد پيش فاكتور  فروش داراي گردش ميباشد ...  پيش فاكتور شماره ")}};
    for (const auto& [kind, words] : trade)
        out.push_back({position_of(domain, "sale_book_radif", kind), words});
    // The trade kinds without words of their own read as the contract
    // screen's.
    for (qint64 kind = 4; kind <= 6; ++kind)
        out.push_back({position_of(domain, "sale_book_radif", kind)});
    out.push_back({position_of(domain, "sale_book_radif", 0), {}, {}, trade.front().second});
    const QString letter_in =
        QStringLiteral(" شماره قرارداد در اسناد کاونخانه .. نامه هاي وارده داراي گردش ميباشد ... رديف دفتر شماره ");
    out.push_back({position_of(domain, "kavon_sanad"),
                   {},
                   {{1, letter_in},
                    {2, QStringLiteral(
                            " شماره قرارداد در اسناد کاونخانه .. نامه هاي صادره  داراي گردش ميباشد ... رديف دفتر شماره ")}},
                   letter_in});
    // A place the program does not hold (a folder that did not register
    // it) is not asked.
    std::erase_if(out, [](const store::usage_wording& w) { return w.position == 0; });
    // Then the domain's other places, in its order and words.
    for (const store::usage_place& p : domain.places()) {
        bool taken = false;
        for (const store::usage_wording& w : out)
            taken = taken || w.position == p.position;
        if (!taken)
            out.push_back({p.position});
    }
    return out;
}

std::shared_ptr<const store::register_decl> film_contract_register()
{
    static const std::shared_ptr<const store::register_decl> declared = [] {
        auto d = std::make_shared<store::register_decl>(*contract_register());
        d->owned = film_contract_columns();
        d->untrimmed << latin_name("moaf_date");
        // The film screen's lines are its own tables; the general lines of
        // a film contract stay as they are.
        d->children = film_children();
        d->hooks.prepare = [](store::register_store& rs, store::declared_record& record,
                              const store::declared_record* loaded) {
            contract_parts().prepare(rs, record, loaded);
            for (const QString& general : {contract_lines::goods, contract_lines::schedule, contract_lines::deductions})
                record.lines.remove(general);
            // What is handed in for the columns the film save leaves alone
            // is neither checked nor written.
            const QStringList given = record.row.columns();
            for (const QString& c : given)
                if (c != QLatin1String("serial") && !film_contract_columns().contains(c))
                    record.row.remove(c);
            for (const QString& c : film_whole_columns())
                record.row.set(c, contract_parts().whole_amount(record.row.value(c)));
            for (const QString& c : film_tick_columns()) {
                const QVariant v = record.row.value(c);
                const bool on = v.typeId() == QMetaType::Bool ? v.toBool() : contract_parts().number_of(v) != 0;
                record.row.set(c, on ? 1 : 0);
            }
            if (is_blank_date(record.row.text(latin_name("moaf_date"))))
                record.row.set(latin_name("moaf_date"), empty_date_text);
            prepare_film_lines(record);
        };
        d->hooks.check_lines = contract_parts().film_refusal;
        // Film contracts keep no save history.
        d->hooks.after_save = nullptr;
        d->usage->places = std::make_shared<const store::usage_registry>(
            store::usage_registry::domain(QStringLiteral("contract")).arranged(film_contract_uses()));
        d->log_save = film_contract_texts::log_save;
        d->log_remove = film_contract_texts::log_remove;
        return d;
    }();
    return declared;
}

} // namespace kavon::contracts
