#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "database/store/register_store.h"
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
// The refusal of a name another company holds.
QString name_taken();
} // namespace company_texts

// Whether a company is used, and the first reason found.
struct company_use {
    bool used = false;
    QString message;
};

// The company register declared once: the shown columns of `company`
// (`moein` and `taf` keep what other screens gave them), the name telling
// one company from another and unique, the code the largest plus one up to
// 255, one lock for every write of the register, the use check that keeps
// a used company's name after showing where it is used and asking, the
// settings rows a new company brings (written with it) and that go with
// it, and the log row.
std::shared_ptr<const store::register_decl> company_register_decl();

// The company register over one year database: its companies as records,
// their use by the modules, and the writes through the declared register.
class company_register {
public:
    explicit company_register(connection& conn) : conn_(conn) {}

    // Every company in code order.
    std::vector<company_record> list();
    std::optional<company_record> load(short serial);
    bool any();

    // The probes of the use check in their order; the first row found
    // decides the message.
    company_use use_of(short serial);

    // Stores `record`: a new company (the next code, its settings rows) when
    // `loaded` is null, else the company as it was loaded.
    store::save_outcome save(const company_record& record, const company_record* loaded, const log_actor& actor,
                             const store::answers& agreed = {});
    // Deletes the company with the rows its creation inserted; refused when
    // it is used.
    store::save_outcome remove(const company_record& loaded, const log_actor& actor);

    // The per-module settings tables that hold one row per company.
    static const QStringList& settings_tables();

private:
    store::register_store writer(const log_actor& actor);
    connection& conn_;
};

} // namespace kavon::companies
