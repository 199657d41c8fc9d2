#include "secretariat/letters_ui/letter_form.h"

#include <QBoxLayout>
#include <functional>
#include <QCheckBox>
#include <QCompleter>
#include <QFormLayout>
#include <QHash>
#include <QLabel>
#include <QStringListModel>
#include <QStyle>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <algorithm>

#include "access/user_rights.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "database/store/query_model.h"
#include "kit/fields/declared_fields.h"
#include "kit/record/declared_rules.h"
#include "kit/record/record_prompts.h"
#include "kit/search/search_panel.h"
#include "kit/session.h"
#include "kit/widgets/boxes.h"
#include "masterdata/lists/list_form.h"
#include "kit/opener.h"
#include "secretariat/finalise/period_finalise.h"
#include "secretariat/kinds/document_kinds.h"
#include "kit/attach/file_grid.h"
#include "kit/grid/data_grid.h"
#include "secretariat/letters_ui/letter_pages.h"
#include "secretariat/letters_ui/letter_pick_lists.h"
#include "secretariat/letters_ui/letter_variant.h"
#include "secretariat/referral/referral_lines_grid.h"
#include "secretariat/widgets/choice_grid.h"
#include "services/login_state.h"
#include "services/ui/centred_delegate.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"

namespace kavon::secretariat {

using kit::field_row;
using store::save_outcome;
using record::ask_question;
using record::show_message;
using record::show_notice_text;

namespace {

field_row to_fields(const store::declared_row& row)
{
    field_row out;
    for (int i = 0; i < row.size(); ++i)
        out.insert(row.columns().at(i), row.values().at(i));
    return out;
}

letters::letter_kind kind_of(const letter_variant& v)
{
    return static_cast<letters::letter_kind>(v.kind);
}

const QString sent_status_arja = QStringLiteral("ارجاع شده");
const QString sent_status_copy = QStringLiteral("ارسال شده");

// Runs `entered` each time the box takes the focus.
class focus_hook : public QObject {
public:
    focus_hook(QWidget* box, std::function<void()> entered) : QObject(box), entered_(std::move(entered))
    {
        box->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            entered_();
        return false;
    }

private:
    std::function<void()> entered_;
};

void on_focus_in(QWidget* box, std::function<void()> entered)
{
    new focus_hook(box, std::move(entered));
}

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
        return last_ ? std::optional<field_row>(to_fields(last_->fields)) : std::nullopt;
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
    : record_screen(letter_declaration(v), access, parent), variant_(v), state_(state)
{
    setObjectName(v.form_name);
    build_pages();
    build_links();
    build_search();
    build_result_groups();
}

letter_form::~letter_form() = default;

letters::letter_store& letter_form::store()
{
    // The settings row is read (and created when missing) once, as the
    // screen opens.
    if (!store_)
        store_ = std::make_unique<letters::letter_store>(kit::store_login(state_, access()), kind_of(variant_));
    return *store_;
}

letter_pick_lists& letter_form::pick_lists()
{
    if (!picks_)
        picks_ = new letter_pick_lists(kit::session_connection(state_), state_, variant_, this);
    return *picks_;
}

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
        auto* row = new QHBoxLayout;
        row->addWidget(refer);
        row->addStretch(1);
        layout->insertLayout(1, row);
        return grid;
    };
    const bool internal = variant_.kind == 3;
    lines_ = line_page(1, variant_.kind == 2 ? QStringLiteral("copy") : QStringLiteral("arja"), "L_carbar",
                       "arja_again", variant_.refer_button_text, refer_);
    connect(refer_, &QPushButton::clicked, this, [this] { refer(false); });
    if (internal) {
        copies_ = line_page(2, QStringLiteral("copy"), "L_carbar1", "arja_again1", QStringLiteral("ارسال رونوشت"),
                            refer_copies_);
        connect(refer_copies_, &QPushButton::clicked, this, [this] { refer(true); });
    }

    // The scanned pages on a page of their own.
    pages_ = new letter_pages(*this);
    add_tab(pages_, variant_.kind == 1 ? QStringLiteral("تصوير ") : QStringLiteral(" تصوير "));

    // The attached files on the last inner page, changed only as the
    // shown letter allows (the update right, no answered line, not final).
    files_ = new kit::file_grid(QStringLiteral("SSDBGrid10"));
    if (QWidget* page = own_tab_page(int(declaration().own_tabs.size()))) {
        auto* layout = page->layout() ? page->layout() : new QVBoxLayout(page);
        layout->addWidget(files_);
    }
    files_->set_change_right([this] {
        const QString refusal = shown_.number > 0 ? store().attachment_refusal(shown_, false) : QString();
        if (!refusal.isEmpty())
            show_message(refusal);
        return shown_.number > 0 && refusal.isEmpty();
    });

    // The finalise button at the far end of the command bar shows the
    // shown letter's final state.
    final_ = new QPushButton(entry_fields());
    final_->setObjectName(QStringLiteral("final"));
    final_->setToolTip(letter_texts::final_tip);
    final_->setText(letter_texts::final_tip);
    final_->setCheckable(true);
    connect(final_, &QPushButton::clicked, this, [this] { open_finalise(); });
    auto* bar = new QHBoxLayout(entry_fields());
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addStretch(1);
    bar->addWidget(final_);

    try {
        for (const kit::field_decl& d : declaration().fields)
            if (auto* box = fields()->box_as<kit::pick_box>(d.box))
                pick_lists().attach(box);
    } catch (const db_error& e) {
        report_db_error(e);
    }
    if (auto* box = fields()->box_as<QCheckBox>(QStringLiteral("mbatel")))
        connect(box, &QCheckBox::clicked, this, [this](bool on) { set_void_mark(on); });
    if (auto* box = fields()->box_as<QCheckBox>(QStringLiteral("mbaygan")))
        connect(box, &QCheckBox::clicked, this, [this](bool on) { set_archive_mark(on); });
    inner_tabs()->setCurrentIndex(variant_.inner_start_page);
}

// ------------------------------------------------------------ showing

void letter_form::after_show(const field_row&)
{
    showing_ = true;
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
            }
        }
        if (variant_.has_centre) {
            if (auto* box = fields()->box_as<kit::pick_box>(QStringLiteral("center_list")))
                box->set_code(pick_lists().centre_name(shown->text(QStringLiteral("center"))));
            if (auto* box = fields()->box_as<kit::pick_box>(QStringLiteral("projeh_list")))
                box->set_code(pick_lists().project_name(shown->text(QStringLiteral("projeh"))));
        }
    }
    final_->setChecked(shown_.final_flag.trimmed() == QLatin1String("1"));
    // Opening on a stored letter shows the first column group.
    if (!groups_opened_) {
        groups_opened_ = true;
        if (shown_.number > 0)
            groups_[0]->setChecked(true);
    }
    // Pages are read again when their page is shown.
    pages_->forget();
    if (pages_->isVisible())
        pages_->open();
    lines_->load(shown_.number);
    if (copies_)
        copies_->load(shown_.number);
    show_files();
    fields()->set_changed(false);
    showing_ = false;
}

void letter_form::show_files()
{
    const auto kind = static_cast<letters::letter_kind>(variant_.kind);
    try {
        files_->set_owner(&kit::session_connection(state_),
                          {state_.current_company, letters::codes_of(kind).code, shown_.number > 0 ? shown_.number : 0, {}});
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

void letter_form::clear_fields()
{
    if (!edit_machine().adding()) {
        record_screen::clear_fields();
        shown_ = {};
        pages_->forget();
        show_files();
        final_->setChecked(false);
        lines_->load(0);
        if (copies_)
            copies_->load(0);
        return;
    }
    // New: the registration date stays; on the outgoing screen a setting
    // keeps the previous letter's fields but for its numbers and void mark.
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
    } else {
        record_screen::clear_fields();
        put("mdaftar_date", registered);
    }
    final_->setChecked(false);
    // Lines wait for the letter's number: the grids are empty, files too.
    lines_->load(0);
    if (copies_)
        copies_->load(0);
    fields()->set_changed(true);
}

void letter_form::set_fields_enabled(bool on)
{
    record_screen::set_fields_enabled(on);
    // The register number is typed only where the settings allow it; the
    // saved-by and approved-by names are shown only; the void and archive
    // marks act on a stored letter.
    if (auto* number = fields()->box_as<QLineEdit>(QStringLiteral("mdaftar_num")))
        number->setReadOnly(!letters::number_typed(store().settings(), kind_of(variant_)));
    for (const char* name : {"mperson_save", "mperson_ok"})
        if (auto* box = fields()->box_as<QLineEdit>(QLatin1String(name)))
            box->setReadOnly(true);
    const bool stored = on && !edit_machine().adding();
    for (const char* name : {"mbatel", "mbaygan"})
        if (QWidget* box = fields()->box(QLatin1String(name)))
            box->setEnabled(stored);
    lines_->setEnabled(on);
    if (copies_)
        copies_->setEnabled(on);
}

void letter_form::prepare_new()
{
    if (QWidget* number = fields()->box(QStringLiteral("mdaftar_num")))
        number->setFocus();
}

void letter_form::state_changed()
{
    const bool adding = edit_machine().adding();
    // Lines are sent for a stored letter only.
    refer_->setEnabled(!adding && shown_.number != 0);
    if (refer_copies_)
        refer_copies_->setEnabled(!adding && shown_.number != 0);
    lines_->picker_button()->setEnabled(!adding && shown_.number != 0);
    if (copies_)
        copies_->picker_button()->setEnabled(!adding && shown_.number != 0);
}

record::record_rights letter_form::rights_now()
{
    if (access().first_run)
        return {};
    const right_flags& flags = current_rights().flags();
    return {flags.right_kavon_auto_updateable, flags.right_kavon_auto_deleteable};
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
            line.status = sent_status_copy;
        }
        out.push_back(line);
    }
    return out;
}

bool letter_form::before_save(field_row& row, bool)
{
    // Parties, centres and projects are stored by code, "0" for none.
    if (!variant_.outside_box.isEmpty()) {
        const QString name = fields()->box_as<kit::pick_box>(variant_.outside_box)->code();
        const auto party = pick_lists().outside().by_name(name);
        row.insert(variant_.outside_column, party ? party->serial : QStringLiteral("0"));
    }
    if (variant_.has_centre) {
        row.insert(QStringLiteral("center"),
                   pick_lists().centre_code(fields()->box_as<kit::pick_box>(QStringLiteral("center_list"))->code()));
        row.insert(QStringLiteral("projeh"),
                   pick_lists().project_code(fields()->box_as<kit::pick_box>(QStringLiteral("projeh_list"))->code()));
    }
    return true;
}

save_outcome letter_rules::save(const field_row& row, const std::optional<field_row>& loaded,
                                const store::answers& agreed)
{
    letters::letter typed;
    for (auto it = row.begin(); it != row.end(); ++it)
        typed.fields.set(it.key(), it.value());
    letters::save_request request;
    request.kind = kind_of(form_.variant_);
    request.adding = !loaded;
    if (loaded)
        request.loaded = form_.shown_;
    request.referral_lines = form_.line_count(form_.lines_);
    request.copy_lines = form_.copy_lines();
    const save_outcome outcome = form_.store().save(typed, request, agreed);
    if (const int line = letters::copy_line_of(outcome); line >= 0 && form_.copies_) {
        form_.inner_tabs()->setCurrentWidget(form_.own_tab_page(2));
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

// ---------------------------------------------------------------- marks

void letter_form::set_void_mark(bool on)
{
    if (showing_)
        return;
    auto* box = fields()->box_as<QCheckBox>(QStringLiteral("mbatel"));
    save_outcome outcome;
    try {
        outcome = store().set_void(shown_, on);
    } catch (const db_error& e) {
        report_db_error(e);
        outcome = save_outcome::refused({});
    }
    if (!outcome.ok()) {
        if (!outcome.message.isEmpty())
            show_message(outcome.message);
        const QSignalBlocker block(box);
        box->setChecked(!on);
    }
    fields()->set_changed(false);
}

void letter_form::set_archive_mark(bool on)
{
    if (showing_)
        return;
    auto* box = fields()->box_as<QCheckBox>(QStringLiteral("mbaygan"));
    const QString date = kit::declared_fields::value_of(*fields()->decl(QStringLiteral("mbaygan_date")),
                                                        fields()->box(QStringLiteral("mbaygan_date")))
                             .toString();
    const QString place = fields()->box_as<kit::pick_box>(QStringLiteral("mbaygan_place"))->code();
    save_outcome outcome;
    try {
        outcome = store().set_archive(shown_, on, date, place);
    } catch (const db_error& e) {
        report_db_error(e);
        outcome = save_outcome::refused({});
    }
    if (!outcome.ok()) {
        if (!outcome.message.isEmpty())
            show_message(outcome.message);
        const QSignalBlocker block(box);
        box->setChecked(!on);
        return;
    }
    show_notice_text(on ? letters::letter_texts::archived_notice : letters::letter_texts::unarchived_notice);
}

// ------------------------------------------------------------- finalise

bool letter_form::open_finalise()
{
    // The button shows the shown letter's state; a click does not change it,
    // and the letter is not read again when the dialog closes.
    final_->setChecked(shown_.final_flag.trimmed() == QLatin1String("1"));
    const finalise_member* member = finalise_member_of_kind(variant_.kind);
    return member && open_form(member->form_name);
}

// ------------------------------------------------------------- referral

bool letter_form::refer(bool copies)
{
    referral_lines_grid* grid = copies ? copies_ : lines_;
    if (!grid || edit_machine().adding() || shown_.empty())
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
    const QString subject = fields()->box_as<kit::pick_box>(QStringLiteral("mmozoh"))->code();
    const QString refusal = grid->send(subject);
    if (!refusal.isEmpty()) {
        show_message(refusal);
        return false;
    }
    // The letter again, both grids from the tables.
    show_key(QVariant(shown_.number));
    show_notice_text(internal_copies ? letter_texts::copies_sent : letter_texts::referred);
    return true;
}

// --------------------------------------------------------------- search

void letter_form::build_search()
{
    if (!search_panel())
        return;
    // The panel's list filters offer what their header field lists: a typed
    // word narrows the list to the entries holding it, and the entry picked
    // is the whole text the search compares with.
    for (const char* name : {"mmozoh1", "mmorsal1", "mnameh1", "mtabag1", "molaviat1", "mvahead_gir1", "mvahead_faras1"}) {
        auto* box = search_panel()->box_as<QLineEdit>(QLatin1String(name));
        const QString header = QLatin1String(name).chopped(1);
        if (!box || !fields()->box_as<kit::pick_box>(header))
            continue;
        auto* entries = new QStringListModel(box);
        auto* completer = new QCompleter(entries, box);
        completer->setFilterMode(Qt::MatchContains);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setCompletionMode(QCompleter::PopupCompletion);
        box->setCompleter(completer);
        // The list is read afresh each time the box is entered.
        on_focus_in(box, [this, header, entries] {
            auto* source = fields()->box_as<kit::pick_box>(header);
            if (!source)
                return;
            pick_lists().fill(source);
            QStringList names;
            for (const kit::pick_box::choice& c : source->choices())
                names << c.name;
            entries->setStringList(names);
        });
    }
    // The store's screen filters below the panel's own.
    auto* page = search_panel()->parentWidget();
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (const letters::screen_filter& f : letters::letter_store::screen_filters(kind_of(variant_))) {
        QWidget* box = nullptr;
        if (f.box == QLatin1String("mun_pasokh1")) {
            box = new QCheckBox(f.caption, page);
            box->setObjectName(f.box);
            form->addRow(box);
            continue;
        }
        auto* pick = new kit::pick_box(page);
        pick->setObjectName(f.box);
        box = pick;
        // Each box lists what its header field lists.
        const QString header = f.box == QLatin1String("mgir_arja") || f.box == QLatin1String("mfaras_arja")
                                   ? QString()
                                   : f.box.left(f.box.size() - 1);
        if (!header.isEmpty()) {
            pick->before_popup = [this, pick, header] {
                if (auto* source = fields()->box_as<kit::pick_box>(header)) {
                    pick_lists().fill(source);
                    pick->set_choices(source->choices());
                }
            };
        } else {
            // The line filters offer the posts that may receive this kind.
            std::vector<kit::pick_box::choice> posts;
            for (const QString& name : lines_->grid()->column_decl(referral_lines_grid::recipient).choices)
                posts.push_back({name, name});
            pick->set_choices(posts);
        }
        if (pick->before_popup)
            pick->before_popup();
        form->addRow(new QLabel(f.caption, page), pick);
    }
    if (auto* column = qobject_cast<QBoxLayout*>(page->layout()))
        column->insertLayout(1, form);
}

void letter_form::build_result_groups()
{
    auto* grid = findChild<kit::data_grid*>(declaration().list_grid_name);
    if (!grid)
        return;
    // The list holds the register numbers found and reads the letters'
    // result columns a page at a time, trimmed.
    const std::vector<letters::result_column> shown = letters::letter_store::result_columns(kind_of(variant_));
    QStringList column_names, column_captions;
    for (const letters::result_column& c : shown) {
        column_names << c.name;
        column_captions << c.caption;
    }
    store::declared_query letters(kit::session_connection(state_), QStringLiteral("kavon_sanad"));
    letters.select({QStringLiteral("daftar_num")})
        .equal(QStringLiteral("company"), state_.current_company)
        .equal(QStringLiteral("no_sanad"), store().codes().code);
    result_ = new store::query_model(letters, this);
    result_->set_keys({});
    result_->set_page_size(200);
    result_->set_trimmed(true);
    result_->show_query_columns(false);
    result_->set_headers(column_captions);
    result_->set_computed_columns(column_names, [this, shown](const routines::record_set& page) {
        std::vector<qint64> numbers;
        for (int r = 0; r < page.size(); ++r)
            numbers.push_back(page.value(r, QStringLiteral("daftar_num")).toLongLong());
        const routines::record_set read = store().result_rows(numbers);
        QHash<qint64, int> at;
        for (int r = 0; r < read.size(); ++r)
            at.insert(read.value(r, QStringLiteral("daftar_num")).toLongLong(), r);
        std::vector<QVariantList> out;
        for (qint64 n : numbers) {
            QVariantList texts;
            if (const auto row = at.constFind(n); row != at.constEnd())
                for (const letters::result_column& c : shown)
                    texts << read.value(*row, c.column).toString().trimmed();
            out.push_back(texts);
        }
        return out;
    });
    set_list_source(result_, [this](int row) { return result_->key(row); });
    // The design layout, which the layout file keeps once written: the
    // first eleven columns hidden.
    const std::vector<letters::result_column> columns = letters::letter_store::result_columns(kind_of(variant_));
    for (int c = 0; c < int(columns.size()); ++c) {
        grid->setColumnWidth(c, twips(columns[size_t(c)].twips));
        grid->setColumnHidden(c, columns[size_t(c)].hidden);
    }
    static const char* const names[] = {"code1", "code2", "code3"};
    const QString captions[] = {QStringLiteral("اطلاعات پايه"), QStringLiteral("طبقه بندي ...."),
                                QStringLiteral("بايگاني ....")};
    auto* row = new QHBoxLayout;
    for (int n = 0; n < 3; ++n) {
        groups_[n] = new QCheckBox(captions[n], grid->parentWidget());
        groups_[n]->setObjectName(QLatin1String(names[n]));
        connect(groups_[n], &QCheckBox::toggled, this, [this, n](bool on) { set_column_group(n + 1, on); });
        row->addWidget(groups_[n]);
    }
    row->addStretch(1);
    if (auto* column = qobject_cast<QBoxLayout*>(grid->parentWidget()->layout()))
        column->addLayout(row);
    if (auto* tabs = findChild<QTabWidget*>(QStringLiteral("SSTab1")))
        connect(tabs, &QTabWidget::currentChanged, this, &letter_form::list_tab_shown);
}

QCheckBox* letter_form::column_group_box(int n) const
{
    return n >= 1 && n <= 3 ? groups_[n - 1] : nullptr;
}

void letter_form::set_column_group(int box, bool on)
{
    auto* grid = findChild<kit::data_grid*>(declaration().list_grid_name);
    const std::vector<letters::result_column> columns = letters::letter_store::result_columns(kind_of(variant_));
    for (const letters::column_change& change : letters::letter_store::column_group_change(kind_of(variant_), box, on)) {
        const auto at = std::find_if(columns.begin(), columns.end(),
                                     [&](const letters::result_column& c) { return c.name == change.name; });
        const int c = int(at - columns.begin());
        grid->setColumnHidden(c, !change.shown);
        if (change.twips > 0)
            grid->setColumnWidth(c, twips(change.twips));
        if (change.centred) {
            if (!centred_)
                centred_ = new centred_delegate(grid);
            grid->setItemDelegateForColumn(c, centred_);
        }
    }
    // At most one group is shown through the boxes.
    if (on)
        for (int n = 1; n <= 3; ++n)
            if (n != box && groups_[n - 1]->isChecked())
                groups_[n - 1]->setChecked(false);
}

void letter_form::list_tab_shown(int index)
{
    if (index != list_tab())
        return;
    // The list has just loaded its saved layout: after a search that is
    // what it shows; otherwise the ticked group stays shown.
    auto* grid = findChild<kit::data_grid*>(declaration().list_grid_name);
    if (laid_out_ != searches_) {
        laid_out_ = searches_;
        if (centred_)
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (grid->itemDelegateForColumn(c) == centred_)
                    grid->setItemDelegateForColumn(c, nullptr);
        return;
    }
    for (int n = 1; n <= 3; ++n)
        if (groups_[n - 1]->isChecked())
            set_column_group(n, true);
}

QWidget* letter_form::search_box(const QString& name) const
{
    return search_panel() ? search_panel()->parentWidget()->findChild<QWidget*>(name) : nullptr;
}

std::optional<std::vector<QVariant>> letter_form::search_keys()
{
    letters::letter_search filter;
    filter.conditions = search_panel()->conditions();
    const auto picked = [this](const char* name) {
        auto* box = qobject_cast<kit::pick_box*>(search_box(QLatin1String(name)));
        return box ? box->code() : QString();
    };
    if (!variant_.outside_box.isEmpty()) {
        const QString party = picked(variant_.kind == 1 ? "faras_list1" : "gir_list1");
        if (!party.isEmpty()) {
            const auto found = pick_lists().outside().by_name(party);
            filter.party_code = found ? found->serial : QStringLiteral("-");
        }
    }
    if (variant_.has_centre) {
        if (const QString centre = picked("center_list1"); !centre.isEmpty())
            filter.center_code = pick_lists().centre_code(centre);
        if (const QString project = picked("projeh_list1"); !project.isEmpty())
            filter.projeh_code = pick_lists().project_code(project);
    }
    filter.line_recipient = picked("mgir_arja");
    filter.line_sender = picked("mfaras_arja");
    if (auto* box = qobject_cast<QCheckBox*>(search_box(QStringLiteral("mun_pasokh1"))))
        filter.unanswered = box->isChecked();
    std::vector<QVariant> keys;
    for (qint64 n : store().search_numbers(filter))
        keys.emplace_back(n);
    result_->set_keys(keys);
    ++searches_;
    return keys;
}

// ---------------------------------------------------------------- links

namespace {

// The notice of a letter link that finds no letter of `kind`.
QString no_letter_notice(int kind)
{
    static const QString names[] = {QStringLiteral("وارده"), QStringLiteral("صادره"), QStringLiteral("داخلي")};
    return QStringLiteral(" اين شماره نامه ") + names[kind >= 1 && kind <= 3 ? kind - 1 : 0]
           + QStringLiteral(" در کاونخانه وجود ندارد ");
}

} // namespace

QPushButton* letter_form::add_link(const QString& box_name, const QString& name, const QString& tip)
{
    QWidget* box = fields()->box(box_name);
    if (!box)
        return nullptr;
    // The button stands beside its field, in the field's row.
    QWidget* holder = box->parentWidget();
    auto* form = qobject_cast<QFormLayout*>(holder->layout());
    int row = -1;
    QFormLayout::ItemRole role;
    if (form)
        form->getWidgetPosition(box, &row, &role);
    auto* button = new QPushButton(holder);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    if (row >= 0) {
        auto* field = new QWidget(holder);
        auto* line = new QHBoxLayout(field);
        line->setContentsMargins(0, 0, 0, 0);
        form->removeWidget(box);
        box->setParent(field);
        line->addWidget(box, 1);
        line->addWidget(button);
        form->setWidget(row, QFormLayout::FieldRole, field);
    }
    return button;
}

void letter_form::build_links()
{
    const int k = variant_.kind;
    if (k != 3) {
        const QString card = k == 1 ? QStringLiteral("SSCommand1") : QStringLiteral("SSCommand2");
        if (QPushButton* b = add_link(variant_.outside_box, card, QStringLiteral("مشخصات شخص")))
            connect(b, &QPushButton::clicked, this, [this] { open_party_card(); });
    }
    const QString subject = k == 1 ? QStringLiteral("SSCommand2") : k == 2 ? QStringLiteral("SSCommand3")
                                                                          : QStringLiteral("SSCommand1");
    if (QPushButton* b = add_link(QStringLiteral("mmozoh"), subject, QStringLiteral("ليست موضوعات")))
        connect(b, &QPushButton::clicked, this, [this] { open_subject_list(); });
    const QString reference = k == 2 ? QStringLiteral("SSCommand5") : QStringLiteral("SSCommand13");
    if (QPushButton* b = add_link(QStringLiteral("mataf_num"), reference, QStringLiteral("شماره عطف")))
        connect(b, &QPushButton::clicked, this, [this] { follow_reference(); });
    if (QPushButton* b = add_link(QStringLiteral("mpayro_num"), QStringLiteral("SSCommand12"), QStringLiteral("شماره پيرو")))
        connect(b, &QPushButton::clicked, this, [this] { follow_up(); });
}

QPushButton* letter_form::link_button(const QString& name) const
{
    return findChild<QPushButton*>(name);
}

bool letter_form::open_party_card()
{
    if (variant_.outside_box.isEmpty())
        return false;
    const QString name = fields()->box_as<kit::pick_box>(variant_.outside_box)->code();
    const std::optional<party_choice> party = pick_lists().outside().by_name(name);
    // A natural person's card for kind 1, a legal person's for any other.
    const bool natural = party && party->no_person.toInt() == 1;
    const QString card = natural ? QStringLiteral("FILE_real") : QStringLiteral("FILE_unreal");
    form_args args;
    if (party)
        args.insert(QStringLiteral("key"), party->serial);
    return open_form(card, args);
}

bool letter_form::open_subject_list()
{
    const QString button = variant_.kind == 1   ? QStringLiteral("SSCommand2")
                           : variant_.kind == 2 ? QStringLiteral("SSCommand3")
                                                : QStringLiteral("SSCommand1");
    return masterdata::open_list_from(variant_.form_name, button, QStringLiteral("list_mozoh_nameh"));
}

bool letter_form::open_by_letter_number(int kind, const QString& letter_number)
{
    std::optional<letters::letter> found;
    try {
        if (kind == variant_.kind)
            found = store().find_by_letter_number(letter_number);
        else
            found = letters::letter_store(kit::store_login(state_, access()), static_cast<letters::letter_kind>(kind))
                        .find_by_letter_number(letter_number);
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    if (!found) {
        show_notice(no_letter_notice(kind));
        return false;
    }
    if (kind == variant_.kind)
        return show_key(QVariant(found->number()));
    // The other register's screen, at that letter (an open one shows it
    // unless it holds typed input).
    return open_form(letter_variant_of(kind).form_name, {{QStringLiteral("key"), QVariant(found->number())}});
}

bool letter_form::follow_reference()
{
    const QString number = fields()->box_as<QLineEdit>(QStringLiteral("mataf_num"))->text().trimmed();
    if (number.isEmpty())
        return false;
    if (variant_.kind == 3) {
        if (number == fields()->box_as<QLineEdit>(QStringLiteral("mnameh_num"))->text().trimmed())
            return false;
        return open_by_letter_number(3, number);
    }
    // An incoming letter refers to an outgoing one, and the other way round.
    return open_by_letter_number(variant_.kind == 1 ? 2 : 1, number);
}

bool letter_form::follow_up()
{
    const QString number = fields()->box_as<QLineEdit>(QStringLiteral("mpayro_num"))->text().trimmed();
    if (number.isEmpty() || number == fields()->box_as<QLineEdit>(QStringLiteral("mnameh_num"))->text().trimmed())
        return false;
    return open_by_letter_number(variant_.kind, number);
}

} // namespace kavon::secretariat
