#pragma once
#include <QString>
#include <functional>
#include <optional>

#include "database/system_log.h"
#include "database/work_progress.h"

namespace kavon {
class connection;
}

namespace kavon::parties {

namespace renaming_texts {
inline const QString person_missing = QStringLiteral(" شخص مشخص نشده است ");
inline const QString code_missing = QStringLiteral(" كد شخص جهت جايگزيني مشخص نشده است ... ");
inline const QString name_missing = QStringLiteral(" نام شخص جهت جايگزيني مشخص نشده است ... ");
inline const QString code_taken = QStringLiteral(" كد جديد شخص قبلا تعريف شده ميباشد ... ");
inline const QString name_taken = QStringLiteral(" نام جديد شخص قبلا تعريف شده ميباشد ... ");
inline const QString question = QStringLiteral(
    " اعمال تغييرات غير قابل برگشت ميباشد حتما قبل از تاييد يك نسخه پشتيبان از اطلاعات تهيه نماييد \r\r"
    " آيا شما مطمئن هستيد ..... ادامه");
inline const QString done = QStringLiteral(" تغيير انجام شد ");
} // namespace renaming_texts

// What a code or name change came to: done, or refused with its text (empty
// when the user stopped at the question) and the box the focus goes to
// (empty: it stays).
struct renaming_result {
    bool done = false;
    QString message;
    QString focus;
    static renaming_result ok() { return {true, {}, {}}; }
    static renaming_result refused(QString text, QString focus = {}) { return {false, std::move(text), std::move(focus)}; }
};

// Whether a final or approved document of the company names the person
// `code`: the text naming the first such document, nullopt when none does.
std::optional<QString> person_final_use(connection& conn, short company, const QString& code);

// The typed new code as the change keeps it: digits only, left-padded with
// "0" to `width`; empty for an empty, all-zero or non-numeric text.
QString typed_person_code(const QString& typed, int width);

// Gives the person `old_code` the code `typed` (padded to the company's
// code width) in every place that keeps a person's code, its history,
// pages and files included; one transaction under the person register's
// lock, the checks repeated inside it. `go_on` asks the question; false
// ends with nothing written. The rewrite is a step of `progress`; a stop
// asked meanwhile leaves nothing written (work_stopped).
renaming_result change_person_code(connection& conn, short company, const QString& old_code, const QString& typed,
                                   const companies::log_actor& actor, const std::function<bool()>& go_on = {},
                                   work_progress& progress = unwatched_progress());

// Gives the person `old_code` a new name: a natural person's first name
// `name` and family `family` (empty: the family name stays), a legal
// person's whole name `name`.
// `list_name` is the name the log row says it had.
renaming_result change_person_name(connection& conn, short company, const QString& old_code, const QString& list_name,
                                   const QString& name, const QString& family, const companies::log_actor& actor,
                                   const std::function<bool()>& go_on = {});

} // namespace kavon::parties
