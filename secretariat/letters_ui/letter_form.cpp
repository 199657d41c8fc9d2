#include "secretariat/letters_ui/letter_form.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/empty_date.h"
#include "kit/fields/declared_fields.h"
#include "kit/record/declared_rules.h"
#include "kit/record/record_prompts.h"
#include "kit/record/written_mark.h"
#include "kit/session.h"
#include "kit/widgets/boxes.h"
#include "kit/opener.h"
#include "secretariat/finalise/period_finalise.h"
#include "documents/kinds/document_kinds.h"
#include "kit/attach/file_grid.h"
#include "kit/grid/line_grid.h"
#include "kit/grid/open_editors.h"
#include "secretariat/letters/letter_texts.h"
#include "secretariat/letters_ui/letter_pages.h"
#include "secretariat/letters_ui/letter_pick_lists.h"
#include "secretariat/letters_ui/letter_variant.h"
#include "documents/referral/referral_lines_grid.h"
#include "documents/referral/referral_service.h"
#include "documents/widgets/choice_grid.h"
#include "services/data/pick_lists.h"
#include "services/login_state.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"

namespace kavon::secretariat {

using namespace kavon::documents;

using kit::field_row;
using store::save_outcome;
using record::ask_question;
using record::show_message;
using record::show_notice_text;

namespace {

const QString sent_status_arja = QStringLiteral("ارجاع شده");

} // namespace

// The declared letter register of the kind as the record screen walks it:
// its keys in the company; each letter read through the letter store (with
// its parties' names), saved with what the screen holds besides the fields.
class letter_rules : public record::declared_rules {
public:
    explicit letter_rules(letter_form& form)
        : declared_rules(form.store().declaration_ptr(), [&form] { return form.store().who(); }), form_(form)
    {
    }

    std::optional<field_row> load(const QVariant& key) override
    {
        last_ = form_.store().find(key.toLongLong());
        return shown_fields();
    }

    // The next or previous letter with its row in one read, which carries
    // the change times of the lists its boxes ask for as it shows.
    std::optional<std::pair<QVariant, field_row>> load_beyond(const QVariant& shown, bool forward) override
    {
        const store::login who = form_.store().who();
        const change_time_columns times(who.db(), who.company);
        store::riding_columns also;
        also.items = times.sql(also.values);
        std::optional<letters::letter> found = form_.store().find_beyond(shown.toLongLong(), forward, &also);
        if (!found)
            return std::nullopt;
        times.take(also.read);
        last_ = std::move(found);
        std::optional<field_row> row = shown_fields();
        return std::pair<QVariant, field_row>{QVariant(last_->number()), std::move(*row)};
    }

    // The fields of the letter read last.
    std::optional<field_row> shown_fields() const
    {
        if (!last_)
            return std::nullopt;
        // Plain lines show an empty date as an empty cell.
        auto lines = last_->lines;
        for (auto it = lines.begin(); it != lines.end(); ++it)
            for (store::declared_row& line : *it)
                for (const QString& c : {QStringLiteral("arja_date"), QStringLiteral("return_date")})
                    if (line.contains(c) && line.text(c) == empty_date_text)
                        line.set(c, QString());
        return record::to_fields(store::declared_record{last_->fields, lines});
    }

    // The letter as typed, with the letter shown and its grids, through the
    // letter store; a refusal at a copy line shows that line.
    using record::record_rules::save;
    save_outcome save(const field_row& row, const std::optional<field_row>& loaded,
                      const store::answers& agreed) override;
    // The screen deletes through the letter store itself, and lists the
    // letters of its last search.
    save_outcome remove(const field_row&) override { return save_outcome::refused({}); }
    connection* list_connection() override { return nullptr; }

    const std::optional<letters::letter>& last() const { return last_; }

private:
    letter_form& form_;
    std::optional<letters::letter> last_;
};

letter_form::letter_form(const letter_variant& v, login_state& state, kit::screen_access access, QWidget* parent)
    : document_screen(letter_declaration(v, [this](int code) { return pick_lists().line_list(code); }), state, access,
                      parent),
      variant_(v), state_(state)
{
    // Each box made asks whether its list changed: one read answers them all.
    const change_time_scope lists_asked;
    setObjectName(v.form_name);
    // The register number is typed only where the settings allow it.
    declare_number(QStringLiteral("mdaftar_num"), number_mode::typed_when_allowed,
                   [this] { return letters::number_typed(store().settings(), kind(), variant_.edition); });
    // The plain secretariat guards new, save, back and delete by its one
    // update right.
    if (v.edition == letters::letter_edition::secretariat)
        declare_rights(QStringLiteral("right_kavon_updateable"), QStringLiteral("right_kavon_updateable"));
    else
        declare_rights(QStringLiteral("right_kavon_auto_updateable"), QStringLiteral("right_kavon_auto_deleteable"));
    build_pages();
    build_links();
    build_search();
    build_result_groups();
    build_find_boxes();
    if (!v.tab_order.isEmpty())
        kit::chain_tab_order(this, v.tab_order);
}

letter_form::~letter_form() = default;

letters::letter_kind letter_form::kind() const
{
    return static_cast<letters::letter_kind>(variant_.kind);
}

letters::letter_store& letter_form::store()
{
    // The settings row is read (and created when missing) once, as the
    // screen opens.
    if (!store_)
        store_ = std::make_unique<letters::letter_store>(kit::store_login(state_, access()), kind(),
                                                         letters::store_use::register_screen, variant_.edition);
    return *store_;
}

letter_pick_lists& letter_form::pick_lists()
{
    if (!picks_)
        picks_ = new letter_pick_lists(kit::session_connection(state_), state_, variant_, this);
    return *picks_;
}

store::loaded_document letter_form::loaded_document() { return store().loaded_document(shown_); }

record::record_rules& letter_form::rules()
{
    if (!rules_)
        rules_ = std::make_unique<letter_rules>(*this);
    return *rules_;
}

void letter_form::build_pages()
{
    connection& conn = kit::session_connection(state_);
    const document_kind* kind = document_kinds::registry().find(variant_.document_kind);
    const referral_actor actor{state_.current_company, state_.current_user_serial, state_.current_user_name,
                               state_.today_persian};
    // The line pages: the grid with its recipients button, then the refer
    // button.
    const auto line_page = [&](int page, const QString& table, const char* recipients_name, const char* refer_name,
                               const QString& refer_text, QPushButton*& refer) {
        auto* grid = new referral_lines_grid(conn, actor, *kind, table, own_tab_page(page));
        grid->picker_button()->setObjectName(QLatin1String(recipients_name));
        grid->picker_button()->setText(variant_.recipients_button_text);
        refer = new QPushButton(refer_text, own_tab_page(page));
        refer->setObjectName(QLatin1String(refer_name));
        refer->setAutoDefault(false);
        auto* layout = static_cast<QBoxLayout*>(own_tab_page(page)->layout());
        layout->insertWidget(0, grid, 1);
        // The grid takes the page's room, not the page's closing stretch.
        if (layout->count() > 0 && layout->itemAt(layout->count() - 1)->spacerItem())
            layout->setStretch(layout->count() - 1, 0);
        // Beside the recipients button: the grid keeps the page's height.
        grid->add_button(refer);
        return grid;
    };
    const bool internal = variant_.kind == 3;
    // The secretariat's lines are plain grids of the declaration, written
    // with the letter: nothing is sent to a cartable, so there are neither
    // refer buttons nor a recipients list.
    if (variant_.edition == letters::letter_edition::automation) {
        lines_ = line_page(letter_page_of(variant_, letter_part::lines), variant_.kind == 2 ? QStringLiteral("copy") : QStringLiteral("arja"), "L_carbar",
                           "arja_again", variant_.refer_button_text, refer_);
        connect(refer_, &QPushButton::clicked, this, [this] { refer(false); });
        if (internal) {
            copies_ = line_page(letter_page_of(variant_, letter_part::copies), QStringLiteral("copy"), "L_carbar1", "arja_again1", QStringLiteral("ارسال رونوشت"),
                                refer_copies_);
            connect(refer_copies_, &QPushButton::clicked, this, [this] { refer(true); });
        }
        add_lines(lines_, refer_);
        if (copies_)
            add_lines(copies_, refer_copies_);
    }

    // The scanned pages on a page of their own.
    pages_ = new letter_pages(*this);
    add_tab(pages_, variant_.kind == 1 ? QStringLiteral("تصوير ") : QStringLiteral(" تصوير "));
    // Read again when their page is shown; a new letter keeps what was
    // shown until it is stored.
    add_part([this](qint64 number) {
        if (number == 0 && edit_machine().adding())
            return;
        pages_->forget();
        if (number > 0 && pages_->isVisible())
            pages_->open();
    });

    // The attached files on their inner page, changed only as the shown
    // letter allows (the update right, no answered line, not final).
    files_ = new kit::file_grid(QStringLiteral("SSDBGrid10"));
    if (QWidget* page = own_tab_page(letter_page_of(variant_, letter_part::files))) {
        auto* layout = page->layout() ? page->layout() : new QVBoxLayout(page);
        layout->addWidget(files_);
    }
    // The letter's own rules store and delete its files: the stored files
    // and one blank row, descriptions offered from their list, refusals
    // worded for what was asked.
    files_->set_blank_rows(variant_.file_blank_rows);
    files_->set_rows_after_delete(variant_.file_rows_after_delete);
    // The secretariat's grid takes Enter as Tab; its incoming screen shows
    // the row's position in the main window.
    if (variant_.edition == letters::letter_edition::secretariat) {
        files_->set_enter_as_tab(true);
        files_->report_position(variant_.kind == 1);
    }
    files_->set_store_hook([this](int row, const QString& path, const QString& desc) {
        return store().save_file(shown_, row, path, desc);
    });
    files_->set_delete_hooks(
        [this] {
            const QString refusal = shown_.number > 0 ? store().attachment_refusal(shown_, true) : QString();
            if (!refusal.isEmpty())
                show_message(refusal);
            return shown_.number > 0 && refusal.isEmpty();
        },
        [this](int row) { return store().delete_file(shown_, row); });
    files_->set_desc_choices([this] { return pick_lists().file_descriptions(); });
    const short company = state_.current_company;
    const auto code = letters::codes_of(this->kind()).code;
    add_files(files_, [company, code](qint64 number) { return store::attachment_owner{company, code, number, {}}; });

    // The finalise button at the far end of the command bar shows the
    // shown letter's final state; the plain secretariat's screens open
    // their own kind's dialog.
    // It stands in the inner tabs' bar, beside their captions, so the
    // referral grid below keeps the row's height.
    auto* bar = new QHBoxLayout(entry_fields());
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addStretch(1);
    if (inner_tabs())
        inner_tabs()->setCornerWidget(entry_fields(), Qt::TopRightCorner);
    bar->addWidget(declare_finalise({letter_texts::final_tip, letter_texts::final_tip,
                                     [this] { return shown_.final_flag.trimmed() == QLatin1String("1"); },
                                     [this] {
                                         if (variant_.edition == letters::letter_edition::secretariat)
                                             return variant_.finalise_form;
                                         const finalise_member* member = finalise_member_of_kind(variant_.kind);
                                         return member ? member->form_name : QString();
                                     }}));

    try {
        for (const kit::field_decl& d : declaration().fields)
            if (auto* box = fields()->box_as<kit::pick_box>(d.box))
                pick_lists().attach(box);
    } catch (const db_error& e) {
        report_db_error(e);
    }
    declare_marks();
    // The plain line grids tell the main window their current row and count.
    for (const char* name : {"SSDBGrid1", "SSDBGrid3"})
        if (auto* grid = fields()->box_as<kit::line_grid>(QLatin1String(name)))
            grid->report_position(true);
    inner_tabs()->setCurrentIndex(variant_.inner_start_page);
}

// ------------------------------------------------------------ showing

qint64 letter_form::document_read(const field_row&)
{
    const std::optional<letters::letter> shown = rules_ ? rules_->last() : std::nullopt;
    shown_ = shown ? store().loaded(*shown) : letters::loaded_letter{};
    if (shown) {
        // Codes shown by name.
        if (!variant_.outside_box.isEmpty()) {
            const QString name_column = variant_.kind == 1 ? QStringLiteral("faras_name") : QStringLiteral("gir_name");
            QString name = shown->text(name_column).trimmed();
            if (name.isEmpty())
                if (const auto party = pick_lists().outside().by_serial(shown->text(variant_.outside_column)))
                    name = party->name;
            if (auto* box = fields()->box_as<kit::pick_box>(variant_.outside_box)) {
                pick_lists().fill(box);
                box->set_code(name);
                letter_pick_lists::set_party(box, shown->text(variant_.outside_column), name);
            }
        }
        if (variant_.has_centre) {
            if (auto* box = fields()->box_as<kit::pick_box>(QStringLiteral("center_list")))
                box->set_code(pick_lists().centre_name(shown->text(QStringLiteral("center"))));
            if (auto* box = fields()->box_as<kit::pick_box>(QStringLiteral("projeh_list")))
                box->set_code(pick_lists().project_name(shown->text(QStringLiteral("projeh"))));
        }
    }
    // Opening on a stored letter shows the first column group.
    if (!groups_opened_) {
        groups_opened_ = true;
        if (shown_.number > 0)
            groups_[0]->setChecked(true);
    }
    return shown_.number;
}

void letter_form::document_shown()
{
    lock_carrying_lines();
}

void letter_form::clear_document(bool adding)
{
    const auto forget_party = [this] {
        if (auto* box = fields()->box_as<kit::pick_box>(variant_.outside_box))
            letter_pick_lists::set_party(box, QString(), QString());
    };
    if (!adding) {
        document_screen::clear_document(false);
        forget_party();
        shown_ = {};
        return;
    }
    // New: the registration date stays; on the outgoing screen a setting
    // keeps the previous letter's fields but for its numbers and void mark.
    // Lines wait for the letter's number: the grids are empty, files too.
    const auto text_of = [this](const char* box) {
        const kit::field_decl* d = fields()->decl(QLatin1String(box));
        return d ? kit::declared_fields::value_of(*d, fields()->box(d->box)) : QVariant();
    };
    const auto put = [this](const char* box, const QVariant& value) {
        if (const kit::field_decl* d = fields()->decl(QLatin1String(box)))
            kit::declared_fields::set_value(*d, fields()->box(d->box), value);
    };
    const QVariant registered = text_of("mdaftar_date");
    if (variant_.kind == 2 && store().settings().check_clear_screen) {
        put("mdaftar_num", QVariant());
        put("mnameh_num", QVariant());
        put("mbatel", 0);
        put("SSDBGrid1", QVariantList());
    } else {
        document_screen::clear_document(true);
        forget_party();
        put("mdaftar_date", registered);
    }
}

void letter_form::document_editable(bool)
{
    // The saved-by and approved-by names are shown only.
    for (const char* name : {"mperson_save", "mperson_ok"})
        if (auto* box = fields()->box_as<QLineEdit>(QLatin1String(name)))
            box->setReadOnly(true);
    // Plain lines stay enabled in every state, as the record screen left them.
    for (const char* name : {"SSDBGrid1", "SSDBGrid3"})
        if (QWidget* grid = variant_.edition == letters::letter_edition::secretariat ? fields()->box(QLatin1String(name)) : nullptr)
            grid->setEnabled(true);
}

void letter_form::prepare_new()
{
    if (QWidget* number = fields()->box(QStringLiteral("mdaftar_num")))
        number->setFocus();
}

std::vector<letter_form::line_place> letter_form::line_places(bool copies) const
{
    std::vector<line_place> out;
    if (variant_.edition == letters::letter_edition::automation) {
        const referral_lines_grid* grid = copies ? copies_ : lines_;
        if (!grid)
            return out;
        for (const QStringList& row : grid->grid()->rows())
            out.push_back({row.value(referral_lines_grid::recipient), row.value(referral_lines_grid::action)});
        return out;
    }
    auto* grid = fields()->box_as<kit::line_grid>(copies ? QStringLiteral("SSDBGrid3") : QStringLiteral("SSDBGrid1"));
    if (!grid || (copies && variant_.kind != 3))
        return out;
    const int place = grid->column_of(QStringLiteral("mahal")), action = grid->column_of(QStringLiteral("aghdam"));
    for (const QStringList& row : grid->lines())
        out.push_back({row.value(place), action >= 0 ? row.value(action) : QString()});
    return out;
}

// ------------------------------------------------------ save and delete

int letter_form::line_count(const referral_lines_grid* grid) const
{
    return grid ? int(grid->grid()->rows().size()) : 0;
}

std::vector<letters::grid_line> letter_form::copy_lines() const
{
    std::vector<letters::grid_line> out;
    if (!copies_)
        return out;
    const std::vector<QStringList> rows = copies_->grid()->rows();
    for (int r = 0; r < int(rows.size()); ++r) {
        letters::grid_line line;
        line.recipient = rows[size_t(r)].value(referral_lines_grid::recipient);
        line.action = rows[size_t(r)].value(referral_lines_grid::action);
        line.priority = rows[size_t(r)].value(referral_lines_grid::priority);
        if (const stored_line* s = copies_->stored_at(r)) {
            line.recipient_old = s->line.recipient;
            line.action_old = s->line.action;
            line.priority_old = s->line.priority;
            line.answer = s->answer;
            line.status = letters::letter_line_status::sent_copy;
        }
        out.push_back(line);
    }
    return out;
}

bool letter_form::before_save(field_row& row, bool adding)
{
    // The void and archive boxes.
    document_screen::before_save(row, adding);
    // Parties, centres and projects are stored by code, "0" for none. A
    // name typed that no party (centre, project) has is refused here: the
    // box may still hold the focus, so that leaving it never checked it. A
    // box the person left untouched keeps the stored letter's code, also one
    // whose party (centre, project) no longer stands and shows no name.
    const auto code_of = [&](const QString& box_name, const QString& column,
                             const std::function<QString(kit::pick_box*)>& code) {
        auto* box = fields()->box_as<kit::pick_box>(box_name);
        if (!box)
            return true;
        if (!adding && !shown_.empty() && !box->typed_anew() && shown_.stored.contains(column)) {
            row.insert(column, shown_.stored.text(column));
            return true;
        }
        const QString c = code(box);
        if (c == QLatin1String("0") && !box->code().isEmpty()) {
            show_message(current_login().invalid_value_message);
            box->setFocus();
            return false;
        }
        row.insert(column, c);
        return true;
    };
    if (!variant_.outside_box.isEmpty()
        && !code_of(variant_.outside_box, variant_.outside_column,
                    [this](kit::pick_box* box) { return pick_lists().party_code(box); }))
        return false;
    if (variant_.has_centre
        && (!code_of(QStringLiteral("center_list"), QStringLiteral("center"),
                     [this](kit::pick_box* box) { return pick_lists().centre_code(box->code()); })
            || !code_of(QStringLiteral("projeh_list"), QStringLiteral("projeh"),
                        [this](kit::pick_box* box) { return pick_lists().project_code(box->code()); })))
        return false;
    return true;
}

save_outcome letter_rules::save(const field_row& row, const std::optional<field_row>& loaded,
                                const store::answers& agreed)
{
    // The fields, and the plain lines under their tables' names.
    const store::declared_record record = record::to_record(row, form_.store().declaration());
    letters::letter typed;
    typed.fields = record.row;
    typed.lines = record.lines;
    letters::save_request request;
    request.kind = form_.kind();
    request.adding = !loaded;
    if (loaded)
        request.loaded = form_.shown_;
    request.referral_lines = form_.line_count(form_.lines_);
    request.copy_lines = form_.copy_lines();
    const save_outcome outcome = form_.store().save(typed, request, agreed);
    if (const int line = letters::copy_line_of(outcome); line >= 0 && form_.copies_) {
        form_.show_own_tab(letter_page_of(form_.variant_, letter_part::copies));
        form_.copies_->grid()->setCurrentCell(line, 0);
    }
    return outcome;
}

QString letter_form::delete_refusal(const QVariant&)
{
    return store().delete_refusal(shown_, line_count(lines_), copies_ ? line_count(copies_) : 0);
}

save_outcome letter_form::delete_record(const QVariant&)
{
    if (shown_.empty())
        return save_outcome::vanished();
    return store().remove(shown_, line_count(lines_), copies_ ? line_count(copies_) : 0);
}

// The plain lines the automation sent (an item, an answer) are shown and
// never typed over: the store keeps them as they are.
void letter_form::lock_carrying_lines()
{
    if (variant_.edition != letters::letter_edition::secretariat || shown_.number <= 0)
        return;
    for (const kit::field_decl& d : declaration().fields) {
        auto* grid = d.kind == kit::field_kind::lines ? fields()->box_as<kit::line_grid>(d.box) : nullptr;
        if (!grid)
            continue;
        QList<int> carrying;
        try {
            carrying = store().carrying_lines(shown_.number, d.column);
        } catch (const db_error& e) {
            report_db_error(e);
        }
        const int number = grid->column_of(QStringLiteral("radif"));
        for (int r = 0; r < grid->rowCount() && number >= 0 && !carrying.isEmpty(); ++r) {
            if (grid->cell(r, number).isEmpty() || !carrying.contains(grid->cell(r, number).toInt()))
                continue;
            for (int c = 0; c < grid->columnCount(); ++c)
                if (QTableWidgetItem* item = grid->item(r, c))
                    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        }
    }
}

// ---------------------------------------------------------------- marks

void letter_form::declare_marks()
{
    documents::document_mark void_mark;
    void_mark.box = QStringLiteral("mbatel");
    void_mark.column = QStringLiteral("batel");
    void_mark.write = [this](bool on) { return store().set_void(shown_, on); };
    declare_mark(std::move(void_mark));
    // The secretariat saves the archive box with the letter.
    documents::document_mark archive;
    archive.box = QStringLiteral("mbaygan");
    archive.column = QStringLiteral("baygan");
    archive.settles_input = false;
    if (variant_.void_box) {
        archive.write = [this](bool on) {
            const QString date = kit::declared_fields::value_of(*fields()->decl(QStringLiteral("mbaygan_date")),
                                                                fields()->box(QStringLiteral("mbaygan_date")))
                                     .toString();
            const QString place = fields()->box_as<kit::pick_box>(QStringLiteral("mbaygan_place"))->code();
            return store().set_archive(shown_, on, date, place);
        };
        // Only the outgoing screen says the mark was stored.
        archive.written = [this](bool on) {
            if (variant_.kind == 2)
                show_notice_text(on ? letters::letter_texts::archived_notice : letters::letter_texts::unarchived_notice);
        };
    }
    declare_mark(std::move(archive));
}

// ------------------------------------------------------------- referral

bool letter_form::refer(bool copies)
{
    // A recipient still being typed into its cell goes with the others.
    kit::commit_open_editors(this);
    referral_lines_grid* grid = copies ? copies_ : lines_;
    if (!grid || edit_machine().adding() || shown_.empty() || variant_.edition == letters::letter_edition::secretariat)
        return false;
    const int lines = line_count(grid);
    if (auto* box = fields()->box_as<QCheckBox>(QStringLiteral("mbatel")); box && box->isChecked() && lines > 0) {
        show_message(referral_texts::void_refer);
        return false;
    }
    if (lines == 0)
        return false;
    const std::vector<QStringList> rows = grid->grid()->rows();
    for (int r = 0; r < int(rows.size()); ++r)
        if (rows[size_t(r)].value(referral_lines_grid::recipient).trimmed().isEmpty()) {
            grid->grid()->setCurrentCell(r, referral_lines_grid::recipient);
            show_message(letter_texts::recipient_blank);
            return false;
        }
    const bool internal_copies = copies && variant_.kind == 3;
    if (!ask_question((internal_copies ? letter_texts::copy_first_line : letter_texts::refer_first_line)
                      + QStringLiteral("\r\r") + letter_texts::refer_question_tail))
        return false;
    // The letter as shown goes along: the service refers it under the
    // register's locks only while it is still the letter stored under its
    // number.
    refer_request request;
    request.kind = document_kinds::registry().find(variant_.document_kind);
    request.line_table = copies ? QStringLiteral("copy") : variant_.kind == 2 ? QStringLiteral("copy") : QStringLiteral("arja");
    request.number = shown_.number;
    request.subject = fields()->box_as<kit::pick_box>(QStringLiteral("mmozoh"))->code();
    request.lines = grid->new_lines();
    request.document_register = store().declaration_ptr();
    request.loaded_document.row = shown_.stored;
    request.loaded_document.row.set(QStringLiteral("daftar_num"), shown_.number);
    referral_outcome out;
    try {
        out = referral_service(kit::session_connection(state_),
                               {state_.current_company, state_.current_user_serial, state_.current_user_name,
                                state_.today_persian})
                  .refer(request);
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    // The lines typed are sent, or belong to a letter no longer stored
    // under the number: they are no input to keep when the letter is shown
    // again.
    if (!out.done) {
        show_message(out.refusal);
        if (out.stale) {
            grid->load(shown_.number);
            show_key(QVariant(shown_.number));
        }
        return false;
    }
    // The letter again, both grids from the tables.
    grid->load(shown_.number);
    show_key(QVariant(shown_.number));
    show_notice_text(internal_copies ? letter_texts::copies_sent : letter_texts::referred);
    return true;
}

} // namespace kavon::secretariat
