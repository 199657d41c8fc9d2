#include "viewers/ledger/voucher_rules.h"

#include "services/reports/number_format.h"

namespace kavon::viewers::ledger {

namespace {

const QString grouped = QStringLiteral("###,###");

// An amount grouped, 0 (or none) empty.
QString amount_in(const QVariant& v, const QString& format)
{
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return {};
    return format_value(v, format);
}

QString amount(const QVariant& v) { return amount_in(v, grouped); }
QString foreign_amount(const QVariant& v) { return amount_in(v, QStringLiteral("###,###.##")); }
// The detail account's code: "0" where the line has none.
QString detail_code(const QVariant& v) { return v.isNull() ? QStringLiteral("0") : v.toString().trimmed(); }

// The lines grid's columns in their order (voucher_column): the line's
// field, its caption and how its cell shows it (none: trimmed).
struct column_row {
    const char* field;
    const char* caption;
    QString (*how)(const QVariant& value) = nullptr;
};
const column_row column_rows[voucher_column_count] = {
    {"hasab_name", "نام معين"}, {"number3", "كد معين"}, {"TAF_name", "نام تفصيلي"},
    {"number5", "كد تفصيلي", detail_code}, {"center", "مركز"}, {"projeh", "پروژه"}, {"explain", "شرح"},
    {"debit", "بدهكار", amount}, {"credit", "بستانكار", amount}, {"number1", "number1"}, {"number2", "number2"},
    {"number3", "number3"}, {"number4", "number4"}, {"dollar", "ارز خارجي", foreign_amount}, {"no_dollar", "نوع ارز"},
    {"dollar_change", "نرخ تبديل", amount}, {"quantity", "تعداد", amount}, {"quantity_change", "نرخ تبديل", amount},
    {"c_quantity", "c_quantity"}, {"c_dollar", "c_dollar"}, {"c_group_taf", "c_group_taf"},
    {"c_control_save", "c_control_save"}, {"c_control_aghdam", "c_control_aghdam"}, {"taf_ok", "taf_ok"},
    {"kharid", "kharid"}, {"sale", "forosh"}, {"check_number", "تفصيلي 2"}, {"gharar", "شماره قرارداد"},
    {"nagad", "nagad"}, {"no_nagad", "no_nagad"}, {"anbar", "anbar"}, {"no_anbar", "no_anbar"}, {"kavon", "kavon"},
    {"no_kavon", "no_kavon"}};

} // namespace

const std::vector<kit::shown_column>& voucher_columns()
{
    static const std::vector<kit::shown_column> columns = [] {
        std::vector<kit::shown_column> out;
        for (const column_row& r : column_rows) {
            out.push_back(kit::shown_text(QString::fromLatin1(r.field), QString::fromUtf8(r.caption), true));
            if (r.how)
                out.back().how = r.how;
        }
        // The subsidiary account's code: its general and subsidiary codes.
        out[col_account_code].text = [](const kit::field_row& line) {
            return line.value(QStringLiteral("number3")).toString().trimmed() + u'/'
                + line.value(QStringLiteral("number4")).toString().trimmed();
        };
        return out;
    }();
    return columns;
}

namespace {

// The texts of the sums and the side of the balance, in `format`.
voucher_totals worded(qint64 debit, qint64 credit, const QString& format)
{
    voucher_totals out;
    out.debit = debit;
    out.credit = credit;
    out.debit_text = format_value(debit, format);
    out.credit_text = format_value(credit, format);
    const qint64 remainder = debit - credit;
    if (remainder != 0)
        out.side = remainder > 0 ? voucher_texts::debit_side : voucher_texts::credit_side;
    out.remainder_text = format_value(remainder > 0 ? remainder : -remainder, format);
    return out;
}

// A grid cell's amount: its grouping dropped; empty or no number 0.
qint64 cell_amount(const QString& cell)
{
    QString digits = cell.trimmed();
    digits.remove(u',');
    bool whole = false;
    const qint64 n = digits.toLongLong(&whole);
    return whole ? n : qint64(digits.toDouble());
}

} // namespace

voucher_totals totals_of(const std::vector<kit::field_row>& lines)
{
    qint64 debit = 0;
    qint64 credit = 0;
    for (const kit::field_row& l : lines) {
        debit += l.value(QStringLiteral("debit")).toLongLong();
        credit += l.value(QStringLiteral("credit")).toLongLong();
    }
    return worded(debit, credit, grouped);
}

voucher_totals recount_of(const QStringList& debit_cells, const QStringList& credit_cells)
{
    qint64 debit = 0;
    qint64 credit = 0;
    for (const QString& c : debit_cells)
        debit += cell_amount(c);
    for (const QString& c : credit_cells)
        credit += cell_amount(c);
    return worded(debit, credit, QStringLiteral("###,##0"));
}

bool is_return(const kit::field_row& line)
{
    return line.value(QStringLiteral("kavon")).toInt() != 0;
}

line_labels labels_of(const kit::field_row& line, const QString& previous_treasury)
{
    line_labels out;
    const bool returned = is_return(line);
    out.purchase = returned ? voucher_texts::purchase_return : voucher_texts::purchase;
    out.sale = returned ? voucher_texts::sale_return : voucher_texts::sale;
    out.stock = line.value(QStringLiteral("no_anbar")).toInt() == 1 ? voucher_texts::receipt : voucher_texts::issue;
    switch (line.value(QStringLiteral("no_nagad")).toInt()) {
    case 1: out.treasury = QStringLiteral("دريافت نقدي"); break;
    case 2: out.treasury = QStringLiteral("پرداخت نقدي"); break;
    case 3: out.treasury = QStringLiteral("دريافت چک"); break;
    case 4: out.treasury = QStringLiteral("پرداخت چک"); break;
    default: out.treasury = previous_treasury; break;
    }
    return out;
}

std::map<int, int> columns_shown_by(const store::declared_row& setup)
{
    std::map<int, int> out;
    const auto on = [&setup](const char* column) { return setup.value(QString::fromLatin1(column)).toInt() == 1; };
    // Widths as the ledger gives them in twips, at 15 twips a pixel.
    if (on("gharar"))
        out[col_gharar] = 90;
    if (on("center"))
        out[col_center] = 700 / 15;
    if (on("projeh"))
        out[col_project] = 700 / 15;
    if (on("control_check"))
        out[col_check_number] = 1440 / 15;
    return out;
}

} // namespace kavon::viewers::ledger
