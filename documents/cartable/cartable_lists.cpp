/*
 * Defines what each of the four cartable lists reads from the inbox table, and translates kind
 * codes to texts and back. The received and substitute lists are read at once into `cartable_row`
 * values, while the answered and sent lists are returned as queries for the caller to run. Each of
 * them is bound to a company and to one recipient or sender. Filter texts and filter codes are
 * matched by position.
 */
#include "documents/cartable/cartable_lists.h"

#include "database/connection.h"
#include "documents/kinds/document_kinds.h"

namespace kavon::documents {

namespace {

const QString inbox = QStringLiteral("Kavon_inbox");
const QString contracts_code = QStringLiteral("30");
const QString pay_slip_code = QStringLiteral("11");

// The codes the filters offer, in the order they list them.
const int filter_codes[] = {1, 2, 3, 4, 5, 6, 10, 7, 12, 11, 0, 9, 13, 14, 15, 16, 17,
                            18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};

// `items_of` reads these by position, 0 to 11; a column put in the middle would shift all fields
// after it.
const QStringList item_columns = {QStringLiteral("serial"),  QStringLiteral("no"),     QStringLiteral("zaman_arja"),
                                  QStringLiteral("olaviat"), QStringLiteral("faras"),  QStringLiteral("aghdam"),
                                  QStringLiteral("mozoh"),   QStringLiteral("radif"),  QStringLiteral("sanad"),
                                  QStringLiteral("pasokh"),  QStringLiteral("status"), QStringLiteral("pasokh2")};

// Common reading for the received and substitute lists, which differ in the recipient and in
// whether pay slips are left out.
std::vector<cartable_row> items_of(connection& conn, short company, const QString& recipient, bool without_pay_slips)
{
    store::declared_query q(conn, inbox);
    q.select(item_columns).equal(QStringLiteral("company"), company).equal(QStringLiteral("girandeh"), recipient.trimmed());
    // `answered_query` sets the opposite condition, so an item moves from one list to the other
    // once it is answered.
    q.equal(QStringLiteral("pasokh"), QStringLiteral(""));
    if (without_pay_slips)
        q.not_equal(QStringLiteral("no"), pay_slip_code);
    // Sorts by `date`, though the date shown comes from `zaman_arja`.
    q.order_by(QStringLiteral("date")).order_by(QStringLiteral("serial"));
    const routines::record_set rows = q.rows();
    std::vector<cartable_row> out;
    out.reserve(rows.rows().size());
    for (const QVariantList& r : rows.rows()) {
        cartable_row row;
        row.serial = r.at(0).toLongLong();
        row.no = r.at(1).toString().trimmed();
        row.zaman_arja = r.at(2).toString();
        row.olaviat = r.at(3).toString();
        row.faras = r.at(4).toString();
        row.aghdam = r.at(5).toString();
        row.mozoh = r.at(6).toString();
        row.radif = r.at(7).toInt();
        row.sanad = r.at(8).toLongLong();
        row.pasokh = r.at(9).toString().trimmed();
        row.status = r.at(10).toString().trimmed();
        row.pasokh2 = r.at(11).toString().trimmed();
        out.push_back(std::move(row));
    }
    return out;
}

// The part common to the answered and sent lists; person, answer condition and order are added by
// the callers.
store::declared_query history_query(connection& conn, short company, bool sent)
{
    store::declared_query q(conn, inbox);
    q.select(history_columns(sent)).equal(QStringLiteral("company"), company);
    return q;
}

} // namespace

QString kind_text(const QString& code, cartable_list list)
{
    const QString c = code.trimmed();
    // Code "30" thus stays "30" in the answered, sent and substitute lists; only the received list
    // goes on to the registry for it.
    if (c == contracts_code && list != cartable_list::received)
        return c;
    const document_kind* kind = document_kinds::registry().by_inbox_code(c);
    // A code without a kind, or whose kind has no cartable text, is shown as it is.
    return kind && !kind->cartable_text.isEmpty() ? kind->cartable_text : c;
}

const QStringList& filter_kind_texts()
{
    // Built on the first call and kept, so later changes to the registry's texts would not appear
    // here. The texts stand in the order of `filter_codes`, on which `filter_kind_code` depends.
    static const QStringList texts = [] {
        QStringList t;
        for (int code : filter_codes)
            t << kind_text(QString::number(code), cartable_list::answered);
        return t;
    }();
    return texts;
}

QString filter_kind_code(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // The position found is used directly in `filter_codes`: the seventh text, at index 6, gives
    // "10". If two kinds had the same text, the first would win. The "0" for an unknown text is
    // also the code of a listed kind.
    const qsizetype at = filter_kind_texts().indexOf(t);
    return at < 0 ? QStringLiteral("0") : QString::number(filter_codes[at]);
}

QString stood_in_for(connection& conn, short company, const QString& user)
{
    // Ordering before the limit makes the choice the same each time when several posts name the
    // user.
    return store::declared_query(conn, QStringLiteral("Kavon_adari"))
        .select({QStringLiteral("name")})
        .equal(QStringLiteral("company"), company)
        .equal(QStringLiteral("person_add"), user.trimmed())
        .order_by(QStringLiteral("name"))
        .limit(1)
        .scalar()
        .toString()
        .trimmed();
}

std::vector<cartable_row> received_items(connection& conn, short company, const QString& user)
{
    // Pay slips stay in: they are left out only for a substitute.
    return items_of(conn, company, user, false);
}

std::vector<cartable_row> substitute_items(connection& conn, short company, const QString& post)
{
    // A blank post, as `stood_in_for` returns when there is none, must not reach the query, where
    // it would match items with a blank recipient.
    if (post.trimmed().isEmpty())
        return {};
    return items_of(conn, company, post, true);
}

QStringList history_columns(bool sent)
{
    // The first nine are shown and pair by position with `history_captions`. `sent` changes just
    // the second: the sent list names the recipient, the answered list the sender.
    return {QStringLiteral("olaviat"),     sent ? QStringLiteral("girandeh") : QStringLiteral("faras"),
            QStringLiteral("mozoh"),       QStringLiteral("aghdam"),
            QStringLiteral("no"),          QStringLiteral("zaman_arja"),
            QStringLiteral("pasokh"),      QStringLiteral("zaman_pasokh"),
            QStringLiteral("person_pasokh"),
            // read by the opener and the withdrawal
            QStringLiteral("serial"),      QStringLiteral("sanad"),
            QStringLiteral("radif"),       QStringLiteral("status"),
            QStringLiteral("pasokh2")};
}

QStringList history_captions(bool sent)
{
    // Nine captions for the nine leading columns; the two lists must grow together.
    return {QStringLiteral("الويت"),
            sent ? QStringLiteral("نام گيرنده") : QStringLiteral("نام فرستنده"),
            QStringLiteral("موضوع"),
            QStringLiteral("اقدام"),
            QStringLiteral("نوع پيام"),
            QStringLiteral("تاريخ ارسال"),
            QStringLiteral("پاسخ"),
            QStringLiteral("تاريخ پاسخ"),
            sent ? QStringLiteral("نام پاسخ دهنده") : QStringLiteral("نام پاسح دهنده")};
}

store::declared_query answered_query(connection& conn, short company, const QString& user)
{
    store::declared_query q = history_query(conn, company, false);
    q.equal(QStringLiteral("girandeh"), user.trimmed()).not_equal(QStringLiteral("pasokh"), QStringLiteral(""));
    return q.order_by(QStringLiteral("date")).order_by(QStringLiteral("serial"));
}

store::declared_query sent_query(connection& conn, short company, const QString& user)
{
    store::declared_query q = history_query(conn, company, true);
    // No condition on the answer here, so answered and open items both appear.
    q.equal(QStringLiteral("faras"), user.trimmed());
    return q.order_by(QStringLiteral("date")).order_by(QStringLiteral("serial"));
}

} // namespace kavon::documents
