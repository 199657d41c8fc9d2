#include "services/reports/designer_report.h"

#include "services/reports/font_policy.h"
#include "services/reports/layout_file.h"
#include "services/reports/report_windows.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kavon {

namespace {

constexpr int handle = 90;   // twips: the resize corner of the selection

QRect to_px(const QRect& twips)
{
    const int s = designer_canvas::twips_per_px;
    return QRect(twips.left() / s, twips.top() / s, std::max(1, twips.width() / s), std::max(1, twips.height() / s));
}

} // namespace

designer_canvas::designer_canvas(layout_editor& editor, designer_report* owner)
    : QWidget(owner), editor_(editor), owner_(owner)
{
    setObjectName(QStringLiteral("ARDesigner1"));
    setMouseTracking(false);
    setLayoutDirection(Qt::LeftToRight);   // coordinates run from the left as in the layout
}

QSize designer_canvas::sizeHint() const
{
    return QSize(editor_.design_width() / twips_per_px + 20, editor_.design_height() / twips_per_px + 20);
}

void designer_canvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const auto& l = editor_.layout();
    const int width = editor_.design_width() / twips_per_px;
    for (int b = 0; b < static_cast<int>(l.bands.size()); ++b) {
        const int top = editor_.band_top(b) / twips_per_px;
        const QRect strip(0, top - layout_editor::band_strip / twips_per_px, width, layout_editor::band_strip / twips_per_px);
        p.fillRect(strip, QColor(220, 220, 220));
        p.setPen(Qt::black);
        p.drawText(strip.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, l.bands[b].name);
        p.setPen(QPen(QColor(200, 200, 255), 1, Qt::DotLine));
        p.drawLine(l.print_width / twips_per_px, top, l.print_width / twips_per_px,
                   top + l.bands[b].height / twips_per_px);
        for (int i = 0; i < static_cast<int>(l.bands[b].controls.size()); ++i) {
            const report_control& c = l.bands[b].controls[i];
            const QRect r = to_px(editor_.control_rect(b, i));
            p.setPen(QPen(c.visible ? Qt::darkGray : Qt::lightGray, 1, Qt::DashLine));
            if (c.kind == control_kind::line) {
                p.setPen(Qt::black);
                p.drawLine(r.left(), r.top(), r.left() + c.width / twips_per_px, r.top() + c.height / twips_per_px);
                continue;
            }
            p.drawRect(r);
            if (c.is_text() || c.kind == control_kind::barcode) {
                QFont f = report_font(c.font);
                f.setPixelSize(std::max(6, f.pixelSize() / twips_per_px));
                p.setFont(f);
                p.setPen(c.visible ? Qt::black : Qt::gray);
                const QString shown = c.kind == control_kind::label || c.data_field.isEmpty()
                                          ? (c.text.isEmpty() ? c.name : c.text)
                                          : QStringLiteral("[%1]").arg(c.data_field);
                const int align = c.align == text_align::right ? Qt::AlignRight
                                  : c.align == text_align::center ? Qt::AlignHCenter : Qt::AlignLeft;
                p.drawText(r.adjusted(2, 0, -2, 0), align | Qt::AlignVCenter | Qt::AlignAbsolute, shown);
            } else if (c.kind == control_kind::picture) {
                p.drawText(r, Qt::AlignCenter, c.name);
            }
        }
    }
    const auto sel = editor_.selected();
    if (sel.valid()) {
        const QRect r = to_px(editor_.control_rect(sel.band, sel.control));
        p.setPen(QPen(Qt::blue, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        p.fillRect(QRect(r.right() - handle / twips_per_px, r.bottom() - handle / twips_per_px,
                         handle / twips_per_px, handle / twips_per_px), Qt::blue);
    }
}

void designer_canvas::mousePressEvent(QMouseEvent* e)
{
    const QPoint t = e->position().toPoint() * twips_per_px;
    const auto sel = editor_.selected();
    drag_ = drag::none;
    if (sel.valid()) {
        const QRect r = editor_.control_rect(sel.band, sel.control).normalized();
        if (QRect(r.right() - handle, r.bottom() - handle, 2 * handle, 2 * handle).contains(t))
            drag_ = drag::resize;
    }
    if (drag_ == drag::none && editor_.select_at(t))
        drag_ = drag::move;
    last_ = t;
    owner_->selection_changed();
    update();
}

void designer_canvas::mouseMoveEvent(QMouseEvent* e)
{
    if (drag_ == drag::none || !editor_.current())
        return;
    const QPoint t = e->position().toPoint() * twips_per_px;
    const QPoint d = t - last_;
    last_ = t;
    if (drag_ == drag::move)
        editor_.move_selected(d.x(), d.y());
    else
        editor_.resize_selected(editor_.current()->width + d.x(), editor_.current()->height + d.y());
    owner_->selection_changed();
    update();
}

void designer_canvas::mouseReleaseEvent(QMouseEvent*)
{
    drag_ = drag::none;
}

designer_report::designer_report(const QString& print_layout_folder, const QString& window_name, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("designer_report"));
    setAttribute(Qt::WA_DeleteOnClose);
    set_child_form(this, true);
    setLayoutDirection(Qt::RightToLeft);
    const QString file = designer_file_name(window_name);
    const QString stem = file.left(file.size() - 4);
    path_ = layout_file_path(print_layout_folder, stem);
    setWindowTitle(QFileInfo(path_).fileName());
    report_layout l;
    QString error;
    open_ = !path_.isEmpty() && read_layout_file(path_, l, &error);
    editor_ = layout_editor(l);

    canvas_ = new designer_canvas(editor_, this);
    canvas_->resize(canvas_->sizeHint());
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(canvas_);
    scroll->setLayoutDirection(Qt::LeftToRight);

    auto* props = new QWidget(this);
    auto* form = new QFormLayout(props);
    text_ = new QLineEdit(props);
    field_ = new QLineEdit(props);
    format_ = new QLineEdit(props);
    family_ = new QComboBox(props);
    family_->setEditable(true);
    family_->addItems({QStringLiteral("MS Sans Serif"), QStringLiteral("MS Dialog"), QStringLiteral("Arial"),
                       QStringLiteral("Tahoma"), QStringLiteral("Nazli"), QStringLiteral("Titr"),
                       QStringLiteral("DejaVu Sans")});
    size_ = new QDoubleSpinBox(props);
    size_->setRange(4, 72);
    size_->setSingleStep(0.5);
    bold_ = new QCheckBox(props);
    align_ = new QComboBox(props);
    align_->addItem(QStringLiteral("چپ"), static_cast<int>(text_align::left));
    align_->addItem(QStringLiteral("راست"), static_cast<int>(text_align::right));
    align_->addItem(QStringLiteral("وسط"), static_cast<int>(text_align::center));
    form->addRow(QStringLiteral("متن"), text_);
    form->addRow(QStringLiteral("ستون"), field_);
    form->addRow(QStringLiteral("قالب"), format_);
    form->addRow(QStringLiteral("قلم"), family_);
    form->addRow(QStringLiteral("اندازه"), size_);
    form->addRow(QStringLiteral("ضخيم"), bold_);
    form->addRow(QStringLiteral("تراز"), align_);

    auto* tools = new QHBoxLayout;
    auto add_button = [&](const QString& text, control_kind kind) {
        auto* b = new QPushButton(text, this);
        connect(b, &QPushButton::clicked, this, [this, kind] {
            const auto sel = editor_.selected();
            const int band = sel.valid() ? sel.band : 0;
            editor_.add_control(band, kind, QPoint(150, editor_.band_top(band)));
            canvas_->resize(canvas_->sizeHint());
            selection_changed();
            canvas_->update();
        });
        tools->addWidget(b);
    };
    add_button(QStringLiteral("برچسب"), control_kind::label);
    add_button(QStringLiteral("فيلد"), control_kind::field);
    add_button(QStringLiteral("خط"), control_kind::line);
    add_button(QStringLiteral("كادر"), control_kind::box);
    auto* remove = new QPushButton(QStringLiteral("حذف"), this);
    auto* save_button = new QPushButton(QStringLiteral("ذخيره"), this);
    save_button->setObjectName(QStringLiteral("save"));
    tools->addWidget(remove);
    tools->addStretch();
    tools->addWidget(save_button);
    connect(remove, &QPushButton::clicked, this, [this] {
        editor_.delete_selected();
        selection_changed();
        canvas_->update();
    });
    connect(save_button, &QPushButton::clicked, this, &designer_report::save);

    auto* body = new QHBoxLayout;
    body->addWidget(scroll, 1);
    body->addWidget(props);
    auto* box = new QVBoxLayout(this);
    box->addLayout(tools);
    box->addLayout(body, 1);

    for (QLineEdit* e : {text_, field_, format_})
        connect(e, &QLineEdit::editingFinished, this, &designer_report::apply_properties);
    connect(family_, &QComboBox::currentTextChanged, this, &designer_report::apply_properties);
    connect(size_, &QDoubleSpinBox::valueChanged, this, &designer_report::apply_properties);
    connect(bold_, &QCheckBox::toggled, this, &designer_report::apply_properties);
    connect(align_, &QComboBox::currentIndexChanged, this, &designer_report::apply_properties);
    resize(11700 / 15, 7860 / 15);
    selection_changed();
}

void designer_report::selection_changed()
{
    const report_control* c = editor_.current();
    filling_ = true;
    for (QWidget* w : std::initializer_list<QWidget*>{text_, field_, format_, family_, size_, bold_, align_})
        w->setEnabled(c != nullptr);
    if (c) {
        text_->setText(c->text);
        field_->setText(c->data_field);
        format_->setText(c->format);
        family_->setCurrentText(c->font.family);
        size_->setValue(c->font.size);
        bold_->setChecked(c->font.bold);
        align_->setCurrentIndex(align_->findData(static_cast<int>(c->align)));
    }
    filling_ = false;
}

void designer_report::apply_properties()
{
    if (filling_ || !editor_.current())
        return;
    const report_control before = *editor_.current();
    if (text_->text() != before.text)
        editor_.set_text(text_->text());
    if (field_->text().trimmed() != before.data_field)
        editor_.set_field(field_->text());
    if (format_->text() != before.format)
        editor_.set_format(format_->text());
    font_choice f = before.font;
    f.family = family_->currentText();
    f.size = size_->value();
    f.bold = bold_->isChecked();
    if (!(f == before.font))
        editor_.set_font(f);
    const auto align = static_cast<text_align>(align_->currentData().toInt());
    if (align != before.align)
        editor_.set_align(align);
    canvas_->update();
}

bool designer_report::save()
{
    apply_properties();
    QString error;
    if (!open_ || !editor_.save(path_, &error)) {
        msg_box(QStringLiteral(" مشكلي وجود دارد "), this);
        return false;
    }
    report_preview::layout_saved(path_);
    return true;
}

void designer_report::closeEvent(QCloseEvent* event)
{
    if (open_ && editor_.modified()
        && msg_yesno(QStringLiteral(" تغييرات الگوي گزارش ذخيره شود ..... ادامه "), this) == 1 && !save()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace kavon
