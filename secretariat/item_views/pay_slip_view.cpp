// The pay slip view `kavon_auto_sanad_fish`: a slip another program put in
// the cartable, shown from its bytes, printed, copied out as a TIFF, and
// confirmed as seen from the received list.
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "kit/attach/image_copy.h"
#include "kit/attach/image_panel.h"
#include "secretariat/item_views/item_view.h"
#include "secretariat/item_views/pay_slip.h"
#include "services/ui/messages.h"

namespace kavon::secretariat {

namespace {

const QString viewer_name = QStringLiteral("ImgEdit1");

kit::image_view* slip_viewer(item_view& view)
{
    return view.findChild<kit::image_view*>(viewer_name);
}

// The slip's viewer with its three buttons: "بزرگ نمايي" fits, "چاپ" prints
// the slip shown, "كپي تصوير روي كامپيوتر" writes it as a TIFF into a
// chosen folder.
void build_slip(item_view& view, QVBoxLayout* area)
{
    auto* panel = new kit::image_panel({viewer_name, QString()}, &view);
    for (const char* gone : {"mscanner", "mfind", "mclear"})
        if (QPushButton* b = panel->button(QLatin1String(gone)))
            b->hide();
    auto* copy = new QPushButton(QStringLiteral("كپي تصوير روي كامپيوتر"), panel);
    copy->setObjectName(QStringLiteral("picture_save"));
    copy->setAutoDefault(false);
    QObject::connect(copy, &QPushButton::clicked, panel, [panel] {
        kit::image_view* viewer = panel->viewer();
        if (viewer->has_image() && ask_question(kit::image_copy_question))
            kit::copy_image_out(viewer->image(), panel->window(), kit::image_copy_format::tiff);
    });
    panel->buttons_row()->insertWidget(panel->buttons_row()->count() - 1, copy);
    area->addWidget(panel, 1);
}

void load_slip(item_view& view)
{
    // From any list but the received one the slip is only looked at: the
    // seen box ticked, no confirmation.
    if (!pay_slip_confirmable(view.item())) {
        if (QCheckBox* seen = view.bayan_box())
            seen->setChecked(true);
        if (QPushButton* update = view.update_button())
            update->setEnabled(false);
    }
    const pay_slip slip = read_pay_slip(view.conn(), view.actor().company, view.item());
    // Decoded in memory, a TIFF too; bytes that are no picture leave the
    // viewer empty.
    QString notice = slip.notice;
    if (notice.isEmpty() && !slip_viewer(view)->set_bytes(slip.bytes))
        notice = pay_slip_texts::cannot_show;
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
    d.copy_format = QStringLiteral("tif");
    d.has_roat = false;
    d.bayan_caption = pay_slip_texts::seen;
    d.own_media = false;
    d.records = false;   // no voice and no note go with a confirmation
    d.build = build_slip;
    d.load = load_slip;
    d.answer_instead = confirm_slip;
    return {d};
}

} // namespace kavon::secretariat
