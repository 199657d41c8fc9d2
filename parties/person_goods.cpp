/*
 * Holds the active goods of one company in memory and answers lookups from them. load fills the
 * list, and narrow sets a phrase that limits the name-based answers while the code-based ones
 * still see every item. Pointers from by_code and by_name point into the list and end with the
 * next load.
 */
#include "parties/person_goods.h"

#include <QStringList>
#include <algorithm>

#include "database/connection.h"
#include "database/dialect.h"
#include "services/data/text_helpers.h"

namespace kavon::parties {

void goods_choice::load(connection& conn, short company)
{
    // Cleared before the query, so a load that throws leaves the list empty instead of showing
    // another company's goods.
    items_.clear();
    for (const QVariantList& r :
         conn.rows(QStringLiteral("SELECT number, name, unit FROM stock_part WHERE company = ? AND active = 1 ORDER BY %1")
                       .arg(conn.sql().persian_order(QStringLiteral("name"))),
                   {company}))
        items_.push_back({r[0].toString().trimmed(), r[1].toString().trimmed(), r[2].toString().trimmed()});
}

QStringList goods_choice::codes(person_kind kind) const
{
    QStringList out;
    for (const goods_item& i : items_)
        out << i.number;
    // Natural persons keep the name order of the query. Legal persons get text order, in which
    // "10" comes before "9".
    if (kind == person_kind::legal)
        std::sort(out.begin(), out.end());
    return out;
}

bool goods_choice::offered(const goods_item& item) const
{
    if (phrase_.isEmpty())
        return true;
    // The kind given to narrow picks the test: a LIKE-style filter for natural persons, a plain
    // case-blind substring for legal ones, where "ab" finds "Cable".
    if (kind_ == person_kind::natural)
        return build_like_filter(QStringLiteral("name"), phrase_).matches(item.name);
    return item.name.contains(phrase_, Qt::CaseInsensitive);
}

QStringList goods_choice::names() const
{
    QStringList out;
    for (const goods_item& i : offered_items())
        out << i.name;
    return out;
}

std::vector<goods_item> goods_choice::offered_items() const
{
    std::vector<goods_item> out;
    for (const goods_item& i : items_)
        if (offered(i))
            out.push_back(i);
    return out;
}

std::vector<QStringList> goods_choice::code_rows(person_kind kind) const
{
    std::vector<QStringList> out;
    for (const goods_item& i : items_)
        out.push_back({i.number, i.name, i.unit});
    if (kind == person_kind::legal)
        std::sort(out.begin(), out.end(), [](const QStringList& a, const QStringList& b) { return a[0] < b[0]; });
    return out;
}

std::vector<QStringList> goods_choice::name_rows() const
{
    std::vector<QStringList> out;
    for (const goods_item& i : offered_items())
        out.push_back({i.number, i.name, i.unit});
    return out;
}

void goods_choice::narrow(const QString& phrase, person_kind kind)
{
    // A blank phrase becomes empty here, which lifts the narrowing.
    phrase_ = phrase.trimmed();
    kind_ = kind;
}

const goods_item* goods_choice::by_code(const QString& typed) const
{
    const QString code = typed.trimmed();
    for (const goods_item& i : items_)
        if (i.number == code)
            return &i;
    return nullptr;
}

const goods_item* goods_choice::by_name(const QString& typed) const
{
    const QString name = typed.trimmed();
    // An item narrowed away is not found, and among equal names the first in list order wins.
    for (const goods_item& i : items_)
        if (offered(i) && i.name == name)
            return &i;
    return nullptr;
}

} // namespace kavon::parties
