/*
 * Builds the two-tab report screen and the declarations that feed it. A module's groups go through
 * report_tree into a launcher declaration, which register_report_tree files under its form name
 * and the opener later turns into a screen. On the screen, picks from the combo box only add items
 * to the chosen tree; the database is touched when the tree is loaded, stored or deleted, each
 * time through a fresh report_favourites. The chosen tree's single root must exist before names
 * are added.
 */
#include "masterdata/lists/report_launcher_form.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "masterdata/lists/list_definitions.h"
#include "masterdata/lists/report_favourites.h"
#include "services/login_state.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::masterdata {

namespace {

// The object name is read as Latin-1 but the caption as UTF-8, because the captions are Persian.
QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

QString report_launcher_form::chosen_root_text() { return QStringLiteral("گزارشات انتخابي"); }

// Keeps references to the declaration and the login state, so both must outlive the screen.
report_launcher_form::report_launcher_form(const launcher_declaration& tree, login_state& state, QWidget* parent)
    : QWidget(parent), tree_(tree), state_(state)
{
    setObjectName(tree.form);
    setWindowTitle(tree.caption);
    set_child_form(this);
    apply_form_look(this);
    auto* outer = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(tabs_);

    reports_ = new launcher_tree_view(tree, QStringLiteral("TreeView1"), this);
    reports_->fill();
    tabs_->addTab(reports_, QStringLiteral("کليه گزارشات"));

    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    // The report list: every report in tree order, its name and its root's.
    list_ = new QComboBox(page);
    list_->setObjectName(QStringLiteral("list_report"));
    // Column 0 holds the report's name, which is what the combo box shows and choose() reads back.
    // The root's name in column 1 is there for display only.
    auto* entries = new QStandardItemModel(0, 2, list_);
    for (const auto& [leaf, root] : leaves_in_order(tree))
        entries->appendRow({new QStandardItem(leaf->text), new QStandardItem(root)});
    entries->setHorizontalHeaderLabels({QStringLiteral("نام گزارش"), QStringLiteral("سر فصل")});
    auto* view = new QTreeView(list_);
    view->setRootIsDecorated(false);
    list_->setModel(entries);
    list_->setView(view);
    // Both columns whole: each as wide as its longest text, the drop-down
    // as wide as both.
    view->header()->setStretchLastSection(false);
    view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // QTreeView makes sizeHintForColumn protected, while the base class has it public, hence the
    // base pointer. The measuring needs the model filled and the view attached, so it comes after
    // setModel and setView.
    const QAbstractItemView* columns = view;
    view->setMinimumWidth(columns->sizeHintForColumn(0) + columns->sizeHintForColumn(1)
                          + view->verticalScrollBar()->sizeHint().width() + 2 * view->frameWidth());
    // Setting a filled model selects its first row; this leaves the box empty until the user
    // picks.
    list_->setCurrentIndex(-1);
    // activated fires on a user's pick only, and also when the same row is picked again, so
    // changes of the index from code add nothing.
    connect(list_, &QComboBox::activated, this, [this](int row) { choose(row); });
    column->addWidget(list_);
    chosen_ = new launcher_tree_view(tree, QStringLiteral("TreeView2"), page);
    column->addWidget(chosen_, 1);
    auto* buttons = new QHBoxLayout;
    store_ = button(page, "m_update", "ذخيره گزارشات انتخابي");
    delete_ = button(page, "m_delete", "حذف گزارشات انتخابي");
    buttons->addWidget(store_);
    buttons->addWidget(delete_);
    buttons->addStretch(1);
    column->addLayout(buttons);
    tabs_->addTab(page, chosen_root_text());
    connect(store_, &QPushButton::clicked, this, [this] { store_chosen(); });
    connect(delete_, &QPushButton::clicked, this, [this] { delete_chosen(); });

    load_chosen();
    resize(420, 520);
    move(0, 0);
}

// clear() removes the root along with its children, so a new one is made at once; the other
// methods fetch it as topLevelItem(0).
void report_launcher_form::reset_chosen_root()
{
    chosen_->clear();
    auto* root = new QTreeWidgetItem(chosen_, {chosen_root_text()});
    root->setExpanded(true);
}

void report_launcher_form::load_chosen()
{
    reset_chosen_root();
    QStringList names;
    try {
        names = report_favourites(kit::store_login(state_), tree_.software).read();
    } catch (const db_error& e) {
        // After a failed read the error is shown and names stays empty, so the screen still opens,
        // with a bare root.
        report_db_error(e);
    }
    QTreeWidgetItem* root = chosen_->topLevelItem(0);
    for (const QString& name : names)
        new QTreeWidgetItem(root, {name});
    root->setExpanded(true);
}

QStringList report_launcher_form::chosen_names() const
{
    QStringList names;
    if (QTreeWidgetItem* root = chosen_->topLevelItem(0))
        for (int i = 0; i < root->childCount(); ++i)
            names << root->child(i)->text(0);
    return names;
}

// Rows outside 0 to count - 1 are ignored. Repeats are not checked: a report picked twice shows
// twice here, but report_favourites stores it once.
void report_launcher_form::choose(int row)
{
    if (row < 0 || row >= list_->count())
        return;
    QTreeWidgetItem* root = chosen_->topLevelItem(0);
    new QTreeWidgetItem(root, {list_->itemText(row)});
    root->setExpanded(true);
}

bool report_launcher_form::store_chosen()
{
    try {
        report_favourites(kit::store_login(state_), tree_.software).store(chosen_names());
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    show_notice(QStringLiteral("ذخيره شد "));
    return true;
}

bool report_launcher_form::delete_chosen()
{
    // Only the answer 1 goes on; anything else leaves the tree and the stored rows alone.
    if (msg_yesno(QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه "), this) != 1)
        return false;
    try {
        report_favourites(kit::store_login(state_), tree_.software).remove();
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    // Reached only after the delete succeeded, so a failure keeps the names on the screen.
    reset_chosen_root();
    show_notice(QStringLiteral("حذف شد "));
    return true;
}

// The texts are copied into QStrings, so groups need not outlive the call. Roots and leaves keep
// the order of the data, and the leaves' order is also that of the combo box.
launcher_declaration report_tree(const report_tree_text& text, std::span<const report_group> groups)
{
    launcher_declaration tree;
    tree.form = text.form;
    tree.caption = text.caption;
    tree.may_open = report_right_rule(text.module_word);
    tree.refusal = opener_refusal();
    tree.refusal_as_notice = true;
    tree.expanded = text.expanded;
    tree.row_height = 20;
    tree.software = text.software;
    for (const report_group& g : groups) {
        launcher_root root{QString::fromUtf8(g.text), {}};
        for (const report_entry& r : g.reports)
            root.leaves.push_back({QString::fromUtf8(r.text), QString::fromLatin1(r.form), {}});
        tree.roots.push_back(std::move(root));
    }
    return tree;
}

void register_report_tree(launcher_declaration tree)
{
    // Copied before the move below, since the tree's own form name is not to be relied on
    // afterwards.
    const QString form = tree.form;
    add_launcher(std::move(tree));
    // The factory holds just the form name and looks the declaration up at each opening. The
    // screen keeps a reference to what find_launcher returns, so that launcher must stay in place
    // while the screen is open.
    form_registry::instance().add(form, [form](const form_args&) -> QWidget* {
        return new report_launcher_form(*find_launcher(form), current_login());
    });
}

} // namespace kavon::masterdata
