/*
 * Holds the rules and the database work behind the goods and purchase request pages. A variant
 * chosen once per object supplies the tables, columns and texts in which the two differ. check
 * returns the first fault of a request or nothing; record turns the request into a header row and
 * line rows; send passes these with the referral lines to send_document. send does not call check,
 * so the caller must do so first. quantity_value serves the check, the stored row and the
 * displayed text, which keeps all three in agreement.
 */
#include "secretariat/cartable/requests/goods_requests.h"

#include <QSet>

#include "database/empty_date.h"
#include "database/store/declared_query.h"
#include "kit/session.h"
#include "masterdata/lists/base_list_reader.h"
#include "secretariat/cartable/requests/request_registers.h"
#include "services/data/decimal.h"
#include "services/data/document_history.h"
#include "services/data/pick_lists.h"
#include "services/login_state.h"
#include "services/ui/key_filters.h"

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {

const QString cr = QStringLiteral("\r");

goods_variant make_variant(bool purchase)
{
    goods_variant v;
    v.purchase = purchase;
    v.kind_name = purchase ? QStringLiteral("purchase_request") : QStringLiteral("goods_request");
    v.right = purchase ? QStringLiteral("request_kharid") : QStringLiteral("request_part");
    v.caption = purchase ? QStringLiteral("درخواست خريد ") : QStringLiteral("درخواست کالا");
    v.setup_table = purchase ? QStringLiteral("kharid_setup") : QStringLiteral("stock_setup");
    v.control_table = purchase ? QStringLiteral("kharid_control_request") : QStringLiteral("stock_control_request");
    v.person_table = purchase ? QStringLiteral("kharid_request_person") : QStringLiteral("stock_request_person");
    // The request document and its number are the registry's.
    const document_kind& kind = document_kinds::registry().kind(v.kind_name);
    v.header_table = kind.document_table;
    v.number_column = kind.number_column;
    v.lines_table = purchase ? QStringLiteral("kharid_request_radif") : QStringLiteral("stock_request_radif");
    // Set for goods only. make_declaration adds the column and record() fills it under this same
    // flag, so the two must stay in step.
    v.serial_pish = !purchase;
    v.history_kind = purchase ? 17 : 9;
    v.family_log = purchase ? companies::module_log::kharid : companies::module_log::stock;
    v.word = purchase ? QStringLiteral("درخواست خريد") : QStringLiteral("درخواست کالا");
    v.split_messages = purchase;
    return v;
}

// A check's message: one line, or the purchase page's two parts with an
// empty line between.
QString split_or_joined(bool purchase, const QString& head, const QString& joined_tail, const QString& split_tail)
{
    // Only one of the tails is used: the purchase page gets the head, a blank, two returns and the
    // split tail, the goods page the head followed directly by the joined tail.
    return purchase ? head + u' ' + cr + cr + split_tail : head + joined_tail;
}

std::shared_ptr<const store::register_decl> make_declaration(bool purchase)
{
    const goods_variant& v = goods_variant_of(purchase);
    auto d = std::make_shared<store::register_decl>();
    d->table = v.header_table;
    d->key_columns = {v.number_column};
    // record() sets each of these columns except the number, which is named below as the
    // register's numbered column. A column added here needs a value there.
    d->columns = {v.number_column,               QStringLiteral("date"),           QStringLiteral("attach"),
                  QStringLiteral("attach_ok"),   QStringLiteral("person"),         QStringLiteral("person_ok"),
                  QStringLiteral("name_person"), QStringLiteral("name_person_ok"), QStringLiteral("batel"),
                  QStringLiteral("tayid"),       QStringLiteral("tayid_date"),     QStringLiteral("vahead")};
    if (v.serial_pish)
        d->columns << QStringLiteral("serial_pish");
    // The empty approval date keeps its blanks.
    d->untrimmed = {QStringLiteral("tayid_date")};
    d->number.column = v.number_column;
    store::child_decl lines;
    // record() files its line rows under this same name; a change on one side alone would separate
    // the lines from their declaration.
    lines.name = QStringLiteral("lines");
    lines.table = v.lines_table;
    lines.link = {QStringLiteral("serial")};
    lines.columns = {QStringLiteral("radif"),   QStringLiteral("part"),   QStringLiteral("quantity"),
                     QStringLiteral("quantity_ok"), QStringLiteral("center"), QStringLiteral("projeh"),
                     QStringLiteral("gharar"),  QStringLiteral("description")};
    lines.order = QStringLiteral("radif");
    // The grid's places are kept, gaps and all.
    lines.number_lines = false;
    // Agrees with record(), which leaves out lines whose part is blank.
    lines.needed = {QStringLiteral("part")};
    d->children.push_back(lines);
    // The family's activity log: " فرم ثبت درخواست کالا " + requester +
    // " شماره سريال " + " <serial>" + " از کاتابل ايجاد گرديد ".
    d->log_save = QStringLiteral(" فرم ثبت ") + v.word + u' ';
    d->log_module = v.family_log;
    // The column name is captured by copy because this function is kept in the declaration long
    // after make_declaration has returned.
    d->log_detail = [number = v.number_column](const store::declared_row& row) {
        return row.text(QStringLiteral("name_person")).trimmed() + QStringLiteral(" شماره سريال ") + u' '
            + row.text(number).trimmed() + QStringLiteral(" از کاتابل ايجاد گرديد ");
    };
    return d;
}

store::settings_decl make_settings(bool purchase)
{
    store::settings_decl d;
    d.table = goods_variant_of(purchase).setup_table;
    d.columns = {QStringLiteral("alzam_center_request"), QStringLiteral("alzam_projeh_request"),
                 QStringLiteral("alzam_gharar_request")};
    d.owned = d.columns;
    return d;
}

// Each output line has its cells in the order of the columns argument, trimmed. keep receives the
// row's index in the source, not in the output.
std::vector<QStringList> texts_of(const lookup_rows& rows, const QStringList& columns,
                                  const std::function<bool(size_t)>& keep = {})
{
    std::vector<QStringList> out;
    for (size_t r = 0; r < rows.rows.size(); ++r) {
        // An empty std::function tests false, so without a filter all rows are kept.
        if (keep && !keep(r))
            continue;
        QStringList line;
        for (const QString& c : columns)
            line << rows.value(r, c).toString().trimmed();
        out.push_back(std::move(line));
    }
    return out;
}

// The order is relied on by position: items() sorts by cell 0 and formats cells 5 and 6, and the
// page's captions and fill rules count the same way.
const QStringList item_columns = {QStringLiteral("number"), QStringLiteral("name"),     QStringLiteral("tabag"),
                                  QStringLiteral("band"),   QStringLiteral("unit"),     QStringLiteral("quantity"),
                                  QStringLiteral("f_quantity")};

// An item the goods pages offer: active, in stock use, no service.
bool offered(const lookup_rows& rows, size_t r)
{
    // All three conditions must hold. A null value reads as 0, so an item with no active mark is
    // not offered, while one with no khadamat mark does not fail on that account.
    return rows.value(r, QStringLiteral("active")).toInt() == 1 && rows.value(r, QStringLiteral("active_stock")).toInt() == 1
        && rows.value(r, QStringLiteral("khadamat")).toInt() == 0;
}

// place counts from 1, as the user sees the grid. One return puts the message on the next line,
// two leave an empty line between.
QString line_refusal(int place, int returns, const QString& message)
{
    return goods_texts::line_error + QString::number(place) + cr.repeated(returns) + message;
}

} // namespace

const goods_variant& goods_variant_of(bool purchase)
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. Building on first use also means the registry is not asked during static
    // initialisation.
    static const goods_variant goods = make_variant(false);
    static const goods_variant buying = make_variant(true);
    return purchase ? buying : goods;
}

namespace goods_texts {
QString no_items(bool purchase)
{
    return split_or_joined(purchase, QStringLiteral(" كالايي وارد نشده است"), QStringLiteral(" .... ثبت امكان پذير نيست  "),
                           QStringLiteral(" ثبت امكان پذير نيست  "));
}
QString no_subject(bool purchase)
{
    return split_or_joined(purchase, QStringLiteral(" موضوع وارد نشده است"), QStringLiteral(" ....  ثبت امكان پذير نيست "),
                           QStringLiteral(" ثبت امكان پذير نيست "));
}
QString no_recipient(bool purchase)
{
    return split_or_joined(purchase, QStringLiteral(" گيرنده مشخص نشده است"), QStringLiteral(" ....  ثبت امكان پذير نيست "),
                           QStringLiteral(" ثبت امكان پذير نيست "));
}
} // namespace goods_texts

// Always returns plain ASCII text with at most two decimals and no commas; text with no usable
// number gives 0. Example: 1,234.565 is collected as 1234.565, which is 1234565 units at scale 3;
// divided by 10 with halves going to the even neighbour it becomes 123456 units at scale 2, so the
// result is 1234.56.
QString quantity_value(const QString& cell)
{
    // The leading number of the text, as the grid's number format shows it
    // (thousands commas) and as a Persian keyboard types it.
    QString text;
    bool point = false;
    // Stops at the first character that cannot continue the number: 12 kg gives 12, and -5 stops
    // at once and ends as 0. A comma is skipped only after a digit and before the point, so 1.2,3
    // gives 1.2.
    for (QChar c : cell.trimmed()) {
        c = to_ascii_digit(c);
        if (c.isDigit())
            text += c;
        else if (c == u',' && !point && !text.isEmpty())
            continue;
        else if (c == u'.' && !point)
            point = true, text += c;
        else
            break;
    }
    // A point with nothing after it is dropped, so 12. is read as 12 and a lone point as no
    // number.
    if (text.endsWith(u'.'))
        text.chop(1);
    const std::optional<decimal> value = text.isEmpty() ? std::nullopt : decimal::parse(text);
    if (!value)
        return QStringLiteral("0");
    std::optional<decimal> rounded = value;
    // Only a scale above 2 needs rounding. The divisor is ten for each surplus decimal: scale 4
    // gives 100.
    if (value->scale() > 2) {
        qint64 divisor = 1;
        for (int s = 2; s < value->scale(); ++s)
            divisor *= 10;
        // When the division or the conversion back yields no value, the result falls to 0, which
        // check() then refuses as a missing quantity.
        const std::optional<qint64> units = divide_half_even(value->units(), divisor);
        rounded = units ? decimal::from_units(*units, 2) : std::nullopt;
    }
    if (!rounded)
        return QStringLiteral("0");
    // Written without the fraction's trailing zeros: 0.50 is 0.5, 0.00 is 0.
    QString out = rounded->to_string();
    // Zeros are stripped only behind a point; without this test 100 would shrink to 1.
    if (out.contains(u'.')) {
        while (out.endsWith(u'0'))
            out.chop(1);
        if (out.endsWith(u'.'))
            out.chop(1);
    }
    return out.isEmpty() ? QStringLiteral("0") : out;
}

// Unlike quantity_value, a blank cell stays blank and does not become 0. Shown text can be passed
// in again without change, because quantity_value skips the commas.
QString quantity_shown(const QString& cell)
{
    if (cell.trimmed().isEmpty())
        return {};
    const QString value = quantity_value(cell);
    const qsizetype point = value.indexOf(u'.');
    QString whole = point < 0 ? value : value.left(point);
    // Works from the right so that an inserted comma does not shift the places still to come:
    // 1234567 gets one at 4, then at 1, giving 1,234,567. Stopping at 0 keeps 123 from getting a
    // leading comma.
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, u',');
    return point < 0 ? whole : whole + value.mid(point);
}

goods_requests::goods_requests(login_state& state, bool purchase) : state_(state), variant_(goods_variant_of(purchase)) {}

goods_requests::~goods_requests() = default;

const document_kind& goods_requests::kind() const { return document_kinds::registry().kind(variant_.kind_name); }

std::shared_ptr<const store::register_decl> goods_requests::declaration(bool purchase)
{
    // One declaration per kind, built at the first call and then shared by all requests; it is
    // const because they hold the same object.
    static const auto goods = make_declaration(false);
    static const auto buying = make_declaration(true);
    return purchase ? buying : goods;
}

const store::settings_decl& goods_requests::settings(bool purchase)
{
    static const store::settings_decl goods = make_settings(false);
    static const store::settings_decl buying = make_settings(true);
    return purchase ? buying : goods;
}

// Made anew for each use, so company, actor and day are the session's at that moment. The
// connection is only pointed to and stays the session's own.
store::login goods_requests::who() const
{
    store::login l;
    l.conn = &kit::session_connection(state_);
    l.company = state_.current_company;
    l.actor = kit::actor_of(state_);
    l.today = state_.today_persian;
    return l;
}

// Read once per object and then kept, so a later change in the setup table is not seen by a page
// already open. Only the value 1 makes a column required. If the read throws, nothing is kept and
// the next call tries again.
requirement_flags goods_requests::flags()
{
    if (!flags_) {
        store::settings_row settings_row(settings(variant_.purchase), who());
        const store::declared_row row = settings_row.load();
        flags_ = requirement_flags{row.value(QStringLiteral("alzam_center_request")).toInt() == 1,
                                   row.value(QStringLiteral("alzam_projeh_request")).toInt() == 1,
                                   row.value(QStringLiteral("alzam_gharar_request")).toInt() == 1};
    }
    return *flags_;
}

requester_choice goods_requests::requesters()
{
    connection& conn = kit::session_connection(state_);
    requester_choice out;
    const routines::record_set control = store::declared_query(conn, variant_.control_table)
                                             .select({QStringLiteral("person"), QStringLiteral("vahead"), QStringLiteral("active")})
                                             .equal(QStringLiteral("company"), state_.current_company)
                                             .equal(QStringLiteral("carbar"), state_.current_user_name.trimmed())
                                             .limit(1)
                                             .rows();
    // Index 2 is the active column, by the order of the select. A row for this user with 0 there
    // ties the user to the one person and unit it names, and both lists then hold a single entry.
    if (!control.rows().empty() && control.rows().front().at(2).toInt() == 0) {
        out.fixed = true;
        out.requesters << control.rows().front().at(0).toString().trimmed();
        out.units << control.rows().front().at(1).toString().trimmed();
        return out;
    }
    // Reached when the user has no control row or its active value is not 0: the choice is open
    // among all of the company's requesters and the units list.
    const routines::record_set people = store::declared_query(conn, variant_.person_table)
                                            .select({QStringLiteral("person_name")})
                                            .equal(QStringLiteral("company"), state_.current_company)
                                            .order_by(QStringLiteral("person_name"))
                                            .rows();
    for (const QVariantList& row : people.rows())
        out.requesters << row.front().toString().trimmed();
    masterdata::base_lists lists;
    out.units = lists.use(conn, masterdata::list_store::list_group, 22, state_.current_company)->names();
    return out;
}

// The rows come back ordered by code as text, so 10 stands before 9.
std::vector<QStringList> goods_requests::items(const QString& typed)
{
    connection& conn = kit::session_connection(state_);
    const auto rows = kit::session_lookup(conn, state_).page(conn, lookup_list::part, typed);
    // The filter runs on a page already fetched, so a result may be shorter than a page although
    // more items match.
    std::vector<QStringList> out = texts_of(*rows, item_columns, [&](size_t r) { return offered(*rows, r); });
    // The stock and the final stock as the quantities are shown.
    for (QStringList& row : out)
        for (const int at : {5, 6})
            row[at] = quantity_shown(row[at]);
    // Both item lists show one list, by code.
    std::stable_sort(out.begin(), out.end(), [](const QStringList& a, const QStringList& b) { return a[0] < b[0]; });
    return out;
}

// Finds one item by its code or, with by_name, by its name; any also admits items that are not
// offered. Blank text and no match both give an empty result, and the first match wins.
std::optional<QStringList> goods_requests::item(const QString& text, bool by_name, bool any)
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    connection& conn = kit::session_connection(state_);
    // The lookup is not told which column is meant, so the loop compares the wanted column again;
    // otherwise a code equal to another item's name could be taken for it.
    const auto rows = kit::session_lookup(conn, state_).exact(conn, lookup_list::part, wanted);
    const QString column = by_name ? QStringLiteral("name") : QStringLiteral("number");
    for (size_t r = 0; r < rows->rows.size(); ++r)
        if (rows->value(r, column).toString().trimmed() == wanted && (any || offered(*rows, r)))
            return texts_of(*rows, item_columns, [r](size_t at) { return at == r; }).front();
    return std::nullopt;
}

std::vector<QStringList> goods_requests::centres(const QString& typed)
{
    connection& conn = kit::session_connection(state_);
    // The code comes first and the name second, matching the captions the page gives this list.
    return texts_of(*kit::session_lookup(conn, state_).page(conn, lookup_list::center, typed),
                    {QStringLiteral("center_code"), QStringLiteral("center_name")});
}

std::vector<QStringList> goods_requests::projects(const QString& typed)
{
    connection& conn = kit::session_connection(state_);
    return texts_of(*kit::session_lookup(conn, state_).page(conn, lookup_list::projeh, typed),
                    {QStringLiteral("projeh_code"), QStringLiteral("projeh_name")});
}

std::vector<QStringList> goods_requests::contracts(const QString& typed)
{
    // Each line holds subject, party, date and number; the page takes the number from index 3.
    std::vector<QStringList> out;
    for (const final_contract& c : final_contracts(kit::session_connection(state_), state_.current_company, typed, pick_page_rows))
        out.push_back({c.subject, c.party, c.date, c.number});
    return out;
}

// Looks within the current company and compares the text as given, so the caller passes it
// trimmed.
bool goods_requests::contract_known(const QString& number)
{
    return store::declared_query(kit::session_connection(state_), QStringLiteral("gharar_sanad"))
        .equal(QStringLiteral("company"), state_.current_company)
        .equal(QStringLiteral("number"), number)
        .exists();
}

// Stops at the first fault, so the order of the tests decides which message the user sees:
// lengths, unit, requester, lines from top to bottom, then subject and referrals. It may read the
// database and lets its errors pass to the caller.
std::optional<goods_refusal> goods_requests::check(const goods_request& request)
{
    const bool purchase = variant_.purchase;
    // Values longer than their columns are refused before anything else:
    // the write would fail on them.
    if (request.unit.trimmed().size() > 20)
        return goods_refusal{goods_texts::invalid_value, goods_focus::unit};
    for (size_t i = 0; i < request.lines.size(); ++i) {
        const goods_line& l = request.lines[i];
        // Lines without an item code are passed over here, in the second loop and in record(), so
        // leftovers in their other cells are neither checked nor stored. The index still counts
        // them and stays equal to the grid row.
        if (l.part.trimmed().isEmpty())
            continue;
        // The message counts lines from 1 and the focus from 0: a fault in the third grid line is
        // reported as 3 and focuses row 2.
        if (l.gharar.trimmed().size() > 20 || l.center.trimmed().size() > 5 || l.projeh.trimmed().size() > 5)
            return goods_refusal{line_refusal(int(i) + 1, 1, goods_texts::invalid_value), goods_focus::line, int(i)};
    }
    if (request.unit.trimmed().isEmpty())
        return goods_refusal{goods_texts::unit_missing, goods_focus::unit};
    if (request.requester.trimmed().isEmpty())
        return goods_refusal{goods_texts::requester_missing, goods_focus::requester};
    const requirement_flags required = flags();
    // Stays false when no line carries an item code, however many lines the grid holds.
    bool any = false;
    for (size_t i = 0; i < request.lines.size(); ++i) {
        const goods_line& l = request.lines[i];
        if (l.part.trimmed().isEmpty())
            continue;
        any = true;
        const int place = int(i) + 1;
        const auto refuse = [&](int returns, const QString& message) {
            return goods_refusal{line_refusal(place, returns, message), goods_focus::line, int(i)};
        };
        // Looked up by code with any set, so the item has to exist but need not be among those
        // offered in the pick list.
        if (!item(l.part, false, true))
            return refuse(1, goods_texts::item_wrong);
        if (required.center && l.center.trimmed().isEmpty())
            return refuse(2, goods_texts::centre_required);
        if (required.projeh && l.projeh.trimmed().isEmpty())
            return refuse(2, goods_texts::project_required);
        if (required.gharar && l.gharar.trimmed().isEmpty())
            return refuse(2, goods_texts::contract_required);
        // A blank contract passes when the setup does not require one; a filled one must exist,
        // since the page lets it be typed by hand.
        if (!l.gharar.trimmed().isEmpty() && !contract_known(l.gharar.trimmed()))
            return refuse(1, goods_texts::contract_unknown);
        // Covers more than a blank cell: unreadable text gives 0 as well, and so does 0.004, which
        // rounds to 0.00.
        if (quantity_value(l.quantity) == QStringLiteral("0"))
            return refuse(1, goods_texts::quantity_missing);
    }
    // Tested after the loop, because only then is it known that no line had an item.
    if (!any)
        return goods_refusal{goods_texts::no_items(purchase), goods_focus::line};
    if (request.subject.isEmpty())
        return goods_refusal{goods_texts::no_subject(purchase), goods_focus::subject};
    if (request.referrals.empty())
        return goods_refusal{goods_texts::no_recipient(purchase), goods_focus::referral_lines};
    for (const referral_line& line : request.referrals)
        if (line.recipient.trimmed().isEmpty())
            return goods_refusal{goods_texts::line_recipient_missing, goods_focus::referral_lines};
    return std::nullopt;
}

// Only translates the request and tests nothing; the document number is left out because it is not
// known before the send.
store::declared_record goods_requests::record(const goods_request& request) const
{
    store::declared_record r;
    r.row.set(QStringLiteral("date"), state_.today_persian);
    r.row.set(QStringLiteral("attach"), request.description.trimmed());
    for (const char* blank : {"attach_ok", "person", "person_ok", "name_person_ok"})
        r.row.set(QString::fromLatin1(blank), QString());
    r.row.set(QStringLiteral("name_person"), request.requester.trimmed());
    r.row.set(QStringLiteral("batel"), 0);
    r.row.set(QStringLiteral("tayid"), 0);
    r.row.set(QStringLiteral("tayid_date"), empty_date_text);
    r.row.set(QStringLiteral("vahead"), request.unit.trimmed());
    if (variant_.serial_pish)
        r.row.set(QStringLiteral("serial_pish"), 0);
    // The reference stays bound to the entry inside r, so the rows pushed below land directly in
    // the record.
    std::vector<store::declared_row>& lines = r.lines[QStringLiteral("lines")];
    for (size_t i = 0; i < request.lines.size(); ++i) {
        const goods_line& l = request.lines[i];
        if (l.part.trimmed().isEmpty())
            continue;
        store::declared_row line;
        line.set(QStringLiteral("radif"), int(i) + 1);
        line.set(QStringLiteral("part"), l.part);
        // Stored in plain form, so a cell showing 1,234.5 is written as 1234.5.
        line.set(QStringLiteral("quantity"), quantity_value(l.quantity));
        line.set(QStringLiteral("quantity_ok"), 0);
        line.set(QStringLiteral("center"), l.center);
        line.set(QStringLiteral("projeh"), l.projeh);
        line.set(QStringLiteral("gharar"), l.gharar);
        line.set(QStringLiteral("description"), l.description.trimmed());
        lines.push_back(std::move(line));
    }
    return r;
}

send_outcome goods_requests::send(const goods_request& request)
{
    connection& conn = kit::session_connection(state_);
    send_request r;
    // Points to the registry's own entry, not to a copy, so it is still valid when send_document
    // uses it.
    r.kind = &kind();
    r.document_register = declaration(variant_.purchase);
    r.record = record(request);
    r.subject = request.subject.trimmed();
    r.lines = request.referrals;
    // " درخواست کالا به شماره سند " and the number with its leading blank.
    r.refer_log = kind().refer_prefix + u' ';
    // The register's own row in the family's log stands for the "درج" row.
    r.log_insert = false;
    const int history = variant_.history_kind;
    login_state& state = state_;
    // The history entry needs the document's number, which exists only once the send has assigned
    // it, so it is written from this callback. The empty result reports no refusal. Connection and
    // session are captured by reference because both outlive the send_document call below.
    r.with_document = [&conn, &state, history](qint64 number, const QString&) -> std::optional<store::save_outcome> {
        log_document_action(conn, state, number, history, history_action::insert);
        return std::nullopt;
    };
    const referral_actor actor{state_.current_company, state_.current_user_serial, state_.current_user_name,
                               state_.today_persian};
    // A refusal comes back in the outcome, while a database error leaves as an exception for the
    // page to catch.
    return send_document(conn, actor, r);
}

} // namespace kavon::secretariat
