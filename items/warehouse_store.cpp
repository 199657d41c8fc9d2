/*
 * Declares the warehouse register: its columns, unique code, use check, log text and the test a
 * row must pass. check() does that test and also normalises the code in the row.
 * warehouse_register() builds the declaration once and shares it as a constant object. The costing
 * lists and the code padding are used by both the screen and the check, so the two agree on what
 * is valid.
 */
#include "items/warehouse_store.h"

#include "database/connection.h"
#include "database/routines/routine.h"
#include "database/routines/tables_status.h"
#include "database/same_text.h"
#include "items/item_texts.h"
#include "services/data/text_helpers.h"

namespace kavon::items {

namespace {

using store::declared_row;
using store::save_outcome;

const QString serial = QStringLiteral("serial");
const QString name = QStringLiteral("name");

// Returns nothing when the row may be saved, else the first refusal with the box it concerns.
// `stored` is null for a new warehouse. The tests that need only the row come first, those that
// query the database after them.
std::optional<save_outcome> check(store::register_store& s, const declared_row* stored, declared_row& row)
{
    const QString code = row.text(serial).trimmed();
    // "0", "00" and "000" all pad to "000" and count as no code.
    if (code.isEmpty() || padded_warehouse_code(code) == QLatin1String("000"))
        return save_outcome::refused(texts::stock_code_missing, QStringLiteral("Mserial"));
    // The padded code goes back into the row, so "7" and "007" cannot become two warehouses.
    row.set(serial, padded_warehouse_code(code));
    const QString typed = row.text(name).trimmed();
    if (typed.isEmpty())
        return save_outcome::refused(texts::stock_name_missing, QStringLiteral("Mname"));
    const QString calculate = row.text(QStringLiteral("calculate")).trimmed();
    const QString estimated = row.text(QStringLiteral("calculate_sec")).trimmed();
    // The estimated method may be left blank, the actual one may not. Both cases point to the
    // actual method's box.
    if (!costing_methods().contains(calculate) || (!estimated.isEmpty() && !estimated_costing_methods().contains(estimated)))
        return save_outcome::refused(texts::costing_missing, QStringLiteral("mcalculate"));
    // The name is tested when it is new or changed; the warehouse's own row
    // counts.
    if (!stored || typed != stored->text(name).trimmed()) {
        // Names are compared by their same_text_key(), which is computed here and not in SQL, so
        // the names are fetched and tested one by one.
        const QString key = same_text_key(typed);
        const routines::record_set names = s.query().select({name}).rows();
        for (const QVariantList& r : names.rows())
            if (same_text_key(r.at(0).toString().trimmed()) == key)
                return save_outcome::refused(texts::stock_name_taken, QStringLiteral("Mname"));
    }
    const QString moein = row.text(QStringLiteral("moein")).trimmed();
    // Only a complete pair is tested; a ledger account without a detail account passes.
    if (!moein.isEmpty() && !row.text(QStringLiteral("taf")).trimmed().isEmpty()) {
        const QVariant ok = s.conn().scalar(
            QStringLiteral("SELECT taf_ok FROM hasab_hasab WHERE company = ? AND level_hasab = 4 AND number = ?"),
            {s.who().company, moein});
        // Refuses only when taf_ok is present and 0. An account that is not found, or whose flag
        // is null, does not stop the save.
        if (ok.isValid() && !ok.isNull() && ok.toInt() == 0)
            return save_outcome::refused(texts::stock_account_needs_detail, QStringLiteral("moein_list"));
    }
    return std::nullopt;
}

store::register_decl declare()
{
    store::register_decl d;
    d.table = QStringLiteral("stock_stock");
    d.key_columns = {serial};
    d.columns = {serial,
                 name,
                 QStringLiteral("calculate"),
                 QStringLiteral("calculate_sec"),
                 QStringLiteral("attach"),
                 QStringLiteral("moein"),
                 QStringLiteral("taf")};
    store::unique_rule code;
    code.columns = {serial};
    code.message = texts::stock_code_taken;
    code.focus = QStringLiteral("Mserial");
    code.fold = false;
    d.unique = {code};
    store::usage_decl usage;
    // Must equal the domain under which places are contributed: register_item_usage() adds
    // "stock_part_place" under "warehouse", and another spelling here would miss it.
    usage.domain = QStringLiteral("warehouse");
    usage.column = serial;
    usage.keep = {serial, name};
    usage.question = texts::stock_used_question;
    usage.ask_always = true;
    usage.use_shown_first = true;
    d.usage = usage;
    d.log_save = texts::stock_log;
    d.log_module = companies::module_log::stock;
    d.log_detail = [](const declared_row& row) {
        return row.text(serial).trimmed() + QStringLiteral(" و نام ") + row.text(name).trimmed();
    };
    d.stamps = {int(routines::status_table::stock)};
    d.hooks.check = [](store::register_store& s, const declared_row* stored, declared_row& row, const store::answers&) {
        return check(s, stored, row);
    };
    return d;
}

} // namespace

// These texts are themselves the values check() compares with the row, so after a change of
// spelling a row holding the old text is refused when saved. The order matters too, as the
// estimated list is cut from it by position.
const QStringList& costing_methods()
{
    static const QStringList m{QStringLiteral("ميانگين"),      QStringLiteral("FIFO"),
                               QStringLiteral("LIFO"),         QStringLiteral("في استاندارد"),
                               QStringLiteral("في آخرين خريد"), QStringLiteral("في با مشخصه"),
                               QStringLiteral("ميانگين بدون اماني")};
    return m;
}

// Takes the first six of the seven. A method inserted before the last one would move what this
// list offers.
QStringList estimated_costing_methods() { return costing_methods().mid(0, 6); }

// Blanks are trimmed first so that they do not count towards the three places.
QString padded_warehouse_code(const QString& typed) { return zero_pad(typed.trimmed(), 3); }

std::shared_ptr<const store::register_decl> warehouse_register()
{
    // Built at the first call because declare() copies the file-level strings `serial` and `name`,
    // which must be constructed by then.
    static const auto decl = std::make_shared<const store::register_decl>(declare());
    return decl;
}

// A blank number is answered without a query. An invalid or null result turns into an empty text
// through toString(), so an unknown account looks like one without a name.
QString account_name(connection& conn, short company, int level, const QString& number)
{
    if (number.trimmed().isEmpty())
        return QString();
    return conn
        .scalar(QStringLiteral("SELECT name FROM hasab_hasab WHERE company = ? AND level_hasab = ? AND number = ?"),
                {company, level, number.trimmed()})
        .toString()
        .trimmed();
}

} // namespace kavon::items
