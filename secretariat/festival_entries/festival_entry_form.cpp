/*
 * Describes the festival entry screen's fields, list and search, and runs the form built on that
 * description. entry_screen_declaration() is handed to the base screen first, so the constructor
 * can then look up boxes and grid by name and add the find boxes, the scanned pages and the list's
 * buttons. A serial or code typed into a find box passes through find_serial or find_code to
 * show_key. Both search() and clear_search() end in show_laid_out_columns, which undoes what
 * short_list hid. Column names such as text1 and check1 are shared with the print layouts, so a
 * renamed column must change in both.
 */
#include "secretariat/festival_entries/festival_entry_form.h"

#include "services/ui/grid_layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTabWidget>
#include <QVBoxLayout>

#include "secretariat/festival_entries/festival_entries.h"
#include "secretariat/registers/register_screen.h"
#include "database/db_error.h"
#include "database/store/declared_query.h"
#include "database/store/store_texts.h"
#include "kit/attach/page_set_panel.h"
#include "kit/opener.h"
#include "kit/search/search_panel.h"
#include "kit/session.h"
#include "services/login_state.h"
#include "services/ui/grid_layout.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::secretariat::festival {

using kit::field_kind;

namespace {

const QString serial_box = QStringLiteral("mserial");
const QString code_box = QStringLiteral("mnumber");
// The screen's buttons follow the login's two right flags.
const QString update_flag = QStringLiteral("right_kavon_auto_updateable");
const QString delete_flag = QStringLiteral("right_kavon_auto_deleteable");

// The captions of text1 .. text36, in column order.
const char* const entry_text_captions[36] = {
    "نام فيلم", "مدت زمان فيلم", "کارگردان", "تصوير بردار", "تدوينگر", "آهنگساز", "تهيه کننده", "سال توليد",
    "صدا گذار", "عکاس", "نام فيلم به انگليسي", "قطع", "دستيار کارگردان", "صدا بردار", "نويسنده گفتار متن",
    "مدير توليد", "تهيه شده در", "پژوهشگر", "گوينده متن", "خلاصه فيلم", "نام و نام خانوادگي", "تاريخ تولد",
    "شهرستان محل اقامت", "تلفن و نمابر", "فيلم شناسي", "جوايز مهم", "نشاني کارگردان", "نشاني تهيه کننده",
    "تلفن همراه و ثابت تهيه کننده", "اينجانب", "به عنوان", "فيلم مستند", "نام و نام خانوادگي به انگليسي",
    "محل تولد", "ميزان تحصيلات", "پست الکترونيک"};

// The captions of the five section marks; the fifth is the festival's
// named award.
const char* const section_captions[4] = {"بلند", "نيمه بلند", "کوتاه", "بخش کارآفريني"};

// n counts from 1. The array holds four captions, so 5 is taken aside before an index is formed: 4
// reads section_captions[3], 5 gives texts::named_award. Callers must keep to 1 .. 5.
QString section_caption(int n) { return n == 5 ? texts::named_award : QString::fromUtf8(section_captions[n - 1]); }

// n is the number in the column's name, 1 to 36, while the array counts from 0: text20 takes
// entry_text_captions[19], the synopsis.
QString text_caption(int n) { return QString::fromUtf8(entry_text_captions[n - 1]); }

// text20 gets 5000, text25 gets 1000 and the others 200. text_field gives the same two columns the
// notes kind, so a further long text has to be named in both functions.
int text_width(int n) { return n == 20 ? 5000 : n == 25 ? 1000 : 200; }

// Box and column names differ by a leading m: n = 5 gives box mtext5 over column text5.
// before_save relies on this scheme when it looks up mtext1.
kit::field_decl text_field(int n, int tab)
{
    const QString column = QStringLiteral("text%1").arg(n);
    const field_kind kind = (n == 20 || n == 25) ? field_kind::notes : field_kind::line;
    return kit::field(QStringLiteral("m") + column, text_caption(n), column, text_width(n), kind, tab).typed_as_is();
}

// The columns the short list hides.
const QStringList short_list_hidden = {QStringLiteral("text12"), QStringLiteral("text7"), QStringLiteral("text11"),
                                       QStringLiteral("number"), QStringLiteral("date")};

kit::filter_decl upper_captioned(kit::filter_decl range, QString caption)
{
    range.second_caption = std::move(caption);
    return range;
}

// The value is 1 because that is how a set mark is held; listed_entries tests for the same number
// when it reads check1 to check5 for printing.
kit::filter_decl mark_filter(const QString& box, const QString& caption, const QString& column)
{
    kit::filter_decl f{kit::filter_decl::kind::ticked, box, caption, column};
    f.first_value = 1;
    return f;
}

} // namespace

record::record_screen_declaration entry_screen_declaration()
{
    // register_screen and compute_search come first, so that the values assigned below stand over
    // whatever those two put in.
    record::record_screen_declaration d = register_screen(table, texts::caption);
    compute_search(d);
    d.search_streamed = true;
    d.deleted_notice = true;
    d.delete_question = texts::delete_question;
    d.reg = entry_register();
    d.key_box = serial_box;
    d.right_key = update_flag;
    d.delete_right_key = delete_flag;

    // The list: its columns in the grid's order.
    d.list_columns = {QStringLiteral("text24"), QStringLiteral("text12"), QStringLiteral("text7"),
                      QStringLiteral("text3"),  QStringLiteral("text11"), QStringLiteral("text1"),
                      QStringLiteral("number"), QStringLiteral("serial"), QStringLiteral("date"),
                      QStringLiteral("text34")};
    // Captions pair with list_columns by place: the third one, the producer's, belongs to text7. A
    // column added or moved there needs the same change here.
    d.list_headers = {QStringLiteral("تلفن و نمابر"), QStringLiteral("قطع"),        QStringLiteral("نام تهيه کننده"),
                      QStringLiteral("نام کارگردان"), QStringLiteral("نام فيلم به انگليسي"), QStringLiteral("نام فيلم"),
                      QStringLiteral("کد ثبت نام"),   QStringLiteral("سريال"),      QStringLiteral("تاريخ"),
                      QStringLiteral("محل تولد کارگردان")};

    // On the entry tab itself: the serial and the void mark; the rest on
    // the three inner tabs.
    d.fields = {kit::field(serial_box, QStringLiteral("سريال"), QStringLiteral("serial"), 7, field_kind::code),
                kit::field(QStringLiteral("mbatel"), QStringLiteral("باطل شده"), QStringLiteral("batel"), 1,
                           field_kind::check)};
    d.inner_tabs = QStringLiteral("SSTab2");
    d.own_tabs_while_adding = true;
    // The last argument of the fields pushed below is a place in this list counted from 1: 1 the
    // film, 2 the synopsis, 3 the director. The serial and the void mark above pass no place and
    // so stay outside the inner tabs.
    d.own_tabs = {QStringLiteral("مشخصات فيلم "), QStringLiteral("خلاصه فيلم "), QStringLiteral("مشخصات کارگردان")};
    d.fields.push_back(kit::field(QStringLiteral("mid_number"), QStringLiteral("ID"), QStringLiteral("ID_number"), 20,
                                  field_kind::line, 1));
    d.fields.push_back(kit::field(code_box, QStringLiteral("کد ثبت نام"), QStringLiteral("number"), 20,
                                  field_kind::line, 1));
    d.fields.push_back(
        kit::field(QStringLiteral("mdate"), QStringLiteral("تاريخ"), QStringLiteral("date"), 10, field_kind::date, 1));
    for (int n = 1; n <= 19; ++n)
        d.fields.push_back(text_field(n, 1));
    d.fields.push_back(
        kit::field(QStringLiteral("maks"), QStringLiteral("عکس"), QStringLiteral("aks"), 1, field_kind::check, 1));
    d.fields.push_back(
        kit::field(QStringLiteral("mzir"), QStringLiteral("زير نويس"), QStringLiteral("zir"), 1, field_kind::check, 1));
    d.fields.push_back(text_field(20, 2));
    for (int n = 21; n <= 36; ++n)
        d.fields.push_back(text_field(n, 3));
    for (int n = 1; n <= 5; ++n)
        d.fields.push_back(kit::field(QStringLiteral("mCheck%1").arg(n), section_caption(n),
                                      QStringLiteral("check%1").arg(n), 1, field_kind::check, 3));

    // The search: three ranges, the 36 texts held anywhere, the marks.
    d.search_filters = {
        kit::range_filter(QStringLiteral("mserial1"), QStringLiteral("mserial2"), QStringLiteral("SSCommand15"),
                          QStringLiteral("از سريال"), QStringLiteral("serial"))
            .zero_is_open()
            .digits(),
        upper_captioned(kit::range_filter(QStringLiteral("mnumbera1"), QStringLiteral("mnumbera2"),
                                          QStringLiteral("SSCommand1"), QStringLiteral("از کد ثبت نام"),
                                          QStringLiteral("number")),
                        QStringLiteral("تا کد ثبت نام")),
        kit::date_range_filter(QStringLiteral("mdate1"), QStringLiteral("mdate2"), QStringLiteral("SSCommand14"),
                               QStringLiteral("از تاريخ"), QStringLiteral("date")),
    };
    // back() is the date range only as long as nothing follows the three ranges, so this line has
    // to stay ahead of the pushes below.
    d.search_filters.back().empty_date_bounds = false;
    // The field filters on two pages: the film's and the director's.
    const QString film_page = QStringLiteral("مشخصات فيلم");
    const QString director_page = QStringLiteral("مشخصات کارگردان");
    // The search has two pages against the entry's three inner tabs, so text20, the synopsis, goes
    // with text21 to text36 on the director's page. The trailing a in mtext20a keeps the search
    // box apart from the entry's own mtext20 in lookups by name.
    for (int n = 1; n <= 36; ++n)
        d.search_filters.push_back(kit::contains_filter(QStringLiteral("mtext%1a").arg(n),
                                                        n == 29 ? QStringLiteral("تلفن") : text_caption(n),
                                                        QStringLiteral("text%1").arg(n))
                                       .on_page(n <= 19 ? film_page : director_page));
    kit::filter_decl without_number{kit::filter_decl::kind::blank, QStringLiteral("without_number"),
                                    QStringLiteral("بدون کد ثبت نام"), QStringLiteral("number")};
    d.search_filters.push_back(without_number.on_page(film_page));
    d.search_filters.push_back(mark_filter(QStringLiteral("mbatela"), QStringLiteral("باطل شده"), QStringLiteral("batel")).on_page(film_page));
    d.search_filters.push_back(mark_filter(QStringLiteral("mzira"), QStringLiteral("زير نويس"), QStringLiteral("zir")).on_page(film_page));
    d.search_filters.push_back(mark_filter(QStringLiteral("maksa"), QStringLiteral("عکس"), QStringLiteral("aks")).on_page(film_page));
    for (int n = 1; n <= 5; ++n)
        d.search_filters.push_back(mark_filter(QStringLiteral("Check%1a").arg(n),
                                               section_caption(n),
                                               QStringLiteral("check%1").arg(n))
                                       .on_page(director_page));
    return d;
}

entry_form::entry_form(login_state& state, kit::screen_access access, QWidget* parent)
    : document_screen(entry_screen_declaration(), state, access, parent), state_(state)
{
    set_child_form(this);
    declare_number(serial_box, documents::number_mode::given_by_save);
    declare_rights(update_flag, delete_flag);
    if (QPushButton* undo = add_search_button(QStringLiteral("m_undo"), QStringLiteral("پاك كن")))
        connect(undo, &QPushButton::clicked, this, [this] { clear_search(); });

    // The find boxes: a double-click on the serial or the registration
    // code, while no new entry is typed, opens one beside it.
    for (const QString& box : {serial_box, code_box}) {
        QWidget* over = field(box);
        if (!over)
            continue;
        // The find box shares the parent of the field it covers, so eventFilter can copy that
        // field's geometry without converting coordinates. The parent also owns it and deletes it.
        auto* find = new QLineEdit(over->parentWidget());
        find->setObjectName(box == serial_box ? QStringLiteral("find_num") : QStringLiteral("find_number"));
        find->hide();
        // At most nine digits, so the largest serial typed is 999999999 and toLongLong in
        // find_serial cannot overflow. An empty box matches too, which matters because QLineEdit
        // holds back editingFinished while its text is not acceptable: a box left blank still
        // closes. Codes are matched as text and get no validator.
        if (box == serial_box)
            find->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), find));
        over->installEventFilter(this);
        // The property ties the field to its find box, and eventFilter reads it back from the
        // watched object. It is stored as QObject*, the type the filter asks for; another type
        // there would read as null and the double-click would do nothing.
        over->setProperty("kavon_find_box", QVariant::fromValue(static_cast<QObject*>(find)));
        connect(find, &QLineEdit::editingFinished, this, [this, find, box] {
            // Return and the loss of focus can both emit the signal for one typed value. The first
            // run hides the box before it searches, so a second one, such as when a notice takes
            // the focus, ends here and the search is not repeated.
            if (!find->isVisible())
                return;
            const QString typed = find->text();
            find->hide();
            if (box == serial_box)
                find_serial(typed);
            else
                find_code(typed);
        });
    }

    auto* pages_page = new QWidget;
    auto* pages_column = new QVBoxLayout(pages_page);
    pages_ = new kit::page_set_panel(pages_page, {QStringLiteral("ImgEdit1"), QString()}, kit::page_set_use::editing);
    pages_->set_change_right([this] { return may_change_pages(); });
    pages_->set_right_before_image(true);
    // A page is stored and deleted only under the update right, read inside
    // its transaction.
    pages_->set_write_check([this](connection&) -> QString {
        // An empty text lets the write go on, a filled one is the refusal. The right is asked for
        // again here, since it may have been withdrawn after the buttons were enabled.
        return kit::store_login(state_, this->access()).allowed(update_right) ? QString() : store::texts::no_right;
    });
    pages_column->addWidget(pages_, 1);
    pages_tab_ = add_tab(pages_page, QStringLiteral("تصوير "));
    // Copied into the lambda by value, so the page query keeps the company that was current when
    // the screen was built and needs neither this nor state_.
    const short company = state_.current_company;
    add_pages(pages_, [company](qint64 serial) { return entry_pages(company, serial); }, pages_page);

    // The list's short form.
    auto* short_button = new QPushButton(QStringLiteral("ليست خلاصه"));
    short_button->setObjectName(QStringLiteral("SSCommand2"));
    connect(short_button, &QPushButton::clicked, this, [this] { short_list(); });
    // The print layout the main window's print button takes: a choice of
    // the eight, never typed.
    auto* layouts = new QComboBox;
    layouts->setObjectName(QStringLiteral("NO_PRINT"));
    layouts->setEditable(false);
    // The names stand in the order of the layout numbers 1 to 8 that entry_list_print answers to;
    // a layout added there needs a name here as well.
    for (const char* name : {"نوع اول", "نوع دوم", "نوع سوم", "نوع چهارم", "نوع پنجم", "نوع ششم", "نوع هفتم", "نوع هشتم"})
        layouts->addItem(QString::fromUtf8(name));
    layouts->setCurrentIndex(0);
    if (QTableView* grid = list_grid(); grid && grid->parentWidget() && grid->parentWidget()->layout()) {
        auto* line = new QHBoxLayout;
        line->addWidget(short_button);
        line->addStretch(1);
        line->addWidget(layouts);
        line->addWidget(new QLabel(QStringLiteral("فرم چاپي")));
        if (auto* column = qobject_cast<QBoxLayout*>(grid->parentWidget()->layout()))
            column->addLayout(line);
        else
            grid->parentWidget()->layout()->addWidget(short_button);
    }
}

entry_form::~entry_form() = default;

qint64 entry_form::shown_serial() const { return document_number(); }

// The "0" has to be in the boxes before the base search reads them: a blank lower bound with 50
// above it searches as 0 and 50, on a range declared with zero_is_open(). The columns are laid out
// again whether or not something was found, and the base's answer is passed on unchanged.
bool entry_form::search()
{
    for (const char* name : {"mserial1", "mserial2"})
        if (auto* box = search_panel()->box_as<QLineEdit>(QLatin1String(name)); box && box->text().trimmed().isEmpty())
            box->setText(QStringLiteral("0"));
    const bool found = record_screen::search();
    show_laid_out_columns();
    return found;
}

void entry_form::clear_search()
{
    // The panel is emptied first; done after the loop, it would wipe the "0" just written into the
    // serial bounds.
    search_panel()->clear();
    for (const char* name : {"mserial1", "mserial2"})
        if (auto* box = search_panel()->box_as<QLineEdit>(QLatin1String(name)))
            box->setText(QStringLiteral("0"));
    clear_search_result();
    show_laid_out_columns();
}

void entry_form::show_laid_out_columns()
{
    // The short list's hidden columns show again, as the list's layout file
    // lays them out when there is one.
    QTableView* grid = list_grid();
    if (!grid)
        return;
    // Showing the columns first brings the list back whole even when no layout was saved; a saved
    // one is then applied on top. Without a model there are no columns to show and the loop does
    // not run.
    for (int c = 0; grid->model() && c < grid->model()->columnCount(); ++c)
        grid->setColumnHidden(c, false);
    load_saved_grid_layout(grid);
}

void entry_form::short_list()
{
    QTableView* grid = list_grid();
    if (!grid)
        return;
    // The place in list_columns serves as the grid's column index, so the model must keep that
    // order: text12, text7, text11, number and date are columns 1, 2, 4, 6 and 8. The five others
    // keep the state they had.
    const QStringList& columns = declaration().list_columns;
    for (int c = 0; c < columns.size(); ++c)
        if (short_list_hidden.contains(columns[c]))
            grid->setColumnHidden(c, true);
}

bool entry_form::find_serial(const QString& typed)
{
    // Empty or non-numeric text converts to 0 and ends quietly below, as does the serial already
    // on screen; the notice is kept for a serial that was looked for and not found.
    const qint64 serial = typed.trimmed().toLongLong();
    if (serial <= 0 || serial == shown_serial())
        return false;
    store::declared_query q(kit::session_connection(state_), table);
    // The company is part of the condition, so a serial that exists only under another company
    // counts as missing.
    q.equal(QStringLiteral("company"), state_.current_company).equal(QStringLiteral("serial"), serial);
    if (!q.exists()) {
        show_notice(texts::serial_missing);
        return false;
    }
    return show_key(serial);
}

bool entry_form::find_code(const QString& typed)
{
    const QString code = typed.trimmed();
    if (code.isEmpty())
        return false;
    // The search is skipped only when both the number drawn from the code and the trimmed text
    // agree with the box. A code with an equal number but different text is still looked up.
    if (auto* shown = field_as<QLineEdit>(code_box);
        shown && id_number_of(shown->text()) == id_number_of(code) && shown->text().trimmed() == code)
        return false;
    const qint64 serial = entry_with_code(kit::store_login(state_, access()), code);
    if (serial <= 0) {
        show_notice(texts::code_missing);
        return false;
    }
    return show_key(serial);
}

bool entry_form::before_save(kit::field_row& row, bool adding)
{
    // Only a new entry is checked. entry_with_title gets the title alone, with no serial to leave
    // out, so for an entry being edited it could find that very entry.
    if (adding) {
        const QString title = row.value(QStringLiteral("text1")).toString().trimmed();
        if (!title.isEmpty())
            if (const qint64 other = entry_with_title(kit::store_login(state_, access()), title); other > 0) {
                msg_box(texts::duplicate_title + QString::number(other), this);
                if (QWidget* box = field(QStringLiteral("mtext1")))
                    box->setFocus();
            }
    }
    return document_screen::before_save(row, adding);
}

void entry_form::prepare_new()
{
    // The base prepares the new entry first. The code box lies on the first inner tab, so that tab
    // is brought forward before the box gets the focus.
    document_screen::prepare_new();
    if (inner_tabs())
        inner_tabs()->setCurrentIndex(0);
    if (QWidget* box = field(code_box))
        box->setFocus();
}

void entry_form::state_changed()
{
    document_screen::state_changed();
    // pages_ is null until the constructor has made the panel, so a change of state before that
    // has no buttons to set.
    if (!pages_)
        return;
    // Both the right and a shown entry are needed: with serial 0 the buttons stay disabled even
    // for a login that may change.
    const bool may_change = rights_now().may_change && shown_serial() > 0;
    for (const char* name : {"picture_save", "picture_delete"})
        if (auto* button = pages_->findChild<QPushButton*>(QLatin1String(name)))
            button->setEnabled(may_change);
}

bool entry_form::may_change_pages()
{
    // With no entry shown the answer is a silent no; the message is for a missing right alone.
    if (shown_serial() <= 0)
        return false;
    if (kit::store_login(state_, access()).allowed(update_right))
        return true;
    show_message(store::texts::no_right);
    return false;
}

bool entry_form::eventFilter(QObject* watched, QEvent* event)
{
    // While a new entry is being typed the double-click goes on to the field as usual. Otherwise
    // the find box is emptied, laid exactly over the field and focused, and returning true keeps
    // the field from handling the same double-click. Watched objects without the property give a
    // null cast and fall through to the base.
    if (event->type() == QEvent::MouseButtonDblClick && !machine().adding())
        if (auto* find = qobject_cast<QLineEdit*>(watched->property("kavon_find_box").value<QObject*>())) {
            auto* over = static_cast<QWidget*>(watched);
            find->clear();
            find->setGeometry(over->geometry());
            find->show();
            find->raise();
            find->setFocus();
            return true;
        }
    return document_screen::eventFilter(watched, event);
}

void register_festival_entry_forms()
{
    // The print layouts are registered along with the screen, so one call at start-up covers both.
    kit::add_record_screen<entry_form>(table, true);
    register_festival_entry_prints();
}

} // namespace kavon::secretariat::festival
