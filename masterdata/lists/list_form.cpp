/*
 * Builds and runs the window of one list: a grid over a list_editor, the cell editors that fit the
 * list, and its buttons. Typed text goes from a delegate through list_editor_model into the
 * editor's rows, and a change the model announces renews the blank last row. load() and
 * run_extra() change the editor directly and then reset the model. save() writes the rows and
 * closes the window unless the list stays open; closing a contract list hands its names to a
 * receiver shared by the list forms. open_list_from() tests an opener's right before opening a
 * form.
 */
#include "masterdata/lists/list_form.h"

#include <QApplication>
#include <algorithm>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include "access/user_rights.h"
#include "database/db_error.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "masterdata/lists/base_tree_form.h"
#include "masterdata/lists/list_definitions.h"
#include "masterdata/lists/list_editor.h"
#include "masterdata/lists/list_editor_model.h"
#include "masterdata/lists/list_source.h"
#include "services/login_state.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::masterdata {

namespace {

// One receiver serves all list forms; it is made at the first call, and set_names_receiver()
// replaces it. While it is empty, closeEvent() hands nothing over.
list_form::names_receiver& receiver()
{
    static list_form::names_receiver r;
    return r;
}

// Return or Enter pressed in a cell's editor.
bool is_enter(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Commits the editor's cell and goes on to the next one, as Tab does.
void move_on(QStyledItemDelegate* delegate, QObject* editor)
{
    auto* widget = static_cast<QWidget*>(editor);
    // The order matters: commitData reads the text out of the editor, and closeEditor then
    // releases it and opens the next cell.
    emit delegate->commitData(widget);
    emit delegate->closeEditor(widget, QAbstractItemDelegate::EditNextItem);
}

// A cell of the grid: its editor takes at most the list's number of
// characters (an item code at most the width read at load, and digits only
// while there is a width). Enter commits the cell and goes on to the next
// one as Tab does in the item class editors and the lists whose Enter
// moves; elsewhere it is dropped.
class cell_delegate : public QStyledItemDelegate {
public:
    cell_delegate(int max_length, bool digits, bool enter_as_tab, QObject* parent)
        : QStyledItemDelegate(parent), max_length_(max_length), digits_(digits), enter_as_tab_(enter_as_tab)
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            if (max_length_ > 0)
                line->setMaxLength(max_length_);
            // At width 5 the pattern is [0-9]{0,5}: an empty code passes, and of the digits only
            // the ASCII ones do. The line edit owns the validator.
            if (digits_)
                line->setValidator(new QRegularExpressionValidator(
                    QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(max_length_)), line));
        }
        return editor;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (is_enter(event)) {
            // Enter is consumed in both cases; passed on, the base class would commit and close
            // the editor.
            if (enter_as_tab_)
                move_on(this, object);
            return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    int max_length_;
    bool digits_;
    bool enter_as_tab_;
};

// A name column offering names in an editable drop-down: the actioners'
// list its company's final personnel, a list kept by its source the
// source's entries for the text in the cell (a page of a long register,
// read as the drop-down opens). A picked name may be edited afterwards.
class names_delegate : public QStyledItemDelegate {
public:
    using names_for = std::function<QStringList(const QString& typed)>;
    using entries_for = std::function<std::vector<list_entry>(const QString& typed)>;
    // Each constructor fills one of names_ and entries_, and createEditor() branches on whether
    // entries_ is set.
    names_delegate(names_for names, int max_length, bool enter_moves, QObject* parent)
        : QStyledItemDelegate(parent), names_(std::move(names)), max_length_(max_length), enter_moves_(enter_moves)
    {
    }
    // The drop-down shows the entries' name, code and kind under `captions`.
    names_delegate(entries_for entries, QStringList captions, int max_length, bool enter_moves, QObject* parent)
        : QStyledItemDelegate(parent), entries_(std::move(entries)), captions_(std::move(captions)),
          max_length_(max_length), enter_moves_(enter_moves)
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("SSDBDropDown1"));
        box->setEditable(true);
        // Without this, Enter on a typed text would add it to the drop-down's rows.
        box->setInsertPolicy(QComboBox::NoInsert);
        if (entries_) {
            auto* rows = new QStandardItemModel(0, int(captions_.size()), box);
            rows->setHorizontalHeaderLabels(captions_);
            // A blank first row lets the user pick an empty name.
            rows->appendRow(new QStandardItem);
            for (const list_entry& e : entries_(index.data(Qt::EditRole).toString()))
                rows->appendRow({new QStandardItem(e.name.trimmed()), new QStandardItem(e.code.trimmed()),
                                 new QStandardItem(e.kind.trimmed())});
            auto* view = new QTreeView(box);
            view->setRootIsDecorated(false);
            view->header()->setStretchLastSection(false);
            view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
            // The combo box shows column 0, so picking a row puts just the name into the cell; in
            // a list whose source can find, list_editor::pick_name() looks up code and kind again
            // from it.
            box->setModel(rows);
            box->setView(view);
        } else {
            box->addItem(QString());
            box->addItems(names_(index.data(Qt::EditRole).toString()));
        }
        if (max_length_ > 0)
            box->lineEdit()->setMaxLength(max_length_);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // Set as free text, not by choosing a row, so a stored name that is not among the offers
        // still shows.
        static_cast<QComboBox*>(editor)->setEditText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Unlike in cell_delegate, an Enter that does not move is left to the base class, which
        // commits and closes the editor.
        if (enter_moves_ && is_enter(event)) {
            move_on(this, object);
            return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    names_for names_;
    entries_for entries_;
    QStringList captions_;
    int max_length_;
    bool enter_moves_;
};

QString extra_caption(const list_definition& list)
{
    switch (list.extra) {
    case list_extra::standard_units:
        return list.code == 27 ? QString() : QStringLiteral("کد پيش فرض");
    case list_extra::zero_fill:
        return QStringLiteral("درج صفر به سمت چپ کليه کدها ");
    case list_extra::personnel_transfer:
        return QStringLiteral(" انتقال ليست پرسنل از نرم افزار پرسنلي ");
    default:
        return {};
    }
}

double top_share(placement p)
{
    switch (p) {
    case placement::third:
        return 1.0 / 3;
    case placement::half:
        return 0.5;
    case placement::top:
        break;
    }
    return 0;
}

} // namespace

list_form::list_form(const list_definition& list, login_state& state, QWidget* parent)
    : QWidget(parent), list_(list), state_(state)
{
    setObjectName(QString::fromLatin1(list.form));
    setWindowTitle(QString::fromUtf8(list.caption));
    set_child_form(this, list.window == window_kind::child);
    if (list.window == window_kind::dialog)
        setWindowFlag(Qt::Dialog);
    apply_form_look(this);

    // The model keeps a reference to the editor, so the editor comes first. The company is read
    // from the state once, here; the form stays with it when the state changes.
    editor_ = std::make_unique<list_editor>(list, kit::session_connection(state), state.current_company);
    model_ = new list_editor_model(*editor_, this);

    auto* outer = new QVBoxLayout(this);
    if (list.extra == list_extra::standard_units && list.code == 27) {
        auto* note = new QLabel(vahead_note(), this);
        note->setObjectName(QStringLiteral("Label1"));
        note->setWordWrap(true);
        set_text_colour(note, colours::message_text());
        outer->addWidget(note);
    }
    grid_ = new kit::data_grid(QStringLiteral("SSDBGrid1"), this);
    grid_->set_source(model_);
    // Without sorting the rows stand in the editor's order, which the duplicate test goes by when
    // it picks its message.
    grid_->setSortingEnabled(false);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Every way of starting an edit is on; which cells can be edited is decided by the model's
    // flags().
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid_->installEventFilter(this);
    outer->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    save_ = new QPushButton(this);
    save_->setObjectName(QStringLiteral("Command1"));
    save_->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    save_->setToolTip(QStringLiteral("ذخيره"));
    save_->setAccessibleName(QStringLiteral("ذخيره"));
    close_ = new QPushButton(this);
    close_->setObjectName(QStringLiteral("Command2"));
    close_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    close_->setToolTip(QStringLiteral("خروج"));
    close_->setAccessibleName(QStringLiteral("خروج"));
    for (QPushButton* b : {save_, close_})
        b->setFixedSize(twips(990), twips(495));
    // Right to left: the first widget stands at the right.
    buttons->addStretch(1);
    buttons->addWidget(save_);
    buttons->addWidget(close_);
    if (list.extra == list_extra::standard_units || list.extra == list_extra::zero_fill
        || list.extra == list_extra::personnel_transfer || list.code == 114) {
        extra_ = new QPushButton(list.code == 114 ? QStringLiteral("کد پيش فرض") : extra_caption(list), this);
        extra_->setObjectName(list.code == 27 ? QStringLiteral("SSCommand15") : QStringLiteral("calc_amount"));
        if (list.extra == list_extra::standard_units) {
            QPalette p = extra_->palette();
            p.setColor(QPalette::Button, QColor(220, 40, 40));
            extra_->setPalette(p);
            extra_->setAutoFillBackground(true);
        }
        buttons->addSpacing(12);
        buttons->addWidget(extra_);
        // The trade system's unit list has the button without an action.
        if (list.extra != list_extra::none)
            connect(extra_, &QPushButton::clicked, this, &list_form::run_extra);
    }
    // open_card() calls the source's card without testing it; it is this condition that ensures
    // there is one.
    if (list.store == list_store::outside && list_source_of(QString::fromLatin1(list.form)).card) {
        card_ = new QPushButton(this);
        card_->setObjectName(QStringLiteral("m_person"));
        card_->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
        card_->setToolTip(QStringLiteral("مشخصات شخص"));
        card_->setAccessibleName(QStringLiteral("مشخصات شخص"));
        card_->setFixedSize(twips(990), twips(495));
        buttons->addSpacing(12);
        buttons->addWidget(card_);
        connect(card_, &QPushButton::clicked, this, &list_form::open_card);
    }
    buttons->addStretch(1);
    outer->addLayout(buttons);
    save_->setVisible(!list.read_only);
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    connect(close_, &QPushButton::clicked, this, [this] { close_form(this); });

    const int name_width = twips(list.name_width);
    const int code_width = list.has_code() && !list.code_hidden ? twips(list.code_width) : 0;
    // Has to run before the delegates are made: it reads the code width that the code column's
    // delegate takes as its limit. Made earlier, the delegate would see 0 and accept a code of any
    // length and any characters.
    load();
    grid_->setColumnWidth(model_->name_column(), name_width);
    if (model_->code_column() >= 0) {
        grid_->setColumnWidth(model_->code_column(), code_width);
        grid_->setColumnHidden(model_->code_column(), list.code_hidden);
    }
    const bool item_classes = list.extra == list_extra::zero_fill;
    const bool enter_moves = item_classes || list.enter_moves;
    // Default editor for names; the drop-down cases below replace it. The grid does not own its
    // delegates, so the form is their parent.
    grid_->setItemDelegateForColumn(model_->name_column(), new cell_delegate(list.name_max, false, enter_moves, this));
    if (model_->code_column() >= 0) {
        // Only item classes limit codes: a width of 6 gives at most six digits, a width of 0 free
        // text.
        const int width = item_classes ? editor_->code_width() : 0;
        grid_->setItemDelegateForColumn(model_->code_column(), new cell_delegate(width, width > 0, enter_moves, this));
    }
    // Only the referral, copy and action lists show their current row in
    // the main window's row boxes.
    grid_->set_reports_position(list.shows_row_position);
    // The names are read once as the form is built and copied into the delegate, unlike the
    // source's offers below, which are read at each opening. After a database error the drop-down
    // holds only its blank row, and names can still be typed.
    if (list.extra == list_extra::personnel_drop_down) {
        QStringList names;
        try {
            names = editor_->personnel_names();
        } catch (const db_error& e) {
            report_db_error(e);
        }
        grid_->setItemDelegateForColumn(model_->name_column(),
                                        new names_delegate([names](const QString&) { return names; }, list.name_max, list.enter_moves, this));
    }
    const int kind_width = list.has_kind() ? twips(list.kind_width) : 0;
    if (model_->kind_column() >= 0) {
        grid_->setColumnWidth(model_->kind_column(), kind_width);
        grid_->setColumnHidden(model_->kind_column(), list.kind_hidden);
    }
    const QStringList offered_captions = list.store == list_store::outside
                                             ? list_source_of(QString::fromLatin1(list.form)).offered_captions
                                             : QStringList();
    // A source with captions gets the drop-down with name, code and kind columns, one without them
    // a plain list of names.
    if (list.store == list_store::outside && list_source_of(QString::fromLatin1(list.form)).offered
        && !offered_captions.isEmpty()) {
        const auto offered = [this](const QString& typed) {
            std::vector<list_entry> entries;
            // Caught here because the call comes from inside Qt's event handling, which exceptions
            // must not cross; an empty result leaves the blank row alone in the drop-down.
            try {
                entries = editor_->offered(typed);
            } catch (const db_error& e) {
                report_db_error(e);
            }
            return entries;
        };
        grid_->setItemDelegateForColumn(model_->name_column(), new names_delegate(offered, offered_captions,
                                                                                   list.name_max, list.enter_moves, this));
    } else if (list.store == list_store::outside && list_source_of(QString::fromLatin1(list.form)).offered) {
        const auto offered = [this](const QString& typed) {
            QStringList names;
            try {
                for (const list_entry& e : editor_->offered(typed))
                    names << e.name.trimmed();
            } catch (const db_error& e) {
                report_db_error(e);
            }
            return names;
        };
        grid_->setItemDelegateForColumn(model_->name_column(), new names_delegate(offered, list.name_max, list.enter_moves, this));
    }
    // Said once the cell's editor has closed: the model hears of it while
    // the delegate commits, and a message there would run under the editor.
    connect(model_, &list_editor_model::no_entries_to_pick, this,
            [this] { msg_box(state_.invalid_value_message, this); }, Qt::QueuedConnection);
    // Filling the last row calls for a new blank one. The insertion announces new rows, not
    // changed data, so it does not set this off again.
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { keep_blank_row_at_end(); });
    // Wide enough for the whole caption, in the active title bar's bold
    // letters, beside the bar's icon and its three buttons.
    QFont title_font = QApplication::font("QMdiSubWindowTitleBar");
    title_font.setBold(true);
    // With a caption 180 wide and a title bar 24 high, the room is 180 + 5 * 24 = 300.
    const int caption_room = QFontMetrics(title_font).horizontalAdvance(windowTitle())
                             + 5 * style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // The wider need wins: columns of 200 and 80 with the 60 added make 340, which beats a caption
    // room of 300.
    resize(std::max(name_width + code_width + kind_width + 60, caption_room), twips(list.has_code() ? 5200 : 4900));
    if (list.window == window_kind::dialog)
        place_dialog(this, top_share(list.top));
}

list_form::~list_form()
{
    // The grid and its model read the editor's rows until they are gone: a
    // screen destroyed while shown lays itself out once more on the way.
    delete grid_;
    // editor_ is destroyed after this body but before QWidget deletes its children, so leaving the
    // grid and model to their parent would let them read rows that are gone. The grid goes first
    // because it reads the model.
    delete model_;
}

void list_form::load()
{
    // After an error the grid is still reset and given its blank row, over whatever rows the
    // editor holds.
    try {
        editor_->load();
    } catch (const db_error& e) {
        report_db_error(e);
    }
    model_->reset();
    keep_blank_row_at_end();
}

void list_form::keep_blank_row_at_end()
{
    if (list_.read_only)
        return;
    const auto& rows = editor_->rows();
    // Only the last row is looked at, by name and code. A name of spaces counts as filled, so
    // another row follows it; several blank rows at the end are left alone.
    if (!rows.empty() && rows.back().name.isEmpty() && rows.back().code.isEmpty())
        return;
    model_->insertRows(model_->rowCount(), 1);
}

bool list_form::save()
{
    if (list_.read_only)
        return false;
    // An open cell editor hands its text over first.
    grid_->setFocus();
    if (QWidget* w = QApplication::focusWidget(); w && w != grid_ && grid_->isAncestorOf(w))
        grid_->setCurrentIndex(grid_->currentIndex());
    const list_save_result r = editor_->save();
    switch (r.outcome) {
    case list_save_result::refused:
        msg_box(r.message, this);
        return false;
    case list_save_result::failed:
        return false;
    case list_save_result::saved:
        break;
    }
    // after_commit speaks while the window is still open, after_close once it has been closed; a
    // list that stays open returns before the latter.
    if (list_.notice == save_notice::after_commit)
        show_notice(r.notice);
    if (list_.stays_open)
        return true;
    close_form(this);
    // list_ is still read here, so close_form() must not destroy the form before it returns.
    if (list_.notice == save_notice::after_close)
        show_notice(r.notice);
    return true;
}

void list_form::run_extra()
{
    switch (list_.extra) {
    case list_extra::standard_units:
        editor_->fill_standard();
        break;
    case list_extra::zero_fill:
        // Only the answer 1 goes on; any other leaves the codes as they are and skips the reset.
        if (msg_yesno(zero_fill_question(), this) != 1)
            return;
        editor_->zero_fill();
        break;
    case list_extra::personnel_transfer: {
        // Two questions: whether to empty the rows first, and whether to transfer. The first yes
        // takes effect at once, so declining the second still leaves the rows empty in the editor;
        // the stored list changes only with save().
        const bool clear_first = msg_yesno(transfer_clear_question(), this) == 1;
        if (clear_first)
            editor_->replace_rows({});
        if (msg_yesno(transfer_confirm_question(), this) != 1)
            break;
        try {
            editor_->transfer_personnel(false);
        } catch (const db_error& e) {
            report_db_error(e);
        }
        break;
    }
    default:
        return;
    }
    model_->reset();
    keep_blank_row_at_end();
}

void list_form::open_card()
{
    const int row = grid_->source_row(grid_->currentIndex().row());
    // A row without a code, such as the blank last one, opens no card.
    if (row < 0 || row >= editor_->row_count() || editor_->rows().at(size_t(row)).code.trimmed().isEmpty())
        return;
    list_source_of(QString::fromLatin1(list_.form)).card(editor_->rows().at(size_t(row)));
}

void list_form::set_names_receiver(names_receiver r) { receiver() = std::move(r); }

bool list_form::eventFilter(QObject* watched, QEvent* event)
{
    // Sees keys sent to the grid itself; while a cell is open, its delegate filters the editor's
    // keys.
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter neither enters a cell nor saves; the item class editors and
        // the lists whose Enter moves take it for Tab.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (list_.extra == list_extra::zero_fill || list_.enter_moves) {
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                // The sent Tab passes through this filter again, matches neither Enter nor Delete
                // and goes on to the grid. sendEvent() is synchronous, so the event may live on
                // the stack.
                QCoreApplication::sendEvent(grid_, &tab);
            }
            return true;
        }
        // Ctrl+Delete is consumed even when no row is current. Removing the blank last row brings
        // a new one.
        if (key->key() == Qt::Key_Delete && key->modifiers().testFlag(Qt::ControlModifier) && !list_.read_only) {
            const int row = grid_->source_row(grid_->currentIndex().row());
            if (row >= 0) {
                model_->removeRows(row, 1);
                keep_blank_row_at_end();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void list_form::closeEvent(QCloseEvent* event)
{
    // The contract screen offers the grid's names, saved or not.
    if (list_.extra == list_extra::contract_drop_downs && !handed_names_ && receiver()) {
        // Set before the call, so the names go out once even when the window is closed again or
        // the receiver causes another close.
        handed_names_ = true;
        receiver()(list_, editor_->offered_names());
    }
    QWidget::closeEvent(event);
}

bool open_list_from(const QString& opener, const QString& place, const QString& form)
{
    // The first entry whose opener and place both match, ignoring case, decides; its right is
    // tested when it names one. With no matching entry the call goes straight on to open_form().
    for (const list_opener* o : openers_of(form)) {
        if (opener.compare(QLatin1String(o->opener), Qt::CaseInsensitive) != 0
            || place.compare(QString::fromUtf8(o->place), Qt::CaseInsensitive) != 0)
            continue;
        if (o->right_key && !has_right(QString::fromLatin1(o->right_key))) {
            msg_box(opener == QLatin1String("payam") ? cartable_opener_refusal() : opener_refusal());
            return false;
        }
        break;
    }
    return open_form(form);
}

} // namespace kavon::masterdata
