// The automation's registers as one family: each member's declaration, its
// search panel's filters and the query they make.
#include "secretariat/registers/automation_registers.h"

#include <algorithm>

#include "database/connection.h"
#include "documents/kinds/document_kinds.h"

namespace kavon::secretariat::registers {

using namespace kavon::documents;

namespace {

using rb = register_box;
using fk = kit::filter_decl::kind;

// The trailing space is part of the caption. The fax register sets its own caption without it, so
// the two texts are not equal.
const QString list_tab = QStringLiteral("ليست اطلاعات ");
const QString remarks = QStringLiteral("ملاحظات");

// The columns of the four-column grids: the text, subject, date, number.
std::vector<register_column> text_grid(const QString& text_caption, int text_twips, int date_twips)
{
    // Only the text column's caption and the text and date widths differ between registers;
    // subject and number keep 4419 and 1085 twips.
    return {{QStringLiteral("attach"), text_caption, text_twips},
            {QStringLiteral("mozoh"), QStringLiteral("موضوع"), 4419},
            {QStringLiteral("date"), QStringLiteral("تاريخ"), date_twips},
            {QStringLiteral("serial"), QStringLiteral("سريال"), 1085}};
}

// Builds six members, three of them as copies of an earlier one: notice from car, email from fax,
// referrals from email. A field that the copy does not set again keeps the earlier value, so a
// change to fax can reach email and referrals too. Each source has to be fully set before it is
// copied.
std::vector<register_member> declare_members()
{
    // The order inside these lists matters: register_filters() walks them from front to back and
    // makes the filters in that order.
    const std::vector<rb> own_books{rb::serial,    rb::date,       rb::subject,   rb::text,
                                    rb::reply_text, rb::recipient, rb::sender,    rb::sent_files,
                                    rb::final_pair, rb::unanswered, rb::void_pair};
    std::vector<rb> notice_boxes = own_books;
    // Leaves 9 of the 11 boxes. The unanswered box stays, although the reply text can't be
    // searched in this register.
    std::erase_if(notice_boxes, [](rb b) { return b == rb::reply_text || b == rb::sent_files; });
    const std::vector<rb> company_books{rb::serial,    rb::date,        rb::subject,    rb::text,
                                        rb::recipient, rb::sender,      rb::reply_text, rb::file_text,
                                        rb::file_answer, rb::final_pair, rb::unanswered, rb::void_pair};
    std::vector<rb> referral_boxes = company_books;
    // Leaves 10 of the 12 boxes; the captions that belong to the two removed ones are cleared on
    // the member further down.
    std::erase_if(referral_boxes, [](rb b) { return b == rb::file_text || b == rb::file_answer; });
    const std::vector<rb> archive_boxes{rb::serial,     rb::date,       rb::subject,   rb::klass,
                                        rb::group,      rb::archive_place, rb::archive_date, rb::text,
                                        rb::recipient,  rb::sender,     rb::final_pair, rb::unanswered,
                                        rb::void_pair,  rb::file_text,  rb::title,     rb::reply_text};

    std::vector<register_member> out;
    register_member car;
    car.form = QStringLiteral("kavon_auto_book_car");
    car.caption = QStringLiteral("دفتر مديريت گردش كار & اتوماسيون اداري");
    car.kind = QStringLiteral("workflow");
    car.date_column = QStringLiteral("date");
    // own_only limits register_scope() to documents whose `faras` is the user's own name.
    // serial_boxes only picks the names of the number and date boxes in register_filters(). The
    // notice register gets both through its copy.
    car.own_only = car.serial_boxes = true;
    car.text_caption = QStringLiteral("متن درخواست");
    car.boxes = own_books;
    car.entry_screen = QStringLiteral("kavon_auto_car");
    car.entry_right = QStringLiteral("menu_kavon_auto_car");
    car.list_caption = list_tab;
    car.columns = text_grid(QStringLiteral("درخواست"), 9869, 1693);
    out.push_back(car);

    // Kept from car without being set again: the date column, both flags and the list caption.
    register_member notice = car;
    notice.form = QStringLiteral("kavon_auto_book_payam");
    notice.caption = QStringLiteral(" دفتر مديريت اطلاع رساني & اتوماسيون اداري");
    notice.kind = QStringLiteral("notice");
    notice.text_caption = QStringLiteral("متن پيام");
    notice.boxes = notice_boxes;
    notice.entry_screen = QStringLiteral("kavon_auto_payam");
    notice.entry_right = QStringLiteral("menu_kavon_auto_payam");
    notice.columns = text_grid(QStringLiteral("متن پيام"), 7832, 1693);
    out.push_back(notice);

    register_member fax;
    fax.form = QStringLiteral("kavon_auto_book_fax");
    fax.caption = QStringLiteral(" دفتر مديريت فكس & اتوماسيون اداري");
    fax.kind = QStringLiteral("fax");
    fax.date_column = QStringLiteral("date");
    fax.text_caption = remarks;
    fax.file_text_caption = QStringLiteral("توصيحات فکس");
    fax.file_answer_caption = QStringLiteral("پاسخ فکس");
    fax.boxes = company_books;
    fax.entry_screen = QStringLiteral("kavon_auto_fax");
    fax.entry_right = QStringLiteral("menu_kavon_auto_fax");
    fax.list_caption = QStringLiteral("ليست اطلاعات");
    fax.columns = text_grid(remarks, 8969, 1773);
    out.push_back(fax);

    // The boxes, the remarks caption, the date column and the grid columns stay as the fax
    // register has them.
    register_member email = fax;
    email.form = QStringLiteral("kavon_auto_book_email");
    email.caption = QStringLiteral(" دفتر مديريت ايميل & اتوماسيون اداري");
    email.kind = QStringLiteral("email");
    email.file_text_caption = QStringLiteral("توصيحات ايميل");
    email.file_answer_caption = QStringLiteral("پاسخ ايميل");
    email.entry_screen = QStringLiteral("kavon_auto_email");
    email.entry_right = QStringLiteral("menu_kavon_auto_email");
    email.list_caption = list_tab;
    out.push_back(email);

    register_member archive;
    archive.form = QStringLiteral("kavon_auto_book_baygan");
    archive.caption = QStringLiteral(" دفتر بايگاني و آرشيو & اتوماسيون اداري");
    archive.kind = QStringLiteral("archive");
    // An archive document has two dates. This one feeds the general date range, while
    // `baygan_date` has its own box, rb::archive_date, and its own grid column.
    archive.date_column = QStringLiteral("daftar_date");
    archive.text_caption = remarks;
    // No answer caption is set, because archive_boxes has no rb::file_answer to show it.
    archive.file_text_caption = QStringLiteral("فايل ضمائم");
    archive.boxes = archive_boxes;
    archive.entry_screen = QStringLiteral("kavon_auto_baygan");
    archive.entry_right = QStringLiteral("menu_kavon_auto_baygan");
    archive.list_caption = list_tab;
    archive.columns = {{QStringLiteral("attach"), remarks, 4000},
                       {QStringLiteral("baygan_date"), QStringLiteral("تاريخ بايگاني"), 1773},
                       {QStringLiteral("baygan_place"), QStringLiteral("محل بايگاني"), 2117},
                       {QStringLiteral("olaviat"), QStringLiteral("گروه بندي"), 2117},
                       {QStringLiteral("tabag"), QStringLiteral("طبقه بندي"), 2117},
                       {QStringLiteral("mozoh"), QStringLiteral("موضوع"), 3200},
                       {QStringLiteral("daftar_date"), QStringLiteral("تاريخ"), 1773},
                       {QStringLiteral("daftar_num"), QStringLiteral("سريال"), 1085}};
    out.push_back(archive);

    // The e-mail documents found by their referral lines: the e-mail
    // register without the file filters, opening the e-mail screen.
    register_member referrals = email;
    // The kind stays "email", so document(), number_column() and code() give the same answers as
    // for the e-mail register.
    referrals.form = QStringLiteral("kavon_auto_book_arja");
    referrals.caption = QStringLiteral(" دفتر ارجاع & اتوماسيون اداري");
    referrals.file_text_caption.clear();
    referrals.file_answer_caption.clear();
    referrals.boxes = referral_boxes;
    // Read in register_filters(), where it marks the reply text filter as kept; the other members
    // leave it unset here.
    referrals.reply_kept = true;
    referrals.columns = text_grid(remarks, 8969, 1773);
    out.push_back(referrals);
    return out;
}

// How a filter narrows the rows of a store to those its value asks for.
using narrowing = std::function<void(store::declared_query& rows, const QString& value)>;

// How a document's rows in a store are looked for.
enum class lines_form {
    row_by_row,   // document by document
    as_set,       // read once as a set of numbers (a post's lines: few
                  // among many documents)
};

// The document has a row in a store of the registry, of the member's own
// code there, in the company, that `narrow` picks, looked for in `form`.
kit::condition_builder in_store(const register_member& m, const QString& store_name, int code,
                                const narrowing& narrow, lines_form form = lines_form::row_by_row)
{
    // The store name has to be one the registry knows, as the result is used at once. Table and
    // column names are copied into strings, so the returned condition owns what it needs and can
    // run long after this call, without the member or the store entry.
    const kind_store* s = document_kinds::registry().store(store_name);
    const QString table = s->table, number = s->number_column, code_column = s->code_column;
    const QString own = m.number_column();
    return [=](store::declared_query& q, const QVariant& value) {
        // A fresh row query is made each time the condition is applied, on the connection of the
        // query being narrowed. The code comes first because it keeps apart the rows that
        // different kinds have in the same table.
        store::declared_query rows(q.conn(), table);
        rows.equal(code_column, code);
        narrow(rows, value.toString().trimmed());
        // Both columns are needed: a document number alone could match a row of another company.
        // Document 12 of company 1 must not be found through a row for number 12 of company 2. The
        // left name belongs to the document, the right one to the store's table.
        const std::vector<std::pair<QString, QString>> link{{QStringLiteral("company"), QStringLiteral("company")},
                                                            {own, number}};
        // Both forms express the same link between document and rows; the choice is about how the
        // rows are read, not about which documents are meant.
        switch (form) {
        case lines_form::as_set: q.among_lines(rows, link); break;
        case lines_form::row_by_row: q.has_line_each_row(rows, link); break;
        }
    };
}

// The column name is captured by value because the returned function runs later, when a search is
// applied. The value reaches it already trimmed by in_store() and has to match the whole column.
narrowing equal_to(const QString& column)
{
    return [column](store::declared_query& rows, const QString& value) { rows.equal(column, value); };
}

// Matches a part of the column's text, for the boxes where the user types some words rather than
// picks a whole name.
narrowing holding(const QString& column)
{
    return [column](store::declared_query& rows, const QString& value) { rows.contains(column, value); };
}


} // namespace

const document_kind& register_member::document() const
{
    return document_kinds::registry().kind(kind);
}

QString register_member::number_column() const
{
    return document().number_column;
}

int register_member::code(const QString& store, int nth) const
{
    // `seen` counts only codes of the asked store, since the right side of && runs only when the
    // store matches. With codes referral 5, data_public 7, data_public 8, asking for data_public
    // with nth 1 skips 7 and gives 8; nth 2 finds none and gives -1.
    int seen = 0;
    for (const store_code& c : document().codes)
        if (c.store == store && seen++ == nth)
            return c.code.toInt();
    return -1;
}

bool register_member::offers(register_box box) const
{
    return std::find(boxes.begin(), boxes.end(), box) != boxes.end();
}

const std::vector<register_member>& automation_registers()
{
    // Built once, on the first call, and never changed afterwards, so references and pointers to
    // members stay valid while the program runs.
    static const std::vector<register_member> members = declare_members();
    return members;
}

const register_member* register_named(const QString& form)
{
    // Case is ignored in the form name. The result points into the static list, so the caller must
    // not delete it, and it is null for a name no member has.
    for (const register_member& m : automation_registers())
        if (m.form.compare(form, Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}

// Turns the member's boxes into filter declarations. Plain columns of the document table get a
// ready-made filter; boxes about referral lines or files get a condition from in_store(), which
// asks for a matching row in another table. The caller gets a new list each time.
std::vector<kit::filter_decl> register_filters(const register_member& m)
{
    const QString referral = QStringLiteral("referral");
    const int lines = m.code(referral);
    const QString number = m.number_column();
    const bool own = m.serial_boxes;
    // These two helpers capture by reference and are used only inside this function. What they
    // return holds its own copies, so the filters can outlive the call.
    const auto line_with = [&](const narrowing& narrow, lines_form form = lines_form::row_by_row) {
        return in_store(m, referral, lines, narrow, form);
    };
    const auto file_with = [&](int code) {
        return in_store(m, QStringLiteral("data_public"), code, holding(QStringLiteral("attach")));
    };
    std::vector<kit::filter_decl> out;
    // One box need not be one filter: sent_files makes two, so the 11 boxes of the workflow
    // register give 12 filters, while a pair such as final_pair is a single one.
    for (const register_box box : m.boxes) {
        // There is no default branch, so a new register_box value needs its own case here; without
        // one it is passed over and no filter appears.
        switch (box) {
        case rb::serial:
            // The box names differ between the two groups of registers, but both search the kind's
            // own number column.
            out.push_back(kit::range_filter(own ? QStringLiteral("mserial1") : QStringLiteral("mdaftar_num1"),
                                            own ? QStringLiteral("mserial2") : QStringLiteral("mdaftar_num2"), QStringLiteral("SSCommand15"), QStringLiteral("از سريال"), number).zero_is_open().digits());
            break;
        case rb::date:
            out.push_back(kit::date_range_filter(own ? QStringLiteral("mdate1") : QStringLiteral("mdaftar_date1"),
                                                 own ? QStringLiteral("mdate2") : QStringLiteral("mdaftar_date2"), QStringLiteral("SSCommand2"), QStringLiteral("از تاريخ"), m.date_column));
            break;
        case rb::subject:
            out.push_back(kit::listed_filter(QStringLiteral("mmozoh1"), QStringLiteral("موضوع"),
                                             QStringLiteral("mozoh")));
            break;
        case rb::klass:
            out.push_back(kit::listed_filter(QStringLiteral("mtabag1"), QStringLiteral("طبقه بندي "),
                                             QStringLiteral("tabag")));
            break;
        case rb::group:
            out.push_back(kit::listed_filter(QStringLiteral("molaviat1"), QStringLiteral("گروه بندي"),
                                             QStringLiteral("olaviat")));
            break;
        case rb::archive_place:
            out.push_back(kit::listed_filter(QStringLiteral("mbaygan_place1"), QStringLiteral("محل بايگاني"),
                                             QStringLiteral("baygan_place")));
            break;
        case rb::archive_date:
            out.push_back(kit::date_range_filter(QStringLiteral("mbaygan_date1"), QStringLiteral("mbaygan_date2"),
                                                 QStringLiteral("SSCommand1"), QStringLiteral("از تاريخ بايگاني"), QStringLiteral("baygan_date")));
            break;
        case rb::text:
            out.push_back(kit::contains_filter(QStringLiteral("mattach1"), m.text_caption, QStringLiteral("attach")));
            break;
        case rb::title:
            out.push_back(kit::contains_filter(QStringLiteral("mname_gir1"), QStringLiteral("عنوان"),
                                               QStringLiteral("name_gir")));
            break;
        case rb::reply_text: {
            // The reply text is in the referral lines, not in the document row, so the number
            // column named here serves only as the filter's column and the condition does the
            // search.
            kit::filter_decl f = kit::filter_decl{fk::custom, QStringLiteral("mpasokh1"), QStringLiteral("متن پاسخ"),
                                                  number}.built_by(line_with(holding(QStringLiteral("pasokh"))));
            if (m.reply_kept)
                f.kept();
            out.push_back(std::move(f));
            break;
        }
        case rb::recipient:
            // The name is compared whole, against `mahal` of the referral lines. The lines are
            // read as a set because one post has few lines among many documents.
            out.push_back(kit::listed_filter(QStringLiteral("mgir_arja"), QStringLiteral("گيرنده ارجاع"),
                                             number).built_by(line_with(equal_to(QStringLiteral("mahal")), lines_form::as_set)));
            break;
        case rb::sender:
            // `faras` here is a column of the referral line, so it means who referred the
            // document. register_scope() uses a column of the same name in the document table.
            out.push_back(kit::listed_filter(QStringLiteral("mfaras_arja"), QStringLiteral("فرستنده ارجاع"),
                                             number).built_by(line_with(equal_to(QStringLiteral("faras")), lines_form::as_set)));
            break;
        case rb::sent_files:
            // The kind has two codes in data_public and their order decides the meaning: the first
            // (0) marks files sent, the second (1) files of the reply. Swapping them in the kind's
            // declaration would swap the two boxes.
            out.push_back(kit::filter_decl{fk::custom, QStringLiteral("mattach_public1"),
                                           QStringLiteral("فايل ارسالي"), number}.built_by(file_with(m.code(QStringLiteral("data_public"), 0))));
            out.push_back(kit::filter_decl{fk::custom, QStringLiteral("mattach_public2"), QStringLiteral("فايل پاسخ"),
                                           number}.built_by(file_with(m.code(QStringLiteral("data_public"), 1))));
            break;
        case rb::file_text:
            out.push_back(kit::filter_decl{fk::custom, QStringLiteral("mattach_public"), m.file_text_caption,
                                           number}.built_by(file_with(m.code(QStringLiteral("data_public")))));
            break;
        case rb::file_answer:
            // Goes to in_store() directly because file_with() is tied to data_public and its
            // `attach` column, while the answer is in `pasokh` of referral_files.
            out.push_back(kit::filter_decl{fk::custom, QStringLiteral("mpasokh_public"), m.file_answer_caption,
                                           number}.built_by(in_store(m, QStringLiteral("referral_files"), m.code(QStringLiteral("referral_files")),
                                               holding(QStringLiteral("pasokh")))));
            break;
        case rb::final_pair:
            out.push_back(kit::pair_filter(QStringLiteral("mfinal1"), QStringLiteral("قظعي شده"),
                                           QStringLiteral("mun_final1"), QStringLiteral("قطعي نشده"), QStringLiteral("final"), kit::filter_decl::pair_kind::exclusive));
            break;
        case rb::unanswered: {
            kit::filter_decl f = kit::filter_decl{fk::ticked, QStringLiteral("mun_pasokh1"),
                                                  QStringLiteral("پاسخ داده نشده"), number};
            // Finds a document when at least one of its lines has a blank `pasokh`: with three
            // lines, two answered and one not, it is found. A document without referral lines is
            // not, since there has to be a line to match. The value is ignored, as the box is only
            // ticked.
            f.condition = line_with([](store::declared_query& rows, const QString&) { rows.blank(QStringLiteral("pasokh")); });
            out.push_back(f);
            break;
        }
        case rb::void_pair:
            out.push_back(kit::pair_filter(QStringLiteral("mbatel1"), QStringLiteral("باطل شده"),
                                           QStringLiteral("mun_batel1"), QStringLiteral("باطل نشده"), QStringLiteral("batel"), kit::filter_decl::pair_kind::exclusive));
            break;
        }
    }
    return out;
}

// The limits that hold before any search: the user's company, the document kind and, for some
// registers, the user's own documents. register_query() starts from here, so a rule about which
// documents a register covers belongs in this function.
store::declared_query register_scope(const store::login& who, const register_member& m)
{
    const document_kind& doc = m.document();
    store::declared_query q(who.db(), doc.document_table);
    q.select({doc.number_column}).equal(QStringLiteral("company"), who.company);
    // A kind with no kind column needs no such limit; one that names a column takes only the rows
    // with its own value there.
    if (!doc.kind_column.isEmpty())
        q.equal(doc.kind_column, doc.kind_value);
    if (m.own_only)
        q.equal(QStringLiteral("faras"), who.actor.name.trimmed());
    return q;
}

store::declared_query register_query(const store::login& who, const register_member& m,
                                     const std::vector<kit::search_condition>& conditions)
{
    store::declared_query q = register_scope(who, m);
    // The number column goes first because register_numbers() reads it as cell 0. It is skipped if
    // the grid shows it too: with `serial` as the number column, the text grid gives serial,
    // attach, mozoh, date.
    QStringList columns{m.number_column()};
    for (const register_column& c : m.columns)
        if (!columns.contains(c.column))
            columns << c.column;
    q.select(columns);
    // Applied on top of the scope, and before the ordering. With an empty list the query covers
    // the whole register.
    kit::apply_conditions(q, conditions);
    q.order_by(m.number_column());
    return q;
}

std::vector<qint64> register_numbers(const store::login& who, const register_member& member,
                                     const std::vector<kit::search_condition>& conditions)
{
    std::vector<qint64> out;
    // Runs the same query as the list, so the numbers follow the same conditions and the same
    // order as the rows shown. Nothing found gives an empty vector.
    const routines::record_set rows = register_query(who, member, conditions).rows();
    for (const QVariantList& row : rows.rows())
        out.push_back(row.at(0).toLongLong());
    return out;
}

QStringList referral_posts(const store::login& who)
{
    store::declared_query q(who.db(), QStringLiteral("Kavon_adari"));
    q.select({QStringLiteral("name")}).equal(QStringLiteral("company"), who.company);
    // A post is listed when its `active` column is 0, not 1.
    q.equal(QStringLiteral("active"), 0).order_by(QStringLiteral("name"));
    QStringList out;
    const routines::record_set rows = q.rows();
    // Trimmed because in_store() trims the chosen value as well before it compares it with the
    // referral lines.
    for (const QVariantList& row : rows.rows())
        out << row.at(0).toString().trimmed();
    return out;
}

} // namespace kavon::secretariat::registers
