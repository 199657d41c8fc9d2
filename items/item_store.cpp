#include "items/item_store.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/module_log.h"
#include "database/routines/tables_status.h"
#include "database/store/attachment_store.h"
#include "database/store/usage_registry.h"
#include "items/item_texts.h"
#include "items/item_values.h"
#include "services/data/persian_date.h"
#include "services/data/text_helpers.h"

namespace kavon::items {

namespace {

const QString table = QStringLiteral("stock_part");
const QString number = QStringLiteral("number");
const QString name = QStringLiteral("name");

const QSet<QString>& numeric_columns()
{
    static const QSet<QString> c{QStringLiteral("zarib1"),    QStringLiteral("zarib2"),   QStringLiteral("standard"),
                                 QStringLiteral("price"),     QStringLiteral("min_inv"),  QStringLiteral("max_inv"),
                                 QStringLiteral("limit_inv"), QStringLiteral("order_inv"), QStringLiteral("active"),
                                 QStringLiteral("khadamat"),  QStringLiteral("arzesh"),   QStringLiteral("arzesh_number"),
                                 QStringLiteral("active_product"), QStringLiteral("active_stock"),
                                 QStringLiteral("active_amval"), QStringLiteral("active_kharid"),
                                 QStringLiteral("active_sale"), QStringLiteral("active_mavad"), QStringLiteral("gardesh")};
    return c;
}

// Two values of a column are the same as stored (numbers by value, texts
// trimmed; NULL as empty or zero).
bool same_value(const QString& column, const QVariant& a, const QVariant& b)
{
    if (numeric_columns().contains(column))
        return std::fabs(a.toDouble() - b.toDouble()) < 0.000001;
    return a.toString().trimmed() == b.toString().trimmed();
}

constexpr int picture_kind = 40;

} // namespace

QString shown_date(const QVariant& stored)
{
    const QString t = stored.toString();
    const QString trimmed = t.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("/  /"))
        return empty_date_text;
    return t;
}

item_register::item_register(connection& conn, short company) : conn_(conn), company_(company) {}

const QStringList& item_register::edited_columns()
{
    static const QStringList c{
        QStringLiteral("number"),       QStringLiteral("name"),           QStringLiteral("name1"),
        QStringLiteral("name_latin"),   QStringLiteral("number_latin"),   QStringLiteral("iran_code"),
        QStringLiteral("nagash"),       QStringLiteral("tabag"),          QStringLiteral("band"),
        QStringLiteral("band1"),        QStringLiteral("band2"),          QStringLiteral("country"),
        QStringLiteral("unit"),         QStringLiteral("unit1"),          QStringLiteral("unit2"),
        QStringLiteral("zarib1"),       QStringLiteral("zarib2"),         QStringLiteral("fanni"),
        QStringLiteral("barcode"),      QStringLiteral("date"),           QStringLiteral("standard"),
        QStringLiteral("price"),        QStringLiteral("attach"),         QStringLiteral("min_inv"),
        QStringLiteral("max_inv"),      QStringLiteral("limit_inv"),      QStringLiteral("order_inv"),
        QStringLiteral("active"),       QStringLiteral("khadamat"),       QStringLiteral("arzesh"),
        QStringLiteral("arzesh_number"), QStringLiteral("active_product"), QStringLiteral("active_stock"),
        QStringLiteral("active_amval"), QStringLiteral("active_kharid"),  QStringLiteral("active_sale"),
        QStringLiteral("active_mavad"), QStringLiteral("gardesh"),        QStringLiteral("standard_ezo"),
        QStringLiteral("structure")};
    return c;
}

std::optional<QVariantMap> item_register::stored_row(const QString& code) const
{
    QSqlQuery q = conn_.exec(QStringLiteral("SELECT * FROM stock_part WHERE company = ? AND number = ?"), {company_, code});
    if (!q.next())
        return std::nullopt;
    QVariantMap out;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        out.insert(rec.fieldName(i).toLower(), q.value(i));
    return out;
}

bool item_register::exists(const QString& code) const
{
    return conn_.scalar(QStringLiteral("SELECT 1 FROM stock_part WHERE company = ? AND number = ?"), {company_, code})
        .isValid();
}

std::optional<item_record> item_register::load(const QString& code) const
{
    std::optional<QVariantMap> row = stored_row(code.trimmed());
    if (!row)
        return std::nullopt;
    item_record r;
    r.values = *row;
    const QString key = row->value(number).toString();
    for (const QVariantList& p :
         conn_.rows(QStringLiteral("SELECT p.stock, p.vorood, p.room, p.ghafas, p.radif, "
                                   "(SELECT s.name FROM stock_stock s WHERE s.company = p.company AND s.serial = p.stock "
                                   "ORDER BY s.name LIMIT 1) FROM stock_part_place p WHERE p.company = ? AND p.part = ?"),
                    {company_, key}))
        r.places.push_back({p[0].toString().trimmed(), p[1].toString(), p[2].toString(), p[3].toString(),
                            p[4].toString(), p[5].toString().trimmed()});
    for (const QVariantList& s :
         conn_.rows(QStringLiteral("SELECT m.part_similar, (SELECT i.name FROM stock_part i WHERE i.company = m.company "
                                   "AND i.number = m.part_similar LIMIT 1) FROM stock_part_similar m "
                                   "WHERE m.company = ? AND m.part = ? ORDER BY m.part_similar"),
                    {company_, key}))
        r.substitutes.push_back({s[0].toString().trimmed(), s[1].toString().trimmed()});
    for (const QVariantList& a : conn_.rows(
             QStringLiteral("SELECT shakhes, description FROM stock_part_shakhes WHERE company = ? AND part = ?"),
             {company_, key}))
        r.attributes.push_back({a[0].toString(), a[1].toString()});
    return r;
}

std::optional<QString> item_register::key_where(const QString& sql, const QVariantList& params) const
{
    const QVariant v = conn_.scalar(sql, params);
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toString();
}

std::optional<QString> item_register::first_code() const
{
    return key_where(QStringLiteral("SELECT MIN(number) FROM stock_part WHERE company = ?"), {company_});
}

std::optional<QString> item_register::last_code() const
{
    return key_where(QStringLiteral("SELECT MAX(number) FROM stock_part WHERE company = ?"), {company_});
}

std::optional<QString> item_register::next_code(const QString& code) const
{
    return key_where(QStringLiteral("SELECT MIN(number) FROM stock_part WHERE company = ? AND number > ?"),
                     {company_, code});
}

std::optional<QString> item_register::previous_code(const QString& code) const
{
    return key_where(QStringLiteral("SELECT MAX(number) FROM stock_part WHERE company = ? AND number < ?"),
                     {company_, code});
}

std::optional<QString> item_register::find_by(const QString& column, const QString& text) const
{
    static const QStringList allowed{QStringLiteral("number"), QStringLiteral("number_latin"),
                                     QStringLiteral("iran_code"), QStringLiteral("barcode")};
    if (!allowed.contains(column))
        return std::nullopt;
    return key_where(QStringLiteral("SELECT MAX(number) FROM stock_part WHERE company = ? AND %1 = ?").arg(column),
                     {company_, text});
}

std::optional<QString> item_register::use_of(const QString& code) const
{
    return store::first_use(conn_, QStringLiteral("item"), code.trimmed(), company_);
}

bool item_register::taken(const QString& column, const QString& value, const QString& except) const
{
    if (column == number)
        return conn_.scalar(QStringLiteral("SELECT 1 FROM stock_part WHERE company = ? AND number = ? AND number <> ?"),
                            {company_, value, except})
            .isValid();
    // Names that look the same are the same name: the statement narrows the
    // rows to names of the same length, the comparison folds the rest.
    const QString key = same_text_key(value);
    for (const QVariantList& r : conn_.rows(
             QStringLiteral("SELECT name FROM stock_part WHERE company = ? AND number <> ? AND LENGTH(TRIM(name)) = ?"),
             {company_, except, qint64(value.trimmed().size())}))
        if (same_text_key(r[0].toString()) == key)
            return true;
    return false;
}

std::optional<item_result> item_register::check(const item_record& r, const item_record* loaded) const
{
    const auto refuse = [](const QString& message, const char* focus) {
        item_result out;
        out.message = message;
        out.focus = QString::fromLatin1(focus);
        return std::optional<item_result>(out);
    };
    const QString code = r.code().trimmed();
    const QString nm = cleaned_text(r.name());
    if (code.isEmpty())
        return refuse(texts::code_missing, "mnumber");
    if (nm.isEmpty())
        return refuse(texts::name_missing, "mname");
    if (r.values.value(QStringLiteral("unit")).toString().trimmed().isEmpty())
        return refuse(texts::unit_missing, "munit");
    if (r.values.value(QStringLiteral("zarib1")).toDouble() > largest_factor)
        return refuse(texts::factor_too_large, "mzarib1");
    if (r.values.value(QStringLiteral("zarib2")).toDouble() > largest_factor)
        return refuse(texts::factor_too_large, "mzarib2");
    const QString loaded_code = loaded ? loaded->code() : QString();
    if ((!loaded || code != loaded_code.trimmed()) && taken(number, code, loaded_code))
        return refuse(texts::code_taken, "mnumber");
    if ((!loaded || nm != loaded->name().trimmed()) && taken(name, nm, loaded_code))
        return refuse(texts::name_taken, "mname");
    return std::nullopt;
}

void item_register::remove_side_rows(const QString& code)
{
    for (const char* t : {"stock_part_place", "stock_part_similar", "stock_part_shakhes"})
        conn_.exec(QStringLiteral("DELETE FROM %1 WHERE company = ? AND part = ?").arg(QLatin1String(t)), {company_, code});
}

void item_register::write_side_rows(const QString& code, const item_record& r)
{
    // Every place row is kept, an empty one too; a row without a warehouse
    // gets the code "0".
    for (const item_place& p : r.places) {
        const QString stock = p.stock.trimmed().isEmpty() ? QStringLiteral("0") : p.stock.trimmed();
        conn_.exec(QStringLiteral("INSERT INTO stock_part_place (part, stock, vorood, room, ghafas, radif, company) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {code, stock, p.vorood.trimmed(), p.room.trimmed(), p.ghafas.trimmed(), p.radif.trimmed(), company_});
    }
    for (const item_substitute& s : r.substitutes)
        if (!s.code.trimmed().isEmpty())
            conn_.exec(QStringLiteral("INSERT INTO stock_part_similar (part, part_similar, company) VALUES (?, ?, ?)"),
                       {code, s.code.trimmed(), company_});
    for (const item_attribute& a : r.attributes)
        if (!a.shakhes.trimmed().isEmpty())
            conn_.exec(QStringLiteral("INSERT INTO stock_part_shakhes (part, shakhes, description, company) VALUES (?, ?, ?, ?)"),
                       {code, a.shakhes.trimmed(), a.description.trimmed(), company_});
}

item_result item_register::save(item_record r, const std::optional<item_record>& loaded, bool used_confirmed,
                                 const companies::log_actor& actor, const QString& today)
{
    r.values.insert(number, r.code().trimmed());
    r.values.insert(name, cleaned_text(r.name()));
    if (r.values.contains(QStringLiteral("iran_code")))
        r.values.insert(QStringLiteral("iran_code"), cleaned_text(r.values.value(QStringLiteral("iran_code")).toString()));
    r.values.insert(QStringLiteral("name1"), QString());
    if (!loaded)
        r.values.insert(QStringLiteral("date"), today);
    else if (is_empty_date_text(r.values.value(QStringLiteral("date")).toString()))
        r.values.insert(QStringLiteral("date"), empty_date_text);
    for (auto it = r.values.begin(); it != r.values.end(); ++it)
        if (it.value().typeId() == QMetaType::QString && it.key() != QLatin1String("date"))
            it.value() = it.value().toString().trimmed();

    const QString loaded_code = loaded ? loaded->code() : QString();
    if (loaded && use_of(loaded_code)) {
        if (!used_confirmed) {
            item_result out;
            out.outcome = item_result::used;
            out.message = *use_of(loaded_code);
            out.question = texts::used_question;
            return out;
        }
        // A used item keeps its code and its name.
        r.values.insert(number, loaded_code);
        r.values.insert(name, loaded->name());
    }

    transaction tx(conn_);
    conn_.sql().lock_scope(conn_, QStringLiteral("store:stock_part"));
    if (loaded) {
        const std::optional<QVariantMap> now = stored_row(loaded_code);
        if (!now) {
            tx.commit();
            return {item_result::vanished, {}, {}, {}, {}};
        }
        for (const QString& c : edited_columns())
            if (loaded->values.contains(c) && !same_value(c, now->value(c), loaded->values.value(c))) {
                tx.commit();
                return {item_result::changed, {}, {}, {}, {}};
            }
    }
    // The checks run under the lock, so two stations cannot both take a code.
    if (std::optional<item_result> refused = check(r, loaded ? &*loaded : nullptr)) {
        tx.commit();
        return *refused;
    }
    const QString code = r.code();
    QStringList columns;
    QVariantList values;
    for (const QString& c : edited_columns())
        if (r.values.contains(c)) {
            columns << c;
            values << r.values.value(c);
        }
    if (loaded) {
        QStringList sets;
        for (const QString& c : columns)
            sets << c + QStringLiteral(" = ?");
        values << company_ << loaded_code;
        conn_.exec(QStringLiteral("UPDATE stock_part SET %1 WHERE company = ? AND number = ?").arg(sets.join(QStringLiteral(", "))),
                   values);
        remove_side_rows(loaded_code);
        if (code != loaded_code)
            store::move_attachments(conn_, QStringLiteral("pictures"), {company_, picture_kind, 0, loaded_code}, code);
    } else {
        columns << QStringLiteral("company");
        values << company_;
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        conn_.exec(QStringLiteral("INSERT INTO stock_part (%1) VALUES (%2)")
                       .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                   values);
    }
    write_side_rows(code, r);
    routines::update_tables_status(conn_, routines::status_table::stock_part, company_);
    companies::write_module_log_row(conn_, companies::module_log::stock, actor,
                                    loaded ? companies::log_words::update : companies::log_words::insert,
                                    texts::log_save + code);
    tx.commit();
    item_result out;
    out.outcome = item_result::saved;
    out.code = code;
    return out;
}

item_result item_register::remove(const item_record& loaded, const companies::log_actor& actor)
{
    const QString code = loaded.code();
    if (const std::optional<QString> use = use_of(code)) {
        item_result out;
        out.message = *use;
        return out;
    }
    transaction tx(conn_);
    conn_.sql().lock_scope(conn_, QStringLiteral("store:stock_part"));
    const std::optional<QVariantMap> now = stored_row(code);
    if (!now) {
        tx.commit();
        return {item_result::vanished, {}, {}, {}, {}};
    }
    for (const QString& c : edited_columns())
        if (loaded.values.contains(c) && !same_value(c, now->value(c), loaded.values.value(c))) {
            tx.commit();
            return {item_result::changed, {}, {}, {}, {}};
        }
    conn_.exec(QStringLiteral("DELETE FROM stock_part WHERE company = ? AND number = ?"), {company_, code});
    remove_side_rows(code);
    store::remove_attachments(conn_, QStringLiteral("pictures"), {company_, picture_kind, 0, code});
    routines::update_tables_status(conn_, routines::status_table::stock_part, company_);
    companies::write_module_log_row(conn_, companies::module_log::stock, actor, companies::log_words::remove,
                                    texts::log_remove + code.trimmed());
    tx.commit();
    item_result out;
    out.outcome = item_result::saved;
    out.code = code;
    return out;
}

} // namespace kavon::items
