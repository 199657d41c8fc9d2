#include "statements/statement_merged.h"

#include <QRegularExpression>
#include <algorithm>

#include "database/store/query_model.h"
#include "statements/statement_frame.h"

namespace kavon::statements {

namespace {

// A value as the merged text writes it: text trimmed, numbers in plain
// digits without grouping.
QString plain(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        return d == qint64(d) ? QString::number(qint64(d)) : QString::number(d, 'f', 2).remove(QRegularExpression(QStringLiteral("0+$")));
    }
    default:
        return v.toString().trimmed();
    }
}

struct template_part {
    const char16_t* label;
    const char* column;
};

struct tab_template {
    const char16_t* kind;
    const char* date;
    std::vector<template_part> parts;
};

tab_template template_of(tab_kind k)
{
    switch (k) {
    case tab_kind::ledger:
        return {u"اسناد مالي", "date",
                {{u" سند ", "serial"}, {u" كد حساب ", "hasab"}, {u" نام حساب ", "hasab_name"}, {u" پروژه ", "projeh"},
                 {u" مركز ", "center"}, {u" شرح ", "explain"}, {u" بدهكار ", "debit"}, {u" بستانكار ", "credit"}}};
    case tab_kind::receipts:
    case tab_kind::payments:
        return {k == tab_kind::receipts ? u"اسناد دريافت" : u"اسناد پرداخت", "date",
                {{u" سند ", "serial"}, {u" نوع ", "no"}, {u" سررسيد ", "resead_date"}, {u" وصول ", "vosol_date"},
                 {u" حساب ", "bank_name"}, {u" بابت ", "babat"}, {u" وضعيت چک ", "situation_name"},
                 {u" مبلغ ", k == tab_kind::receipts ? "money_res" : "money_pay"}}};
    case tab_kind::stock_in:
    case tab_kind::stock_out:
        return {k == tab_kind::stock_in ? u"اسناد وارده انبار" : u"اسناد صادره انبار", "date",
                {{u" سند ", "serial"}, {u" كد كالا ", "part"}, {u" نام كالا ", "part_name"}, {u" انبار ", "stock_name"},
                 {u" ماهيت ", "in_out"}, {u" مركز ", "center"}, {u" پروژه ", "projeh"}, {u" تعداد ", "quantity"},
                 {u" في ", "fee"}, {u" مبلغ ", "amount"}}};
    case tab_kind::purchases:
    case tab_kind::sales:
    case tab_kind::proforma:
        return {k == tab_kind::purchases ? u"فاكتورهاي خريد" : k == tab_kind::sales ? u"فاكتورهاي فروش" : u"پيش فاكتورهاي فروش",
                "date",
                {{u" فاكتور ", k == tab_kind::proforma ? "serial" : "factor"}, {u" كد كالا ", "part"}, {u" نام كالا ", "part_name"},
                 {u" انبار ", "stock_name"}, {k == tab_kind::purchases ? u" نماينده خريد " : u" نماينده فروش ", "person_sale_name"},
                 {u" تعداد ", "quantity"}, {u" في ", "fee"}, {u" مبلغ ", "amount"}}};
    case tab_kind::letters_in:
        return {u"نامه هاي وارده", "daftar_date",
                {{u" رديف ", "daftar_num"}, {u" شماره نامه ", "nameh_num"}, {u" تاريخ نامه ", "nameh_date"}, {u" پيوست ", "peavast"},
                 {u" فرستنده ", "faras_name"}, {u" واحد گيرنده ", "vahead_gir"}, {u" موضوع ", "mozoh"}}};
    case tab_kind::letters_out:
        return {u"نامه هاي صادره", "daftar_date",
                {{u" رديف ", "daftar_num"}, {u" شماره نامه ", "nameh_num"}, {u" تاريخ نامه ", "nameh_date"}, {u" پيوست ", "peavast"},
                 {u" گيرنده ", "gir_name"}, {u" واحد فرستنده ", "vahead_faras"}, {u" موضوع ", "mozoh"}}};
    case tab_kind::calls:
    case tab_kind::meetings:
        return {k == tab_kind::calls ? u"تماسهاي تلفني" : u"مراجع و ملاقات", "date",
                {{u" ساعت ", "time"}, {u" نوع ", "situation"}, {u" توضيح ", "attach"}}};
    case tab_kind::requests:
        return {u"درخواست خريد مشتري", "date",
                {{u" سريال ", "serial"}, {u" كد كالا ", "part"}, {u" نام كالا ", "part_name"}, {u" تعداد ", "quantity"},
                 {u" توضيحات ", "attach"}}};
    case tab_kind::bought:
    case tab_kind::sold:
        return {k == tab_kind::bought ? u"كالاي خريداري شده" : u"كالاي فروخته شده", "",
                {{u" كد كالا ", "part"}, {u" نام كالا ", "part_name"}, {u" واحد ", "unit"}, {u" تعداد ", "quantity"},
                 {u" في متوسط ", "fee"}, {u" مبلغ ", "amount"}}};
    case tab_kind::merged:
    case tab_kind::personnel:
    case tab_kind::assets:
        break;
    }
    return {u"", "", {}};
}

} // namespace

std::vector<merged_line> tab_merged_lines(tab_kind kind, store::query_model& rows)
{
    std::vector<merged_line> out;
    const tab_template t = template_of(kind);
    if (t.parts.empty())
        return out;
    rows.fetch_all();
    std::vector<int> columns;
    for (const template_part& p : t.parts)
        columns.push_back(rows.column_of(QString::fromLatin1(p.column)));
    const int date = *t.date ? rows.column_of(QString::fromLatin1(t.date)) : -1;
    const bool hours = kind == tab_kind::calls || kind == tab_kind::meetings;
    out.reserve(size_t(rows.rowCount()));
    for (int r = 0; r < rows.rowCount(); ++r) {
        QString text;
        for (size_t i = 0; i < t.parts.size(); ++i) {
            QString v = columns[i] < 0 ? QString() : plain(rows.value(r, columns[i]));
            if (hours && i == 0)
                v = leading_number(v);
            text += QString::fromUtf16(t.parts[i].label) + v;
        }
        out.push_back({text, QString::fromUtf16(t.kind), date < 0 ? QString() : rows.value(r, date).toString().trimmed()});
    }
    return out;
}

std::vector<merged_line> item_merged_lines(tab_kind kind, const std::vector<item_line>& lines)
{
    std::vector<merged_line> out;
    const tab_template t = template_of(kind);
    for (const item_line& l : lines) {
        const QString values[] = {l.part, l.part_name, l.unit, plain(l.quantity), l.fee ? QString::number(*l.fee) : QString(),
                                  QString::number(l.amount)};
        QString text;
        for (size_t i = 0; i < t.parts.size() && i < 6; ++i)
            text += QString::fromUtf16(t.parts[i].label) + values[i];
        out.push_back({text, QString::fromUtf16(t.kind), QString()});
    }
    return out;
}

void merged_lines::replace(int tab, tab_kind, const statement_inputs& in, std::vector<merged_line> lines)
{
    // Another person or other dates: the list starts afresh.
    if (!started_ || in.code != for_.code || in.from != for_.from || in.to != for_.to)
        parts_.clear();
    started_ = true;
    for_ = in;
    parts_.erase(std::remove_if(parts_.begin(), parts_.end(), [tab](const part& p) { return p.tab == tab; }), parts_.end());
    parts_.push_back({tab, std::move(lines)});
}

std::vector<QVariantList> merged_lines::rows() const
{
    std::vector<QVariantList> out;
    for (const part& p : parts_)
        for (const merged_line& l : p.lines)
            out.push_back({l.attach, l.no_sanad, l.date});
    return out;
}

size_t merged_lines::size() const
{
    size_t n = 0;
    for (const part& p : parts_)
        n += p.lines.size();
    return n;
}

} // namespace kavon::statements
