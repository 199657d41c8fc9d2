#include "assets/asset_exchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "assets/asset_sums.h"
#include "database/connection.h"
#include "database/dialect_extra_bulk.h"
#include "database/dialect_extra_maintenance.h"
#include "database/empty_date.h"
#include "database/schema.h"
#include "database/store/logged_write.h"
#include "database/store/stored_codes.h"
#include "database/store/typed_value.h"
#include "kit/finalise/period_finalise.h"
#include "services/files/file_set.h"
#include "services/files/recordset_xml.h"
#include "services/files/table_recordset.h"
#include "database/whole_file.h"

namespace kavon::assets {

namespace {

using namespace asset_exchange_texts;

const QString cards_table = QStringLiteral("amval_sanad");
constexpr int delete_batch = 500;   // labels a delete names, and cards or placements a batch writes

// Cards travel from the screens the asset settings open: their right.
bool may_exchange(const store::login& who) { return who.allowed(QStringLiteral("menu_amval_setup")); }

QString folder_path(const QString& folder, const QString& name) { return QDir(folder.trimmed()).filePath(name); }

QString text_of(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); }

bool blank_date(const QString& d) { return d.trimmed().isEmpty() || d == empty_date_text; }

// The condition of the exported cards over the card table (alias `c.`).
QString card_condition(const store::login& who, const asset_export_filter& f, QVariantList& params)
{
    QString where = QStringLiteral("c.company = ? AND c.final = '1'");
    params << int(who.company);
    const auto bound = [&](const QString& value, const char* sql) {
        where += QLatin1String(sql);
        params << value.trimmed();
    };
    if (!f.label_from.trimmed().isEmpty())
        bound(f.label_from, " AND c.label >= ?");
    if (!f.label_to.trimmed().isEmpty())
        bound(f.label_to, " AND c.label <= ?");
    if (!blank_date(f.date_from))
        bound(f.date_from, " AND c.date >= ?");
    if (!blank_date(f.date_to))
        bound(f.date_to, " AND c.date <= ?");
    if (f.depreciated)
        where += QStringLiteral(" AND c.daftar <= c.asghat_price");
    const std::pair<bool, const char*> ticks[] = {{f.lent, "amani"}, {f.bought, "kharid"}, {f.sold, "sale"},
                                                  {f.scrapped, "asghat"}, {f.vehicle, "car"}};
    for (const auto& [ticked, column] : ticks)
        if (ticked)
            where += QStringLiteral(" AND c.%1 = 1").arg(QLatin1String(column));
    return where;
}

QString missing_file(const QString& name) { return no_file_head + u' ' + name + u' ' + no_file_tail; }

// The value a column is written with when the file holds none: its
// declared default, else the empty text or 0.
QVariant stored_value(const QVariant& v, const column_def& c)
{
    if (v.isValid() && !v.isNull())
        return v;
    if (const QVariant d = default_value(c); d.isValid())
        return d;
    return c.type.is_text() ? QVariant(QString()) : QVariant(0);
}

// One file of the set as the import takes it: the declared columns it
// writes, and where each stands in the file's rows (-1: absent).
struct file_map {
    const table_def* table = nullptr;
    QStringList columns;
    std::vector<int> at;
    std::vector<const column_def*> defs;
    std::vector<QVariant> defaults;   // what a column without a value is written as
    std::vector<bool> trimmed;
    int label_at = -1;   // in `columns`
    // What a write puts in each column: the file's value, the login's
    // company, or the final mark "0"; then the company and the final mark
    // where the file lacks them (added).
    enum class put { value, company, not_final };
    std::vector<put> puts;
    QStringList added;
    std::vector<put> added_puts;
};

// The columns the import takes from each row file, the rest passed over.
const QStringList& taken_columns(int file)
{
    static const std::vector<QStringList> taken{
        {},
        {QStringLiteral("radif"), QStringLiteral("label"), QStringLiteral("date"), QStringLiteral("attach"),
         QStringLiteral("asset"), QStringLiteral("add_asset"), QStringLiteral("center"), QStringLiteral("projeh"),
         QStringLiteral("stock"), QStringLiteral("moein"), QStringLiteral("ravash"), QStringLiteral("mofid"),
         QStringLiteral("zarib")},
        {QStringLiteral("radif"), QStringLiteral("label"), QStringLiteral("shakhas"), QStringLiteral("attach")},
        {QStringLiteral("radif"), QStringLiteral("label"), QStringLiteral("date"), QStringLiteral("person"),
         QStringLiteral("center"), QStringLiteral("projeh"), QStringLiteral("moavan"), QStringLiteral("adareh"),
         QStringLiteral("shoab"), QStringLiteral("building"), QStringLiteral("room"), QStringLiteral("attach"),
         QStringLiteral("stock")},
    };
    return taken[size_t(file)];
}

// A code a row quotes, looked up among the company's.
struct code_check {
    int file;
    const char* field;
    const char* table;
    const char* column;
    const char* more;   // a further condition of the look-up
    bool zero_is_blank;
    const QString* message;
    const char* before_code;
};

const std::vector<code_check>& code_checks()
{
    static const std::vector<code_check> all{
        {0, "part", "stock_part", "number", "", false, &item_missing, ""},
        {0, "moein", "hasab_hasab", "number", " AND level_hasab = 4", false, &account_missing, "\r\r"},
        {3, "center", "center", "center_code", "", true, &centre_missing, ""},
        {3, "projeh", "projeh", "projeh_code", "", true, &project_missing, ""},
        {3, "stock", "stock_stock", "serial", "", false, &store_missing, ""},
        // The card's own centre, project and warehouse, and the value rows'
        // centre, project and warehouse, read as the placements' are; a 0
        // there is the column's blank, no warehouse.
        {0, "center", "center", "center_code", "", true, &centre_missing, ""},
        {0, "projeh", "projeh", "projeh_code", "", true, &project_missing, ""},
        {0, "stock", "stock_stock", "serial", "", true, &store_missing, ""},
        {1, "center", "center", "center_code", "", true, &centre_missing, ""},
        {1, "projeh", "projeh", "projeh_code", "", true, &project_missing, ""},
        {1, "stock", "stock_stock", "serial", "", true, &store_missing, ""},
    };
    return all;
}

// A refusal found while writing: everything written goes back.
struct refusal {
    QString message;
    int failing_card = -1;
};

// The four files of a folder, each read a record at a time.
class asset_files {
public:
    asset_files(const store::login& who, const QString& folder) : who_(who), folder_(folder) {}

    // The files' columns: a refusal, or empty when all four are there and
    // readable.
    QString open()
    {
        if (folder_.trimmed().isEmpty())
            return no_folder;
        finish_file_set(folder_, exchange_file_names);
        for (int f = 0; f < exchange_file_names.size(); ++f)
            if (!QFile::exists(folder_path(folder_, exchange_file_names[f])))
                return missing_file(exchange_file_names[f]);
        if (const QString mixed = check_file_set(folder_, exchange_file_names); !mixed.isEmpty())
            return mixed;
        for (int f = 0; f < exchange_file_names.size(); ++f) {
            QFile in;
            if (!open_outside_file(in, folder_path(folder_, exchange_file_names[f])))
                return missing_file(exchange_file_names[f]);
            // The cards' names must all be the card table's: an unknown one
            // refuses the set and is named. The row files' other names are
            // passed over.
            const QStringList accepted = f == 0 ? asset_card_columns() : QStringList();
            const recordset_read_result head =
                read_recordset(in, accepted, [](const QVariantList&) { return false; });
            if (!head.ok())
                return unreadable + u' ' + exchange_file_names[f] + u' ' + head.error;
            file_map m;
            m.table = &schema::year().table(exchange_tables[f]);
            const QStringList wanted = f == 0 ? QStringList() : taken_columns(f);
            if (f == 0) {
                for (size_t i = 0; i < head.fields.size(); ++i) {
                    m.columns << head.fields[i].name;
                    m.at.push_back(int(i));
                }
            } else {
                for (const QString& name : wanted) {
                    const auto it = std::find_if(head.fields.begin(), head.fields.end(), [&](const recordset_field& x) {
                        return x.name.compare(name, Qt::CaseInsensitive) == 0;
                    });
                    m.columns << name;
                    m.at.push_back(it == head.fields.end() ? -1 : int(it - head.fields.begin()));
                }
            }
            for (const QString& name : m.columns) {
                const column_def* def = m.table->column(name);
                m.defs.push_back(def);
                m.defaults.push_back(stored_value(QVariant(), *def));
                m.trimmed.push_back(f != 0 && def->type.is_text()
                                    && !(f == 1 && (name == QLatin1String("date") || name == QLatin1String("attach"))));
            }
            for (const QString& name : m.columns)
                m.puts.push_back(name == QLatin1String("company")                 ? file_map::put::company
                                 : f == 0 && name == QLatin1String("final") ? file_map::put::not_final
                                                                             : file_map::put::value);
            for (const char* set : {"company", "final"}) {
                if (f != 0 && QLatin1String(set) == QLatin1String("final"))
                    continue;
                if (!m.columns.contains(QLatin1String(set))) {
                    m.added << QLatin1String(set);
                    m.added_puts.push_back(QLatin1String(set) == QLatin1String("company") ? file_map::put::company
                                                                                           : file_map::put::not_final);
                }
            }
            m.label_at = int(m.columns.indexOf(QStringLiteral("label")));
            if (m.label_at < 0 || m.at[size_t(m.label_at)] < 0)
                return unreadable + u' ' + exchange_file_names[f] + QStringLiteral(" label");
            maps_.push_back(std::move(m));
        }
        return {};
    }

    const file_map& map(int f) const { return maps_[size_t(f)]; }

    // The rows of file `f` handed to `each` (false stops the read) as the
    // declared columns take them: absent and null values their defaults,
    // texts of the row files trimmed; the company and the final mark of
    // the cards set.
    QString read(int f, const std::function<bool(const QVariantList&)>& each)
    {
        QFile in;
        if (!open_outside_file(in, folder_path(folder_, exchange_file_names[f])))
            return missing_file(exchange_file_names[f]);
        const file_map& m = maps_[size_t(f)];
        QVariantList values;
        const recordset_read_result r = read_recordset(in, f == 0 ? asset_card_columns() : QStringList(),
                                                       [&](const QVariantList& row) {
                                                           values.clear();
                                                           for (size_t c = 0; c < m.at.size(); ++c) {
                                                               QVariant v = m.at[c] < 0 ? QVariant() : row.value(m.at[c]);
                                                               if (m.trimmed[c] && v.isValid() && !v.isNull())
                                                                   v = v.toString().trimmed();
                                                               values << v;
                                                           }
                                                           return each(values);
                                                       });
        return r.ok() ? QString() : unreadable + u' ' + exchange_file_names[f] + u' ' + r.error;
    }

    // The values of a row of file `f` as they are written.
    QVariantList written(int f, const QVariantList& values) const
    {
        const file_map& m = maps_[size_t(f)];
        QVariantList out;
        out.reserve(values.size() + qsizetype(m.added_puts.size()));
        for (qsizetype c = 0; c < values.size(); ++c) {
            switch (m.puts[size_t(c)]) {
            case file_map::put::company: out << int(who_.company); break;
            case file_map::put::not_final: out << QStringLiteral("0"); break;
            case file_map::put::value:
                if (const QVariant& v = values[c]; v.isValid() && !v.isNull())
                    out << v;
                else
                    out << m.defaults[size_t(c)];
            }
        }
        for (const file_map::put p : m.added_puts)
            out << (p == file_map::put::company ? QVariant(int(who_.company)) : QVariant(QStringLiteral("0")));
        return out;
    }

    // The columns a write names: the file's, then the company and the
    // final mark where the file lacks them.
    QStringList write_columns(int f) const { return maps_[size_t(f)].columns + maps_[size_t(f)].added; }

    // Row `values` of file `f` checked: its values fit their columns, its
    // codes are the company's (each asked once); the refusal, or empty.
    QString check(int f, const QVariantList& values)
    {
        const file_map& m = maps_[size_t(f)];
        for (qsizetype c = 0; c < values.size(); ++c) {
            const QString& name = m.columns[c];
            if (name == QLatin1String("company") || name == QLatin1String("final"))
                continue;
            if (QString refused = store::refused_value_text(*m.defs[size_t(c)], values[c]); !refused.isEmpty())
                return refused;
        }
        std::vector<std::pair<size_t, QString>> codes;
        note_codes(f, values, codes);
        return first_refused(codes);
    }

    // The codes of row `values` of file `f` not asked yet, after those of
    // `codes` (each check and code once), for first_refused.
    void note_codes(int f, const QVariantList& values, std::vector<std::pair<size_t, QString>>& codes) const
    {
        const file_map& m = maps_[size_t(f)];
        for (size_t k = 0; k < code_checks().size(); ++k) {
            const code_check& check = code_checks()[k];
            if (check.file != f)
                continue;
            const int at = int(m.columns.indexOf(QLatin1String(check.field)));
            const QString code = at < 0 ? QString() : text_of(values[at]).trimmed();
            if (code.isEmpty() || (check.zero_is_blank && code == QLatin1String("0")) || found_[k].contains(code))
                continue;
            if (std::find(codes.begin(), codes.end(), std::pair{k, code}) == codes.end())
                codes.push_back({k, code});
        }
    }

    // The refusal of the first of `codes` the company does not hold, or
    // empty; those it holds are not asked again.
    QString first_refused(const std::vector<std::pair<size_t, QString>>& codes)
    {
        for (const auto& [k, code] : codes) {
            if (found_[k].contains(code))
                continue;
            const code_check& check = code_checks()[k];
            const QVariant there = who_.db().scalar(QStringLiteral("SELECT 1 FROM %1 WHERE company = ? AND %2 = ?%3")
                                                        .arg(QLatin1String(check.table), QLatin1String(check.column),
                                                             QLatin1String(check.more)),
                                                    {int(who_.company), code});
            if (!there.isValid())
                return *check.message + QLatin1String(check.before_code) + code;
            found_[k].insert(code);
        }
        return {};
    }

private:
    const store::login& who_;
    QString folder_;
    std::vector<file_map> maps_;
    std::vector<QSet<QString>> found_ = std::vector<QSet<QString>>(code_checks().size());
};

// The checks of the whole set: the cards, then the placements, each in
// the file's order.
// Reads file `f` of the set, each row checked before `take` has it, the
// bar moved and a stop heard every 1,024 rows. Returns the read's or the
// first refusal's message (empty when the file was whole and sound); `rows`
// counts the rows that passed, `refused_at` is the refused row (-1: none).
QString read_checked(asset_files& files, int f, work_progress& progress, int& rows, int& refused_at,
                     const std::function<bool(const QVariantList&)>& take)
{
    rows = 0;
    refused_at = -1;
    QString refused;
    const QString read = files.read(f, [&](const QVariantList& values) {
        if (rows % 1024 == 0) {
            progress.set_done(rows);
            progress.check_stop();
        }
        refused = files.check(f, values);
        if (!refused.isEmpty()) {
            refused_at = rows;
            return false;
        }
        ++rows;
        return take(values);
    });
    return refused.isEmpty() ? read : refused;
}

// The codes of the value rows of the cards `labels` checked, in the file's
// order: the read's or the first refusal's message, empty when sound.
QString value_codes_checked(asset_files& files, const QSet<QString>& labels)
{
    const int at = files.map(1).label_at;
    std::vector<std::pair<size_t, QString>> codes;
    const QString read = files.read(1, [&](const QVariantList& values) {
        if (labels.contains(text_of(values[at])))
            files.note_codes(1, values, codes);
        return true;
    });
    return read.isEmpty() ? files.first_refused(codes) : read;
}

asset_import_result checked(asset_files& files, work_progress& progress)
{
    asset_import_result out;
    QSet<QString> labels;
    const int label_at = files.map(0).label_at;
    for (int f : {0, 3}) {
        int r = 0;
        int refused_at = -1;
        out.message = read_checked(files, f, progress, r, refused_at, [&](const QVariantList& values) {
            if (f == 0)
                labels.insert(text_of(values[label_at]));
            return true;
        });
        if (f == 0 && refused_at >= 0)
            out.failing_card = refused_at;
        if (!out.message.isEmpty())
            return out;
        if (f == 0 && r == 0) {
            out.message = no_cards_import;
            return out;
        }
        if (f == 0)
            out.cards = r;
    }
    out.message = value_codes_checked(files, labels);
    return out;
}

void begin_cards_step(work_progress& progress, const QString& step, const QString& folder)
{
    begin_records_step(progress, step, folder_path(folder, exchange_file_names[0]));
}

} // namespace

QStringList asset_card_columns() { return exchange_column_names(cards_table); }

asset_selection asset_export_selection(const store::login& who, const asset_export_filter& filter)
{
    asset_selection s;
    const QString where = card_condition(who, filter, s.params);
    QStringList columns;
    for (const QString& c : asset_card_columns())
        columns << QStringLiteral("c.") + c;
    s.sql = QStringLiteral("SELECT %1 FROM amval_sanad c WHERE %2 ORDER BY c.label").arg(columns.join(u','), where);
    return s;
}

std::pair<QString, QString> label_bounds(const store::login& who)
{
    const std::vector<QVariantList> r =
        who.db().rows(QStringLiteral("SELECT MIN(label), MAX(label) FROM amval_sanad WHERE company = ?"), {int(who.company)});
    if (r.empty())
        return {};
    return {text_of(r.front().value(0)).trimmed(), text_of(r.front().value(1)).trimmed()};
}

asset_export_result export_assets(const store::login& who, const asset_export_filter& filter, const QString& folder,
                                  work_progress& progress)
{
    asset_export_result out;
    if (!may_exchange(who)) {
        out.message = kit::finalise_texts::no_right;
        return out;
    }
    whole_file_set files;
    const auto failed = [&](const QString& message) {
        out.done = false;
        out.message = message;
        return out;
    };
    const auto not_written = [&] {
        return failed(set_not_written_text(files, copy_failed + QStringLiteral("\r\r")));
    };
    for (int i = 0; i < exchange_file_names.size(); ++i) {
        const QString table = exchange_tables[i];
        QString sql;
        QVariantList params;
        if (i == 0) {
            const asset_selection s = asset_export_selection(who, filter);
            sql = s.sql;
            params = s.params;
        } else {
            // The rows of the exported cards only.
            params << int(who.company);
            const QString where = card_condition(who, filter, params);
            sql = QStringLiteral("SELECT %1 FROM %2 WHERE company = ? AND label IN (SELECT c.label FROM amval_sanad c "
                                 "WHERE %3) ORDER BY label")
                      .arg(exchange_column_names(table).join(u','), table, where);
        }
        progress.begin_step(step_write + exchange_file_names[i]);
        const qint64 count = write_select_file(files, folder_path(folder, exchange_file_names[i]), exchange_fields(table),
                                               who.db(), sql, params, progress);
        if (count < 0)
            return not_written();
        if (i == 0) {
            if (count == 0)
                return failed(no_cards);
            out.cards = count;
        }
    }
    // The last point a stop is heard: from here the set replaces the old one.
    progress.check_stop();
    if (!files.commit())
        return not_written();
    out.done = true;
    out.message = saved_head + shown_set_path(folder, QStringLiteral("amval*.xml ")) + saved_tail;
    return out;
}

QString staging_folder(const QString& transfer_folder)
{
    const QString folder = transfer_folder.trimmed();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void remove_exchange_files(const QString& folder)
{
    for (const QString& name : exchange_file_names)
        QFile::remove(folder_path(folder, name));
}

asset_export_result export_assets_through(const store::login& who, const asset_export_filter& filter,
                                          const QString& staging, const QString& folder, work_progress& progress)
{
    remove_exchange_files(staging);
    asset_export_result out = export_assets(who, filter, staging, progress);
    // The transfer folder chosen as the target keeps the set it holds.
    const bool same = QFileInfo(staging).canonicalFilePath() == QFileInfo(folder.trimmed()).canonicalFilePath();
    if (same) {
        if (out.done)
            out.message = saved_head + shown_set_path(folder, QStringLiteral("amval*.xml ")) + saved_tail;
        return out;
    }
    if (out.done) {
        whole_file_set copies;
        if (!move_into_set(copies, staging, folder, exchange_file_names) || !copies.commit()) {
            out.done = false;
            out.message = set_not_written_text(copies, copy_failed + QStringLiteral("\r\r"));
        } else
            out.message = saved_head + shown_set_path(folder, QStringLiteral("amval*.xml ")) + saved_tail;
    }
    remove_exchange_files(staging);
    return out;
}

QString stage_asset_files(const QString& folder, const QString& staging, QString* error)
{
    QTemporaryDir made(QDir(staging).filePath(QStringLiteral("amval_import_XXXXXX")));
    if (!made.isValid()) {
        if (error)
            *error = copy_failed;
        return {};
    }
    // A set half put in place is finished first; files of two sets are
    // refused here already.
    finish_file_set(folder, exchange_file_names);
    // A file missing from the set stays missing: the reading names it.
    QStringList present;
    for (const QString& name : exchange_file_names)
        if (QFileInfo::exists(folder_path(folder, name)))
            present << name;
    if (const QString mixed = check_file_set(folder, present); !mixed.isEmpty()) {
        if (error)
            *error = mixed;
        return {};
    }
    whole_file_set copies;
    if (!copy_into_set(copies, folder, made.path(), present) || !copies.commit()) {
        if (error)
            *error = set_not_written_text(copies, copy_failed + QStringLiteral("\r\r"));
        return {};
    }
    made.setAutoRemove(false);
    return made.path();
}

void remove_staged_files(const QString& staged)
{
    remove_exchange_files(staged);
    QDir().rmdir(staged);
}

asset_card_file read_asset_file(const store::login& who, const QString& folder, work_progress& progress)
{
    asset_card_file out;
    asset_files files(who, folder);
    if (const QString refused = files.open(); !refused.isEmpty()) {
        out.refusal = refused;
        return out;
    }
    begin_cards_step(progress, step_read, folder);
    const file_map& m = files.map(0);
    out.columns.assign(m.columns.begin(), m.columns.end());
    const int company_at = int(m.columns.indexOf(QStringLiteral("company")));
    const int final_at = int(m.columns.indexOf(QStringLiteral("final")));
    std::vector<QVariantList> rows;
    const QString read = files.read(0, [&](const QVariantList& values) {
        QVariantList shown = values;
        // Shown as they will be written: the current company's, not final.
        if (company_at >= 0)
            shown[company_at] = int(who.company);
        if (final_at >= 0)
            shown[final_at] = QStringLiteral("0");
        rows.push_back(std::move(shown));
        if (rows.size() % 1024 == 0) {
            progress.set_done(qint64(rows.size()));
            progress.check_stop();
        }
        return true;
    });
    if (!read.isEmpty()) {
        out.columns.clear();
        out.refusal = read;
        return out;
    }
    out.rows = std::move(rows);
    return out;
}

asset_import_result check_asset_import(const store::login& who, const QString& folder, work_progress& progress)
{
    if (!may_exchange(who)) {
        asset_import_result out;
        out.message = kit::finalise_texts::no_right;
        return out;
    }
    asset_files files(who, folder);
    if (const QString refused = files.open(); !refused.isEmpty()) {
        asset_import_result out;
        out.message = refused;
        return out;
    }
    begin_cards_step(progress, step_check, folder);
    return checked(files, progress);
}

asset_import_result import_assets(const store::login& who, const QString& folder, work_progress& progress)
{
    asset_import_result out;
    if (!may_exchange(who)) {
        out.message = kit::finalise_texts::no_right;
        return out;
    }
    asset_files files(who, folder);
    if (const QString refused = files.open(); !refused.isEmpty()) {
        out.message = refused;
        return out;
    }
    const auto write = [&](connection& db) -> asset_import_result {
        // Each file is read once. The cards and the placements are
        // checked again as they are read, inside: a code removed meanwhile
        // stops here. They are written a batch at a time once the batch
        // has passed, since the checks ask the database and a stream of
        // rows being written does not allow that. A card's label replaces
        // the company's card of that label with all its rows, deleted
        // before the batch that first brings it is written.
        QSet<QString> labels;
        // The codes of other registers the files name (centres, projects,
        // persons, items) are read by those checks under the locks their
        // code changes hold, taken first.
        std::set<QString> taken;
        for (int f = 0; f < int(exchange_tables.size()); ++f) {
            store::row_codes named(exchange_tables[f], files.write_columns(f));
            named.leave_out(cards_table);
            named.lock_columns(db, taken);
        }
        // The depreciation the rows hold kept in its sums as they go by:
        // the replaced cards' rows taken out, the file's added.
        store::streamed_sums booked(booked_sums(), files.write_columns(1));
        store::streamed_sums lines(line_sums(), files.write_columns(1), files.write_columns(0));
        asset_import_result done;
        begin_cards_step(progress, step_save, folder);
        // One large page cache for every batch of cards and placements,
        // given back before the value rows take theirs.
        std::optional<bulk_cache> pages(std::in_place, db);
        for (int f : {0, 3}) {
            const int label_at = files.map(f).label_at;
            std::vector<QVariantList> batch;
            QStringList fresh;   // the batch's labels met first
            const auto write_batch = [&] {
                if (!fresh.isEmpty()) {
                    const QString marks = QStringList(fresh.size(), QStringLiteral("?")).join(u',');
                    QVariantList params{int(who.company)};
                    for (const QString& l : fresh)
                        params << l;
                    booked.taking_away(db, QStringLiteral("company = ? AND label IN (%1)").arg(marks), params);
                    lines.taking_away(db, QStringLiteral("r.company = ? AND r.label IN (%1)").arg(marks), params);
                    for (const QString& table : {cards_table, QStringLiteral("amval_situation"),
                                                 QStringLiteral("amval_asset"), QStringLiteral("amval_shakhas")})
                        db.exec(QStringLiteral("DELETE FROM %1 WHERE company = ? AND label IN (%2)").arg(table, marks),
                                params);
                    fresh.clear();
                }
                if (batch.empty())
                    return;
                bulk_inserter insert(db, exchange_tables[f], files.write_columns(f));
                for (const QVariantList& row : batch) {
                    if (f == 0)
                        lines.owner(row);
                    insert.add(row);
                }
                insert.finish();
                batch.clear();
            };
            int r = 0;
            int refused_at = -1;
            const QString message = read_checked(files, f, progress, r, refused_at, [&](const QVariantList& values) {
                const QString label = text_of(values[label_at]);
                if (f == 0) {
                    if (!labels.contains(label)) {
                        labels.insert(label);
                        fresh << label;
                    }
                } else if (!labels.contains(label))
                    return true;   // a placement of no card of the set
                batch.push_back(files.written(f, values));
                if (int(batch.size()) == delete_batch)
                    write_batch();
                return true;
            });
            if (f == 0 && refused_at >= 0)
                done.failing_card = refused_at;
            if (!message.isEmpty())
                throw refusal{message, done.failing_card};
            if (f == 0 && r == 0)
                throw refusal{no_cards_import};
            write_batch();
            if (f == 0)
                done.cards = r;
        }
        pages.reset();
        progress.check_stop();
        // The value rows and the features of the cards the card file holds;
        // the value rows' codes, noted as they go by, asked once they are
        // written (a stream being written asks nothing).
        std::vector<std::pair<size_t, QString>> value_codes;
        for (int f : {1, 2}) {
            bulk_inserter insert(db, exchange_tables[f], files.write_columns(f));
            const int at = files.map(f).label_at;
            qint64 n = 0;
            const QString read = files.read(f, [&](const QVariantList& values) {
                if (++n % 1024 == 0) {
                    progress.set_done(n);
                    progress.check_stop();
                }
                if (!labels.contains(text_of(values[at])))
                    return true;   // a row of no card of the set
                QVariantList row = files.written(f, values);
                if (f == 1) {
                    files.note_codes(f, values, value_codes);
                    booked.row(row);
                    lines.row(row);
                }
                insert.add(row);
                return true;
            });
            insert.finish();
            if (!read.isEmpty())
                throw refusal{read};
            if (f == 1)
                if (const QString refused = files.first_refused(value_codes); !refused.isEmpty())
                    throw refusal{refused};
        }
        booked.finish(db);
        lines.finish(db);
        // The last point a stop is heard: what was written is committed next.
        progress.check_stop();
        done.done = true;
        return done;
    };
    try {
        out = store::logged_write<asset_import_result>(who, store::table_lock(cards_table), write,
                                                        store::write_log{log_amal, log_text, companies::module_log::amval});
    } catch (const refusal& r) {
        asset_import_result refused;
        refused.message = r.message;
        refused.failing_card = r.failing_card;
        return refused;
    }
    out.message = log_text + done_tail;
    refresh_stale_statistics(who.db(), exchange_tables + QStringList{booked_sums().table, line_sums().table});
    return out;
}

} // namespace kavon::assets
