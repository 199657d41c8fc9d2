#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "database/system_log.h"

namespace kavon {
class connection;
}

namespace kavon::companies {

// One line of a collection's member grid: a company code and the company's
// name as the grid shows it. Lines with no code or no name are not stored,
// and their positions are skipped in the stored line numbers.
struct collection_member {
    short company = 0;
    QString name;
};

// A company collection: a named group of companies of the year database.
// Collections belong to no company; their codes run 1, 2, 3 ... without gaps.
struct company_collection {
    int serial = 0;     // 0 before the first save
    QString name;
    QString attach;
    std::vector<collection_member> members;   // in grid order

    bool operator==(const company_collection&) const = default;
};

namespace collection_texts {
inline const QString name_missing = QStringLiteral(" نام وارد نشده است .... ثبت امكان پذير نيست ");
inline const QString no_member = QStringLiteral(" شركت وارد نشده است .... ثبت امكان پذير نيست ");
inline const QString name_taken_1 = QStringLiteral(" نام مجموعه قبلا ثبت شده است ");
inline const QString name_taken_2 = QStringLiteral("امکان ثبت مجموعه با نامهاي تکراري وجود ندارد");
inline const QString delete_rows_question = QStringLiteral(" انتخاب شده ها حذف ميگردند ..... آيا شما مطمئن هستيد ");
inline const QString save_log_text = QStringLiteral(" تعريف مجموع شركت يا موسسه به شماره ");
inline const QString delete_log_text = QStringLiteral(" تعريف مجموع شركت به شماره ");
} // namespace collection_texts

enum class collection_outcome {
    done,
    name_missing,
    no_member,     // no line with a code and a name
    name_taken,    // another collection has that name
    vanished,      // the code no longer holds the collection that was loaded
    changed        // the collection was changed at another station since it was loaded
};

struct collection_result {
    collection_outcome outcome = collection_outcome::done;
    int serial = 0;
};

class company_collections {
public:
    explicit company_collections(connection& conn) : conn_(conn) {}

    // The collection with its members in saved order, each with the
    // member's present company name (empty when that company is gone).
    std::optional<company_collection> load(int serial);
    // Another collection (code other than `except_serial`) with the trimmed name.
    bool name_taken(const QString& name, int except_serial = 0);

    // A new collection: code = largest plus one under the numbering lock,
    // inside the transaction that writes it and its log row ("درج").
    collection_result create(const company_collection& collection, const log_actor& actor);
    // Rewrites the members of the loaded collection and logs "بروزآوري".
    // Inside the transaction the code must still hold the collection as it
    // was loaded: `vanished` when it holds another collection or none (a
    // delete at another station renumbered it), `changed` when the same
    // collection was changed meanwhile.
    collection_result update(const company_collection& collection, const company_collection& loaded,
                             const log_actor& actor);
    // Deletes the loaded collection and moves every later collection one
    // code down, in the same transaction as the log row ("حذف").
    collection_result remove(const company_collection& loaded, const log_actor& actor);

private:
    std::optional<company_collection> read(int serial, bool with_names);
    // Takes the numbering lock, which keeps deletes (they renumber) and
    // creates out, then compares: `vanished` or `changed` when the code no
    // longer holds the collection as it was loaded, none when it does.
    std::optional<collection_outcome> lock_loaded(const company_collection& loaded);
    void insert_rows(int serial, const company_collection& collection);
    connection& conn_;
};

} // namespace kavon::companies
