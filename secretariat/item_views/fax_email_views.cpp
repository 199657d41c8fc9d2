/*
 * Declares the fax and e-mail item views, which share everything but the form, caption, kind and
 * right column held in `twins`. declare() fills the common settings and adds four hooks built
 * around a fax_files_panel: one creates it, one loads it, one can refuse an answer, and one copies
 * its answers and ticks into the request. The hooks keep no state of their own; they find the
 * panel again through the view.
 */
#include <QVBoxLayout>

#include "secretariat/item_views/fax_files_panel.h"
#include "secretariat/item_views/fax_header.h"
#include "secretariat/item_views/item_view_decls.h"
#include "documents/referral/referral_lines_grid.h"

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {

// What sets the fax view and the e-mail view apart; the tables and codes
// (document table, files' code, per-file rows' code, voice and note codes)
// are the kind's, from the registry.
struct twin {
    // Also the stem of the layout names: "kavon_auto_sanad_fax" gives "kavon_auto_sanad_fax.grd"
    // for the re-referral lines and "kavon_auto_sanad_fax1.grd" for the history.
    const char* form;
    QString caption;
    const char* kind;
    const char* right_column;
};

const twin twins[] = {
    {"kavon_auto_sanad_fax", QStringLiteral("جزئيات فايل مديريت فكس & اتوماسيون اداري"), "fax", "arja_fax"},
    {"kavon_auto_sanad_email", QStringLiteral("جزئيات فايل مديريت ايميل & اتوماسيون اداري"), "email", "arja_email"},
};

const std::vector<header_field>& header()
{
    static const std::vector<header_field> fields = {
        {QStringLiteral("mserial"), QStringLiteral("سريال"), QStringLiteral("serial")},
        {QStringLiteral("MDATE"), QStringLiteral("تاريخ"), QStringLiteral("date")},
        {QStringLiteral("mmozoh"), QStringLiteral("موضوع"), QStringLiteral("mozoh")},
        {QStringLiteral("mattach"), QStringLiteral("ملاحظات"), QStringLiteral("attach")},
    };
    return fields;
}

// Works because the panel is created as a child of the view; null as long as there is none.
fax_files_panel* files_of(item_view& view) { return view.findChild<fax_files_panel*>(); }

// Re-referral lines with a recipient: only they are sent.
bool has_rerefer_lines(item_view& view)
{
    return view.rerefer_grid() && !view.rerefer_grid()->new_lines().empty();
}

item_view_decl declare(const twin& t)
{
    const QString form = QString::fromLatin1(t.form);
    const document_kind& kind = document_kinds::registry().kind(QString::fromLatin1(t.kind));
    item_view_decl d;
    d.form = form;
    d.caption = t.caption;
    d.kind = kind.name;
    d.line_table = QStringLiteral("arja");
    d.right_column = QString::fromLatin1(t.right_column);
    d.histories = {{QStringLiteral("arja"), QStringLiteral("تاريخ ارجاع"), false,
                    QStringLiteral("دسترسي لازم براي ديدن ساير ارجاعات را نداريد"), form + QStringLiteral("1.grd")}};
    d.rerefer = true;
    d.receivable = kind.post_text;
    d.rerefer_layout = form + QStringLiteral(".grd");
    // No scanned pages; the document's files are the carried ones only,
    // shown by the view's own grid.
    d.pages = false;
    d.files = false;

    d.fields = header_fields(header());
    // The panel belongs to the view even when there is no area to lay it out in, so the other
    // hooks still find it.
    d.parts = [](item_view& view, QVBoxLayout* area) {
        auto* files = new fax_files_panel(&view);
        if (area)
            area->addWidget(files, 1);
    };
    d.load = [](item_view& view) {
        if (fax_files_panel* files = files_of(view)) {
            files->load(view.conn(), view.kind(), view.actor().company, view.item().sanad, view.item().serial);
            files->set_read_only(!view.item().may_answer());
        }
    };
    // A re-referral must pass on at least one file, so a missing panel counts as nothing ticked.
    // Without re-referral lines no tick is needed, and the empty string lets the answer through.
    d.refuse = [](item_view& view) {
        fax_files_panel* files = files_of(view);
        if (has_rerefer_lines(view) && (!files || files->ticked_files().empty()))
            return referral_texts::no_file_ticked;
        return QString();
    };
    // The answers of all files go along, ticked or not. The ticks apply to every re-referral line
    // alike: with files 0 and 2 ticked and two lines, both lines carry 0 and 2.
    d.prepare = [](item_view& view, answer_request& request) {
        fax_files_panel* files = files_of(view);
        if (!files)
            return;
        request.file_answers = files->answers();
        const std::vector<int> passed_on = files->ticked_files();
        for (referral_line& line : request.re_referrals)
            line.files = passed_on;
    };
    return d;
}

} // namespace

std::vector<item_view_decl> fax_email_view_decls()
{
    std::vector<item_view_decl> out;
    for (const twin& t : twins)
        out.push_back(declare(t));
    return out;
}

} // namespace kavon::secretariat
