#include "contracts/reports/contract_reports.h"

#include "contracts/reports/contract_report_tree.h"

#include <QHash>
#include <QSet>

#include "database/connection.h"
#include "database/store/declared_query.h"
#include "database/store/grouped_counts.h"
#include "database/store/register_store.h"
#include "kit/report/report_screen.h"

namespace kavon::contracts {

namespace {

using kit::report_column;
using kit::report_shows;

const QString blank_date = QStringLiteral("    /  /  ");

QVariantList distinct_texts(const std::vector<QVariantList>& rows, int column)
{
    QVariantList out;
    QSet<QString> seen;
    for (const QVariantList& r : rows) {
        const QString t = r.value(column).toString().trimmed();
        if (!seen.contains(t)) {
            seen.insert(t);
            out << t;
        }
    }
    return out;
}

// The first and last dates of the company's contracts.
std::optional<kit::date_span> contract_span(connection& conn, short company)
{
    auto dated = [&](bool last) {
        store::declared_query q(conn, QStringLiteral("gharar_sanad"));
        q.select({QStringLiteral("date")}).equal(QStringLiteral("company"), company)
            .after(QStringLiteral("date"), blank_date).order_by(QStringLiteral("date"), last).limit(1);
        return q.scalar().toString().trimmed();
    };
    const QString first = dated(false);
    if (first.isEmpty())
        return std::nullopt;
    return kit::date_span{first, dated(true)};
}

// The final contracts of `kind` the boxes select, by serial.
store::declared_query contracts_of(const store::login& who, const QString& kind, const kit::report_request& r)
{
    store::declared_query q(who.db(), QStringLiteral("gharar_sanad"));
    q.select({QStringLiteral("serial"), QStringLiteral("number"), QStringLiteral("person"), QStringLiteral("money"),
              QStringLiteral("date"), QStringLiteral("situation")})
        .equal(QStringLiteral("company"), who.company)
        .equal(QStringLiteral("no"), kind)
        .equal(QStringLiteral("final"), QStringLiteral("1"));
    kit::apply_conditions(q, r.extra);
    q.order_by(QStringLiteral("serial"));
    return q;
}

// The party's name (family, name and title joined by blanks) and kind.
kit::report_lookup party_lookup()
{
    return {{QStringLiteral("person_name"), QStringLiteral("no_person")},
            [](connection& conn, short company, const routines::record_set& page) {
                const int person = int(page.columns().indexOf(QStringLiteral("person")));
                store::declared_query q(conn, QStringLiteral("file_person"));
                q.select({QStringLiteral("serial"), QStringLiteral("family"), QStringLiteral("name"),
                          QStringLiteral("laghab"), QStringLiteral("no_person")})
                    .equal(QStringLiteral("company"), company)
                    .in_list(QStringLiteral("serial"), distinct_texts(page.rows(), person));
                QHash<QString, QVariantList> found;
                const routines::record_set people = q.rows();
                for (const QVariantList& p : people.rows()) {
                    QStringList parts;
                    for (int c = 1; c <= 3; ++c)
                        if (!p.value(c).toString().trimmed().isEmpty())
                            parts << p.value(c).toString().trimmed();
                    found.insert(p.value(0).toString().trimmed(),
                                 {parts.join(QLatin1Char(' ')), p.value(4).isNull() ? 0 : p.value(4).toInt()});
                }
                std::vector<QVariantList> out;
                for (const QVariantList& r : page.rows())
                    out.push_back(found.value(r.value(person).toString().trimmed(), {QString(), 0}));
                return out;
            }};
}

kit::report_derived remainder(const QString& of)
{
    return {QStringLiteral("mandeh"), [of](const QVariantMap& row) {
                return QVariant(row.value(QStringLiteral("money")).toLongLong() - row.value(of).toLongLong());
            }};
}

// The treasury documents of the current contract in every year: final,
// not void rows of the kinds given quoting its number and party.
kit::report_detail treasury_detail(const QString& column, const QString& tab, const QVariantList& kinds)
{
    kit::report_detail d;
    d.grid = QStringLiteral("SSDBGrid5");
    d.tab = tab;
    d.columns = {{QStringLiteral("year"), QStringLiteral("سال"), report_shows::text, 600},
                 {QStringLiteral("serial"), QStringLiteral("سريال"), report_shows::text, 800},
                 {QStringLiteral("date"), QStringLiteral("تاريخ"), report_shows::text, 1100},
                 {QStringLiteral("no"), QStringLiteral("نوع"), report_shows::text, 1000},
                 {QStringLiteral("resead_date"), QStringLiteral("سر رسيد"), report_shows::text, 1100},
                 {QStringLiteral("situation"), QStringLiteral("وضعيت"), report_shows::cheque_state, 1200},
                 {QStringLiteral("babat"), QStringLiteral("بابت"), report_shows::text, 2500},
                 {column, QStringLiteral("مبلغ"), report_shows::amount, 1500}};
    d.rows = [column, kinds](connection&, kit::report_years& years, short company, const QVariantMap& row) {
        std::vector<QVariantList> out;
        for (const QString& year : years.years()) {
            connection* conn = years.at(year);
            if (!conn)
                continue;
            try {
                store::declared_query q(*conn, QStringLiteral("nagad_sanad"));
                q.select({QStringLiteral("serial"), QStringLiteral("date"), QStringLiteral("no"),
                          QStringLiteral("resead_date"), QStringLiteral("situation"), QStringLiteral("babat"), column})
                    .equal(QStringLiteral("company"), company)
                    .in_list(QStringLiteral("no_sanad"), kinds)
                    .equal(QStringLiteral("final"), QStringLiteral("1"))
                    .equal(QStringLiteral("batel"), 0)
                    .equal(QStringLiteral("gharar"), row.value(QStringLiteral("number")).toString().trimmed())
                    .equal(QStringLiteral("person"), row.value(QStringLiteral("person")).toString().trimmed())
                    .order_by(QStringLiteral("serial"));
                const routines::record_set rows = q.rows();
                for (QVariantList r : rows.rows()) {
                    r.prepend(year);
                    out.push_back(r);
                }
            } catch (const db_error&) {
                years.fail(year);
            }
        }
        return out;
    };
    return d;
}

kit::report_decl status_report(const QString& form, const QString& caption, const QString& kind,
                               const QString& collected_column, int invoice_kind)
{
    kit::report_decl d;
    d.form_name = form;
    d.caption = caption;
    d.span = contract_span;
    d.rows = [kind](const store::login& who, const kit::report_request& r) { return contracts_of(who, kind, r); };
    d.lookups = {party_lookup()};
    d.figures = {collected_figure(collected_column, collected_column),
                 performed_figure(QStringLiteral("money_tahod"), invoice_kind)};
    d.derived = {remainder(QStringLiteral("money_tahod"))};
    d.red_when_negative = QStringLiteral("mandeh");
    d.columns = {{QStringLiteral("serial"), QStringLiteral("serial"), report_shows::text, 700},
                 {QStringLiteral("number"), QStringLiteral("شماره قرارداد"), report_shows::text, 1200},
                 {QStringLiteral("date"), QStringLiteral("تاريخ قرارداد"), report_shows::text, 1100},
                 {QStringLiteral("person_name"), QStringLiteral("طرف قرارداد"), report_shows::text, 2500},
                 {QStringLiteral("money"), QStringLiteral("مبلغ قرارداد"), report_shows::amount, 1500},
                 {collected_column, invoice_kind == 1 ? QStringLiteral("مبلغ دريافتي") : QStringLiteral("مبلغ پرداختي"),
                  report_shows::amount, 1500},
                 {QStringLiteral("money_tahod"), QStringLiteral("تعهد انجام شده"), report_shows::amount, 1500},
                 {QStringLiteral("mandeh"), QStringLiteral("مانده تعهد"), report_shows::amount, 1500},
                 {QStringLiteral("situation"), QStringLiteral("وضعيت"), report_shows::text, 1200},
                 {QStringLiteral("person"), QStringLiteral("person"), report_shows::text, 0, true},
                 {QStringLiteral("no_person"), QStringLiteral("no_person"), report_shows::text, 0, true}};
    const bool sale = invoice_kind == 1;
    d.details = {treasury_detail(collected_column, sale ? QStringLiteral("اسناد دريافتي") : QStringLiteral("اسناد پرداختي"),
                                 sale ? QVariantList{1, 3} : QVariantList{2, 4})};
    const QString key = form.toUpper();
    const QString prefix = sale ? QStringLiteral("gharar_SALE_situation") : QStringLiteral("gharar_kharid_situation");
    d.prints = {{QStringLiteral("SSDBGrid1"), prefix + QStringLiteral("_rep"), key, caption, true,
                 QStringLiteral(":از تاريخ قرارداد "), QStringLiteral(":تا تاريخ قرارداد ")},
                {QStringLiteral("SSDBGrid5"), prefix + QStringLiteral("5_rep"), key, caption, false,
                 QStringLiteral(":شماره قرارداد "), QStringLiteral(":طرف قرارداد "),
                 sale ? QStringLiteral("ليست اسناد دريافتي") : QStringLiteral("ليست اسناد پرداختي")}};
    return d;
}

} // namespace

kit::report_figure collected_figure(const QString& name, const QString& column)
{
    return kit::summed_figure(name, {QStringLiteral("number"), QStringLiteral("person")},
                              {QStringLiteral("gharar"), QStringLiteral("person")}, column,
                              [](connection& year, short company) {
                                  store::declared_query q(year, QStringLiteral("nagad_sanad"));
                                  q.equal(QStringLiteral("company"), company)
                                      .equal(QStringLiteral("final"), QStringLiteral("1"))
                                      .equal(QStringLiteral("vosol"), 1)
                                      .equal(QStringLiteral("batel"), 0);
                                  return q;
                              });
}

kit::report_figure performed_figure(const QString& name, int kind)
{
    kit::report_figure f;
    f.name = name;
    f.match = {QStringLiteral("number"), QStringLiteral("person")};
    f.read = [kind](connection& year, short company, const std::vector<QVariantList>& matched) {
        // The lines quoting the page's numbers, summed per number and
        // invoice; then the invoices' parties, of the invoices that count.
        store::declared_query lines(year, QStringLiteral("sale_book_radif"));
        lines.equal(QStringLiteral("company"), company)
            .equal(QStringLiteral("no_sanad"), kind)
            .in_list(QStringLiteral("gharar"), distinct_texts(matched, 0));
        const routines::record_set sums =
            store::grouped_counts(lines, {QStringLiteral("gharar"), QStringLiteral("serial")}, QString(), {},
                                  {{QStringLiteral("amount"), QStringLiteral("amount")}}, QStringLiteral("n"));
        std::vector<QVariantList> out;
        if (sums.empty())
            return out;
        store::declared_query invoices(year, QStringLiteral("sale_book"));
        invoices.select({QStringLiteral("serial"), QStringLiteral("person")})
            .equal(QStringLiteral("company"), company)
            .equal(QStringLiteral("no_sanad"), kind)
            .equal(QStringLiteral("final"), 1)
            .equal(QStringLiteral("batel"), 0)
            .equal(QStringLiteral("by_pass"), 0)
            .in_list(QStringLiteral("serial"), distinct_texts(sums.rows(), 1));
        QHash<qint64, QString> party;
        const routines::record_set counted = invoices.rows();
        for (const QVariantList& i : counted.rows())
            party.insert(i.value(0).toLongLong(), i.value(1).toString().trimmed());
        // Summed per (number, party), in the order first met.
        QHash<QString, size_t> at;
        for (const QVariantList& s : sums.rows()) {
            const auto p = party.constFind(s.value(1).toLongLong());
            if (p == party.constEnd())
                continue;
            const QString number = s.value(0).toString().trimmed();
            const QString key = kit::match_key({number, *p});
            const auto found = at.constFind(key);
            if (found == at.constEnd()) {
                at.insert(key, out.size());
                out.push_back({number, *p, s.value(2).toLongLong()});
            } else {
                QVariantList& r = out[*found];
                r[2] = r.value(2).toLongLong() + s.value(2).toLongLong();
            }
        }
        return out;
    };
    return f;
}

const kit::report_decl& sale_status_report()
{
    static const kit::report_decl d =
        status_report(QStringLiteral("gharar_sale_situation"), QStringLiteral("گزارش وضعيت قراردادهاي فروش & قراردادها"),
                      QStringLiteral("فروش"), QStringLiteral("money_res"), 1);
    return d;
}

const kit::report_decl& purchase_status_report()
{
    static const kit::report_decl d =
        status_report(QStringLiteral("gharar_kharid_situation"), QStringLiteral("گزارش وضعيت قراردادهاي خريد & قراردادها"),
                      QStringLiteral("خريد"), QStringLiteral("money_pay"), 2);
    return d;
}

void register_contract_reports()
{
    register_contract_report_tree();
    kit::register_report(sale_status_report());
    kit::register_report(purchase_status_report());
}

} // namespace kavon::contracts
