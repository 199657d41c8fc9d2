/*
 * Loads, lists, saves and deletes a company's posts, each a row of Kavon_adari plus numbered rows
 * in three side tables under the same serial. save checks the texts first, then lets a
 * declared_store insert or update the post; the name checks run as its `check` step and
 * write_lists as its `after` step, once the serial is known. Unit and kind rows carry a copy of
 * the post's name, so a save rewrites them. remove uses the same two steps to refuse a post still
 * in use and to close the gap its serial leaves.
 */
#include "documents/posts/post_store.h"

#include "database/connection.h"
#include "database/dialect.h"
#include "database/renumber.h"
#include "documents/posts/recipient_rule.h"
#include "services/data/text_helpers.h"

namespace kavon::documents {

using store::declared_row;
using store::save_outcome;

namespace {

// The loads and deletes below spell the side tables' names out in their SQL, so changing a name
// here means changing it there too.
const QString posts_table = QStringLiteral("Kavon_adari");
const QString units_table = QStringLiteral("Kavon_adari_vahead");
const QString kinds_table = QStringLiteral("Kavon_adari_sanad");
const QString places_table = QStringLiteral("Kavon_adari_radif");

} // namespace

const QStringList& receivable_kinds()
{
    // The texts mix Arabic yeh with Persian kaf; retyped with other letters, a text looks alike
    // but compares unequal.
    static const QStringList kinds{
        QStringLiteral("نامه وارده"),       QStringLiteral("نامه صادره"),        QStringLiteral("نامه داخلي"),
        QStringLiteral("بايگاني و آرشيو"),  QStringLiteral("مديريت گردش کار"),   QStringLiteral("مديريت فکس"),
        QStringLiteral("مديريت ايميل"),     QStringLiteral("مديريت اطلاع رساني"), QStringLiteral("مديريت تحرير نامه"),
        QStringLiteral("سند حسابداري"),     QStringLiteral("دريافت نقدي"),       QStringLiteral("پرداخت نقدي"),
        QStringLiteral("دريافت چک"),        QStringLiteral("پرداخت چک"),         QStringLiteral("رسيد انبار"),
        QStringLiteral("حواله انبار"),      QStringLiteral("درخواست کالا"),      QStringLiteral("فاکتور خريد"),
        QStringLiteral("مرجوع خريد"),       QStringLiteral("درخواست خريد"),      QStringLiteral("فاکتور فروش"),
        QStringLiteral("مرجوع فروش"),       QStringLiteral("درخواست خريد مشتري"), QStringLiteral("پيش فاکتور"),
        QStringLiteral("درخواست خدمات"),    QStringLiteral("برگه خدمات"),
    };
    return kinds;
}

const QStringList& post_owned_columns()
{
    // The serial and company are absent because posts() declares them as key and scope. sms_send
    // and fish_email are listed, though save writes 0 to both whatever the caller's row holds.
    static const QStringList columns{
        QStringLiteral("name"),          QStringLiteral("ID"),            QStringLiteral("vahead"),
        QStringLiteral("attach"),        QStringLiteral("login_name"),    QStringLiteral("person"),
        QStringLiteral("email"),         QStringLiteral("mobile"),        QStringLiteral("person_add"),
        QStringLiteral("active"),        QStringLiteral("alarm_all"),     QStringLiteral("alarm_fori"),
        QStringLiteral("alarm_time"),    QStringLiteral("sms_send"),      QStringLiteral("fish_email"),
        QStringLiteral("arja_nameh_in"), QStringLiteral("arja_nameh_out"), QStringLiteral("arja_nameh_int"),
        QStringLiteral("arja_baygan"),   QStringLiteral("arja_car"),      QStringLiteral("arja_fax"),
        QStringLiteral("arja_email"),    QStringLiteral("arja_nameh"),    QStringLiteral("request_mor"),
        QStringLiteral("request_mos"),   QStringLiteral("request_vam"),   QStringLiteral("request"),
        QStringLiteral("request_mar"),   QStringLiteral("request_money"), QStringLiteral("request_part"),
        QStringLiteral("request_kharid"),
    };
    return columns;
}

post_store::post_store(connection& conn, short company) : conn_(conn), company_(company) {}

store::declared_store post_store::posts() const
{
    store::table_decl_view view;
    view.table = posts_table;
    view.key_columns = {QStringLiteral("serial")};
    view.scope = {{QStringLiteral("company"), company_}};
    view.owned = post_owned_columns();
    view.identity = {QStringLiteral("name")};
    view.lock = QStringLiteral("Kavon_adari");
    return store::declared_store(conn_, view);
}

std::optional<declared_row> post_store::load(int serial)
{
    return posts().load(serial);
}

post_lists post_store::lists(int serial)
{
    // Only the order of rows survives, not their stored numbers: units saved as rows 1 and 3
    // around a blank come back as the first and second, and saving them again numbers them 1 and
    // 2.
    post_lists out;
    for (const auto& r : conn_.rows(QStringLiteral("SELECT vahead FROM Kavon_adari_vahead WHERE company = ? AND serial = ? "
                                                   "ORDER BY radif"),
                                    {company_, serial}))
        out.units << r.at(0).toString().trimmed();
    for (const auto& r : conn_.rows(QStringLiteral("SELECT sanad FROM Kavon_adari_sanad WHERE company = ? AND serial = ? "
                                                   "ORDER BY radif"),
                                    {company_, serial}))
        out.kinds << r.at(0).toString().trimmed();
    std::vector<post_place> places;
    for (const auto& r : conn_.rows(QStringLiteral("SELECT name_arja, name_copy FROM Kavon_adari_radif "
                                                   "WHERE company = ? AND serial = ? ORDER BY no"),
                                    {company_, serial}))
        places.push_back({r.at(0).toString().trimmed(), r.at(1).toString().trimmed()});
    // Set even when no place was found: to write_lists an empty vector means delete the places,
    // while an unset one means leave them alone.
    out.places = places;
    return out;
}

std::vector<post_entry> post_store::list()
{
    std::vector<post_entry> out;
    for (const auto& r : conn_.rows(QStringLiteral("SELECT serial, name FROM Kavon_adari WHERE company = ? ORDER BY serial"),
                                    {company_}))
        out.push_back({r.at(0).toInt(), r.at(1).toString().trimmed()});
    return out;
}

bool post_store::name_taken(const QString& name, int except_serial)
{
    // Compares through same_text rather than in SQL, so that function decides what counts as the
    // same name. `except_serial` keeps a post being renamed from clashing with itself.
    for (const post_entry& p : list())
        if (p.serial != except_serial && same_text(p.name, name))
            return true;
    return false;
}

std::vector<post_user> post_store::users_in_use()
{
    std::vector<post_user> out;
    // active = 0 selects the users in use, and the grouping folds repeated rows of one name and
    // serial into one. The serial settles the order of users sharing a name.
    for (const auto& r : conn_.rows(QStringLiteral("SELECT name, serial FROM carbar WHERE company = ? AND active = 0 "
                                                   "GROUP BY name, serial ORDER BY ")
                                        + conn_.sql().persian_order(QStringLiteral("name")) + QStringLiteral(", serial"),
                                    {company_}))
        out.push_back({r.at(0).toString().trimmed(), r.at(1).toLongLong()});
    return out;
}

void post_store::write_lists(int serial, const QString& name, const post_lists& lists)
{
    // Lists are replaced whole, so this must share the transaction of the post's save; a failure
    // after the deletes would otherwise lose the old rows.
    conn_.exec(QStringLiteral("DELETE FROM Kavon_adari_vahead WHERE company = ? AND serial = ?"), {company_, serial});
    conn_.exec(QStringLiteral("DELETE FROM Kavon_adari_sanad WHERE company = ? AND serial = ?"), {company_, serial});
    const auto put = [&](const QString& table, const QString& column, const QStringList& rows) {
        for (int i = 0; i < rows.size(); ++i) {
            const QString text = rows.at(i).trimmed();
            if (text.isEmpty())
                continue;   // a blank row keeps its place in the numbering
            // Table and column are fixed names from the two calls below, so they can go into the
            // SQL text while the values are bound. For rows A, blank, C the numbers written are 1
            // and 3.
            conn_.exec(QStringLiteral("INSERT INTO %1 (company, serial, radif, name, %2) VALUES (?, ?, ?, ?, ?)")
                           .arg(table, column),
                       {company_, serial, i + 1, name, text});
        }
    };
    put(units_table, QStringLiteral("vahead"), lists.units);
    put(kinds_table, QStringLiteral("sanad"), lists.kinds);
    // Without places the stored ones stay as they are, unlike units and kinds, which are cleared
    // even for an empty list.
    if (!lists.places)
        return;
    conn_.exec(QStringLiteral("DELETE FROM Kavon_adari_radif WHERE company = ? AND serial = ?"), {company_, serial});
    for (int i = 0; i < int(lists.places->size()); ++i) {
        const post_place& p = (*lists.places)[size_t(i)];
        const QString referral = p.referral.trimmed();
        const QString copy = p.copy.trimmed();
        if (referral.isEmpty() && copy.isEmpty())
            continue;   // a blank row keeps its place in the numbering
        conn_.exec(QStringLiteral("INSERT INTO Kavon_adari_radif (company, serial, no, name_arja, name_copy) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   {company_, serial, i + 1, referral, copy});
    }
}

save_outcome post_store::save(declared_row row, const post_lists& lists, const std::optional<declared_row>& loaded)
{
    const QString name = row.text(QStringLiteral("name")).trimmed();
    if (name.isEmpty())
        return save_outcome::refused(post_texts::name_missing);
    const auto has_rows = [](const QStringList& rows) {
        for (const QString& r : rows)
            if (!r.trimmed().isEmpty())
                return true;
        return false;
    };
    // The name's width matters only when a unit or kind row will be written, because it is copied
    // into those; place rows do not carry it.
    if (name.size() > post_list_text_width && (has_rows(lists.units) || has_rows(lists.kinds)))
        return save_outcome::refused(post_texts::name_too_long);
    for (const QStringList* rows : {&lists.units, &lists.kinds})
        for (const QString& r : *rows)
            if (r.trimmed().size() > post_list_text_width)
                return save_outcome::refused(post_texts::list_text_too_long);
    if (lists.places) {
        // Place rows are numbered from 1 by position, blanks included, so limiting the count also
        // bounds the largest number written.
        if (lists.places->size() > size_t(largest_post_serial))
            return save_outcome::refused(post_texts::places_too_many);
        for (const post_place& p : *lists.places)
            if (p.referral.trimmed().size() > post_list_text_width || p.copy.trimmed().size() > post_list_text_width)
                return save_outcome::refused(post_texts::list_text_too_long);
    }
    row.set(QStringLiteral("name"), name);
    row.set(QStringLiteral("sms_send"), 0);
    row.set(QStringLiteral("fish_email"), 0);

    store::declared_store store = posts();
    store::save_steps steps;
    const QString loaded_name = loaded ? loaded->text(QStringLiteral("name")).trimmed() : QString();
    const int loaded_serial = loaded ? loaded->value(QStringLiteral("serial")).toInt() : 0;
    // Checked after the lock, so a second station cannot take the name or
    // refer to the old one in between.
    steps.check = [&](const declared_row*, declared_row&) -> std::optional<save_outcome> {
        // A new post only needs a free name. A rename is first refused while cartable rows hold
        // the old name, since they refer to the post by it and would be left behind; an unchanged
        // name skips both tests, so a post in use can still be edited.
        if (!loaded) {
            if (name_taken(name))
                return save_outcome::refused(post_texts::name_taken_new);
        } else if (name != loaded_name) {
            if (name_has_cartable_rows(conn_, company_, loaded_name))
                return save_outcome::refused(rename_refused_text);
            if (name_taken(name, loaded_serial))
                return save_outcome::refused(post_texts::name_taken_rename);
        }
        return std::nullopt;
    };
    // The serial is read from the written row because an insert assigns it only while saving.
    steps.after = [&](const declared_row& written) {
        write_lists(written.value(QStringLiteral("serial")).toInt(), name, lists);
    };
    if (!loaded) {
        // Serials are one byte: the 256th post is refused with its message
        // (the numbering itself would only fail).
        if (conn_.scalar(QStringLiteral("SELECT MAX(serial) FROM Kavon_adari WHERE company = ?"), {company_}).toInt()
            >= largest_post_serial)
            return save_outcome::refused(post_texts::serials_used_up);
        // The query above runs before the store's insert, so the limit is passed along too, in
        // case another station takes the last serial in between.
        return store.insert(row, store::numbering{QStringLiteral("serial"), largest_post_serial, post_texts::serials_used_up},
                            steps);
    }
    // The loaded serial wins over one in the caller's row, so an edit cannot land on another post.
    row.set(QStringLiteral("serial"), loaded_serial);
    return store.update(row, *loaded, steps);
}

QString post_store::delete_refusal(const QString& name)
{
    // An empty text means the post may be deleted; remove runs the same test again, so a referral
    // made since an earlier look still counts.
    return name_has_cartable_rows(conn_, company_, name) ? post_texts::delete_refused : QString();
}

save_outcome post_store::remove(const declared_row& loaded)
{
    const QString name = loaded.text(QStringLiteral("name")).trimmed();
    const qint64 serial = loaded.value(QStringLiteral("serial")).toLongLong();
    store::save_steps steps;
    steps.check = [&](const declared_row*, declared_row&) -> std::optional<save_outcome> {
        const QString refusal = delete_refusal(name);
        return refusal.isEmpty() ? std::nullopt : std::optional<save_outcome>(save_outcome::refused(refusal));
    };
    steps.after = [&](const declared_row&) {
        const number_scope company{{QStringLiteral("company"), company_}};
        // The four tables must shift together: deleting serial 4 of 6 turns 5 and 6 into 4 and 5,
        // and a table left out would attach its rows to the wrong post.
        delete_and_close_gap(conn_,
                             {{posts_table, QStringLiteral("serial"), company},
                              {units_table, QStringLiteral("serial"), company},
                              {kinds_table, QStringLiteral("serial"), company},
                              {places_table, QStringLiteral("serial"), company}},
                             serial);
    };
    return posts().remove(loaded, false, steps);
}

} // namespace kavon::documents
