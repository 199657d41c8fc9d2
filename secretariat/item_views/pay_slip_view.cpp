// The pay slip view `kavon_auto_sanad_fish`: a slip another program put in
// the cartable, shown from its bytes, printed, copied out as a TIFF, and
// confirmed as seen from the received list.
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "kit/attach/image_copy.h"
#include "kit/attach/page_set_panel.h"
#include "secretariat/item_views/item_view_decls.h"
#include "secretariat/item_views/pay_slip.h"
#include "services/ui/messages.h"

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {

kit::page_set_panel* slip_panel(item_view& view)
{
    return view.findChild<kit::page_set_panel*>();
}

// The slip's viewer `ImgEdit1`, read only, one page: "بزرگ نمايي" fits,
// "چاپ" prints the slip shown, "كپي تصوير روي كامپيوتر" writes it as a
// TIFF into a chosen folder, asking nothing first (no slip shown: the
// failure notice once the folder is chosen).
void slip_parts(item_view& view, QVBoxLayout* area)
{
    auto* panel = new kit::page_set_panel(&view, {QStringLiteral("ImgEdit1"), QString()}, kit::page_set_use::reading);
    panel->set_paging_shown(false);
    panel->set_copy_format(kit::image_copy_format::tiff);
    panel->set_copy_asks(false);
    area->addWidget(panel, 10);   // the slip takes the tab, not the space left below it
}

void load_slip(item_view& view)
{
    // From any list but the received one the slip is only looked at: the
    // seen box ticked, no confirmation.
    if (!pay_slip_confirmable(view.item())) {
        view.bayan_box()->setChecked(true);
        view.update_button()->setEnabled(false);
    }
    const pay_slip slip = read_pay_slip(view.conn(), view.actor().company, view.item());
    QString notice = slip.notice;
    if (notice.isEmpty()) {
        // Decoded in memory, a TIFF too; bytes that are no picture leave
        // the viewer empty.
        kit::page_set_panel* panel = slip_panel(view);
        panel->set_pages({slip.bytes});
        if (!panel->panel()->viewer()->has_image())
            notice = pay_slip_texts::cannot_show;
    }
    if (!notice.isEmpty())
        show_notice_text(notice);
}

// "ذخيره و خروج": the question, the blank refusal, then the answer onto the
// item with no reply; true when stored (the view closes).
bool confirm_slip(item_view& view)
{
    if (!pay_slip_confirmable(view.item()))
        return false;
    if (msg_yesno(pay_slip_texts::sure, &view) != 1)
        return false;
    const QString answer = view.answer_box()->toPlainText();
    if (const QString refusal = pay_slip_refusal(answer); !refusal.isEmpty()) {
        msg_box(refusal, &view);
        view.answer_box()->setFocus();
        return false;
    }
    try {
        referral_service service(view.conn(), view.actor());
        const referral_outcome out = service.answer(pay_slip_confirmation(view.item(), answer));
        if (!out.done) {
            if (!out.refusal.isEmpty())
                msg_box(out.refusal, &view);
            return false;
        }
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    return true;
}

} // namespace

std::vector<item_view_decl> pay_slip_view_decls()
{
    item_view_decl d;
    d.form = QStringLiteral("kavon_auto_sanad_fish");
    d.caption = pay_slip_texts::caption;
    d.kind = QStringLiteral("pay_slip");
    d.pages = false;   // the slip is its own picture, not a page set
    d.files = false;
    d.has_roat = false;
    d.bayan_caption = pay_slip_texts::seen;
    d.own_media = false;
    d.records = false;   // no voice and no note go with a confirmation
    d.activation_look = false;   // the slip view keeps its look when it becomes active
    d.parts = slip_parts;
    d.load = load_slip;
    d.answer_instead = confirm_slip;
    return {d};
}

} // namespace kavon::secretariat
