#include "viewers/ledger/voucher_rules.h"

#include "services/reports/number_format.h"

namespace kavon::viewers::ledger {

namespace {

const QString grouped = QStringLiteral("###,###");

} // namespace

std::vector<kit::shown_column> voucher_columns()
{
    // Each column's field under its caption (none: the field's name), its
    // text trimmed, an amount grouped (0 or none empty).
    struct line_column {
        const char* field;
        const char* caption;
        const char* format;
    };
    static const line_column declared[] = {
        {"hasab_name", "نام معين", nullptr}, {"number3", "كد معين", nullptr}, {"TAF_name", "نام تفصيلي", nullptr},
        {"number5", "كد تفصيلي", nullptr}, {"center", "مركز", nullptr}, {"projeh", "پروژه", nullptr},
        {"explain", "شرح", nullptr}, {"debit", "بدهكار", "###,###"}, {"credit", "بستانكار", "###,###"},
        {"number1", nullptr, nullptr}, {"number2", nullptr, nullptr}, {"number3", nullptr, nullptr},
        {"number4", nullptr, nullptr}, {"dollar", "ارز خارجي", "###,###.##"}, {"no_dollar", "نوع ارز", nullptr},
        {"dollar_change", "نرخ تبديل", "###,###"}, {"quantity", "تعداد", "###,###"},
        {"quantity_change", "نرخ تبديل", "###,###"}, {"c_quantity", nullptr, nullptr}, {"c_dollar", nullptr, nullptr},
        {"c_group_taf", nullptr, nullptr}, {"c_control_save", nullptr, nullptr}, {"c_control_aghdam", nullptr, nullptr},
        {"taf_ok", nullptr, nullptr}, {"kharid", nullptr, nullptr}, {"sale", "forosh", nullptr},
        {"check_number", "تفصيلي 2", nullptr}, {"gharar", "شماره قرارداد", nullptr}, {"nagad", nullptr, nullptr},
        {"no_nagad", nullptr, nullptr}, {"anbar", nullptr, nullptr}, {"no_anbar", nullptr, nullptr},
        {"kavon", nullptr, nullptr}, {"no_kavon", nullptr, nullptr}};
    std::vector<kit::shown_column> out;
    for (const line_column& c : declared) {
        out.push_back(kit::shown_text(QString::fromLatin1(c.field),
                                      c.caption ? QString::fromUtf8(c.caption) : QString::fromLatin1(c.field), true));
        out.back().format = c.format ? QString::fromLatin1(c.format) : QString();
    }
    // The subsidiary account's code is its general and subsidiary codes;
    // a line without a detail account shows "0" for its code.
    out[col_account_code].text = [](const kit::field_row& l) {
        return l.value(QStringLiteral("number3")).toString().trimmed() + u'/'
            + l.value(QStringLiteral("number4")).toString().trimmed();
    };
    out[col_detail_code].text = [](const kit::field_row& l) {
        const QVariant detail = l.value(QStringLiteral("number5"));
        return detail.isNull() ? QStringLiteral("0") : detail.toString().trimmed();
    };
    return out;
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
