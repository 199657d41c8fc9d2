#include "secretariat/item_views/fax_header.h"

#include <QCheckBox>

#include "database/store/declared_query.h"
#include "documents/item_views/item_view.h"

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {
const QString void_box = QStringLiteral("mbatel");
const QString void_column = QStringLiteral("batel");
} // namespace

void build_header(item_view& view, QVBoxLayout* area, const std::vector<header_field>& fields)
{
    for (const header_field& f : fields)
        view.add_field(area, f.name, f.caption);
    view.add_check(area, void_box, QStringLiteral("باطل شده"));
}

void load_header(item_view& view, const std::vector<header_field>& fields)
{
    const document_kind& kind = view.kind();
    store::declared_query query(view.conn(), kind.document_table);
    query.equal(QStringLiteral("company"), view.actor().company).equal(kind.number_column, view.item().sanad);
    if (!kind.kind_column.isEmpty())
        query.equal(kind.kind_column, kind.kind_value);
    const routines::record_set row = query.limit(1).rows();
    if (row.empty())
        return;
    for (const header_field& f : fields)
        view.set_field(f.name, row.value(0, f.column).toString());
    if (QCheckBox* batel = view.check(void_box))
        batel->setChecked(row.value(0, void_column).toInt() == 1);
}

} // namespace kavon::secretariat
