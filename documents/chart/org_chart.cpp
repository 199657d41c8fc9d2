#include "documents/chart/org_chart.h"

#include <QSet>

#include "database/connection.h"
#include "database/store/replace_rows.h"
#include "masterdata/lists/list_definitions.h"
#include "masterdata/lists/list_repository.h"

namespace kavon::documents {

namespace {
constexpr int unit_list_code = 27;
}

QStringList organisation_units(connection& conn, short company)
{
    QStringList out;
    const masterdata::list_definition* list = masterdata::find_list(masterdata::list_store::list_group, unit_list_code);
    if (!list)
        return out;
    for (const masterdata::list_entry& e : masterdata::list_repository(conn).read(*list, company))
        if (!e.name.trimmed().isEmpty())
            out << e.name.trimmed();
    return out;
}


const std::vector<chart_row>& org_chart::sample()
{
    static const QString board = QStringLiteral("هيات مديره");
    static const QString ceo = QStringLiteral("مدير عامل");
    static const QString credit = QStringLiteral("مديريت امور اعتباري");
    static const QString finance = QStringLiteral("مديريت امور مالي");
    static const QString world = QStringLiteral("مديريت امور بين الملل");
    static const QString branches = QStringLiteral("مديريت امور شعب");
    static const QString it = QStringLiteral("مديريت امور فناوري و اطلاعات");
    static const QString plan = QStringLiteral("مديريت امورسازمان و برنامه ريزي");
    static const QString admin = QStringLiteral("مديريت امور اداري و پشتيباني");
    static const std::vector<chart_row> rows{
        {board, {}},
        {ceo, board},
        {credit, ceo},
        {QStringLiteral("اداره کل اعتبارات و سرمايه گذاري"), credit},
        {QStringLiteral("اداره کل حقوقي و وصول مطالبات"), credit},
        {finance, ceo},
        {QStringLiteral("اداره کل امور مالي"), finance},
        {QStringLiteral("اداره کل خزانه داري و مبادلات"), finance},
        {world, ceo},
        {QStringLiteral("اداره کل روابط بين الملل"), world},
        {QStringLiteral("اداره کل بانکداري بين الملل"), world},
        {branches, ceo},
        {QStringLiteral("اداره کل امور شعب"), branches},
        {QStringLiteral("اداره کل دفاتر خدمات بانکي"), branches},
        {QStringLiteral("اداره کل بازاريابي و تجهيز صنايع"), branches},
        {it, ceo},
        {QStringLiteral("اداره کل راهبري و پشتيباني فني سيستمها"), it},
        {QStringLiteral("اداره کل توليد و توسعه نرم افزارها"), it},
        {QStringLiteral("اداره کل بانکداري الکترونيک"), it},
        {plan, ceo},
        {QStringLiteral("اداره کل تشکيلات و روشها"), plan},
        {QStringLiteral("اداره کل برنامه ريزي و بودجه"), plan},
        {QStringLiteral("اداره کل آموزش و تحقيقات"), plan},
        {admin, ceo},
        {QStringLiteral("اداره کل امور کارکنان"), admin},
        {QStringLiteral("اداره کل تدارکات و خدمات"), admin},
    };
    return rows;
}

void org_chart::set_rows(const std::vector<chart_row>& rows)
{
    rows_.clear();
    for (const chart_row& r : rows) {
        const QString node = r.node.trimmed();
        const QString parent = r.parent.trimmed();
        if (node.isEmpty() || contains(node) || (!parent.isEmpty() && !contains(parent)))
            continue;
        rows_.push_back({node, parent});
    }
}

bool org_chart::contains(const QString& node) const
{
    for (const chart_row& r : rows_)
        if (r.node == node)
            return true;
    return false;
}

QStringList org_chart::children(const QString& node) const
{
    QStringList out;
    for (const chart_row& r : rows_)
        if (r.parent == node)
            out << r.node;
    return out;
}

QString org_chart::insert(const QString& parent, const QString& node)
{
    const QString text = node.trimmed();
    if (text.isEmpty() || parent.isEmpty() || !contains(parent))
        return chart_texts::pick_unit;
    if (contains(text))
        return chart_texts::already_there;
    if (text.size() > chart_text_width)
        return chart_texts::too_long;
    rows_.push_back({text, parent});
    return {};
}

void org_chart::remove(const QString& node)
{
    QSet<QString> gone{node};
    // Parents come before their children, so one pass finds the subtree.
    for (const chart_row& r : rows_)
        if (gone.contains(r.parent))
            gone.insert(r.node);
    std::erase_if(rows_, [&](const chart_row& r) { return gone.contains(r.node); });
}

std::vector<chart_row> org_chart_store::load()
{
    std::vector<chart_row> out;
    for (const auto& r : conn_.rows(QStringLiteral("SELECT node, parent FROM Kavon_auto_chart WHERE company = ? ORDER BY radif"),
                                    {company_}))
        out.push_back({r.at(0).toString().trimmed(), r.at(1).toString().trimmed()});
    return out;
}

void org_chart_store::save(const std::vector<chart_row>& rows)
{
    store::row_set set;
    set.table = QStringLiteral("Kavon_auto_chart");
    set.columns = {QStringLiteral("node"), QStringLiteral("parent"), QStringLiteral("radif")};
    std::vector<QVariantList> values;
    int radif = 0;
    for (const chart_row& r : rows)
        values.push_back({r.node, r.parent, ++radif});
    store::replace_rows(store::login{.conn = &conn_, .company = company_}, set, values);
}

} // namespace kavon::documents
