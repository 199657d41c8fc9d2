#include "contracts/contract_carry.h"

#include <algorithm>

#include "contracts/contract_register.h"
#include "database/connection.h"
#include "database/dialect.h"
#include "database/db_error.h"
#include "database/next_number.h"
#include "database/other_year_write.h"
#include "database/schema.h"
#include "database/store/logged_write.h"
#include "database/year_store.h"
#include "documents/kinds/document_kinds.h"

namespace kavon::contracts {

namespace {

const QString contract_table = QStringLiteral("gharar_sanad");
const QString serial = QStringLiteral("serial");
constexpr int page_size = 500;
constexpr size_t batch = 20;   // rows of one table an insert

// One table of the carried set: the rows of a contract are those of its
// company and serial (in `key`), and of one of `kinds` in `kind_column`
// when it names one.
struct carried_table {
    QString table;
    QString key;
    QString kind_column;
    QList<int> kinds;
};

const std::vector<carried_table>& carried_set()
{
    static const std::vector<carried_table> set{
        {contract_table, serial, {}, {}},
        {QStringLiteral("gharar_sanad_part"), serial, {}, {}},
        {QStringLiteral("gharar_sanad_money"), serial, {}, {}},
        {QStringLiteral("pictures"), QStringLiteral("sanad"), QStringLiteral("no_sanad"), {28, 29, 30}},
        {QStringLiteral("data_public"), QStringLiteral("sanad"), QStringLiteral("no_sanad"), {15}},
        {QStringLiteral("gharar_sanad_aghsat"), serial, {}, {}},
        {QStringLiteral("gharar_sanad_lavazam"), serial, {}, {}},
        {QStringLiteral("gharar_sanad_mot"), serial, {}, {}},
        {QStringLiteral("gharar_sanad_sharakat"), serial, {}, {}},
        {QStringLiteral("gharar_sanad_write"), serial, {}, {}},
        {QStringLiteral("gharar_sanad_zamanat"), serial, {}, {}},
        {QStringLiteral("gharar_sanad_pardakhat"), serial, {}, {}},
    };
    return set;
}

// The statements of one carried table: its declared columns, named the
// same in both years (the next one is brought to the current layout).
struct table_copy {
    const carried_table* of = nullptr;
    QStringList columns;
    int key_at = -1;
    QString select;
    QString insert;   // up to `batch` rows a statement: the rows' marks follow "VALUES "
    QString marks;    // one row's "(?, ?, ...)"
    bool binary = false;   // holds files or pages: written as bytes
};

// The condition on the table's kinds (" AND <alias><kind column> IN (...)"),
// empty where it names none.
QString of_kinds(const carried_table& t, const QString& alias)
{
    if (t.kind_column.isEmpty())
        return {};
    QStringList kinds;
    for (int k : t.kinds)
        kinds << QString::number(k);
    return QStringLiteral(" AND %1%2 IN (%3)").arg(alias, t.kind_column, kinds.join(u','));
}

// Finds a contract of the situation by its number: its serial, for each
// carried table after the contract's own whether the contract has rows
// there (a table it has none in is not read), then its own row.
QString probe_sql(const std::vector<table_copy>& tables)
{
    QString sql = QStringLiteral("SELECT g.serial");
    for (size_t i = 1; i < tables.size(); ++i) {
        const carried_table& t = *tables[i].of;
        const QString where = QStringLiteral("x.company = g.company AND x.%1 = g.serial").arg(t.key) + of_kinds(t, QStringLiteral("x."));
        sql += QStringLiteral(", CASE WHEN EXISTS (SELECT 1 FROM %1 x WHERE %2) THEN 1 ELSE 0 END")
                   .arg(schema::year().table(t.table).name, where);
    }
    for (const QString& column : tables.front().columns)
        sql += QStringLiteral(", g.") + column;
    return sql + QStringLiteral(" FROM gharar_sanad g WHERE g.company = ? AND g.number = ? AND g.situation = ?");
}

std::vector<table_copy> copies()
{
    std::vector<table_copy> out;
    for (const carried_table& t : carried_set()) {
        const table_def& def = schema::year().table(t.table);
        table_copy c;
        c.of = &t;
        for (const column_def& col : def.columns)
            if (col.name.compare(QLatin1String("ROWGUID"), Qt::CaseInsensitive) != 0)
                c.columns << col.name;
        c.key_at = int(c.columns.indexOf(def.column(t.key)->name));
        for (const column_def& col : def.columns)
            c.binary = c.binary || col.type.kind == column_type::base::image;
        const QString where = QStringLiteral("company = ? AND %1 = ?").arg(t.key) + of_kinds(t, QString());
        c.select = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(c.columns.join(QStringLiteral(", ")), def.name, where);
        QStringList marks;
        for (qsizetype i = 0; i < c.columns.size(); ++i)
            marks << QStringLiteral("?");
        c.insert = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(def.name, c.columns.join(QStringLiteral(", ")));
        c.marks = u'(' + marks.join(QStringLiteral(", ")) + u')';
        out.push_back(std::move(c));
    }
    return out;
}

void write_log(const store::login& who, const QString& amal, const QString& text)
{
    store::write_log log{amal, text, companies::module_log::gharar};
    store::logged_write(who, QString(), [](connection&) {}, log);
}

} // namespace

QString contract_carry_texts::no_year(const QString& year) { return year_head + year + year_tail; }

const store::settings_decl& contract_setup_page_row()
{
    static const store::settings_decl decl = [] {
        store::settings_decl d;
        d.table = QStringLiteral("gharar_setup");
        d.columns = {QStringLiteral("company"), QStringLiteral("control_date")};
        d.owned = {QStringLiteral("control_date")};
        d.log.module = companies::module_log::gharar;
        d.log.table = QStringLiteral("gharar_carbar_control");
        d.log.text = contract_carry_texts::settings_log_text;
        return d;
    }();
    return decl;
}

QString next_fiscal_year(const QString& year)
{
    if (!year_store::valid_year(year.trimmed()))
        return {};
    return QStringLiteral("%1").arg(year.trimmed().toInt() + 1, 4, 10, QLatin1Char('0'));
}

carry_result carry_contracts(const store::login& who, const QString& situation, const QString& next_year,
                             const std::function<void(const QString& number)>& each)
{
    carry_result r;
    const QString wanted = situation.trimmed();
    connection& here = who.db();
    if (wanted.isEmpty()) {
        r.refused = true;
        r.notice = contract_carry_texts::no_situation;
        return r;
    }
    if (!year_store::other_year_exists(here, next_year)) {
        r.refused = true;
        r.notice = contract_carry_texts::no_year(next_year);
        return r;
    }
    const QString first_sql = QStringLiteral("SELECT serial, number FROM gharar_sanad WHERE company = ? AND situation = ? "
                                             "AND serial > ? ORDER BY serial LIMIT %1")
                                  .arg(page_size);
    std::vector<QVariantList> page = here.rows(first_sql, {who.company, wanted, 0});
    if (page.empty()) {
        r.refused = true;
        r.notice = contract_carry_texts::none_head + wanted + contract_carry_texts::none_tail;
        return r;
    }
    const std::vector<table_copy> tables = copies();
    const QString probe = probe_sql(tables);
    const number_scope company{{QStringLiteral("company"), who.company}};
    try {
        other_year_writer next(here, next_year);
        while (!page.empty()) {
            for (const QVariantList& contract : page) {
                const QString number = contract.at(1).toString();
                bool skipped = false, gone = false;
                try {
                    // The contract is read under its lock here, so a save,
                    // a delete (which moves the later serials down) or a
                    // finalising at another station is seen whole or not
                    // at all; it is found again by its number.
                    store::under_scopes(here, {{contract_table, serial, company}}, [&](connection&) {
                        const std::vector<QVariantList> found = here.rows(probe, {who.company, number, wanted});
                        gone = found.empty();
                        const QVariant now = gone ? QVariant() : found.front().at(0);
                        if (!gone)
                            next.write([&](connection& there) {
                                // A save there numbers under this lock too.
                                lock_number_scope(there, contract_table, serial, company);
                                if (there.scalar(QStringLiteral("SELECT 1 FROM gharar_sanad WHERE company = ? AND number = ?"),
                                                 {who.company, number})
                                        .isValid()) {
                                    skipped = true;
                                    return;
                                }
                                const qint64 to = next_number(there, contract_table, serial, company);
                                for (size_t i = 0; i < tables.size(); ++i) {
                                    const table_copy& t = tables[i];
                                    const QVariantList& probed = found.front();
                                    std::vector<QVariantList> rows;
                                    if (i == 0)
                                        rows.push_back(probed.mid(qsizetype(tables.size())));
                                    else if (probed.at(int(i)).toInt() != 0)
                                        rows = here.rows(t.select, {who.company, now});
                                    // A contract's rows of a table a few statements in all.
                                    for (size_t at = 0; at < rows.size(); at += batch) {
                                        QVariantList values;
                                        QStringList marks;
                                        for (size_t k = at; k < std::min(rows.size(), at + batch); ++k) {
                                            rows[k][t.key_at] = to;
                                            values += rows[k];
                                            marks << t.marks;
                                        }
                                        const QString sql = t.insert + marks.join(QStringLiteral(", "));
                                        if (t.binary)
                                            there.exec_binary(sql, values);
                                        else
                                            there.exec(sql, values);
                                    }
                                }
                                if (each)
                                    each(number);
                            });
                    });
                } catch (const db_error& e) {
                    r.stopped = true;
                    r.failure = e.source() + QStringLiteral(": ") + e.description();
                    break;
                }
                if (gone)
                    continue;
                if (skipped) {
                    r.skipped << number.trimmed();
                } else {
                    ++r.carried;
                    r.last_carried = number.trimmed();
                }
            }
            if (r.stopped)
                break;
            page = here.rows(first_sql, {who.company, wanted, page.back().at(0)});
        }
    } catch (const db_error& e) {
        // The next year could not be opened or brought to the layout.
        r.stopped = true;
        r.failure = QStringLiteral("opening: ") + e.source() + QStringLiteral(": ") + e.description();
    }
    if (r.stopped)
        r.notice = contract_carry_texts::stopped + QStringLiteral("\r\r")
                 + (r.last_carried.isEmpty() ? contract_carry_texts::none_carried
                                              : contract_carry_texts::last_carried + r.last_carried);
    else
        r.notice = contract_carry_texts::carried;
    write_log(who, contract_carry_texts::log_amal, contract_carry_texts::log_text);
    return r;
}

QString wipe_next_year(const store::login& who, const QString& next_year)
{
    connection& here = who.db();
    if (!year_store::other_year_exists(here, next_year))
        return contract_carry_texts::no_year(next_year);
    const std::vector<numbered_rows> sets =
        documents::document_kinds::registry().dependent_rows(contract_kind(), who.company);
    write_other_year(here, next_year, [&](connection& there) {
        lock_number_scope(there, contract_table, serial, {{QStringLiteral("company"), who.company}});
        // One delete per table, of every set it holds (the pages of the
        // three series at once): the rows left are set aside once.
        struct table_rows {
            QStringList either;
            QVariantList params;
            bool every = false;
        };
        std::vector<std::pair<QString, table_rows>> tables;
        for (const numbered_rows& set : sets) {
            auto at = std::find_if(tables.begin(), tables.end(), [&](const auto& t) { return t.first == set.table; });
            if (at == tables.end())
                at = tables.insert(tables.end(), {set.table, table_rows{}});
            QStringList where;
            for (const auto& [column, value] : set.filter) {
                where << column + QStringLiteral(" = ?");
                at->second.params << value;
            }
            at->second.every = at->second.every || where.isEmpty();
            at->second.either << u'(' + where.join(QStringLiteral(" AND ")) + u')';
        }
        for (const auto& [table, rows] : tables)
            there.sql().delete_rows(there, table, rows.every ? QString() : rows.either.join(QStringLiteral(" OR ")),
                                    rows.every ? QVariantList{} : rows.params);
    });
    write_log(who, contract_carry_texts::wipe_amal, contract_carry_texts::wipe_log_text);
    return contract_carry_texts::wiped;
}

} // namespace kavon::contracts
