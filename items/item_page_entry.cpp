/*
 * Builds the item entry tab by rearranging boxes that are already declared, then adds the
 * classification group with its list buttons, the code and name builders and a bar view of the
 * barcode. Boxes are moved, not copied, so one widget serves both the declared fields and the new
 * place. build_entry also fills picks_ in the order of pick_decls, and the two builders read its
 * first four entries as class, main group and two subgroups. It therefore has to run before pick,
 * build_code or build_name is used.
 */
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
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
#include "kit/widgets/boxes.h"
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

// Needs the declared boxes and the outer tabs to exist, since many lookups here are used without a
// null test. It is meant for one run: a second would append to picks_ again and add another set of
// buttons.
void item_form::build_entry()
{
    // The declared boxes of the entry tab in three columns; the other
    // declared tabs become the entry tab's own inner tabs.
    QWidget* declared = fields()->box(QStringLiteral("mnumber"))->parentWidget();
    // The list boxes of the classification stand in their own group below.
    if (auto* form = qobject_cast<QFormLayout*>(declared->layout()))
        for (const pick_decl& p : pick_decls)
            if (const QFormLayout::TakeRowResult taken = form->takeRow(fields()->box(QLatin1String(p.box)));
                taken.fieldItem)
                delete taken.fieldItem;   // the wrapper only; the box moves
    // Comes after the eight list boxes have left the form, so that they take no place in the three
    // columns.
    kit::spread_in_columns(declared, 3);

    inner_ = new QTabWidget(entry_fields());
    inner_->setObjectName(QStringLiteral("SSTab2"));
    // The caption is read before removeTab, because the index no longer points to this page
    // afterwards. removeTab does not delete the page, and addTab gives it its new parent.
    for (int n = 1; n <= 5; ++n) {
        QWidget* page = own_tab_page(n);
        const int at = outer_->indexOf(page);
        const QString caption = outer_->tabText(at);
        outer_->removeTab(at);
        inner_->addTab(page, caption);
    }
    for (const char* hidden : {"mstandard_ezo", "mstructure", "mname1"})
        fields()->box(QLatin1String(hidden))->hide();
    // Hiding a box leaves its label standing, so the label is hidden too. It is looked up on page
    // 5 and may be absent, unlike the boxes above.
    for (const char* hidden : {"mstandard_ezo", "mstructure", "mname1"})
        if (QWidget* w = own_tab_page(5)->findChild<QLabel*>(QStringLiteral("caption_") + QLatin1String(hidden)))
            w->hide();
    for (int n = 1; n <= 4; ++n)
        if (QWidget* w = own_tab_page(n)->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            kit::spread_in_columns(w, 2);

    // The classification: eight list boxes with their editor buttons, the
    // name and code builders.
    auto* classes = new QGroupBox(QStringLiteral("طبقه بندي كالا"), entry_fields());
    auto* grid = new QGridLayout(classes);
    int i = 0;
    for (const pick_decl& p : pick_decls) {
        // The declared list box, moved into the classification.
        auto* combo = fields()->box_as<kit::pick_box>(QLatin1String(p.box));
        combo->setParent(classes);
        combo->setMinimumWidth(150);
        // The order matters: build_code and build_name take entries 0 to 3 as tabag, band, band1
        // and band2. A new row in pick_decls belongs after those four.
        picks_.push_back({combo, p.list});
        // Two blocks of four rows, each three columns wide for label, box and button. The sixth
        // pick, munit, has i = 5 and lands in row 1 with its label in column 3, box in 4 and
        // button in 5.
        const int row = i % 4, col = (i / 4) * 3;
        grid->addWidget(new QLabel(QString::fromUtf8(p.caption), classes), row, col);
        grid->addWidget(combo, row, col + 1);
        // The second and third unit have no button; they use list 19 like munit, whose button
        // opens the editor.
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
    // This button has no pick box of its own, so it is not in pick_decls. Column 8 keeps it clear
    // of the bar view, which spans rows 2 and 3 in columns 6 and 7.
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
    // textChanged also fires when the program sets the text, so the bars follow a loaded item as
    // well as typing.
    connect(box(QStringLiteral("mbarcode")), &QLineEdit::textChanged, barcode_,
            [this](const QString& text) { barcode_->set_text(text.trimmed()); });

    // The entry tab: declared boxes, classification, inner tabs, grids.
    QLayout* old = entry_fields()->layout();
    // The cast is unchecked: a layout already on the entry fields must be a QVBoxLayout.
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
    // These six can be filled by the program but not typed into. They are in number_boxes too, so
    // the loop above has already given them their filters.
    for (const char* box : {"mquantity", "mf_quantity", "mmax_kharid", "mlast_kharid", "mmax_sale", "mlast_sale"})
        fields()->box_as<QLineEdit>(QLatin1String(box))->setReadOnly(true);
    // It is in no layout, so without hide() it would show at the form's top left corner.
    quick_ = new QLineEdit(this);
    quick_->hide();
    quick_->installEventFilter(this);
}

QLineEdit* item_form::box(const QString& name) const { return fields()->box_as<QLineEdit>(name); }

// Gives null for a name that is not among the classification boxes, and for any name before
// build_entry has filled picks_.
QComboBox* item_form::pick(const QString& name) const
{
    for (const auto& [combo, list] : picks_)
        if (combo->objectName() == name)
            return combo;
    return nullptr;
}

void item_form::build_code()
{
    classification c;
    // Takes the codes of the chosen entries, where build_name takes their texts.
    for (int i = 0; i < 4; ++i)
        c[size_t(i)] = picks_[size_t(i)].first->code();
    try {
        // The namespace is written out because the bare name would find this method instead. No
        // result means no code could be built; the number box then keeps its text.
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
    // The country is not one of the four class parts and goes in as an argument of its own. The
    // result replaces whatever the name box held.
    box(QStringLiteral("mname"))->setText(items::build_name(c, pick(QStringLiteral("mcountry"))->currentText()));
    box(QStringLiteral("mname"))->setFocus();
}

} // namespace kavon::items
