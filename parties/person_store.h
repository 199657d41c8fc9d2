#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "database/store/declared_store.h"
#include "database/store/save_outcome.h"
#include "parties/person_kind.h"

namespace kavon {
class connection;
struct login_state;
}

namespace kavon::parties {

// A phones-grid row; a row with both cells blank is not stored, and the
// stored rows keep their grid positions.
struct person_phone {
    QString tel;
    QString mahal;
};

// A staff row of a legal person; every row is stored, blank ones too.
struct person_member {
    QString sex, laghab, name, family, samat, inner_tel, tel_new;
};

// An index row; a row without an index name is not stored.
struct person_index {
    QString shakhes;
    QString description;
};

// A goods row; a row without an item code is not stored. `fee` is the
// price as typed, stored in whole units.
struct person_good {
    QString part;
    QString part_name;   // shown only
    QString fee;
    QString attach;
};

// The two signature samples (image bytes; empty: none).
struct signature_samples {
    QByteArray first;
    QByteArray second;
    bool operator==(const signature_samples&) const = default;
};

// A person as the card shows and saves it: the `file_person` columns (as
// typed: texts, check boxes 0/1, amounts with separators) and the side
// grids in grid order. Signatures travel only when they were loaded; a
// card without them leaves the stored samples as they are.
struct person_card {
    store::declared_row fields;
    std::vector<person_phone> phones;
    std::vector<person_member> members;
    std::vector<person_index> indices;
    std::vector<person_good> goods;
    std::optional<signature_samples> signatures;

    QString text(const QString& column) const { return fields.text(column); }
    QString code() const { return fields.text(QStringLiteral("serial")).trimmed(); }
};

// The person as last shown on the card: what the save, the use check and
// the delete compare with, whatever the user has typed since.
struct loaded_person {
    QString code;
    QString name;
    QString family;
    QString mobile;
    QString shenaseh;
    QString economy;
    QString sabat;
    store::declared_row stored;   // the stored row as read

    bool empty() const { return code.isEmpty(); }
};

struct history_line {
    QString carbar;
    QString amal;
    QString zaman;
};

// The outcome of the card check: `message` when it fails, the column the
// focus goes to, and the code the box then shows (a taken code is replaced
// by the next free one).
struct card_check {
    bool ok = true;
    QString message;
    QString focus;
    QString code;
};

namespace person_texts {
inline const QString code_missing = QStringLiteral(" كد شخص وارد نشده است .");
inline const QString natural_name_missing = QStringLiteral(" نام و  يا فاميلي شخص بايد وارد شود .");
inline const QString legal_name_missing = QStringLiteral(" نام شخص وارد نشده است .");
inline const QString code_taken = QStringLiteral(" كد شخص قبلا ثبت شده است \r\r كد شخص يک شماره اضافه ميگردد ");
inline const QString code_full = QStringLiteral(" امكان اضافه نمودن كد شخص يک شماره وجود ندارد ");
inline const QString name_taken = QStringLiteral(" نام شخص قبلا ثبت شده است \r\r لطفا تصحيح بفرماييد ");
inline const QString mobile_taken =
    QStringLiteral(" شماره موبايل قبلا ثبت شده است امکان ثبت براي شخصي ديگري و جود ندارد");
inline const QString national_taken =
    QStringLiteral(" شماره کد ملي قبلا ثبت شده است امکان ثبت براي شخصي ديگري و جود ندارد");
inline const QString economy_taken =
    QStringLiteral(" شماره کد اقتصادي قبلا ثبت شده است امکان ثبت براي شخصي ديگري و جود ندارد");
inline const QString taken_tail = QStringLiteral("\r\r لطفا تصحيح بفرماييد ");
inline const QString width_wrong =
    QStringLiteral(" طول شماره سريال با طول مشخص شده در تنظيمات برابر نيست \r\r لطفا تصحيح بفرماييد ");
inline const QString natural_in_use =
    QStringLiteral(" كد اشخاص داراي سابقه ثبت ميباشد امكان تغيير كد شخص , نام و فاميلي وجود ندارد. ");
inline const QString legal_in_use =
    QStringLiteral(" كد شخص داراي سابقه ثبت ميباشد امكان تغيير كد شخص و نام  وجود ندارد. ");
inline const QString in_use_tail =
    QStringLiteral("\r\r در صورت تمايل به ثبت ساير مشخصات كليد تاييد را كليك نماييد ");
inline const QString delete_question = QStringLiteral(" اطلاعات بطور كامل حذف ميگردد ..... ادامه");
inline const QString saved = QStringLiteral(" ذخيره شد ");
inline const QString deleted = QStringLiteral(" حذف شد ");
inline const QString code_not_found = QStringLiteral(" اين شماره سريال وجود ندارد ");
} // namespace person_texts

// A person code read as a number (the key of the picture, file and history
// stores): 00012 is 12; a code that is no number is 0.
qint64 code_number(const QString& code);

// A typed amount in whole units: separators dropped, Persian digits read,
// a fraction rounded half to even; empty or unreadable text is 0.
qint64 whole_amount(const QString& text);

// The register of one kind of person in the session's company: reading,
// moving, checking, saving and deleting a person with its side tables,
// pictures, files and history, each write one transaction.
class person_store {
public:
    person_store(connection& conn, const login_state& state, person_kind kind);

    person_kind kind() const { return kind_; }
    const person_kind_codes& codes() const { return codes_; }
    // The company's code width (party settings, 5 without a row).
    int code_width() const { return width_; }

    // The stored row of a person of this kind; nullopt when there is none.
    std::optional<store::declared_row> row(const QString& code) const;
    // Codes of this kind: lowest, highest, nearest after / before a code.
    std::optional<QString> first_code() const;
    std::optional<QString> last_code() const;
    std::optional<QString> code_after(const QString& code) const;
    std::optional<QString> code_before(const QString& code) const;
    // The person a screen opens on: the handed code (blanks trimmed) when a
    // person of this kind has it, else the highest code of the kind.
    std::optional<QString> opening_code(const QString& handed) const;

    // The card of a stored person (signatures only when asked for).
    std::optional<person_card> card(const QString& code, bool with_signatures = false) const;
    loaded_person loaded(const store::declared_row& row) const;
    signature_samples signatures(const QString& code) const;
    std::vector<history_line> history(const QString& code) const;
    // "family name laghab" of the person a code names, either kind; empty
    // when no person has it.
    QString person_title(const QString& code) const;

    // The code a new person is offered: the company's largest code (both
    // kinds) plus one, zero-padded to the code width.
    QString next_code() const;

    // The card check before a save; may rewrite the card's code (padded).
    card_check check(person_card& card, bool adding, const loaded_person& loaded) const;
    // Where another module quotes the loaded person: nullopt when nowhere;
    // an empty text when the place says nothing (silent use).
    std::optional<QString> use_of(const loaded_person& loaded) const;

    // Saves the card in one transaction: the person row (inserted, or
    // updated in place after comparing it with the row as loaded), its side
    // tables, the change mark, the history row, the log row, and on a code
    // change the person's history, pictures and files under the new code.
    // Refuses (nothing written) what the card check refuses, and a change of
    // code or name of a person another module quotes.
    store::save_outcome save(person_card card, bool adding, const loaded_person& loaded);
    // Deletes the loaded person with every row that hangs on it (side
    // tables, signatures, pages, files, history) and its log row, in one
    // transaction; refused with the use message when the person is quoted.
    store::save_outcome remove(const loaded_person& loaded);
    // The person shown after deleting `code` when no list is open: natural
    // persons the highest code; legal persons the next code, else the highest.
    std::optional<QString> code_after_delete(const QString& code) const;

    // Sets the sales agent of the listed persons of this kind, one transaction.
    void set_sales_agent(const QStringList& codes, const QString& agent_code);

private:
    store::declared_query persons() const;
    bool taken(const QString& column, const QString& value, bool this_kind_only) const;
    std::optional<QString> holder(const QString& column, const QString& value, bool this_kind_only) const;
    bool name_taken(const person_card& card) const;
    store::declared_row written_row(const person_card& card, bool adding) const;
    void write_side_tables(const QString& code, const person_card& card);
    void remove_side_tables(const QString& code);

    connection& conn_;
    const login_state& state_;
    person_kind kind_;
    person_kind_codes codes_;
    int width_;
};

} // namespace kavon::parties
