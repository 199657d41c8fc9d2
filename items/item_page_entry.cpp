#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "items/item_form.h"
#include "items/item_form_parts.h"
#include "items/item_texts.h"
#include "kit/fields/declared_fields.h"
#include "kit/fields/field_columns.h"
#include "kit/widgets/barcode_view.h"
#include "kit/widgets/table_combo.h"
#include "masterdata/lists/base_list_reader.h"
#include "masterdata/lists/list_definitions.h"
#include "masterdata/lists/list_form.h"
#include "services/data/text_helpers.h"
#include "services/login_state.h"
#include "services/ui/key_filters.h"
#include "services/ui/messages.h"

// The item screen's entry page: the declared boxes in columns, the inner
// tabs, the classification picked from base lists with its editor buttons,
// and the code and name builders.
namespace kavon::items {

using namespace form_parts;

void item_form::build_entry()
{
    // The declared boxes of the entry tab in three columns; the other
    // declared tabs become the entry tab's own inner tabs.
    QWidget* declared = fields()->box(QStringLiteral("mnumber"))->parentWidget();
    kit::spread_in_columns(declared, 3);
    inner_ = new QTabWidget(entry_fields());
    inner_->setObjectName(QStringLiteral("SSTab2"));
    for (int n = 1; n <= 5; ++n) {
        QWidget* page = own_tab_page(n);
        const int at = outer_->indexOf(page);
        const QString caption = outer_->tabText(at);
        outer_->removeTab(at);
        inner_->addTab(page, caption);
    }
    fields()->box(QStringLiteral("mstandard_ezo"))->hide();
    fields()->box(QStringLiteral("mstructure"))->hide();
    for (const char* hidden : {"mstandard_ezo", "mstructure"})
        if (QWidget* w = own_tab_page(5)->findChild<QLabel*>(QStringLiteral("caption_") + QLatin1String(hidden)))
            w->hide();
    for (int n = 1; n <= 4; ++n)
        if (QWidget* w = own_tab_page(n)->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            kit::spread_in_columns(w, 2);

    // The classification: eight pick fields with their editor buttons, the
    // name and code builders.
    auto* classes = new QGroupBox(QStringLiteral("طبقه بندي كالا"), entry_fields());
    auto* grid = new QGridLayout(classes);
    int i = 0;
    for (const pick_decl& p : pick_decls) {
        // The class and group lists show each entry's number beside its
        // text, the number the code builder writes into a built code.
        const masterdata::list_definition* def = masterdata::find_list(masterdata::list_store::list_group, p.list);
        const bool numbered = def && def->radif == masterdata::radif_policy::code_column;
        QStringList captions{def ? QString::fromUtf8(def->name_caption) : QString::fromUtf8(p.caption)};
        if (numbered)
            captions << QString::fromUtf8(def->code_caption);
        auto* combo = new kit::table_combo(captions, 0, classes);
        combo->setObjectName(QLatin1String(p.box));
        combo->setMinimumWidth(150);
        const int list = p.list;
        combo->before_popup = [this, combo, list] { refill(combo, list); };
        combo->installEventFilter(this);
        auto* companion = new QLineEdit(classes);
        companion->setObjectName(QLatin1String(p.companion));
        companion->hide();
        companions_.insert(combo, companion);
        connect(combo, qOverload<int>(&QComboBox::activated), this,
                [combo, companion](int) { companion->setText(combo->currentText().trimmed()); });
        picks_.push_back({combo, p.list});
        const int row = i % 4, col = (i / 4) * 3;
        grid->addWidget(new QLabel(QString::fromUtf8(p.caption), classes), row, col);
        grid->addWidget(combo, row, col + 1);
        if (p.button) {
            auto* open = new QPushButton(classes);
            open->setObjectName(QLatin1String(p.button));
            open->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
            open->setToolTip(QString::fromUtf8(p.caption));
            const QString button = QLatin1String(p.button), target = QLatin1String(p.editor);
            connect(open, &QPushButton::clicked, this,
                    [button, target] { masterdata::open_list_from(form_name, button, target); });
            grid->addWidget(open, row, col + 2);
        }
        ++i;
    }
    auto* units2 = new QPushButton(classes);
    units2->setObjectName(QStringLiteral("SSCommand15"));
    units2->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    units2->setToolTip(QStringLiteral("تعريف واحد کالا - سامانه تجارت"));
    connect(units2, &QPushButton::clicked, this,
            [] { masterdata::open_list_from(form_name, QStringLiteral("SSCommand15"), QStringLiteral("list_unit_part2")); });
    grid->addWidget(units2, 3, 8);
    name_builder_ = new QPushButton(QStringLiteral("Make"), classes);
    name_builder_->setObjectName(QStringLiteral("SSCommand13"));
    name_builder_->setToolTip(QStringLiteral("ساختن نام کالا بر اساس طبقه و گروه هاي اصلي و فرعي"));
    connect(name_builder_, &QPushButton::clicked, this, &item_form::build_name);
    build_ = new QPushButton(QStringLiteral("Make"), classes);
    build_->setObjectName(QStringLiteral("build"));
    build_->setToolTip(QStringLiteral("ساختن کد کالا بر اساس طبقه و گروه هاي اصلي و فرعي"));
    connect(build_, &QPushButton::clicked, this, &item_form::build_code);
    grid->addWidget(new QLabel(QStringLiteral("ساختن كد كالا"), classes), 0, 6);
    grid->addWidget(build_, 0, 7);
    grid->addWidget(new QLabel(QStringLiteral("ساختن نام كالا"), classes), 1, 6);
    grid->addWidget(name_builder_, 1, 7);
    // The barcode box's text seen as bars.
    barcode_ = new kit::barcode_view(classes);
    barcode_->setObjectName(QStringLiteral("mbarcode_view"));
    grid->addWidget(barcode_, 2, 6, 2, 2);
    connect(box(QStringLiteral("mbarcode")), &QLineEdit::textChanged, barcode_,
            [this](const QString& text) { barcode_->set_text(text.trimmed()); });

    // The entry tab: declared boxes, classification, inner tabs, grids.
    QLayout* old = entry_fields()->layout();
    auto* layout = old ? static_cast<QVBoxLayout*>(old) : new QVBoxLayout(entry_fields());
    layout->addWidget(classes);
    layout->addWidget(inner_);
    build_sides();

    for (const auto& [box, column] : number_boxes) {
        if (auto* line = fields()->box_as<QLineEdit>(QLatin1String(box))) {
            line->installEventFilter(this);
            attach_number_filter(line);
        }
    }
    for (const char* box : {"mnumber", "mnumber_latin", "miran_code", "mbarcode"})
        fields()->box(QLatin1String(box))->installEventFilter(this);
    for (const char* box : {"mquantity", "mf_quantity", "mmax_kharid", "mlast_kharid", "mmax_sale", "mlast_sale"})
        fields()->box_as<QLineEdit>(QLatin1String(box))->setReadOnly(true);
    quick_ = new QLineEdit(this);
    quick_->hide();
    quick_->installEventFilter(this);
}

QLineEdit* item_form::box(const QString& name) const { return fields()->box_as<QLineEdit>(name); }

QComboBox* item_form::pick(const QString& name) const
{
    for (const auto& [combo, list] : picks_)
        if (combo->objectName() == name)
            return combo;
    return nullptr;
}

void item_form::refill(kit::table_combo* combo, int list_code)
{
    try {
        const masterdata::list_definition* def = masterdata::find_list(masterdata::list_store::list_group, list_code);
        const auto list = def ? lists_->use(conn(), *def, state_.current_company)
                              : lists_->use(conn(), masterdata::list_store::list_group, list_code, state_.current_company);
        if (list->entries.empty())
            return;   // an empty list keeps what it showed
        std::vector<QStringList> rows;
        rows.reserve(list->entries.size());
        for (const masterdata::list_entry& e : list->entries)
            rows.push_back({e.name, e.code});
        combo->set_rows(rows);
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

bool item_form::picked(kit::table_combo* combo)
{
    const QString text = trim_blanks(combo->currentText());
    QLineEdit* companion = companions_.value(combo);
    if (text.isEmpty()) {
        if (companion)
            companion->clear();
        return true;
    }
    if (companion && text == companion->text().trimmed())
        return true;
    msg_box(state_.invalid_value_message);
    return false;
}

void item_form::build_code()
{
    classification c;
    for (int i = 0; i < 4; ++i)
        c[size_t(i)] = companions_.value(picks_[size_t(i)].first)->text();
    try {
        const std::optional<QString> code = items::build_code(conn(), state_.current_company, settings_, c);
        if (!code) {
            show_notice(texts::code_not_built);
            return;
        }
        box(QStringLiteral("mnumber"))->setText(*code);
        box(QStringLiteral("mnumber"))->setFocus();
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

void item_form::build_name()
{
    classification c;
    for (int i = 0; i < 4; ++i)
        c[size_t(i)] = picks_[size_t(i)].first->currentText();
    box(QStringLiteral("mname"))->setText(items::build_name(c, pick(QStringLiteral("mcountry"))->currentText()));
    box(QStringLiteral("mname"))->setFocus();
}

} // namespace kavon::items
