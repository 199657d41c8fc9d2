#include "documents/cartable/cartable_opener.h"

#include "database/connection.h"
#include "database/store/declared_query.h"
#include "documents/cartable/cartable_lists.h"

namespace kavon::documents {

namespace {

// A business document the cartable opens in its viewer.
struct business_view {
    int code;
    const char* view;
    const char* table;
    const char* number_column;   // the number the item carries
    std::vector<int> no_sanad;   // the document's kinds in its table; none: any
    const char* missing;         // said when the document is gone
};

const std::vector<business_view>& business_views()
{
    static const std::vector<business_view> views = {
        {13, "hasab_sanad_view", "hasab_sanad", "paygir", {}, " اين شماره پيگيري سند حسابداري وجود ندارد "},
        {14, "nagad_sanad_res_nagad_view", "nagad_sanad", "serial", {1}, " اين شماره سريال دريافت نقدي وجود ندارد "},
        {15, "nagad_sanad_pay_nagad_view", "nagad_sanad", "serial", {2}, " اين شماره سريال پرداخت نقدي وجود ندارد "},
        {16, "nagad_sanad_res_check_view", "nagad_sanad", "serial", {3}, " اين شماره سريال دريافت چک وجود ندارد "},
        {17, "nagad_sanad_pay_check_view", "nagad_sanad", "serial", {4}, " اين شماره سريال پرداخت چک وجود ندارد "},
        {18, "stock_resid_view", "stock_book", "serial", {1}, " اين شماره سريال رسيد انبار وجود ندارد "},
        {19, "stock_haval_view", "stock_book", "serial", {2}, " اين شماره سريال حواله وجود ندارد "},
        {20, "stock_request_view", "stock_request", "serial", {}, " اين شماره سريال درخواست وجود ندارد "},
        {21, "kharid_sanad_view", "sale_book", "serial", {2}, " اين شماره سريال خريد وجود ندارد "},
        {22, "kharid_return_view", "sale_book", "serial", {6, 8}, " اين شماره سريال مرجوع خريد وجود ندارد "},
        {23, "kharid_request_view", "kharid_request", "serial", {}, " اين شماره سريال درخواست خريد وجود ندارد "},
        {24, "sale_sanad_view", "sale_book", "serial", {1}, " اين شماره سريال فروش وجود ندارد "},
        {25, "sale_return_view", "sale_book", "serial", {5, 7}, " اين شماره سريال مرجوع فروش وجود ندارد "},
        {26, "sale_request_view", "sale_request", "serial", {}, " اين شماره سريال درخواست خريد مشتري وجود ندارد "},
        {27, "sale_sanad_pish_view", "sale_book", "serial", {3}, " اين شماره سريال پيش فروش وجود ندارد "},
    };
    return views;
}

// A screen an item of the cartable's own kinds opens in.
struct cartable_view {
    int code;
    QString status;   // blank: any
    QString form;
};

std::vector<cartable_view>& cartable_views()
{
    static std::vector<cartable_view> views;
    return views;
}

QString& message_view()
{
    static QString form;
    return form;
}

// The view of an item of the cartable's own kinds; blank: none. Messages,
// notices and notebook reminders are decided below.
QString item_view(int code, const QString& status)
{
    for (const cartable_view& v : cartable_views())
        if (v.code == code && (v.status.isEmpty() || v.status == status.trimmed()))
            return v.form;
    return {};
}

// The kind code of a kind text as the received list shows it; -1 for a
// text of no kind (code 8 and unknown codes show their digits).
int code_of(const QString& text)
{
    const QString t = text.trimmed();
    for (int code = 0; code <= 30; ++code)
        if (code != 8 && kind_text(QString::number(code), cartable_list::received) == t)
            return code;
    return -1;
}

const QString cr = QStringLiteral("\r");

} // namespace

void add_cartable_view(int code, const QString& form, const QString& status)
{
    std::vector<cartable_view>& views = cartable_views();
    for (cartable_view& v : views)
        if (v.code == code && v.status == status) {
            v.form = form;
            return;
        }
    views.push_back({code, status, form});
}

void set_message_view(const QString& form)
{
    message_view() = form;
}

cartable_opener::cartable_opener(connection& conn, referral_actor actor) : conn_(conn), actor_(std::move(actor)) {}

QString cartable_opener::stored_reply(qint64 serial)
{
    return store::declared_query(conn_, QStringLiteral("Kavon_inbox"))
        .select({QStringLiteral("pasokh2")})
        .equal(QStringLiteral("company"), actor_.company)
        .equal(QStringLiteral("serial"), serial)
        .scalar()
        .toString()
        .trimmed();
}

QString cartable_opener::notice_text(qint64 number)
{
    const QString attach = store::declared_query(conn_, QStringLiteral("kavon_auto_payam"))
                               .select({QStringLiteral("attach")})
                               .equal(QStringLiteral("company"), actor_.company)
                               .equal(QStringLiteral("serial"), number)
                               .scalar()
                               .toString();
    return opener_texts::notice_head + cr + cr + attach;
}

cartable_opening cartable_opener::open_business(const captured_item& item, int code, bool row_button)
{
    cartable_opening out;
    const business_view* v = nullptr;
    for (const business_view& b : business_views())
        if (b.code == code)
            v = &b;
    if (!v)
        return out;
    const qint64 number = item.sanad;
    if (row_button) {
        if (number == 0)
            return out;
        store::declared_query q(conn_, QString::fromLatin1(v->table));
        q.equal(QStringLiteral("company"), actor_.company).equal(QString::fromLatin1(v->number_column), number);
        if (!v->no_sanad.empty()) {
            QVariantList kinds;
            for (int k : v->no_sanad)
                kinds << k;
            q.in_list(QStringLiteral("no_sanad"), kinds);
        }
        if (!q.limit(1).exists()) {
            out.message = QString::fromUtf8(v->missing) + cr + cr
                + (code == 13 ? opener_texts::paygir_word : opener_texts::serial_word) + u' ' + QString::number(number);
            return out;
        }
    } else if (code == 20 || code == 23) {
        // Goods and purchase requests open from the received and the
        // substitute lists only.
        return out;
    }
    out.view = QString::fromLatin1(v->view);
    out.args.insert(QStringLiteral("key"), number);
    out.args.insert(captured_item_arg, QVariant::fromValue(item));
    return out;
}

cartable_opening cartable_opener::open(const captured_item& item)
{
    cartable_opening out;
    const bool row_button = item.tab == int(cartable_list::received) || item.tab == int(cartable_list::substitute);
    const bool received = item.tab == int(cartable_list::received);
    if (row_button && !item.pasokh.trimmed().isEmpty())
        return out;   // answered or seen: opened from the answered list
    const int code = code_of(item.no);
    if (code >= 13 && code <= 27)
        return open_business(item, code, row_button);
    referral_service marks(conn_, actor_);
    switch (code) {
    case 0: {   // a message: the message view with its text
        if (row_button)
            out.marked = marks.seen(item.serial, !received);
        const QString text = received
            ? cr + item.aghdam.trimmed() + cr + cr + item.pasokh2.trimmed()
            : opener_texts::answered_head + cr + cr
                + (row_button ? stored_reply(item.serial) : item.pasokh2.trimmed());
        out.view = message_view();
        out.args.insert(QStringLiteral("text"), text);
        return out;
    }
    case 7:   // a notice: marked, then its text in the message view
        if (row_button)
            out.marked = marks.seen(item.serial, !received);
        out.view = message_view();
        out.args.insert(QStringLiteral("text"), notice_text(item.sanad));
        return out;
    case 9:   // a notebook reminder: only marked, from the received list
        if (received) {
            out.marked = marks.seen(item.serial);
            out.notice = opener_texts::seen_notice;
        }
        return out;
    default:
        out.view = item_view(code, item.status);
        break;
    }
    if (!out.view.isEmpty()) {
        out.item_view = true;
        out.args.insert(captured_item_arg, QVariant::fromValue(item));
    }
    return out;
}

} // namespace kavon::documents
