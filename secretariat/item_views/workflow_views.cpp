// The views of a workflow request and of a drafted letter: their fields,
// the request's answer files and the letter's body.
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "database/db_error.h"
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

// A box of the document row, shown trimmed; the void mark.
kit::field_decl trimmed(const char* box, const QString& caption, const char* column)
{
    return kit::shown_field(QString::fromLatin1(box), caption, QString::fromLatin1(column)).trimmed();
}

kit::field_decl void_mark()
{
    return kit::shown_check(QStringLiteral("mbatel"), QStringLiteral("باطل شده"), QStringLiteral("batel"));
}

// ---- workflow request ------------------------------------------------------

workflow_answer_files* answer_files_of(item_view& view) { return view.findChild<workflow_answer_files*>(); }

void load_workflow(item_view& view)
{
    QStringList descriptions;
    try {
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

// The "Microsoft Word" button that opens the letter's body.
void drafted_parts(item_view&, QVBoxLayout* area)
{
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
    workflow.fields = {trimmed("mattach", QStringLiteral("ملاحظات"), "attach"), void_mark()};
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
    drafted.fields = {trimmed("mdaftar_num", QStringLiteral("سريال"), "daftar_num"),
                      trimmed("mdaftar_date", QStringLiteral("تاريخ"), "daftar_date"),
                      trimmed("mnameh_num", QStringLiteral("شماره نامه"), "nameh_num"),
                      trimmed("mmozoh", QStringLiteral("موضوع"), "mozoh"),
                      trimmed("mname_gir", QStringLiteral("گيرنده"), "name_gir"),
                      trimmed("mtabag", QStringLiteral("طبقه بندي"), "tabag"),
                      trimmed("mbaygan_date", QStringLiteral("تاريخ بايگاني"), "baygan_date"),
                      trimmed("mbaygan_place", QStringLiteral("محل بايگاني"), "baygan_place"),
                      trimmed("mattach", QStringLiteral("ملاحظات"), "attach"),
                      void_mark()};
    drafted.parts = drafted_parts;
    drafted.load = load_drafted;
    drafted.prepare = prepare_drafted;

    return {std::move(workflow), std::move(drafted)};
}

} // namespace kavon::secretariat
