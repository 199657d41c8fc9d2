#include "items/warehouse_store.h"

#include "database/connection.h"
#include "database/dialect.h"
#include "database/module_log.h"
#include "database/routines/tables_status.h"
#include "database/store/usage_registry.h"
#include "items/item_texts.h"
#include "services/data/text_helpers.h"

namespace kavon::items {

namespace {

const QString columns = QStringLiteral("serial, name, calculate, calculate_sec, attach, moein, taf");

warehouse_record from_row(const QVariantList& r)
{
    return {r[0].toString().trimmed(), r[1].toString().trimmed(), r[2].toString(), r[3].toString(),
            r[4].toString(),           r[5].toString().trimmed(), r[6].toString().trimmed()};
}

warehouse_record trimmed(warehouse_record r)
{
    for (QString* s : {&r.serial, &r.name, &r.calculate, &r.calculate_sec, &r.attach, &r.moein, &r.taf})
        *s = s->trimmed();
    return r;
}

} // namespace

const QStringList& costing_methods()
{
    static const QStringList m{QStringLiteral("ميانگين"),      QStringLiteral("FIFO"),
                               QStringLiteral("LIFO"),         QStringLiteral("في استاندارد"),
                               QStringLiteral("في آخرين خريد"), QStringLiteral("في با مشخصه"),
                               QStringLiteral("ميانگين بدون اماني")};
    return m;
}

QStringList estimated_costing_methods() { return costing_methods().mid(0, 6); }

warehouse_register::warehouse_register(connection& conn, short company) : conn_(conn), company_(company) {}

QString warehouse_register::padded(const QString& typed) { return zero_pad(typed.trimmed(), 3); }

std::vector<warehouse_record> warehouse_register::list() const
{
    std::vector<warehouse_record> out;
    for (const QVariantList& r :
         conn_.rows(QStringLiteral("SELECT %1 FROM stock_stock WHERE company = ? ORDER BY serial").arg(columns), {company_}))
        out.push_back(from_row(r));
    return out;
}

std::optional<warehouse_record> warehouse_register::load(const QString& serial) const
{
    const auto rows = conn_.rows(QStringLiteral("SELECT %1 FROM stock_stock WHERE company = ? AND serial = ?").arg(columns),
                                 {company_, serial.trimmed()});
    if (rows.empty())
        return std::nullopt;
    return from_row(rows.front());
}

namespace {
std::optional<QString> key_of(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toString();
}
} // namespace

std::optional<QString> warehouse_register::first_serial() const
{
    return key_of(conn_.scalar(QStringLiteral("SELECT MIN(serial) FROM stock_stock WHERE company = ?"), {company_}));
}

std::optional<QString> warehouse_register::last_serial() const
{
    return key_of(conn_.scalar(QStringLiteral("SELECT MAX(serial) FROM stock_stock WHERE company = ?"), {company_}));
}

std::optional<QString> warehouse_register::next_serial(const QString& serial) const
{
    return key_of(conn_.scalar(QStringLiteral("SELECT MIN(serial) FROM stock_stock WHERE company = ? AND serial > ?"),
                               {company_, serial}));
}

std::optional<QString> warehouse_register::previous_serial(const QString& serial) const
{
    return key_of(conn_.scalar(QStringLiteral("SELECT MAX(serial) FROM stock_stock WHERE company = ? AND serial < ?"),
                               {company_, serial}));
}

std::optional<QString> warehouse_register::use_of(const QString& serial) const
{
    return store::first_use(conn_, QStringLiteral("warehouse"), serial.trimmed(), company_);
}

QString warehouse_register::account_name(int level, const QString& number) const
{
    if (number.trimmed().isEmpty())
        return QString();
    return conn_
        .scalar(QStringLiteral("SELECT name FROM hasab_hasab WHERE company = ? AND level_hasab = ? AND number = ?"),
                {company_, level, number.trimmed()})
        .toString()
        .trimmed();
}

warehouse_result warehouse_register::save(warehouse_record r, const std::optional<warehouse_record>& loaded,
                                          bool used_confirmed, const companies::log_actor& actor)
{
    const auto refuse = [](const QString& message, const char* focus) {
        warehouse_result out;
        out.message = message;
        out.focus = QString::fromLatin1(focus);
        return out;
    };
    r = trimmed(std::move(r));
    if (r.serial.isEmpty() || padded(r.serial) == QLatin1String("000"))
        return refuse(texts::stock_code_missing, "Mserial");
    r.serial = padded(r.serial);
    if (r.name.isEmpty())
        return refuse(texts::stock_name_missing, "Mname");
    if (r.calculate.isEmpty())
        return refuse(texts::costing_missing, "mcalculate");
    if (!costing_methods().contains(r.calculate) || (!r.calculate_sec.isEmpty() && !estimated_costing_methods().contains(r.calculate_sec)))
        return refuse(texts::costing_missing, "mcalculate");
    // The name is tested when it is new or changed; the warehouse's own row
    // counts, so a change of letter case alone is refused as well.
    if (!loaded || r.name != loaded->name) {
        const QString key = same_text_key(r.name);
        for (const warehouse_record& w : list())
            if (same_text_key(w.name) == key)
                return refuse(texts::stock_name_taken, "Mname");
    }
    if (!r.moein.isEmpty() && !r.taf.isEmpty()) {
        const QVariant ok = conn_.scalar(
            QStringLiteral("SELECT taf_ok FROM hasab_hasab WHERE company = ? AND level_hasab = 4 AND number = ?"),
            {company_, r.moein});
        if (ok.isValid() && !ok.isNull() && ok.toInt() == 0)
            return refuse(texts::stock_account_needs_detail, "moein_list");
    }
    if (loaded) {
        if (const std::optional<QString> use = use_of(loaded->serial)) {
            if (!used_confirmed) {
                warehouse_result out;
                out.outcome = warehouse_result::used;
                out.message = *use;
                out.question = texts::stock_used_question;
                return out;
            }
            r.serial = loaded->serial;
            r.name = loaded->name;
        }
    }

    transaction tx(conn_);
    conn_.sql().lock_scope(conn_, QStringLiteral("store:stock_stock"));
    if (loaded) {
        const std::optional<warehouse_record> now = load(loaded->serial);
        if (!now || trimmed(*now) != trimmed(*loaded)) {
            tx.commit();
            warehouse_result out;
            out.outcome = now ? warehouse_result::changed : warehouse_result::vanished;
            return out;
        }
    }
    if ((!loaded || r.serial != loaded->serial) && load(r.serial)) {
        tx.commit();
        return refuse(texts::stock_code_taken, "Mserial");
    }
    const QVariantList values{r.serial, r.name, r.calculate, r.calculate_sec, r.attach, r.moein, r.taf};
    if (loaded) {
        QVariantList p = values;
        p << company_ << loaded->serial;
        conn_.exec(QStringLiteral("UPDATE stock_stock SET serial = ?, name = ?, calculate = ?, calculate_sec = ?, "
                                  "attach = ?, moein = ?, taf = ? WHERE company = ? AND serial = ?"),
                   p);
    } else {
        QVariantList p = values;
        p << company_;
        conn_.exec(QStringLiteral("INSERT INTO stock_stock (%1, company) VALUES (?, ?, ?, ?, ?, ?, ?, ?)").arg(columns), p);
    }
    routines::update_tables_status(conn_, routines::status_table::stock, company_);
    companies::write_module_log_row(conn_, companies::module_log::stock, actor,
                                    loaded ? companies::log_words::update : companies::log_words::insert,
                                    texts::stock_log + r.serial + QStringLiteral(" و نام ") + r.name);
    tx.commit();
    warehouse_result out;
    out.outcome = warehouse_result::saved;
    out.serial = r.serial;
    return out;
}

warehouse_result warehouse_register::remove(const warehouse_record& loaded, const companies::log_actor& actor)
{
    warehouse_result out;
    if (const std::optional<QString> use = use_of(loaded.serial)) {
        out.message = *use;
        return out;
    }
    transaction tx(conn_);
    conn_.sql().lock_scope(conn_, QStringLiteral("store:stock_stock"));
    const std::optional<warehouse_record> now = load(loaded.serial);
    if (!now || trimmed(*now) != trimmed(loaded)) {
        tx.commit();
        out.outcome = now ? warehouse_result::changed : warehouse_result::vanished;
        return out;
    }
    conn_.exec(QStringLiteral("DELETE FROM stock_stock WHERE company = ? AND serial = ?"), {company_, loaded.serial});
    routines::update_tables_status(conn_, routines::status_table::stock, company_);
    companies::write_module_log_row(conn_, companies::module_log::stock, actor, companies::log_words::remove,
                                    texts::stock_log + loaded.serial.trimmed() + QStringLiteral(" و نام ") + loaded.name);
    tx.commit();
    out.outcome = warehouse_result::saved;
    out.serial = loaded.serial;
    return out;
}

} // namespace kavon::items
