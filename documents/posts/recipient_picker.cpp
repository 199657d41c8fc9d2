/*
 * Builds and runs the dialog in which a user gathers recipient names from a units grid, a
 * recipients grid and a chart tree. The constructor loads the lists once into lists_; the posts
 * kept there can refill the recipients grid later, while filling by unit queries the database
 * again. OK reads the names from the recipients grid alone. Clicking in the tree only browses: it
 * adds child nodes and leaves that grid untouched.
 */
#include "documents/posts/recipient_picker.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "documents/chart/chart_tree.h"
#include "documents/widgets/choice_grid.h"
#include "services/ui/show_form.h"

namespace kavon::documents {

recipient_picker::recipient_picker(connection& conn, short company, const QString& user_name, QWidget* parent)
    : QDialog(parent), conn_(conn), company_(company)
{
    setObjectName(QStringLiteral("kavon_auto_list_arja"));
    setWindowTitle(QStringLiteral(" ليست گيرنده ها & اتوماسيون اداري"));
    setLayoutDirection(Qt::RightToLeft);
    // A failed load is reported and the dialog still opens, with lists_ left at its defaults: no
    // units, posts or chart rows.
    try {
        lists_ = load_picker_lists(conn_, company_, user_name);
    } catch (const db_error& e) {
        report_db_error(e);
    }
    QStringList post_names;
    for (const recipient_post& p : lists_.posts)
        post_names << p.name;

    auto* outer = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    units_ = new choice_grid(QStringLiteral("SSDBGrid1"),
                             {{QStringLiteral("ليست واحدهاي سازماني"), 50, true, false, lists_.units}}, this);
    recipients_ = new choice_grid(QStringLiteral("SSDBGrid2"),
                                  {{QStringLiteral("ليست گيرنده ها"), 50, true, false, post_names}}, this);
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("TreeView1"));
    tree_->setHeaderHidden(true);
    tree_->setStyleSheet(QStringLiteral("QTreeView::item { height: 25px; }"));
    // The casts give the braced list a single element type; with two different widget classes in
    // it the loop could not deduce one.
    for (QWidget* w : {static_cast<QWidget*>(units_), static_cast<QWidget*>(recipients_), static_cast<QWidget*>(tree_)}) {
        w->setMinimumSize(230, 360);
        row->addWidget(w);
    }
    outer->addLayout(row);
    org_chart chart;
    chart.set_rows(lists_.chart);
    fill_chart_tree(tree_, chart);

    auto* all = new QPushButton(QStringLiteral("ليست کليه گيرنده ها"), this);
    all->setObjectName(QStringLiteral("all_recipients"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("تاييد"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("انصراف"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(all);
    bottom->addStretch();
    bottom->addWidget(buttons);
    outer->addLayout(bottom);

    connect(all, &QPushButton::clicked, this, [this] { fill_all(); });
    // chosen_ is filled before accept() ends the dialog, because pick() reads it right afterwards.
    // After a cancel it stays empty.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        chosen_ = chosen_names(recipients_->texts());
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { open_node(item); });
    // Leaving the units grid (the focus goes elsewhere than its own editor)
    // fills the recipients.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // A null now, as when the whole application loses focus, counts as leaving too. Moving
        // between editors inside the grid does not.
        if (old && units_->isAncestorOf(old) && !(now && (now == units_ || units_->isAncestorOf(now))))
            fill_from_units();
    });
}

QStringList recipient_picker::pick(connection& conn, short company, const QString& user_name, QWidget* parent)
{
    recipient_picker picker(conn, company, user_name, parent);
    show_form(&picker);
    return picker.result() == QDialog::Accepted ? picker.chosen() : QStringList();
}

void recipient_picker::fill_from_units()
{
    const QStringList units = units_->texts();
    // With no units listed the recipients stay as they are, so passing through an empty units grid
    // does not wipe names already gathered.
    if (units.isEmpty())
        return;
    try {
        recipients_->set_texts(posts_of_units(conn_, company_, units));
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

void recipient_picker::fill_all()
{
    QStringList names;
    for (const recipient_post& p : lists_.posts)
        names << p.name;
    recipients_->set_texts(names);
}

void recipient_picker::open_node(QTreeWidgetItem* node)
{
    // Children mean that the node is a branch or was filled by an earlier click, so names are not
    // added twice. A node whose query gave nothing stays childless and is asked again at the next
    // click.
    if (!node || node->childCount() > 0)
        return;
    try {
        for (const QString& name : posts_of_units(conn_, company_, {node->text(0)}))
            (new QTreeWidgetItem(node))->setText(0, name);
    } catch (const db_error& e) {
        report_db_error(e);
    }
    node->setExpanded(true);
    QFont f = node->font(0);
    f.setBold(true);
    node->setFont(0, f);
}

} // namespace kavon::documents
