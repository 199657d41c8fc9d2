/*
 * Declares the document kinds whose date ranges can be made final, as tables of texts turned into
 * finalise_member records that the finalise and un-finalise windows work from. Short declarations
 * (letters(), drafted(), archive(), own_register()) fill a member_decl, and member() expands it
 * with the column, lock, log and rights settings shared by the family. The plain secretariat's
 * members pass through the same member() and then have their rights and texts replaced. The lists
 * are built once, on first use, and then stay unchanged, because the lookups and pointer lists
 * hand out addresses of their elements.
 */
#include "secretariat/finalise/period_finalise.h"

namespace kavon::secretariat {

namespace {

const QString update_right = QStringLiteral("right_kavon_auto_updateable");

// The un-finalise list: each entry names its member's dialog, in the
// list's order, with the text of its log row.
struct unfinalise_decl {
    // Must equal the form name of one of finalise_members(), in the same letter case: member()
    // compares exactly, and unfinalise_members() would otherwise list a null pointer.
    const char* form_name;
    const char* entry;
    const char* log_prefix;
};

// The log texts are kept apart from those of finalising because some differ in wording: the
// incoming letters (kind 1) are logged under one name when finalised and under another when
// un-finalised.
const unfinalise_decl unfinalise_list[] = {
    {"kavon_auto_nameh_in_final", "نامه هاي وارده", " اسناد کاونخانه نامه هاي وارده از تاريخ "},
    {"kavon_auto_nameh_out_final", "نامه هاي صادره", " اسناد کاونخانه نامه هاي صادره از تاريخ "},
    {"kavon_auto_nameh_int_final", "نامه هاي داخلي", " اسناد کاونخانه نامه هاي داخلي از تاريخ "},
    {"kavon_auto_baygan_final", "بايگاني و آرشيو", " اسناد بايگاني و آرشيو از تاريخ "},
    {"kavon_auto_car_final", "مديريت گردش کار", " اسناد مديريت گردش کار از تاريخ "},
    {"kavon_auto_fax_final", "مديريت فكس", " اسناد مديريت فکس از تاريخ "},
    {"kavon_auto_email_final", "مديريت ايميل", " اسناد مديريت ايميل از تاريخ "},
    {"kavon_auto_payam_final", "مديريت اطلاع رساني", " اسناد مديريت اطلاع رساني از تاريخ "},
    {"kavon_auto_nameh_final", "مديريت تحرير نامه", " اسناد تحرير نامه از تاريخ "},
};
// Also the switch between the two sorts of member: member() compares a declaration's table with
// this name to decide on the kind filter, the numbering lock and the un-finalise condition.
const QString letter_table = QStringLiteral("kavon_sanad");

// One member as its dialog is declared. By default a kind of the letter
// table: its letters of `no_sanad` = `kind` by registration date, the start
// proposed at the last finalised letter. A register of its own names its
// table and date column and proposes the span of its open documents.
struct member_decl {
    const char* form_name;
    const char* caption;
    const char* log_prefix;
    const char* help_caption;
    const char* help_key;
    // Read only while `table` is the letter table; a register of its own leaves it at 0 and gets
    // no kind filter.
    int kind = 0;   // `no_sanad` on the letter table
    QString table = letter_table;
    QString date_column = QStringLiteral("daftar_date");
    finalise_proposal proposal = finalise_proposal::from_last_final;
    QString last_label = QStringLiteral("تاريخ آخرين نامه قطعي شده");
};

// Expands a declaration into a full member. The un-finalise texts are not in the declaration but
// looked up by form name, so an automation member needs its entry in unfinalise_list as well.
finalise_member member(const member_decl& d)
{
    finalise_member m;
    m.form_name = QString::fromUtf8(d.form_name);
    m.caption = QString::fromUtf8(d.caption);
    m.table = d.table;
    m.range_column = d.date_column;
    m.proposal = d.proposal;
    m.right = update_right;
    m.user_column = QStringLiteral("person_ok");
    // All letter kinds share one table, so without this condition a range of incoming letters
    // (`no_sanad` = 1) would also take in outgoing and internal ones.
    if (d.table == letter_table) {
        m.kind = {{QStringLiteral("no_sanad"), d.kind}};
        // A save of the kind reads `final` under its numbering lock.
        m.lock_number = QStringLiteral("daftar_num");
    }
    // Elsewhere the saves read `final` under the table's store lock, which
    // the member takes when it names no numbering.
    m.log_table = QStringLiteral("kavon_carbar_control");
    m.log_prefix = QString::fromUtf8(d.log_prefix);
    m.last_label = d.last_label;
    m.help_caption = QString::fromUtf8(d.help_caption);
    m.help_key = QString::fromUtf8(d.help_key);
    m.unfinalise_right = unfinalise_right;
    // A form name that is not in the list leaves the entry and its log text unset. The
    // secretariat's members rely on this: "kavon_nameh_in_final" does not match
    // "kavon_auto_nameh_in_final", and secretariat_member() fills both in afterwards.
    for (const unfinalise_decl& u : unfinalise_list)
        if (m.form_name == QLatin1String(u.form_name)) {
            m.unfinalise_entry = QString::fromUtf8(u.entry);
            m.unfinalise_log_prefix = QString::fromUtf8(u.log_prefix);
        }
    // Letters ultimately finalised stay final.
    if (d.table == letter_table)
        m.unfinalise_only = {{QStringLiteral("final_final"), 0}};
    return m;
}

// Sets only the five texts and the kind; the table, the `daftar_date` column, the proposal and the
// label keep the defaults of member_decl, which are those of a letter kind.
member_decl letters(int kind, const char* form_name, const char* caption, const char* log_prefix,
                    const char* help_caption, const char* help_key)
{
    member_decl d{form_name, caption, log_prefix, help_caption, help_key};
    d.kind = kind;
    return d;
}

const QString document_label = QStringLiteral("تاريخ آخرين سند قطعي شده");

// Kind 5 of the letter table. It differs from the plain letter kinds only in its label, which
// speaks of a document; its start is still proposed from the last finalised one.
member_decl drafted()
{
    member_decl d = letters(5, "kavon_auto_nameh_final", "فرم قطعي نمودن فرم تحرير نامه & اتوماسيون اداري",
                            " اسناد تحرير نامه از تاريخ ", "فرم قطعي نمودن تحرير نامه & اتوماسيون", "kavon_sanad_final");
    d.last_label = document_label;
    return d;
}

// Kind 4 of the letter table, with the document label; its help key is the one drafted() uses too.
member_decl archive()
{
    member_decl d = letters(4, "kavon_auto_baygan_final", "فرم قطعي نمودن بايگاني و آرشيو & اتوماسيون اداري",
                            " اسناد بايگاني و آرشيو از تاريخ ", "فرم قطعي نمودن بايگاني و آرشيو & اتوماسيون",
                            "kavon_sanad_final");
    d.last_label = document_label;
    return d;
}

// A register of its own (requests, notices, faxes, e-mails): every row of the company by
// `date`, proposed from its first open document to its last.
member_decl own_register(const char* table, const char* form_name, const char* caption, const char* log_prefix,
                         const char* help_caption)
{
    // The form name is passed twice because it serves as the help key as well.
    member_decl d{form_name, caption, log_prefix, help_caption, form_name};
    d.table = QString::fromUtf8(table);
    d.date_column = QStringLiteral("date");
    d.proposal = finalise_proposal::open_span_else_last;
    d.last_label = document_label;
    return d;
}

} // namespace

// The vector must not be changed after it is built: finalise_dialog keeps a reference to its
// member, and the lookups below return pointers into it. Its order is not that of the un-finalise
// window, which follows unfinalise_list.
const std::vector<finalise_member>& finalise_members()
{
    static const std::vector<finalise_member> members{
        member(letters(1, "kavon_auto_nameh_in_final", "فرم قطعي نمودن نامه هاي وارده & اتوماسيون اداري",
                       " اسناد اتوماسيون اداري نامه هاي وارده از تاريخ ", "فرم قطعي نمودن نامه هاي وارده & کاونخانه",
                       "kavon_nameh_in_final")),
        member(letters(2, "kavon_auto_nameh_out_final", "فرم قطعي نمودن نامه هاي صادره & اتوماسيون اداري",
                       " اسناد کاونخانه نامه هاي صادره از تاريخ ", "فرم قطعي نمودن نامه هاي صادره & کاونخانه",
                       "kavon_nameh_out_final")),
        member(letters(3, "kavon_auto_nameh_int_final", "فرم قطعي نمودن نامه هاي داخلي & اتوماسيون اداري",
                       " اسناد اتوماسيون اداري نامه هاي داخلي از تاريخ ", "فرم قطعي نمودن نامه هاي داخلي & کاونخانه",
                       "kavon_nameh_int_final")),
        member(drafted()),
        member(archive()),
        member(own_register("kavon_auto_car", "kavon_auto_car_final", "فرم قطعي نمودن مديريت گردش کار & اتوماسيون اداري",
                            " اسناد مديريت گردش کار از تاريخ ", "فرم قطعي نمودن مديريت گردش کار & اتوماسيون")),
        member(own_register("kavon_auto_payam", "kavon_auto_payam_final",
                            "فرم قطعي نمودن مديريت اطلاع رساني & اتوماسيون اداري", " اسناد مديريت اطلاع رساني از تاريخ ",
                            "فرم قطعي نمودن مديريت اطلاع رساني & اتوماسيون")),
        member(own_register("kavon_auto_fax", "kavon_auto_fax_final", "فرم قطعي نمودن مديريت فكس & اتوماسيون اداري",
                            " اسناد مديريت فكس از تاريخ ", "فرم قطعي نمودن مديريت فكس & اتوماسيون")),
        member(own_register("kavon_auto_email", "kavon_auto_email_final",
                            "فرم قطعي نمودن مديريت ايميل & اتوماسيون اداري", " اسناد مديريت ايميل از تاريخ ",
                            "فرم قطعي نمودن مديريت ايميل & اتوماسيون")),
    };
    return members;
}

// Ignores letter case, unlike the match in member(). It searches the automation's members only, so
// a secretariat form such as "kavon_nameh_in_final" gives null.
const finalise_member* finalise_member_named(const QString& form_name)
{
    for (const finalise_member& m : finalise_members())
        if (m.form_name.compare(form_name, Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}

// Kinds 1 to 5 have a member, for example 4 gives the archive; another number gives null. The
// table and the empty list are tested before front(), because the registers of their own carry no
// kind condition.
const finalise_member* finalise_member_of_kind(int kind)
{
    for (const finalise_member& m : finalise_members())
        if (m.table == letter_table && !m.kind.empty() && m.kind.front().second.toInt() == kind)
            return &m;
    return nullptr;
}

} // namespace kavon::secretariat

namespace kavon::secretariat {

// Follows unfinalise_list, so the archive comes fourth and the drafted letters last, although the
// drafted letters precede the archive in finalise_members(). The first call also builds
// finalise_members(), so that function must not call this one in turn.
const std::vector<const finalise_member*>& unfinalise_members()
{
    static const std::vector<const finalise_member*> members = [] {
        std::vector<const finalise_member*> out;
        for (const unfinalise_decl& u : unfinalise_list)
            out.push_back(finalise_member_named(QLatin1String(u.form_name)));
        return out;
    }();
    return members;
}

} // namespace kavon::secretariat

namespace kavon::secretariat {

namespace {

// One plain secretariat letter kind. The caption doubles as the help caption and the form name as
// the help key, and one log text serves finalising, un-finalising and final-finalising.
struct secretariat_decl {
    int kind;
    const char* form_name;
    const char* caption;
    const char* entry;
    const char* log_prefix;
};

// The kinds are the same 1, 2 and 3 as in the automation's members, so both sets work on the same
// letters; they differ in form names, rights and texts. The order here is the order of the
// windows' lists.
const secretariat_decl secretariat_list[] = {
    {1, "kavon_nameh_in_final", "فرم قطعي نمودن نامه هاي وارده & کاونخانه", "نامه هاي وارده",
     " اسناد کاونخانه نامه هاي وارده از تاريخ "},
    {2, "kavon_nameh_out_final", "فرم قطعي نمودن نامه هاي صادره & کاونخانه", "نامه هاي صادره",
     " اسناد کاونخانه نامه هاي صادره از تاريخ "},
    {3, "kavon_nameh_int_final", "فرم قطعي نمودن نامه هاي داخلي & کاونخانه", "نامه هاي داخلي",
     " اسناد کاونخانه نامه هاي داخلي از تاريخ "},
};

// Takes the table, date column, numbering lock and proposal from member(), then replaces what is
// particular to the secretariat. The assignments must follow that call, since it sets the
// automation's rights.
finalise_member secretariat_member(const secretariat_decl& d)
{
    finalise_member m = member(letters(d.kind, d.form_name, d.caption, d.log_prefix, d.caption, d.form_name));
    m.right = secretariat_update_right;
    m.close_when_done = false;
    m.unfinalise_entry = QString::fromUtf8(d.entry);
    m.unfinalise_right = secretariat_unfinalise_right;
    m.unfinalise_log_prefix = m.log_prefix;
    // Final letters are made final for good; the highest register number
    // among those is shown.
    m.ultimate_set = {{QStringLiteral("final_final"), 1}};
    // Together with the un-finalise condition from member() this makes a one-way path: a letter
    // with `final` = 1 and `final_final` = 0 can still be un-finalised, but once `final_final` is
    // 1 it no longer meets that condition.
    m.ultimate_only = {{QStringLiteral("final"), 1}};
    m.ultimate_column = QStringLiteral("final_final");
    m.ultimate_number = QStringLiteral("daftar_num");
    m.ultimate_log_prefix = m.log_prefix;
    return m;
}

} // namespace

// Built once and left unchanged, since secretariat_period_members() points into it.
const std::vector<finalise_member>& secretariat_finalise_members()
{
    static const std::vector<finalise_member> members = [] {
        std::vector<finalise_member> out;
        for (const secretariat_decl& d : secretariat_list)
            out.push_back(secretariat_member(d));
        return out;
    }();
    return members;
}

// The same members in the same order, as pointers, which gives this list the type of
// unfinalise_members().
const std::vector<const finalise_member*>& secretariat_period_members()
{
    static const std::vector<const finalise_member*> members = [] {
        std::vector<const finalise_member*> out;
        for (const finalise_member& m : secretariat_finalise_members())
            out.push_back(&m);
        return out;
    }();
    return members;
}

} // namespace kavon::secretariat
