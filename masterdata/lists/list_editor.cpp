/*
 * Holds one list's rows in memory between reading them from the store and writing them back.
 * load() fills rows_ and, for lists with a width setting, code_width_; the editing calls change
 * rows_ and raise edited_; save() runs duplicate_refusal() over the rows and hands them to
 * list_repository to replace the stored list. zero_fill() depends on the width, so load() has to
 * run first. Outside lists whose source can find an entry take whole rows from that source instead
 * of typed names.
 */
#include "masterdata/lists/list_editor.h"

#include <QHash>
#include <algorithm>
#include <QSqlQuery>

#include "database/connection.h"
#include "masterdata/lists/list_definitions.h"
#include "masterdata/lists/list_source.h"
#include "services/data/text_helpers.h"

namespace kavon::masterdata {

namespace {

QString refusal(const char* what, const char* how)
{
    return QStringLiteral(" %1 تکراري %2 ..... ذخيره امكان پذير نيست ").arg(QString::fromUtf8(what), QString::fromUtf8(how));
}

// The goods-unit lists quote the repeated text below their refusal.
QString quoting_refusal(const char* what, const QString& text)
{
    return QStringLiteral(" %1 تکراري وارد شده است ").arg(QString::fromUtf8(what)) + QStringLiteral("\n\n")
        + QStringLiteral(" ذخيره امكان پذير نيست ") + QStringLiteral("\n\n") + text;
}

// Where each key occurs a second time in the rows: a row whose key repeats
// meets its repeat, in the scan over all rows, at the key's second place.
class repeats {
public:
    // Keeps -1 after the first sight of a key, the row at the second, and ignores later ones. A
    // key in rows 0, 2 and 5 therefore ends as 2; rows must be added in ascending order for that.
    void add(const QString& key, int row)
    {
        if (key.isEmpty())
            return;
        auto it = places_.find(key);
        if (it == places_.end())
            places_.insert(key, -1);
        else if (*it < 0)
            *it = row;
    }
    // The place of the key's second occurrence, -1 when it has none.
    int second(const QString& key) const { return key.isEmpty() ? -1 : places_.value(key, -1); }

private:
    QHash<QString, int> places_;
};

} // namespace

// Works in two passes: the first collects where each key repeats, the second walks the rows again
// and stops at the first one with a repeat. Two are needed because the first row of a pair meets
// its repeat only further down: for the names a, b, b, a, row 0 decides, with its repeat at row 3,
// although b repeats sooner.
QString duplicate_refusal(const list_definition& list, const std::vector<list_entry>& rows)
{
    if (list.duplicates == duplicate_rule::none || list.duplicates == duplicate_rule::kept)
        return {};
    const bool codes = list.duplicates != duplicate_rule::names && list.duplicates != duplicate_rule::same_text;
    // Under same_text a name stands for its folded key: "a" and " A " repeat.
    const bool folded = list.duplicates == duplicate_rule::same_text;
    std::vector<QString> name_texts(rows.size());
    // Cells compare exactly as they stand: blanks, case and the Arabic and
    // Persian forms of a letter all count, so a list stored with both forms
    // of a name saves again. Only the item class and group editors trim
    // their codes before the test.
    const bool trim_codes = list.store == list_store::list_group && (list.code == 15 || list.code == 16);
    std::vector<QString> code_texts(codes ? rows.size() : 0);
    repeats name_repeats;
    repeats code_repeats;
    for (size_t i = 0; i < rows.size(); ++i) {
        name_texts[i] = folded ? same_text_key(rows[i].name) : rows[i].name;
        name_repeats.add(name_texts[i], int(i));
        if (codes) {
            code_texts[i] = trim_codes ? trim_blanks(rows[i].code) : rows[i].code;
            code_repeats.add(code_texts[i], int(i));
        }
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const int name_at = name_repeats.second(name_texts[i]);
        const int code_at = codes ? code_repeats.second(code_texts[i]) : -1;
        if (name_at < 0 && code_at < 0)
            continue;
        switch (list.duplicates) {
        case duplicate_rule::names:
        case duplicate_rule::same_text:
            return refusal("نام", "وارد شده است");
        case duplicate_rule::names_then_codes:
            // Within a row a repeated name wins over a repeated code, wherever the two repeats
            // lie. An earlier row that repeats only its code still decides before a later row with
            // a repeated name.
            return name_at >= 0 ? quoting_refusal("نام", trim_blanks(rows[i].name))
                                : quoting_refusal("کد", code_texts[i]);
        case duplicate_rule::name_then_code:
            // The nearer repeat is named, and a tie goes to the name. With the name repeated at
            // row 4 and the code at row 2 the refusal speaks of the code; with both at row 2, of
            // the name.
            if (name_at >= 0 && (code_at < 0 || name_at <= code_at))
                return refusal("نام", "ميباشد");
            return refusal("کد", "ميباشد");
        case duplicate_rule::code_then_name:
            if (code_at >= 0 && (name_at < 0 || code_at <= name_at))
                return refusal("کد", "ميباشد");
            return refusal("نام", "ميباشد");
        case duplicate_rule::none:
        case duplicate_rule::kept:
            break;
        }
    }
    return {};
}

// Keeps references to the definition and the connection, which must outlive the editor; the
// company number is a copy, so a later change of company does not reach it.
list_editor::list_editor(const list_definition& list, connection& conn, int company)
    : list_(list), conn_(conn), company_(company)
{
}

void list_editor::load()
{
    rows_ = list_repository(conn_).read(list_, company_);
    edited_ = false;
    code_width_ = 0;
    if (list_.width_setting) {
        const QString column = QString::fromLatin1(list_.width_setting);
        // A column name cannot be a bound parameter, so it is put into the statement text from the
        // list's definition; the company is bound.
        QVariant width = conn_.scalar(QStringLiteral("SELECT %1 FROM stock_setup WHERE company = ?").arg(column), {company_});
        if (!width.isValid()) {
            conn_.exec(QStringLiteral("INSERT INTO stock_setup (company) VALUES (?)"), {company_});
            width = conn_.scalar(QStringLiteral("SELECT %1 FROM stock_setup WHERE company = ?").arg(column), {company_});
        }
        // A null or non-numeric setting converts to 0 and a negative one is raised to 0, which
        // zero_fill() treats as no filling.
        code_width_ = std::max(0, width.toInt());
    }
}

void list_editor::set_name(int row, const QString& text)
{
    rows_.at(size_t(row)).name = text;
    edited_ = true;
}

void list_editor::set_code(int row, const QString& text)
{
    rows_.at(size_t(row)).code = text;
    edited_ = true;
}

bool list_editor::names_from_source() const
{
    return list_.store == list_store::outside && bool(list_source_of(QString::fromLatin1(list_.form)).find);
}

// Replaces the whole row by the entry found for the typed name. The source must have a find, which
// the model checks through names_from_source() first. A blank text clears code and kind and counts
// as taken; an unknown name empties the row.
list_editor::pick_outcome list_editor::pick_name(int row, const QString& text)
{
    list_entry& entry = rows_.at(size_t(row));
    edited_ = true;
    const QString name = trim_blanks(text);
    if (name.isEmpty()) {
        entry = {text, {}, {}};
        return pick_outcome::taken;
    }
    const list_source& source = list_source_of(QString::fromLatin1(list_.form));
    if (const std::optional<list_entry> found = source.find(conn_, company_, name)) {
        entry = *found;
        return pick_outcome::taken;
    }
    entry = {};
    // Asking with an empty text tells a source that offers nothing at all from a name that is
    // merely unknown, so the screen can show its message only for the former.
    if (source.offered && source.offered(conn_, company_, QString()).empty())
        return pick_outcome::no_entries;
    return pick_outcome::refused;
}

std::vector<list_entry> list_editor::offered(const QString& typed) const
{
    if (list_.store != list_store::outside)
        return {};
    const list_source& source = list_source_of(QString::fromLatin1(list_.form));
    return source.offered ? source.offered(conn_, company_, typed) : std::vector<list_entry>{};
}

void list_editor::append_row(const list_entry& entry)
{
    rows_.push_back(entry);
    edited_ = true;
}

void list_editor::insert_row(int row, const list_entry& entry)
{
    rows_.insert(rows_.begin() + std::clamp(row, 0, int(rows_.size())), entry);
    edited_ = true;
}

void list_editor::remove_row(int row)
{
    if (row < 0 || row >= int(rows_.size()))
        return;
    rows_.erase(rows_.begin() + row);
    edited_ = true;
}

void list_editor::replace_rows(std::vector<list_entry> rows)
{
    rows_ = std::move(rows);
    edited_ = true;
}

list_save_result list_editor::save()
{
    // The outcome starts as failed, so a read-only list and a database error both return that
    // without a message.
    list_save_result result;
    if (list_.read_only)
        return result;
    // The item classes test for repeats only while the company's setting
    // asks for it, read at each save.
    bool test = true;
    // A setting of 0 runs the test and any other number skips it. A missing value converts to 0
    // and so runs it too.
    if (list_.extra == list_extra::zero_fill)
        test = conn_.scalar(QStringLiteral("SELECT part_adam FROM stock_setup WHERE company = ?"), {company_}).toInt() == 0;
    if (test) {
        const QString message = duplicate_refusal(list_, rows_);
        if (!message.isEmpty()) {
            result.outcome = list_save_result::refused;
            result.message = message;
            return result;
        }
    }
    try {
        list_repository(conn_).replace(list_, company_, rows_);
    } catch (const db_error& e) {
        report_db_error(e);
        return result;
    }
    edited_ = false;
    result.outcome = list_save_result::saved;
    if (list_.notice != save_notice::none)
        result.notice = saved_notice();
    return result;
}

void list_editor::zero_fill()
{
    // Codes are trimmed before they are measured. At width 4 a code of 12 becomes 0012, 12345
    // stays and an empty code becomes 0000; at width 0 codes are only trimmed.
    for (list_entry& row : rows_) {
        QString code = trim_blanks(row.code);
        if (code.size() < code_width_)
            code.prepend(QString(code_width_ - code.size(), QLatin1Char('0')));
        row.code = code;
    }
    edited_ = true;
}

void list_editor::fill_standard()
{
    const auto table = standard_table(list_);
    if (table.empty())
        return;
    std::vector<list_entry> rows;
    rows.reserve(table.size());
    for (const standard_entry& e : table)
        rows.push_back({QString::fromUtf8(e.name), QString::fromUtf8(e.code)});
    replace_rows(std::move(rows));
}

// Appends without looking for names already in the rows, so a second transfer repeats them, which
// only the test in save() can notice. Code and kind stay empty.
void list_editor::transfer_personnel(bool clear_first)
{
    if (clear_first)
        rows_.clear();
    QSqlQuery q = conn_.exec(QStringLiteral("SELECT name, family FROM person_person WHERE active = 1 AND company = ?"),
                             {company_});
    while (q.next())
        rows_.push_back({q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString(), {}});
    edited_ = true;
}

QStringList list_editor::personnel_names() const
{
    QStringList names;
    QSqlQuery q = conn_.exec(QStringLiteral("SELECT name, family FROM person_person WHERE final = 1 AND company = ? "
                                            "ORDER BY name, family"),
                             {company_});
    while (q.next())
        names << trim_blanks(q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString());
    return names;
}

QStringList list_editor::offered_names() const
{
    QStringList names;
    for (const list_entry& row : rows_) {
        const QString name = trim_blanks(row.name);
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

} // namespace kavon::masterdata
