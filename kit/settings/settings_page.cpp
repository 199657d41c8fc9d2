/*
 * Builds a page of fields and buttons from one declaration and runs it. load() fills the boxes
 * from the settings row; save() reads them back, checks the right, the required fields and the
 * declared check, and then writes the row or calls the declared run. The outcome leaves as the
 * signals done and cancelled: settings_dialog turns them into accept and reject, while a page
 * outside a dialog closes itself. Group boxes and buttons are found by object name, so the names
 * in a declaration must differ.
 */
#include "kit/settings/settings_page.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <algorithm>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "kit/fields/declared_fields.h"
#include "kit/opener.h"
#include "kit/record/record_prompts.h"
#include "kit/session.h"
#include "services/login_state.h"
#include "services/ui/escape.h"
#include "services/ui/show_form.h"

namespace kavon::kit {

namespace {

store::declared_row to_row(const field_row& values)
{
    store::declared_row row;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        row.set(it.key(), it.value());
    return row;
}

field_row to_values(const store::declared_row& row)
{
    field_row values;
    for (int i = 0; i < row.size(); ++i)
        values.insert(row.columns().at(i), row.values().at(i));
    return values;
}

// Keeps Esc from the dialog it watches (QDialog rejects on it).
class escape_kept : public QObject {
public:
    using QObject::QObject;
    // An Esc that the focused child leaves unhandled travels up to the dialog. Returning true ends
    // it here, before QDialog's own key handling would reject.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// The fields are built from decl_, not from the parameter, which has been moved from by then.
// Members are initialised in the order the class declares them, so decl_ must stay ahead of
// fields_.
settings_page::settings_page(settings_page_decl decl, login_state& state, screen_access access, QWidget* parent)
    : QWidget(parent), decl_(std::move(decl)), state_(state), access_(access),
      fields_(std::make_unique<declared_fields>(decl_.fields))
{
    setObjectName(decl_.form_name);
    setWindowTitle(decl_.caption);
    setLayoutDirection(Qt::RightToLeft);

    auto* outer = new QVBoxLayout(this);
    if (!decl_.note.isEmpty()) {
        auto* note = new QLabel(decl_.note, this);
        note->setObjectName(decl_.note_name);
        note->setWordWrap(true);
        outer->addWidget(note);
    }
    // One page of fields, or one per declared tab; under each page's fields
    // the groups made for buttons only.
    std::vector<QVBoxLayout*> pages;
    QTabWidget* tabs = decl_.tabs.isEmpty() ? nullptr : new QTabWidget(this);
    // Without tabs there is one page, number 0, placed straight in the outer layout. With three
    // tabs the pages are 0 to 2, and build() is given the number of the page it fills.
    const int page_count = tabs ? int(decl_.tabs.size()) : 1;
    for (int i = 0; i < page_count; ++i) {
        auto* page = new QWidget(tabs ? static_cast<QWidget*>(tabs) : this);
        page->setObjectName(QStringLiteral("page%1").arg(i));
        auto* column = new QVBoxLayout(page);
        auto* fields = new QWidget(page);
        fields->setObjectName(QStringLiteral("fields_page%1").arg(i));
        fields_->build(fields, i);
        column->addWidget(fields);
        pages.push_back(column);
        if (tabs)
            tabs->addTab(page, decl_.tabs.at(i));
        else
            outer->addWidget(page);
    }
    if (tabs)
        outer->addWidget(tabs);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (const page_action& a : decl_.actions) {
        // The search finds a group box made by the fields or by an earlier action, so several
        // buttons can share one; the fields must therefore be built before this loop. A group not
        // found is made on the page `tab` names, held within range: tab 5 on three pages lands on
        // page 2.
        QGroupBox* holder = a.group.isEmpty() ? nullptr : findChild<QGroupBox*>(a.group);
        if (!a.group.isEmpty() && !holder) {
            QVBoxLayout* column = pages.at(std::clamp(a.tab, 0, page_count - 1));
            holder = new QGroupBox(column->parentWidget());
            holder->setObjectName(a.group);
            new QVBoxLayout(holder);
            column->addWidget(holder);
        }
        auto* b = new QPushButton(a.caption, holder ? static_cast<QWidget*>(holder) : this);
        b->setObjectName(a.button);
        // Push buttons in a QDialog are auto-default, and Enter in a field could press one of
        // them.
        b->setAutoDefault(false);
        if (!a.form.isEmpty()) {
            // The registry is asked once, while the page is built; a screen registered later does
            // not open this button.
            b->setEnabled(form_registry::instance().contains(a.form));
            // The screen opened learns the right of the page that opened it.
            connect(b, &QPushButton::clicked, this, [this, form = a.form, right = decl_.right] {
                if (!open_form(form, {{opener_right_arg, right}}))
                    return;
                // A screen of the document area stays out of reach while the
                // dialog holding this page runs modally: the dialog gives way.
                if (decl_.in_dialog && bring_open_form_to_front(form))
                    emit cancelled();
            });
        } else {
            connect(b, &QPushButton::clicked, this, [this, run = a.run] {
                if (run)
                    run(*this);
            });
        }
        if (holder && holder->layout())
            holder->layout()->addWidget(b);
        else
            buttons->addWidget(b);
    }
    // The stretch comes after the groups made above, so spare height gathers below them instead of
    // between them.
    for (QVBoxLayout* column : pages)
        column->addStretch(1);
    auto* ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), decl_.ok_caption, this);
    ok->setObjectName(decl_.ok_button);
    ok->setAutoDefault(false);
    ok->setEnabled(may_save());
    connect(ok, &QPushButton::clicked, this, [this] { save(); });
    auto* cancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), decl_.cancel_caption, this);
    cancel->setObjectName(decl_.cancel_button);
    cancel->setAutoDefault(false);
    // Inside a dialog the signal is all that happens here, and the dialog rejects on it. Elsewhere
    // the page closes itself, after the listeners have been told.
    connect(cancel, &QPushButton::clicked, this, [this] {
        emit cancelled();
        if (!decl_.in_dialog)
            close_form(this);
    });
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    outer->addLayout(buttons);
    // Comes last because load() fills boxes that must already exist.
    load();
}

bool settings_page::may_save() const { return decl_.right.isEmpty() || may(access_, decl_.right); }

settings_page::~settings_page() = default;

QWidget* settings_page::box(const QString& name) const { return fields_->box(name); }

QPushButton* settings_page::button(const QString& name) const { return findChild<QPushButton*>(name); }

void settings_page::load()
{
    // A tool dialog has no row to read: its boxes stay as built and loaded_ stays empty.
    if (!decl_.row)
        return;
    try {
        // When the read throws, loaded_ and the boxes keep what they had, and the error is
        // reported here, so the constructor still finishes. The changed mark is cleared after the
        // boxes are filled, so that filling them does not count as an edit.
        loaded_ = to_values(store::settings_row(*decl_.row, store_login(state_)).load());
        fields_->show_row(loaded_);
        fields_->set_changed(false);
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

void settings_page::refuse(const store::save_outcome& outcome)
{
    if (!outcome.message.isEmpty())
        record::show_message(outcome.message);
    // A focus name that matches no box is passed over, and the focus stays where it is.
    if (QWidget* b = outcome.focus.isEmpty() ? nullptr : box(outcome.focus))
        b->setFocus();
}

bool settings_page::save()
{
    // The right is checked where the save runs, not only by the button.
    if (!may_save())
        return false;
    field_row values = fields_->owned_part(fields_->read_row());
    // The declared check runs only when no required field is missing.
    if (const field_decl* missing = fields_->missing_required()) {
        refuse(store::save_outcome::refused(missing->required_message, missing->box));
        return false;
    }
    try {
        // `values` is passed to be changed: what the check adjusts is what gets saved or handed to
        // run. A db_error thrown by the check is reported below and stops the save too.
        if (decl_.check)
            if (std::optional<store::save_outcome> stop = decl_.check(*this, values)) {
                refuse(*stop);
                return false;
            }
        // Starts as done, so a declaration with neither a row nor a run succeeds once the checks
        // pass. When both are declared, the row is saved and run is not called.
        store::save_outcome outcome = store::save_outcome::done();
        if (decl_.row)
            outcome = store::settings_row(*decl_.row, store_login(state_)).save(to_row(values));
        else if (decl_.run)
            outcome = decl_.run(*this, values);
        if (!outcome.ok()) {
            refuse(outcome);
            return false;
        }
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    if (decl_.row) {
        // Reads the row back, so the boxes and loaded_ show what is now stored and the changed
        // mark is cleared.
        load();
    }
    if (!decl_.done_notice.isEmpty())
        record::show_notice_text(decl_.done_notice);
    // Members are still read after this signal, so a slot connected to it must not delete the page
    // directly.
    emit done();
    if (decl_.close_when_done && !decl_.in_dialog)
        close_form(this);
    return true;
}

settings_dialog::settings_dialog(settings_page_decl decl, login_state& state, screen_access access, QWidget* parent)
    : QDialog(parent)
{
    // Set before the page is built, because the page takes over the declaration and chooses by
    // this flag whether to close itself. close_when_done is copied out since `decl` is moved from
    // below.
    decl.in_dialog = true;
    const bool close_when_done = decl.close_when_done;
    setObjectName(decl.form_name);
    setWindowTitle(decl.caption);
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    page_ = new settings_page(std::move(decl), state, access, this);
    // The page has named itself after the form as well; the suffix leaves that name to the dialog
    // alone.
    page_->setObjectName(page_->objectName() + QStringLiteral("_page"));
    (new QVBoxLayout(this))->addWidget(page_);
    if (close_when_done)
        connect(page_, &settings_page::done, this, &QDialog::accept);
    connect(page_, &settings_page::cancelled, this, &QDialog::reject);
    // Tests whether a share is declared, not its value, so a share of 0 still places the dialog at
    // the top.
    if (const std::optional<double> share = page_->decl().dialog_top_share)
        place_dialog(this, *share);
    if (!page_->decl().escape_closes) {
        // Neither the application's Esc nor the dialog's own closes it.
        set_escape_exempt(this);
        // The filter is a child of the dialog and is deleted with it.
        installEventFilter(new escape_kept(this));
    }
}

} // namespace kavon::kit
