#include "parties/person_form.h"
#include "parties/person_screen_parts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QMouseEvent>
#include <QAbstractItemView>
#include <QShortcut>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "access/user_rights.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "kit/attach/file_grid.h"
#include "kit/attach/image_panel.h"
#include "kit/attach/page_set_panel.h"
#include "kit/fields/declared_fields.h"
#include "kit/fields/field_columns.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/line_grid.h"
#include "kit/record/declared_rules.h"
#include "kit/record/record_prompts.h"
#include "kit/record/table_record_source.h"
#include "kit/search/search_panel.h"
#include "masterdata/lists/base_list_reader.h"
#include "masterdata/lists/list_definitions.h"
#include "database/whole_file.h"
#include "parties/code_keys.h"
#include "parties/party_settings_form.h"
#include "parties/person_collections.h"
#include "parties/person_register.h"
#include "parties/person_search.h"
#include "parties/phone_tools.h"
#include "services/data/persian_date.h"
#include "services/data/pick_lists.h"
#include "services/data_root.h"
#include "services/ui/key_filters.h"
#include "services/login_state.h"
#include "services/scan/scanner.h"
#include "services/ui/refilling_combo.h"
#include "services/ui/show_form.h"
namespace kavon::parties {

using namespace person_screen;
using kit::field_kind;
using kit::field_row;
using store::save_outcome;

void person_form::show_signatures(const QVariantList& lines)
{
    sign_bytes_[0].clear();
    sign_bytes_[1].clear();
    for (const QVariant& l : lines) {
        const QVariantMap line = l.toMap();
        const int at = line.value(QStringLiteral("radif")).toInt();
        if (at == 1 || at == 2)
            sign_bytes_[at - 1] = line.value(QStringLiteral("picture")).toByteArray();
    }
    // A sample that cannot be read is shown as none and kept as stored.
    for (int i = 0; i < 2; ++i) {
        kit::image_panel* p = i == 0 ? sign1_ : sign2_;
        if (sign_bytes_[i].isEmpty() || !p->viewer()->set_bytes(sign_bytes_[i]))
            p->viewer()->clear_image();
    }
}

// ------------------------------------------------------------------ building

QWidget* person_form::declared_grid(const QString& box, int tab, kit::line_grid*& grid)
{
    auto* holder = new QWidget;
    fields()->build(holder, tab);
    if (auto* form = holder->layout())
        form->setContentsMargins(0, 0, 0, 0);
    grid = qobject_cast<kit::line_grid*>(fields()->box(box));
    return holder;
}

QWidget* person_form::page_of(int tab, QWidget* extra)
{
    // The page's declared fields in two columns, `extra` beside them.
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    auto* declared = new QWidget(page);
    fields()->build(declared, tab);
    kit::spread_in_columns(declared, extra ? 1 : 2);
    row->addWidget(declared, 2);
    if (extra)
        row->addWidget(extra, 1);
    return page;
}

void person_form::build_card()
{
    QWidget* card = entry_fields();
    auto* outer = new QVBoxLayout(card);
    outer->setContentsMargins(0, 0, 0, 0);

    card_pages_ = new QTabWidget(card);
    card_pages_->setObjectName(QStringLiteral("SSTab2"));
    outer->addWidget(card_pages_, 1);

    // Particulars: details and address with the phones grid.
    auto* particulars = new QWidget;
    auto* pl = new QHBoxLayout(particulars);
    auto* details = page_of(details_tab, nullptr);
    details->setObjectName(QStringLiteral("Frame3"));
    pl->addWidget(details);
    QWidget* phones_holder = declared_grid(QStringLiteral("SSDBGrid2"), phones_tab, phones_);
    phones_->setMinimumHeight(100);
    phones_->setMaximumHeight(160);
    // The maintenance tools stand in two rows under the phones grid, their
    // work list.
    QWidget* phones_area = phones_holder;
    if (maintenance_) {
        auto* area = new QWidget;
        auto* column = new QVBoxLayout(area);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(phones_holder);
        auto* tools = new QHBoxLayout;
        auto* exports = new QHBoxLayout;
        auto* input = new QPushButton(QStringLiteral("ورودي بصورت App.Path + \"\\tel.txt\""), area);
        input->setObjectName(QStringLiteral("input_text"));
        connect(input, &QPushButton::clicked, this, [this] { read_tel_file(); });
        auto* del = new QPushButton(QStringLiteral("حذف"), area);
        del->setObjectName(QStringLiteral("del"));
        auto* number = new QLineEdit(area);
        number->setObjectName(QStringLiteral("Text1"));
        number->hide();
        connect(del, &QPushButton::clicked, this, [number] {
            number->show();
            number->setFocus();
        });
        connect(number, &QLineEdit::editingFinished, this, [this, number] {
            if (!number->isVisible())
                return;
            number->hide();
            delete_number_everywhere(number->text());
        });
        auto* xml = new QPushButton(QStringLiteral("خروجي XML"), area);
        xml->setObjectName(QStringLiteral("xml"));
        connect(xml, &QPushButton::clicked, this, [this] { export_fax_list(); });
        auto* winfax = new QPushButton(QStringLiteral("خروجي winfax"), area);
        winfax->setObjectName(QStringLiteral("win_fax"));
        connect(winfax, &QPushButton::clicked, this, [this] { export_winfax(); });
        exports->addWidget(winfax);
        exports->addWidget(xml);
        exports->addStretch(1);
        tools->addWidget(input);
        tools->addWidget(del);
        tools->addWidget(number);
        tools->addStretch(1);
        column->addLayout(exports);
        column->addLayout(tools);
        column->addStretch(1);
        phones_area = area;
    }
    auto* address = page_of(address_tab, phones_area);
    address->setObjectName(QStringLiteral("Frame2"));
    pl->addWidget(address);
    card_pages_->addTab(particulars, QStringLiteral("مشخصات"));

    // Supplementary: indices with the registration fields, staff, goods,
    // attached files, history; the remarks beside them.
    auto* supplementary = new QWidget;
    auto* sl = new QVBoxLayout(supplementary);
    inner_pages_ = new QTabWidget(supplementary);
    inner_pages_->setObjectName(QStringLiteral("SSTab3"));
    sl->addWidget(inner_pages_, 1);
    auto* remarks = new QWidget(supplementary);
    remarks->setObjectName(QStringLiteral("Frame4"));
    fields()->build(remarks, remarks_tab);
    for (const char* notes : {"mattach", "maddress"})
        if (QWidget* box = fields()->box(QLatin1String(notes)))
            box->setMaximumHeight(60);
    sl->addWidget(remarks);

    QWidget* indices_holder = declared_grid(QStringLiteral("SSDBGrid_shakhes"), indices_tab, indices_);
    auto* index_page = page_of(register_tab, nullptr);
    static_cast<QHBoxLayout*>(index_page->layout())->insertWidget(0, indices_holder, 1);
    inner_pages_->addTab(index_page, QStringLiteral("شاخص اشخاص"));
    if (!natural(kind_)) {
        QWidget* members_holder = declared_grid(QStringLiteral("SSDBGrid1"), members_tab, members_);
        inner_pages_->addTab(members_holder, QStringLiteral("مشخصات كاركنان"));
    }
    // The goods (declared lines); F9 in the grid narrows the drop-down by
    // name to the typed name.
    inner_pages_->addTab(declared_grid(QStringLiteral("SSDBGrid_part"), goods_tab, goods_), QStringLiteral("محصولات"));
    auto* narrow = new QShortcut(QKeySequence(Qt::Key_F9), goods_);
    narrow->setContext(Qt::WidgetWithChildrenShortcut);
    connect(narrow, &QShortcut::activated, this, &person_form::narrow_goods);
    files_ = new kit::file_grid(QStringLiteral("SSDBGrid10"));
    files_->set_seek_enabled(natural(kind_));
    files_->set_change_right([this] { return may_change_attachments(); });
    files_->set_unnamed_refusal(person_texts::files_need_number);
    // A file goes to the person as shown: refused once another station
    // has changed, renamed or deleted the person meanwhile.
    files_->set_document_source([this] { return record::loaded_document_of(rules(), loaded_row()); }, false);
    inner_pages_->addTab(files_, QStringLiteral("ضمائم"));
    history_ = new QTableWidget(0, 3);
    history_->setObjectName(QStringLiteral("history"));
    history_->setHorizontalHeaderLabels({QStringLiteral("نام کاربر"), QStringLiteral("نوع عمل"), QStringLiteral("تاريخ / زمان")});
    history_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    history_->horizontalHeader()->setStretchLastSection(true);
    inner_pages_->addTab(history_, QStringLiteral("اطلاعات ثبت"));
    card_pages_->addTab(supplementary, QStringLiteral("تکميلي"));

    // Signatures: two samples, loaded when the page is opened.
    auto* signatures = new QWidget;
    auto* gl = new QHBoxLayout(signatures);
    sign1_ = new kit::image_panel({QStringLiteral("ImgEdit1"), QString()}, signatures);
    sign2_ = new kit::image_panel({QStringLiteral("ImgEdit2"), QStringLiteral("1")}, signatures);
    gl->addWidget(sign1_);
    gl->addWidget(sign2_);
    for (int i = 0; i < 2; ++i) {
        kit::image_panel* p = i == 0 ? sign1_ : sign2_;
        connect(p, &kit::image_panel::image_changed, this, [this, p, i] {
            sign_bytes_[i] = p->viewer()->has_image() ? page_bytes(p->viewer()->image()) : QByteArray();
            own_changed_ = true;
        });
    }
    card_pages_->addTab(signatures, QStringLiteral("امضاهاي مجاز"));

    for (kit::line_grid* g : {phones_, indices_, goods_, members_})
        if (g)
            g->setEnabled(false);
}

} // namespace kavon::parties
