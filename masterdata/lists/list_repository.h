#pragma once
#include <QString>
#include <vector>

namespace kavon {
class connection;
}

namespace kavon::masterdata {

struct list_definition;

// One row of a list as the editor holds it: the entry's name and, in the
// lists with a code column, its code (`number`, or `radif` in the item
// classes).
struct list_entry {
    QString name;
    QString code;
    // Shown beside them where the list has a kind column (the kind of a
    // party); never typed.
    QString kind{};
    bool operator==(const list_entry&) const = default;
};

// Sorts rows in a list's load order: names in Persian order, codes as text.
void sort_in_load_order(const list_definition& list, std::vector<list_entry>& rows);

// Reads and writes base lists of one company. Only our own table and
// column names reach the statements; every value is bound.
class list_repository {
public:
    explicit list_repository(connection& conn) : conn_(conn) {}

    // The stored list in its load order. Names are trimmed, except in the
    // `list_desc` lists, which show a name as stored; a missing code is empty.
    std::vector<list_entry> read(const list_definition& list, int company);

    // Replaces the company's whole list by the rows whose trimmed name is not
    // empty, in one transaction, and stamps the list's change time so other
    // users' screens read it again. A blank row is skipped but keeps its
    // place in the numbering. Throws db_error after rolling back; the stored
    // list is then unchanged. Two saves of one list never interleave.
    void replace(const list_definition& list, int company, const std::vector<list_entry>& rows);

private:
    connection& conn_;
};

} // namespace kavon::masterdata
