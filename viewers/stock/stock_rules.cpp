#include "viewers/stock/stock_rules.h"

#include <cmath>

#include "services/reports/number_format.h"
#include "services/ui/key_filters.h"
#include "viewers/stock/stock_records.h"

namespace kavon::viewers::stock {

const stock_family& receipt_family()
{
    static const stock_family f{QStringLiteral("stock_resid_view"), stock_texts::receipt_caption,
                                QStringLiteral("stock_receipt"), receipt_kind, QStringLiteral("stock_resid_view.grd"),
                                QStringLiteral("شماره"), QStringLiteral("نوع ظرف"), false, false, true,
                                {QStringLiteral("stock_setup")}};
    return f;
}

const stock_family& issue_family()
{
    static const stock_family f{QStringLiteral("stock_haval_view"), stock_texts::issue_caption,
                                QStringLiteral("stock_issue"), issue_kind, QStringLiteral("stock_haval_view.grd"),
                                QStringLiteral("شماره سند"), QStringLiteral("ظرف"), true, true, false,
                                {QStringLiteral("stock_setup"), QStringLiteral("sale_setup")}};
    return f;
}

QString person_caption(const stock_family& f, const QString& in_out)
{
    const QString nature = in_out.trimmed();
    if (f.no_sanad == receipt_kind)
        return nature == QStringLiteral("خريدهاي داخلي") ? QStringLiteral("فروشنده") : QStringLiteral("تحويل دهنده");
    return nature == QStringLiteral("فروش") ? QStringLiteral("خريدار") : QStringLiteral("تحويل گيرنده");
}

QString trade_caption(const stock_family& f, qint64 no_kharid_forosh)
{
    if (f.no_sanad == receipt_kind)
        return no_kharid_forosh != 0 ? QStringLiteral("مرجوعي فروش") : QStringLiteral("سريال خريد");
    return no_kharid_forosh != 0 ? QStringLiteral("مرجوعي خريد") : QStringLiteral("سريال فروش");
}

QString number_or_empty(const QVariant& value)
{
    const double v = value.toDouble();
    return v == 0 ? QString() : plain_text(value);
}

QString grid_amount(const QVariant& value)
{
    if (value.toDouble() == 0)
        return {};
    const QString t = format_value(value, QStringLiteral("###,###.##"));
    return t.endsWith(u'.') ? t.chopped(1) : t;
}

namespace {

struct line_column {
    const char* name;
    const char* caption;
    const char* setting;   // the switch that shows it; "-" hidden; null always shown
};

const std::vector<line_column>& columns_of(bool part_first)
{
    static const auto make = [](bool with_part) {
        std::vector<line_column> c = {
            {"part", "كد كالا", nullptr},           {"part_name", "نام كالا", nullptr},
            {"center_name", "مركز", "center"},       {"projeh_name", "پروژه", "projeh"},
            {"request", "درخواست", nullptr},         {"quantity", "تعداد", nullptr},
            {"center_code", "", "-"},                {"projeh_code", "", "-"},
            {"expire_date", "تاريخ اعتبار", "expire_date"}, {"tolid_date", "تاريخ توليد", "expire_date"},
            {"lot_number", "سري ساخت", "expire_date"}, {"gharar", "شماره قرارداد", "gharar"},
            {"kavon", "رديف انديكاتور", "kavon"},   {"no_kavon", "نوع نامه", "kavon"},
            {"dish", "", "dish"},                    {"dish_serial", "", "dish"},
            {"description", "توضيحات", nullptr},     {"quantity_first", "", "-"},
            {"dish_serial_first", "", "-"}};
        if (with_part)
            c.push_back({"part_first", "", "-"});
        for (const char* e : {"serial_in", "serial_out", "date1", "date2", "attach"})
            c.push_back({e, "", "-"});
        return c;
    };
    static const std::vector<line_column> receipt = make(false), issue = make(true);
    return part_first ? issue : receipt;
}

} // namespace

QStringList line_columns(const stock_family& f)
{
    QStringList out;
    for (const line_column& c : columns_of(f.part_first))
        out << QString::fromLatin1(c.name);
    return out;
}

QStringList line_captions(const stock_family& f, const store::declared_row& setup)
{
    QStringList out;
    for (const line_column& c : columns_of(f.part_first)) {
        const QString name = QString::fromLatin1(c.name);
        QString caption = QString::fromUtf8(c.caption);
        if (name == QLatin1String("dish"))
            caption = setup.text(QStringLiteral("dish_name")).trimmed();
        else if (name == QLatin1String("dish_serial"))
            caption = setup.text(QStringLiteral("dish_name2")).trimmed();
        if (caption.isEmpty() && name == QLatin1String("dish"))
            caption = f.dish_caption;
        else if (caption.isEmpty() && name == QLatin1String("dish_serial"))
            caption = QStringLiteral("سريال ظرف");
        out << caption;
    }
    return out;
}

QStringList line_cells(const stock_family& f, const kit::field_row& line)
{
    const auto text = [&line](const char* column) { return line.value(QString::fromLatin1(column)).toString().trimmed(); };
    const QVariant quantity = line.value(QStringLiteral("quantity"));
    QStringList out = {text("part"),
                       text("part_name"),
                       text("center_name"),
                       text("projeh_name"),
                       number_or_empty(line.value(QStringLiteral("request_number"))),
                       grid_amount(quantity),
                       text("center"),
                       text("projeh"),
                       line.value(QStringLiteral("expire_date")).toString(),
                       line.value(QStringLiteral("tolid_date")).toString(),
                       text("lot_number"),
                       text("gharar"),
                       text("kavon"),
                       text("no_kavon"),
                       text("dish"),
                       text("dish_serial"),
                       text("description"),
                       quantity.isNull() ? QStringLiteral("0") : plain_text(quantity),
                       text("dish_serial")};
    if (f.part_first)
        out << text("part");
    for (const QString& e : entry_columns)
        out << line.value(e).toString();
    return out;
}

bool column_shown(const QString& column, const store::declared_row& setup)
{
    for (const line_column& c : columns_of(true)) {
        if (column != QLatin1String(c.name))
            continue;
        if (!c.setting)
            return true;
        if (c.setting[0] == '-')
            return false;
        return setup.value(QString::fromLatin1(c.setting)).toInt() != 0;
    }
    return false;
}

namespace {

const QString total_format = QStringLiteral("###,##0.0#");

// Hundredths of an amount, rounded half away from zero.
qint64 hundredths(double v) { return qint64(std::llround(v * 100)); }

QString total_text(qint64 h) { return format_value(double(h) / 100.0, total_format); }

} // namespace

QString quantity_total(const std::vector<kit::field_row>& lines, const QString& column)
{
    if (lines.empty())
        return QStringLiteral("0");
    qint64 sum = 0;
    for (const kit::field_row& l : lines)
        sum += hundredths(l.value(column).toDouble());
    return total_text(sum);
}

double cell_amount(const QString& text)
{
    // The leading number of the text, grouping marks left out.
    QString t;
    for (const QChar c : text.trimmed()) {
        const QChar d = to_ascii_digit(c);
        if (d == u',')
            continue;
        if (d.isDigit() || (d == u'.' && !t.contains(u'.')) || (d == u'-' && t.isEmpty()))
            t += d;
        else
            break;
    }
    return double(hundredths(t.toDouble())) / 100.0;
}

QString moved_total(const QString& total, const QString& old_value, const QString& new_value)
{
    const qint64 h = hundredths(cell_amount(total)) - hundredths(cell_amount(old_value)) + hundredths(cell_amount(new_value));
    return total_text(h);
}

QString typed_amount(const QString& text)
{
    QString t;
    for (const QChar c : text.trimmed()) {
        const QChar d = to_ascii_digit(c);
        if (d == u',' || d == QChar(0x066C))   // a grouping mark
            continue;
        if (d == QChar(0x066B))                 // the Arabic decimal point
            t += u'.';
        else if (d.isDigit() && d.unicode() < 128)
            t += d;
        else if (d == u'.')
            t += d;
        else
            return QStringLiteral("0");
    }
    if (t.isEmpty() || t.count(u'.') > 1 || t == QLatin1String("."))
        return QStringLiteral("0");
    return t;
}

QString card_cost(const QVariant& value)
{
    return format_value(value.toDouble(), QStringLiteral("###,###"));
}

std::pair<bool, bool> card_choice(const QVariant& choice)
{
    const qint64 c = choice.toLongLong();
    return {c == 1, c == 2};
}

} // namespace kavon::viewers::stock
