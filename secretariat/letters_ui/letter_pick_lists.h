#pragma once
#include <QObject>
#include <QString>
#include <QVariantList>
#include <memory>
#include <optional>
#include <vector>

#include "kit/widgets/boxes.h"
#include "services/data/pick_lists.h"

namespace kavon {
class connection;
struct login_state;
namespace masterdata {
class base_lists;
}
}

namespace kavon::secretariat {

struct letter_variant;

// The session's shared look-up lists (centres, projects, parties), loaded
// for the current company.
lookup_lists& session_lookup_lists(connection& conn, login_state& state);

// A party as the outside-party box offers it.
struct party_choice {
    QString serial;
    QString name;
    QString no_person;
};

// The outside party's list of one letter screen: the company's business
// correspondents when it has any (asked once, when the screen opens; read
// afresh each time the list opens), else the session's party register, read
// a page at a time: the parties whose name holds what was typed (or the
// phrase of F9), a party of a code or name read alone.
class outside_party_list {
public:
    outside_party_list(connection& conn, login_state& state);

    bool has_correspondents() const { return has_correspondents_; }
    // Reads the list as the box opens; true when the rows changed.
    void refresh();
    // Keeps the rows whose name holds the phrase (an empty phrase: all).
    void set_filter(const QString& phrase);
    void clear_filter();

    std::vector<party_choice> visible() const;
    // The party of a code in the whole list (not only the visible rows).
    std::optional<party_choice> by_serial(const QString& serial) const;
    std::optional<party_choice> by_name(const QString& name) const;

private:
    connection& conn_;
    login_state& state_;
    int company_ = 0;
    bool has_correspondents_ = false;
    std::vector<party_choice> correspondents_;
    bool shared_ = false;
    QString phrase_;
};

// Fills the pick boxes of a letter screen from their lists each time a
// list opens, the typed text kept: base lists, the own persons, the centres
// and projects, the finalised contracts and the outside party.
class letter_pick_lists : public QObject {
    Q_OBJECT
public:
    letter_pick_lists(connection& conn, login_state& state, const letter_variant& v, QObject* parent = nullptr);
    ~letter_pick_lists() override;

    // Wires one box by its name; boxes of no list are left alone.
    void attach(kit::pick_box* box);
    // Reads the box's list now (as its opening does).
    void fill(kit::pick_box* box);

    outside_party_list& outside() { return outside_; }
    // The descriptions of attached files (base list 9), read afresh, in
    // text order.
    QStringList file_descriptions();
    // The entries of base list `code` (`list_desc`), read afresh, trimmed,
    // in text order (the archive places, list 8, as read): the line grids'
    // places and actions, the secretariat's subjects, actioners and archive
    // places.
    QStringList line_list(int code);
    // The same as the list holds them.
    QStringList base_list(int code);
    static QStringList in_text_order(const QStringList& texts);
    // The outside party a box stands for, by its serial: the row picked
    // from the list (two parties of one name told apart by their row), else
    // the party the shown letter carries while its name stays in the box,
    // else the first party of the typed name; "0" for a blank box and for a
    // name no party has.
    QString party_code(const kit::pick_box* box) const;
    // The party a shown letter carries (its serial and shown name).
    static void set_party(kit::pick_box* box, const QString& serial, const QString& name);
    // Remembers the row picked from an outside-party box's list.
    void track_party(kit::pick_box* box);
    // Names of the centre or project of a code, and back ("0" for none).
    QString centre_name(const QString& code);
    QString project_name(const QString& code);
    QString centre_code(const QString& name);
    QString project_code(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill_now(kit::pick_box* box);
    // The choices of a box over a long register for a typed text.
    std::vector<kit::pick_box::choice> paged_choices(kit::pick_box* box, const QString& typed);
    // The company's finalised contracts by number.
    std::vector<kit::pick_box::choice> contract_choices();
    QString lookup_name(lookup_list list, const QString& code, const QString& name_column, const QString& code_column);
    QString lookup_code(lookup_list list, const QString& name, const QString& name_column, const QString& code_column);

    connection& conn_;
    login_state& state_;
    const letter_variant& variant_;
    std::unique_ptr<masterdata::base_lists> lists_;
    outside_party_list outside_;
    std::vector<QString> own_persons_;
};

} // namespace kavon::secretariat
