#include "secretariat/workflow/sender_form.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "database/db_error.h"
#include "kit/fields/declared_fields.h"
#include "kit/record/declared_rules.h"
#include "kit/record/record_prompts.h"
#include "kit/session.h"
#include "kit/widgets/boxes.h"
#include "masterdata/lists/base_list_reader.h"
#include "masterdata/lists/list_form.h"
#include "documents/referral/referral_lines_grid.h"
#include "secretariat/settings/automation_settings.h"
#include "documents/widgets/choice_grid.h"
#include "secretariat/workflow/fax_files_tab.h"
#include "secretariat/workflow/sender_parts.h"
#include "secretariat/workflow/sender_variant.h"
#include "services/data/pick_lists.h"
#include "services/ui/grid_layout.h"
#include "services/login_state.h"
#include "services/ui/messages.h"

namespace kavon::secretariat {

using namespace kavon::documents;

using kit::field_row;
using record::ask_question;
using record::show_message;
using record::show_notice_text;
using store::save_outcome;

namespace {

std::optional<QVariant> key_of(const std::optional<qint64>& number)
{
    return number ? std::optional<QVariant>(QVariant(*number)) : std::nullopt;
}

} // namespace

// The kind's documents as the record screen walks and writes them: every
// read within the store's scope (a request or notice only when the user
// sent it), every write through the store.
class sender_rules : public record::record_rules, public record::record_source {
public:
    explicit sender_rules(sender_form& form) : form_(form) {}

    record::record_source& keys() override { return *this; }
    std::optional<QVariant> first_key() override { return key_of(form_.documents().first_number()); }
    std::optional<QVariant> last_key() override { return key_of(form_.documents().last_number()); }
    std::optional<QVariant> key_after(const QVariant& key) override
    {
        return key_of(form_.documents().next_number_after(key.toLongLong()));
    }
    std::optional<QVariant> key_before(const QVariant& key) override
    {
        return key_of(form_.documents().number_before(key.toLongLong()));
    }
    bool exists(const QVariant& key) override
    {
        return key.toLongLong() > 0 && form_.documents().find(key.toLongLong()).has_value();
    }

    std::optional<field_row> load(const QVariant& key) override
    {
        last_ = form_.documents().find(key.toLongLong());
        if (!last_)
            return std::nullopt;
        return record::to_fields(store::declared_record{last_->fields, {}});
    }

    // The next or previous document of the scope with its row in one read,
    // which carries the change times of the lists its boxes ask for as it
    // shows.
    std::optional<std::pair<QVariant, field_row>> load_beyond(const QVariant& shown, bool forward) override
    {
        const store::login& who = form_.documents().who();
        const change_time_columns times(who.db(), who.company);
        store::riding_columns also;
        also.items = times.sql(also.values);
        std::optional<sender_document> found = form_.documents().find_beyond(shown.toLongLong(), forward, &also);
        if (!found)
            return std::nullopt;
        times.take(also.read);
        last_ = std::move(found);
        return std::pair<QVariant, field_row>{QVariant(last_->number),
                                              record::to_fields(store::declared_record{last_->fields, {}})};
    }

    using record::record_rules::save;
    // The document as typed, with the voice and note waiting, through the
    // store: a stored one in place, a new one numbered under its lock.
    save_outcome save(const field_row& row, const std::optional<field_row>& loaded, const store::answers& agreed) override
    {
        sender_document typed;
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            typed.fields.set(it.key(), it.value());
        typed.voided = row.value(QStringLiteral("batel")).toInt() != 0;
        typed.number = loaded ? form_.shown_.number : 0;
        const waiting_media waiting = form_.media_ ? form_.media_->waiting() : waiting_media{};
        const save_outcome out =
            form_.documents().save(typed, loaded ? &form_.shown_ : nullptr, waiting, agreed);
        if (out.ok() && form_.media_)
            form_.media_->clear_waiting();
        return out;
    }
    // The screen deletes through the store itself.
    save_outcome remove(const field_row&) override { return save_outcome::refused({}); }

    const std::optional<sender_document>& last() const { return last_; }

private:
    sender_form& form_;
    std::optional<sender_document> last_;
};

sender_form::sender_form(sender_kind kind, login_state& state, kit::screen_access access, QWidget* parent)
    : document_screen(sender_declaration(sender_variant_of(kind)), state, access, parent),
      variant_(sender_variant_of(kind)), state_(state), base_lists_(std::make_unique<masterdata::base_lists>())
{
    // Each box made asks whether its list changed: one read answers them all.
    const change_time_scope lists_asked;
    setObjectName(sender_traits_of(kind).form_name);
    // The save gives the number; the drafted letter's empty screen shows 0.
    declare_number(variant_.number_box, number_mode::given_by_save, {},
                   uses_letter_table(kind) ? QStringLiteral("0") : QString());
    declare_rights(QStringLiteral("right_kavon_auto_updateable"), QStringLiteral("right_kavon_auto_deleteable"));
    build_document();
    build_parts();
    build_lists();
    build_search();
    build_find_box();
    // The company's automation settings row is made, with its defaults, the
    // first time one of these screens opens without it.
    try {
        automation_settings_store(kit::session_connection(state_), state_.current_company).load();
    } catch (const db_error& e) {
        report_db_error(e);
    }
    // (The tabs are found, not asked for: asking opens the screen.)
    if (auto* tabs = findChild<QTabWidget*>(QStringLiteral("SSTab1")))
        connect(tabs, &QTabWidget::currentChanged, this, &sender_form::tab_shown);
}

sender_form::~sender_form()
{
    // The boxes go after the screen's own members: they ask nothing more.
    for (kit::pick_box* box : findChildren<kit::pick_box*>()) {
        box->before_popup = nullptr;
        box->after_popup = nullptr;
        box->removeEventFilter(this);
    }
}

sender_store& sender_form::documents()
{
    if (!store_)
        store_ = std::make_unique<sender_store>(kit::store_login(state_, access()), variant_.kind);
    return *store_;
}

const record::record_machine& sender_form::state_now() const
{
    // The parts ask while the screen is built: asking must not open it
    // (the opener's key is set after).
    return const_cast<sender_form*>(this)->edit_machine();
}

sender_kind sender_form::kind() const
{
    return variant_.kind;
}

qint64 sender_form::shown_number() const
{
    return state_now().state() == record::record_state::showing ? shown_.number : 0;
}

bool sender_form::adding() const
{
    return state_now().adding();
}

bool sender_form::shown_final() const
{
    return shown_.number > 0 && shown_.final_flag.trimmed() != QLatin1String("0")
           && !shown_.final_flag.trimmed().isEmpty();
}

QString sender_form::subject() const
{
    return box_text(QStringLiteral("mmozoh"));
}

void sender_form::reload_shown()
{
    if (shown_.number > 0)
        show_key(QVariant(shown_.number));
}

record::record_rules& sender_form::rules()
{
    if (!rules_)
        rules_ = std::make_unique<sender_rules>(*this);
    return *rules_;
}

kit::pick_box* sender_form::pick(const QString& name) const
{
    return fields()->box_as<kit::pick_box>(name);
}

QString sender_form::box_text(const QString& name) const
{
    const kit::field_decl* d = fields()->decl(name);
    return d ? kit::declared_fields::value_of(*d, fields()->box(name)).toString() : QString();
}

// ------------------------------------------------------------ building

void sender_form::build_document()
{
    connection& conn = kit::session_connection(state_);
    const referral_actor actor{state_.current_company, state_.current_user_serial, state_.current_user_name,
                               state_.today_persian};
    // The lines and buttons fill the screen's own part of the entry tab.
    auto* layout = new QVBoxLayout(entry_fields());
    layout->setContentsMargins(0, 0, 0, 0);

    // The active user, in red.
    if (variant_.active_user) {
        auto* row = new QHBoxLayout;
        active_user_ = new QLineEdit(entry_fields());
        active_user_->setObjectName(QStringLiteral("mactive_user_name"));
        active_user_->setReadOnly(true);
        active_user_->setStyleSheet(QStringLiteral("color: red;"));
        active_user_->setText(state_.current_user_name);
        row->addWidget(new QLabel(sender_screen_texts::active_user, entry_fields()));
        row->addWidget(active_user_, 1);
        row->addStretch(2);
        entry_layout()->insertLayout(0, row);
    }
    // The texts keep to a few lines (fewer below the drafted letter's many
    // boxes): the referral lines take the room.
    const int text_lines = uses_letter_table(variant_.kind) ? 3 : 5;
    for (const char* name : {"mattach", "mpasokh"})
        if (auto* box = fields()->box_as<QPlainTextEdit>(QLatin1String(name)))
            box->setMaximumHeight(box->fontMetrics().lineSpacing() * text_lines + 12);

    // The referral lines with the recipient picker, then the refer, media,
    // subject-list and finalise buttons.
    lines_ = new referral_lines_grid(conn, actor, sender_document_kind(variant_.kind), QString(), entry_fields());
    lines_->grid()->setObjectName(QStringLiteral("SSDBGrid1"));
    lines_->picker_button()->setText(sender_screen_texts::recipients_button);
    lines_->set_quiet_refusals(true);
    lines_->set_no_note_text(sender_screen_texts::no_answer_note);
    if (!variant_.answer_marks) {
        lines_->grid()->setColumnHidden(referral_lines_grid::voice, true);
        lines_->grid()->setColumnHidden(referral_lines_grid::note, true);
    }
    connect(lines_->grid(), &QTableWidget::currentCellChanged, this, [this](int row) { show_answer(row); });
    layout->addWidget(lines_, 1);
    // The user's layout of the lines: read from its file, or the design
    // layout written as his file.
    if (!load_saved_grid_layout(lines_->grid()))
        if (const QString path = grid_layout_path(lines_->grid()); !path.isEmpty())
            save_grid_layout(lines_->grid(), path);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, entry_fields());
        b->setObjectName(name);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    refer_ = button(QStringLiteral("arja_again"), variant_.refer_text);
    connect(refer_, &QPushButton::clicked, this, [this] { refer(); });
    if (!variant_.line_files_text.isEmpty()) {
        line_files_ = button(QStringLiteral("SSCommand1"), variant_.line_files_text);
        connect(line_files_, &QPushButton::clicked, this, [this] { show_line_files(); });
    }
    QPushButton* record = button(QStringLiteral("record"), sender_screen_texts::record);
    QPushButton* play = button(QStringLiteral("play"), sender_screen_texts::play);
    QPushButton* note = button(QStringLiteral("signature"), sender_screen_texts::note);
    media_ = new sender_media(*this, record, play, note, this);
    subject_editor_ = button(variant_.subject_editor, QStringLiteral("..."));
    subject_editor_->setToolTip(QStringLiteral("موضوع"));
    connect(subject_editor_, &QPushButton::clicked, this, [this] { open_subject_editor(); });
    buttons->addStretch(1);
    buttons->addWidget(declare_finalise({sender_screen_texts::final_button, QString(), [this] { return shown_final(); },
                                         [this] { return sender_traits_of(variant_.kind).form_name + QStringLiteral("_final"); }}));
    layout->addLayout(buttons);

    add_lines(lines_, refer_);
    // The void box: a stored document's is written, with its log row, each
    // time the focus leaves it under the update right (once the screen was
    // activated), a new one's with its save.
    documents::document_mark void_mark;
    void_mark.box = QStringLiteral("mbatel");
    void_mark.column = QStringLiteral("batel");
    void_mark.write = [this](bool on) {
        return rights_now().may_change ? documents().set_void(shown_, on) : save_outcome::refused({});
    };
    void_mark.written = [this](bool) { void_mark_written(); };
    void_mark.may_write = [this] { return screen_ready_; };
    void_mark.needs_update_right = true;
    void_mark.written_when_left = true;
    declare_mark(std::move(void_mark));
}

void sender_form::build_parts()
{
    if (variant_.kind == sender_kind::request || variant_.kind == sender_kind::archive) {
        files_ = new sender_files_tab(*this);
        add_tab(files_, QStringLiteral("فايلهاي ضمائم"));
        pages_ = new sender_pages_tab(*this);
        add_tab(pages_, QStringLiteral("تصوير "));
    } else if (variant_.kind == sender_kind::drafted) {
        body_ = new drafted_body_tab(*this);
        add_tab(body_, QStringLiteral("متن نامه"));
    } else if (is_register_kind(variant_.kind)) {
        build_register_files();
    }
    // Each follows the document shown.
    if (files_)
        add_part_of(files_);
    if (pages_)
        add_part_of(pages_);
    if (body_)
        add_part_of(body_);
    if (fax_files_)
        add_part([this](qint64 number) {
            fax_files_->show_document(number);
            show_file_answer(-1);
        });
    add_part_of(media_);
}

// ------------------------------------------------------------ showing

store::loaded_document sender_form::loaded_document()
{
    return documents().loaded_document(shown_);
}

qint64 sender_form::document_read(const field_row&)
{
    const std::optional<sender_document>& shown = rules_ ? rules_->last() : std::nullopt;
    shown_ = shown ? *shown : sender_document{};
    // A refer goes out only while the document is still the one shown.
    if (shown_.number > 0)
        lines_->set_loaded_document(documents().declaration_ptr(), documents().loaded_record(shown_));
    else
        lines_->set_loaded_document({}, {});
    return shown_.number;
}

void sender_form::document_shown()
{
    show_answer(0);
}

void sender_form::show_answer(int row)
{
    const int count = lines_->grid()->rowCount();
    if (!variant_.answer_box) {
        emit list_position_changed(row + 1, count);
        return;
    }
    // Showing a document: the first line's answer, or (drafted letter) none.
    const bool blank = showing_document() && !variant_.answer_on_show;
    const stored_line* line = blank ? nullptr : lines_->stored_at(row);
    QString answer;
    if (line)
        answer = line->answer.trimmed();
    else if (!blank && row >= 0 && row < count) {
        // The grid's rows leave out its blank last row: that row has no answer.
        const std::vector<QStringList> rows = lines_->grid()->rows();
        if (size_t(row) < rows.size())
            answer = rows[size_t(row)].value(referral_lines_grid::answer).trimmed();
    }
    if (auto* box = fields()->box_as<QPlainTextEdit>(QStringLiteral("mpasokh"))) {
        const bool changed = fields()->changed();
        if (blank || row < count || count == 0)
            box->setPlainText(answer);
        fields()->set_changed(changed);
    }
    emit list_position_changed(row + 1, count);
}

void sender_form::clear_document(bool adding)
{
    if (!adding) {
        document_screen::clear_document(false);
        shown_ = {};
        return;
    }
    // New: the date and the subject of the document shown before stay;
    // the rest (the archive place with what it remembered) is emptied.
    const QString date = box_text(variant_.date_box);
    const QString subject_text = subject();
    document_screen::clear_document(true);
    if (const kit::field_decl* d = fields()->decl(variant_.date_box))
        kit::declared_fields::set_value(*d, fields()->box(variant_.date_box), date);
    if (kit::pick_box* box = pick(QStringLiteral("mmozoh")))
        box->set_code(subject_text);
}

void sender_form::document_editable(bool)
{
    // The answer is the current line's.
    if (auto* answer = fields()->box_as<QPlainTextEdit>(QStringLiteral("mpasokh")))
        answer->setReadOnly(variant_.kind == sender_kind::drafted);
}

void sender_form::prepare_new()
{
    if (QWidget* date = fields()->box(variant_.date_box))
        date->setFocus();
}

bool sender_form::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        screen_ready_ = true;
        if (active_user_)
            active_user_->setText(state_.current_user_name);
    }
    return record_screen::event(event);
}

// ------------------------------------------------------ save and delete

void sender_form::after_save(const QVariant& key)
{
    document_screen::after_save(key);
    if (media_)
        media_->clear_waiting();
}

int sender_form::unsent_lines() const
{
    int lines = 0;
    for (int r = 0; r < int(lines_->grid()->rows().size()); ++r)
        if (!lines_->stored_at(r) && !lines_->grid()->rows()[size_t(r)].join(QString()).trimmed().isEmpty())
            ++lines;
    return lines;
}

QString sender_form::delete_refusal(const QVariant&)
{
    // A line in the grid, sent or not, keeps the document.
    return shown_.number > 0 ? documents().delete_refusal(shown_, unsent_lines()) : QString();
}

save_outcome sender_form::delete_record(const QVariant&)
{
    if (shown_.number <= 0)
        return save_outcome::vanished();
    // The screen asked the store's question already.
    store::answers agreed = agreed_answers();
    agreed << sender_answers::remove;
    return documents().remove(shown_, agreed, unsent_lines());
}

// ---------------------------------------------------------------- marks

void sender_form::void_mark_written()
{
    try {
        if (const std::optional<sender_document> fresh = documents().find(shown_.number))
            shown_ = *fresh;
    } catch (const db_error& e) {
        report_db_error(e);
    }
    lines_->set_loaded_document(documents().declaration_ptr(), documents().loaded_record(shown_));
}

bool sender_form::open_subject_editor()
{
    return masterdata::open_list_from(sender_traits_of(variant_.kind).form_name, variant_.subject_editor,
                                      QStringLiteral("list_mozoh_nameh"));
}

// ------------------------------------------------------------- printing

sender_print_values sender_form::print_values() const
{
    sender_print_values v;
    v.kind = variant_.kind;
    v.number = state_now().state() == record::record_state::showing ? shown_.number : 0;
    v.serial = box_text(variant_.number_box);
    v.date = box_text(variant_.date_box);
    v.subject = subject();
    v.active_user = active_user_ ? active_user_->text() : state_.current_user_name;
    v.text = box_text(QStringLiteral("mattach"));
    if (variant_.kind == sender_kind::request)
        v.answer = box_text(QStringLiteral("mpasokh"));
    if (variant_.kind == sender_kind::archive) {
        v.class_text = box_text(QStringLiteral("mtabag"));
        v.group = box_text(QStringLiteral("molaviat"));
        v.archive_date = box_text(QStringLiteral("mbaygan_date"));
        v.archive_place = box_text(QStringLiteral("mbaygan_place"));
    }
    if (v.number > 0)
        for (int r = 0; const stored_line* line = lines_->stored_at(r); ++r)
            v.lines.push_back(*line);
    return v;
}

} // namespace kavon::secretariat
