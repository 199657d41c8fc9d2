/*
 * Shows and saves the page settings of printed reports: orientation, margins, paper and whether
 * the system date and time are left out. The constructor builds the widgets, fixes which row is
 * edited from the active window's name, and ends by loading the settings. From then on the widgets
 * hold the edited state: show_settings writes it into them and boxes reads it back for a save. A
 * save goes through a check, a question and the store, and the form closes itself only if all
 * three succeed. Deleting the layout file is a separate action that does not touch the settings.
 */
#include "services/reports/printer_driver_form.h"

#include "database/connection.h"
#include "services/reports/layout_file.h"
#include "services/ui/key_filters.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <cmath>
#include <stdexcept>

namespace kavon {

// Every part of the pattern is optional, so the match succeeds on any text and an unreadable one
// just leaves no digits. "1,250.5" gives the digits 1250.5 and rounds to 1250, "3.5" gives 4,
// "12abc" gives 12, and "abc", "." or "-5" give 0.
int settings_box_value(const QString& text)
{
    static const QRegularExpression lead(QStringLiteral(R"(^\s*(-?)([0-9,]*\.?[0-9]*))"));
    const auto m = lead.match(text);
    QString digits = m.captured(2);
    digits.remove(QLatin1Char(','));
    if (m.captured(1) == QLatin1String("-") || digits.isEmpty() || digits == QLatin1String("."))
        return 0;
    const double v = std::nearbyint(digits.toDouble());   // halves to even
    // Compared after rounding but before the cast: a very long row of digits is still a valid
    // double here, while casting it to int would be undefined.
    if (v > max_setting)
        return -1;
    return static_cast<int>(v);
}

// has_own_row matters only with an active form; without one the first text is returned whatever
// its value.
QString page_settings_status(bool has_active_form, bool has_own_row)
{
    if (!has_active_form)
        return QStringLiteral(" فرم چاپي فعال وجود ندارد اطلاعات عمومي تنظيمات گزارشات چاپي نمايش داده ميشود ");
    if (has_own_row)
        return QStringLiteral(" فرم چاپي فعال وجود دارد اطلاعات تنظيمات گزارشات چاپي فرم فعال نمايش داده ميشود ");
    return QStringLiteral(" فرم چاپي فعال وجود دارد اطلاعات تنظيمات گزارشات چاپي فرم فعال وجود ندارد اطلاعات عمومي "
                          "تنظيمات گزارشات چاپي نمايش داده ميشود ");
}

namespace {

// The box belongs to its parent widget, which deletes it. The object name is how the box can be
// found from outside the form.
QLineEdit* number_box(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    attach_number_filter(e);
    return e;
}

// Draws a small sheet with text lines, upright or lying. The upright one is 64 high, so its lines
// run from y = 10 to 52 in steps of 6, eight in all; the lying one, 48 high, gets six, the last at
// y = 40.
QPixmap page_picture(bool portrait)
{
    QPixmap pm(portrait ? QSize(48, 64) : QSize(64, 48));
    pm.fill(Qt::white);
    QPainter p(&pm);
    // A one-pixel outline is drawn one pixel past the rectangle's width and height, so without the
    // adjustment its right and bottom edges would fall outside the pixmap.
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    for (int y = 10; y < pm.height() - 6; y += 6)
        p.drawLine(6, y, pm.width() - 7, y);
    return pm;
}

} // namespace

// The connection is kept as a plain pointer and used again at save time, so it must outlive the
// form; it may be null, in which case nothing is read or saved.
printer_driver_form::printer_driver_form(connection* conn, short company, const QString& print_layout_folder,
                                         const QString& active_window_name, QWidget* parent)
    : QWidget(parent), conn_(conn), company_(company), layout_folder_(print_layout_folder)
{
    setObjectName(QStringLiteral("printer_driver"));
    setWindowTitle(QStringLiteral("تنظيم فرم چاپي"));
    // Closing deletes the form, so it has to be created with new and no pointer to it may be used
    // after close().
    setAttribute(Qt::WA_DeleteOnClose);
    set_child_form(this, true);
    setLayoutDirection(Qt::RightToLeft);
    // The row edited is fixed now: another preview activated later does not change it.
    if (active_window_name.right(3).compare(QLatin1String("REP"), Qt::CaseInsensitive) == 0)
        form_name_ = active_window_name.trimmed();

    auto* shape = new QGroupBox(QStringLiteral(" شكل صفحه "), this);
    // Both buttons share the parent `shape`, which makes them exclusive: checking one clears the
    // other, and boxes() needs to look at only one of them.
    portrait_ = new QRadioButton(QStringLiteral("عمودي"), shape);
    portrait_->setObjectName(QStringLiteral("SSOption1"));
    landscape_ = new QRadioButton(QStringLiteral("افقي"), shape);
    landscape_->setObjectName(QStringLiteral("SSOption2"));
    auto* shape_box = new QVBoxLayout(shape);
    shape_box->addWidget(portrait_);
    shape_box->addWidget(landscape_);

    auto* sides = new QGroupBox(QStringLiteral(" تنظيمات اضلاع "), this);
    auto* sides_grid = new QGridLayout(sides);
    top_ = number_box(QStringLiteral("m_top_margin"), sides);
    bottom_ = number_box(QStringLiteral("m_bottom_margin"), sides);
    right_ = number_box(QStringLiteral("m_right_margin"), sides);
    left_ = number_box(QStringLiteral("m_left_margin"), sides);
    const std::pair<const char*, QLineEdit*> side_rows[] = {
        {"فاصله از بالا", top_}, {"فاصله از پايين", bottom_}, {"فاصله از راست", right_}, {"فاصله از چپ", left_}};
    int row = 0;
    for (const auto& [caption, box] : side_rows) {
        sides_grid->addWidget(new QLabel(QString::fromUtf8(caption), sides), row, 0);
        sides_grid->addWidget(box, row++, 1);
    }

    auto* paper = new QGroupBox(QStringLiteral(" نوع كاغذ "), this);
    auto* paper_grid = new QGridLayout(paper);
    paper_ = new QComboBox(paper);
    paper_->setObjectName(QStringLiteral("list_paper_size"));
    paper_->setEditable(false);   // typed keys are discarded
    // The paper number travels as the item's data: show_settings finds the entry by it and boxes()
    // reads it back, so the order and wording of the list do not affect what is saved.
    for (const auto& p : paper_list())
        paper_->addItem(p.name, p.number);
    height_ = number_box(QStringLiteral("m_height"), paper);
    width_ = number_box(QStringLiteral("m_width"), paper);
    paper_grid->addWidget(new QLabel(QStringLiteral("نوع كاغذ"), paper), 0, 0);
    paper_grid->addWidget(paper_, 0, 1);
    paper_grid->addWidget(new QLabel(QStringLiteral("طول كاغذ"), paper), 1, 0);
    paper_grid->addWidget(height_, 1, 1);
    paper_grid->addWidget(new QLabel(QStringLiteral("عرض كاغذ"), paper), 2, 0);
    paper_grid->addWidget(width_, 2, 1);

    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("SSPanel1"));
    picture_->setAlignment(Qt::AlignCenter);

    auto* layout_frame = new QGroupBox(this);
    auto* delete_layout = new QPushButton(QStringLiteral("حذف الگوي گزارش فرم چاپي فعال"), layout_frame);
    delete_layout->setObjectName(QStringLiteral("SSDBCommand1"));
    omit_ = new QCheckBox(QStringLiteral("حذف تاريخ و زمان سيستمي از گزارشات چاپي"), layout_frame);
    omit_->setObjectName(QStringLiteral("m_print_date_time"));
    auto* layout_box = new QVBoxLayout(layout_frame);
    layout_box->addWidget(delete_layout);
    layout_box->addWidget(omit_);

    caption_label_ = new QLabel(QStringLiteral("فرم چاپي فعال"), this);
    caption_label_->setObjectName(QStringLiteral("Label8"));
    name_label_ = new QLabel(form_name_, this);
    name_label_->setObjectName(QStringLiteral("form_name"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("Label9"));
    status_->setWordWrap(true);
    // A label paints the window colour of its palette only with this on; the colours set in
    // showEvent would not appear otherwise.
    for (QLabel* l : {caption_label_, name_label_, status_})
        l->setAutoFillBackground(true);

    auto* ok = new QPushButton(QStringLiteral("تاييد"), this);
    ok->setObjectName(QStringLiteral("ok"));
    auto* cancel = new QPushButton(QStringLiteral("انصراف"), this);
    cancel->setObjectName(QStringLiteral("anseraf"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(shape, 0, 0);
    grid->addWidget(picture_, 0, 1);
    grid->addWidget(sides, 1, 0);
    grid->addWidget(paper, 1, 1);
    grid->addWidget(layout_frame, 2, 0, 1, 2);
    auto* name_row = new QHBoxLayout;
    name_row->addWidget(caption_label_);
    name_row->addWidget(name_label_, 1);
    grid->addLayout(name_row, 3, 0, 1, 2);
    grid->addWidget(status_, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 5, 0, 1, 2);

    // clicked comes from the user's action and not from setChecked, so these two keep the picture
    // in step with the buttons only for clicks; show_settings redraws it itself.
    connect(portrait_, &QRadioButton::clicked, this, [this] { show_orientation(true); });
    connect(landscape_, &QRadioButton::clicked, this, [this] { show_orientation(false); });
    connect(delete_layout, &QPushButton::clicked, this, &printer_driver_form::delete_layout_file);
    // After a failed check, a refusal or a database error the form stays open with the typed
    // values in place.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (save_page_settings())
            close();
    });
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    // Comes last because loading writes into nearly all the widgets created above.
    load_page_settings();
}

// Looks for the form's own row first and falls back to the company's general row. With a form that
// has its own row one lookup is made; with a form that has none, two; with no form, only the
// general one.
void printer_driver_form::load_page_settings()
{
    // Rows whose margins lie outside 0..999 are not deleted here (they belong
    // to every company): the print simply does not use them, and a save
    // never writes one.
    settings_lookup found;
    if (conn_) {
        try {
            printer_driver_store store(*conn_);
            if (!form_name_.isEmpty())
                if (auto own = store.find(company_, form_name_))
                    found = {*own, settings_source::own};
            if (found.source != settings_source::own)
                if (auto general = store.find(company_, printer_driver_store::main_name()))
                    found = {*general, settings_source::main};
        } catch (const db_error& e) {
            report_db_error(e);
        }
    }
    // Reached also without a connection or after a database error; the boxes then show the default
    // values of print_settings unless a row had already been found.
    status_->setText(page_settings_status(!form_name_.isEmpty(), found.source == settings_source::own));
    show_settings(found.settings);
}

QString printer_driver_form::status_text() const { return status_->text(); }

void printer_driver_form::show_settings(const print_settings& s)
{
    omit_->setChecked(s.omit_date_time != 0);
    (s.portrait() ? portrait_ : landscape_)->setChecked(true);
    // Needed because setChecked above does not emit clicked, so the picture would keep its former
    // orientation.
    show_orientation(s.portrait());
    paper_->setCurrentIndex(paper_->findData(s.paper_size));   // -1: a number not in the list shows no name
    top_->setText(QString::number(s.top_margin));
    bottom_->setText(QString::number(s.bottom_margin));
    right_->setText(QString::number(s.right_margin));
    left_->setText(QString::number(s.left_margin));
    height_->setText(QString::number(s.paper_height));
    width_->setText(QString::number(s.paper_width));
}

void printer_driver_form::show_orientation(bool portrait)
{
    picture_->setPixmap(page_picture(portrait));
}

// A value too large for a box arrives here as -1, which leaves it to page_settings_problem to
// judge; nothing is reported from here.
print_settings printer_driver_form::boxes() const
{
    print_settings s;
    s.omit_date_time = omit_->isChecked() ? 1 : 0;
    s.top_margin = settings_box_value(top_->text());
    s.bottom_margin = settings_box_value(bottom_->text());
    s.left_margin = settings_box_value(left_->text());
    s.right_margin = settings_box_value(right_->text());
    s.paper_height = settings_box_value(height_->text());
    s.paper_width = settings_box_value(width_->text());
    s.orientation = portrait_->isChecked() ? 1 : 2;
    // With no entry selected currentData is not consulted and the paper number is 0.
    s.paper_size = paper_->currentIndex() >= 0 ? paper_->currentData().toInt() : 0;
    return s;
}

// The check comes before the question, so the user is asked only about values that passed it. The
// question's wording depends on form_name_, since a save without an active form changes the
// general settings rather than one form's own.
bool printer_driver_form::save_page_settings()
{
    const print_settings s = boxes();
    const QString problem = page_settings_problem(s);
    if (!problem.isEmpty()) {
        msg_box(problem, this);
        return false;
    }
    const QString question =
        form_name_.isEmpty()
            ? QStringLiteral(" فرم چاپي فعال وجود ندارد مشخصه هاي روي صفحه بصورت اطلاعات عمومي تنظيمات گزارشات "
                             "چاپي ذخيره ميشود ..... ادامه ")
            : QStringLiteral(" فرم چاپي فعال وجود دارد مشخصه هاي روي صفحه بصورت اطلاعات اختصاصي فرم چاپي فعال "
                             "ذخيره ميشود ..... ادامه ");
    // Only an answer of 1 goes on to the save. Without a connection the question is still asked,
    // but nothing is written and the result is false.
    if (msg_yesno(question, this) != 1 || !conn_)
        return false;
    try {
        printer_driver_store(*conn_).save(company_, form_name_, s);
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    } catch (const std::invalid_argument& e) {
        // The store can also refuse the values by throwing; its message is read as UTF-8 and shown
        // to the user.
        msg_box(QString::fromStdString(e.what()), this);
        return false;
    }
    return true;
}

// False covers no active form, no path, no such file and a failed removal alike, and none of these
// shows a message; the notice appears only once the file is gone.
bool printer_driver_form::delete_layout_file()
{
    if (form_name_.isEmpty())
        return false;
    const QString path = layout_file_path(layout_folder_, form_name_);
    // The order matters: an empty path is ruled out before the file system is asked, and removal
    // is tried only on a file that exists.
    if (path.isEmpty() || !QFile::exists(path) || !QFile::remove(path))
        return false;
    show_notice(QStringLiteral(" حذف شد "));
    return true;
}

void printer_driver_form::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Starts from the label's current palette so that only the background changes and the text
    // colour stays as it was.
    auto colour = [](QLabel* l, const QColor& c) {
        QPalette p = l->palette();
        p.setColor(QPalette::Window, c);
        l->setPalette(p);
    };
    colour(status_, QColor(199, 223, 165));
    colour(name_label_, QColor(255, 192, 192));
    colour(caption_label_, QColor(255, 192, 192));
}

} // namespace kavon
