// The shorthand builders of the search panel's filters: each fills one
// filter declaration of its kind (kit/search/search_panel.h).
#include "database/db_error.h"
#include "kit/search/search_panel.h"
#include "kit/session.h"
#include "services/data/pick_lists.h"
#include "services/login_state.h"

namespace kavon::kit {

// The base of the other builders: it fills the box, the caption and the column and leaves the rest
// as filter_decl declares it. A builder on top of it sets its own kind afterwards.
filter_decl equal_filter(QString box, QString caption, QString column)
{
    filter_decl f;
    f.box = std::move(box);
    f.caption = std::move(caption);
    f.column = std::move(column);
    return f;
}

filter_decl contains_filter(QString box, QString caption, QString column)
{
    filter_decl f = equal_filter(std::move(box), std::move(caption), std::move(column));
    f.what = filter_decl::kind::contains;
    return f;
}

filter_decl date_filter(QString box, QString caption, QString column)
{
    filter_decl f = equal_filter(std::move(box), std::move(caption), std::move(column));
    f.date = true;
    return f;
}

// Takes the two boxes and the copy button from date_range_filter, then replaces the kind. The kind
// has to be set after that call, or the boxes would be made and read as dates.
filter_decl range_filter(QString box, QString to_box, QString copy_button, QString caption, QString column)
{
    filter_decl f = date_range_filter(std::move(box), std::move(to_box), std::move(copy_button), std::move(caption),
                                      std::move(column));
    f.what = filter_decl::kind::range;
    f.number = true;
    return f;
}

filter_decl date_range_filter(QString box, QString to_box, QString copy_button, QString caption, QString column)
{
    filter_decl f = equal_filter(std::move(box), std::move(caption), std::move(column));
    f.what = filter_decl::kind::date_range;
    f.to_box = std::move(to_box);
    f.copy_button = std::move(copy_button);
    return f;
}

// The first box ticked asks for 1 in the column and the second for 0. Except for an independent
// pair, both or neither ticked add no condition.
filter_decl pair_filter(QString box, QString caption, QString second_box, QString second_caption, QString column,
                        filter_decl::pair_kind pairing)
{
    filter_decl f = equal_filter(std::move(box), std::move(caption), std::move(column));
    f.what = filter_decl::kind::check_pair;
    f.second_box = std::move(second_box);
    f.second_caption = std::move(second_caption);
    f.first_value = 1;
    f.second_value = 0;
    f.pairing = pairing;
    return f;
}

// The user may type here, but listed_only has the text checked against `choices` when the box is
// left and again before a search, even though no message of its own is set.
filter_decl listed_filter(QString box, QString caption, QString column, QStringList choices)
{
    filter_decl f = equal_filter(std::move(box), std::move(caption), std::move(column));
    f.what = filter_decl::kind::choice;
    f.choices = std::move(choices);
    f.typed = true;
    f.listed_only = true;
    return f;
}

filter_decl base_list_filter(QString box, QString caption, QString column,
                             std::function<std::vector<QStringList>()> rows, QString not_listed)
{
    filter_decl f = equal_filter(std::move(box), std::move(caption), std::move(column));
    f.what = filter_decl::kind::choice;
    f.typed = true;
    f.not_listed = std::move(not_listed);
    // Runs at each drop-down and, unless the filter is checked as shown, at each check of the
    // text, so it reads the rows anew. The first cell of a row is the entry; a row without one is
    // skipped. A failed read is reported here and gives an empty list rather than an exception
    // inside the combo box.
    f.read_choices = [rows = std::move(rows)] {
        QStringList names;
        try {
            for (const QStringList& row : rows())
                if (!row.value(0).isEmpty())
                    names << row.value(0);
        } catch (const db_error& e) {
            report_db_error(e);
        }
        return names;
    };
    return f;
}

filter_decl shared_list_filter(QString box, QString caption, QString column, lookup_list list)
{
    filter_decl f = equal_filter(std::move(box), std::move(caption), std::move(column));
    f.what = filter_decl::kind::party;
    f.read_parties = [list](const QString& typed) {
        // The login and its connection are looked up at each read, not when the filter is
        // declared, so a panel works with the session current at that moment.
        login_state& state = current_login();
        connection& conn = session_connection(state);
        const auto rows = session_lookup(conn, state).page(conn, list, typed);
        const QString code = lookup_lists::code_column(list), name = lookup_lists::name_column(list);
        std::vector<filter_decl::named_code> out;
        // Code and name are trimmed here, and the panel trims again when it compares the shown
        // text with the chosen name.
        for (size_t r = 0; r < rows->rows.size(); ++r)
            out.push_back({rows->value(r, code).toString().trimmed(), rows->value(r, name).toString().trimmed()});
        return out;
    };
    return f;
}

} // namespace kavon::kit
