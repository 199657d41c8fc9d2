#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "database/system_log.h"

namespace kavon {
class connection;
}

namespace kavon::companies {

// One row of `company` as the company screen shows it. `moein` and `taf`
// belong to other screens and are neither read nor written here.
struct company_record {
    short serial = 0;   // the company code; 0 before the first save
    QString name;
    QString attach;
    QString description1, description2, description3;
    QString arm;        // path and name of the logo file
    QString economy, activity, address, sabat, tel, fax, post, ostan, cityastan, city, shenaseh, nagash;

    bool operator==(const company_record&) const = default;
    // Every text trimmed, as it is stored.
    company_record trimmed() const;
};

// The company's code runs from 1 to 255: every business table keeps it in a
// one-byte column.
constexpr int largest_company_code = 255;

namespace company_texts {
inline const QString name_missing = QStringLiteral(" نام شركت وارد نشده است .... ");
inline const QString name_taken_1 = QStringLiteral(" نام شرکت قبلا ثبت شده است ");
inline const QString name_taken_2 = QStringLiteral("امکان ثبت شرکت با نامهاي تکراري وجود ندارد");
inline const QString in_use_1 = QStringLiteral(" كد شركت داراي سابقه ثبت ميباشد امكان تغيير نام شركت وجود ندارد ");
inline const QString in_use_2 = QStringLiteral(" در صورت تمايل به ثبت ساير مشخصات كليد تاييد را كليك نماييد ");
inline const QString codes_used_up = QStringLiteral(" كد شركت نميتواند بيشتر از 255 باشد .... ثبت امكان پذير نيست ");
inline const QString log_text = QStringLiteral(" تعريف شركت يا موسسه به شماره ");
} // namespace company_texts

// Text shown when a record changed at another station between loading and
// saving; the screen shows the stored record again.
inline const QString changed_meanwhile_text =
    QStringLiteral(" سند فوق توسط كاربران ديگر تغيير كرده است .... اطلاعات مجدد نمايش داده ميشود ");

// Whether a company is used, and the first reason found.
struct company_use {
    bool used = false;
    QString message;
};

enum class company_outcome {
    done,
    name_missing,     // trimmed name empty
    name_taken,       // another company has that name
    codes_used_up,    // a new company would get a code above 255
    vanished,         // the company loaded is no longer stored under its code
    changed,          // another station changed the company after it was loaded
    in_use            // delete refused: the company is used (message in `use`)
};

struct company_result {
    company_outcome outcome = company_outcome::done;
    short serial = 0;
    company_use use;
};

// The company register: companies of the year database, their per-module
// settings rows and their use by the modules. Every save and delete is one
// transaction holding its log row; every value is bound.
class company_register {
public:
    explicit company_register(connection& conn) : conn_(conn) {}

    // Every company in code order.
    std::vector<company_record> list();
    std::optional<company_record> load(short serial);
    bool any();
    // Another company (code other than `except_serial`) with the trimmed name.
    bool name_taken(const QString& name, short except_serial = 0);

    // The probes of the use check in their order; the first row found
    // decides the message.
    company_use use_of(short serial);

    // A new company: code = largest plus one, taken under the lock inside
    // the transaction that also inserts its settings rows, its general
    // page-settings row and the log row ("درج").
    company_result create(const company_record& record, const log_actor& actor);

    // Updates the shown columns of the stored company in place (other
    // columns keep what other screens gave them) and logs "بروزآوري".
    // `loaded` is the company as it was read; inside the transaction the
    // stored row must still be that company (`vanished` otherwise) with the
    // values loaded (`changed` otherwise). With `keep_name` the stored name
    // stays (a company in use keeps its name).
    company_result update(const company_record& record, const company_record& loaded, bool keep_name,
                          const log_actor& actor);

    // Deletes the company with the rows its creation inserted, and logs
    // "حذف". Refused when the company is in use (checked again inside the
    // transaction), vanished or changed since it was loaded.
    company_result remove(const company_record& loaded, const log_actor& actor);

    // The per-module settings tables that hold one row per company.
    static const QStringList& settings_tables();

private:
    company_use use_of_locked(short serial);
    std::optional<company_record> read(short serial);
    connection& conn_;
};

} // namespace kavon::companies
