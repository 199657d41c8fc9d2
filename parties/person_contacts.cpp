/*
 * Finds contact details for a list of names by reading the company's persons once into a hash and
 * then looking up each name in turn. register_contact_reader() hands this lookup to the kit, which
 * can then use it without depending on the party code.
 */
#include "parties/person_contacts.h"

#include <QHash>

#include "database/connection.h"
#include "database/same_text.h"

namespace kavon::parties {

namespace {

// An empty part keeps its blank, so "A", "" and "C" give two blanks between A and C. Names to be
// looked up must be joined the same way to match.
QString joined(const QString& a, const QString& b, const QString& c)
{
    return a + u' ' + b + u' ' + c;
}

} // namespace

std::vector<person_contact> gather_persons(connection& conn, short company, const QStringList& names)
{
    // One read of the company's persons; each grid row is then looked up in
    // memory.
    const auto rows = conn.rows(QStringLiteral("SELECT family, name, laghab, e_mail, FAX1, FAX2, mobile, serial "
                                               "FROM file_person WHERE company = ? ORDER BY serial"),
                                {int(company)});
    QHash<QString, person_contact> by_name;
    for (const QVariantList& r : rows) {
        const QString family = r[0].toString(), first = r[1].toString(), title = r[2].toString();
        const QString key = trim_trailing_blanks(joined(family, first, title));
        if (by_name.contains(key))
            continue;   // the first by code wins
        person_contact p;
        // The shown name starts with the title, the lookup key with the family name.
        p.name = joined(title, first, family).trimmed();
        p.e_mail = r[3].toString().trimmed();
        // The two fax columns are joined with nothing between them: "021" and "555" give "021555".
        p.fax = (r[4].toString() + r[5].toString()).trimmed();
        p.mobile = r[6].toString().trimmed();
        p.serial = r[7].toString().trimmed();
        by_name.insert(key, p);
    }
    std::vector<person_contact> out;
    for (const QString& name : names) {
        // A name given twice adds its person twice.
        const auto it = by_name.constFind(trim_trailing_blanks(name));
        if (it != by_name.constEnd())
            out.push_back(*it);
    }
    return out;
}

void register_contact_reader()
{
    kit::set_contact_reader(gather_persons);
}

} // namespace kavon::parties
