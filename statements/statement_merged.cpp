/*
 * Shows the rows of several tabs' models as one list of text, document kind and date, without
 * copying them. Each source is a part that remembers its column numbers and how many of its rows
 * are listed so far; shown_ is the sum of those counts. replace adds or swaps a part, list_more
 * raises the counts part by part, and line turns a list row back into a source row and writes its
 * text from the template of the tab's kind. When a source is reset or destroyed, the counts return
 * to zero and the rows already loaded are listed again.
 */
#include "statements/statement_merged.h"

#include <QRegularExpression>
#include <algorithm>
#include <limits>

#include "database/store/query_model.h"
#include "statements/statement_frame.h"

namespace kavon::statements {

namespace {

// A value as the merged text writes it: text trimmed, numbers in plain
// digits without grouping.
QString plain(const QVariant& v)
{
    // An empty value gives empty text, so in the line its label is followed by nothing.
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // 1500.0 equals its whole part and gives 1500. 2.5 is first written 2.50 and then loses
        // the trailing zero.
        return d == qint64(d) ? QString::number(qint64(d)) : QString::number(d, 'f', 2).remove(QRegularExpression(QStringLiteral("0+$")));
    }
    default:
        return v.toString().trimmed();
    }
}

// The labels carry their own spaces, because line() joins labels and values with nothing in
// between.
struct template_part {
    const char16_t* label;
    const char* column;
};

// The literal form in which the table is written; template_for turns it into strings. An empty
// date name means the kind has no date column.
struct tab_template {
    const char16_t* kind;
    const char* date;
    std::vector<template_part> parts;
};

// Parts appear in the text in the order given here, and the column names must be those of the
// tab's rows. Kinds that share a case differ in a few words or one column, picked by k.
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
        // A proforma is numbered by its serial column, the other two kinds by factor.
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
        // The time has to stay first: line() cuts the first value of these two kinds down to its
        // leading number.
        return {k == tab_kind::calls ? u"تماسهاي تلفني" : u"مراجع و ملاقات", "date",
                {{u" ساعت ", "time"}, {u" نوع ", "situation"}, {u" توضيح ", "attach"}}};
    case tab_kind::requests:
        return {u"درخواست خريد مشتري", "date",
                {{u" سريال ", "serial"}, {u" كد كالا ", "part"}, {u" نام كالا ", "part_name"}, {u" تعداد ", "quantity"},
                 {u" توضيحات ", "attach"}}};
    case tab_kind::bought:
    case tab_kind::sold:
        // These lines add up an item over the period and have no date, so the date name is empty
        // and the list's date cell stays blank.
        return {k == tab_kind::bought ? u"كالاي خريداري شده" : u"كالاي فروخته شده", "",
                {{u" كد كالا ", "part"}, {u" نام كالا ", "part_name"}, {u" واحد ", "unit"}, {u" تعداد ", "quantity"},
                 {u" في متوسط ", "fee"}, {u" مبلغ ", "amount"}}};
    case tab_kind::merged:
    case tab_kind::personnel:
    case tab_kind::assets:
        break;
    }
    // No parts means the kind is not merged, and replace then adds nothing for it.
    return {u"", "", {}};
}


// The templates by kind, their texts made once.
struct line_template {
    QString kind;
    QString date;
    std::vector<std::pair<QString, QString>> parts;   // label, column
    bool hours = false;                               // the first value is a time: its hours
};

const line_template& template_for(tab_kind k)
{
    // Built on first use and indexed by the enum's value, so the loop must run from 0 through the
    // last kind. A kind added after requests would be looked up past the end unless the bound
    // moves with it.
    static const std::vector<line_template> all = [] {
        std::vector<line_template> out;
        for (int k = 0; k <= int(tab_kind::requests); ++k) {
            const tab_template t = template_of(tab_kind(k));
            line_template l;
            l.kind = QString::fromUtf16(t.kind);
            l.date = QString::fromLatin1(t.date);
            for (const template_part& p : t.parts)
                l.parts.emplace_back(QString::fromUtf16(p.label), QString::fromLatin1(p.column));
            l.hours = tab_kind(k) == tab_kind::calls || tab_kind(k) == tab_kind::meetings;
            out.push_back(std::move(l));
        }
        return out;
    }();
    return all[size_t(k)];
}

// A column of `rows` by its name, as the grids name their columns.
int column_named(const QAbstractItemModel& rows, const QString& name)
{
    // A kind without a date asks with an empty name; -1 makes line() leave the value empty.
    if (name.isEmpty())
        return -1;
    // The field name is looked for in the header's user role, without regard to case. A query
    // model is then asked directly if no header matched.
    for (int c = 0; c < rows.columnCount(); ++c)
        if (rows.headerData(c, Qt::Horizontal, Qt::UserRole).toString().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    if (auto* q = qobject_cast<const store::query_model*>(&rows))
        return q->column_of(name);
    return -1;
}

// Both arrays follow the column order of data() and rows(): text, kind, date.
const QString headers[] = {QStringLiteral("attach"), QStringLiteral("no_sanad"), QStringLiteral("date")};
const QString captions[] = {QStringLiteral("شرح"), QStringLiteral("نوع سند"), QStringLiteral("تاريخ")};

// Rows listed at a time as the grid is walked down.
constexpr int rows_a_time = 256;

} // namespace

merged_lines::merged_lines(QObject* parent) : QAbstractTableModel(parent) {}

merged_lines::~merged_lines() = default;

// The connections have this list as receiver, which lets replace cut them all with one disconnect
// per source.
void merged_lines::listen(const part& p)
{
    if (!p.rows)
        return;
    // Rows read again or gone: the list is listed afresh over what stays.
    connect(p.rows, &QAbstractItemModel::modelReset, this, [this] { start_over(); });
    // The source is being torn down, so its part is found by comparing the stored address and its
    // rows are not touched. The recount runs after endResetModel because list_more announces its
    // own insertions.
    connect(p.rows, &QObject::destroyed, this, [this](QObject* gone) {
        beginResetModel();
        parts_.erase(std::remove_if(parts_.begin(), parts_.end(), [gone](const part& q) { return q.key == gone; }),
                     parts_.end());
        for (part& q : parts_)
            q.shown = 0;
        shown_ = 0;
        endResetModel();
        list_more(std::numeric_limits<int>::max(), false);
    });
}

// The list covers one person and one period. A tab computed again loses its old part and joins at
// the end, so the order is that of the latest computations: tabs 1, 2 and then 1 again give 2, 1.
void merged_lines::replace(int tab, tab_kind kind, const statement_inputs& in, QAbstractItemModel* rows)
{
    beginResetModel();
    // Without the disconnect, a later reset or deletion of a dropped model would still restart
    // this list.
    const auto forget = [this](const part& p) {
        if (p.rows)
            disconnect(p.rows, nullptr, this, nullptr);
    };
    // Another person or other dates: the list starts afresh.
    if (!started_ || in.code != for_.code || in.from != for_.from || in.to != for_.to) {
        for (const part& p : parts_)
            forget(p);
        parts_.clear();
    }
    started_ = true;
    for_ = in;
    for (const part& p : parts_)
        if (p.tab == tab)
            forget(p);
    parts_.erase(std::remove_if(parts_.begin(), parts_.end(), [tab](const part& p) { return p.tab == tab; }), parts_.end());
    // Without rows, or for a kind with no template, the call only removes the tab's old part.
    const line_template& t = template_for(kind);
    if (rows && !t.parts.empty()) {
        part p;
        p.tab = tab;
        p.kind = kind;
        p.key = rows;
        p.rows = rows;
        // Columns are resolved once and kept in step with the template's parts, since line() pairs
        // them by index. A missing column is kept as -1 so that the pairing holds.
        for (const auto& [label, column] : t.parts)
            p.columns.push_back(column_named(*rows, column));
        p.date = column_named(*rows, t.date);
        parts_.push_back(std::move(p));
        // p was moved from, so the stored part is passed.
        listen(parts_.back());
    }
    // The reset must end with an empty list, or the rows that list_more inserts next would be
    // counted twice.
    for (part& p : parts_)
        p.shown = 0;
    shown_ = 0;
    endResetModel();
    // What the tabs have read already is listed at once.
    list_more(std::numeric_limits<int>::max(), false);
}

// The parts and their column numbers are kept; only the listing begins again.
void merged_lines::start_over()
{
    beginResetModel();
    for (part& p : parts_)
        p.shown = 0;
    shown_ = 0;
    endResetModel();
    list_more(std::numeric_limits<int>::max(), false);
}

// Both tests are needed: a source with 40 rows loaded and 40 listed is not finished while it can
// still fetch more.
bool merged_lines::finished(const part& p) const
{
    return !p.rows || (p.shown >= p.rows->rowCount() && !p.rows->canFetchMore({}));
}

// Lists up to `wanted` more rows, asking the sources for new ones only if `read` is true. Rows are
// added only at the end, and a part grows only when the ones before it are complete, so row
// numbers already given out stay valid. Say A has 10 rows and is complete, and B has 5 loaded with
// more to come: without reading, 15 rows are listed and a part C waits.
void merged_lines::list_more(int wanted, bool read)
{
    for (part& p : parts_) {
        if (wanted <= 0)
            return;
        if (!p.rows)
            continue;
        for (;;) {
            // Compared afresh each time round, so rows the source loaded for its own grid in the
            // meantime are picked up too.
            const int ready = p.rows->rowCount() - p.shown;
            if (ready > 0) {
                const int add = std::min(ready, wanted);
                // The last row is inclusive: 5 rows added after 10 are 10 to 14.
                beginInsertRows({}, shown_, shown_ + add - 1);
                p.shown += add;
                shown_ += add;
                endInsertRows();
                wanted -= add;
                if (wanted <= 0)
                    return;
            }
            if (!p.rows->canFetchMore({}))
                break;
            // A later tab's rows wait until this one is listed whole.
            if (!read)
                return;
            // The loop then goes round again to list what arrived.
            p.rows->fetchMore({});
        }
    }
}

merged_line merged_lines::line(int row) const
{
    if (row < 0 || row >= shown_)
        return {};
    for (const part& p : parts_) {
        // With 10 and 5 rows listed, row 12 is past the first part and becomes row 2 of the
        // second.
        if (row >= p.shown) {
            row -= p.shown;
            continue;
        }
        if (!p.rows)
            return {};
        const line_template& t = template_for(p.kind);
        // The edit role gives the raw value, which plain() then writes without the grid's
        // formatting.
        const auto value = [&](int column) {
            return column < 0 ? QVariant() : p.rows->index(row, column).data(Qt::EditRole);
        };
        QString text;
        for (size_t i = 0; i < t.parts.size(); ++i) {
            QString v = plain(value(p.columns[i]));
            if (t.hours && i == 0)
                v = leading_number(v);
            text += t.parts[i].first;
            text += v;
        }
        return {text, t.kind, p.date < 0 ? QString() : value(p.date).toString().trimmed()};
    }
    return {};
}

// Loads every source to its end first, so the result is the whole list and not just the part
// walked down so far. That can mean many reads on a long period.
std::vector<QVariantList> merged_lines::rows()
{
    while (canFetchMore())
        fetchMore();
    std::vector<QVariantList> out;
    out.reserve(size_t(shown_));
    for (int r = 0; r < shown_; ++r) {
        const merged_line l = line(r);
        out.push_back({l.attach, l.no_sanad, l.date});
    }
    return out;
}

// Also loads everything, unlike rowCount, which counts only the rows listed so far.
size_t merged_lines::size()
{
    while (canFetchMore())
        fetchMore();
    return size_t(shown_);
}

int merged_lines::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_; }

int merged_lines::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant merged_lines::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // The line is put together anew for each cell asked for; nothing is cached, so there is no
    // stale text to clear when a source changes.
    const merged_line l = line(index.row());
    switch (index.column()) {
    case 0:
        return l.attach;
    case 1:
        return l.no_sanad;
    case 2:
        return l.date;
    default:
        return {};
    }
}

QVariant merged_lines::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section > 2)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The user role carries the field name, the role by which column_named finds columns; the
    // display role carries the caption.
    if (role == Qt::UserRole)
        return headers[section];
    if (role == Qt::DisplayRole)
        return captions[section];
    return {};
}

bool merged_lines::canFetchMore(const QModelIndex& parent) const
{
    if (parent.isValid())
        return false;
    // True also when a source has loaded rows that are not listed yet, not only when it can read
    // more.
    return std::any_of(parts_.begin(), parts_.end(), [this](const part& p) { return !finished(p); });
}

void merged_lines::fetchMore(const QModelIndex& parent)
{
    // Unlike the relisting after a reset, this may read from the sources. For 256 rows, a source
    // that loads 100 at a time is asked until 300 are loaded, and the last 44 wait for the next
    // call.
    if (!parent.isValid())
        list_more(rows_a_time, true);
}

} // namespace kavon::statements
