/*
 * Builds the queries behind the telephone book and shapes their results for display. `persons`
 * only describes the list and hands the query back unread, so the caller decides when its rows are
 * fetched, while `detail` reads a person and the two tables of phones and members at once. These
 * reads are bound to the login's company. The column order chosen in `persons` is a contract:
 * `shown_name` and the screen pick their values from a row by position.
 */
#include "desk/telephone_book.h"

#include "database/connection.h"
#include "database/same_text.h"
#include "services/data/text_helpers.h"

namespace kavon::desk {

const QStringList& phone_index_entries()
{
    // Built once, on the first call. The position matters: the screen's index grid has one row per
    // entry in this order, and entry 0 means no letter condition.
    static const QStringList entries = [] {
        QStringList e{QStringLiteral("همه")};
        for (const char* letter : {"آ", "ا", "ب", "پ", "ت", "ث", "ج", "چ", "ح", "خ", "د", "ذ", "ر", "ز", "ژ", "س", "ش",
                                   "ص", "ض", "ط", "ظ", "ع", "غ", "ف", "ق", "ك", "گ", "ل", "م", "ن", "و", "ه", "ي"})
            e << QString::fromUtf8(letter);
        return e;
    }();
    return entries;
}

person_card card_of(const QString& no_person)
{
    // Just the text "1", blanks around it ignored, gives the first card; an empty or other value
    // falls through to the second.
    if (no_person.trimmed() == QLatin1String("1"))
        return {QStringLiteral("FILE_real"), QStringLiteral("menu_file_real")};
    return {QStringLiteral("FILE_unreal"), QStringLiteral("menu_file_unreal")};
}

store::declared_query phone_directory::persons(const phone_book_filter& filter) const
{
    store::declared_query q(who_.db(), QStringLiteral("file_person"));
    // Positions count: 0 is the serial, 1 to 3 the words of the shown name, 4 the kind. Add new
    // columns at the end.
    q.select({QStringLiteral("serial"), QStringLiteral("family"), QStringLiteral("name"), QStringLiteral("laghab"),
              QStringLiteral("no_person"), QStringLiteral("char_name")})
        .equal(QStringLiteral("company"), who_.company);
    const QString letter = filter.letter.trimmed();
    if (!letter.isEmpty() && letter != phone_index_entries().first()) {
        // The letter as either form of kaf or yeh is the same letter.
        QVariantList forms{letter};
        // For "ك" the list also takes in "ک", as both fold to the same letter; "ب" folds like none
        // of these and stays alone.
        for (const QString& other : {QStringLiteral("ك"), QStringLiteral("ک"), QStringLiteral("ي"), QStringLiteral("ی"),
                                     QStringLiteral("ى")})
            if (other != letter && fold_kaf_yeh(other) == fold_kaf_yeh(letter))
                forms << other;
        q.in_list(QStringLiteral("char_name"), forms);
    }
    if (filter.active_only)
        q.equal(QStringLiteral("active"), 1);
    if (!filter.tabag.trimmed().isEmpty())
        q.equal(QStringLiteral("tabag"), filter.tabag.trimmed());
    if (!filter.artabat.trimmed().isEmpty())
        q.equal(QStringLiteral("artabat"), filter.artabat.trimmed());
    // The serial comes last to give persons with equal names a settled order.
    q.order_by(QStringLiteral("family")).order_by(QStringLiteral("name")).order_by(QStringLiteral("laghab")).order_by(QStringLiteral("serial"));
    return q;
}

QString phone_directory::shown_name(const QVariantList& row)
{
    return joined_words({row.value(1).toString(), row.value(2).toString(), row.value(3).toString()});
}

phone_book_detail phone_directory::detail(const QString& serial) const
{
    phone_book_detail d;
    const QString code = serial.trimmed();
    store::declared_query person(who_.db(), QStringLiteral("file_person"));
    person.select({QStringLiteral("city"), QStringLiteral("address"), QStringLiteral("post_code"), QStringLiteral("internet"),
                   QStringLiteral("e_mail"), QStringLiteral("attach")})
        .equal(QStringLiteral("company"), who_.company)
        .equal(QStringLiteral("serial"), code);
    const routines::record_set found = person.rows();
    // An unknown serial leaves these texts empty; phones and members are still read below.
    if (!found.rows().empty()) {
        const QVariantList& r = found.rows().front();
        d.city = r.value(0).toString();
        d.address = r.value(1).toString().trimmed();
        d.post_code = r.value(2).toString().trimmed();
        d.internet = r.value(3).toString().trimmed();
        d.e_mail = r.value(4).toString().trimmed();
        d.attach = r.value(5).toString().trimmed();
    }
    // Reads one child table of the person, giving the texts of a row in the order of `columns`.
    const auto lines = [&](const QString& table, const QStringList& columns) {
        store::declared_query q(who_.db(), table);
        q.select(columns).equal(QStringLiteral("company"), who_.company).equal(QStringLiteral("serial"), code).order_by(QStringLiteral("radif"));
        std::vector<QStringList> out;
        const routines::record_set rows = q.rows();
        for (const QVariantList& r : rows.rows()) {
            QStringList texts;
            for (const QVariant& v : r)
                texts << v.toString().trimmed();
            out.push_back(texts);
        }
        return out;
    };
    d.phones = lines(QStringLiteral("file_person_tel"), {QStringLiteral("tel"), QStringLiteral("mahal")});
    // This order is that of the captions of the screen's members grid, which is filled by
    // position.
    d.members = lines(QStringLiteral("file_person_member"),
                      {QStringLiteral("tel"), QStringLiteral("inner_tel"), QStringLiteral("samat"), QStringLiteral("family"),
                       QStringLiteral("name"), QStringLiteral("laghab"), QStringLiteral("sex")});
    return d;
}

} // namespace kavon::desk
