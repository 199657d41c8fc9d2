#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "database/empty_date.h"
#include "database/routines/routine.h"
#include "database/store/attachment_store.h"
#include "database/store/declared_query.h"
#include "database/store/declared_store.h"
#include "database/store/register_store.h"
#include "database/store/save_outcome.h"
#include "secretariat/settings/automation_settings.h"
#include "services/files/safe_open.h"

namespace kavon {
class connection;
struct table_def;
namespace kit {
struct filter_decl;
struct search_condition;
}
}

namespace kavon::documents {
struct document_kind;
} // namespace kavon::documents

namespace kavon::secretariat::letters {

// The three letter registers, rows of `kavon_sanad` told apart by
// `no_sanad`.
enum class letter_kind { incoming = 1, outgoing = 2, internal = 3 };

// What tells a register's rows apart in the tables that hang on a letter.
struct register_codes {
    letter_kind kind = letter_kind::incoming;
    int code = 1;               // `no_sanad` of the letter, its files, voices and notes
    int picture_code = 21;      // `no_sanad` of its scanned pages
    QString kind_name;          // its name in the document-kind registry
    QStringList line_tables;    // referral / copy line tables, in delete order
};
const register_codes& codes_of(letter_kind kind);

// The automation's rights, as a login holds them.
namespace letter_rights {
inline const QString update = QStringLiteral("menu_kavon_auto_updateable");
inline const QString remove = QStringLiteral("menu_kavon_auto_deleteable");
// The plain secretariat's one right over its saved documents.
inline const QString secretariat_update = QStringLiteral("menu_kavon_updateable");
} // namespace letter_rights

// Two editions keep the same letter rows: the automation's registers and
// the plain secretariat's. What sets them apart in the store is declared
// here once per edition and kind.
enum class letter_edition { automation, secretariat };

// The checks a save runs before it numbers and writes a letter; an edition
// lists the ones it runs, in its order, each with its texts.
enum class letter_check {
    finalised,           // the stored letter is final (read inside the save)
    register_date,       // the register date is blank
    letter_date,         // the letter date is blank
    letter_number,       // the letter number is blank (outgoing: unless the register number gives it)
    sender_side,         // internal: neither the sender nor the sender's unit
    recipient_side,      // internal: neither the recipient nor the recipient's unit
    subject,             // the subject is blank
    contract,            // the contract number names no contract of the company
    archive,             // archived without a date or a place
    letter_number_used,  // the kind holds the letter number: a question (text, holder's number, tail)
    referral_place,      // a referral line with a date and no place ("خطا در خط " n, CR, text)
    number_emptied,      // a stored letter's register number emptied
    between_final,       // a typed register number below a finalised letter
    number_taken,        // a typed register number the kind holds (text, holder's letter number, tail)
    renumber_with_lines, // a stored letter given another number while its lines may not move
    copy_lines,          // the internal copy grid's sent lines unchanged, the others complete
    mode,                // no register mode chosen
    date_order,          // register dates in the order of the numbers (when the settings ask)
};

struct save_check {
    letter_check what;
    QString text;
    QString tail;    // what follows a number in the text, or the second text
};

struct edition_codes {
    letter_edition edition = letter_edition::automation;
    letter_kind kind = letter_kind::incoming;
    QString screen_name;        // the register screen's form name
    QString audit_save;         // log text of a save, before the register number
    QString audit_remove;       // log text of a delete, before the register number
    QString update_right;       // the right to save, and to change pages and files
    QString delete_right;       // the right to delete
    // The register number is typed only where the numbering mode says so
    // (mode 5 everywhere, mode 4 on the outgoing register); the automation
    // also opens it by its per-kind settings boxes.
    bool typed_by_mode_only = false;
    // The checks of a save in their order.
    std::vector<save_check> checks;
    // The void mark is the edition's: written with a new letter (and by its
    // box). Without it a save never writes `batel`.
    bool void_mark = true;
    // The referral and copy lines are plain and go with the save (`radif`
    // the grid position; lines carrying the automation's data stay as they
    // are); else they are sent by the referral service alone.
    bool plain_lines = false;
};
const edition_codes& edition_of(letter_edition edition, letter_kind kind);

// The answer token of the question asked when the letter number is already
// held by a letter of the kind.
inline const QString letter_number_answer = QStringLiteral("letter_number_used");

// A refusal at a line of the copy grid names the line (from 0) as its
// focus; -1 when the outcome points at no line.
QString copy_line_focus(int line);
int copy_line_of(const store::save_outcome& outcome);

// The empty date of the masked date boxes.

// The earliest and the latest registration date among the company's letters
// that `scope` picks (a condition over the letter table and its values),
// each read as one seek along a date index rather than a pass over the
// letters; `found` is false when no letter has a date.
struct registration_span {
    QString earliest, latest;
    bool found = false;
};
registration_span registration_span_of(const store::login& who, const QString& scope = QString(),
                                       const QVariantList& params = {});

// "no_sanad IN (...)" over every kind the letter table holds, its codes
// appended to `params`: with it, a look-up by a column that the letter
// indexes hold after the kind seeks along them kind by kind.
QString every_letter_kind_sql(QVariantList& params);

// The register settings of the company (`kavon_setup`), as the letter
// screens read them when they open; the row is created with its defaults
// the first time a company has none.
using register_settings = automation_settings;
register_settings load_register_settings(connection& conn, short company);

// The kinds whose letters share one sequence of register numbers with
// `kind` under a register mode; empty for mode 0 (no mode chosen). Modes
// 4 (one sequence, outgoing numbers typed freely) and 5 (each kind apart,
// numbers typed freely) number like 3 and 1.
std::vector<int> numbering_scope(int mode, letter_kind kind);
// Whether the register number of `kind` is typed freely under the mode and
// settings (the editable field of the screen).
bool number_typed(const register_settings& settings, letter_kind kind,
                  letter_edition edition = letter_edition::automation);

// A letter as a screen holds it: the `kavon_sanad` columns by name (texts
// as typed, dates as the masked text, check boxes 0/1) and, when read,
// the computed columns `faras_name`, `no_faras`, `gir_name`, `no_gir`.
struct letter {
    store::declared_row fields;
    // Plain lines (an edition whose save writes them): the grid's lines
    // under their table's name, `radif` blank on a line typed since.
    QMap<QString, std::vector<store::declared_row>> lines;

    QString text(const QString& column) const { return fields.text(column); }
    void set(const QString& column, const QVariant& value) { fields.set(column, value); }
    qint64 number() const;   // `daftar_num` read as a number (0 when none)
    // The name a party box shows for a stored letter: the outside party's
    // computed name (incoming sender, outgoing recipient); an own person's
    // name looked up by a stored code, else the name stored with the letter.
    QString sender_shown(letter_kind kind) const;
    QString recipient_shown(letter_kind kind) const;
};

// The letter as last shown: what the checks, the save, the delete and the
// marks act on, whatever has been typed since.
struct loaded_letter {
    qint64 number = 0;           // shown register number; 0: none shown
    QString daftar_date;
    QString nameh_num;
    QString nameh_date;
    QString final_flag = QStringLiteral("0");
    store::declared_row stored;  // the stored columns as read
    QMap<QString, std::vector<store::declared_row>> lines;  // its plain lines as read

    bool empty() const { return number == 0; }
};

// A line of a letter's referral or copy grid as the checks see it.
struct grid_line {
    QString recipient, action, priority;             // as shown now
    QString recipient_old, action_old, priority_old; // as loaded
    QString answer;
    QString status;
};

// What the screen holds besides the fields, for the checks and the save.
struct save_request {
    letter_kind kind = letter_kind::incoming;
    bool adding = false;             // a new letter is being entered
    loaded_letter loaded;            // the letter shown (empty when adding)
    int referral_lines = 0;          // lines in the first grid (referrals; outgoing: copies)
    std::vector<grid_line> copy_lines;  // internal letters: the copy grid
};

// One filled search: the conditions the search panel compiled from the
// plain filters (search_filters), and the filters whose value is not the
// box's text (screen_filters): a picked row's code, a line of the letter.
struct letter_search {
    std::vector<kit::search_condition> conditions;
    QString party_code;       // outside party's serial (incoming sender / outgoing recipient)
    QString center_code;      // the picked centre's code (incoming, outgoing)
    QString projeh_code;      // the picked project's code (incoming, outgoing)
    // The work file's serial: the letters whose `parvandeh` reads as that
    // whole number ("012" and "12" alike; a text that is no number never).
    std::optional<qint64> work_file;
    bool unanswered = false;  // only letters with a line not answered yet
    QString line_recipient;   // a line's recipient place (`mahal`; incoming, outgoing)
    QString line_sender;      // a line's sender (`faras`; incoming, outgoing)
    // The letter table's index the letters are looked up by (its declared
    // name; its leading columns met by equal conditions); empty: the
    // engine's choice.
    QString index;
    // Read along the register: the kind's number index walked in order,
    // every range but the number's tested on each row, so that a first page
    // (LIMIT) stops after its rows wherever the ranges would have the
    // engine sort every letter they keep.
    bool along_register = false;
};

// The lines a letter is listed by, once per line: the lines of `table` (a
// line table of the letter's kind) whose columns hold the values given
// (trimmed; an empty value sets no condition).
struct line_match {
    QString table;
    std::vector<std::pair<QString, QString>> equal;   // column, value
    QString index;    // the line table's index the lines are found by; empty: the engine's choice
};

// A search box the screen fills itself (pick lists with a code behind the
// name, the line filters, the unanswered box) and hands in letter_search.
struct screen_filter {
    QString box;
    QString caption;
};

// Copying a stored file out to a folder.
struct copy_outcome {
    enum class kind { copied, would_overwrite, nothing_stored, failed };
    kind what = kind::failed;
    QString target;   // the file written (or that would be replaced)
    QString message;  // the notice to show
};

// One column of the search result list.
struct result_column {
    QString name;      // grid column name
    QString column;    // bound column of the result rows
    QString caption;
    int twips = 0;
    bool hidden = false;
    int group = 0;     // 1, 2, 3: the column-group box it belongs to; 0 none
};

// What a column-group box does to one column of the result list: shows or
// hides it and, where `twips` is set, gives it that width (centred when
// `centred`).
struct column_change {
    QString name;
    bool shown = false;
    int twips = 0;
    bool centred = false;
};

// What a letter store is made for: a register screen, which stores the
// company's settings row when it is missing, or only reading letters (a
// report), which takes the table's defaults instead.
enum class store_use { register_screen, reading };

// The register of one kind in the session's company.
class letter_store {
public:
    letter_store(const store::login& who, letter_kind kind, store_use use = store_use::register_screen,
                 letter_edition edition = letter_edition::automation);
    letter_store(const letter_store&) = delete;
    letter_store& operator=(const letter_store&) = delete;

    letter_kind kind() const { return kind_; }
    const register_codes& codes() const;
    const edition_codes& edition() const { return edition_of(edition_, kind_); }
    const register_settings& settings() const { return settings_; }

    // The register as the store writes it: the letter row of the kind, its
    // stale-row check, log texts and the hooks of its checks and numbering.
    const store::register_decl& declaration() const { return *decl_; }
    std::shared_ptr<const store::register_decl> declaration_ptr() const { return decl_; }
    const store::login& who() const { return who_; }

    // --- showing ----------------------------------------------------------
    std::optional<letter> find(qint64 number) const;
    // The letter of the kind nearest beyond `number` (the next when
    // `forward`, else the previous), with its plain lines; nullopt when
    // there is none. The read carries `also` when given.
    std::optional<letter> find_beyond(qint64 number, bool forward, store::riding_columns* also = nullptr) const;
    // The first letter whose letter number is `nameh_num` (trimmed).
    std::optional<letter> find_by_letter_number(const QString& nameh_num) const;
    // What the screen keeps of a shown letter.
    loaded_letter loaded(const letter& shown) const;
    // The shown letter as the register store compares it with the stored
    // one: its row as read, under its number, and its plain lines as read.
    store::declared_record record_of(const loaded_letter& loaded) const;
    // The line numbers of the stored lines of letter `number` in `table`
    // that carry the automation's data (an item, an answer, a status):
    // shown, never changed by this save.
    QList<int> carrying_lines(qint64 number, const QString& table) const;

    // --- new, check, save -----------------------------------------------
    // The number a new letter is offered (the scope's largest plus one, or
    // the first number while the scope is empty); 0 in mode 0.
    qint64 proposed_number() const;
    // Checks, numbers and writes the letter through the register store, one
    // transaction with its log row; a renumbered stored letter takes its
    // pages and files along. A question (the letter number held by another
    // letter) comes back as a confirm outcome, asked again unless its answer
    // is among `agreed`; a letter deleted meanwhile as vanished, with the
    // question of storing it as new (the caller saves again as a new letter).
    // The letter's fields are left as the save numbered them.
    store::save_outcome save(letter& shown, const save_request& request, const store::answers& agreed = {});

    // --- use check, delete and marks (letter_remove.cpp) ----------------------
    // The use check: the message of the first document of another module
    // that quotes letter `number` of the kind (its register number beside
    // the register's word), in the kind's usage domain; nullopt when none.
    std::optional<QString> quoted_by(qint64 number) const;
    // Why the shown letter may not be deleted; empty: it may. The
    // automation refuses a letter with lines (those on its grids too), then
    // a final one; the plain secretariat a final letter, then a quoted one,
    // then one whose lines carry a cartable item (plain lines go with it).
    QString delete_refusal(const loaded_letter& loaded, int referral_lines, int copy_lines) const;
    // Deletes the shown letter with every row that hangs on it and moves the
    // later letters of the kind down by one, one transaction with its log
    // row; refused, nothing changed, for the reasons above (read inside the
    // transaction) and when another module quotes a later letter.
    store::save_outcome remove(const loaded_letter& loaded, int referral_lines = 0, int copy_lines = 0);
    // The void mark of the shown letter, with its log row.
    store::save_outcome set_void(const loaded_letter& loaded, bool void_mark);
    // The archive mark, date and place of the shown letter, with its log row.
    store::save_outcome set_archive(const loaded_letter& loaded, bool archived, const QString& date,
                                    const QString& place);
    // `final` of the stored letter as text ("0" when there is none).
    QString final_flag(qint64 number) const;

    // --- search ------------------------------------------------------------
    // The search panel of the screen's kind: plain filters compiled by the
    // panel, and the boxes the screen fills itself (the automation: 37
    // boxes in all, 33 on the internal screen; the secretariat's subset: 28,
    // 27 on the internal screen).
    static std::vector<kit::filter_decl> search_filters(letter_kind kind,
                                                        letter_edition edition = letter_edition::automation);
    static std::vector<screen_filter> screen_filters(letter_kind kind,
                                                     letter_edition edition = letter_edition::automation);
    // The names of the company's own persons (the internal correspondents),
    // in name order, each trimmed, the blank ones left out.
    static QStringList own_person_names(connection& conn, int company);
    // A register-number bound holds digits only (blank: no bound).
    static bool number_bound_valid(const QString& text);
    // The result list's columns in the screen's order (the automation: 21;
    // the secretariat: 19, 20 on the internal screen).
    static std::vector<result_column> result_columns(letter_kind kind,
                                                     letter_edition edition = letter_edition::automation);
    // Ticking (or clearing) column-group box 1, 2 or 3 under the result
    // list: the columns of its group shown (hidden); on the automation's
    // screens ticking the third also widens the remarks and centres a
    // narrower archive date, and on its internal screen the first box shows
    // the sender's unit either way.
    static std::vector<column_change> column_group_change(letter_kind kind, int box, bool ticked,
                                                          letter_edition edition = letter_edition::automation);
    // The letters of the kind meeting every condition, ascending register
    // number, with the result columns' bound columns.
    routines::record_set search(const letter_search& filter) const;
    // The register numbers of those letters, ascending: what a long result
    // is walked and listed by.
    // `count` of them from the `offset`-th on (`count` < 0: the rest): a
    // long result read a batch at a time.
    std::vector<qint64> search_numbers(const letter_search& filter, qint64 offset = 0, qint64 count = -1) const;
    // How many letters meet every condition; the statement that counts
    // them, its values in `params`.
    qint64 search_count(const letter_search& filter) const;
    QString search_count_sql(const letter_search& filter, QVariantList& params) const;
    // The register numbers of the letters meeting every condition, one for
    // each of their lines that `match` meets, ascending register number,
    // then line.
    // `count` of them from the `offset`-th on (`count` < 0: the rest).
    std::vector<qint64> search_line_numbers(const letter_search& filter, const line_match& match, qint64 offset = 0,
                                            qint64 count = -1) const;
    // How many numbers search_line_numbers lists in all; the statement
    // that counts them, its values in `params`.
    qint64 search_line_count(const letter_search& filter, const line_match& match) const;
    QString search_line_count_sql(const letter_search& filter, const line_match& match, QVariantList& params) const;
    // The result columns of the letters numbered `numbers` (a page of a
    // result), ascending register number.
    routines::record_set result_rows(const std::vector<qint64>& numbers) const;
    // The letters numbered `numbers` with `columns`: columns of the letter
    // row or its computed ones (`faras_name`, `gir_name`, `gir_address`:
    // the outgoing recipient's address, '' for a party not found),
    // ascending register number.
    routines::record_set letter_rows(const std::vector<qint64>& numbers, const QStringList& columns) const;
    // The same values, one list for each of `numbers` in that order (a
    // number given twice: twice; a letter gone: an empty list).
    std::vector<QVariantList> letter_rows_in_order(const std::vector<qint64>& numbers, const QStringList& columns) const;

    // --- pages and files -------------------------------------------------
    // The stores of a letter's pages and files, for reading and paging.
    store::page_store pages(qint64 number) const;
    store::file_store files(qint64 number) const;
    // The same for a change of the shown letter: each change is refused
    // when another letter stands at its number meanwhile.
    store::page_store pages(const loaded_letter& loaded) const;
    store::file_store files(const loaded_letter& loaded) const;
    // The shown letter as loaded, with the register writing it.
    store::loaded_document loaded_document(const loaded_letter& loaded) const;
    // Why the pages or files of the shown letter may not be changed (the
    // update right, an answered line, final); empty when they may.
    QString attachment_refusal(const loaded_letter& loaded, bool deleting) const;
    // Stores an image of the shown letter as a new last page (as_new) or
    // over page `shown_page` (a letter without that page gets it as page 1
    // or last); the page's number, or the refusal.
    store::save_outcome save_page(const loaded_letter& loaded, const QByteArray& image, bool as_new, int shown_page);
    // Deletes a page and closes the gap.
    store::save_outcome delete_page(const loaded_letter& loaded, int page);
    // Checks and stores the file at `path` as row `radif` with its
    // description (replacing what the row held).
    store::save_outcome save_file(const loaded_letter& loaded, int radif, const QString& path, const QString& description);
    // Deletes row `radif` and moves the later rows up.
    store::save_outcome delete_file(const loaded_letter& loaded, int radif);
    // Copies row `radif` into `folder` under the name it was attached with;
    // an existing file there is replaced only with `overwrite`.
    copy_outcome copy_file_out(qint64 number, int radif, const QString& folder, bool overwrite) const;
    // Opens row `radif` through the safe opener (never a program); a row
    // without stored bytes opens nothing.
    open_result open_file(qint64 number, int radif) const;

private:
    // The search's condition over the letter table `s` (from " WHERE"),
    // its bound values in `params`.
    QString search_condition(const letter_search& filter, QVariantList& params) const;
    // The letter table (alias `s`) and a line table (alias `a`) as a search
    // names them, through the index it asks for.
    QString letter_table(const letter_search& filter) const;
    QString line_table(const table_def& lines, const line_match& match) const;
    // The FROM and WHERE of search_line_numbers, its values added to `params`.
    QString line_search_sql(const letter_search& filter, const line_match& match, QVariantList& params) const;
    routines::record_set result_set(const QString& condition, const QVariantList& params,
                                    const QStringList& names) const;
    std::optional<letter> read_one(const QString& condition, const QVariantList& params, const QString& order,
                                   store::riding_columns* also = nullptr) const;
    // `out` with its plain lines read (when the register has any).
    std::optional<letter> with_lines(std::optional<letter> out) const;
    bool may_update() const;
    bool may_delete() const;
    const documents::document_kind& document() const;
    // Stored lines of the letter in its line tables (every table when empty).
    bool has_stored_lines(qint64 number, const QString& table = {}, bool answered_only = false) const;
    // The largest register number of the scope plus one, or the first
    // number while the scope holds no letter; 0 in mode 0.
    qint64 next_free_number() const;
    // Takes the lock every write of the company's letters holds.
    // The numbering scopes every write of the register holds first (its
    // declaration's), and the same with the company (pages and files).
    std::vector<store::scope_lock> numbering_scopes() const;
    std::vector<store::scope_lock> company_scopes() const;
    // attachment_refusal as a page change checks it inside its transaction.
    store::page_check still_changeable(const loaded_letter& loaded, bool deleting) const;
    std::optional<store::save_outcome> front_checks(letter& shown, const save_request& request, bool adding,
                                                     const store::answers& agreed) const;
    std::optional<store::save_outcome> copy_line_refusal(const save_request& request) const;
    std::optional<store::save_outcome> date_order_refusal(const QString& date, bool adding, qint64 number) const;
    // Writes marks of the shown letter (void, archive) through the store,
    // with `amal` as the log row's action.
    store::save_outcome mark(const loaded_letter& loaded, const store::declared_row& marks, const QString& amal);
    std::shared_ptr<store::register_decl> declare();
    // The use check of a save and the delete's hooks (letter_remove.cpp).
    void declare_use_and_removal(store::register_decl& d);
    // A stored line of the letter carries a cartable item.
    bool line_carries_item(qint64 number) const;

    store::login who_;
    connection& conn_;
    letter_kind kind_;
    letter_edition edition_;
    register_settings settings_;
    std::shared_ptr<store::register_decl> decl_;
};

} // namespace kavon::secretariat::letters
