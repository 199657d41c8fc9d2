#include "secretariat/festival_entries/festival_entries.h"


#include "database/db_error.h"
#include "database/empty_date.h"
#include "database/module_log.h"
#include "database/store/declared_query.h"
#include "database/store/register_locks.h"
#include "database/system_log.h"
#include "documents/kinds/document_kinds.h"
#include "documents/numbering/document_numbering.h"
#include "database/store/store_texts.h"
#include "kit/grid/grid_values.h"

namespace kavon::secretariat::festival {

namespace {

const QString serial_column = QStringLiteral("serial");

QStringList entry_columns()
{
    QStringList c{serial_column, QStringLiteral("date")};
    for (int i = 1; i <= 37; ++i)
        c << QStringLiteral("text%1").arg(i);
    c << QStringLiteral("ID_number") << QStringLiteral("aks") << QStringLiteral("zir");
    for (int i = 1; i <= 5; ++i)
        c << QStringLiteral("check%1").arg(i);
    c << QStringLiteral("number") << QStringLiteral("batel");
    return c;
}

// The kind's page code, checked against the registry.
int page_code()
{
    const QString code = entry_kind().code_in(QStringLiteral("pictures"));
    if (code.isEmpty())
        throw db_error(-43, table, QStringLiteral("the festival entry kind holds no page code"));
    return code.toInt();
}

qint64 first_serial_where(const store::login& who, const QString& column, const QString& value)
{
    store::declared_query q(who.db(), table);
    q.select({serial_column})
        .equal(QStringLiteral("company"), who.company)
        .equal(column, value)
        .order_by(serial_column)
        .limit(1);
    return q.scalar().toLongLong();
}

} // namespace

const documents::document_kind& entry_kind()
{
    return documents::document_kinds::registry().kind(QStringLiteral("velmora"));
}

qint64 id_number_of(const QString& typed)
{
    return kit::leading_whole_number(typed);
}

qint64 entry_with_title(const store::login& who, const QString& title)
{
    return first_serial_where(who, QStringLiteral("text1"), title.trimmed());
}

qint64 entry_with_code(const store::login& who, const QString& code)
{
    return first_serial_where(who, QStringLiteral("number"), code.trimmed());
}

store::attachment_owner entry_pages(short company, qint64 serial)
{
    return {company, page_code(), serial, {}, {}, store::numbering_locks(*entry_register(), company)};
}

std::shared_ptr<const store::register_decl> entry_register()
{
    static const std::shared_ptr<const store::register_decl> declared = [] {
        auto d = std::make_shared<store::register_decl>();
        d->table = table;
        d->key_columns = {serial_column};
        d->columns = entry_columns();
        // Another entry moved onto the serial shows another date or title.
        d->identity = {QStringLiteral("date"), QStringLiteral("text1")};
        // The texts are stored as typed, surrounding blanks and all; only
        // the registration code is trimmed.
        d->untrimmed = {QStringLiteral("date")};
        for (int n = 1; n <= 36; ++n)
            d->untrimmed << QStringLiteral("text%1").arg(n);
        // The serial is given at save: the largest of the company plus one,
        // under the kind's lock.
        d->number = {serial_column};
        d->numbering_scopes = {documents::scope_lock_of(entry_kind())};
        d->log_module = companies::module_log::automation;
        d->log_save = texts::log_text;
        d->hooks.prepare = [](store::register_store& rs, store::declared_record& record,
                              const store::declared_record* loaded) {
            store::declared_row& row = record.row;
            if (!loaded) {
                QString today = rs.who().today;
                if (today.isEmpty())
                    today = companies::server_stamp(rs.conn()).left(10);
                row.set(QStringLiteral("date"), today);
            } else if (is_blank_date(row.text(QStringLiteral("date")))) {
                row.set(QStringLiteral("date"), empty_date_text);
            }
            // An ID left as it was read goes back as it stands: a sibling
            // program's may hold more digits than a whole number takes.
            const QString id = row.text(QStringLiteral("ID_number"));
            if (!loaded || loaded->row.text(QStringLiteral("ID_number")) != id)
                row.set(QStringLiteral("ID_number"), QString::number(id_number_of(id)));
            row.set(QStringLiteral("text37"), 0);
            for (const char* flag : {"aks", "zir", "check1", "check2", "check3", "check4", "check5", "batel"}) {
                const QString c = QLatin1String(flag);
                row.set(c, row.value(c).toInt() != 0 ? 1 : 0);
            }
        };
        d->hooks.check = [](store::register_store& rs, const store::declared_row*, store::declared_row&,
                            const store::answers&) -> std::optional<store::save_outcome> {
            if (!rs.who().allowed(update_right))
                return store::save_outcome::refused(store::texts::no_right);
            return std::nullopt;
        };
        d->hooks.before_remove = [](store::register_store& rs,
                                    const store::declared_row&) -> std::optional<store::save_outcome> {
            if (!rs.who().allowed(delete_right))
                return store::save_outcome::refused(store::texts::no_right);
            return std::nullopt;
        };
        // The entry goes with its pages; the later entries and their pages
        // move one number down.
        d->hooks.erase = [](store::register_store& rs, const store::declared_row& stored) {
            return documents::erase_document(rs, entry_kind(), stored);
        };
        return d;
    }();
    return declared;
}

} // namespace kavon::secretariat::festival
