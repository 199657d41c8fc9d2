/*
 * Builds the dialog that shows one cartable item and takes the user's answer to it, all from a
 * declaration (item_view_decl). The constructor runs build(), which makes the tabs, boxes and
 * buttons the declaration asks for, and then open_item(), which fills them from the database.
 * Parts that are not declared have no widget, so later code tests the pointer before using it.
 * histories_, history_shown_ and withheld_ run in parallel, one entry per declared history.
 * store_answer() checks the answer in a fixed order, hands it to referral_service and closes the
 * view only on success. The functions at the end keep the registry of declarations that item views
 * are opened from.
 */
#include "documents/item_views/item_view.h"

#include "kit/widgets/boxes.h"

#include <algorithm>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/store/declared_query.h"
#include "kit/fields/declared_fields.h"
#include "kit/attach/file_grid.h"
#include "kit/attach/page_set_panel.h"
#include "kit/declared_forms.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "kit/widgets/sign_pad.h"
#include "documents/item_views/answer_media.h"
#include "documents/item_views/view_parts.h"
#include "documents/referral/referral_lines_grid.h"
#include "documents/widgets/choice_grid.h"
#include "services/login_state.h"
#include "services/ui/escape.h"
#include "services/ui/grid_layout.h"
#include "services/ui/messages.h"

namespace kavon::documents {

const QString item_view::answer_question = QStringLiteral("آيا شما مطمئن هستيد ؟ ");
const QString item_view::no_own_voice = QStringLiteral(" فايل صوت ذخيره نشده است ");
const QString item_view::no_own_note = QStringLiteral(" فايل يادداشت ذخيره نشده است ");

namespace {

const QString default_history_caption = QStringLiteral("سوابق ارجاع");

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

// The delegated constructor has already run build() and open_item() when the body starts. The
// layouts need that order: the history grids they are applied to are made in open_item(). The
// other constructor applies no layout files.
item_view::item_view(const item_view_decl& decl, login_state& state, const captured_item& item, QWidget* parent)
    : item_view(decl, kit::session_connection(state),
                referral_actor{state.current_company, state.current_user_serial, state.current_user_name,
                               state.today_persian},
                item, parent)
{
    apply_layouts(state.grid_layout_folder);
}

item_view::item_view(const item_view_decl& decl, connection& conn, referral_actor actor, const captured_item& item,
                     QWidget* parent)
    : QDialog(parent), decl_(decl), conn_(&conn), actor_(std::move(actor)), item_(item),
      media_(std::make_unique<answer_media>())
{
    setObjectName(decl_.form);
    setWindowTitle(decl_.caption);
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    // Esc closes forms application-wide; an item view stays open.
    set_escape_exempt(this);
    // Must come before open_item(), which writes to update_, answer_ and withheld_ without testing
    // them.
    build();
    // Runs before the loop below, so the buttons that the history grids or the declaration's load
    // hook add to the view lose auto-default too.
    open_item();
    // No button of the view is pressed by Enter: an item view has no keys of its own.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
}

// Defined here because deleting media_ needs the full answer_media type, which this file includes.
item_view::~item_view() = default;

const document_kind& item_view::kind() const
{
    return document_kinds::registry().kind(decl_.kind);
}

// --- building --------------------------------------------------------------

void item_view::build()
{
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    layout->addWidget(tabs_, 1);

    // The document's own fields.
    auto* own = new QWidget;
    auto* area = new QVBoxLayout(own);
    build_fields(area);
    // The hook runs once the declared fields exist, so it can find them through field(), check()
    // and lines(), and its widgets land below them. The pages, the files and the whole answer box
    // are not made yet at this point.
    if (decl_.parts)
        decl_.parts(*this, area);
    area->addStretch(1);
    // The fields scroll within their tab, so the answer below stays in view
    // on a small screen.
    auto* scroll = new QScrollArea;
    // Lets the content follow the width of the tab; with the horizontal bar off, content wider
    // than the tab could not be reached.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Only downwards: the boxes narrow to the tab's width.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(own);
    tabs_->addTab(scroll, QStringLiteral("مشخصات سند"));

    if (decl_.pages) {
        pages_ = reading_pages(QStringLiteral("ImgEdit1"));
        tabs_->addTab(pages_, QStringLiteral("تصاوير"));
    }
    if (decl_.files) {
        files_ = new kit::file_grid(QStringLiteral("SSDBGrid10"));
        // Read only: a file is copied out or opened, never chosen, stored or deleted.
        files_->set_read_only(true);
        tabs_->addTab(files_, decl_.files_caption);
    }
    // Only an empty page with a hidden notice is made here. The grid follows in open_item(), once
    // the user's right is known; until then the null entry keeps the three vectors at the same
    // length.
    for (size_t i = 0; i < decl_.histories.size(); ++i) {
        const item_history& h = decl_.histories[i];
        auto* page = new QWidget;
        auto* box = new QVBoxLayout(page);
        auto* notice = new QLineEdit(h.withheld, page);
        // Numbering starts at 2: the first history has Text2 and later SSDBGrid2, the second Text3
        // and SSDBGrid3. SSDBGrid1 is the re-referral grid.
        notice->setObjectName(QStringLiteral("Text%1").arg(i + 2));
        notice->setReadOnly(true);
        notice->setVisible(false);
        box->addWidget(notice);
        box->addStretch(1);
        tabs_->addTab(page, h.caption.isEmpty() ? default_history_caption : h.caption);
        histories_.push_back(nullptr);
        history_shown_.push_back(false);
        withheld_.push_back(notice);
    }

    // The answer: text, quick answers, voice and note, re-referral lines.
    auto* answer_box = new QGroupBox(QStringLiteral("پاسخ"), this);
    auto* answer_layout = new QVBoxLayout(answer_box);
    // Typed right to left from the right edge, as every note box.
    answer_ = kit::note_box(answer_box, QStringLiteral("mpasokh"), 0);
    answer_->setMaximumHeight(80);
    answer_layout->addWidget(answer_);
    auto* quick = new QHBoxLayout;
    bayan_ = new QCheckBox(decl_.bayan_caption, answer_box);
    bayan_->setObjectName(QStringLiteral("bayan"));
    quick->addWidget(bayan_);
    // toggled also fires when code changes the box, and quick_answer() relies on that when it
    // unticks the other box.
    connect(bayan_, &QCheckBox::toggled, this, [this](bool on) { quick_answer(bayan_, on); });
    if (decl_.has_roat) {
        roat_ = new QCheckBox(referral_texts::seen, answer_box);
        roat_->setObjectName(QStringLiteral("roat"));
        quick->addWidget(roat_);
        connect(roat_, &QCheckBox::toggled, this, [this](bool on) { quick_answer(roat_, on); });
    }
    quick->addStretch(1);
    answer_layout->addLayout(quick);

    if (decl_.rerefer) {
        rerefer_ = new referral_lines_grid(*conn_, actor_, kind(), decl_.line_table, answer_box,
                                           referral_lines_grid::mode::new_only);
        rerefer_->setObjectName(QStringLiteral("SSDBGrid1"));
        rerefer_->set_quiet_refusals(true);
        // Tested for null, not for empty: an empty text that was declared is still passed on, and
        // only an undeclared one leaves the grid as it is.
        if (!decl_.receivable.isNull())
            rerefer_->set_recipient_kind_text(decl_.receivable);
        rerefer_->picker_button()->setText(QStringLiteral("انتقال ليست گيرندگان به رديف ارجاعات"));
        rerefer_->setMaximumHeight(160);
        answer_layout->addWidget(rerefer_);
    }

    auto* buttons = new QHBoxLayout;
    if (decl_.records) {
        record_ = button(answer_box, "record", QStringLiteral("ذخيره صوت"));
        signature_ = button(answer_box, "signature", QStringLiteral("ثبت يادداشت"));
        buttons->addWidget(record_);
        buttons->addWidget(signature_);
        // What is recorded or drawn stays with media_ until store_answer() puts it into the
        // request; reject() drops it.
        connect(record_, &QPushButton::clicked, this, [this] { media_->record(this); });
        connect(signature_, &QPushButton::clicked, this, [this] { media_->draw_note(this); });
    }
    if (decl_.own_media) {
        play_ = button(answer_box, "play", QStringLiteral("پخش صدا"));
        note_view_ = button(answer_box, "signature_view", QStringLiteral("نمايش يادداشت"));
        buttons->addWidget(play_);
        buttons->addWidget(note_view_);
        connect(play_, &QPushButton::clicked, this, &item_view::play_own_voice);
        connect(note_view_, &QPushButton::clicked, this, &item_view::show_own_note);
    }
    buttons->addStretch(1);
    update_ = button(answer_box, "m_update", QStringLiteral("ذخيره و خروج"));
    buttons->addWidget(update_);
    connect(update_, &QPushButton::clicked, this, [this] { store_answer(); });
    answer_layout->addLayout(buttons);
    layout->addWidget(answer_box);
    resize(900, 680);
}

// The declared fields two to a row, each beside its caption, the
// check boxes one under the other below them, then the line grids and the
// links' buttons.
void item_view::build_fields(QVBoxLayout* area)
{
    // Fields and line grids go into one declared_fields, so a single lookup by name serves both.
    // When neither is declared fields_ is not made, and field(), check() and lines() return null.
    std::vector<kit::field_decl> all = decl_.fields;
    all.insert(all.end(), decl_.lines.begin(), decl_.lines.end());
    if (!all.empty()) {
        fields_ = new kit::declared_fields(std::move(all), this);
        fields_->set_read_only(true);
        auto* page = new QWidget;
        fields_->build(page, 0);
        // The boxes stay children of the page while their first layout goes.
        delete page->layout();
        // A widget takes a new layout only when it has none, which is why the one made by build()
        // had to go first. Deleting a layout does not delete the widgets it arranged.
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        auto* grid = new QGridLayout;
        column->addLayout(grid);
        // Counts only the boxes put into the grid. Check boxes, line grids and fields without a
        // holder do not raise it, so they leave no gap between the pairs.
        int placed = 0;
        for (const kit::field_decl& d : fields_->decls()) {
            QWidget* holder = fields_->holder(d.box);
            QLabel* caption = fields_->caption(d.box);
            if (!holder)
                continue;
            if (d.kind == kit::field_kind::check) {
                column->addWidget(holder);
            } else if (d.kind == kit::field_kind::lines) {
                if (caption)
                    column->addWidget(caption);
                column->addWidget(holder, 1);
            } else {
                // Each field takes two grid columns, caption then box. Field 0 goes to row 0,
                // columns 0 and 1; field 1 to row 0, columns 2 and 3; field 2 starts row 1 at
                // column 0 again.
                const int row = placed / 2;
                const int col = (placed % 2) * 2;
                if (caption)
                    grid->addWidget(caption, row, col);
                grid->addWidget(holder, row, col + 1);
                ++placed;
            }
        }
        // With line grids the page takes a share of the spare height so that they can grow;
        // without them it keeps its own height and the stretch added in build() fills the rest.
        area->addWidget(page, decl_.lines.empty() ? 0 : 1);
    }
    if (decl_.links.empty())
        return;
    auto* row = new QHBoxLayout;
    for (const item_link& l : decl_.links) {
        auto* b = new QPushButton(l.caption);
        b->setObjectName(l.button);
        b->setEnabled(false);   // until a row gives it a key
        // The button's name is copied into the lambda, and open_link() looks the declaration up
        // again by it, so the key is read at the moment of the click.
        connect(b, &QPushButton::clicked, this, [this, name = l.button] { open_link(name); });
        row->addWidget(b);
        links_.emplace_back(l.button, b);
    }
    row->addStretch(1);
    area->addLayout(row);
}

// Null when the view has no fields or when the box of that name is not a line edit, so callers
// must test the result. check() works the same way for check boxes.
QLineEdit* item_view::field(const QString& name) const
{
    return fields_ ? qobject_cast<QLineEdit*>(fields_->box(name)) : nullptr;
}

QCheckBox* item_view::check(const QString& name) const
{
    return fields_ ? qobject_cast<QCheckBox*>(fields_->box(name)) : nullptr;
}

// The declared kind is tested first, so the name of an ordinary field gives null here and not its
// edit box.
QWidget* item_view::lines(const QString& name) const
{
    const kit::field_decl* d = fields_ ? fields_->decl(name) : nullptr;
    return d && d->kind == kit::field_kind::lines ? fields_->box(name) : nullptr;
}

QPushButton* item_view::link(const QString& name) const
{
    for (const auto& [n, b] : links_)
        if (n == name)
            return b;
    return nullptr;
}

namespace {

// A link's key in a row: blank and 0 are none.
QVariant link_key(const kit::field_row& row, const QString& column)
{
    // A number 0 and the text " 0 " both come down to "0" and give an invalid value, as do a null
    // and a blank. For 15 the value is returned in its own type, not as the trimmed text.
    const QVariant key = row.value(column);
    const QString text = key.toString().trimmed();
    return text.isEmpty() || text == QLatin1String("0") ? QVariant() : key;
}

} // namespace

// Takes the key from row_ as fill_fields() left it. Returns false for a name that is not declared,
// for a row without a key, and when open_form() reports failure. The key is tested here as well as
// on the button, because this can be called without a click.
bool item_view::open_link(const QString& name)
{
    for (const item_link& l : decl_.links) {
        if (l.button != name)
            continue;
        const QVariant key = link_key(row_, l.key_column);
        return key.isValid() && open_form(l.form, {{QStringLiteral("key"), key}});
    }
    return false;
}

// The row of the view: the declaration's own, else the kind's document row
// under the item's number with the columns the fields and links show.
void item_view::fill_fields()
{
    // Stays empty when no row is found. Then the boxes are left untouched, row_ becomes an empty
    // row and the link buttons are disabled.
    std::optional<kit::field_row> row;
    if (decl_.row) {
        row = decl_.row(*this);
    } else if (const document_kind& k = kind(); !k.document_table.isEmpty()) {
        QStringList columns;
        // Each column is asked for once, even when two fields show it or a link's key is also a
        // shown field. Fields without a column are left for the hooks to fill.
        for (const kit::field_decl& d : decl_.fields)
            if (!d.column.isEmpty() && !columns.contains(d.column))
                columns << d.column;
        for (const item_link& l : decl_.links)
            if (!columns.contains(l.key_column))
                columns << l.key_column;
        if (!columns.isEmpty()) {
            store::declared_query query(*conn_, k.document_table);
            // The number alone does not pick the row: the company always narrows it, and so does
            // the kind's value where the table has a kind column. Otherwise a document of another
            // kind with the same number could be shown.
            query.select(columns).equal(QStringLiteral("company"), actor_.company).equal(k.number_column, item_.sanad);
            if (!k.kind_column.isEmpty())
                query.equal(k.kind_column, k.kind_value);
            const routines::record_set found = query.limit(1).rows();
            if (!found.empty()) {
                row.emplace();
                for (const QString& c : columns)
                    row->insert(c, found.value(0, c));
            }
        }
    }
    // Set before the loop below, which reads row_ to decide which link buttons have a key.
    row_ = row ? *row : kit::field_row{};
    if (row && fields_)
        fields_->show_row(*row);
    for (const item_link& l : decl_.links)
        if (QPushButton* b = link(l.button))
            b->setEnabled(link_key(row_, l.key_column).isValid());
}

// --- opening -----------------------------------------------------------------

void item_view::open_item()
{
    // Answer and recording only from the received and the substitute lists;
    // from the others the stored answer is shown.
    if (!item_.may_answer()) {
        // This also blocks answering from code, since store_answer() returns at once while the
        // button is disabled.
        update_->setEnabled(false);
        if (record_)
            record_->setEnabled(false);
        answer_->setPlainText(item_.pasokh);
    }
    referral_service service(*conn_, actor_);
    const document_kind& k = kind();
    // The seen row, on its own, whether or not the document is still there;
    // an item that came by no line (a pay slip) writes none.
    if (!decl_.line_table.isEmpty()) {
        // Each database step of the opening has its own handler: a failure is reported and the
        // steps after it still run, so the rest of the view is filled.
        try {
            service.log_seen(k, decl_.line_table, item_.sanad, item_.faras.trimmed());
        } catch (const db_error& e) {
            report_db_error(e);
        }
    }

    // Whether the post may see the other lines: a user without a post never.
    bool may_see = true;
    // Without a right column the histories are open to everyone. With one, the user needs a row
    // whose value is neither null nor 0; no row, a null, a 0 and a failed read all withhold them.
    if (!decl_.right_column.isEmpty()) {
        try {
            // A column name cannot be a bound parameter, so it is put into the text from the
            // declaration; the company and the user name are bound.
            const QVariant right =
                conn_->scalar(QStringLiteral("SELECT %1 FROM Kavon_adari WHERE company = ? AND name = ?").arg(decl_.right_column),
                              {actor_.company, actor_.user_name.trimmed()});
            may_see = right.isValid() && !right.isNull() && right.toInt() != 0;
        } catch (const db_error& e) {
            report_db_error(e);
            may_see = false;
        }
    }

    if (pages_)
        show_pages_of(*pages_, *conn_, actor_, k, item_.sanad);
    if (files_)
        files_->set_owner(conn_, {actor_.company, k.code_in(QStringLiteral("data_public")).toInt(), item_.sanad, {}, {}});

    try {
        // Comes before the load hook, so the hook finds the boxes filled and row_ set, and what it
        // writes is not overwritten.
        fill_fields();
    } catch (const db_error& e) {
        report_db_error(e);
    }
    if (decl_.load) {
        try {
            decl_.load(*this);
        } catch (const db_error& e) {
            report_db_error(e);
        }
    }

    for (size_t i = 0; i < decl_.histories.size(); ++i) {
        const item_history& h = decl_.histories[i];
        // The notice and the grid exclude each other: a withheld history shows its notice and
        // keeps a null grid, which history() returns and apply_layouts() skips.
        withheld_[i]->setVisible(!may_see);
        history_shown_[i] = may_see;
        if (!may_see)
            continue;   // not even read
        referral_lines_grid* grid =
            history_grid(*conn_, actor_, k, h.line_table, {h.sent_caption, h.note_caption, h.dates_only}, item_.sanad);
        grid->setObjectName(QStringLiteral("SSDBGrid%1").arg(i + 2));
        auto* box = qobject_cast<QVBoxLayout*>(withheld_[i]->parentWidget()->layout());
        box->insertWidget(0, grid, 1);
        histories_[i] = grid;
    }
}

void item_view::apply_layouts(const QString& folder)
{
    // The read flag comes from the declaration for the re-referral grid; the history grids use the
    // default, true.
    const auto apply = [&folder](QTableView* grid, const QString& file, bool read = true) {
        apply_layout_file(grid, folder, file, read);
    };
    if (rerefer_)
        apply(rerefer_->grid(), decl_.rerefer_layout, decl_.rerefer_layout_read);
    for (size_t i = 0; i < decl_.histories.size(); ++i)
        if (auto* grid = qobject_cast<referral_lines_grid*>(histories_[i]))
            apply(grid->grid(), decl_.histories[i].layout_file);
}

QWidget* item_view::history(int index) const
{
    return index >= 0 && index < int(histories_.size()) ? histories_[size_t(index)] : nullptr;
}

bool item_view::history_shown(int index) const
{
    return index >= 0 && index < int(history_shown_.size()) && history_shown_[size_t(index)];
}

// Gives the notice only while its history is withheld. For a history that is shown the result is
// null although the widget exists, and an index out of range also gives null.
QWidget* item_view::withheld_notice(int index) const
{
    if (index < 0 || index >= int(withheld_.size()) || history_shown(index))
        return nullptr;
    return withheld_[size_t(index)];
}

// --- quick answers, own voice and note -------------------------------------

void item_view::quick_answer(QCheckBox* box, bool ticked)
{
    // Example: roat_ is ticked and its phrase is the answer; the user ticks bayan_. Unticking
    // roat_ calls this method again, which clears the text because it still equals that phrase,
    // and then the phrase of bayan_ goes into the empty box. Text the user typed is neither
    // replaced by a tick nor cleared by an untick, unless it equals the phrase exactly.
    const QString phrase = box->text();
    if (ticked) {
        QCheckBox* other = box == bayan_ ? roat_ : bayan_;
        if (other && other->isChecked())
            other->setChecked(false);   // runs this rule for the other box first
        if (answer_->toPlainText().isEmpty())
            answer_->setPlainText(phrase);
    } else if (answer_->toPlainText() == phrase) {
        answer_->clear();
    }
}

namespace {

// Returns empty bytes, without a query, when the kind has no code for the store or the store is
// not registered. A missing row gives empty bytes too, so callers see one result for "nothing
// stored".
QByteArray own_media(connection& conn, short company, const document_kind& kind, const QString& store, qint64 number)
{
    const QString code = kind.code_in(store);
    const kind_store* s = document_kinds::registry().store(store);
    if (code.isEmpty() || !s)
        return {};
    return conn.scalar(QStringLiteral("SELECT data FROM %1 WHERE company = ? AND no_sanad = ? AND sanad = ? AND no = 1 "
                                      "AND radif = 0")
                           .arg(s->table),
                       {company, code.toInt(), number})
        .toByteArray();
}

} // namespace

QByteArray item_view::own_voice() const
{
    return own_media(*conn_, actor_.company, kind(), QStringLiteral("Data_wav"), item_.sanad);
}

QByteArray item_view::own_note() const
{
    return own_media(*conn_, actor_.company, kind(), QStringLiteral("Data_sign"), item_.sanad);
}

namespace {

// Reads the document's own voice or note and hands its bytes on; without
// any, the notice.
void with_own_media(const std::function<QByteArray()>& read, const QString& none,
                    const std::function<void(const QByteArray&)>& use)
{
    // A failed read is reported and ends here, so the user is not told that nothing was stored
    // when the read itself went wrong.
    QByteArray bytes;
    try {
        bytes = read();
    } catch (const db_error& e) {
        report_db_error(e);
        return;
    }
    if (bytes.isEmpty())
        show_notice(none);
    else
        use(bytes);
}

} // namespace

void item_view::play_own_voice()
{
    with_own_media([this] { return own_voice(); }, no_own_voice,
                   [this](const QByteArray& bytes) { referral_lines_grid::play_voice_bytes(bytes, this); });
}

void item_view::show_own_note()
{
    with_own_media([this] { return own_note(); }, no_own_note, [this](const QByteArray& bytes) { kit::show_note(bytes, this); });
}

// --- answering ---------------------------------------------------------------

QString item_view::line_refusal() const
{
    if (!rerefer_)
        return {};
    // Rows are counted as the grid shows them; a row left wholly blank is
    // passed by.
    const std::vector<QStringList> rows = rerefer_->grid()->rows();
    for (size_t r = 0; r < rows.size(); ++r) {
        // A blank row is passed by but still counted. With a full row, a blank one and then one
        // without a recipient, the message names row 3, as the user sees it.
        if (rows[r].join(QString()).trimmed().isEmpty())
            continue;
        if (rows[r].at(referral_lines_grid::recipient).trimmed().isEmpty()) {
            // Makes the faulty cell current, so the setFocus() in store_answer() puts the user
            // right on it.
            rerefer_->grid()->setCurrentCell(int(r), referral_lines_grid::recipient);
            return referral_texts::line_error + QString::number(r + 1) + QLatin1Char('\r')
                + referral_texts::recipient_missing;
        }
    }
    return {};
}

bool item_view::store_answer()
{
    // Returns true only after the view was accepted; after every false it stays open with its
    // contents, so the user can correct and try again.
    if (!update_->isEnabled())
        return false;
    // The hook replaces everything below, the question and the checks included. It answers for
    // storing; this method only drops the media and closes the view when the hook returns true.
    if (decl_.answer_instead) {
        if (!decl_.answer_instead(*this))
            return false;
        media_->discard();
        accept();
        return true;
    }
    if (msg_yesno(answer_question, this) != 1)
        return false;
    if (answer_->toPlainText().isEmpty()) {
        msg_box(referral_service::blank_refusal(&kind(), decl_.line_table), this);
        answer_->setFocus();
        return false;
    }
    const std::vector<referral_line> lines = rerefer_ ? rerefer_->new_lines() : std::vector<referral_line>{};
    if (rerefer_) {
        // check() gives null in a view without this box, and then the rule does not apply. A
        // ticked box is refused only together with re-referral lines; either one alone passes.
        const QCheckBox* void_mark = check(QStringLiteral("mbatel"));
        if (void_mark && void_mark->isChecked() && !lines.empty()) {
            msg_box(referral_texts::void_rerefer, this);
            return false;
        }
    }
    // The view's own refusal, said; before or after the lines' check.
    const auto refused_by_view = [this] {
        // Returns true when the view refused, with the message already shown; an empty text from
        // the hook means no objection.
        if (!decl_.refuse)
            return false;
        const QString refusal = decl_.refuse(*this);
        if (!refusal.isEmpty())
            msg_box(refusal, this);
        return !refusal.isEmpty();
    };
    // Exactly one of the two calls can run, depending on the flag. It decides which message comes
    // first when both the view and the lines have something to refuse.
    if (decl_.refuse_before_lines && refused_by_view())
        return false;
    if (rerefer_) {
        if (const QString refusal = line_refusal(); !refusal.isEmpty()) {
            msg_box(refusal, this);
            rerefer_->grid()->setFocus();
            return false;
        }
    }
    if (!decl_.refuse_before_lines && refused_by_view())
        return false;
    answer_request request;
    request.serial = item_.serial;
    request.document = item_.sanad;   // the item as shown: refused if moved meanwhile
    request.answer = answer_->toPlainText();
    request.re_referrals = lines;
    // With nothing recorded the request's voice is left as it was constructed; the note below is
    // treated the same way.
    if (!media_->voice().isEmpty())
        request.voice = media_->voice();
    if (!media_->note().isEmpty())
        request.note = media_->note();
    // Runs last, so the hook gets a request that already holds the answer, the lines and the
    // media.
    if (decl_.prepare)
        decl_.prepare(*this, request);
    referral_outcome out;
    try {
        out = referral_service(*conn_, actor_).answer(request);
    } catch (const db_error& e) {
        // Rolled back: the view stays open with everything typed, recorded and drawn.
        report_db_error(e);
        return false;
    }
    // A refusal by the service is not an error: its message is shown, and the view keeps the text,
    // the lines and the media.
    if (!out.done) {
        msg_box(out.refusal, this);
        return false;
    }
    // Dropped only now that the answer is stored; any earlier, a failure would cost the user the
    // recording and the note.
    media_->discard();
    accept();
    return true;
}

// --- window behaviour --------------------------------------------------------

bool item_view::event(QEvent* event)
{
    // build() asks for 900 by 680, which a small screen may not hold, so the place is checked at
    // each show.
    if (event->type() == QEvent::Show)
        keep_on_screen(*this);
    if (event->type() == QEvent::WindowActivate && decl_.activation_look) {
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(228, 238, 211));
        setPalette(p);
        setAutoFillBackground(true);
        // The re-referral lines in black on rows of 300 twips.
        if (rerefer_) {
            QPalette lines = rerefer_->grid()->palette();
            lines.setColor(QPalette::Text, Qt::black);
            rerefer_->grid()->setPalette(lines);
            // 300 twips at 1440 to the inch and 96 pixels to the inch make 20 pixels.
            rerefer_->grid()->verticalHeader()->setDefaultSectionSize(20);
        }
    }
    return QDialog::event(event);
}

void item_view::keyPressEvent(QKeyEvent* event)
{
    // QDialog itself turns Esc into reject(). Swallowing the key here keeps the view open, which
    // the application-wide exemption set in the constructor does not cover.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Closing the window by its frame ends here too, since QDialog's close event calls reject(). The
// recorded voice and the drawn note are dropped without a question.
void item_view::reject()
{
    media_->discard();
    QDialog::reject();
}

namespace {

kit::declared_forms<item_view_decl>& declared_views()
{
    // Made on first use, so views can be added during static initialisation of other files,
    // whatever their order.
    static kit::declared_forms<item_view_decl> views;
    return views;
}

} // namespace

void add_item_views(std::vector<item_view_decl> decls)
{
    for (item_view_decl& d : decls)
        declared_views().add(std::move(d), [](const item_view_decl& held, const form_args& a) -> QWidget* {
            // The view is built from the declaration held by the registry and the current login.
            // An argument that holds no captured_item yields a default-constructed one.
            return new item_view(held, current_login(), a.value(captured_item_arg).value<captured_item>());
        });
}

const item_view_decl* item_view_decl_of(const QString& form)
{
    return declared_views().of(form);
}

QStringList item_view_forms()
{
    QStringList out;
    for (const item_view_decl& d : declared_views().all())
        out << d.form;
    return out;
}

} // namespace kavon::documents
