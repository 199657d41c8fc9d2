#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kavon {
class connection;
}

namespace kavon::store {

// One place of a finality check: the rows of `table` holding the code (in
// `columns`, or the checked column when empty) count when their document
// (the row itself, or its header in `header` joined on `keys`) has `flag`
// 1 and, with `lines`, at least one line there (joined on `keys`). The
// text follows the document's kind where `kinds` gives texts (a kind
// without one, or an empty one, gets `text`), then the shown column.
struct final_place {
    const char* table;
    const char* header = nullptr;
    QStringList keys;
    const char* flag = "final";
    bool kind_of_header = false;     // the kind is the header's, not the row's
    std::vector<QString> kinds;      // texts of kinds 1, 2 ...; empty: one text
    QString text;                    // the text without kinds, or of other kinds
    const char* shown = nullptr;     // column shown after the text (of the header when joined)
    QStringList columns{};           // columns holding the code; empty: the checked one
    const char* lines = nullptr;     // the document counts only with a line here
};

// Whether a finalised (for goods requests: approved) document of the
// company holds `code` in `column` (`center` a centre's code, `projeh` a
// project's), looked at in the fixed order of a code change's check; the
// text naming the first such document, nullopt when none does. Narrower
// than the use check: only documents that are final, in fewer tables.
// Writes nothing.
std::optional<QString> final_use(connection& conn, const QString& column, int company, const QString& code);

// The same over a caller's own places (a domain that declares its final
// documents beside its other uses), in their order.
std::optional<QString> final_use(connection& conn, const std::vector<final_place>& places, const QString& column,
                                 int company, const QString& code);

} // namespace kavon::store
