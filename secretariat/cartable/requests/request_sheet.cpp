/*
 * Builds the request sheet and moves data between its widgets and request_sender. The boxes of the
 * first six tabs come from one declared list and are found by name from then on, so form(),
 * focus() and clear_kind() depend on the names in kind_fields(). The goods tabs are pages of their
 * own and share just the subject and the referral lines. A send reads the rights anew, gathers a
 * request_form, leaves checks and writing to the sender, and empties the boxes after success.
 * `phrase_` links the F9 key to the subject list, and database errors are reported where they are
 * caught.
 */
#include "secretariat/cartable/requests/request_sheet.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "database/whole_file.h"
#include "kit/attach/file_grid.h"
#include "kit/fields/declared_fields.h"
#include "kit/fields/field_layout.h"
#include "kit/session.h"
#include "kit/widgets/boxes.h"
#include "masterdata/lists/base_list_reader.h"
#include "masterdata/lists/list_form.h"
#include "secretariat/cartable/requests/goods_request_page.h"
#include "documents/kinds/document_kinds.h"
#include "documents/referral/referral_lines_grid.h"
#include "documents/widgets/choice_grid.h"
#include "services/data/persian_date.h"
#include "services/data/persian_date_edit.h"
#include "services/data/pick_lists.h"
#include "services/files/safe_open.h"
#include "services/login_state.h"
#include "services/ui/messages.h"

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {

// The six kinds' boxes, by the tab they stand on.
std::vector<kit::field_decl> kind_fields(const QStringList& advance_kinds, const QStringList& loan_kinds,
                                         std::function<std::vector<QStringList>()> mission_kinds,
                                         std::function<std::vector<QStringList>()> centres,
                                         std::function<std::vector<QStringList>()> projects,
                                         std::function<std::vector<QStringList>()> contracts)
{
    using kit::field;
    using kit::field_kind;
    // A box of this sort has a blank first entry, so index 0 means nothing chosen; clear_kind()
    // goes back to that index.
    const auto fixed = [](QString box, QString caption, QStringList entries, int tab) {
        // Picked from the list only: typing is not taken.
        kit::field_decl d = field(std::move(box), std::move(caption), {}, 0, field_kind::combo, tab);
        entries.prepend(QString());
        d.choices = entries;
        return d;
    };
    // The suffix ties a page's boxes together: "mor" gives `person_mor` and `person_name_mor`, and
    // form() builds the same names when it reads them.
    const auto requester = [](const QString& suffix, int tab) {
        return std::vector<kit::field_decl>{field("person_" + suffix, QStringLiteral("كد پرسنلي"), {}, 20, field_kind::line, tab),
                                            field("person_name_" + suffix, {}, {}, 51, field_kind::line, tab)};
    };
    // The number closing each declaration is the tab it stands on and must equal the value of its
    // request_kind, since kind_page() builds and lays out by that number.
    std::vector<kit::field_decl> f;
    const auto add = [&f](std::vector<kit::field_decl> more) { f.insert(f.end(), more.begin(), more.end()); };
    add(requester(QStringLiteral("mor"), 0));
    add({fixed(QStringLiteral("mmor"), QStringLiteral("نوع مرخصي"), request_sender::leave_kinds(), 0),
         field("mday", QStringLiteral("مدت مرخصي"), {}, 2, field_kind::number, 0),
         field("mclock", {}, {}, 2, field_kind::number, 0),
         field("mdate1_mor", QStringLiteral("از تاريخ"), {}, 10, field_kind::date, 0),
         field("mdate2_mor", QStringLiteral("تا تاريخ"), {}, 10, field_kind::date, 0),
         field("mattach_mor", QStringLiteral("توضيحات"), {}, 300, field_kind::notes, 0)});
    add(requester(QStringLiteral("mos"), 1));
    // The 9 digits of this amount, like those of the loan and the 12 of the money request, are
    // repeated in `amount_rooms`; a change here has to be made there too.
    add({fixed(QStringLiteral("mmos"), QStringLiteral("نوع مساعده"), advance_kinds, 1),
         field("mmoney_mos", QStringLiteral("مبلغ مساعده"), {}, 9, field_kind::amount, 1),
         field("mattach_mos", QStringLiteral("توضيحات"), {}, 300, field_kind::notes, 1)});
    add(requester(QStringLiteral("vam"), 2));
    add({fixed(QStringLiteral("mvam"), QStringLiteral("نوع وام"), loan_kinds, 2),
         field("mmoney_vam", QStringLiteral("مبلغ وام"), {}, 9, field_kind::amount, 2),
         field("magsat_vam", QStringLiteral("تعداد اقساط"), {}, 3, field_kind::number, 2),
         field("mattach_vam", QStringLiteral("توضيحات"), {}, 300, field_kind::notes, 2)});
    add({field("mattach_nameh", {}, {}, 1000, field_kind::notes, 3)});
    add(requester(QStringLiteral("mar"), 4));
    // The mission kinds come through a function, unlike the leave, advance and loan kinds, which
    // are handed in as finished lists.
    add({kit::list_field("mmar", QStringLiteral("نوع ماموريت"), {}, 50, std::move(mission_kinds)).on_tab(4),
         field("mday_mar", QStringLiteral("مدت ماموريت"), {}, 2, field_kind::number, 4),
         field("mclock_mar", {}, {}, 2, field_kind::number, 4),
         field("mminute_mar", {}, {}, 2, field_kind::number, 4),
         field("mdate1_mar", QStringLiteral("از تاريخ"), {}, 10, field_kind::date, 4),
         field("mdate2_mar", QStringLiteral("تا تاريخ"), {}, 10, field_kind::date, 4),
         field("mattach_mar", QStringLiteral("توضيحات"), {}, 300, field_kind::notes, 4)});
    // Centre and project are chosen by name; the code that belongs to the name is looked up later,
    // in form().
    add({field("mmoney", QStringLiteral("مبلغ درخواستي"), {}, 12, field_kind::amount, 5),
         kit::list_field("mcenter", QStringLiteral("مرکز"), {}, 50, std::move(centres)).on_tab(5),
         kit::list_field("mprojeh", QStringLiteral("پروژه"), {}, 50, std::move(projects)).on_tab(5),
         kit::list_field("mgharar", QStringLiteral("قرارداد"), {}, 20, std::move(contracts))
             .with_headings({QStringLiteral("شماره قرارداد"), QStringLiteral("موضوع قرارداد"), QStringLiteral("طرف قرارداد"),
                            QStringLiteral("تاريخ")})
             .on_tab(5),
         field("mattach_money", QStringLiteral("توضيحات"), {}, 300, field_kind::notes, 5)});
    return f;
}

// The digits an amount box takes while typed (without grouping), and the
// room it keeps once left, grouped in thousands.
struct amount_room {
    const char* box;
    int typing;
    int shown;
};
// The second number is the first with its separators: 12 digits take 3 commas, as in
// 999,999,999,999, which makes 15, and 9 digits take 2, which makes 11. The boxes are known by
// name, so a renamed box loses this handling without an error.
constexpr amount_room amount_rooms[] = {{"mmoney", 12, 15}, {"mmoney_mos", 9, 11}, {"mmoney_vam", 9, 11}};

// The code beside a name in rows of (name, code).
QString code_of(const std::vector<QStringList>& rows, const QString& name)
{
    // The first row with the name wins when two share it. A name that is not in the list, or a row
    // without a second column, gives an empty code.
    const QString wanted = name.trimmed();
    for (const QStringList& r : rows)
        if (!r.isEmpty() && r.first() == wanted)
            return r.value(1);
    return {};
}

} // namespace

request_sheet::request_sheet(const cartable_context& context, QWidget* parent)
    : QWidget(parent), context_(context), sender_(kit::store_login(context.login))
{
    setObjectName(QStringLiteral("request_sheet"));
    setLayoutDirection(Qt::RightToLeft);
    login_state& login = context_.login;
    connection& conn = kit::session_connection(login);

    // The lists of the kinds are read once, as the sheet opens.
    QStringList advance_kinds, loan_kinds;
    // The four reads share one try: a database error is reported, the lists not yet read stay
    // empty and the sheet still opens.
    try {
        masterdata::base_lists lists;
        advance_kinds = lists.use(conn, masterdata::list_store::list_desc, 48, login.current_company)->names();
        loan_kinds = lists.use(conn, masterdata::list_store::list_desc, 49, login.current_company)->names();
        // Name first, code second: code_of() relies on this order for the centres and the
        // projects.
        centres_ = kit::shared_columns(conn, login, lookup_list::center, {QStringLiteral("center_name"), QStringLiteral("center_code")});
        projects_ = kit::shared_columns(conn, login, lookup_list::projeh, {QStringLiteral("projeh_name"), QStringLiteral("projeh_code")});
    } catch (const db_error& e) {
        report_db_error(e);
    }
    const auto as_rows = [](const QStringList& names) {
        std::vector<QStringList> rows;
        for (const QString& n : names)
            rows.push_back({n});
        return rows;
    };
    // The functions capture the sheet, so the fields must not outlive it. Centres and projects are
    // answered from the rows read above, while mission kinds and contracts go to the database when
    // asked for.
    fields_ = std::make_unique<kit::declared_fields>(kind_fields(
        advance_kinds, loan_kinds, [this, as_rows] { return as_rows(sender_.mission_kinds()); },
        [this] { return centres_; }, [this] { return projects_; },
        [this] { return sender_.contracts(); }));

    // The subject over the letter-subject list, its editor beside it.
    subject_ = new kit::pick_box(this);
    subject_->setObjectName(QStringLiteral("mmozoh_nameh"));
    // The box takes more than the 40 characters the workflow row keeps. A subject of 60 can be
    // typed and is then refused by personal_requests::check, instead of being cut off while
    // typing.
    subject_->lineEdit()->setMaxLength(100);
    subject_->setMinimumContentsLength(30);
    // The value and the shown text of a choice are the same subject. subjects() applies `phrase_`,
    // so this one source serves both the full and the narrowed list.
    subject_->source = [this] {
        std::vector<kit::pick_box::choice> out;
        for (const QString& s : subjects())
            out.push_back({s, s});
        return out;
    };
    // Closing the list ends its narrowing.
    subject_->after_popup = [this] { phrase_.clear(); };
    // F9 may arrive at the box or at the line edit inside it, depending on which has the focus, so
    // both are watched.
    subject_->installEventFilter(this);
    subject_->lineEdit()->installEventFilter(this);
    auto* subject_editor = new QPushButton(QStringLiteral("..."), this);
    subject_editor->setObjectName(QStringLiteral("SSCommand"));
    subject_editor->setToolTip(QStringLiteral("ليست موضوعات"));
    connect(subject_editor, &QPushButton::clicked, this, [] {
        masterdata::open_list_from(QStringLiteral("payam"), QStringLiteral("SSCommand"), QStringLiteral("list_mozoh_nameh"));
    });
    auto* subject_row = new QHBoxLayout;
    subject_row->addWidget(kit::caption_label(this, QStringLiteral("موضوع")));
    subject_row->addWidget(subject_, 1);
    subject_row->addWidget(subject_editor);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab2"));
    // The page index, the request_kind value and the place in request_tabs() are one number here.
    // Tabs 0 to 5 are built from the declared fields; 6 and 7 are goods pages, told apart by the
    // flag.
    for (int tab = 0; tab < request_kind_count; ++tab) {
        QWidget* page = tab < 6 ? kind_page(tab) : make_goods_request_page(context_, tab == 7, tabs_);
        tabs_->addTab(page, request_tabs()[size_t(tab)].caption);
    }
    // Connected after the tabs are added: the first tab added becomes current and signals it, and
    // at that time `files_` has not been made yet.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == int(request_kind::general))
            general_page_shown();
        // The goods pages send no files.
        files_->setEnabled(tab < 6);
    });

    referral_actor actor{login.current_company, login.current_user_serial, login.current_user_name, login.today_persian};
    // The grid is given the same "workflow" kind that request_sender::build sends under, so lines
    // are entered for the kind of document they end up on.
    lines_ = new referral_lines_grid(conn, actor, document_kinds::registry().kind(QStringLiteral("workflow")), {}, this);
    lines_->setObjectName(QStringLiteral("SSDBGrid_nameh"));
    // A refusal that names the lines puts the caret into their grid.
    lines_->setFocusProxy(lines_->grid());
    // A request's lines are new lines: what a sent line shows stays hidden.
    for (const int c : {referral_lines_grid::sender, referral_lines_grid::sent_at, referral_lines_grid::answer,
                        referral_lines_grid::answered_at, referral_lines_grid::voice, referral_lines_grid::status,
                        referral_lines_grid::answered_by, referral_lines_grid::note})
        lines_->grid()->setColumnHidden(c, true);
    lines_->picker_button()->setText(QStringLiteral("انتقال ليست گيرندگان به رديف ارجاعات"));
    // Picked names that are no post of the list are passed by unsaid.
    lines_->set_quiet_refusals(true);

    files_ = new kit::file_grid(QStringLiteral("SSDBGrid6"), this);
    // What remains is the path alone, which is what form() reads from a row.
    for (const int c : {kit::file_grid::desc, kit::file_grid::save, kit::file_grid::remove, kit::file_grid::copy_out,
                        kit::file_grid::run})
        files_->setColumnHidden(c, true);
    auto* show = new QPushButton(QStringLiteral("نمايش محتواي فايل"), this);
    show->setObjectName(QStringLiteral("SSCommand3"));
    connect(show, &QPushButton::clicked, this, &request_sheet::show_file);
    auto* send_button = new QPushButton(QStringLiteral(" ارسال درخواست "), this);
    send_button->setObjectName(QStringLiteral("arja"));
    connect(send_button, &QPushButton::clicked, this, &request_sheet::send);

    auto* bottom = new QHBoxLayout;
    auto* file_column = new QVBoxLayout;
    file_column->addWidget(files_, 1);
    file_column->addWidget(show, 0, Qt::AlignLeft);
    bottom->addWidget(lines_, 3);
    bottom->addLayout(file_column, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(subject_row);
    layout->addWidget(tabs_, 3);
    layout->addLayout(bottom, 2);
    layout->addWidget(send_button, 0, Qt::AlignLeft);
    kit::install_enter_as_tab(this);
    // Comes after the tabs, because the requester boxes exist only once kind_page() has built
    // their pages.
    fill_requester();
}

// `fields_` is a unique_ptr, and deleting what it holds needs the full type of
// kit::declared_fields, which is included here.
request_sheet::~request_sheet() = default;

QWidget* request_sheet::kind_page(int tab)
{
    auto* page = new QWidget(tabs_);
    page->setObjectName(QStringLiteral("request_page_%1").arg(tab));
    // The boxes of the tab are made first; the layouts below then place them by name. A field
    // declared for a tab has to be named in its layout as well.
    fields_->build(page, tab);
    using kit::box;
    using kit::row;
    const auto requester = [&](const QString& suffix) { return row({box("person_" + suffix), box("person_name_" + suffix)}); };
    switch (request_kind(tab)) {
    case request_kind::leave:
        kit::lay_out(*fields_, tab, kit::column({requester("mor"), box("mmor"), row({box("mday"), box("mclock"), kit::stretch()}),
                                                 row({box("mdate1_mor"), box("mdate2_mor"), kit::stretch()}), box("mattach_mor"), kit::stretch()}));
        break;
    case request_kind::advance:
        kit::lay_out(*fields_, tab, kit::column({requester("mos"), box("mmos"), box("mmoney_mos"), box("mattach_mos"), kit::stretch()}));
        break;
    case request_kind::loan:
        kit::lay_out(*fields_, tab, kit::column({requester("vam"), box("mvam"), box("mmoney_vam"), box("magsat_vam"),
                                                 box("mattach_vam"), kit::stretch()}));
        break;
    case request_kind::general: {
        // This button stands on the general page alone and is no declared field; it stores the
        // text as the user's template through keep_template().
        auto* copy = new QPushButton(QStringLiteral("کپي "), page);
        copy->setObjectName(QStringLiteral("SSCommand5"));
        connect(copy, &QPushButton::clicked, this, &request_sheet::keep_template);
        kit::lay_out(*fields_, tab, kit::column({box("mattach_nameh"), kit::own(copy)}));
        break;
    }
    case request_kind::mission:
        kit::lay_out(*fields_, tab, kit::column({requester("mar"), box("mmar"),
                                                 row({box("mday_mar"), box("mclock_mar"), box("mminute_mar"), kit::stretch()}),
                                                 row({box("mdate1_mar"), box("mdate2_mar"), kit::stretch()}), box("mattach_mar"), kit::stretch()}));
        break;
    case request_kind::money:
        kit::lay_out(*fields_, tab, kit::column({box("mmoney"), box("mcenter"), box("mprojeh"), box("mgharar"),
                                                 box("mattach_money"), kit::stretch()}));
        break;
    default:
        break;
    }
    // The requester boxes are shown, never typed.
    for (const QString suffix : {"mor", "mos", "vam", "mar"})
        for (const QString& name : {"person_" + suffix, "person_name_" + suffix})
            if (auto* line = fields_->box_as<QLineEdit>(name))
                line->setReadOnly(true);
    // An amount not typed yet shows nothing; the amount boxes stand beside
    // their captions, as the other boxes do.
    for (const amount_room& room : amount_rooms)
        if (auto* amount = fields_->box_as<QLineEdit>(QLatin1String(room.box)); amount && page->isAncestorOf(amount)) {
            // The page test before this line matters because the loop runs for each of the six
            // pages: without it the advance amount, made with tab 1, would be set up and connected
            // again for tabs 2 to 5.
            amount->clear();
            amount->setMaxLength(10);
            amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The filter changes the box between plain digits and grouped display as the focus
            // comes and goes.
            amount->installEventFilter(this);
            // A zero amount shows nothing once the box is left.
            connect(amount, &QLineEdit::editingFinished, amount, [amount] {
                // amount_of() answers nullopt for a text it cannot read as whole rials, and
                // nullopt does not equal 0. So "0" is cleared, while a fraction such as "12.5"
                // stays in the box for the user to see and correct.
                if (personal_requests::amount_of(amount->text()) == qint64(0))
                    amount->clear();
            });
            // QLayout::setAlignment answers true just for the layout that holds the box directly,
            // so the page's layouts are tried until one does. AlignAbsolute keeps right as right;
            // in a right-to-left sheet a plain AlignRight would be mirrored to the left.
            for (QLayout* l : page->findChildren<QLayout*>())
                if (l->setAlignment(amount, Qt::AlignRight | Qt::AlignAbsolute))
                    break;
        }
    // These boxes have no captions of their own or share one in a row, so the tip tells which unit
    // a number is in.
    const std::pair<const char*, const char*> tips[] = {{"mday", "روز"},        {"mclock", "ساعت"},
                                                        {"mday_mar", "روز"},    {"mclock_mar", "ساعت"},
                                                        {"mminute_mar", "دقيقه"}};
    for (const auto& [name, tip] : tips)
        if (QWidget* w = fields_->box(QLatin1String(name)))
            w->setToolTip(QString::fromUtf8(tip));
    return page;
}

void request_sheet::fill_requester()
{
    try {
        // Without a post the code is empty, person_name() then answers empty too, and the
        // requester boxes stay blank.
        const request_rights r = sender_.rights(context_.login.current_user_name);
        const QString name = sender_.person_name(r.person);
        // The same requester is written to the four pages that show one; the general and money
        // pages have no such boxes.
        for (const QString suffix : {"mor", "mos", "vam", "mar"}) {
            if (auto* code = fields_->box_as<QLineEdit>("person_" + suffix))
                code->setText(r.person);
            if (auto* shown = fields_->box_as<QLineEdit>("person_name_" + suffix))
                shown->setText(name);
        }
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

QWidget* request_sheet::box(const QString& name) const
{
    // Refusals name two sorts of widgets: declared boxes such as `mday`, and shared controls such
    // as `SSDBGrid6` or `SSDBGrid_nameh`, which the fields do not know. The second are found by
    // their object names, so those names must stay as set in the constructor.
    if (QWidget* w = fields_->box(name))
        return w;
    return findChild<QWidget*>(name);
}

QString request_sheet::text_of(const QString& name) const
{
    QWidget* w = fields_->box(name);
    // The date box is asked for first so that its text comes from date_text(), whatever widget
    // class it builds on. An unknown name or another sort of widget gives an empty text.
    if (auto* date = qobject_cast<persian_date_edit*>(w))
        return date->date_text();
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->text();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    if (auto* notes = qobject_cast<QPlainTextEdit*>(w))
        return notes->toPlainText();
    return {};
}

request_form request_sheet::form(request_kind kind) const
{
    // Indexed by request_kind. The empty entries are the general and money requests, whose boxes
    // do not follow the naming by suffix and are read one by one below.
    static const char* const suffixes[] = {"mor", "mos", "vam", "", "mar", ""};
    request_form f;
    f.subject = subject_->currentText();
    f.lines = referral_lines();
    for (int r = 0; r < files_->rowCount(); ++r)
        f.paths << files_->row_path(r);
    f.user_name = context_.login.current_user_name;
    const int k = int(kind);
    // The goods kinds, 6 and 7, have no entry among the six suffixes; returning here keeps the
    // index in range and leaves them the shared controls.
    if (k >= 6)
        return f;
    const QString suffix = QLatin1String(suffixes[k]);
    if (!suffix.isEmpty()) {
        f.person = text_of("person_" + suffix);
        f.person_name = text_of("person_name_" + suffix);
        // For a leave the suffix "mor" gives `mmor` for the kind and `mattach_mor` for the
        // description; the other three kinds with a suffix work alike.
        f.kind_text = text_of("m" + suffix);
        f.description = text_of("mattach_" + suffix);
    }
    switch (kind) {
    case request_kind::leave:
        f.days = text_of(QStringLiteral("mday"));
        f.hours = text_of(QStringLiteral("mclock"));
        f.date1 = text_of(QStringLiteral("mdate1_mor"));
        f.date2 = text_of(QStringLiteral("mdate2_mor"));
        break;
    case request_kind::mission:
        f.days = text_of(QStringLiteral("mday_mar"));
        f.hours = text_of(QStringLiteral("mclock_mar"));
        f.minutes = text_of(QStringLiteral("mminute_mar"));
        f.date1 = text_of(QStringLiteral("mdate1_mar"));
        f.date2 = text_of(QStringLiteral("mdate2_mar"));
        break;
    case request_kind::advance: f.amount = text_of(QStringLiteral("mmoney_mos")); break;
    case request_kind::loan:
        f.amount = text_of(QStringLiteral("mmoney_vam"));
        f.instalments = text_of(QStringLiteral("magsat_vam"));
        break;
    case request_kind::general: f.general_text = text_of(QStringLiteral("mattach_nameh")); break;
    case request_kind::money:
        f.amount = text_of(QStringLiteral("mmoney"));
        f.centre_name = text_of(QStringLiteral("mcenter")).trimmed();
        // The code is found from the shown name, so it is trimmed first, and a name that is not in
        // the list leaves the code empty. Two centres of one name would both give the code of the
        // first.
        f.centre_code = code_of(centres_, f.centre_name);
        f.project_name = text_of(QStringLiteral("mprojeh")).trimmed();
        f.project_code = code_of(projects_, f.project_name);
        f.contract = text_of(QStringLiteral("mgharar"));
        f.description = text_of(QStringLiteral("mattach_money"));
        break;
    default: break;
    }
    return f;
}

std::vector<referral_line> request_sheet::referral_lines() const
{
    // Each line keeps its place in the grid, counted from 0: a blank row
    // between two lines keeps its number unused. The grid holds no stored
    // line, so its rows are the new lines with the blank ones among them.
    std::vector<referral_line> lines = lines_->new_lines();
    // Pairs the grid's filled rows with the new lines in order. With line A, a blank row and line
    // B, `rows` has three entries and `lines` two: A gets 0, row 1 is skipped and B gets 2. This
    // holds as long as new_lines() leaves out the same blank rows; `next` is tested so that a
    // difference cannot run past the end.
    const std::vector<QStringList> rows = lines_->grid()->rows();
    size_t next = 0;
    for (size_t r = 0; r < rows.size() && next < lines.size(); ++r)
        if (!rows[r].join(QString()).trimmed().isEmpty())
            lines[next++].radif = int(r);
    return lines;
}

void request_sheet::focus(const QString& name)
{
    if (QWidget* w = box(name)) {
        // A box on the page in front keeps that page shown; for the shared controls outside the
        // tabs the test fails and the tab is left alone.
        if (QWidget* page = fields_->page(tabs_->currentIndex()); page && page->isAncestorOf(w))
            tabs_->setCurrentWidget(page);
        w->setFocus();
    }
}

void request_sheet::clear_kind(request_kind kind)
{
    // The names come from personal_requests, so which boxes a send empties is decided there. The
    // date box is tested before the line edit so that it gets its empty mask and not a bare empty
    // text.
    for (const QString& name : personal_requests::cleared_boxes(kind)) {
        QWidget* w = fields_->box(name);
        if (auto* date = qobject_cast<persian_date_edit*>(w))
            date->set_date_text(empty_date_text);
        else if (auto* line = qobject_cast<QLineEdit*>(w))
            line->clear();
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            combo->isEditable() ? combo->setEditText(QString()) : combo->setCurrentIndex(0);
        else if (auto* notes = qobject_cast<QPlainTextEdit*>(w))
            notes->clear();
    }
}

void request_sheet::send()
{
    const int tab = tabs_->currentIndex();
    try {
        // Read again at each click, not kept from the opening, so a right given or withdrawn in
        // the meantime counts. The same row supplies the personnel code for the log.
        const request_rights rights = sender_.rights(context_.login.current_user_name);
        if (const std::optional<QString> refusal = personal_requests::dispatch_refusal(rights, tab)) {
            // An empty refusal still stops the send, just without a message.
            if (!refusal->isEmpty())
                msg_box(*refusal, this);
            return;
        }
        if (tab >= 6) {
            // A goods page checks and sends by itself and gets the two shared inputs from here.
            // Its answer says whether to empty them or which of them to put the focus on.
            const sheet_send_result done = send_goods_request_page(tabs_->widget(tab), {subject_->currentText(), referral_lines()});
            if (done.sent) {
                subject_->setEditText(QString());
                lines_->grid()->clear_rows();
            } else if (done.focus == sheet_focus::subject) {
                subject_->setFocus();
            } else if (done.focus == sheet_focus::referral_lines) {
                lines_->grid()->setFocus();
            }
            return;
        }
        const auto kind = request_kind(tab);
        // The form is gathered before the checks and the question, so what is confirmed is exactly
        // what is sent, even if a box changed meanwhile.
        const request_send_outcome out = sender_.send(kind, form(kind), rights.person, [this](const QString& question) {
            return msg_yesno_big(question, this) == 1;
        });
        if (!out.done) {
            // No text means the user answered no to the question: nothing is shown and the focus
            // is left where it is.
            if (!out.refusal.isEmpty()) {
                msg_box(out.refusal, this);
                focus(out.focus);
            }
            return;
        }
        // Reached after a successful send only. A refusal or a database error leaves the typed
        // request in place to be corrected and sent again.
        lines_->grid()->clear_rows();
        for (int r = 0; r < files_->rowCount(); ++r)
            files_->set_row_path(r, QString());
        subject_->setEditText(QString());
        clear_kind(kind);
        show_notice(request_texts::sent);
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

QStringList request_sheet::subjects() const
{
    QStringList all;
    try {
        login_state& login = context_.login;
        connection& conn = kit::session_connection(login);
        pick_list_view view(kit::session_lookup(conn, login), lookup_list::mozoh);
        // The list is refreshed each time it is asked for, so subjects added through the editor
        // button appear without opening the sheet anew.
        view.refresh(conn);
        for (size_t r = 0; r < view.size(); ++r)
            if (const QString s = view.value(r, QStringLiteral("explain")).toString().trimmed(); !s.isEmpty())
                all << s;
    } catch (const db_error& e) {
        report_db_error(e);
    }
    // After a database error this still runs, on whatever was gathered before it.
    return personal_requests::narrowed(all, phrase_);
}

void request_sheet::narrow_subjects()
{
    // Set before refill(), since the list is drawn from subjects(), which filters by this phrase.
    // The typed text is kept apart, untrimmed, and put back afterwards because refilling the box
    // may change it.
    phrase_ = subject_->currentText().trimmed();
    const QString typed = subject_->currentText();
    subject_->refill();
    subject_->setEditText(typed);
    // An empty phrase just restores the full list without opening it. Once the list closes,
    // `after_popup` clears the phrase, so the next opening shows the subjects unfiltered.
    if (!phrase_.isEmpty() && isVisible())
        subject_->showPopup();
}

bool request_sheet::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == subject_ || watched == subject_->lineEdit()) && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F9) {
        narrow_subjects();
        // The key is used up here, so the box does not act on F9 as well.
        return true;
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        for (const amount_room& room : amount_rooms) {
            // The cast below rests on this test: the names in `amount_rooms` belong to line edits.
            if (watched->objectName() != QLatin1String(room.box))
                continue;
            auto* amount = static_cast<QLineEdit*>(watched);
            if (event->type() == QEvent::FocusOut) {
                // The filter runs before the box handles the event itself, so the wider limit is
                // in force by the time it is left. With the limit still at 9, a grouped
                // 123,456,789 of 11 characters would be cut.
                amount->setMaxLength(room.shown);
                amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                break;
            }
            // Typed without grouping from the left: the digits alone, at
            // most `typing`.
            amount->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            // The grouping goes before the limit shrinks, because setMaxLength cuts a text that is
            // too long. 123,456,789 becomes 123456789 and fits in 9; the other way round it would
            // be cut to 123,456,7 and turn into another amount. Zero and unreadable texts are left
            // as they are.
            if (const std::optional<qint64> v = personal_requests::amount_of(amount->text()); v && *v != 0)
                amount->setText(QString::number(*v));
            amount->setMaxLength(room.typing);
            break;
        }
    // Focus events are watched, not used up: they go on to the box, which still has its own work
    // to do on them.
    return QWidget::eventFilter(watched, event);
}

void request_sheet::general_page_shown()
{
    auto* text = fields_->box_as<QPlainTextEdit>(QStringLiteral("mattach_nameh"));
    // The template goes into an empty box only, so leaving the tab and coming back does not
    // overwrite a text already begun. A box emptied while the tab is in front stays empty until
    // the tab is shown again.
    if (!text || !text->toPlainText().isEmpty())
        return;
    try {
        const request_rights r = sender_.rights(context_.login.current_user_name);
        if (r.has_post)
            text->setPlainText(r.nameh_form);
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

void request_sheet::keep_template()
{
    try {
        // What is stored here is what general_page_shown() offers next time. An emptied box stores
        // an empty template.
        sender_.save_template(context_.login.current_user_name, text_of(QStringLiteral("mattach_nameh")));
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

void request_sheet::show_file()
{
    const int row = files_->currentRow();
    // The current row is -1 while no row is chosen; that and a blank path both end quietly.
    const QString path = row >= 0 ? files_->row_path(row).trimmed() : QString();
    if (path.isEmpty())
        return;
    QByteArray bytes;
    // A missing file is not reported; a program is never run.
    if (!read_bounded_file(path, qint64(512) * 1024 * 1024, bytes))
        return;
    // The file is opened from the bytes just read, under its bare name, so its folder plays no
    // part. Of the possible results, a refused program alone gets a message.
    if (safe_open(QFileInfo(path).fileName(), bytes) == open_result::refused_program)
        msg_box(kit::file_grid::program_refused, this);
}

QWidget* make_request_sheet(const cartable_context& context, QWidget* parent)
{
    // Callers get a plain QWidget and need not know the class; the sheet belongs to `parent` by
    // Qt's rules, or to the caller when that is null.
    return new request_sheet(context, parent);
}

} // namespace kavon::secretariat
