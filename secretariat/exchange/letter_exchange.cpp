#include "secretariat/exchange/letter_exchange.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>

#include "database/connection.h"
#include "database/dialect_extra_bulk.h"
#include "database/dialect_extra_maintenance.h"
#include "database/schema.h"
#include "database/store/store_texts.h"
#include "database/store/typed_value.h"
#include "database/store/logged_write.h"
#include "database/store/stored_codes.h"
#include "services/files/file_set.h"
#include "documents/kinds/document_kinds.h"
#include "documents/numbering/document_numbering.h"
#include "secretariat/letters/letter_texts.h"
#include "secretariat/settings/automation_settings.h"
#include "services/data/persian_date.h"
#include "services/files/recordset_xml.h"
#include "services/files/table_recordset.h"
#include "database/whole_file.h"

namespace kavon::secretariat::exchange {

using namespace kavon::documents;

namespace {
const QString letters_table = QStringLiteral("kavon_sanad");
constexpr int attach_width = 1000;

// The letter kinds by their code, with the line files each takes.
struct kind_files {
    int code;
    const char* kind;
    std::vector<int> files;   // positions in file_names
};
const std::vector<kind_files>& kinds_of_files()
{
    static const std::vector<kind_files> k{{1, "letter_in", {1}}, {2, "letter_out", {2}}, {3, "letter_int", {3, 4}}};
    return k;
}

// The condition of the exported letters (over the letter table) and its
// values; `codes` the ticked kinds.
QString letter_condition(const store::login& who, const export_choice& c, const std::vector<int>& codes,
                         QVariantList& params)
{
    QString where = QStringLiteral("company = ? AND final = 1");
    params << who.company;
    if (!is_blank_date(c.from)) {
        where += QStringLiteral(" AND daftar_date >= ?");
        params << c.from;
    }
    if (!is_blank_date(c.to)) {
        where += QStringLiteral(" AND daftar_date <= ?");
        params << c.to;
    }
    if (codes.empty())
        return where + QStringLiteral(" AND 1 = 0");
    QStringList marks;
    for (int code : codes) {
        marks << QStringLiteral("?");
        params << code;
    }
    return where + QStringLiteral(" AND no_sanad IN (%1)").arg(marks.join(u','));
}

std::vector<int> ticked(const export_choice& c)
{
    std::vector<int> codes;
    if (c.incoming)
        codes.push_back(1);
    if (c.outgoing)
        codes.push_back(2);
    if (c.internal)
        codes.push_back(3);
    return codes;
}

QString folder_path(const QString& folder, const QString& name)
{
    return QDir(folder.trimmed()).filePath(name);
}

QString text_of(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

} // namespace

selection export_selection(const store::login& who, const export_choice& choice)
{
    selection s;
    const QString where = letter_condition(who, choice, ticked(choice), s.params);
    s.sql = QStringLiteral("SELECT %1 FROM kavon_sanad WHERE %2 ORDER BY daftar_num")
                .arg(exchange_column_names(letters_table).join(u','), where);
    return s;
}

QString latest_registration(const store::login& who)
{
    const QVariant v = who.db().scalar(QStringLiteral("SELECT MAX(daftar_date) FROM kavon_sanad WHERE company = ?"),
                                       {who.company});
    const QString d = text_of(v);
    return d.isEmpty() ? empty_date_text : d;
}

namespace {

// An export the disk did not take: said so, with the system's reason (a
// full disk as every writer says it).
QString not_written(const whole_file_set& files)
{
    return set_not_written_text(files, texts::write_failed);
}

} // namespace

bool may_exchange(const store::login& who)
{
    return who.allowed(secretariat_setup_right) || who.allowed(automation_setup_right);
}

export_result export_letters(const store::login& who, const export_choice& choice, const QString& folder,
                             work_progress& progress)
{
    export_result out;
    if (!may_exchange(who)) {
        out.message = letters::letter_texts::no_right;
        return out;
    }
    const std::vector<int> codes = ticked(choice);
    whole_file_set files;
    auto failed = [&out](const QString& message) {
        out.done = false;
        out.message = message;
        return out;
    };
    for (int i = 0; i < file_names.size(); ++i) {
        const QString table = file_tables[i];
        const std::vector<recordset_field> fields = exchange_fields(table);
        QString sql;
        QVariantList params;
        if (i == 0) {
            const selection s = export_selection(who, choice);
            sql = s.sql;
            params = s.params;
        } else {
            // The lines of the exported letters of the kind that owns the file.
            int owner = 0;
            for (const kind_files& k : kinds_of_files())
                if (std::find(k.files.begin(), k.files.end(), i) != k.files.end())
                    owner = k.code;
            const bool chosen = std::find(codes.begin(), codes.end(), owner) != codes.end();
            QVariantList inner;
            const QString where = letter_condition(who, choice, chosen ? std::vector<int>{owner} : std::vector<int>{},
                                                   inner);
            sql = QStringLiteral("SELECT %1 FROM %2 WHERE company = ? AND daftar_num IN "
                                 "(SELECT daftar_num FROM kavon_sanad WHERE %3) ORDER BY daftar_num")
                      .arg(exchange_column_names(table).join(u','), table, where);
            params << who.company;
            params += inner;
        }
        progress.begin_step(texts::step_write + file_names[i]);
        const qint64 count =
            write_select_file(files, folder_path(folder, file_names[i]), fields, who.db(), sql, params, progress);
        if (count < 0)
            return failed(not_written(files));
        if (i == 0) {
            if (count == 0)
                return failed(texts::no_letters);
            out.letters = count;
        }
    }
    // The last point a stop is heard: from here the set replaces the old one.
    progress.check_stop();
    if (!files.commit())
        return failed(not_written(files));
    out.done = true;
    out.message = texts::saved_head + shown_set_path(folder, QStringLiteral("kavon*.xml ")) + texts::saved_tail;
    return out;
}

namespace {

// The letter file of `folder` read a record at a time, each handed to
// `on_row` (which may stop the read by returning false); the file's columns
// or its refusal come back, with no row held. Without `on_row` only the
// columns are read.
letter_file read_letters(const QString& folder, const std::function<bool(const QVariantList&)>& on_row)
{
    letter_file out;
    if (folder.trimmed().isEmpty()) {
        out.refusal = texts::no_folder;
        return out;
    }
    finish_file_set(folder, file_names);
    QFile in;
    if (!QFileInfo::exists(folder_path(folder, file_names[0])) || !open_outside_file(in, folder_path(folder, file_names[0]))) {
        out.refusal = texts::no_file_head + texts::no_file_name + texts::no_file_tail;
        return out;
    }
    // A line file a peer's set lacks is passed over; one of a set of this
    // program's (which writes them all) is not.
    if (const QString mixed = check_file_set(folder, file_names); !mixed.isEmpty()) {
        out.refusal = mixed;
        return out;
    }
    // The columns first: the read stops at the first record.
    const recordset_read_result head = read_recordset(in, exchange_column_names(letters_table), [](const QVariantList&) {
        return false;
    });
    if (!head.ok()) {
        out.refusal = texts::unreadable + head.error;
        return out;
    }
    for (const recordset_field& f : head.fields)
        out.columns.push_back(f.name);
    for (const char* needed : {"daftar_num", "no_sanad", "attach", "faras", "gir", "center", "projeh", "gharar"})
        if (std::find(out.columns.begin(), out.columns.end(), QLatin1String(needed)) == out.columns.end()) {
            out.refusal = texts::unreadable + QLatin1String(needed);
            out.columns.clear();
            return out;
        }
    if (!on_row)
        return out;
    in.seek(0);
    const recordset_read_result whole = read_recordset(in, exchange_column_names(letters_table), on_row);
    if (!whole.ok()) {
        out.columns.clear();
        out.refusal = texts::unreadable + whole.error;
    }
    return out;
}

// A step of `progress` over the letters of the letter file of `folder`:
// they are counted for the bar before they are read (none when the file
// cannot be read: the read says why), a stop heard between two parts.
void begin_letters_step(work_progress& progress, const QString& step, const QString& folder)
{
    begin_records_step(progress, step, folder_path(folder, file_names[0]));
}

} // namespace

letter_file read_letter_file(const QString& folder, work_progress& progress)
{
    letter_file out;
    std::vector<QVariantList> rows;
    begin_letters_step(progress, texts::step_read, folder);
    out = read_letters(folder, [&](const QVariantList& row) {
        rows.push_back(row);
        if (rows.size() % 1024 == 0) {
            progress.set_done(qint64(rows.size()));
            progress.check_stop();
        }
        return true;
    });
    if (out.refusal.isEmpty())
        out.rows = std::move(rows);
    return out;
}

namespace {

// The value a field without one is stored as: 0 in a number column, else
// the empty text.

// A file found unfit while writing: everything written is rolled back.
struct refusal {
    QString message;
    int failing_letter = -1;
};

struct code_check {
    const char* field;
    const char* table;
    const char* column;
    bool zero_is_blank;
    const QString* message;
};


int column_at(const letter_file& letters, const char* name)
{
    return int(std::find(letters.columns.begin(), letters.columns.end(), QLatin1String(name)) - letters.columns.begin());
}

// The first refusal of the letters' codes and descriptions, empty when
// every letter passes.
// The refusal of an exchange without the right of either settings screen.
import_result refused_import()
{
    import_result out;
    out.message = letters::letter_texts::no_right;
    return out;
}

// The letter's dates, each a Persian date or blank.
const QStringList& letter_date_columns()
{
    static const QStringList columns{QStringLiteral("daftar_date"), QStringLiteral("nameh_date"),
                                     QStringLiteral("ataf_date"), QStringLiteral("payro_date"),
                                     QStringLiteral("baygan_date")};
    return columns;
}

// The checks an import makes of each letter, one letter at a time in the
// file's order, so that a file is checked as it is read.
class letter_checks {
public:
    letter_checks(const store::login& who, const letter_file& letters) : who_(who)
    {
        auto at = [&](const char* name) { return column_at(letters, name); };
        number_at_ = at("daftar_num");
        attach_at_ = at("attach");
        const table_def& table = schema::year().table(letters_table);
        for (size_t c = 0; c < letters.columns.size(); ++c)
            if (const column_def* column = table.column(letters.columns[c]); column && column->type.is_text())
                text_columns_.push_back(
                    {int(c), column, letter_date_columns().contains(column->name, Qt::CaseInsensitive)});
        for (const code_check& check : checks())
            code_at_.push_back(at(check.field));
        found_codes_.resize(checks().size());
        noted_.resize(checks().size());
    }

    // How a letter's codes are checked: each asked of the database as it is
    // first met, or only noted with the first letter quoting it, to be
    // asked once the letters are read (settle()), when the connection may
    // be streaming rows in meanwhile.
    enum class codes { asked, noted };

    // Letter `r` checked: false with the refusal in `out` when it fails.
    bool pass(const QVariantList& row, int r, import_result& out, codes how = codes::asked)
    {
        // A file from outside: a text its column cannot hold, or a date the
        // calendar lacks, stops the import before anything is written, as
        // the letter screens refuse them.
        for (const text_column& column : text_columns_) {
            const QVariant& value = row.value(column.at);
            if (!value.isValid() || value.isNull())
                continue;
            const QString text = value.toString();
            QString why;
            if (store::fault_of(*column.def, text, true) != store::text_fault::none)
                why = store::texts::invalid_value;
            else if (column.date && !text.trimmed().isEmpty())
                why = date_text_problem(text);
            if (!why.isEmpty())
                return refuse(out, why, r, before_codes);
        }
        // Every code a letter quotes must be the company's, checked in the
        // order of the fields; each code is asked of the database once.
        for (size_t k = 0; k < checks().size(); ++k) {
            const code_check& check = checks()[k];
            const QString code = text_of(row.value(code_at_[k])).trimmed();
            if (code.isEmpty() || (check.zero_is_blank && code == QLatin1String("0")) || found_codes_[k].contains(code))
                continue;
            if (how == codes::noted) {
                if (!noted_[k].contains(code))
                    noted_[k].insert(code, r);
                continue;
            }
            if (!found(k, code))
                return refuse(out, *check.message + code, r, int(k));
        }
        const QString old_number = text_of(row.value(number_at_)).trimmed();
        const QString attach = texts::attach_prefix + u' ' + old_number + QStringLiteral("  ")
            + text_of(row.value(attach_at_));
        if (attach.size() > attach_width)
            return refuse(out, texts::attach_long_head + old_number + texts::attach_long_tail, r, after_codes);
        return true;
    }

    // The codes noted so far asked of the database, each once: false with
    // the refusal in `out` of the first letter a check as it read would
    // have refused, the refusal `out` already holds (the read stopped
    // there) among them.
    bool settle(import_result& out)
    {
        std::pair<int, int> first{out.message.isEmpty() ? std::numeric_limits<int>::max() : out.failing_letter,
                                  refused_at_};
        QString message = out.message;
        for (size_t k = 0; k < checks().size(); ++k) {
            for (auto n = noted_[k].cbegin(); n != noted_[k].cend(); ++n) {
                const std::pair<int, int> at{n.value(), int(k)};
                if (at < first && !found(k, n.key())) {
                    first = at;
                    message = *checks()[k].message + n.key();
                }
            }
            noted_[k].clear();
        }
        if (message.isEmpty())
            return true;
        return refuse(out, message, first.first, first.second);
    }

private:
    static const std::vector<code_check>& checks()
    {
        static const std::vector<code_check> all{
            {"faras", "file_person", "serial", true, &texts::sender_missing},
            {"gir", "file_person", "serial", true, &texts::recipient_missing},
            {"center", "center", "center_code", true, &texts::centre_missing},
            {"projeh", "projeh", "projeh_code", true, &texts::project_missing},
            {"gharar", "gharar_sanad", "number", false, &texts::contract_missing},
        };
        return all;
    }
    // Where in a letter its refusal came: before its codes, at the check
    // of that number, after them.
    static constexpr int before_codes = -1, after_codes = 1 << 16;
    bool refuse(import_result& out, const QString& message, int r, int at)
    {
        out.message = message;
        out.failing_letter = r;
        refused_at_ = at;
        return false;
    }
    bool found(size_t k, const QString& code)
    {
        if (found_codes_[k].contains(code))
            return true;
        const code_check& check = checks()[k];
        const QVariant found = who_.db().scalar(
            QStringLiteral("SELECT 1 FROM %1 WHERE company = ? AND %2 = ?").arg(QLatin1String(check.table),
                                                                              QLatin1String(check.column)),
            {who_.company, code});
        if (!found.isValid())
            return false;
        found_codes_[k].insert(code);
        return true;
    }
    // A text column of the file, with whether it holds a date.
    struct text_column {
        int at;
        const column_def* def;
        bool date;
    };
    const store::login& who_;
    int number_at_ = -1, attach_at_ = -1;
    std::vector<text_column> text_columns_;
    std::vector<int> code_at_;
    std::vector<QSet<QString>> found_codes_;   // the codes each check found
    std::vector<QHash<QString, int>> noted_;   // codes not yet asked, with their first letter
    int refused_at_ = before_codes;
};

} // namespace

QStringList letter_columns()
{
    return exchange_column_names(letters_table);
}

import_result check_letters(const store::login& who, const QString& folder, work_progress& progress)
{
    if (!may_exchange(who))
        return refused_import();
    // Checked as the file is read, no letter held.
    import_result out;
    const letter_file letters = read_letters(folder, {});
    if (!letters.refusal.isEmpty()) {
        out.message = letters.refusal;
        return out;
    }
    letter_checks checks(who, letters);
    begin_letters_step(progress, texts::step_check, folder);
    int count = 0;
    const letter_file read = read_letters(folder, [&](const QVariantList& row) {
        if (count % 1024 == 0) {
            progress.set_done(count);
            progress.check_stop();
        }
        return checks.pass(row, count++, out);
    });
    if (!out.message.isEmpty())
        return out;
    if (!read.refusal.isEmpty()) {
        out.message = read.refusal;
        return out;
    }
    if (count == 0)
        out.message = texts::no_letters_import;
    return out;
}

import_result import_letters(const store::login& who, const QString& folder, work_progress& progress)
{
    if (!may_exchange(who))
        return refused_import();
    // The file is read once, a letter at a time with none held: each letter
    // checked as it goes in, the codes the letters quote asked of the
    // database once they are all in; a refusal undoes the whole import.
    import_result out;
    letter_file letters = read_letters(folder, {});
    if (!letters.refusal.isEmpty()) {
        out.message = letters.refusal;
        return out;
    }
    letter_checks checks(who, letters);
    // Counted before the unit of work begins.
    begin_letters_step(progress, texts::step_letters, folder);
    const int number_at = column_at(letters, "daftar_num"), kind_at = column_at(letters, "no_sanad");
    const table_def& letter_table = schema::year().table(letters_table);
    for (const char* set : {"company", "final", "final_final"})
        if (std::find(letters.columns.begin(), letters.columns.end(), QLatin1String(set)) == letters.columns.end())
            letters.columns.push_back(QLatin1String(set));
    auto write = [&](connection& db) -> import_result {
        import_result done;
        // The codes of other registers the letters and their lines name
        // (persons, centres, projects) are asked under the locks their code
        // changes hold, taken first.
        std::set<QString> taken;
        store::row_codes(letters_table, QStringList(letters.columns.begin(), letters.columns.end())).lock_columns(db, taken);
        for (const QString& table : file_tables)
            store::row_codes(table, exchange_column_names(table)).lock_columns(db, taken);
        document_numbering numbering(db);
        // Per kind: the next number, and the letters' old numbers onto their
        // new ones (the first letter of a number takes its lines).
        std::map<int, qint64> next;
        std::map<int, QHash<qint64, qint64>> renumbered;
        for (const kind_files& k : kinds_of_files())
            next[k.code] = numbering.next_number(document_kinds::registry().kind(QLatin1String(k.kind)), who.company);
        bulk_inserter insert(db, letters_table, QStringList(letters.columns.begin(), letters.columns.end()));
        // What each column of the file becomes, found once.
        enum class role { kept, number, not_final, company, attach };
        std::vector<role> roles;
        std::vector<const column_def*> defs;
        for (const QString& name : letters.columns) {
            defs.push_back(letter_table.column(name));
            roles.push_back(name == QLatin1String("daftar_num")                                         ? role::number
                            : name == QLatin1String("final") || name == QLatin1String("final_final") ? role::not_final
                            : name == QLatin1String("company")                                       ? role::company
                            : name == QLatin1String("attach")                                        ? role::attach
                                                                                                     : role::kept);
        }
        int r = 0;
        import_result refused;
        const letter_file read = read_letters(folder, [&](const QVariantList& row) {
            if (r % 1024 == 0) {
                progress.set_done(r);
                progress.check_stop();
            }
            if (!checks.pass(row, r, refused, letter_checks::codes::noted))
                return false;
            ++r;
            QVariantList values;
            const qint64 old_number = row.value(number_at).toLongLong();
            const int kind = row.value(kind_at).toInt();
            qint64 number = old_number;
            if (auto n = next.find(kind); n != next.end()) {
                number = n->second++;
                if (!renumbered[kind].contains(old_number))
                    renumbered[kind].insert(old_number, number);
            }
            values.reserve(qsizetype(roles.size()));
            for (size_t c = 0; c < roles.size(); ++c) {
                QVariant v = row.value(int(c));
                switch (roles[c]) {
                case role::number: v = number; break;
                case role::not_final: v = 0; break;
                case role::company: v = who.company; break;
                case role::attach:
                    v = texts::attach_prefix + u' ' + QString::number(old_number) + QStringLiteral("  ") + text_of(v);
                    break;
                case role::kept: break;
                }
                values << exchange_value(v, *defs[c]);
            }
            insert.add(values);
            ++done.letters;
            return true;
        });
        // The letters read so far go in first: the codes are asked on the
        // same connection, once nothing streams into it.
        insert.finish();
        if (!checks.settle(refused))
            throw refusal{refused.message, refused.failing_letter};
        if (!read.refusal.isEmpty())
            throw refusal{read.refusal};
        if (done.letters == 0)
            throw refusal{texts::no_letters_import};
        // The lines, each file read once, straight into its table.
        progress.begin_step(texts::step_lines);
        qint64 lines_read = 0;
        for (const kind_files& k : kinds_of_files())
            for (int f : k.files) {
                const QString table = file_tables[f];
                QFile in;
                if (!QFileInfo::exists(folder_path(folder, file_names[f])))
                    continue;
                if (!open_outside_file(in, folder_path(folder, file_names[f])))
                    throw std::runtime_error(("cannot read " + file_names[f]).toStdString());
                const table_def& def = schema::year().table(table);
                const QHash<qint64, qint64>& map = renumbered[k.code];
                std::vector<QString> columns;
                std::unique_ptr<bulk_inserter> lines;
                int number_col = -1, company_col = -1, inbox_col = -1;
                const recordset_read_result read = read_recordset(in, exchange_column_names(table), [&](const QVariantList& v) {
                    (void)v;
                    return false;
                });
                if (!read.ok())
                    throw refusal{texts::unreadable + file_names[f] + u' ' + read.error};
                for (const recordset_field& field : read.fields)
                    columns.push_back(field.name);
                for (const char* needed : {"company", "inbox"})
                    if (std::find(columns.begin(), columns.end(), QLatin1String(needed)) == columns.end())
                        columns.push_back(QLatin1String(needed));
                for (int c = 0; c < int(columns.size()); ++c) {
                    if (columns[size_t(c)] == QLatin1String("daftar_num"))
                        number_col = c;
                    else if (columns[size_t(c)] == QLatin1String("company"))
                        company_col = c;
                    else if (columns[size_t(c)] == QLatin1String("inbox"))
                        inbox_col = c;
                }
                if (number_col < 0)
                    throw refusal{texts::unreadable + file_names[f] + QStringLiteral(" daftar_num")};
                std::vector<const column_def*> line_defs;
                for (const QString& name : columns)
                    line_defs.push_back(def.column(name));
                lines = std::make_unique<bulk_inserter>(db, table, QStringList(columns.begin(), columns.end()));
                in.seek(0);
                QString refused_line;
                const recordset_read_result whole = read_recordset(in, exchange_column_names(table), [&](const QVariantList& v) {
                    if (++lines_read % 1024 == 0) {
                        progress.set_done(lines_read);
                        progress.check_stop();
                    }
                    const auto target = map.find(v.value(number_col).toLongLong());
                    if (target == map.end())
                        return true;   // a line of no letter in the set
                    QVariantList values;
                    values.reserve(qsizetype(columns.size()));
                    for (int c = 0; c < int(columns.size()); ++c) {
                        QVariant x = c < v.size() ? v.value(c) : QVariant();
                        if (c == number_col)
                            x = target.value();
                        else if (c == company_col)
                            x = who.company;
                        else if (c == inbox_col)
                            x = 0;
                        else if (refused_line = store::refused_value_text(*line_defs[size_t(c)], x); !refused_line.isEmpty())
                            return false;   // a value its column cannot hold: nothing of the import is kept
                        values << exchange_value(x, *line_defs[size_t(c)]);
                    }
                    lines->add(values);
                    return true;
                });
                if (!refused_line.isEmpty())
                    throw refusal{refused_line};
                if (!whole.ok())
                    throw refusal{texts::unreadable + file_names[f] + u' ' + whole.error};
                lines->finish();
            }
        // The last point a stop is heard: what was written is committed next.
        progress.check_stop();
        done.done = true;
        return done;
    };
    try {
        out = store::logged_write<import_result>(
            who, QString(), write,
            store::write_log{texts::log_amal, texts::log_text, std::nullopt, QStringLiteral("kavon_carbar_control")});
    } catch (const refusal& r) {
        import_result refused;
        refused.message = r.message;
        refused.failing_letter = r.failing_letter;
        return refused;
    }
    if (out.done) {
        // Bulk work: the planner measures the tables written now, not at
        // the server's next round, so the next look-ups plan over the
        // letters imported. A measurement cut by a late stop is passed
        // over: the import stands.
        progress.begin_step(texts::step_statistics);
        refresh_bulk_statistics(who.db(), file_tables + QStringList{QStringLiteral("kavon_carbar_control")});
        out.message = texts::log_text + texts::done_tail;
    }
    return out;
}

} // namespace kavon::secretariat::exchange
