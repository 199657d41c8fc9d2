#include "admin/company_register.h"

#include "services/data/text_helpers.h"
#include "database/connection.h"
#include "database/dialect.h"
#include "database/next_number.h"

namespace kavon::companies {

namespace {

const char* const shown_columns =
    "serial, name, attach, description1, description2, description3, arm, economy, activity, address, "
    "sabat, tel, fax, post, ostan, cityastan, city, shenaseh, nagash";

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

company_record from_row(const QVariantList& r)
{
    company_record c;
    c.serial = short(r[0].toInt());
    c.name = text(r[1]);
    c.attach = text(r[2]);
    c.description1 = text(r[3]);
    c.description2 = text(r[4]);
    c.description3 = text(r[5]);
    c.arm = text(r[6]);
    c.economy = text(r[7]);
    c.activity = text(r[8]);
    c.address = text(r[9]);
    c.sabat = text(r[10]);
    c.tel = text(r[11]);
    c.fax = text(r[12]);
    c.post = text(r[13]);
    c.ostan = text(r[14]);
    c.cityastan = text(r[15]);
    c.city = text(r[16]);
    c.shenaseh = text(r[17]);
    c.nagash = text(r[18]);
    return c;
}

// An empty text is stored as '', never as NULL.
QString stored(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

// The columns after `name`, in the order of shown_columns.
QVariantList detail_values(const company_record& record)
{
    company_record c = record;
    for (QString* s : {&c.attach, &c.description1, &c.description2, &c.description3, &c.arm, &c.economy,
                       &c.activity, &c.address, &c.sabat, &c.tel, &c.fax, &c.post, &c.ostan, &c.cityastan, &c.city,
                       &c.shenaseh, &c.nagash})
        *s = stored(*s);
    return {c.attach, c.description1, c.description2, c.description3, c.arm, c.economy, c.activity,
            c.address, c.sabat, c.tel, c.fax, c.post, c.ostan, c.cityastan, c.city, c.shenaseh, c.nagash};
}

bool same_name(const QString& a, const QString& b)
{
    return same_text(a, b);
}

// The use check: each probe asks for one row of the company; the first that
// finds one decides the message. A row in a module's activity log counts as
// use by that module.
struct use_probe {
    const char* table;
    QString message;
};

const std::vector<use_probe>& use_probes()
{
    static const std::vector<use_probe> probes{
        {"carbar", QStringLiteral(" كاربري با اين كد شركت تعريف شده ميباشد ")},
        {"person_carbar_control", QStringLiteral(" كد شركت در سيستم پرسنلي داراي گردش ميباشد ")},
        {"tolid_carbar_control", QStringLiteral(" كد شركت در سيستم توليد داراي گردش ميباشد ")},
        {"hasab_carbar_control", QStringLiteral(" كد شركت در حسابداري مالي داراي گردش ميباشد ")},
        {"nagad_carbar_control", QStringLiteral(" كد شركت در نقدينگي داراي گردش ميباشد ")},
        {"bojeh_carbar_control", QStringLiteral(" كد شركت در بودجه و اعتبارات داراي گردش ميباشد ")},
        {"file_person", QStringLiteral(" كد شركت در تعريف اشخاص حقيقي و حقوقي داراي گردش ميباشد ")},
        {"stock_carbar_control", QStringLiteral(" كد شركت در اسناد انبارداري داراي گردش ميباشد ")},
        {"anbar_carbar_control", QStringLiteral(" كد شركت در اسناد حسابداري انبار داراي گردش ميباشد ")},
        {"sale_carbar_control", QStringLiteral(" كد شركت در اسناد فروش  داراي گردش ميباشد ")},
        {"kharid_carbar_control", QStringLiteral(" كد شركت در اسناد خريد  داراي گردش ميباشد ")},
        {"amval_carbar_control", QStringLiteral(" كد شركت در اسناد اموال داراي گردش ميباشد ")},
        {"kavon_carbar_control", QStringLiteral(" كد شركت در کاونخانه و پيگيري مكاتبات داراي گردش ميباشد ")},
    };
    return probes;
}

// Held by every write of the register for its transaction: the checks made
// before writing (name taken, row unchanged since loaded, company unused)
// hold only while no other station writes in between. SQLite's BEGIN
// IMMEDIATE already serialises writers; PostgreSQL needs the lock.
void lock_register(connection& conn)
{
    conn.sql().lock_scope(conn, QStringLiteral("company_register"));
}

const QString collection_use_message =
    QStringLiteral(" كد شركت در مجموع شركتها داراي گردش ميباشد ... كد مجموعه ");

QString log_attach(short serial)
{
    return company_texts::log_text + QString::number(serial);
}

} // namespace

company_record company_record::trimmed() const
{
    company_record c = *this;
    for (QString* s : {&c.name, &c.attach, &c.description1, &c.description2, &c.description3, &c.arm, &c.economy,
                       &c.activity, &c.address, &c.sabat, &c.tel, &c.fax, &c.post, &c.ostan, &c.cityastan, &c.city,
                       &c.shenaseh, &c.nagash})
        *s = s->trimmed();
    return c;
}

const QStringList& company_register::settings_tables()
{
    static const QStringList tables{
        QStringLiteral("hasab_setup"), QStringLiteral("bojeh_setup"), QStringLiteral("nagad_setup"),
        QStringLiteral("stock_setup"), QStringLiteral("anbar_setup"), QStringLiteral("kharid_setup"),
        QStringLiteral("sale_setup"), QStringLiteral("Tolid_setup"), QStringLiteral("gharar_setup"),
        QStringLiteral("amval_setup"), QStringLiteral("Kavon_setup"), QStringLiteral("person_setup")};
    return tables;
}

std::vector<company_record> company_register::list()
{
    std::vector<company_record> out;
    for (const QVariantList& r : conn_.rows(
             QStringLiteral("SELECT %1 FROM company ORDER BY serial").arg(QLatin1String(shown_columns))))
        out.push_back(from_row(r));
    return out;
}

std::optional<company_record> company_register::read(short serial)
{
    const auto rows = conn_.rows(QStringLiteral("SELECT %1 FROM company WHERE serial = ? ORDER BY name")
                                     .arg(QLatin1String(shown_columns)),
                                 {serial});
    if (rows.empty())
        return std::nullopt;
    return from_row(rows.front());
}

std::optional<company_record> company_register::load(short serial)
{
    return read(serial);
}

bool company_register::any()
{
    return conn_.scalar(QStringLiteral("SELECT serial FROM company LIMIT 1")).isValid();
}

bool company_register::name_taken(const QString& name, short except_serial)
{
    for (const QVariantList& r : conn_.rows(QStringLiteral("SELECT serial, name FROM company")))
        if (short(r[0].toInt()) != except_serial && same_name(text(r[1]), name))
            return true;
    return false;
}

company_use company_register::use_of_locked(short serial)
{
    company_use use;
    for (const use_probe& probe : use_probes()) {
        if (conn_.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE company = ? LIMIT 1").arg(QLatin1String(probe.table)),
                         {serial})
                .isValid()) {
            use.used = true;
            use.message = probe.message;
            return use;
        }
    }
    const QVariant collection =
        conn_.scalar(QStringLiteral("SELECT serial FROM company_collection WHERE company = ? ORDER BY serial LIMIT 1"),
                     {serial});
    if (collection.isValid()) {
        use.used = true;
        use.message = collection_use_message + collection.toString();
    }
    return use;
}

company_use company_register::use_of(short serial)
{
    return use_of_locked(serial);
}

company_result company_register::create(const company_record& record, const log_actor& actor)
{
    company_result result;
    const company_record c = record.trimmed();
    if (c.name.isEmpty()) {
        result.outcome = company_outcome::name_missing;
        return result;
    }
    transaction tx(conn_);
    lock_register(conn_);
    // Taken under the numbering lock; the code must still fit the one-byte
    // company columns of every other table.
    const qint64 code = next_number(conn_, QStringLiteral("company"), QStringLiteral("serial"));
    if (code > largest_company_code) {
        tx.commit();
        result.outcome = company_outcome::codes_used_up;
        return result;
    }
    // The name is checked under the lock, so two stations cannot both
    // create one name.
    if (name_taken(c.name)) {
        tx.commit();
        result.outcome = company_outcome::name_taken;
        return result;
    }
    const short serial = short(code);
    QVariantList values{serial, c.name};
    values += detail_values(c);
    conn_.exec(QStringLiteral("INSERT INTO company (%1, file_person) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                              "?, ?, ?, ?, ?, ?, '')")
                   .arg(QLatin1String(shown_columns)),
               values);
    // A reused code starts from fresh settings: rows an earlier company of
    // this code left behind are replaced, never doubled.
    for (const QString& table : settings_tables()) {
        conn_.exec(QStringLiteral("DELETE FROM %1 WHERE company = ?").arg(table), {serial});
        conn_.exec(QStringLiteral("INSERT INTO %1 (company) VALUES (?)").arg(table), {serial});
    }
    conn_.exec(QStringLiteral("DELETE FROM Printer_driver WHERE company = ? AND Report_name = 'main'"), {serial});
    conn_.exec(QStringLiteral("INSERT INTO Printer_driver (printer_no_form, printer_no_paper, printer_topmargin, "
                              "printer_bottommargin, printer_leftmargin, printer_rightmargin, printer_height, "
                              "printer_width, company, Report_name, carbar_name, print_date_time) "
                              "VALUES (1, 9, 150, 150, 150, 150, 1000, 1000, ?, 'main', '', 0)"),
               {serial});
    write_log_row(conn_, actor, log_words::insert, log_attach(serial));
    tx.commit();
    result.serial = serial;
    return result;
}

company_result company_register::update(const company_record& record, const company_record& loaded, bool keep_name,
                                        const log_actor& actor)
{
    company_result result;
    result.serial = loaded.serial;
    company_record c = record.trimmed();
    if (!keep_name && c.name.isEmpty()) {
        result.outcome = company_outcome::name_missing;
        return result;
    }
    transaction tx(conn_);
    lock_register(conn_);
    const std::optional<company_record> current = read(loaded.serial);
    auto stop = [&](company_outcome why) {
        tx.commit();
        result.outcome = why;
        return result;
    };
    if (!current || !same_name(current->name, loaded.name))
        return stop(company_outcome::vanished);
    if (current->trimmed() != loaded.trimmed())
        return stop(company_outcome::changed);
    if (keep_name)
        c.name = current->name;
    else if (name_taken(c.name, loaded.serial))
        return stop(company_outcome::name_taken);
    QVariantList values{c.name};
    values += detail_values(c);
    values << loaded.serial;
    conn_.exec(QStringLiteral("UPDATE company SET name = ?, attach = ?, description1 = ?, description2 = ?, "
                              "description3 = ?, arm = ?, economy = ?, activity = ?, address = ?, sabat = ?, "
                              "tel = ?, fax = ?, post = ?, ostan = ?, cityastan = ?, city = ?, shenaseh = ?, "
                              "nagash = ? WHERE serial = ?"),
               values);
    write_log_row(conn_, actor, log_words::update, log_attach(loaded.serial));
    tx.commit();
    return result;
}

company_result company_register::remove(const company_record& loaded, const log_actor& actor)
{
    company_result result;
    result.serial = loaded.serial;
    transaction tx(conn_);
    lock_register(conn_);
    auto stop = [&](company_outcome why) {
        tx.commit();
        result.outcome = why;
        return result;
    };
    const std::optional<company_record> current = read(loaded.serial);
    if (!current || !same_name(current->name, loaded.name))
        return stop(company_outcome::vanished);
    if (current->trimmed() != loaded.trimmed())
        return stop(company_outcome::changed);
    result.use = use_of_locked(loaded.serial);
    if (result.use.used)
        return stop(company_outcome::in_use);
    const short serial = loaded.serial;
    conn_.exec(QStringLiteral("DELETE FROM company WHERE serial = ?"), {serial});
    // What creation inserted goes with the company.
    for (const QString& table : settings_tables())
        conn_.exec(QStringLiteral("DELETE FROM %1 WHERE company = ?").arg(table), {serial});
    conn_.exec(QStringLiteral("DELETE FROM Printer_driver WHERE company = ? AND Report_name = 'main'"), {serial});
    write_log_row(conn_, actor, log_words::remove, log_attach(serial));
    tx.commit();
    return result;
}

} // namespace kavon::companies
