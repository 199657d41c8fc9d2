// The body tab of a drafted letter: the stored body, the desktop's word
// processor on a private copy, import, store, copy and conversion.
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "database/store/attachment_store.h"
#include "database/whole_file.h"
#include "kit/attach/desktop_editor.h"
#include "kit/attach/docx_convert.h"
#include "kit/attach/file_grid.h"
#include "secretariat/item_views/drafted_body.h"
#include "documents/referral/referral_service.h"
#include "secretariat/workflow/sender_parts.h"
#include "services/data/decimal.h"
#include "services/files/file_dialogs.h"
#include "services/files/path_utils.h"
#include "services/ui/messages.h"

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {
// The largest Word file taken in as a body.
constexpr qint64 largest_body = qint64(512) * 1024 * 1024;

// Backslashes are turned round first because QFileInfo treats them as ordinary characters outside
// Windows: `C:\my.dir\note` would then yield `dir\note` instead of no suffix. `C:\a\Note.DOCX`
// gives `docx`.
QString suffix_of(const QString& path)
{
    QString p = path.trimmed();
    p.replace(u'\\', u'/');
    return QFileInfo(p).suffix().toLower();
}
} // namespace

// Builds the widgets and reads nothing; the body is loaded when the tab is shown or when an action
// first needs it. The host is kept by reference and must outlive the tab.
drafted_body_tab::drafted_body_tab(sender_host& host, QWidget* parent) : QWidget(parent), host_(host)
{
    setLayoutDirection(Qt::RightToLeft);
    auto* column = new QVBoxLayout(this);
    const auto button = [this](const char* name, const QString& caption, QBoxLayout* row, std::function<void()> action) {
        return add_part_button(this, row, name, caption, std::move(action));
    };
    auto* commands = new QHBoxLayout;
    button("m_open", QStringLiteral("Microsoft Word"), commands, [this] { open_in_editor(); });
    button("SSCommand3", QStringLiteral("Microsoft Word"), commands, [this] { open_in_editor(); });
    button("m_update1", QStringLiteral("ذخيره"), commands, [this] { store_body(); });
    button("m_copy", QStringLiteral("کپي نامه"), commands, [this] { ask_copy(); });
    copy_box_ = new QLineEdit(this);
    copy_box_->setObjectName(QStringLiteral("copy_sanad1"));
    // The pattern lets an empty box and grouping commas through; copy_from() makes the final
    // decision on what was typed.
    copy_box_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), copy_box_));
    copy_box_->setMaximumWidth(90);
    copy_box_->hide();
    // This signal comes on Enter and again when the focus leaves, so one entry can raise it twice.
    // copy_from() hides the box first, and a hidden box is ignored here, which keeps the copy from
    // running a second time.
    connect(copy_box_, &QLineEdit::editingFinished, this, [this] {
        if (copy_box_->isVisible())
            copy_from(copy_box_->text());
    });
    commands->addWidget(copy_box_);
    button("m_convert", QStringLiteral("Convert Nameh"), commands, [this] { convert(); });
    commands->addStretch(1);
    column->addLayout(commands);

    auto* file_row = new QHBoxLayout;
    folder_ = new QLineEdit(this);
    folder_->setObjectName(QStringLiteral("FolderBrowser1"));
    folder_->setLayoutDirection(Qt::LeftToRight);
    file_row->addWidget(folder_, 1);
    button("mfind_folder", QStringLiteral("انتخاب"), file_row, [this] { choose_file(); });
    button("copy2", QStringLiteral("انتقال فايلهاي داخل فولدر به محتواي ضمائم "), file_row, [this] { import_file(); });
    column->addLayout(file_row);

    state_ = new QLabel(this);
    state_->setObjectName(QStringLiteral("body_state"));
    column->addWidget(state_);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("OLE1"));
    // The box is a preview of the text. Edits are made in the word processor, and what gets stored
    // is the bytes held by `body_`.
    text_->setReadOnly(true);
    // The letter reads right to left, whatever its first letter.
    QTextOption right_to_left = text_->document()->defaultTextOption();
    right_to_left.setTextDirection(Qt::RightToLeft);
    right_to_left.setAlignment(Qt::AlignRight);
    text_->document()->setDefaultTextOption(right_to_left);
    column->addWidget(text_, 1);
}

// Defaulted here, where drafted_body is a complete type, as deleting the object behind `body_`
// requires.
drafted_body_tab::~drafted_body_tab() = default;

// Numbers below 1 become 0, so the -1 in `loaded_` can never equal `number_` and marks the body as
// not yet read. While the tab is hidden, `body_` still holds the previous letter, which is why
// take(), open_in_editor() and store_body() compare the two numbers before they use it.
void drafted_body_tab::show_document(qint64 number)
{
    number_ = number > 0 ? number : 0;
    loaded_ = -1;
    copy_box_->hide();
    if (isVisible())
        load();
}

// A spontaneous event comes from the window system, for example when a minimised window is
// restored. Loading then would replace `body_` and lose changes that are not stored yet.
void drafted_body_tab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Opening the tab reads the stored body again.
    if (!event->spontaneous())
        load();
}

// Puts a new drafted_body in place of the old one, so unsaved changes go with it. A database error
// is reported and `body_` is still set afterwards, which lets callers use it without a null test.
void drafted_body_tab::load()
{
    const store::login& who = host_.documents().who();
    body_ = std::make_unique<drafted_body>(who.db(), who.company, number_);
    try {
        body_->load();
    } catch (const db_error& e) {
        report_db_error(e);
    }
    loaded_ = number_;
    // The editor belongs to the body just created, so the connection has to be made anew on each
    // load. It refreshes the state line and the preview after a save in the word processor.
    connect(&body_->editor(), &kit::desktop_editor::saved, this, [this] { show_state(); });
    show_state();
}

// An empty body gives a blank line if it was stored so, and the "not stored" text otherwise. A
// body of 2048 bytes shows that size, with a note added while it differs from what is stored.
void drafted_body_tab::show_state()
{
    const QByteArray bytes = body_bytes();
    QString state;
    if (bytes.isEmpty())
        state = body_ && body_->stored() ? QString() : QStringLiteral("متن نامه ذخيره نشده است");
    else
        state = QStringLiteral("متن نامه %1 بايت%2")
                    .arg(bytes.size())
                    .arg(body_changed() ? QStringLiteral(" - تغييرات ذخيره نشده است") : QString());
    state_->setText(state);
    // A body that yields no text leaves the preview empty, while the line above still shows its
    // size.
    text_->setPlainText(kit::docx_text(bytes).value_or(QString()));
}

// Before the first load this gives an empty array, and body_changed() gives false.
QByteArray drafted_body_tab::body_bytes() const { return body_ ? body_->bytes() : QByteArray(); }

bool drafted_body_tab::body_changed() const { return body_ && body_->changed(); }

// The common way in for blank, imported, copied and converted bodies. It changes the body in
// memory and leaves the database alone until store_body(). The load has to come before the
// replacement, since a later one would throw the new bytes away.
void drafted_body_tab::take(const QByteArray& bytes, const QString& suffix)
{
    if (!body_ || loaded_ != number_)
        load();
    body_->replace(bytes, suffix);
    show_state();
}

// Returns true just when the program was opened. A final letter without a body gets no blank
// document.
bool drafted_body_tab::open_in_editor()
{
    if (!body_ || loaded_ != number_)
        load();
    // A letter without a body is written from a blank document.
    if (body_->bytes().isEmpty() && !body_->final())
        take(kit::blank_docx(), QStringLiteral("docx"));
    switch (body_->open()) {
    case open_result::opened: return true;
    case open_result::refused_program: show_message(kit::file_grid::program_refused); return false;
    case open_result::failed: show_notice_text(sender_part_texts::open_failed); return false;
    }
    // Reached for a result that none of the cases names.
    return false;
}

// Fills the path box and remembers the folder; the file is not read until import_file(). A
// cancelled dialog leaves both as they were.
void drafted_body_tab::choose_file()
{
    const QString chosen = file_dialog(window(), true, QStringLiteral("لطفا يک فايل انتخاب کنيد"),
                                       file_memory().last_attach_folder,
                                       add_file_filter({}, QStringLiteral("Text (*.doc;*.docx)"), QStringLiteral("*.doc;*.docx")));
    if (chosen.trimmed().isEmpty())
        return;
    const QString path = fix_yeh_in_file_name(fix_yeh_in_path(chosen.trimmed()));
    folder_->setText(path);
    file_memory().last_attach_folder = folder_part(path);
}

// The path may also be typed by hand, so its suffix is checked again here, in lower case:
// `LETTER.DOC` passes. A refused path returns false without a message. The bytes reach take()
// after the whole read has succeeded, under a limit of 536,870,912 bytes.
bool drafted_body_tab::import_file()
{
    const QString path = folder_->text().trimmed();
    const QString suffix = suffix_of(path);
    if (path.isEmpty() || (suffix != QLatin1String("doc") && suffix != QLatin1String("docx")))
        return false;
    QByteArray bytes;
    // A file that cannot be taken in leaves the body as it was.
    if (!QFileInfo(path).isFile() || !read_bounded_file(path, largest_body, bytes))
        return false;
    take(bytes, suffix);
    return true;
}

// Goes from the cheap tests to the write: the right to change, the refusal rules, the question to
// the user, then the store. Every early exit before the write leaves the stored body untouched.
bool drafted_body_tab::store_body()
{
    const store::login& who = host_.documents().who();
    connection* conn = &who.db();
    const short company = who.company;
    const qint64 number = number_;
    // One rule serves twice: it runs before the question, and it is handed to replace_all() for
    // the write, because the letter may become final while the question is open. The number is
    // captured by value, so the rule stays with the letter it began with.
    sender_part_guard refusal([this, conn, company, number]() -> sender_refusal {
        if (sender_refusal why = sender_part_check(host_, number); why.refused())
            return why;
        if (drafted_body::letter_final(*conn, company, number))
            return {sender_refusal_code::final_document, referral_texts::document_final};
        return {};
    });
    if (!sender_part_may_change(host_))
        return false;
    try {
        if (refusal.check().refused()) {
            sender_part_refused(host_, refusal.last());
            return false;
        }
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    // Asked after the checks, so that nobody confirms a save that is already known to be refused.
    if (!ask_question(sender_part_texts::sure))
        return false;
    if (!body_ || loaded_ != number_)
        load();
    // A body as it was stored (or none at all) is not written again.
    if (!body_changed() && (body_->stored() || body_->bytes().isEmpty())) {
        // The user sees the same notice as after a real write. A body that is unchanged but not
        // stored, and not empty, does not stop here and is written.
        show_notice_text(sender_texts::saved);
        return true;
    }
    // The body is the single entry, at number 0, the same number that copy_from() reads from
    // another letter.
    const std::vector<store::file_entry> entries{{0, body_->name(), QString(), body_->bytes()}};
    try {
        // The body carries the letter as loaded: refused when another
        // letter stands at the number meanwhile.
        store::attachment_owner owner = host_.documents().files(number).owner();
        owner.document = host_.loaded_document();
        // An empty text means the write went through; any other text is the reason, which the
        // guard turns into a refusal to show.
        if (const QString why = store::file_store(*conn, owner).replace_all(entries, refusal.write_check());
            !why.isEmpty()) {
            sender_part_refused(host_, refusal.refusal(why));
            return false;
        }
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    // Reading back what was written makes the stored state the new basis for body_changed().
    load();
    show_notice_text(sender_texts::saved);
    return true;
}

// Just opens the box; the copy starts from the box's editingFinished signal.
void drafted_body_tab::ask_copy()
{
    copy_box_->clear();
    copy_box_->show();
    copy_box_->setFocus();
}

// Brings another letter's body into this one in memory; the user still has to store it. The typed
// `1,250` is read as 1250, and an empty box becomes 0 and ends without a message.
bool drafted_body_tab::copy_from(const QString& typed_number)
{
    copy_box_->hide();
    QString digits = typed_number.trimmed();
    digits.remove(u',');
    const qint64 from = whole_amount(QVariant(digits)).value_or(0);
    if (from <= 0)
        return false;
    const store::login& who = host_.documents().who();
    try {
        // Only the company's own drafted letters are read.
        store::file_store other(who.db(), {who.company, drafted_body::body_code(), from});
        const std::optional<store::attached_file> row = other.file(0);
        const std::optional<QByteArray> bytes = row ? other.data(0) : std::nullopt;
        // Two cases are kept apart: no entry or no data means there is no such letter body, while
        // an entry with zero bytes gets its own notice below.
        if (!row || !bytes) {
            show_notice_text(sender_texts::no_such_number);
            return false;
        }
        if (bytes->isEmpty()) {
            show_notice_text(sender_part_texts::no_body_there);
            return false;
        }
        // The suffix comes from the path kept with the other letter's entry; a path without one is
        // treated as `docx`.
        const QString suffix = suffix_of(row->path);
        take(*bytes, suffix.isEmpty() ? QStringLiteral("docx") : suffix);
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    return true;
}

// Works on the body in memory, including changes not stored yet. If the conversion fails the body
// stays as it was; if it succeeds, the result is a `docx` that still has to be stored.
bool drafted_body_tab::convert()
{
    if (!ask_question(sender_part_texts::convert_question))
        return false;
    const std::optional<QByteArray> converted = kit::convert_docx_letters(body_bytes());
    if (!converted) {
        show_notice_text(kit::docx_convert_failed);
        return false;
    }
    take(*converted, QStringLiteral("docx"));
    return true;
}

} // namespace kavon::secretariat
