/*
 * Keeps one numbered document on a record screen in step with everything attached to it: referral
 * lines, files, pages, marks, the finalise button and the rights. A screen first declares these;
 * after that a loaded row passes through after_show and an emptied or new one through
 * clear_fields, and both hand the number to each part in the order added. The shared state is
 * number_, 0 while there is no stored document, and it must be set before the parts are called
 * because files and pages ask loaded_document, which depends on it. Marks with their own write go
 * to the store at once through write_mark, while the others travel with the save in before_save.
 */
#include "documents/screen/document_screen.h"

#include <QCheckBox>
#include <algorithm>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "database/db_error.h"
#include "database/store/store_texts.h"
#include "documents/referral/referral_lines_grid.h"
#include "documents/referral/referral_service.h"
#include "kit/attach/file_grid.h"
#include "kit/attach/page_set_panel.h"
#include "kit/fields/declared_fields.h"
#include "kit/opener.h"
#include "kit/record/declared_rules.h"
#include "kit/record/written_mark.h"
#include "kit/session.h"
#include "services/data/pick_lists.h"
#include "services/login_state.h"
#include "services/ui/event_hook.h"

namespace kavon::documents {

namespace {

class shown_part final : public document_part {
public:
    explicit shown_part(std::function<void(qint64)> show) : show_(std::move(show)) {}
    void show_document(qint64 number) override { show_(number); }

private:
    std::function<void(qint64)> show_;
};

// Ties a referral grid and its optional refer button to the document. Both pointers are borrowed,
// so the widgets must live as long as the screen calls its parts.
class lines_part final : public document_part {
public:
    lines_part(referral_lines_grid* grid, QPushButton* refer) : grid_(grid), refer_(refer) {}
    void show_document(qint64 number) override { grid_->load(number); }
    void set_editable(bool on) override { grid_->setEnabled(on); }
    void saved() override { grid_->keep_new_lines_once(); }
    bool typed() const override
    {
        // A grid in history mode never counts as typed input, so leaving the document then asks
        // nothing about lines.
        return grid_->lines_mode() != referral_lines_grid::mode::history && !grid_->new_lines().empty();
    }
    QString typed_question() const override { return referral_texts::lines_not_referred_question; }
    void set_stored(bool stored) override
    {
        // The button may be null for a screen without one; the grid's picker button is switched
        // either way.
        if (refer_)
            refer_->setEnabled(stored);
        grid_->picker_button()->setEnabled(stored);
    }

private:
    referral_lines_grid* grid_;
    QPushButton* refer_;
};

class files_part final : public document_part {
public:
    files_part(document_screen& screen, login_state& state, kit::file_grid* grid,
               std::function<store::attachment_owner(qint64)> owner, QWidget* enabled)
        : state_(state), grid_(grid), owner_(std::move(owner)), enabled_(enabled ? enabled : grid)
    {
        // The grid gets a function rather than a copy, so each time it asks it receives the row
        // loaded at that moment, not the one present when the part was added.
        grid_->set_document_source([&screen] { return screen.loaded_document(); });
    }
    void show_document(qint64 number) override
    {
        try {
            grid_->set_owner(&kit::session_connection(state_), owner_(number > 0 ? number : 0));
        } catch (const db_error& e) {
            // Caught here so that after_show goes on to the next parts and resets showing_; a
            // throw escaping from here would leave showing_ set, and write_mark would then write
            // nothing.
            report_db_error(e);
        }
    }
    void set_stored(bool stored) override { enabled_->setEnabled(stored); }

private:
    login_state& state_;
    kit::file_grid* grid_;
    std::function<store::attachment_owner(qint64)> owner_;
    QWidget* enabled_;
};

// The pages are read as their panel comes into view on another document.
class pages_part final : public QObject, public document_part {
public:
    pages_part(document_screen& screen, login_state& state, kit::page_set_panel* panel,
               std::function<store::attachment_owner(qint64)> owner, QWidget* enabled)
        : state_(state), panel_(panel), owner_(std::move(owner)), enabled_(enabled ? enabled : panel)
    {
        panel_->installEventFilter(this);
        panel_->set_document_source([&screen] { return screen.loaded_document(); });
    }
    void show_document(qint64 number) override
    {
        // Read again even for the same document (it may have been saved);
        // no document at once.
        wanted_ = number > 0 ? number : 0;
        // No wanted number equals -1, so the next load reads. Without this, document 12 saved and
        // shown again would find wanted_ 12 and read_ 12 and keep the old pages.
        read_ = -1;
        // A hidden panel waits for its Show event, which spares the read if the user never opens
        // it. Zero is loaded at once, so pages of the former document do not stay behind.
        if (wanted_ == 0 || panel_->isVisible())
            load();
    }
    void set_stored(bool stored) override { enabled_->setEnabled(stored); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == panel_ && event->type() == QEvent::Show)
            load();
        // The event is only observed; returning true would keep it from the panel itself.
        return false;
    }

private:
    void load()
    {
        // Hiding and showing the panel on the same document does not read again.
        if (wanted_ == read_)
            return;
        try {
            panel_->set_owner(&kit::session_connection(state_), owner_(wanted_));
        } catch (const db_error& e) {
            report_db_error(e);
        }
        // Set after a failed read too, so the error is not reported anew at every Show event; the
        // next show_document resets it and tries again.
        read_ = wanted_;
    }

    login_state& state_;
    kit::page_set_panel* panel_;
    std::function<store::attachment_owner(qint64)> owner_;
    QWidget* enabled_;
    qint64 wanted_ = 0;
    // Starts unequal to wanted_, so a panel that comes into view before any document was shown is
    // still given the owner for number 0.
    qint64 read_ = -1;
};

} // namespace

document_screen::document_screen(record::record_screen_declaration declaration, login_state& state,
                                 kit::screen_access access, QWidget* parent)
    : record_screen(std::move(declaration), access, parent), state_(state)
{
    // Each box made asks whether its list changed: one read answers them all.
    const change_time_scope lists_asked;
    set_login(state);
}

document_screen::~document_screen() = default;

qint64 document_screen::document_number() const
{
    return number_;
}

store::loaded_document document_screen::loaded_document()
{
    // A new or cleared screen has no loaded row to compare with, so the parts receive an empty
    // document.
    if (number_ <= 0)
        return {};
    return record::loaded_document_of(rules(), loaded_row());
}

// ------------------------------------------------------------ declaring

void document_screen::declare_number(const QString& box, number_mode mode, std::function<bool()> typed,
                                     const QString& empty_text)
{
    number_box_ = box;
    number_mode_ = mode;
    number_typed_ = std::move(typed);
    empty_number_ = empty_text;
}

// Takes ownership. The returned reference stays valid when more parts are added, because the list
// holds pointers and the part itself does not move.
document_part& document_screen::add_part(std::unique_ptr<document_part> part)
{
    parts_.push_back(std::move(part));
    return *parts_.back();
}

void document_screen::add_part(std::function<void(qint64)> show)
{
    add_part(std::make_unique<shown_part>(std::move(show)));
}

void document_screen::add_lines(referral_lines_grid* grid, QPushButton* refer)
{
    add_part(std::make_unique<lines_part>(grid, refer));
}

void document_screen::add_files(kit::file_grid* grid, std::function<store::attachment_owner(qint64)> owner,
                                QWidget* enabled)
{
    add_part(std::make_unique<files_part>(*this, state_, grid, std::move(owner), enabled));
}

void document_screen::add_pages(kit::page_set_panel* panel, std::function<store::attachment_owner(qint64)> owner,
                                QWidget* enabled)
{
    auto part = std::make_unique<pages_part>(*this, state_, panel, std::move(owner), enabled);
    add_part(std::move(part));
    // A page change refused because another document stands at the shown
    // number meanwhile shows again what stands there now, as a refused
    // save does (its words say so).
    connect(panel, &kit::page_set_panel::write_refused, this, [this](const QString&, store::write_refusal why) {
        // Only this reason shows the document again; after other refusals this handler leaves the
        // screen alone.
        if (why == store::write_refusal::changed_meanwhile && !showing_document())
            reshow_dropping_input(machine().loaded_key());
    });
}

namespace {

// The focus leaving a box for another box of its window (a window switch or
// an opened menu is no leaving).
bool left_for_a_box(const QEvent& event)
{
    // The cast holds only for focus events, so this filter may be attached to FocusOut or FocusIn
    // and nothing else.
    const Qt::FocusReason why = static_cast<const QFocusEvent&>(event).reason();
    return why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason;
}

} // namespace

// The box must already exist when its mark is declared, since it is looked up here once to attach
// the handler. marks_ and mark_stored_ grow together and share one index; the handlers capture
// that index because a reference into marks_ could dangle when the list grows.
void document_screen::declare_mark(document_mark mark)
{
    marks_.push_back(std::move(mark));
    mark_stored_.push_back(false);
    const size_t at = marks_.size() - 1;
    // A mark without its own write goes with the save only.
    auto* box = marks_[at].write ? fields()->box_as<QCheckBox>(marks_[at].box) : nullptr;
    if (!box)
        return;
    // The other branch uses clicked, which Qt emits for the user's action but not for setChecked,
    // so filling the boxes from a row does not write marks.
    if (marks_[at].written_when_left)
        on_event(box, QEvent::FocusOut, [this, at, box] { write_mark(at, box->isChecked()); }, left_for_a_box);
    else
        connect(box, &QCheckBox::clicked, this, [this, at](bool on) { write_mark(at, on); });
}

// The button is made without a parent; the caller has to place it in a layout or give it one.
QPushButton* document_screen::declare_finalise(document_finalise finalise)
{
    finalise_ = std::move(finalise);
    final_ = new QPushButton(finalise_.text);
    final_->setObjectName(QStringLiteral("final"));
    if (!finalise_.tip.isEmpty())
        final_->setToolTip(finalise_.tip);
    final_->setCheckable(true);
    // In a dialog, Enter could otherwise press this button.
    final_->setAutoDefault(false);
    connect(final_, &QPushButton::clicked, this, [this] { open_finalise(); });
    return final_;
}

void document_screen::declare_rights(const QString& update, const QString& remove)
{
    update_right_ = update;
    delete_right_ = remove;
}

// ------------------------------------------------------------ the hooks

qint64 document_screen::document_read(const kit::field_row& row)
{
    // A missing or non-numeric key converts to 0, which the rest of the screen treats as no
    // document.
    return row.value(declaration().key_column).toLongLong();
}

void document_screen::clear_document(bool)
{
    // The qualified name matters: a plain clear_fields() would call this class's own version,
    // which calls clear_document again without end.
    record_screen::clear_fields();
}

void document_screen::after_show(const kit::field_row& row)
{
    // Boxes may change or lose focus while the parts load; write_mark returns at once as long as
    // this is set.
    showing_ = true;
    number_ = document_read(row);
    if (final_)
        final_->setChecked(finalise_.shown_final && finalise_.shown_final());
    for (const auto& part : parts_)
        part->show_document(number_);
    // Remembers the stored state of each mark from its freshly filled box, for write_mark to put
    // back after a refusal.
    for (size_t at = 0; at < marks_.size(); ++at)
        if (auto* box = fields()->box_as<QCheckBox>(marks_[at].box))
            mark_stored_[at] = box->isChecked();
    document_shown();
    // Comes after the parts and document_shown, so boxes they fill do not count as the user's
    // input.
    fields()->set_changed(false);
    showing_ = false;
}

void document_screen::clear_fields()
{
    // Tells a new document from an emptied screen: only the emptied one gets the declared empty
    // number text, only the new one is marked as changed.
    const bool adding = edit_machine().adding();
    number_ = 0;
    clear_document(adding);
    if (!adding && !empty_number_.isEmpty())
        if (auto* number = fields()->box_as<QLineEdit>(number_box_)) {
            const QSignalBlocker quiet(number);
            number->setText(empty_number_);
        }
    if (final_)
        final_->setChecked(false);
    for (const auto& part : parts_)
        part->show_document(0);
    // A new document is input typed from its first moment.
    if (adding)
        fields()->set_changed(true);
}

void document_screen::set_fields_enabled(bool on)
{
    record_screen::set_fields_enabled(on);
    // A number box left as declared is not touched. Otherwise it is read-only when the save gives
    // the number, when no typed rule was declared, or when that rule says no; whether the fields
    // are enabled plays no part.
    if (auto* number = number_mode_ == number_mode::as_declared ? nullptr : fields()->box_as<QLineEdit>(number_box_))
        number->setReadOnly(number_mode_ == number_mode::given_by_save || !number_typed_ || !number_typed_());
    for (const auto& part : parts_)
        part->set_editable(on);
    document_editable(on);
}

void document_screen::after_save(const QVariant&)
{
    for (const auto& part : parts_)
        part->saved();
}

bool document_screen::own_input_changed() const
{
    return std::any_of(parts_.begin(), parts_.end(), [](const auto& part) { return part->typed(); });
}

QString document_screen::own_input_question() const
{
    QStringList asked;
    // Equal questions are asked once: two line grids with unsent lines give one sentence, not two.
    for (const auto& part : parts_)
        if (part->typed() && !part->typed_question().isEmpty() && !asked.contains(part->typed_question()))
            asked << part->typed_question();
    return asked.isEmpty() ? record_screen::own_input_question() : asked.join(QStringLiteral("\n\n"));
}

bool document_screen::before_save(kit::field_row& row, bool)
{
    // A stored document's marks were written as they were left; a new
    // one's go with its save.
    for (const document_mark& mark : marks_)
        if (auto* box = fields()->box_as<QCheckBox>(mark.box))
            row.insert(mark.column, box->isChecked() ? 1 : 0);
    return true;
}

record::record_rights document_screen::rights_now()
{
    // With neither right declared the base screen decides. Naming just one is enough to switch to
    // the login, which is then asked for both texts.
    if (update_right_.isEmpty() && delete_right_.isEmpty())
        return record_screen::rights_now();
    const store::login who = kit::store_login(state_, access());
    return {who.allowed(update_right_), who.allowed(delete_right_)};
}

void document_screen::state_changed()
{
    const record::record_machine& m = edit_machine();
    const bool stored = !m.adding() && number_ > 0;
    for (const auto& part : parts_)
        part->set_stored(stored);
    const bool on_screen = m.state() != record::record_state::empty;
    bool may_change = true;
    // Rights are looked up at most once per call, and only when a mark with a box needs them.
    bool asked = false;
    for (const document_mark& mark : marks_)
        if (QWidget* box = fields()->box(mark.box)) {
            if (mark.needs_update_right && !asked) {
                may_change = rights_now().may_change;
                asked = true;
            }
            box->setEnabled(on_screen && (!mark.needs_update_right || may_change));
        }
}

// ---------------------------------------------------------------- marks

void document_screen::write_mark(size_t at, bool on)
{
    const document_mark& mark = marks_[at];
    // Nothing is written while a document is shown, nor for a new one: its
    // box goes with its save.
    if (showing_ || edit_machine().adding() || number_ <= 0 || (mark.may_write && !mark.may_write()))
        return;
    auto* box = fields()->box_as<QCheckBox>(mark.box);
    // A click's refusal undoes the click; a refusal on leaving puts back
    // what was stored, whether or not the box was changed.
    const bool written = record::write_mark(mark.written_when_left ? nullptr : box, on, [&] { return mark.write(on); });
    // Later refusals return to this value: a mark stored as off, then written as on, goes back to
    // on if the next write is refused.
    if (written)
        mark_stored_[at] = on;
    else if (box && mark.written_when_left) {
        const QSignalBlocker block(box);
        box->setChecked(mark_stored_[at]);
    }
    if (written && mark.written)
        mark.written(on);
    // Runs after a refusal as well as a success, and clears the changed flag of all the fields,
    // not just this box.
    if (mark.settles_input)
        fields()->set_changed(false);
}

bool document_screen::open_finalise()
{
    if (!final_)
        return false;
    // The button shows the shown document's state until it is shown again.
    final_->setChecked(finalise_.shown_final && finalise_.shown_final());
    // No form function or an empty name opens nothing and returns false.
    const QString form = finalise_.form ? finalise_.form() : QString();
    return !form.isEmpty() && open_form(form);
}

} // namespace kavon::documents
