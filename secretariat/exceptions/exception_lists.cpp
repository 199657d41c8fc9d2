/*
 * Declares the secretariat's exception and receipt lists and turns a declaration plus a filter
 * into a query, grid columns and row values. The lists fall into two families: letter lists read
 * kavon_sanad directly, while referral lists read lines of kavon_arja whose letter in kavon_sanad
 * qualifies. A listing takes two steps: exception_query() selects little more than register
 * numbers, then exception_page() reads the letters of one page and builds the grid's rows. Field
 * order is the contract between the two: exception_fields(), exception_captions() and
 * exception_page() must agree position by position.
 */
#include "secretariat/exceptions/exception_lists.h"

#include <algorithm>

#include <QHash>

#include "database/connection.h"
#include "database/empty_date.h"
#include "secretariat/settings/automation_settings.h"

namespace kavon::secretariat {

using letters::letter_kind;

namespace {

const QString daftar_num = QStringLiteral("daftar_num");

exception_list_decl referral_list(bool receipt)
{
    // Both referral lists leave kind_pair and dates_over_every_letter false, so they hold incoming
    // letters and open with the bounds of receipt_defaults().
    exception_list_decl d;
    d.row_range = true;
    d.layout_each_listing = true;
    if (receipt) {
        d.form_name = QStringLiteral("kavon_rasead_arja");
        d.caption = QStringLiteral("گزارش رسيد ارجاع نامه هاي وارده & کاونخانه");
        d.rows = exception_rows::last_referral;
    } else {
        d.form_name = QStringLiteral("kavon_arja_date");
        d.caption = QStringLiteral("گزارش نامه هايي كه تاريخ برگشت از ارجاع را ندارند & کاونخانه");
        d.rows = exception_rows::open_referrals;
    }
    return d;
}

bool letters_list(const exception_list_decl& decl)
{
    // This test picks the table queried, the grid's columns and the row shape. A new value of
    // exception_rows counts as a referral list unless it is added here.
    return decl.rows == exception_rows::unarchived || decl.rows == exception_rows::seen;
}

// A date box's text as a bound: none for the blank mask or nothing.
QVariant date_bound(const QString& text)
{
    // An invalid QVariant leaves that end of the range open.
    return is_blank_date(text) ? QVariant() : QVariant(text);
}

QVariant row_bound_value(qint64 row)
{
    // Rows 0 to 50 thus give an upper bound only, and 0 to 0 gives no bound.
    return row == 0 ? QVariant() : QVariant(row);
}

} // namespace

const exception_list_decl& referral_receipts()
{
    // Built on the first call and kept until the program ends, so screens may hold the reference.
    // The other declarations below work the same way.
    static const exception_list_decl decl = referral_list(true);
    return decl;
}

const exception_list_decl& open_referrals()
{
    static const exception_list_decl decl = referral_list(false);
    return decl;
}

const exception_list_decl& unarchived_letters()
{
    // The lambda fills the fields one by one and still leaves the finished declaration const.
    static const exception_list_decl decl = [] {
        exception_list_decl d;
        d.form_name = QStringLiteral("kavon_baygan");
        d.caption = QStringLiteral("گزارش نامه هاي بايگاني نشده  & کاونخانه");
        d.rows = exception_rows::unarchived;
        d.kind_pair = true;
        d.output_caption = QStringLiteral("نامه هاي صادره");
        d.input_caption = QStringLiteral("نامه هاي وارده");
        d.dates_over_every_letter = true;
        return d;
    }();
    return decl;
}

const exception_list_decl& seen_letters()
{
    static const exception_list_decl decl = [] {
        exception_list_decl d;
        d.form_name = QStringLiteral("kavon_nameh_view");
        d.caption = QStringLiteral("ليست نامه هاي رويت شده / نشده & کاونخانه");
        d.rows = exception_rows::seen;
        d.kind_pair = true;
        d.output_caption = QStringLiteral("صادره");
        d.input_caption = QStringLiteral("وارده");
        d.seen_pair = true;
        d.dates_over_every_letter = true;
        return d;
    }();
    return decl;
}

const std::vector<const exception_list_decl*>& exception_lists()
{
    // Holds the addresses of the statics above, not copies, so a declaration reached from here is
    // the same object its own function returns.
    static const std::vector<const exception_list_decl*> all{&referral_receipts(), &open_referrals(),
                                                             &unarchived_letters(), &seen_letters()};
    return all;
}

const receipt_list_decl& secretariat_incoming_receipts()
{
    static const receipt_list_decl decl = [] {
        // Starts from a copy of the general incoming list: what is not overwritten below, such as
        // the columns and their widths, carries over, and the general list itself stays as it was.
        receipt_list_decl d = incoming_receipts();
        d.form_name = QStringLiteral("kavon_rasead_in");
        d.caption = QStringLiteral("گزارش ليست رسيد نامه هاي وارده & کاونخانه");
        for (receipt_column& c : d.columns)
            c.hidden = false;
        d.register_form = QStringLiteral("kavon_nameh_in");
        d.register_right = QStringLiteral("menu_kavon_nameh_in");
        // Clears a print form the copy may have brought along, since this list prints nothing.
        d.print_form.clear();
        d.title_key = QStringLiteral("kavon_rasead_in");
        d.edition = letters::letter_edition::secretariat;
        d.layout_each_listing = false;
        return d;
    }();
    return decl;
}

const receipt_list_decl& secretariat_outgoing_receipts()
{
    static const receipt_list_decl decl = [] {
        receipt_list_decl d;
        d.form_name = QStringLiteral("kavon_rasead_out");
        d.caption = QStringLiteral("گزارش ليست رسيد نامه هاي صادره & کاونخانه");
        d.kind = letter_kind::outgoing;
        // The reverse below turns this round, so the grid starts with daftar_num and ends with
        // gir_name.
        d.columns = {{QStringLiteral("gir_name"), {}, QStringLiteral("گيرنده"), 3519},
                     {QStringLiteral("peavast"), {}, QStringLiteral("پيوست"), 3519},
                     {QStringLiteral("nameh_date"), {}, QStringLiteral("تاريخ نامه"), 1773},
                     {QStringLiteral("nameh_num"), {}, QStringLiteral("شماره نامه"), 2619},
                     {QStringLiteral("daftar_num"), {}, QStringLiteral("رديف دفتر"), 1138}};
        // Written from the left edge; the grid's columns stand from the right.
        std::reverse(d.columns.begin(), d.columns.end());
        d.register_form = QStringLiteral("kavon_nameh_out");
        d.register_right = QStringLiteral("menu_kavon_nameh_out");
        d.title_key = QStringLiteral("kavon_rasead_out");
        d.edition = letters::letter_edition::secretariat;
        d.layout_each_listing = true;
        return d;
    }();
    return decl;
}

receipt_bounds exception_defaults(const store::login& who, const exception_list_decl& decl)
{
    if (!decl.dates_over_every_letter) {
        const letters::letter_store incoming(who, letter_kind::incoming, letters::store_use::reading,
                                             letters::letter_edition::secretariat);
        return receipt_defaults(incoming);
    }
    // A company without registered letters keeps these empty dates, and a listing then runs
    // without date bounds.
    receipt_bounds out{empty_date_text, empty_date_text, {}, {}};
    const letters::registration_span dates = letters::registration_span_of(who);
    if (!dates.found)
        return out;
    // Rule 1 opens the range over the whole span. Any other value opens it on the last day alone:
    // with letters registered from day 5 to day 90, rule 1 gives 5 to 90 and any other rule 90 to
    // 90.
    const int rule = automation_settings_store(who.db(), who.company).peek().check_date_report;
    out.from_date = rule == 1 ? dates.earliest : dates.latest;
    out.to_date = dates.latest;
    return out;
}

store::declared_query exception_query(const store::login& who, const exception_list_decl& decl,
                                      const exception_filter& filter)
{
    connection& conn = who.db();
    const QVariant from = date_bound(filter.from_date), to = date_bound(filter.to_date);
    if (letters_list(decl)) {
        store::declared_query q(conn, QStringLiteral("kavon_sanad"));
        // The register number is enough here, because exception_page() fetches the other columns
        // for the rows of a page.
        q.select({daftar_num})
            .equal(QStringLiteral("company"), who.company)
            .equal(QStringLiteral("no_sanad"), letters::codes_of(filter.kind).code)
            .equal(QStringLiteral("final"), 1);
        if (decl.rows == exception_rows::unarchived)
            q.equal(QStringLiteral("baygan"), 0);
        else
            q.equal(QStringLiteral("view_sanad"), filter.seen ? 1 : 0);
        // Open ends drop out of both ranges. The letter lists have no row boxes, so from the
        // screen only the dates narrow them.
        q.range(QStringLiteral("daftar_date"), from, to)
            .range(daftar_num, row_bound_value(filter.from_row), row_bound_value(filter.to_row))
            .order_by(daftar_num);
        return q;
    }
    // The referral lists walk the lines of the finalised incoming letters
    // in the range, a letter's lines in their order.
    store::declared_query letter(conn, QStringLiteral("kavon_sanad"));
    // This query is not read by itself. It states which letters count and is handed to has_line()
    // below; the kind, final mark and registration date are tested on the letter, not on the
    // referral line.
    letter.equal(QStringLiteral("company"), who.company)
        .equal(QStringLiteral("no_sanad"), letters::codes_of(letter_kind::incoming).code)
        .equal(QStringLiteral("final"), 1)
        .range(QStringLiteral("daftar_date"), from, to);
    store::declared_query q(conn, QStringLiteral("kavon_arja"));
    // The row bounds apply to the line's own register number, which has_line() matches with the
    // letter's.
    q.equal(QStringLiteral("company"), who.company)
        .range(daftar_num, row_bound_value(filter.from_row), row_bound_value(filter.to_row));
    if (decl.rows == exception_rows::last_referral) {
        q.select({daftar_num, QStringLiteral("mahal")})
            .greatest_in_group(QStringLiteral("radif"), {QStringLiteral("company"), daftar_num})
            .filled(QStringLiteral("mahal"));
    } else {
        q.select({daftar_num, QStringLiteral("mahal"), QStringLiteral("radif")}).no_date(QStringLiteral("return_date"));
    }
    // Company and register number together tie a line to its letter, as the number alone could
    // also belong to another company.
    q.has_line(letter, QStringList{QStringLiteral("company"), daftar_num}).order_by(daftar_num);
    // Only this list can hold several rows of one letter, so only it needs the second key for a
    // fixed order.
    if (decl.rows == exception_rows::open_referrals)
        q.order_by(QStringLiteral("radif"));
    return q;
}

// A change of order or length here must be repeated in exception_captions() and exception_page().
// For the letter lists the first eight fields are the visible part; the four after them are the
// raw party names, which the print layouts bind to.
QStringList exception_fields(const exception_list_decl& decl)
{
    // From the right edge: the register row first.
    if (letters_list(decl))
        return {daftar_num,                 QStringLiteral("nameh_num"),  QStringLiteral("nameh_date"),
                QStringLiteral("peavast"),  QStringLiteral("faras"),      QStringLiteral("vahead_faras"),
                QStringLiteral("gir"),      QStringLiteral("vahead_gir"), QStringLiteral("faras_name"),
                QStringLiteral("name_gir"), QStringLiteral("name_faras"), QStringLiteral("gir_name")};
    // The field arja is no column of the query; exception_page() fills it from mahal.
    return {daftar_num, QStringLiteral("nameh_num"), QStringLiteral("nameh_date"), QStringLiteral("peavast"),
            QStringLiteral("arja")};
}

QStringList exception_captions(const exception_list_decl& decl)
{
    // The last four captions repeat the sender and receiver captions because they head the raw
    // party columns, which stay hidden.
    if (letters_list(decl))
        return {QStringLiteral("رديف دفتر"), QStringLiteral("شماره نامه"),  QStringLiteral("تاريخ نامه"),
                QStringLiteral("پيوست"),     QStringLiteral("فرستنده"),     QStringLiteral("واحد فرستنده"),
                QStringLiteral("گيرنده"),    QStringLiteral("واحد گيرنده"), QStringLiteral("فرستنده"),
                QStringLiteral("گيرنده"),    QStringLiteral("فرستنده"),     QStringLiteral("گيرنده")};
    return {QStringLiteral("رديف دفتر"), QStringLiteral("شماره نامه"), QStringLiteral("تاريخ نامه"),
            QStringLiteral("پيوست"), QStringLiteral("محل ارجاع")};
}

bool exception_column_shown(const exception_list_decl& decl, const QString& field, letter_kind kind)
{
    if (!letters_list(decl))
        return true;
    // Positions 8 to 11 are the raw party names and stay hidden, as does a field the list does not
    // have, found at -1. Moving a field across position 8 changes whether it shows.
    const int at = int(exception_fields(decl).indexOf(field));
    if (at < 0 || at >= 8)
        return false;
    // Of the two unit columns one shows at a time, so a letter list shows seven columns for either
    // kind.
    if (field == QLatin1String("vahead_gir"))
        return kind == letter_kind::incoming;
    if (field == QLatin1String("vahead_faras"))
        return kind != letter_kind::incoming;
    return true;
}

std::vector<QVariantList> exception_page(const letters::letter_store& letters, const exception_list_decl& decl,
                                         const routines::record_set& page)
{
    // Numbers stand in page order, and one number may occur several times in the open referrals
    // list.
    std::vector<qint64> numbers;
    numbers.reserve(size_t(page.size()));
    for (int r = 0; r < page.size(); ++r)
        numbers.push_back(page.value(r, daftar_num).toLongLong());
    // The kind comes from the store passed in, so the caller must pass the store of the kind the
    // page was queried for.
    const bool incoming = letters.kind() == letter_kind::incoming;
    QStringList columns{daftar_num, QStringLiteral("peavast"), QStringLiteral("nameh_date"), QStringLiteral("nameh_num")};
    if (letters_list(decl))
        columns << QStringLiteral("vahead_gir") << QStringLiteral("vahead_faras") << QStringLiteral("faras_name")
                << QStringLiteral("name_gir") << QStringLiteral("name_faras") << QStringLiteral("gir_name");
    // One read serves the whole page instead of one per row.
    const routines::record_set read = letters.letter_rows(numbers, columns);
    // Rows are found by register number, so the order of the read does not matter and several
    // referral lines can share one letter row.
    QHash<qint64, int> at;
    for (int r = 0; r < read.size(); ++r)
        at.insert(read.value(r, daftar_num).toLongLong(), r);

    std::vector<QVariantList> out;
    out.reserve(size_t(page.size()));
    for (int r = 0; r < page.size(); ++r) {
        const auto found = at.constFind(numbers[size_t(r)]);
        // A letter that was not read still gets an entry, an empty one, so that out[r] keeps
        // belonging to row r of the page.
        if (found == at.constEnd()) {
            out.emplace_back();
            continue;
        }
        const int l = *found;
        // Looks in the letter just read; the place of a referral is taken from the page row
        // instead, because it belongs to the line and not to the letter.
        const auto v = [&](const char* name) { return read.value(l, QLatin1String(name)); };
        // The generic sender and receiver cells draw on different columns by kind: faras_name and
        // name_gir for incoming letters, name_faras and gir_name for outgoing ones. The last four
        // cells repeat all of them unchosen for the print layouts.
        if (letters_list(decl))
            out.push_back({v("daftar_num"), v("nameh_num"), v("nameh_date"), v("peavast"),
                           incoming ? v("faras_name") : v("name_faras"), v("vahead_faras"),
                           incoming ? v("name_gir") : v("gir_name"), v("vahead_gir"), v("faras_name"), v("name_gir"),
                           v("name_faras"), v("gir_name")});
        else
            out.push_back({v("daftar_num"), v("nameh_num"), v("nameh_date"), v("peavast"),
                           page.value(r, QStringLiteral("mahal")).toString().trimmed()});
    }
    return out;
}

} // namespace kavon::secretariat
