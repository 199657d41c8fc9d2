#pragma once
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace kavon {
class connection;
struct server_entry;
}

namespace kavon::help {

// One help topic: the form name it belongs to ("main" for the general
// help), its title, its text, its order within its group and its group.
struct help_topic {
    QString name;
    QString caption;
    QString attach;
    int radif = 0;
    int no = 0;
    bool operator==(const help_topic&) const = default;
};

extern const QString not_installed;   // " راهنماي سيستم نصب نشده است "

// The group a topic is filed under, from its form name (in upper case) and
// its title; a title ending in "امكانات" or "توليد" wins over the name.
int help_group(const QString& name, const QString& caption);

// The help database of a server: `help_account` beside the year databases
// (on `local` the file "help_account.sqlite" in the data root). Null when it
// is not installed.
std::unique_ptr<connection> open_help_database(const server_entry& server, int timeout_seconds = 0);

// Whether the help form edits ("help_system.txt" in the data root).
bool help_edit_mode();

// The topics of the help database; every value is bound.
class help_store {
public:
    explicit help_store(connection& conn);
    std::optional<help_topic> topic(const QString& name) const;
    // Titles and names in help order (group, then order within it).
    std::vector<help_topic> topics() const;
    // Replaces the topic of that name in one transaction; the group is
    // derived from the name and title. Throws db_error and leaves the old
    // row when the topic cannot be stored.
    void save(const help_topic& topic);
    // The topics to print: the one shown, or those of the ticked groups in
    // help order (none ticked: none).
    std::vector<help_topic> print_rows(bool only_shown, const QString& shown_name, const QList<int>& groups) const;

private:
    connection& conn_;
};

} // namespace kavon::help
