#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "database/module_log.h"
#include "database/store/register_store.h"
#include "database/store/settings_row.h"
#include "documents/referral/document_send.h"

namespace kavon {
class lookup_lists;
struct login_state;
}

namespace kavon::secretariat {

// The two request kinds of the goods pages, the one table that tells them
// apart: everything else is built once for both.
struct goods_variant {
    bool purchase = false;
    QString kind_name;        // the document kind ("goods_request", "purchase_request")
    QString right;            // the post's column that opens the page
    QString caption;          // the page's tab
    QString setup_table;      // the requirement flags
    QString control_table;    // the user's fixed requester and unit
    QString person_table;     // the requesters
    QString header_table;     // the kind's document in the registry
    QString number_column;
    QString lines_table;
    bool serial_pish = false; // the header carries `serial_pish` (written 0)
    int history_kind = 0;     // `no_sanad` of the document history row
    companies::module_log family_log = companies::module_log::stock;
    QString word;             // the request's name in the log texts
    // The messages of the checks on items, subject and recipients span
    // several lines (the purchase page) instead of one.
    bool split_messages = false;
};

const goods_variant& goods_variant_of(bool purchase);

// Texts of the goods pages.
namespace goods_texts {
inline const QString unit_missing = QStringLiteral(" واحد درخواست کننده وارد نشده است ");
inline const QString requester_missing = QStringLiteral(" شخص درخواست کننده وارد نشده است ");
// "خطا در خط " + the line's place from 1 + one or two carriage returns + the message.
inline const QString line_error = QStringLiteral("خطا در خط ");
inline const QString item_wrong = QStringLiteral(" كالا بطور صحيح وارد نشده است . ");
inline const QString centre_required = QStringLiteral(" مركز وارد نشده است مشخص نمودن مركز الزامي ميباشد ");
inline const QString project_required = QStringLiteral(" پروژه وارد نشده است مشخص نمودن پروژه الزامي ميباشد ");
inline const QString contract_required = QStringLiteral(" قرارداد وارد نشده است مشخص نمودن قرارداد الزامي ميباشد ");
inline const QString contract_unknown = QStringLiteral(" شماره قرارداد ثبت نشده ميباشد . ");
inline const QString quantity_missing = QStringLiteral(" تعداد درخواست وارد نشده است . ");
inline const QString line_recipient_missing = QStringLiteral(" گيرنده مشخص نشده است ");
inline const QString confirm = QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ");
inline const QString sent = QStringLiteral(" ارسال شد ");
inline const QString invalid_value = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
// The messages that the purchase page spreads over lines.
QString no_items(bool purchase);
QString no_subject(bool purchase);
QString no_recipient(bool purchase);
} // namespace goods_texts

// One row of the lines grid as typed.
struct goods_line {
    QString part;
    QString part_name;
    QString quantity;
    QString center;
    QString projeh;
    QString gharar;
    QString description;
};

// What a goods or purchase page holds, with the request sheet's subject and
// referral lines.
struct goods_request {
    QString requester;
    QString unit;
    QString description;
    std::vector<goods_line> lines;        // every grid row in order, blank ones too
    QString subject;                      // as typed
    std::vector<documents::referral_line> referrals; // the referral grid's lines in order
};

// Where a refused send puts the focus.
enum class goods_focus { none, unit, requester, line, subject, referral_lines };

struct goods_refusal {
    QString message;
    goods_focus focus = goods_focus::none;
    int row = -1;   // the grid row (from 0) of a line's refusal
};

// Which requester and unit the user may pick: a fixed pair (the user's
// active control row, both chosen) or the whole lists, nothing chosen.
struct requester_choice {
    QStringList requesters;
    QStringList units;
    bool fixed = false;
};

struct requirement_flags {
    bool center = false;
    bool projeh = false;
    bool gharar = false;
};

// The quantity a cell holds: the number its text begins with (Persian digits
// read, thousands commas passed over), rounded half to even to two places;
// "0" when it begins with no number.
QString quantity_value(const QString& cell);
// The same as the grid shows it ("###,###.##": thousands commas, at most
// two places); an empty cell stays empty.
QString quantity_shown(const QString& cell);

// The rules of the goods and purchase requests, without widgets: the pick
// sources, the requirement flags, the checks in order and the send.
class goods_requests {
public:
    goods_requests(login_state& state, bool purchase);
    ~goods_requests();

    const goods_variant& variant() const { return variant_; }
    const documents::document_kind& kind() const;

    // The register of the request document and its lines, declared once per kind.
    static std::shared_ptr<const store::register_decl> declaration(bool purchase);
    static const store::settings_decl& settings(bool purchase);

    // The company's flags; its settings row is made when missing.
    requirement_flags flags();
    requester_choice requesters();

    // Pick sources of the lines grid, one page each for the typed text:
    // items (code, name, class, band, unit, stock, final stock) of active
    // stock items that are no services, by code (the item-code and the
    // item-name lists show the same rows); centres and projects (code,
    // name); finalised contracts (subject, party, date, number).
    std::vector<QStringList> items(const QString& typed);
    std::vector<QStringList> centres(const QString& typed);
    std::vector<QStringList> projects(const QString& typed);
    std::vector<QStringList> contracts(const QString& typed);
    // The item of an exact code (or name), whatever its flags when `any`.
    std::optional<QStringList> item(const QString& text, bool by_name, bool any = false);

    // The checks before the confirmation, in order; the first refusal.
    std::optional<goods_refusal> check(const goods_request& request);
    // The request document as stored: header and its lines.
    store::declared_record record(const goods_request& request) const;
    // Writes the request, its lines, its history, the referral rows, the
    // cartable items and the log rows in one transaction (the checks passed
    // and the user agreed).
    documents::send_outcome send(const goods_request& request);

private:
    bool contract_known(const QString& number);
    store::login who() const;

    login_state& state_;
    const goods_variant& variant_;
    std::optional<requirement_flags> flags_;
};

} // namespace kavon::secretariat
