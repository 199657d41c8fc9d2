// The views of a workflow request and of a drafted letter: their fields,
// the request's answer files and the letter's body.
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "database/store/declared_store.h"
#include "kit/attach/file_grid.h"
#include "masterdata/lists/base_list_reader.h"
#include "masterdata/lists/list_definitions.h"
#include "secretariat/item_views/drafted_body.h"
#include "secretariat/item_views/item_view_decls.h"
#include "secretariat/item_views/workflow_view_files.h"
#include "services/ui/messages.h"

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {

const QString withheld_lines = QStringLiteral("دسترسي لازم براي ديدن ساير ارجاعات را نداريد");

// The document row of the view's kind under the item's number, through
// the declared layout; nullopt when it is gone.
std::optional<store::declared_row> document_row(item_view& view, const QStringList& columns)
{
    const document_kind& kind = view.kind();
    store::declared_store::scope where{{QStringLiteral("company"), view.actor().company}};
    if (!kind.kind_column.isEmpty())
        where.emplace_back(kind.kind_column, kind.kind_value);
    store::declared_store rows(view.conn(), kind.document_table, {kind.number_column}, where);
    rows.set_columns(columns);
    return rows.load(view.item().sanad);
}

void fill(item_view& view, const std::optional<store::declared_row>& row, const QStringList& columns)
{
    for (const QString& c : columns)
        if (QLineEdit* box = view.field(QStringLiteral("m") + c))
            box->setText(row ? row->text(c).trimmed() : QString());
    if (QCheckBox* batel = view.check(QStringLiteral("mbatel")))
        batel->setChecked(row && row->value(QStringLiteral("batel")).toInt() == 1);
}

// ---- workflow request ------------------------------------------------------

void build_workflow(item_view& view, QVBoxLayout* area)
{
    view.add_field(area, QStringLiteral("mattach"), QStringLiteral("ملاحظات"));
    view.add_check(area, QStringLiteral("mbatel"), QStringLiteral("باطل شده"));
}

workflow_answer_files* answer_files_of(item_view& view) { return view.findChild<workflow_answer_files*>(); }

void load_workflow(item_view& view)
{
    const QStringList columns{QStringLiteral("attach"), QStringLiteral("batel")};
    QStringList descriptions;
    try {
        fill(view, document_row(view, columns), columns);
        masterdata::base_lists lists;
        descriptions = lists.use(view.conn(), masterdata::list_store::list_desc, 9, view.actor().company)->names();
    } catch (const db_error& e) {
        report_db_error(e);
    }
    if (answer_files_of(view))
        return;
    // The sender's files show their paths beside their descriptions.
    if (kit::file_grid* sent = view.files())
        sent->setColumnHidden(kit::file_grid::path, false);
    // The answer files on a tab of their own, after the sender's files.
    auto* page = new QWidget;
    auto* inner = new QVBoxLayout(page);
    auto* grid = new kit::file_grid(QStringLiteral("answer_files"));
    inner->addWidget(grid);
    int at = view.tabs()->count();
    for (int i = 0; i < view.tabs()->count(); ++i)
        if (view.tabs()->tabText(i) == view.decl().files_caption)
            at = i + 1;
    view.tabs()->insertTab(at, page, QStringLiteral("فايلهاي پاسخ"));
    // From the answered and sent lists the stored answer files are listed;
    // from the received and substitute lists the grid takes new ones.
    new workflow_answer_files(grid, view.conn(), view.actor().company, view.item().sanad, !view.item().may_answer(),
                              descriptions);
}

QString refuse_workflow(item_view& view)
{
    workflow_answer_files* files = answer_files_of(view);
    return files ? files->check() : QString();
}

void prepare_workflow(item_view& view, answer_request& request)
{
    if (workflow_answer_files* files = answer_files_of(view))
        files->prepare(request);
}

// ---- drafted letter --------------------------------------------------------

const QStringList drafted_columns{QStringLiteral("daftar_num"),   QStringLiteral("daftar_date"),
                                  QStringLiteral("nameh_num"),    QStringLiteral("mozoh"),
                                  QStringLiteral("name_gir"),     QStringLiteral("tabag"),
                                  QStringLiteral("baygan_date"),  QStringLiteral("baygan_place"),
                                  QStringLiteral("attach"),       QStringLiteral("batel")};

void build_drafted(item_view& view, QVBoxLayout* area)
{
    const std::pair<const char*, const char*> fields[] = {
        {"mdaftar_num", "سريال"},          {"mdaftar_date", "تاريخ"},  {"mnameh_num", "شماره نامه"},
        {"mmozoh", "موضوع"},               {"mname_gir", "گيرنده"},    {"mtabag", "طبقه بندي"},
        {"mbaygan_date", "تاريخ بايگاني"}, {"mbaygan_place", "محل بايگاني"}, {"mattach", "ملاحظات"}};
    for (const auto& [name, caption] : fields)
        view.add_field(area, QString::fromLatin1(name), QString::fromUtf8(caption));
    view.add_check(area, QStringLiteral("mbatel"), QStringLiteral("باطل شده"));
    auto* open = new QPushButton(QStringLiteral("Microsoft Word"));
    open->setObjectName(QStringLiteral("m_open"));
    auto* row = new QHBoxLayout;
    row->addWidget(open);
    row->addStretch();
    area->addLayout(row);
}

drafted_body* body_of(item_view& view) { return view.findChild<drafted_body*>(); }

// What opening the body came to, said to the user.
const QString body_not_opened = QStringLiteral(" امكان باز نمودن متن نامه وجود ندارد ");

void load_drafted(item_view& view)
{
    try {
        fill(view, document_row(view, drafted_columns), drafted_columns);
    } catch (const db_error& e) {
        report_db_error(e);
    }
    if (body_of(view))
        return;
    auto* body = new drafted_body(view.conn(), view.actor().company, view.item().sanad, &view);
    try {
        body->load();
    } catch (const db_error& e) {
        report_db_error(e);
    }
    if (auto* open = view.findChild<QPushButton*>(QStringLiteral("m_open")))
        QObject::connect(open, &QPushButton::clicked, body, [body] {
            switch (body->open()) {
            case open_result::opened: break;
            case open_result::refused_program: show_message(kit::file_grid::program_refused); break;
            case open_result::failed: show_message(body_not_opened); break;
            }
        });
}

void prepare_drafted(item_view& view, answer_request& request)
{
    if (drafted_body* body = body_of(view))
        body->prepare(request);
}

} // namespace

std::vector<item_view_decl> workflow_view_decls()
{
    item_view_decl workflow;
    workflow.form = QStringLiteral("kavon_auto_sanad_car");
    workflow.caption = QStringLiteral("جزئيات فايل گردش كار & اتوماسيون اداري");
    workflow.kind = QStringLiteral("workflow");
    workflow.line_table = QStringLiteral("arja");
    workflow.right_column = QStringLiteral("arja_car");
    // The view keeps no layout files.
    workflow.histories = {{QStringLiteral("arja"), QStringLiteral("تاريخ ارجاع"), false, withheld_lines, QString()}};
    workflow.rerefer = true;
    workflow.receivable = QStringLiteral("مديريت گردش کار");
    workflow.pages = true;   // its scans
    workflow.files = true;   // the sender's files, read-only
    workflow.files_caption = QStringLiteral("فايلهاي ضمائم");
    workflow.build = build_workflow;
    workflow.load = load_workflow;
    workflow.refuse = refuse_workflow;
    workflow.refuse_before_lines = true;   // the answer files before the new lines
    workflow.prepare = prepare_workflow;

    item_view_decl drafted;
    drafted.form = QStringLiteral("kavon_auto_sanad_nameh");
    drafted.caption = QStringLiteral("جزئيات فايل تحرير نامه & اتوماسيون اداري");
    drafted.kind = QStringLiteral("drafted_letter");
    drafted.line_table = QStringLiteral("arja");
    drafted.right_column = QStringLiteral("arja_nameh");
    drafted.histories = {{QStringLiteral("arja"), QStringLiteral("تاريخ ارجاع"), false, withheld_lines,
                          QStringLiteral("kavon_auto_sanad_nameh1.grd")}};
    drafted.rerefer = true;
    drafted.receivable = QStringLiteral("مديريت تحرير نامه");
    drafted.rerefer_layout = QStringLiteral("kavon_auto_sanad_nameh.grd");
    drafted.rerefer_layout_read = false;   // written once, when missing
    drafted.pages = false;   // no scans
    drafted.files = false;   // no attached files: the body instead
    drafted.build = build_drafted;
    drafted.load = load_drafted;
    drafted.prepare = prepare_drafted;

    return {std::move(workflow), std::move(drafted)};
}

} // namespace kavon::secretariat
