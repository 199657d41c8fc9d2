/*
 * Shows one document's referral lines in a grid and sends the new ones. The stored lines come
 * first, row for row as in stored_, locked and with buttons for the answer's voice and note; every
 * row after them is a new line typed or picked by the user. Loading a document rebuilds the rows,
 * and sending hands stored and new lines together to referral_service, then loads again so that
 * the sent ones come back locked. The mode decides which columns show and whether recipient and
 * action lists are read. Database errors are reported here and do not leave the widget.
 */
#include "documents/referral/referral_lines_grid.h"

#include <algorithm>

#include "kit/media/voice.h"

#include <QBuffer>
#include <QDialog>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "database/db_error.h"
#include "kit/grid/grid_fit.h"
#include "masterdata/lists/base_list_reader.h"
#include "documents/posts/recipient_picker.h"
#include "documents/posts/recipient_rule.h"
#include "documents/widgets/choice_grid.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::documents {

namespace {

const QString no_voice = QStringLiteral(" صدايي ذخيره نشده است ");
const QString no_note = QStringLiteral(" فايل يادداشت ذخيره نشده است ");

// The grid's columns in order; the copy lines call the time sent "تاريخ ارسال".
std::vector<choice_grid::column> columns_of(bool copies, bool approvals)
{
    // With approvals the last column is not_approved; without them the vector and the grid stop at
    // column_count, so whatever touches the two approval columns must test for approvals first.
    std::vector<choice_grid::column> c(approvals ? referral_lines_grid::not_approved + 1 : referral_lines_grid::column_count);
    // For columns the user only reads: a caption and the read-only mark, all else left at its
    // default.
    const auto shown = [&](int i, const QString& caption) {
        c[size_t(i)].caption = caption;
        c[size_t(i)].read_only = true;
    };
    shown(referral_lines_grid::sender, QStringLiteral("فرستنده"));
    shown(referral_lines_grid::sent_at, copies ? QStringLiteral("تاريخ ارسال") : QStringLiteral("تاريخ ارجاع"));
    c[referral_lines_grid::priority] = {QStringLiteral("الويت"), 10, true, false, referral_lines_grid::priorities(), {}, {}};
    // Cells keep to what the line tables hold.
    c[referral_lines_grid::recipient] = {QStringLiteral("گيرنده"), 40, true, false, {}, {},
                                         {QStringLiteral("نام گيرنده"), QStringLiteral("شخص جايگزين")}};
    c[referral_lines_grid::action] = {QStringLiteral("اقدام"), 50, false, false, {}, {}, {}};
    shown(referral_lines_grid::answer, QStringLiteral("پاسخ گيرنده"));
    shown(referral_lines_grid::answered_at, QStringLiteral("تاريخ پاسخ"));
    shown(referral_lines_grid::voice, QStringLiteral("صوت پاسخ"));
    shown(referral_lines_grid::status, QStringLiteral("وضعيت"));
    // This column, the three old values and the two dates further down are hidden by the
    // constructor, and no mode shows them again; their captions are not seen on screen.
    shown(referral_lines_grid::inbox, QStringLiteral("inbox"));
    shown(referral_lines_grid::recipient_old, QStringLiteral("arja_old"));
    shown(referral_lines_grid::action_old, QStringLiteral("aghdam_old"));
    shown(referral_lines_grid::priority_old, QStringLiteral("olaviat_old"));
    shown(referral_lines_grid::answered_by, QStringLiteral("نام پاسخ دهنده"));
    shown(referral_lines_grid::referral_date, QStringLiteral("arja_date"));
    shown(referral_lines_grid::answer_date, QStringLiteral("return_date"));
    shown(referral_lines_grid::note, QStringLiteral("يادداشت پاسخ"));
    if (approvals) {
        shown(referral_lines_grid::approved, QStringLiteral("تاييد"));
        shown(referral_lines_grid::not_approved, QStringLiteral("عدم تاييد"));
    }
    return c;
}

} // namespace

// The word put in the voice and note cells of a line that has one stored. It is a function-local
// static so that a reference to it stays valid after the call.
const QString& referral_lines_grid::stored_mark()
{
    static const QString mark = QStringLiteral("دارد");
    return mark;
}

QStringList referral_lines_grid::priorities()
{
    return {referral_texts::normal, referral_texts::urgent};
}

// Builds the grid, its lists and the button row. set_mode comes last because it works on both the
// grid and the pick button.
referral_lines_grid::referral_lines_grid(connection& conn, referral_actor actor, const document_kind& kind,
                                         QString line_table, QWidget* parent, mode m, bool approvals)
    : QWidget(parent), conn_(conn), actor_(std::move(actor)), kind_(kind), line_table_(std::move(line_table)),
      lists_(std::make_unique<masterdata::base_lists>()), approvals_(approvals)
{
    setObjectName(QStringLiteral("referral_lines"));
    setLayoutDirection(Qt::RightToLeft);
    // An empty table name stands for the kind's first lines. A kind without any, or a name it does
    // not know, leaves this null, and the captions are then those of referral lines, not copies.
    const referral_lines* lines = line_table_.isEmpty() ? (kind_.lines.empty() ? nullptr : &kind_.lines.front())
                                                        : kind_.lines_named(line_table_);
    grid_ = new choice_grid(QStringLiteral("SSDBGrid_arja"), columns_of(lines && lines->name == QLatin1String("copy"), approvals_),
                            this);
    for (const column hidden : {inbox, recipient_old, action_old, priority_old, referral_date, answer_date})
        grid_->setColumnHidden(hidden, true);
    const std::pair<column, int> widths[] = {{sender, 90},  {sent_at, 115}, {priority, 45},     {recipient, 110},
                                             {action, 130}, {answer, 170},  {answered_at, 115}, {voice, 65},
                                             {status, 70},  {answered_by, 95}};
    for (const auto& [c, w] : widths)
        grid_->setColumnWidth(c, w);
    // The answer takes what the other columns leave, down to its caption's
    // width: the grid's columns end at its left edge, the last one whole.
    kit::fill_width_with(grid_, answer, grid_->horizontalHeader()->sectionSizeHint(answer));
    // It scrolls sideways only by what its columns overrun (its hidden
    // columns do not count).
    grid_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The parameter is tested here, not mode_, which set_mode assigns only at the end of the
    // constructor.
    if (m != mode::history)
        fill_lists();
    // A recipient's or an action's list is read as its cell opens: a post
    // made while the screen is open is offered at once.
    grid_->set_before_edit([this](int c) {
        // mode_ is read when the cell opens, so a later set_mode counts here without setting the
        // hook again.
        if (mode_ != mode::history && (c == recipient || c == action))
            fill_lists();
    });
    // A sent line stays: it is answered or deleted from the cartable.
    grid_->set_removable([this](int row) { return stored_at(row) == nullptr; });

    pick_ = new QPushButton(QStringLiteral("ليست گيرنده ها"), this);
    pick_->setObjectName(QStringLiteral("L_carbar"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(pick_);
    buttons->addStretch();
    buttons_ = buttons;
    // Room for a few referrals whatever else shares the page.
    keep_rows_in_view(grid_, 3);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);

    // Runs at each click, after the lists have been read again; the names it returns are still
    // checked against selectable_ in add_recipients.
    picker_ = [this] { return recipient_picker::pick(conn_, actor_.company, actor_.user_name, this); };
    connect(pick_, &QPushButton::clicked, this, [this] {
        // The picker shows the posts as they are now; the grid's own list is
        // read again too, so a post added meanwhile is taken, and one the
        // rule no longer allows is refused aloud.
        fill_lists();
        add_recipients(picker_());
    });
    connect(grid_, &choice_grid::rows_changed, this, &referral_lines_grid::lines_changed);
    set_mode(m);
}

referral_lines_grid::~referral_lines_grid() = default;

// Puts the button right after the pick button, which holds position 0. Adding A and then B
// therefore gives pick, B, A, and the stretch stays at the end. The grid becomes the button's
// parent and so its owner.
void referral_lines_grid::add_button(QPushButton* button)
{
    button->setParent(this);
    buttons_->insertWidget(1, button);
}

void referral_lines_grid::fill_lists()
{
    fill_recipients();
    fill_actions();
}

// Reads the posts this user may refer to. selectable_ and the substitutes are filled in step,
// since the two lists are shown side by side, entry for entry. When the read fails selectable_ is
// left empty, and add_recipients refuses every name until a later read succeeds.
void referral_lines_grid::fill_recipients()
{
    QStringList substitutes;
    selectable_.clear();
    // Lowered before the read, so a failing database is reported once here and not asked again by
    // the next add_recipients; the other readers ask regardless of this flag.
    recipients_due_ = false;
    try {
        // A text set by set_recipient_kind_text wins even when it is empty; only one never set
        // falls back to the kind's own.
        const QString kind_text = recipient_kind_text_ ? *recipient_kind_text_ : kind_.post_text;
        for (const recipient_post& p : selectable_recipients(conn_, actor_.company, actor_.user_name, kind_text)) {
            selectable_ << p.name;
            substitutes << p.person_add.trimmed();
        }
    } catch (const db_error& e) {
        report_db_error(e);
    }
    grid_->set_choices(recipient, selectable_, substitutes);
}

// A failed read leaves the action column with an empty list, not with the choices of before.
void referral_lines_grid::fill_actions()
{
    QStringList actions;
    try {
        actions = lists_->use(conn_, masterdata::list_store::list_desc, 5, actor_.company)->names();
    } catch (const db_error& e) {
        report_db_error(e);
    }
    grid_->set_choices(action, actions);
}

// Shows the lines of the given document. The order matters: typed rows are saved while stored_
// still tells where they begin, then stored_ is replaced and sorted, then the rows are built from
// it.
void referral_lines_grid::load(qint64 number)
{
    // The new lines typed, kept when asked: every row after the stored ones.
    std::vector<QStringList> typed;
    // The wish to keep typed rows holds for one load only; the exchange clears it, so the next
    // document does not inherit them.
    if (std::exchange(keep_new_, false)) {
        const std::vector<QStringList> shown = grid_->rows();
        // With 3 stored lines and 6 rows shown, rows 3 to 5 are the new ones; if row 5 is the
        // blank one, rows 3 and 4 are kept.
        for (size_t r = stored_.size(); r < shown.size(); ++r)
            if (!shown[r].join(QString()).trimmed().isEmpty())
                typed.push_back(shown[r]);
    }
    number_ = number;
    // Emptied before the read, so a failed one shows no stored lines instead of those of the
    // previous document under the new number.
    stored_.clear();
    try {
        stored_ = referral_service(conn_, actor_).stored_lines(kind_, line_table_, number);
    } catch (const db_error& e) {
        report_db_error(e);
    }
    // A referral time is "yyyy/mm/dd  hh:mm:ss ": its text sorts as time does.
    if (time_order_)
        std::stable_sort(stored_.begin(), stored_.end(),
                         [](const stored_line& a, const stored_line& b) { return a.sent_at < b.sent_at; });
    // The action list may have changed since the screen opened; a history
    // offers no lists. The posts are read when a recipient is next typed,
    // picked or added (each of those reads them anyway), not at every
    // document shown.
    if (mode_ != mode::history) {
        fill_actions();
        // Makes add_recipients read the posts before it checks a name, as the list at hand may
        // date from an earlier document.
        recipients_due_ = true;
    }
    const auto mark = [](bool stored) { return stored ? stored_mark() : QString(); };
    std::vector<QStringList> rows;
    // From here on stored_ must keep its order: row r of the grid is stored_[r] for the locks, the
    // buttons and stored_at. Sorting it after this loop would play another line's voice.
    for (const stored_line& l : stored_) {
        QStringList cells;
        // Sized by the grid's own count, so the approval columns get their empty cells when they
        // are there.
        for (int c = 0; c < grid_->columnCount(); ++c)
            cells << QString();
        cells[sender] = l.line.sender;
        // With dates_only_ set, this column and the answer's show the plain date in place of the
        // full time.
        cells[sent_at] = dates_only_ ? l.line.date : l.sent_at;
        cells[priority] = l.line.priority;
        cells[recipient] = l.line.recipient;
        cells[action] = l.line.action;
        cells[answer] = l.answer;
        cells[answered_at] = dates_only_ ? l.return_date : l.answered_at;
        cells[voice] = mark(l.has_voice);
        cells[status] = l.status;
        cells[inbox] = QString::number(l.inbox);
        // The old columns repeat the values as loaded, so at this point each equals its visible
        // counterpart.
        cells[recipient_old] = l.line.recipient;
        cells[action_old] = l.line.action;
        cells[priority_old] = l.line.priority;
        cells[answered_by] = l.answered_by;
        cells[referral_date] = l.line.date;
        cells[answer_date] = l.return_date;
        cells[note] = mark(l.has_note);
        rows.push_back(cells);
    }
    // Typed rows go after the stored ones, where new_lines looks for them.
    for (QStringList& cells : typed)
        rows.push_back(std::move(cells));
    grid_->set_rows(rows);
    for (int r = 0; r < int(stored_.size()); ++r) {
        // An unanswered line has neither tick.
        const std::optional<bool> ok = stored_[size_t(r)].approved;
        // Approved true ticks only the first column, false only the second, since each tick asks
        // whether the value equals "this is the approved column". The cells exist only after
        // set_rows, so this cannot move above it.
        if (approvals_)
            for (const column c : {approved, not_approved})
                if (QTableWidgetItem* cell = grid_->item(r, c))
                    cell->setCheckState(ok && *ok == (c == approved) ? Qt::Checked : Qt::Unchecked);
        // Nothing of a sent line is typed again, its priority least of all.
        grid_->lock_row(r);
        // Only stored lines get buttons; a new line has no answer to play or show yet.
        add_cell_button(r, voice);
        add_cell_button(r, note);
    }
    // A history takes no new line: the row kept blank for one stays hidden.
    if (mode_ == mode::history)
        for (int r = int(stored_.size()); r < grid_->rowCount(); ++r)
            grid_->setRowHidden(r, true);
}

// Applies a mode to columns, caption and pick button. It does not touch the rows: hiding the blank
// one in a history is done by load.
void referral_lines_grid::set_mode(mode m)
{
    mode_ = m;
    const bool history = m == mode::history;
    const bool fresh = m == mode::new_only;
    pick_->setVisible(!history);
    if (history)
        grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // These two show only in the mode that is neither a history nor for new lines alone.
    for (const column c : {status, answered_by})
        grid_->setColumnHidden(c, history || fresh);
    for (const column c : {sender, sent_at, answer, answered_at, voice, note})
        grid_->setColumnHidden(c, fresh);
    // A business document's history names who answered; its lines show no
    // priority or action, its answers carry no voice or note.
    if (approvals_ && history) {
        // Must follow the general rules above, which have just hidden answered_by for every
        // history.
        grid_->setColumnHidden(answered_by, false);
        for (const column c : {priority, action, voice, note})
            grid_->setColumnHidden(c, true);
    }
    if (auto* head = grid_->horizontalHeaderItem(recipient))
        head->setText(fresh ? QStringLiteral("ارجاع مجدد - گيرنده") : QStringLiteral("گيرنده"));
    // New lines alone read recipient, priority, action.
    QHeaderView* header = grid_->horizontalHeader();
    // The swap is made only when the present order differs from the wanted one, so setting the
    // same mode twice does not undo it. Only the visual order changes; the column numbers used
    // throughout stay as they are.
    const bool recipient_first = header->visualIndex(recipient) < header->visualIndex(priority);
    if (fresh != recipient_first)
        header->swapSections(header->visualIndex(recipient), header->visualIndex(priority));
}

// Compares with the text in force, given or the kind's own, before replacing it, so passing the
// same text again costs no read. In a history the text is only remembered.
void referral_lines_grid::set_recipient_kind_text(const QString& text)
{
    const bool same = text == (recipient_kind_text_ ? *recipient_kind_text_ : kind_.post_text);
    recipient_kind_text_ = text;
    if (!same && mode_ != mode::history)
        fill_lists();
}

// Null for a new line and for row -1, which makes it the test for "already sent" as well. The
// pointer goes into stored_ and is dead after the next load.
const stored_line* referral_lines_grid::stored_at(int row) const
{
    return row >= 0 && row < int(stored_.size()) ? &stored_[size_t(row)] : nullptr;
}

// Reads the rows after the stored ones. Only a wholly blank row is skipped: one with just an
// action comes back with an empty recipient. Numbers and sender are not filled in here.
std::vector<referral_line> referral_lines_grid::new_lines() const
{
    std::vector<referral_line> out;
    const std::vector<QStringList> rows = grid_->rows();
    for (size_t r = stored_.size(); r < rows.size(); ++r) {
        const QStringList& cells = rows[r];
        if (cells.join(QString()).trimmed().isEmpty())
            continue;
        referral_line l;
        l.recipient = cells.at(recipient).trimmed();
        l.action = cells.at(action).trimmed();
        l.priority = cells.at(priority).trimmed();
        out.push_back(l);
    }
    return out;
}

// Returns an empty text both on success and when there was nothing to send, otherwise the refusal
// or error message. Without success there is no load, so the typed rows stay in the grid for
// another try.
QString referral_lines_grid::send(const QString& subject)
{
    std::vector<referral_line> lines = new_lines();
    if (lines.empty())
        return {};
    // Stored lines go along with their numbers so the service never sends
    // them again and numbers the new ones after the largest.
    std::vector<referral_line> all;
    for (const stored_line& s : stored_)
        all.push_back(s.line);
    // The new lines go last, after the stored ones in their shown order.
    all.insert(all.end(), lines.begin(), lines.end());
    referral_outcome out;
    // Cleared before the attempt, so that a database error is not taken for a stale document; only
    // a refusal can set it.
    stale_ = false;
    try {
        refer_request request{&kind_, line_table_, number_, subject, all};
        request.document_register = document_register_;
        request.loaded_document = loaded_document_;
        request.check_locked = send_check_;
        out = referral_service(conn_, actor_).refer(request);
    } catch (const db_error& e) {
        report_db_error(e);
        return e.what();
    }
    if (!out.done) {
        stale_ = out.stale;
        return out.refusal;
    }
    // Reads the lines back with their numbers and times, which turns the rows just sent into
    // locked ones.
    load(number_);
    return {};
}

// Kept for send, which passes both on with its request. load does not change them, so showing
// another document calls for setting them again.
void referral_lines_grid::set_loaded_document(std::shared_ptr<const store::register_decl> reg,
                                              store::declared_record loaded)
{
    document_register_ = std::move(reg);
    loaded_document_ = std::move(loaded);
}

// Adds a row for each name that may be chosen and collects the others into a single message; one
// refused name does not hold back the rest. Names are compared trimmed and in full. A name given
// twice gets two rows.
void referral_lines_grid::add_recipients(const QStringList& names)
{
    if (recipients_due_)
        fill_recipients();
    QStringList refused;
    for (const QString& n : names) {
        const QString name = n.trimmed();
        if (name.isEmpty())
            continue;
        if (!selectable_.contains(name)) {
            refused << name;
            continue;
        }
        QStringList cells;
        for (int c = 0; c < column_count; ++c)
            cells << QString();
        cells[recipient] = name;
        cells[action] = referral_texts::default_action;
        // An item view's re-referral leaves the priority blank (stored as "عادي").
        cells[priority] = mode_ == mode::new_only ? QString() : referral_texts::normal;
        grid_->append_row(cells);
    }
    if (!refused.isEmpty() && !quiet_refusals_)
        msg_box(refused.join(QStringLiteral("، ")) + QLatin1Char('\r') + referral_texts::recipient_invalid, this);
}

// Used for the voice and the note column alike. The table owns the widget once it is set as the
// cell's, and the button goes with it.
void referral_lines_grid::add_cell_button(int row, int column)
{
    // The cell keeps its text; a small button stands at its far end.
    auto* cell = new QWidget;
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 2, 0);
    auto* button = new QToolButton(cell);
    button->setText(QStringLiteral("..."));
    button->setObjectName(column == voice ? QStringLiteral("sound") : QStringLiteral("sign"));
    button->setToolTip(column == voice ? QStringLiteral("پخش صداي پاسخ") : QStringLiteral("نمايش يادداشت پاسخ"));
    layout->addStretch(1);
    layout->addWidget(button);
    grid_->setCellWidget(row, column, cell);
    // The row is captured by number. That holds because stored lines lead the grid and are not
    // removable, so rows added or removed below do not shift them.
    connect(button, &QToolButton::clicked, this, [this, row, column] {
        grid_->setCurrentCell(row, column);
        column == voice ? play_voice(row) : show_note(row);
    });
}

// Null where the cell has no button, as on a new line.
QToolButton* referral_lines_grid::voice_button(int row) const
{
    QWidget* cell = grid_->cellWidget(row, voice);
    return cell ? cell->findChild<QToolButton*>() : nullptr;
}

QToolButton* referral_lines_grid::note_button(int row) const
{
    QWidget* cell = grid_->cellWidget(row, note);
    return cell ? cell->findChild<QToolButton*>() : nullptr;
}

// Fetches the sound at the click, by document and line number, so load need not carry the bytes of
// every answer. A line without a recording gives a notice.
void referral_lines_grid::play_voice(int row)
{
    const stored_line* s = stored_at(row);
    if (!s)
        return;
    QByteArray bytes;
    try {
        bytes = referral_service(conn_, actor_).line_media(kind_, line_table_, QStringLiteral("Data_wav"), number_, s->line.radif);
    } catch (const db_error& e) {
        report_db_error(e);
        return;
    }
    if (bytes.isEmpty()) {
        show_notice(no_voice);
        return;
    }
    play_voice_bytes(bytes, this);
}

void referral_lines_grid::play_voice_bytes(const QByteArray& bytes, QObject* owner)
{
    // Played from the bytes themselves: no file is written.
    if (!kit::play_wav_bytes(bytes, owner))
        show_notice(QStringLiteral(" امكان پخش صدا وجود ندارد "));
}

void referral_lines_grid::show_note(int row)
{
    const stored_line* s = stored_at(row);
    if (!s)
        return;
    QByteArray bytes;
    try {
        bytes = referral_service(conn_, actor_).line_media(kind_, line_table_, QStringLiteral("Data_sign"), number_, s->line.radif);
    } catch (const db_error& e) {
        report_db_error(e);
        return;
    }
    // Empty bytes and bytes that are no image both give a null image, so this one test covers a
    // missing note and an unreadable one.
    const QImage image = QImage::fromData(bytes);
    if (image.isNull()) {
        show_notice(no_note_text_.isEmpty() ? no_note : no_note_text_);
        return;
    }
    QDialog view(this);
    view.setObjectName(QStringLiteral("note_view"));
    view.setWindowTitle(QStringLiteral("يادداشت"));
    auto* area = new QScrollArea(&view);
    auto* label = new QLabel;
    label->setPixmap(QPixmap::fromImage(image));
    area->setWidget(label);
    auto* layout = new QVBoxLayout(&view);
    layout->addWidget(area);
    // The window leaves 40 pixels round the image up to a limit: 400 by 300 opens at 440 by 340,
    // while 1200 by 900 opens at 900 by 700 and scrolls.
    view.resize(std::min(image.width() + 40, 900), std::min(image.height() + 40, 700));
    view.exec();
}

} // namespace kavon::documents
