/*
 * Turns each of the four treasury document kinds into a viewer_descriptor for the frame. The
 * accessors hand out static variants, and treasury_viewer copies their settings into the
 * descriptor and adds two callbacks: one loads a document and enriches it with display texts and
 * invoice links, the other builds the treasury_panel. The caption, bank and amount helpers hold no
 * changing state; their lists are built once, on first use.
 */
#include "viewers/treasury/treasury_viewers.h"

#include "kit/report/report_frame.h"
#include "viewers/frame/viewer_window.h"
#include "viewers/treasury/treasury_records.h"

namespace kavon::viewers::treasury {

const QStringList& state_captions()
{
    // A caption's position is its meaning: state_caption reads code n at index n - 1, so a new
    // state may only be appended.
    static const QStringList captions = {
        QStringLiteral("چک نزد صندوق"), QStringLiteral("در جريان وصول"), QStringLiteral("وصول شده"),
        QStringLiteral("برگشتي"),       QStringLiteral("دايره حقوقي"),   QStringLiteral("استرداد"),
        QStringLiteral("واگذارشده"),    QStringLiteral("برگشتي واگذارشده")};
    return captions;
}

const QStringList& bank_names()
{
    static const QStringList names = {
        QStringLiteral("ملي"),   QStringLiteral("ملت"),  QStringLiteral("صادرات"), QStringLiteral("تجارت"),
        QStringLiteral("كشاورزي"), QStringLiteral("توسعه صادرات"), QStringLiteral("مسكن"), QStringLiteral("رفاه"),
        QStringLiteral("پارسيان"), QStringLiteral("سامان"), QStringLiteral("مهر")};
    return names;
}

QString state_caption(const QVariant& code)
{
    bool ok = false;
    const int c = code.toInt(&ok);
    // Code 1 gives the first caption and 8 the last; 0, 9, a null value or text that is no number
    // all give an empty string, so at() is never reached out of range.
    return ok && c >= 1 && c <= state_captions().size() ? state_captions().at(c - 1) : QString();
}

QString amount_text(const QVariant& value) { return kit::report_text(kit::report_shows::amount, value); }

QString currency_text(const QVariant& value) { return kit::report_text(kit::report_shows::decimals, value); }

// Decides by parsing the trimmed text: "1500" is a number and goes on to amount_text, " USD " is
// not and comes back as "USD". Empty text does not parse either and stays empty.
QString currency_name_text(const QVariant& value)
{
    const QString t = value.toString().trimmed();
    bool number = false;
    t.toDouble(&number);
    return number ? amount_text(t) : t;
}

const viewer_link& voucher_link()
{
    // The number must exist, then the right to view documents; 0 opens nothing.
    static const viewer_link voucher{QStringLiteral("sanad_click"), QString(), QStringLiteral("hasab"),
                                     {{QStringLiteral("hasab_sanad_view"), QStringLiteral("hasab_sanad"),
                                       QStringLiteral("paygir"), {}, {}}},
                                     {}, link_order::exists_then_right};
    return voucher;
}

namespace {

// The four viewers' differences: the received cheques, the paid cheques,
// the cash receipts and the cash payments.
const treasury_variant& variant(int at)
{
    static const QStringList treasury_setup = {QStringLiteral("nagad_setup")};
    static const QStringList cash_setup = {QStringLiteral("nagad_setup"), QStringLiteral("hasab_setup")};
    // The order is fixed by the accessors below, which pick by index 0 to 3. Only the cash kinds
    // also name hasab_setup, and only the cash payments turn the check flags off.
    static const treasury_variant variants[] = {
        {QStringLiteral("nagad_sanad_res_check_view"), treasury_texts::received_caption, QStringLiteral("cheque_received"),
         cheque_received_kind, treasury_setup,
         {QStringLiteral("nagad_sanad_res_check_view.grd"), QStringLiteral("nagad_sanad_res_check_view1.grd")}, true},
        {QStringLiteral("nagad_sanad_pay_check_view"), treasury_texts::paid_caption, QStringLiteral("cheque_paid"), cheque_paid_kind,
         treasury_setup, {}, true},
        {QStringLiteral("nagad_sanad_res_nagad_view"), treasury_texts::cash_receipt_caption, QStringLiteral("cash_receipt"),
         cash_receipt_kind, cash_setup, {}, true},
        {QStringLiteral("nagad_sanad_pay_nagad_view"), treasury_texts::cash_payment_caption, QStringLiteral("cash_payment"),
         cash_payment_kind, cash_setup, {}, false}};
    return variants[at];
}

} // namespace

const treasury_variant& received_cheques() { return variant(0); }
const treasury_variant& paid_cheques() { return variant(1); }
const treasury_variant& cash_receipts() { return variant(2); }
const treasury_variant& cash_payments() { return variant(3); }

viewer_descriptor treasury_viewer(const treasury_variant& v)
{
    viewer_descriptor d;
    d.form = v.form;
    d.caption = v.caption;
    d.kind = v.kind;
    d.key_name = QStringLiteral("serial");
    // Takes the kind by value, so loading does not depend on the variant. A document not found
    // goes back as it is, before any text is looked up.
    d.load = [no_sanad = v.no_sanad](connection& conn, short company, qint64 key) {
        viewer_document doc = treasury_document(conn, company, no_sanad, key);
        if (!doc.found)
            return doc;
        // The true asks for the delivery order, bank, branch and number; the lines' accounts below
        // use the default, number first.
        doc.header.insert(QStringLiteral("pos_text"),
                          account_text(conn, company, doc.header.value(QStringLiteral("pos")).toLongLong(), true));
        doc.header.insert(QStringLiteral("bank_text"),
                          account_name(conn, company, doc.header.value(QStringLiteral("bank")).toLongLong()));
        for (kit::field_row& line : doc.lines)
            line.insert(QStringLiteral("account"),
                        account_text(conn, company, line.value(QStringLiteral("bank")).toLongLong()));
        // Uses doc.serial rather than key: when key was 0 or unknown, the newest document was read
        // instead, and the links must belong to that one.
        doc.rows[QStringLiteral("links")] = invoice_links(conn, company, no_sanad, doc.serial);
        return doc;
    };
    // The check flags and the paid cheque's hand-over, written on every
    // line of the document.
    const QVariantList kinds{v.no_sanad};
    // Both names derive from the column: control_green gives the flag mcontrol_green and the right
    // right_nagad_control_green.
    if (v.flags_by_right)
        for (const QString& column : {QStringLiteral("control_green"), QStringLiteral("control_red")})
            d.flags.push_back({u'm' + column, QString(), QString(), QStringLiteral("nagad_sanad"), column, kinds,
                               QStringLiteral("right_nagad_") + column});
    // Stands outside the test above, so the paid cheques get this flag whatever flags_by_right
    // says, and it names no right.
    if (v.no_sanad == cheque_paid_kind)
        d.flags.push_back({QStringLiteral("mtahvil"), treasury_texts::handed_over, QString(), QStringLiteral("nagad_sanad"),
                           QStringLiteral("tahvil"), kinds});
    d.settings = v.settings;
    d.marks_setup = QStringLiteral("nagad_setup");
    d.referrals_with_answer = v.no_sanad == cheque_received_kind || v.no_sanad == cheque_paid_kind
                                ? treasury_texts::cheque_answer_tab
                                : treasury_texts::cash_answer_tab;
    d.paged = false;
    d.layout_files = v.layout_files;
    // Keeps a reference to v, and the panel stores one too, so the variant must outlive the
    // descriptor and its windows. The static variants do; a temporary or a local copy would not.
    d.parts = [&v](viewer_window& window) -> viewer_part* { return new treasury_panel(window, v); };
    d.part_share = 0;
    return d;
}

} // namespace kavon::viewers::treasury
