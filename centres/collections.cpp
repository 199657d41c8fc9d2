#include "centres/collections.h"

#include "centres/centre_kind.h"
#include "database/connection.h"
#include "database/store/declared_store.h"
#include "services/data/text_helpers.h"

namespace kavon::centres {

using store::declared_row;
using store::declared_store;
using store::save_outcome;

namespace {

const QString serial_column = QStringLiteral("serial");

bool is_centre(const centre_kind& kind) { return kind.use_column == QLatin1String("center"); }

collection_texts make_texts(bool centre)
{
    collection_texts t;
    t.form_name = centre ? QStringLiteral("center_collection") : QStringLiteral("projeh_collection");
    t.caption = centre ? QStringLiteral("مجموع مراكز & امكانات") : QStringLiteral("مجموع پروژه ها & امكانات");
    t.code_heading = centre ? QStringLiteral("كد مركز") : QStringLiteral("كد پروژه");
    t.name_heading = centre ? QStringLiteral("نام مركز") : QStringLiteral("نام پروژه");
    t.fill_button = centre ? QStringLiteral("کليه مراکز") : QStringLiteral("کليه پروِژه ها");
    t.no_lines = centre ? QStringLiteral(" مراكز هزينه وارد نشده است .... ثبت امكان پذير نيست ")
                        : QStringLiteral(" پروژه وارد نشده است .... ثبت امكان پذير نيست ");
    t.in_account = centre ? QStringLiteral(" مجموع مراکز در حسابهاي معين با کد ")
                          : QStringLiteral(" مجموع پروژه در حسابهاي معين با کد ");
    t.log_text = centre ? QStringLiteral(" تعريف مجموع مركز به شماره ") : QStringLiteral(" تعريف مجموع پروژه به شماره ");
    t.account_column = centre ? QStringLiteral("center_collection") : QStringLiteral("projeh_collection");
    return t;
}

bool storable(const collection_line& l) { return !trim_blanks(l.code).isEmpty() && !trim_blanks(l.name).isEmpty(); }

declared_row head_of(const code_collection& c)
{
    return {{serial_column, c.serial}, {QStringLiteral("name"), c.name}, {QStringLiteral("attach"), c.attach}};
}

} // namespace

const collection_texts& texts_of_collections(const centre_kind& kind)
{
    static const collection_texts centre_texts = make_texts(true);
    static const collection_texts project_texts = make_texts(false);
    return is_centre(kind) ? centre_texts : project_texts;
}

QString collection_name_missing() { return QStringLiteral(" نام وارد نشده است .... ثبت امكان پذير نيست "); }

QString collection_name_taken()
{
    return QStringLiteral(" نام مجموعه قبلا ثبت شده است ") + QStringLiteral("\r\r")
           + QStringLiteral("امکان ثبت مجموعه با نامهاي تکراري وجود ندارد");
}

QString collection_delete_rows_question()
{
    return QStringLiteral(" انتخاب شده ها حذف ميگردند ..... آيا شما مطمئن هستيد ");
}

centre_collections::centre_collections(connection& conn, const centre_kind& kind, int company)
    : conn_(conn), kind_(kind), company_(company)
{
}

namespace {

// One collection is several rows of one number, one per line, repeating
// the name and the remarks; the store numbers, locks, compares and logs.
declared_store collection_store(connection& conn, const centre_kind& kind, int company,
                                const companies::log_actor& actor)
{
    const collection_texts& t = texts_of_collections(kind);
    declared_store s(conn, t.form_name, {serial_column}, {{QStringLiteral("company"), company}});
    s.set_columns({serial_column, QStringLiteral("name"), QStringLiteral("attach")})
        .set_identity({QStringLiteral("name")})
        .set_log(actor, t.log_text, t.log_text);
    return s;
}

} // namespace

std::vector<collection_entry> centre_collections::list() const
{
    std::vector<collection_entry> out;
    for (const QVariantList& r :
         conn_.rows(QStringLiteral("SELECT DISTINCT serial, name FROM %1 WHERE company = ? ORDER BY serial, name")
                        .arg(texts_of_collections(kind_).form_name),
                    {company_}))
        out.push_back({r.at(0).toInt(), r.at(1).toString().trimmed()});
    return out;
}

std::optional<code_collection> centre_collections::read(int serial, bool with_names) const
{
    const QString table = texts_of_collections(kind_).form_name;
    const QString name = with_names ? QStringLiteral("(SELECT max(r.%1) FROM %2 r WHERE r.company = c.company AND r.%3 = c.%4)")
                                          .arg(kind_.name_column, kind_.table, kind_.code_column, kind_.use_column)
                                    : QStringLiteral("NULL");
    const auto rows = conn_.rows(QStringLiteral("SELECT c.name, c.attach, c.%1, %2 FROM %3 c WHERE c.company = ? AND "
                                                "c.serial = ? ORDER BY c.radif")
                                     .arg(kind_.use_column, name, table),
                                 {company_, serial});
    if (rows.empty())
        return std::nullopt;
    code_collection c;
    c.serial = serial;
    c.name = rows.front().at(0).toString().trimmed();
    c.attach = rows.front().at(1).toString().trimmed();
    for (const QVariantList& r : rows)
        c.lines.push_back({r.at(2).toString().trimmed(), r.at(3).isNull() ? QString() : r.at(3).toString().trimmed()});
    return c;
}

std::optional<code_collection> centre_collections::load(int serial) const { return read(serial, true); }

std::optional<save_outcome> centre_collections::unwritable(const code_collection& c) const
{
    if (trim_blanks(c.name).isEmpty())
        return save_outcome::refused(collection_name_missing());
    // A grid of blank lines only would leave no line stored, and the
    // collection would be gone after its save.
    for (const collection_line& l : c.lines)
        if (storable(l))
            return std::nullopt;
    return save_outcome::refused(texts_of_collections(kind_).no_lines);
}

bool centre_collections::name_taken(const QString& name, int except_serial) const
{
    for (const collection_entry& e : list())
        if (e.serial != except_serial && same_text(e.name, name))
            return true;
    return false;
}

void centre_collections::insert_lines(int serial, const code_collection& c)
{
    statement insert = conn_.prepare(QStringLiteral("INSERT INTO %1 (serial, radif, %2, name, attach, company) "
                                                    "VALUES (?, ?, ?, ?, ?, ?)")
                                         .arg(texts_of_collections(kind_).form_name, kind_.use_column));
    for (size_t line = 0; line < c.lines.size(); ++line)
        if (storable(c.lines[line]))
            insert.exec({serial, qint64(line), trim_blanks(c.lines[line].code), trim_blanks(c.name),
                         trim_blanks(c.attach), company_});
}

save_outcome centre_collections::create(const code_collection& typed, const companies::log_actor& actor)
{
    if (auto why = unwritable(typed))
        return *why;
    store::save_steps steps;
    steps.check = [&](const declared_row*, declared_row&) -> std::optional<save_outcome> {
        if (name_taken(typed.name, 0))
            return save_outcome::refused(collection_name_taken());
        return std::nullopt;
    };
    steps.write = [&](const declared_row& row) { insert_lines(row.value(serial_column).toInt(), typed); };
    declared_row head = head_of(typed);
    head.remove(serial_column);
    return collection_store(conn_, kind_, company_, actor).insert(head, {serial_column}, steps);
}

save_outcome centre_collections::update(const code_collection& typed, const code_collection& loaded,
                                        const companies::log_actor& actor)
{
    if (auto why = unwritable(typed))
        return *why;
    store::save_steps steps;
    steps.check = [&](const declared_row*, declared_row&) -> std::optional<save_outcome> {
        // The store compared the texts; the codes line by line are the rest.
        const std::optional<code_collection> now = read(loaded.serial, false);
        if (!now || now->lines.size() != loaded.lines.size())
            return save_outcome::changed();
        for (size_t i = 0; i < loaded.lines.size(); ++i)
            if (now->lines[i].code != loaded.lines[i].code)
                return save_outcome::changed();
        if (name_taken(typed.name, loaded.serial))
            return save_outcome::refused(collection_name_taken());
        return std::nullopt;
    };
    // The lines are rewritten whole: the screen owns every column of them.
    steps.write = [&](const declared_row&) {
        conn_.exec(QStringLiteral("DELETE FROM %1 WHERE company = ? AND serial = ?")
                       .arg(texts_of_collections(kind_).form_name),
                   {company_, loaded.serial});
        insert_lines(loaded.serial, typed);
    };
    code_collection head = typed;
    head.serial = loaded.serial;
    return collection_store(conn_, kind_, company_, actor).update(head_of(head), head_of(loaded), steps);
}

std::optional<QString> centre_collections::delete_refusal(int serial) const
{
    const collection_texts& t = texts_of_collections(kind_);
    const QVariant account = conn_.scalar(
        QStringLiteral("SELECT min(number) FROM hasab_hasab WHERE company = ? AND %1 = ?").arg(t.account_column),
        {company_, serial});
    if (account.isNull() || !account.isValid())
        return std::nullopt;
    return t.in_account + account.toString().trimmed() + QStringLiteral(" داراي گردش ميباشد ") + QStringLiteral("\r\r")
           + QStringLiteral(" حذف امكان پذير نيست ");
}

save_outcome centre_collections::remove(const code_collection& loaded, const companies::log_actor& actor)
{
    const collection_texts& t = texts_of_collections(kind_);
    store::save_steps steps;
    steps.check = [&](const declared_row*, declared_row&) -> std::optional<save_outcome> {
        if (const std::optional<QString> why = delete_refusal(loaded.serial))
            return save_outcome::refused(*why);
        return std::nullopt;
    };
    // The accounts follow their collections down by one; the collection
    // table itself is renumbered by the store, through negative numbers.
    steps.after = [&](const declared_row&) {
        conn_.exec(QStringLiteral("UPDATE hasab_hasab SET %1 = %1 - 1 WHERE company = ? AND %1 > ?").arg(t.account_column),
                   {company_, loaded.serial});
    };
    return collection_store(conn_, kind_, company_, actor).remove(head_of(loaded), true, steps);
}

} // namespace kavon::centres
