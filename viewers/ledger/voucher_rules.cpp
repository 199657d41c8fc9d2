#include "viewers/ledger/voucher_rules.h"

#include "services/reports/number_format.h"

namespace kavon::viewers::ledger {

namespace {

const QString grouped = QStringLiteral("###,###");

QString text(const kit::field_row& line, const char* column)
{
    return line.value(QString::fromLatin1(column)).toString().trimmed();
}

// An amount grouped, 0 (or none) empty.
QString amount(const kit::field_row& line, const char* column, const QString& format = grouped)
{
    const QVariant v = line.value(QString::fromLatin1(column));
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return {};
    return format_value(v, format);
}

} // namespace

QStringList voucher_captions()
{
    return {QStringLiteral("نام معين"), QStringLiteral("كد معين"), QStringLiteral("نام تفصيلي"),
            QStringLiteral("كد تفصيلي"), QStringLiteral("مركز"), QStringLiteral("پروژه"), QStringLiteral("شرح"),
            QStringLiteral("بدهكار"), QStringLiteral("بستانكار"), QStringLiteral("number1"), QStringLiteral("number2"),
            QStringLiteral("number3"), QStringLiteral("number4"), QStringLiteral("ارز خارجي"),
            QStringLiteral("نوع ارز"), QStringLiteral("نرخ تبديل"), QStringLiteral("تعداد"),
            QStringLiteral("نرخ تبديل"), QStringLiteral("c_quantity"), QStringLiteral("c_dollar"),
            QStringLiteral("c_group_taf"), QStringLiteral("c_control_save"), QStringLiteral("c_control_aghdam"),
            QStringLiteral("taf_ok"), QStringLiteral("kharid"), QStringLiteral("forosh"), QStringLiteral("تفصيلي 2"),
            QStringLiteral("شماره قرارداد"), QStringLiteral("nagad"), QStringLiteral("no_nagad"),
            QStringLiteral("anbar"), QStringLiteral("no_anbar"), QStringLiteral("kavon"), QStringLiteral("no_kavon")};
}

QStringList voucher_cells(const kit::field_row& line)
{
    const QVariant detail = line.value(QStringLiteral("number5"));
    return {text(line, "hasab_name"),
            text(line, "number3") + u'/' + text(line, "number4"),
            text(line, "TAF_name"),
            detail.isNull() ? QStringLiteral("0") : detail.toString().trimmed(),
            text(line, "center"),
            text(line, "projeh"),
            text(line, "explain"),
            amount(line, "debit"),
            amount(line, "credit"),
            text(line, "number1"),
            text(line, "number2"),
            text(line, "number3"),
            text(line, "number4"),
            amount(line, "dollar", QStringLiteral("###,###.##")),
            text(line, "no_dollar"),
            amount(line, "dollar_change"),
            amount(line, "quantity"),
            amount(line, "quantity_change"),
            text(line, "c_quantity"),
            text(line, "c_dollar"),
            text(line, "c_group_taf"),
            text(line, "c_control_save"),
            text(line, "c_control_aghdam"),
            text(line, "taf_ok"),
            text(line, "kharid"),
            text(line, "sale"),
            text(line, "check_number"),
            text(line, "gharar"),
            text(line, "nagad"),
            text(line, "no_nagad"),
            text(line, "anbar"),
            text(line, "no_anbar"),
            text(line, "kavon"),
            text(line, "no_kavon")};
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
