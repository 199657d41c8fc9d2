#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "database/whole_file.h"

namespace kavon {

// A set of files that belong together (the files of one exchange) written
// all or nothing through whole_file: every file is written and synced under
// its temporary name, and only then are they all put in place. When one
// cannot be put in place, those already moved get their old content back
// (files new to the folder are removed), so the folder holds the whole old
// set or the whole new one.
class whole_file_set {
public:
    whole_file_set() = default;
    ~whole_file_set();   // discards whatever was not committed
    whole_file_set(const whole_file_set&) = delete;
    whole_file_set& operator=(const whole_file_set&) = delete;

    // Opens the next file of the set, to stand at `path`; null on failure
    // (see error_number()).
    QIODevice* open(const QString& path);
    // As open(), the file's content being the file at `source`: a second
    // link to it where both are on one file system (`linked` true, nothing
    // to write), else an empty file to write the content into.
    QIODevice* open_from(const QString& source, const QString& path, bool& linked);
    // The file last opened written out and synced (its target untouched);
    // false on failure.
    bool sync_last();
    // Puts every file in place (each synced first if it was not): true when
    // all are; else the folder keeps the old set.
    bool commit();

    // The failing file and the system's reason of the first failure (a
    // write the last file's device refused among them).
    const whole_file* failed() const { return failed_; }
    int error_number() const;

private:
    std::vector<std::unique_ptr<whole_file>> files_;
    std::vector<bool> synced_;
    const whole_file* failed_ = nullptr;
    int error_number_ = 0;
};

// The files `names` of folder `from` added to `files` as copies standing in
// folder `to`, each synced: false when one cannot be read or written (the
// set says why); `files.commit()` then puts them in place together.
bool copy_into_set(whole_file_set& files, const QString& from, const QString& to, const QStringList& names);

// As copy_into_set, for files of `from` that are not needed there once the
// set stands (a staging folder the caller empties after): on one file
// system each is linked in place of a copy, so nothing is written twice.
bool move_into_set(whole_file_set& files, const QString& from, const QString& to, const QStringList& names);

// What an export says when its set was not written: on a full disk what
// every writer says (disk_full_text), else `head` followed by the system's
// reason in the user's words.
QString set_not_written_text(const whole_file_set& files, const QString& head);

} // namespace kavon
