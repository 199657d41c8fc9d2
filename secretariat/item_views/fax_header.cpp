#include "secretariat/item_views/fax_header.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "database/db_error.h"
#include "database/store/declared_query.h"
#include "secretariat/item_views/item_view.h"

namespace kavon::secretariat {

namespace {
const QString void_box = QStringLiteral("mbatel");
const QString void_column = QStringLiteral("batel");
} // namespace

void build_header(item_view& view, QVBoxLayout* area, const std::vector<header_field>& fields)
{
    for (const header_field& f : fields)
        view.add_field(area, f.name, f.caption);
    // Shown, never changed: the box takes no click and no key.
    auto* batel = new QCheckBox(QStringLiteral("باطل شده"), &view);
    batel->setObjectName(void_box);
    batel->setAttribute(Qt::WA_TransparentForMouseEvents);
    batel->setFocusPolicy(Qt::NoFocus);
    if (area)
        area->addWidget(batel);
}

void load_header(item_view& view, const std::vector<header_field>& fields)
{
    const document_kind& kind = view.kind();
    routines::record_set row;
    try {
        store::declared_query query(view.conn(), kind.document_table);
        query.equal(QStringLiteral("company"), view.actor().company).equal(kind.number_column, view.item().sanad);
        if (!kind.kind_column.isEmpty())
            query.equal(kind.kind_column, kind.kind_value);
        row = query.limit(1).rows();
    } catch (const db_error& e) {
        report_db_error(e);
    }
    if (row.empty())
        return;
    for (const header_field& f : fields)
        if (QLineEdit* box = view.field(f.name))
            box->setText(row.value(0, f.column).toString());
    if (auto* batel = view.findChild<QCheckBox*>(void_box))
        batel->setChecked(row.value(0, void_column).toInt() == 1);
}

} // namespace kavon::secretariat
