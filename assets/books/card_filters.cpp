/*
 * Builds the filter declarations that asset books put in their search panels. Most functions take
 * a ready filter from the kit or card_lists and then change its kind, choices or condition.
 * Nothing is queried here: a condition is stored as a function that adds to the query it is handed
 * later. Each call returns fresh values, so a caller may move them into its own list.
 */
#include "assets/books/card_filters.h"

#include "assets/asset_card.h"
#include "assets/asset_card_lists.h"

namespace kavon::assets::card_filters {

namespace {

// Captions hold Persian and must be decoded as UTF-8; n is for plain box and column names, and
// would garble a caption.
QString t(const char* text) { return QString::fromUtf8(text); }
QString n(const char* text) { return QString::fromLatin1(text); }

} // namespace

kit::filter_decl label_range(const char* box, const char* to_box, const char* button, const char* caption)
{
    kit::filter_decl f = kit::range_filter(n(box), n(to_box), n(button), t(caption), n("label"));
    // Labels are compared as text, where "10" comes before "9"; a numeric range would not follow
    // the label order the books are read in.
    f.number = false;
    return f;
}

kit::filter_decl ticked_by(const char* box, const char* caption, kit::condition_builder build)
{
    // The tick has to name a column and gets "final"; the columns really tested are those that
    // `build` names.
    kit::filter_decl f = card_lists::tick(box, caption, "final");
    f.condition = std::move(build);
    return f;
}

kit::filter_decl placed(const char* box, const char* caption, const char* column)
{
    // The condition is the column's own, so that a book that looks up a
    // rare value through an index finds the column's; most cards stand in
    // no place, and the few that do are read from that index.
    const QString col = n(column);
    // The lambda keeps its own copy of the column name, because it runs after this function has
    // returned.
    kit::filter_decl f = card_lists::tick(box, caption, column);
    f.condition = [col](store::declared_query& q, const QVariant&) {
        q.filled(col).other_than(col, QStringLiteral("0"));
    };
    return f;
}

kit::filter_decl none_of(const char* box, const char* caption, std::initializer_list<const char*> flags)
{
    // The names are copied into a list the lambda can own, since the array behind an
    // initializer_list does not outlive the call.
    QStringList columns;
    for (const char* c : flags)
        columns << n(c);
    // The tests add up: a card with sale 0 but amani 1 is not found.
    return ticked_by(box, caption, [columns](store::declared_query& q, const QVariant&) {
        for (const QString& c : columns)
            q.equal(c, 0);
    });
}

kit::filter_decl at_hand()
{
    return none_of("mexist", "اموال موجود", {"sale", "mafgod", "asghat", "amani"});
}

kit::filter_decl method(const char* box, const char* caption)
{
    kit::filter_decl f = kit::equal_filter(n(box), t(caption), n("ravash"));
    f.what = kit::filter_decl::kind::choice;
    f.choices = depreciation_methods();
    return f;
}

kit::filter_decl item_code(const char* box)
{
    kit::filter_decl f = kit::equal_filter(n(box), t("كد كالا"), n("part"));
    // Typing 12 finds 12 and 1245, but not 312.
    f.what = kit::filter_decl::kind::begins_with;
    return f;
}

kit::filter_decl notes(const char* box)
{
    return kit::contains_filter(n(box), t("توضيحات"), n("attach"));
}

std::vector<kit::filter_decl> placements()
{
    using card_lists::listed;
    return {listed("mmoavan", "معاونت", "moavan", 28),
            listed("madareh", "اداره كل", "adareh", 29),
            listed("mshoab", "شعبه", "shoab", 30),
            listed("mbuilding", "ساختمان", "building", 31),
            listed("mroom", "اتاق", "room", 32),
            card_lists::shared_coded("center_list", "مركز", "center", lookup_list::center),
            card_lists::shared_coded("projeh_list", "پروژه", "projeh", lookup_list::projeh)};
}

std::vector<kit::filter_decl> sold_scrapped_vehicle()
{
    using card_lists::tick;
    return {tick("msale", "فروش رفته", "sale"), tick("masghat", "اسقاط شده", "asghat"), tick("mcar", "وسائط نقليه", "car")};
}

} // namespace kavon::assets::card_filters
