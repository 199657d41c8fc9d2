#include "centres/centre_register.h"

#include "centres/centre_kind.h"
#include "database/connection.h"
#include "database/dialect.h"
#include "database/routines/tables_status.h"
#include "database/store/usage_registry.h"
#include "services/data/text_helpers.h"

namespace kavon::centres {

namespace {

centre_record from_row(const QVariantList& r, bool accounts)
{
    centre_record c;
    c.code = r.at(0).toString();
    c.name = r.at(1).toString();
    c.class_text = r.at(2).toString();
    c.group_text = r.at(3).toString();
    c.attach = r.at(4).toString();
    c.active = r.at(5).toInt();
    if (accounts) {
        c.moein1 = r.at(6).toString();
        c.taf1 = r.at(7).toString();
        c.moein2 = r.at(8).toString();
        c.taf2 = r.at(9).toString();
    }
    return c;
}

centre_record trimmed(centre_record c)
{
    for (QString* s : {&c.code, &c.name, &c.class_text, &c.group_text, &c.attach, &c.moein1, &c.taf1, &c.moein2, &c.taf2})
        *s = trim_blanks(*s);
    return c;
}

QVariantList values(const centre_record& c, bool accounts)
{
    QVariantList v{c.code, c.name, c.class_text, c.group_text, c.attach, c.active};
    if (accounts)
        v << c.moein1 << c.taf1 << c.moein2 << c.taf2;
    return v;
}

bool all_zeros(const QString& code)
{
    for (const QChar ch : code)
        if (ch != QLatin1Char('0'))
            return false;
    return true;
}

} // namespace

centre_register::centre_register(connection& conn, const centre_kind& kind, int company)
    : conn_(conn), kind_(kind), company_(company)
{
}

QString centre_register::columns() const
{
    QString c = QStringLiteral("%1, %2, %3, %4, %5, active")
                    .arg(kind_.code_column, kind_.name_column, kind_.class_column, kind_.group_column, kind_.attach_column);
    if (kind_.has_accounts)
        c += QStringLiteral(", moein1, taf1, moein2, taf2");
    return c;
}

int centre_register::code_width() const
{
    const QVariant largest = conn_.scalar(
        QStringLiteral("SELECT max(%1) FROM %2 WHERE company = ?").arg(kind_.code_column, kind_.table), {company_});
    return largest.isNull() || largest.toString().size() == 3 ? 3 : 5;
}

std::vector<centre_record> centre_register::list() const
{
    std::vector<centre_record> out;
    for (const QVariantList& r : conn_.rows(QStringLiteral("SELECT %1 FROM %2 WHERE company = ? ORDER BY %3")
                                                .arg(columns(), kind_.table, kind_.code_column),
                                            {company_}))
        out.push_back(from_row(r, kind_.has_accounts));
    return out;
}

std::optional<centre_record> centre_register::stored(const QString& code) const
{
    const auto rows = conn_.rows(QStringLiteral("SELECT %1 FROM %2 WHERE company = ? AND %3 = ?")
                                     .arg(columns(), kind_.table, kind_.code_column),
                                 {company_, code});
    if (rows.empty())
        return std::nullopt;
    return from_row(rows.front(), kind_.has_accounts);
}

std::optional<centre_record> centre_register::load(const QString& code) const { return stored(code.trimmed()); }

std::optional<QString> centre_register::use_of(const QString& code) const
{
    return store::first_use(conn_, kind_.usage_domain, code.trimmed(), company_);
}

centre_result centre_register::save(centre_record r, const std::optional<centre_record>& loaded, bool used_confirmed,
                                    const companies::log_actor& actor)
{
    r = trimmed(std::move(r));
    centre_result result;
    // A subsidiary account paired with a detail account must take details.
    if (kind_.has_accounts) {
        const std::pair<const QString*, const QString*> pairs[] = {{&r.moein1, &r.taf1}, {&r.moein2, &r.taf2}};
        for (int i = 0; i < 2; ++i) {
            if (pairs[i].first->isEmpty() || pairs[i].second->isEmpty())
                continue;
            const QVariant ok = conn_.scalar(
                QStringLiteral("SELECT taf_ok FROM hasab_hasab WHERE company = ? AND level_hasab = 4 AND number = ?"),
                {company_, *pairs[i].first});
            if (ok.toInt() == 0) {
                result.message = account_needs_detail();
                result.focus = i == 0 ? QStringLiteral("moein_list1") : QStringLiteral("moein_list2");
                return result;
            }
        }
    }
    if (!r.code.isEmpty())
        r.code = zero_pad(r.code, code_width());
    if (r.code.isEmpty() || all_zeros(r.code)) {
        result.message = kind_.code_missing;
        result.focus = QStringLiteral("code");
        return result;
    }
    if (r.name.isEmpty()) {
        result.message = kind_.name_missing;
        result.focus = QStringLiteral("name");
        return result;
    }
    if (loaded && use_of(loaded->code)) {
        if (!used_confirmed) {
            result.outcome = centre_result::used;
            result.message = kind_.used_question;
            return result;
        }
        // A used record keeps its code and its name.
        r.code = loaded->code;
        r.name = loaded->name;
    }

    transaction tx(conn_);
    conn_.sql().lock_scope(conn_, QStringLiteral("store:") + kind_.table);
    if (loaded) {
        const std::optional<centre_record> now = stored(loaded->code);
        if (!now) {
            tx.commit();
            result.outcome = centre_result::vanished;
            return result;
        }
        if (trimmed(*now) != trimmed(*loaded)) {
            tx.commit();
            result.outcome = centre_result::changed;
            return result;
        }
    }
    for (const centre_record& other : list()) {
        if (loaded && other.code == loaded->code)
            continue;
        if (other.code == r.code) {
            tx.commit();
            result.message = kind_.code_taken;
            result.focus = QStringLiteral("code");
            return result;
        }
    }
    for (const centre_record& other : list()) {
        if (loaded && other.code == loaded->code)
            continue;
        if (same_text(other.name, r.name)) {
            tx.commit();
            result.message = kind_.name_taken;
            result.focus = QStringLiteral("name");
            return result;
        }
    }
    QVariantList v = values(r, kind_.has_accounts);
    if (loaded) {
        QStringList sets;
        for (const QString& c : columns().split(QStringLiteral(", ")))
            sets << c + QStringLiteral(" = ?");
        v << company_ << loaded->code;
        conn_.exec(QStringLiteral("UPDATE %1 SET %2 WHERE company = ? AND %3 = ?")
                       .arg(kind_.table, sets.join(QStringLiteral(", ")), kind_.code_column),
                   v);
    } else {
        QStringList marks;
        for (int i = 0; i <= v.size(); ++i)
            marks << QStringLiteral("?");
        v << company_;
        conn_.exec(QStringLiteral("INSERT INTO %1 (%2, company) VALUES (%3)")
                       .arg(kind_.table, columns(), marks.join(QStringLiteral(", "))),
                   v);
    }
    routines::update_tables_status(conn_, kind_.status, company_);
    companies::write_log_row(conn_, actor, loaded ? companies::log_words::update : companies::log_words::insert,
                             kind_.log_save + r.code);
    tx.commit();
    result.outcome = centre_result::saved;
    result.code = r.code;
    return result;
}

centre_result centre_register::remove(const centre_record& loaded, const companies::log_actor& actor)
{
    centre_result result;
    if (const std::optional<QString> use = use_of(loaded.code)) {
        result.message = *use;
        return result;
    }
    transaction tx(conn_);
    conn_.sql().lock_scope(conn_, QStringLiteral("store:") + kind_.table);
    const std::optional<centre_record> now = stored(loaded.code);
    if (!now || trimmed(*now) != trimmed(loaded)) {
        tx.commit();
        result.outcome = now ? centre_result::changed : centre_result::vanished;
        return result;
    }
    conn_.exec(QStringLiteral("DELETE FROM %1 WHERE company = ? AND %2 = ?").arg(kind_.table, kind_.code_column),
               {company_, loaded.code});
    routines::update_tables_status(conn_, kind_.status, company_);
    companies::write_log_row(conn_, actor, companies::log_words::remove, kind_.log_remove + loaded.code.trimmed());
    tx.commit();
    result.outcome = centre_result::saved;
    result.code = loaded.code;
    return result;
}

} // namespace kavon::centres
