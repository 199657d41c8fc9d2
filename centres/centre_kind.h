#pragma once
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "database/routines/tables_status.h"

namespace kavon::centres {

// What tells the centre register from the project register: its table and
// columns, the column other tables hold its codes in, its usage domain and
// the texts that name it.
struct centre_kind {
    QString table;          // center / projeh
    QString code_column;    // center_code / projeh_code
    QString name_column;    // center_name / projeh_name
    QString class_column;   // center_tabag / projeh_tabag
    QString group_column;   // center_group / projeh_group
    QString attach_column;  // center_attach / projeh_attach
    QString use_column;     // center / projeh: the code in other tables
    QString usage_domain;   // centre / project
    routines::status_table status;
    int class_list = 0;     // base lists of classes and groups
    int group_list = 0;
    bool has_accounts = false;
    // The tables (and their code column) a code change rewrites, in order:
    // the rewrite list of its usage domain.
    std::vector<std::pair<QString, QString>> rewrite;

    // Texts.
    QString code_missing, name_missing, code_taken, name_taken, used_question;
    QString log_save, log_remove, log_code_change, log_name_change;
    QString change_code_missing, change_new_code_unknown, change_name_missing, change_name_taken;
    QString widen_done;
};

const centre_kind& centre();
const centre_kind& project();

// The question before a delete, the answer after a code change, the two
// questions of the widening.
QString delete_question();
QString change_question();
QString change_done();
QString widen_question(const centre_kind& kind);
QString sure_question();
QString account_needs_detail();

} // namespace kavon::centres
