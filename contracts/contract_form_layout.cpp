// Where the contract screen's entry tab puts its parts: the header's boxes
// in three columns, the header's detail tabs in a row of their own below
// them, and the contract's lines, guarantees, statements and files in the
// tabs below those.
#include "contracts/contract_form.h"
#include "contracts/field_names.h"

#include <QTabWidget>

#include "kit/fields/declared_fields.h"
#include "kit/fields/field_layout.h"

namespace kavon::contracts {

void contract_form::arrange_entry_tab(int header_tabs)
{
    QTabWidget* lines = inner_tabs();
    if (!lines || !fields())
        return;
    // The detail tabs of the header leave the tabs of the lines.
    auto* details = new QTabWidget(lines->parentWidget());
    details->setObjectName(latin_name("SSTab3"));
    for (int i = 0; i < header_tabs && lines->count() > 0; ++i) {
        const QString caption = lines->tabText(0);
        QWidget* page = lines->widget(0);
        lines->removeTab(0);
        details->addTab(page, caption);
    }
    details->setCurrentIndex(0);
    lines->setCurrentIndex(0);
    using kit::box;
    kit::lay_out(*fields(), 0,
                 kit::column({kit::row({kit::column({box(latin_name("mserial")), box(latin_name("mnumber")), box(latin_name("MDATE")),
                                                     box(latin_name("mdate_begin")), box(latin_name("mdate_end"))}),
                                        kit::column({box(latin_name("mno")), box(latin_name("msituation")), box(latin_name("person_list")),
                                                     box(latin_name("mmoney"))}),
                                        kit::column({box(latin_name("mtakhir")), box(latin_name("mmozoh")), box(latin_name("mpayman")),
                                                     kit::stretch()})}),
                              kit::own(details)}));
}

QTabWidget* contract_form::header_tabs() const { return findChild<QTabWidget*>(latin_name("SSTab3")); }

} // namespace kavon::contracts
