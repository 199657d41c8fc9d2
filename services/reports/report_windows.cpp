/*
 * Puts reports on screen: a page view draws one page at a time from a shared page source, a
 * preview runs a form and prints its document, and further windows name, list and show saved
 * reports. The preview and the viewer both hand their document to a page view through set_source,
 * and redraw() renders the current page again whenever the page or the zoom changes. Open previews
 * are listed in a static vector, so that saving a layout can rerun those that use it. Printing
 * from the button needs a printer runner set beforehand; the runner for long work is optional.
 */
#include "services/reports/report_windows.h"

#include "services/reports/page_painter.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"
#include "services/reports/saved_report.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPagedPaintDevice>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kavon {

namespace {

// Every open preview, for the designer's reload.
std::vector<QPointer<report_preview>>& previews()
{
    // QPointer entries turn null when their window is destroyed, so code walking the list tests
    // each one before use.
    static std::vector<QPointer<report_preview>> list;
    return list;
}

QPushButton* button(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

report_preview::printer_run& printer_runner()
{
    // Empty until set_printer_run() is called; until then a click on the print button does
    // nothing.
    static report_preview::printer_run run;
    return run;
}

} // namespace

// --- page view ---------------------------------------------------------------

report_page_view::report_page_view(QWidget* parent) : QWidget(parent)
{
    auto* bar = new QHBoxLayout;
    auto* first = button(QStringLiteral("m_first"), QStringLiteral("|<"), this);
    auto* previous = button(QStringLiteral("m_pre"), QStringLiteral("<"), this);
    auto* next = button(QStringLiteral("m_next"), QStringLiteral(">"), this);
    auto* last = button(QStringLiteral("m_last"), QStringLiteral(">|"), this);
    page_label_ = new QLabel(this);
    zoom_box_ = new QComboBox(this);
    zoom_box_->setObjectName(QStringLiteral("zoom"));
    // A page opens whole, fitted to the window; the fixed sizes follow.
    zoom_box_->addItem(QStringLiteral("كل صفحه"), whole_page);
    for (int z : {50, 75, 100, 125, 150, 200})
        zoom_box_->addItem(QStringLiteral("%1%").arg(z), z);
    zoom_box_->setCurrentIndex(0);
    // Set by hand because the combo box is connected to set_zoom() only further down, so choosing
    // the entry above does not reach it.
    zoom_ = whole_page;
    // Pages run from the right in a right-to-left window: "first" sits right.
    for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(previous),
                       static_cast<QWidget*>(page_label_), static_cast<QWidget*>(next), static_cast<QWidget*>(last)})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(zoom_box_);
    scroll_ = new QScrollArea(this);
    // Created without a parent; setWidget() below hands it to the scroll area, which then owns it.
    image_ = new QLabel;
    image_->setAlignment(Qt::AlignCenter);
    scroll_->setWidget(image_);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addLayout(bar);
    box->addWidget(scroll_, 1);
    connect(first, &QPushButton::clicked, this, [this] { show_page(0); });
    // The handlers may ask for a page before the first or after the last one, since show_page()
    // clamps the number.
    connect(previous, &QPushButton::clicked, this, [this] { show_page(page_ - 1); });
    connect(next, &QPushButton::clicked, this, [this] { show_page(page_ + 1); });
    connect(last, &QPushButton::clicked, this, [this] { show_page(source_ ? source_->page_count() - 1 : 0); });
    connect(zoom_box_, &QComboBox::currentIndexChanged, this,
            [this] { set_zoom(zoom_box_->currentData().toInt()); });
}

void report_page_view::set_source(std::shared_ptr<const page_source> source, int page)
{
    source_ = std::move(source);
    // Forgets the old page number, else show_page() would take the same number in a new document
    // for no change and leave the old image up. After a reload on page index 3, index 3 must be
    // drawn again.
    page_ = -1;
    show_page(page);
}

void report_page_view::show_page(int index)
{
    if (!source_ || source_->page_count() == 0) {
        image_->clear();
        page_label_->clear();
        return;
    }
    // Page numbers count from 0. With five pages, "next" on index 4 asks for 5, is clamped back to
    // 4, equals page_ and returns without rendering again.
    index = std::clamp(index, 0, source_->page_count() - 1);
    if (index == page_)
        return;
    page_ = index;
    redraw();
}

void report_page_view::set_zoom(int percent)
{
    // whole_page is a marker and not a percentage, so it must bypass the clamp to 10..400.
    zoom_ = percent == whole_page ? whole_page : std::clamp(percent, 10, 400);
    redraw();
}

QSize report_page_view::image_size() const
{
    // Converts device pixels to logical ones: a pixmap 800 wide at a ratio of 2 reports 400. The
    // size is invalid while no page is shown.
    const QPixmap shown = image_->pixmap();
    return shown.isNull() ? QSize() : shown.size() / shown.devicePixelRatio();
}

QSize report_page_view::room() const
{
    return scroll_->maximumViewportSize();
}

int report_page_view::page_dpi() const
{
    // Multiplies before dividing, as these are integers: 96 dpi at 75 percent gives 7200 / 100 =
    // 72. With no page to fit, whole_page counts as 100 percent.
    if (zoom_ != whole_page || !source_ || page_ < 0)
        return std::max(10, logicalDpiX() * (zoom_ == whole_page ? 100 : zoom_) / 100);
    const QSize page = source_->page_size(page_);   // twips
    // The largest viewport, measured as if no scroll bars were shown, so bars coming or going do
    // not change the fit. Four pixels are kept spare each way.
    const QSize room = scroll_->maximumViewportSize() - QSize(4, 4);
    if (page.width() <= 0 || page.height() <= 0 || room.width() <= 0 || room.height() <= 0)
        return logicalDpiX();
    // The tighter direction decides. A page of 12240 x 15840 twips in a room of 600 x 800 pixels
    // allows 70.6 dpi by width and 72.7 by height; 70 is used, cut down rather than rounded so
    // that the page does not outgrow the room. The floor of 10 dpi takes precedence over fitting
    // in a very small window.
    const double dpi = std::min(room.width() * double(twips_per_inch) / page.width(),
                                room.height() * double(twips_per_inch) / page.height());
    return std::max(10, int(dpi));
}

void report_page_view::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A fixed zoom does not depend on the window's size, so only the fitted page is rendered
    // again.
    if (zoom_ == whole_page)
        redraw();
}

void report_page_view::redraw()
{
    if (!source_ || page_ < 0)
        return;
    const int dpi = page_dpi();
    image_->setPixmap(QPixmap::fromImage(render_page_image(*source_, page_, dpi)));
    // The scroll area does not resize its widget here, so the label must take the pixmap's size
    // itself for the scroll range to be right.
    image_->adjustSize();
    page_label_->setText(QStringLiteral("صفحه %1 از %2").arg(page_ + 1).arg(source_->page_count()));
}

// --- preview -----------------------------------------------------------------

report_preview::report_preview(std::unique_ptr<print_form> form, QWidget* parent)
    : QWidget(parent), form_(std::move(form))
{
    // The parameter was moved from in the initialiser list; from here on only form_ may be used.
    setObjectName(form_->name());
    setAttribute(Qt::WA_DeleteOnClose);
    set_child_form(this, true);
    setLayoutDirection(Qt::RightToLeft);
    auto* print = button(QStringLiteral("print"), QStringLiteral("چاپ"), this);
    view_ = new report_page_view(this);
    auto* box = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    bar->addWidget(print);
    bar->addStretch();
    box->addLayout(bar);
    box->addWidget(view_, 1);
    connect(print, &QPushButton::clicked, this, [this] {
        // The runner supplies the device and calls back to print on it. The callback holds this,
        // so it must not be called after the preview is gone.
        if (const printer_run& run = printer_runner())
            run(this, [this](QPagedPaintDevice& printer) { print_report(printer); });
    });
    // The window as the report pattern sizes it: 11700 x 7860 twips at the
    // top left; show_form enlarges it by the user's zoom unless the form
    // keeps its window.
    move(0, 0);
    // Fifteen twips to the pixel, as at 96 dpi: 780 x 524 pixels.
    resize(11700 / 15, 7860 / 15);
    if (!form_->definition().zoomed)
        keep_designed_size(this);
    if (form_->definition().centred)
        open_centred(this);
    // Fills view_ and sets the window title, so it must come after the view is created.
    run();
    previews().emplace_back(this);
}

report_preview::~report_preview()
{
    auto& list = previews();
    // The entry is not null yet at this point, as QPointer is cleared only by the base class
    // destructor; hence the comparison with this. Null entries are swept out along the way.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const QPointer<report_preview>& p) { return p.isNull() || p == this; }),
               list.end());
}

void report_preview::run()
{
    document_ = form_->run();
    // The title falls back from the definition's tag to the form's title and then to its name.
    const QString title = form_->definition().tag.isEmpty() ? form_->title() : form_->definition().tag;
    setWindowTitle(title.isEmpty() ? form_->name() : title);
    // A rerun stays on the page being read; before the first run there is none (-1), so it starts
    // at 0. If the new document is shorter, show_page() ends on its last page: index 6 of a report
    // now three pages long becomes 2.
    view_->set_source(document_, view_->current_page() < 0 ? 0 : view_->current_page());
}

namespace {
report_preview::long_work_runner& long_work()
{
    static report_preview::long_work_runner run;
    return run;
}
} // namespace

void report_preview::set_long_work_runner(long_work_runner run) { long_work() = std::move(run); }

void report_preview::set_printer_run(printer_run run) { printer_runner() = std::move(run); }

bool report_preview::print_report(QPagedPaintDevice& printer)
{
    if (!document_)
        return false;
    const int from = printer.pageRanges().firstPage();
    const int to = printer.pageRanges().lastPage();
    // Without a runner the pages are printed right here, and the call returns when they are done.
    if (!long_work())
        return print_pages(*document_, printer, from, to);
    // The preview goes on drawing its own document meanwhile.
    const auto make = document_->maker_elsewhere();
    bool printed = false;
    // The work captures local variables by reference, so the runner must not return before the
    // work has ended. make() is called inside it, so the printed document is built as part of the
    // work and document_ is left to the view.
    const bool ended = long_work()(this, windowTitle(), [&](work_progress& progress) {
        progress.begin_step(report_pages_step);
        printed = print_pages(*make(), printer, from, to, progress);
    });
    // Both are needed: the runner reports that the work ran to its end, and print_pages that the
    // pages were printed. Work that never started leaves printed false.
    return ended && printed;
}

void report_preview::reload()
{
    // The layout is read before the run, so that the new document is laid out by it.
    form_->reload_layout();
    run();
}

void report_preview::layout_saved(const QString& layout_path)
{
    // Cleaned on both sides, so "reports/./A" and "reports/a" match. cleanPath does not make a
    // relative path absolute, so both sides must be given in the same form.
    const QString wanted = QDir::cleanPath(layout_path);
    for (const auto& p : previews())
        if (p && QDir::cleanPath(p->form().layout_path()).compare(wanted, Qt::CaseInsensitive) == 0)
            p->reload();
}

report_preview* show_preview(std::unique_ptr<print_form> form)
{
    if (!form)
        return nullptr;
    // Has no parent and deletes itself on close, so the pointer returned is borrowed; a caller
    // keeping it for longer should hold it in a QPointer.
    auto* preview = new report_preview(std::move(form));
    show_form(preview);
    return preview;
}

report_preview* show_print_form(const print_form_def& def, const report_context& context,
                                QAbstractItemModel& rows, const std::vector<std::pair<QString, QString>>& texts)
{
    auto form = std::make_unique<print_form>(def, context);
    // Texts and rows must be in place before show_preview(), because the preview's constructor
    // runs the report at once.
    for (const auto& [control, text] : texts)
        form->set_text(control, text);
    form->bind_rows(rows);
    return show_preview(std::move(form));
}

// --- save_report -------------------------------------------------------------

save_report_dialog::save_report_dialog(const QString& proposed, QWidget* parent)
    : QDialog(parent), proposed_(proposed)
{
    setObjectName(QStringLiteral("save_report"));
    setLayoutDirection(Qt::RightToLeft);
    auto* label = new QLabel(QStringLiteral("در صورت نياز نام گزارش را به فارسي و يا لاتين ميتوانيد تغيير دهيد"), this);
    label->setObjectName(QStringLiteral("Label1"));
    text_ = new QLineEdit(proposed, this);
    text_->setObjectName(QStringLiteral("Text1"));
    auto* ok = button(QStringLiteral("ok"), QStringLiteral("تاييد"), this);
    auto* cancel = button(QStringLiteral("anseraf"), QStringLiteral("انصراف"), this);
    auto* box = new QVBoxLayout(this);
    box->addWidget(label);
    box->addWidget(text_);
    auto* bar = new QHBoxLayout;
    bar->addWidget(ok);
    bar->addWidget(cancel);
    box->addLayout(bar);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
    place_dialog(this, 0.5);
}

QString save_report_dialog::chosen_name() const
{
    const QString t = text_->text().trimmed();
    // Cancelling, closing or leaving the text blank all give back the proposed name unchanged, so
    // the caller cannot tell a cancel from an accepted proposal.
    return result() == QDialog::Accepted && !t.isEmpty() ? t : proposed_;
}

QString save_report_dialog::ask(const QString& proposed, QWidget* parent)
{
    save_report_dialog d(proposed, parent);
    // The name is read straight afterwards, which relies on show_form() returning only once the
    // dialog has been closed.
    show_form(&d);
    return d.chosen_name();
}

// --- load_report -------------------------------------------------------------

load_report_form::load_report_form(const QString& folder, QWidget* parent) : QWidget(parent), folder_(folder)
{
    setObjectName(QStringLiteral("load_report"));
    setWindowTitle(QStringLiteral("ليست گزارشات ذخيره شده"));
    setAttribute(Qt::WA_DeleteOnClose);
    set_child_form(this, true);
    setLayoutDirection(Qt::RightToLeft);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("list_File"));
    auto* ok = button(QStringLiteral("ok"), QStringLiteral("تاييد"), this);
    auto* cancel = button(QStringLiteral("anseraf"), QStringLiteral("انصراف"), this);
    auto* box = new QVBoxLayout(this);
    box->addWidget(list_, 1);
    auto* bar = new QHBoxLayout;
    bar->addWidget(ok);
    bar->addWidget(cancel);
    box->addLayout(bar);
    connect(ok, &QPushButton::clicked, this, &load_report_form::open_selected);
    connect(list_, &QListWidget::itemDoubleClicked, this, &load_report_form::open_selected);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    refresh();
}

void load_report_form::refresh()
{
    // Emptied first, so a repeated refresh does not list reports twice; the current selection is
    // lost with it.
    list_->clear();
    list_->addItems(list_saved_reports(folder_));
}

void load_report_form::open_selected()
{
    const auto* item = list_->currentItem();
    const QString name = item ? item->text().trimmed() : QString();
    // Nothing selected: the click is ignored and the list stays open.
    if (name.isEmpty())
        return;
    viewer_form::show_document(QDir(folder_).filePath(name));
}

// --- viewer ------------------------------------------------------------------

QPointer<viewer_form> viewer_form::instance_;

viewer_form::viewer_form(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("viewer"));
    setWindowTitle(QStringLiteral("نمايش گزارش ذخيره شده"));
    setAttribute(Qt::WA_DeleteOnClose);
    set_child_form(this, true);
    setLayoutDirection(Qt::RightToLeft);
    view_ = new report_page_view(this);
    auto* box = new QVBoxLayout(this);
    box->addWidget(view_);
    resize(11700 / 15, 7860 / 15);
}

bool viewer_form::open_document(const QString& path)
{
    QString error;
    // The opened report moves into shared ownership, because the page view keeps its source
    // through a shared_ptr. A failed open gives a null pointer, tested next.
    std::shared_ptr<saved_report> doc(saved_report::open(path, &error).release());
    if (!doc) {
        msg_box(QStringLiteral(" فايل گزارش ذخيره شده قابل استفاده نميباشد "), this);
        return false;
    }
    // Reached only on success, so a file that does not open leaves the report shown before in
    // place.
    view_->set_source(doc);
    return true;
}

viewer_form* viewer_form::instance() { return instance_; }

viewer_form* viewer_form::show_document(const QString& path)
{
    // One viewer serves all saved reports. It deletes itself on close, which clears the QPointer,
    // and the next call then creates a new one.
    if (!instance_)
        instance_ = new viewer_form;
    // On failure the viewer is not brought up; one just created stays hidden and serves the next
    // call.
    if (!instance_->open_document(path))
        return instance_;
    show_form(instance_);
    return instance_;
}

} // namespace kavon
