#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "database/store/declared_query.h"
#include "database/store/register_store.h"

namespace kavon::desk {

// The 34 entries of the telephone book's index: "همه" (all), then the
// letters.
const QStringList& phone_index_entries();

// What narrows the telephone book's list of persons.
struct phone_book_filter {
    QString letter;            // an index letter; empty or "همه": every letter
    bool active_only = false;  // a class or a relation chosen
    QString tabag;             // class (base list 6); empty: any
    QString artabat;           // relation (base list 8); empty: any
};

// A person's address, phones and contact members as the detail shows them.
struct phone_book_detail {
    QString city, address, post_code, internet, e_mail, attach;
    std::vector<QStringList> phones;    // tel, mahal; by `radif`
    std::vector<QStringList> members;   // tel, inner_tel, samat, family, name, laghab, sex
};

// The card a person opens in (`FILE_real` for a natural person, else
// `FILE_unreal`) and the menu right it needs.
struct person_card {
    QString form;
    QString right;
};
person_card card_of(const QString& no_person);

// The persons of the login's company for the telephone book.
class phone_directory {
public:
    explicit phone_directory(const store::login& who) : who_(who) {}

    // serial, family, name, laghab, no_person, char_name; ordered by the
    // name. A letter matches both written forms of kaf and of yeh.
    store::declared_query persons(const phone_book_filter& filter) const;
    // family, name and title of a row of `persons`, trimmed, joined by blanks.
    static QString shown_name(const QVariantList& row);
    phone_book_detail detail(const QString& serial) const;

private:
    store::login who_;
};

} // namespace kavon::desk
