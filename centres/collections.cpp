#include "centres/collections.h"

#include "centres/centre_kind.h"

namespace kavon::centres {

namespace {

bool is_centre(const centre_kind& kind) { return kind.use_column == QLatin1String("center"); }

collection_texts make_texts(bool centre)
{
    collection_texts t;
    t.form_name = centre ? QStringLiteral("center_collection") : QStringLiteral("projeh_collection");
    t.caption = centre ? QStringLiteral("مجموع مراكز & امكانات") : QStringLiteral("مجموع پروژه ها & امكانات");
    t.code_heading = centre ? QStringLiteral("كد مركز") : QStringLiteral("كد پروژه");
    t.name_heading = centre ? QStringLiteral("نام مركز") : QStringLiteral("نام پروژه");
    t.fill_button = centre ? QStringLiteral("کليه مراکز") : QStringLiteral("کليه پروِژه ها");
    t.no_lines = centre ? QStringLiteral(" مراكز هزينه وارد نشده است .... ثبت امكان پذير نيست ")
                        : QStringLiteral(" پروژه وارد نشده است .... ثبت امكان پذير نيست ");
    t.in_account = centre ? QStringLiteral(" مجموع مراکز در حسابهاي معين با کد ")
                          : QStringLiteral(" مجموع پروژه در حسابهاي معين با کد ");
    t.log_text = centre ? QStringLiteral(" تعريف مجموع مركز به شماره ") : QStringLiteral(" تعريف مجموع پروژه به شماره ");
    t.account_column = centre ? QStringLiteral("center_collection") : QStringLiteral("projeh_collection");
    return t;
}

} // namespace

const collection_texts& texts_of_collections(const centre_kind& kind)
{
    static const collection_texts centre_texts = make_texts(true);
    static const collection_texts project_texts = make_texts(false);
    return is_centre(kind) ? centre_texts : project_texts;
}

store::collection_decl collection_decl_of(const centre_kind& kind)
{
    const collection_texts& t = texts_of_collections(kind);
    store::collection_decl d;
    d.table = t.form_name;
    d.member_column = kind.use_column;
    d.register_table = kind.table;
    d.register_code = kind.code_column;
    d.register_name = kind.name_column;
    d.pointer_table = QStringLiteral("hasab_hasab");
    d.pointer_column = t.account_column;
    d.pointer_name_column = QStringLiteral("number");
    d.pointer_refusal = t.in_account;
    d.log_text = t.log_text;
    d.no_lines = t.no_lines;
    return d;
}

centre_collections::centre_collections(connection& conn, const centre_kind& kind, int company)
    : member_collections(conn, collection_decl_of(kind), company)
{
}

} // namespace kavon::centres
