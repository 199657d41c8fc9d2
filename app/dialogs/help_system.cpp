/*
 * Shows help topics from a help database, edits them in edit mode, prints a choice of them and
 * displays a fixed sheet of release notes. The registered "help_system" opener passes the
 * connection, title and topic name to help_form, which reads and saves topics through help_store.
 * Its print button hands the connection and the shown topic's name to help_print_dialog, whose
 * ticks become rows, then a two-column model, then a report. A null connection is allowed: the
 * form opens with a notice and the database methods return early. A db_error while reading, saving
 * or printing is reported and goes no further.
 */
#include "app/dialogs/help_system.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/year_store.h"
#include "kit/opener.h"
#include "services/login_state.h"
#include "services/reports/print_form.h"
#include "services/reports/report_rows.h"
#include "services/reports/report_windows.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::help {

namespace {

// The name becomes the check box's object name, by which box() finds it; the number is what
// ticked_groups() returns for it.
struct group_box {
    const char* name;
    // Kept apart from the position because the numbers have a gap: "amkan" stands at index 13 but
    // carries 14.
    int no;
    const char* caption;
};
// The order here is the order on screen, two boxes to a row: "SALE" at index 7 lands in row 3,
// column 1.
const group_box group_boxes[] = {
    {"OMOM", 0, "راهنماي عمومي سيستم"}, {"hasab", 1, "حسابداري مالي"}, {"nagad", 2, "كنترل نقدينگي"},
    {"bojeh", 3, "كنترلهاي مالي"}, {"stock", 4, "انبارداري "}, {"anbar", 5, "حسابداري انبار"},
    {"kharid", 6, "خريد و تداركات"}, {"SALE", 7, "فروش و حسابداري فروش"}, {"amval", 8, "اموال و دارايي ثابت"},
    {"kavon", 9, "کاونخانه و پيگيري مكاتبات"}, {"gharar", 10, "قراردادهاي كاري"}, {"monshi", 11, "منشي"},
    {"person", 12, "اشخاص تجاري"}, {"amkan", 14, "امكانات"}, {"TOLID", 15, "كنترل توليد"},
    {"hogog", 16, "پرسنلي و حقوق دستمزد"},
};

// Persian paragraphs start at the right edge whatever their first letter.
void right_to_left_text(QPlainTextEdit* box)
{
    // Starting from the document's own option keeps its wrapping and tab settings; only direction
    // and alignment change.
    QTextOption option = box->document()->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignRight);
    box->document()->setDefaultTextOption(option);
}

} // namespace

// --- help form -------------------------------------------------------------------

namespace {

QPushButton* button(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// The title box takes no typing: a topic's title is the asking screen's.
class read_only_keys : public QObject {
public:
    using QObject::QObject;
    // Returning true swallows the key press before the line edit sees it. Other events pass, and
    // setText() sends no key event, so fill() and Command2 can still change the title.
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::KeyPress; }
};

} // namespace

// Builds the widgets and connections first and reads the database last, so a null connection or a
// failed read still leaves a complete form.
help_form::help_form(std::shared_ptr<connection> help_db, const QString& caption, const QString& name, QWidget* parent)
    : QDialog(parent), db_(std::move(help_db)), asked_caption_(caption)
{
    setObjectName(QStringLiteral("help_system"));
    setWindowTitle(QStringLiteral("راهنماي سيستم"));
    setLayoutDirection(Qt::RightToLeft);
    caption1_ = new QLineEdit(this);
    caption1_->setObjectName(QStringLiteral("caption1"));
    // The box is the filter's parent, so both are destroyed together.
    caption1_->installEventFilter(new read_only_keys(caption1_));
    attach_ = new QPlainTextEdit(this);
    attach_->setObjectName(QStringLiteral("attach"));
    attach_->setReadOnly(true);
    right_to_left_text(attach_);
    help_list_ = new QComboBox(this);
    help_list_->setObjectName(QStringLiteral("help_list"));
    printer_ = button(QStringLiteral("printer"), QStringLiteral("گزارش چاپي"), this);
    name1_ = new QLineEdit(this);
    name1_->setObjectName(QStringLiteral("name1"));
    // Never shown: this box holds the key of the topic on display, which shown_name() reads for
    // saving and printing.
    name1_->hide();
    radif_ = new QLineEdit(QStringLiteral("0"), this);
    radif_->setObjectName(QStringLiteral("radif"));
    auto* save = button(QStringLiteral("Command1"), QStringLiteral("save"), this);
    auto* own_title = button(QStringLiteral("Command2"), QStringLiteral("Command2"), this);
    // Asked once for the layout, so a change of mode shows only in a form opened later;
    // save_topic() asks again for itself.
    const bool edit = help_edit_mode();
    radif_->setVisible(edit);
    save->setVisible(edit);
    own_title->setVisible(edit);
    attach_->setReadOnly(!edit);
    if (edit)
        attach_->setMaximumBlockCount(0);

    auto* top = new QHBoxLayout;
    top->addWidget(caption1_, 1);
    top->addWidget(radif_);
    top->addWidget(help_list_, 1);
    top->addWidget(printer_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(save);
    bottom->addWidget(own_title);
    bottom->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(attach_, 1);
    layout->addLayout(bottom);
    resize(720, 480);

    connect(save, &QPushButton::clicked, this, [this] { save_topic(); });
    // Puts back the title the form was opened with, for instance after another topic was picked
    // from the list. It changes the box only; nothing is stored until save.
    connect(own_title, &QPushButton::clicked, this, [this] { caption1_->setText(asked_caption_); });
    connect(printer_, &QPushButton::clicked, this, [this] {
        // The name is read at the click, so the dialog gets the topic shown now and not the one
        // the form opened with.
        help_print_dialog dialog(db_, shown_name(), this);
        show_form(&dialog);
    });
    // activated comes only from a choice by the user, so setting the current row in code below
    // does not load a topic a second time.
    connect(help_list_, qOverload<int>(&QComboBox::activated), this, [this](int row) {
        if (row >= 0)
            show_topic(help_list_->itemData(row).toString());
    });

    if (!db_) {
        show_notice(not_installed);
        printer_->setEnabled(false);
        help_list_->setEnabled(false);
        return;
    }
    try {
        help_store store(*db_);
        // Must run before the list is positioned, because it sets name1_, which the search below
        // uses. A name without a stored topic stays as the key, so in edit mode saving stores the
        // text under it.
        fill(store.topic(name), name.trimmed(), caption);
        for (const help_topic& t : store.topics())
            help_list_->addItem(t.caption, t.name);
        // Adding the first entry to an empty combo box selects it. When the shown topic is not in
        // the list, findData() gives -1, which clears that selection instead of leaving an
        // unrelated title there.
        help_list_->setCurrentIndex(help_list_->findData(name1_->text()));
        if (help_list_->currentIndex() < 0)
            help_list_->setEditText(QString());
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

// Sets the key, title, text and radif together, so that a later save never mixes two topics.
// Without a topic the fallbacks supply key and title, the text is empty and radif is 0.
void help_form::fill(const std::optional<help_topic>& t, const QString& fallback_name, const QString& fallback_caption)
{
    name1_->setText(t ? t->name : fallback_name);
    caption1_->setText(t ? t->caption : fallback_caption);
    attach_->setPlainText(t ? t->attach : QString());
    radif_->setText(QString::number(t ? t->radif : 0));
}

void help_form::show_topic(const QString& name)
{
    if (!db_)
        return;
    try {
        // A topic deleted meanwhile shows empty.
        fill(help_store(*db_).topic(name), QString(), QString());
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

QString help_form::shown_name() const
{
    return name1_->text().trimmed();
}

// Returns true only after the store call went through without a db_error. The mode is checked here
// too, since this method is public and can be called without the hidden button.
bool help_form::save_topic()
{
    if (!db_ || !help_edit_mode())
        return false;
    bool numeric = false;
    // The flag is needed because toInt() also returns 0 on failure: " 12 " gives 12 and "0" is
    // accepted, while an empty box or "12a" is refused before anything is written.
    const int radif = radif_->text().trimmed().toInt(&numeric);
    if (!numeric) {
        msg_box(QStringLiteral(" رديف بايد عدد باشد "));
        return false;
    }
    try {
        help_store(*db_).save({shown_name(), caption1_->text(), attach_->toPlainText(), radif, 0});
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    show_notice(QStringLiteral("ذخيره شد"));
    return true;
}

// --- print selection --------------------------------------------------------------

help_print_dialog::help_print_dialog(std::shared_ptr<connection> help_db, QString shown_name, QWidget* parent)
    : QDialog(parent), db_(std::move(help_db)), shown_(std::move(shown_name))
{
    setObjectName(QStringLiteral("help_system_detail"));
    setWindowTitle(QStringLiteral("انتخاب جهت چاپ"));
    setLayoutDirection(Qt::RightToLeft);
    auto* frame = new QGroupBox(this);
    auto* grid = new QGridLayout(frame);
    int i = 0;
    for (const group_box& g : group_boxes) {
        auto* box = new QCheckBox(QString::fromUtf8(g.caption), frame);
        box->setObjectName(QLatin1String(g.name));
        grid->addWidget(box, i / 2, i % 2);
        groups_.emplace_back(box, g.no);
        ++i;
    }
    one_select_ = new QCheckBox(QStringLiteral("فقط مورد انتخاب شده"), frame);
    one_select_->setObjectName(QStringLiteral("one_select"));
    // Spans both columns below the groups. The extra 1 keeps it clear of a half-filled last row:
    // 16 boxes use rows 0 to 7 and this goes to row 9, while 15 would put it in row 8.
    grid->addWidget(one_select_, i / 2 + 1, 0, 1, 2);
    auto* ok = button(QStringLiteral("ok"), QStringLiteral("تاييد"), this);
    auto* ansaraf = button(QStringLiteral("ansaraf"), QStringLiteral("انصراف"), this);
    // print() does not close the dialog, so another selection can be printed from the same ticks.
    connect(ok, &QPushButton::clicked, this, [this] { print(); });
    connect(ansaraf, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(ansaraf);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
}

// The numbers come in table order, not in the order of ticking: "amkan" ticked before "nagad"
// still gives 2, 14. No ticks give an empty list.
QList<int> help_print_dialog::ticked_groups() const
{
    QList<int> out;
    for (const auto& [box, no] : groups_)
        if (box->isChecked())
            out << no;
    return out;
}

// Finds any check box below the dialog by object name, "one_select" included; null when the name
// is unknown.
QCheckBox* help_print_dialog::box(const QString& name) const
{
    return findChild<QCheckBox*>(name);
}

QWidget* help_print_dialog::print()
{
    if (!db_)
        return nullptr;
    try {
        // All three choices go to the store together; which of them decides the rows is settled
        // there. Null is returned without a connection or after a db_error.
        return show_help_report(help_store(*db_).print_rows(one_select_->isChecked(), shown_, ticked_groups()));
    } catch (const db_error& e) {
        report_db_error(e);
        return nullptr;
    }
}

// --- the help report --------------------------------------------------------------

namespace {

report_layout help_layout()
{
    report_layout l;
    l.name = QStringLiteral("help_system_rep");
    l.print_width = 10800;
    // Every control starts as a label 300 high; those showing data are switched to fields
    // afterwards.
    auto label = [](const QString& name, const QString& text, int left, int top, int width) {
        return placed_text(control_kind::label, name, text, left, top, width, 300);
    };
    report_band header = band_of(band_kind::page_header, QStringLiteral("PageHeader"), 900);
    header.controls.push_back(label(QStringLiteral("company_name1"), QStringLiteral("شركت مهندسي نرم افزار تيروان"), 6000, 100, 4700));
    header.controls.push_back(label(QStringLiteral("company_name2"), QStringLiteral("با مسئوليت محدود"), 6000, 450, 4700));
    report_band detail = band_of(band_kind::detail, QStringLiteral("Detail"), 800);
    detail.can_grow = true;
    // Title and text share the right edge at 10750 (4000 + 6750 and 3872 + 6878). The title ends
    // at 350, above the text's top at 400.
    report_control number = label(QStringLiteral("NUMBER"), {}, 4000, 50, 6750);
    number.kind = control_kind::field;
    // Must match a column heading set in show_help_report(), as must "attach" below.
    number.data_field = QStringLiteral("caption");
    number.font.bold = true;
    report_control text = label(QStringLiteral("Field1"), {}, 3872, 400, 6878);
    text.kind = control_kind::field;
    text.data_field = QStringLiteral("attach");
    text.word_wrap = true;
    detail.controls = {number, text};
    report_band footer = band_of(band_kind::page_footer, QStringLiteral("PageFooter"), 400);
    footer.controls.push_back(label(QStringLiteral("Page"), QStringLiteral("صفحه"), 5600, 50, 600));
    // Ends at 5600, where the word for "page" begins, so the number follows the word when read
    // from right to left.
    report_control page = label(QStringLiteral("PageNum1"), {}, 5000, 50, 600);
    page.kind = control_kind::field;
    page.computed = computed_value::page_number;
    footer.controls.push_back(page);
    l.bands = {header, detail, footer};
    return l;
}

} // namespace

QWidget* show_help_report(const std::vector<help_topic>& rows)
{
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("caption"), QStringLiteral("attach")});
    // The order of the items must follow the headings above: caption first, then attach. The model
    // owns the items; no rows give a model with headings only.
    for (const help_topic& t : rows)
        model.appendRow({new QStandardItem(t.caption), new QStandardItem(t.attach.trimmed())});
    print_form_def def;
    def.name = QStringLiteral("help_system_rep");
    def.layout = help_layout;
    report_context context;   // the built-in layout, no print time, year or title
    context.show_print_time = false;
    return show_print_form(def, context, model);
}

// --- release notes -----------------------------------------------------------------

help_release_notes::help_release_notes(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("help_system_new"));
    setWindowTitle(QStringLiteral("امكانات جديد"));
    setLayoutDirection(Qt::RightToLeft);
    set_child_form(this);
    static const char* const notes[] = {
        "عمومي : ارسال پيامك، نمابر و نامه الکترونيکي از درون برنامه ها",
        "انبارداري و خريد و فروش : رنگ و عرض به عنوان ويژگي كالا در انبار و اسناد خريد و فروش",
        "عمومي : نمودار هر گزارش",
        "حسابداري مالي : گزارشهاي استاندارد بيشتر از دفتر روزنامه، دفتر كل، ترازنامه و سود و زيان",
        "عمومي : كار از شعبه ها از راه اينترنت",
        "عمومي : تقسيم پشتيبان بزرگ به چند بخش براي ارسال با نامه الکترونيکي",
        "عمومي : حفاظت فايلهاي پشتيبان در برابر بازگرداني در جاي ديگر",
        "عمومي : قلمهاي بزرگتر و پررنگ در همه گزارشهاي چاپي",
        "عمومي : خروجي تازه اکسل",
        "عمومي : كليد جمع ستون",
        "خريد و فروش : گزارش مالي و كالايي فاكتورها",
        "خريد و فروش : كار ساده تر با چند قيمت فروش براي هر كالا",
        "خريد و فروش : پخش تخفيف فاكتور بر اقلام آن",
        "عمومي : بزرگنمايي همه صفحه ها به اندازه 12 يا 25 درصد",
        "حسابداري مالي : مرور حسابها در چهار سطح",
        "انبارداري و حسابداري انبار : چاپ پشت سر هم فاكتورها و رسيدها و حواله هاي انبار",
        "عمومي : يادآوري روزانه پشتيبان گيري در ساعت معين",
        "عمومي : تنظيم صفحه براي هر فرم چاپي",
        "خريد و فروش : كارتن به عنوان واحد دوم در فاكتورها",
        "خريد و تداركات : نوع دوم سند حسابداري ساخته شده از خريد",
        "عمومي : جستجو با بخشي از نام پرسنل، حسابها، كالاها و اشخاص",
        "پرسنلي و حقوق دستمزد : فرم چاپي حقوق براي بيمه تكميلي",
        "حقوق و دستمزد : ضريب اضافه كار و كسر كار كمتر از 100",
        "حسابداري مالي : سندهاي ارزي در دفتر و تراز",
        "انبارداري و حسابداري انبار : گزارش تاريخ انقضاي كالا",
        "خريد و فروش : گزارش سود و زيان هر فاكتور",
        "حسابداري مالي : تراز تلفيقي چند شركت",
        "خريد و تداركات : درخواست خريد و پيگيري آن",
        "انبارداري و خريد و فروش : شماره سريال كالا در اسناد",
        "عمومي : گزارش كاربران و كارهاي هر كاربر",
    };
    QString text = QStringLiteral("\r\n");
    int n = 0;
    // Each note ends its line and normally adds an empty one. After notes 11 and 12 the condition
    // is false, so 11, 12 and 13 have no gap between them, and the gap returns after 13.
    for (const char* note : notes) {
        text += QString::fromUtf8(note) + QStringLiteral("\r\n");
        // Three notes about the sales documents stand together.
        if (++n < 11 || n > 12)
            text += QStringLiteral("\r\n");
    }
    auto* attach = new QPlainTextEdit(this);
    attach->setObjectName(QStringLiteral("attach"));
    attach->setReadOnly(true);
    right_to_left_text(attach);
    attach->setPlainText(text);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(attach);
    resize(640, 520);
}

void register_help_forms()
{
    form_registry& forms = form_registry::instance();
    forms.add(QStringLiteral("help_system"), [](const form_args& args) -> QWidget* {
        // Stays null when opening throws; the form's constructor takes that as the sign to show
        // its notice and switch off the list and the print button.
        std::shared_ptr<connection> db;
        try {
            db = open_help_database(server_entry::parse(current_login().server_name));
        } catch (const db_error&) {
            // Not reachable: the form says the help is not installed.
        }
        return new help_form(db, args.value(QStringLiteral("help_form_caption")).toString(),
                             args.value(QStringLiteral("help_form_name")).toString());
    });
    forms.add(QStringLiteral("help_system_new"), [](const form_args&) -> QWidget* { return new help_release_notes; });
}

} // namespace kavon::help
