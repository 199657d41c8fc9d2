// The search tab of the sender screens: its filters per document kind and
// the numbers they find within the screen's scope.
#include "secretariat/workflow/sender_store.h"

#include "database/connection.h"
#include "kit/search/search_panel.h"
#include "documents/kinds/document_kinds.h"

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {

using fk = kit::filter_decl::kind;

// A text the column holds anywhere, every character as typed.
kit::filter_decl holds_text(const char* box, const QString& caption, const QString& column)
{
    // The custom kind takes its condition from the function set below. The value goes in
    // untrimmed, so blanks typed at either end belong to the text sought, unlike in line_holds.
    kit::filter_decl f = kit::filter_decl{fk::custom, box, caption, column};
    f.condition = [column](store::declared_query& q, const QVariant& value) { q.contains_text(column, value.toString()); };
    return f;
}

// The document has a row in `table` (its `number` column holding the
// document's number, `code_column` the kind code) that `narrow` picks.
using narrowing = std::function<void(store::declared_query& rows, const QString& value)>;
// `as_set`: the rows are read once as a set of numbers (millions of file
// rows, few meeting the text) instead of looked for document by document.
kit::condition_builder has_row(const QString& table, const QString& number, const QString& code_column, int code,
                               const QString& own_number, const narrowing& narrow, bool as_set = false)
{
    // Captures by copy, because the builder is kept in a filter and runs long after the arguments
    // of this call are gone.
    return [=](store::declared_query& q, const QVariant& value) {
        store::declared_query rows(q.conn(), table);
        // The number alone does not identify the rows, since one table serves several codes:
        // request 12 can have rows under 5 and under 6 in data_public, and only the code separates
        // them.
        rows.equal(code_column, code);
        narrow(rows, value.toString());
        // Each pair names the document's column first and the column of `table` second. The
        // company has to be linked too, or a row of another company with the same number would
        // count as a match.
        const std::vector<std::pair<QString, QString>> link{{QStringLiteral("company"), QStringLiteral("company")},
                                                            {own_number, number}};
        if (as_set)
            q.among_lines(rows, link);
        else
            q.has_line(rows, link);
    };
}

// A filter over the document's referral lines; a text of blanks only is
// filled too (it looks for blank values).
kit::filter_decl line_filter(const char* box, const QString& caption, const sender_traits& traits, int code,
                             const narrowing& narrow)
{
    kit::filter_decl f = kit::filter_decl{fk::custom, box, caption, traits.number_column};
    f.blanks_filled = true;
    // The lines keep the document's number in `daftar_num` whatever the document's own table calls
    // it, so the own column comes from the traits.
    f.condition = has_row(QStringLiteral("kavon_auto_arja"), QStringLiteral("daftar_num"), QStringLiteral("no"), code,
                          traits.number_column, narrow);
    return f;
}

// Compares the whole value after trimming. A value of blanks only becomes the empty text and so
// picks the lines where the column is empty.
narrowing line_equal(const QString& column)
{
    return [column](store::declared_query& rows, const QString& value) { rows.equal(column, value.trimmed()); };
}

// Looks for the trimmed value anywhere in the column: " abc " finds a line holding "xabcx". It
// serves the referral lines and the file descriptions alike.
narrowing line_holds(const QString& column)
{
    return [column](store::declared_query& rows, const QString& value) { rows.contains_text(column, value.trimmed()); };
}

// The code under which a kind's referral lines are stored, taken from the first entry of its
// `lines`. The order of that declaration therefore matters, and each kind passed here must have at
// least one entry, with a code in the first.
int line_code(sender_kind kind)
{
    return *sender_document_kind(kind).lines.front().code;
}

} // namespace

// Builds the filters in a fixed order, with blocks added by kind. It is static and knows no user
// or company: the scope is added only in search_numbers, which starts from scoped(), so a
// condition built here must not be run as if it were limited by itself.
std::vector<kit::filter_decl> sender_store::search_filters(sender_kind kind)
{
    const sender_traits& sp = sender_traits_of(kind);
    const int code = line_code(kind);
    const bool drafted = kind == sender_kind::drafted;
    std::vector<kit::filter_decl> out;
    const bool registers = is_register_kind(kind);
    const bool archive = kind == sender_kind::archive;
    // Request and notice have their own box names and spell out `serial` and `date`, while the
    // other kinds take their columns from the traits. A renamed column of a request or notice has
    // to be changed here as well.
    if (drafted || registers || archive) {
        out.push_back(kit::range_filter("mdaftar_num1", "mdaftar_num2", "SSCommand15", QStringLiteral("از سريال"),
                                        sp.number_column).zero_is_open());
        out.push_back(kit::date_range_filter("mdaftar_date1", "mdaftar_date2", "SSCommand2",
                                             QStringLiteral("از تاريخ"), sp.date_column));
    } else {
        out.push_back(kit::range_filter("mserial1", "mserial2", "SSCommand15", QStringLiteral("از سريال"),
                                        QStringLiteral("serial")).zero_is_open());
        out.push_back(kit::date_range_filter("mdate1", "mdate2", "SSCommand2", QStringLiteral("از تاريخ"),
                                             QStringLiteral("date")));
    }
    out.push_back(kit::equal_filter("mmozoh1", QStringLiteral("موضوع"), QStringLiteral("mozoh")));
    if (drafted) {
        out.push_back(kit::equal_filter("mtabag1", QStringLiteral("طبقه بندي "), QStringLiteral("tabag")));
        out.push_back(holds_text("mname_gir1", QStringLiteral("گيرنده"), QStringLiteral("name_gir")));
        out.push_back(kit::date_range_filter("mbaygan_date1", "mbaygan_date2", "SSCommand1",
                                             QStringLiteral("از تاريخ بايگاني"), QStringLiteral("baygan_date")));
        out.push_back(kit::equal_filter("mbaygan_place1", QStringLiteral("محل بايگاني"),
                                        QStringLiteral("baygan_place")));
    }
    // Some boxes repeat those of the drafted block, such as mtabag1 and mbaygan_place1. A kind is
    // never both, so neither box enters the list twice.
    if (archive) {
        out.push_back(kit::equal_filter("mtabag1", QStringLiteral("طبقه بندي "), QStringLiteral("tabag")));
        out.push_back(kit::equal_filter("molaviat1", QStringLiteral("گروه بندي"), QStringLiteral("olaviat")));
        out.push_back(kit::date_range_filter("mbaygan_date1", "mbaygan_date2", "SSCommand1",
                                             QStringLiteral("از تاريخ بايگاني"), QStringLiteral("baygan_date")));
        out.push_back(kit::equal_filter("mbaygan_place1", QStringLiteral("محل بايگاني"),
                                        QStringLiteral("baygan_place")));
    }
    // The captions match those typed_columns gives the `attach` box, so the search tab and the
    // refusal of a too long text call it by the same name.
    const QString text_caption = kind == sender_kind::request  ? QStringLiteral("متن درخواست")
                                 : kind == sender_kind::notice ? QStringLiteral("متن پيام")
                                                               : QStringLiteral("ملاحظات");
    out.push_back(holds_text("mattach1", text_caption, QStringLiteral("attach")));
    // The same column holds the recipient of a drafted letter and the title of an archive
    // document, hence a second filter with another caption.
    if (archive)
        out.push_back(holds_text("mname_gir1", QStringLiteral("عنوان"), QStringLiteral("name_gir")));
    // This searches `pasokh` of the referral lines, not the column of that name that a request's
    // own row carries. A notice gets no such filter, though the unanswered tick further down is
    // offered to it too.
    if (kind != sender_kind::notice)
        out.push_back(line_filter("mpasokh1", QStringLiteral("متن پاسخ"), sp, code, line_holds(QStringLiteral("pasokh"))));
    // Each line filter asks for a matching line on its own, so two of them may be met by different
    // lines. With one line from X to A and another from Y to B, recipient A together with sender Y
    // still finds the document.
    out.push_back(line_filter("mgir_arja", QStringLiteral("گيرنده ارجاع"), sp, code, line_equal(QStringLiteral("mahal"))));
    out.push_back(line_filter("mfaras_arja", QStringLiteral("فرستنده ارجاع"), sp, code, line_equal(QStringLiteral("faras"))));
    if (kind == sender_kind::request) {
        // Sent files and answer files of a request lie in the same table under the same number.
        // The code alone decides which of them a box searches: 5 for the sent ones, 6 for the
        // answers.
        for (const auto& [box, caption, file_code] :
             {std::tuple{"mattach_public1", QStringLiteral("فايل ارسالي"), 5},
              std::tuple{"mattach_public2", QStringLiteral("فايل پاسخ"), 6}}) {
            kit::filter_decl f = kit::filter_decl{fk::custom, box, caption, sp.number_column};
            f.blanks_filled = true;
            f.condition = has_row(QStringLiteral("data_public"), QStringLiteral("sanad"), QStringLiteral("no_sanad"),
                                  file_code, sp.number_column, line_holds(QStringLiteral("attach")));
            out.push_back(f);
        }
    }
    if (archive) {
        kit::filter_decl described = kit::filter_decl{fk::custom, "mattach_public", QStringLiteral("فايل ضمائم"),
                                                      sp.number_column};
        described.blanks_filled = true;
        // The rows are read as a set here, while the request's file filters above leave `as_set`
        // off and look them up per document. The code comes from the kind's declaration instead of
        // being written out.
        described.condition = has_row(QStringLiteral("data_public"), QStringLiteral("sanad"), QStringLiteral("no_sanad"),
                                      sender_document_kind(kind).code_in(QStringLiteral("data_public")).toInt(),
                                      sp.number_column, line_holds(QStringLiteral("attach")), true);
        out.push_back(described);
    }
    if (registers) {
        // The answers per file and the files' descriptions of the register's
        // own kinds.
        const document_kind& doc = sender_document_kind(kind);
        const bool fax = kind == sender_kind::fax;
        kit::filter_decl answers = kit::filter_decl{fk::custom, "mpasokh_public",
                                                    fax ? QStringLiteral("پاسخ فکس") : QStringLiteral("پاسخ ايميل"), sp.number_column};
        answers.blanks_filled = true;
        // These rows are the answers given per file, kept apart from the referral lines and under
        // the kind's `referral_files` code, so `code` from line_code must not be used here.
        answers.condition = has_row(QStringLiteral("kavon_auto_arja_radif"), QStringLiteral("daftar_num"),
                                    QStringLiteral("no"), doc.code_in(QStringLiteral("referral_files")).toInt(),
                                    sp.number_column, [](store::declared_query& rows, const QString& value) {
                                        // Most files are not answered: the index of the answers
                                        // passes over those rows.
                                        if (!value.trimmed().isEmpty())
                                            rows.after(QStringLiteral("pasokh"), QString());
                                        // The range above loses no match, because a text with a
                                        // visible character cannot occur in an empty answer. For a
                                        // value of blanks only it is left out, so that files with
                                        // an empty answer stay in reach.
                                        rows.contains_text(QStringLiteral("pasokh"), value.trimmed());
                                    },
                                    true);
        out.push_back(answers);
        kit::filter_decl described = kit::filter_decl{fk::custom, "mattach_public",
                                                      fax ? QStringLiteral("توصيحات فکس") : QStringLiteral("توصيحات ايميل"), sp.number_column};
        described.blanks_filled = true;
        described.condition = has_row(QStringLiteral("data_public"), QStringLiteral("sanad"), QStringLiteral("no_sanad"),
                                      doc.code_in(QStringLiteral("data_public")).toInt(), sp.number_column,
                                      line_holds(QStringLiteral("attach")), true);
        out.push_back(described);
    }
    out.push_back(kit::pair_filter("mfinal1", QStringLiteral("قظعي شده"), "mun_final1", QStringLiteral("قطعي نشده"),
                                   QStringLiteral("final"), kit::filter_decl::pair_kind::exclusive));
    kit::filter_decl unanswered = kit::filter_decl{fk::ticked, "mun_pasokh1", QStringLiteral("پاسخ داده نشده"),
                                                   sp.number_column};
    // One line with an empty answer is enough: a document with two lines, one answered and one
    // not, is found. A document never referred has no line at all and is not found. The value is
    // ignored, as the tick itself is the condition.
    unanswered.condition = has_row(QStringLiteral("kavon_auto_arja"), QStringLiteral("daftar_num"), QStringLiteral("no"),
                                   code, sp.number_column, [](store::declared_query& rows, const QString&) {
                                       rows.equal(QStringLiteral("pasokh"), QString());
                                   });
    out.push_back(unanswered);
    out.push_back(kit::pair_filter("mbatel1", QStringLiteral("باطل شده"), "mun_batel1", QStringLiteral("باطل نشده"),
                                   QStringLiteral("batel"), kit::filter_decl::pair_kind::exclusive));
    return out;
}

// With no conditions and nothing picked, this gives every number of the scope. The result is a
// snapshot, and documents deleted or renumbered afterwards do not change it.
std::vector<qint64> sender_store::search_numbers(const sender_search& filter) const
{
    const sender_traits& sp = traits();
    const int code = line_code(kind_);
    // Starting from the scope means the search conditions can only narrow it further.
    store::declared_query q = scoped();
    q.select({sp.number_column});
    kit::apply_conditions(q, filter.conditions);
    // The recipient and sender picked from their lists: a text of blanks
    // only is picked too.
    if (!filter.line_recipient.isEmpty())
        has_row(QStringLiteral("kavon_auto_arja"), QStringLiteral("daftar_num"), QStringLiteral("no"), code,
                sp.number_column, line_equal(QStringLiteral("mahal")))(q, filter.line_recipient);
    // The builder is called on the spot instead of being kept in a filter. The text is tested
    // untrimmed: "  " passes the test, is trimmed by line_equal and finds lines with an empty
    // sender, while "" adds no condition.
    if (!filter.line_sender.isEmpty())
        has_row(QStringLiteral("kavon_auto_arja"), QStringLiteral("daftar_num"), QStringLiteral("no"), code,
                sp.number_column, line_equal(QStringLiteral("faras")))(q, filter.line_sender);
    // list_step takes the first listed number beyond the current one, which is the nearest only
    // while the list ascends.
    q.order_by(sp.number_column);
    std::vector<qint64> out;
    const routines::record_set rows = q.rows();
    out.reserve(size_t(rows.size()));
    for (const QVariantList& r : rows.rows())
        out.push_back(r.at(0).toLongLong());
    // Empty when nothing matches, in which case list_step gives no number either.
    return out;
}

} // namespace kavon::secretariat
