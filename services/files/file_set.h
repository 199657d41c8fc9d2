#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

#include "database/whole_file.h"

namespace kavon {

// A set of files that belong together (the files of one exchange) written
// all or nothing through whole_file: every file is written and synced under
// its temporary name, and only then are they all put in place. When one
// cannot be put in place, those already moved get their old content back
// (files new to the folder are removed), so the folder holds the whole old
// set or the whole new one.
//
// Also when the writer is ended between two renames (a crash, a power cut):
// before the first rename a note in the folder names every file with its
// temporary file, and until the note is gone the set counts as being put in
// place. The next writer of the folder, or the next import from it
// (check_file_set), finishes it from the note; one ended before the note
// stood leaves only temporary files, which they remove. A writer holds its
// folders' lock from its first file to its end, so that none of this meets
// another writer at work.
class whole_file_set {
public:
    whole_file_set();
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

    // The set's own mark, which every file written into it carries
    // (recordset_writer's generation), so that an import tells a whole set
    // from files of two sets.
    const QByteArray& generation() const { return generation_; }

private:
    bool write_note();
    bool held_folder(const QString& folder);   // true: its lock is the set's own
    std::vector<std::unique_ptr<whole_file>> files_;
    std::vector<bool> synced_;
    const whole_file* failed_ = nullptr;
    int error_number_ = 0;
    QByteArray generation_;
    QString note_;                  // the note's path while the set goes in place
    std::vector<std::pair<QString, bool>> folders_;   // the folders it holds, whether it took their lock
};

// What every import says of a folder whose files are not one whole set (of
// two sets, or one with a file missing).
inline const QString mixed_set_text =
    QStringLiteral(" فايلهاي مسير مشخص شده از يك انتقال كامل نيستند .... انتقال امكان پذير نميباشد ");

// What an import of the set `names` (exchange files) in `folder` does first:
// a put-in-place the folder holds half done is finished (or, left by a
// writer that kept no note, as an older version's, undone from the old
// files it kept), and the temporary files writers left are removed, unless
// a writer is at work there.
void finish_file_set(const QString& folder, const QStringList& names);
// Then, before it reads them: a refusal (mixed_set_text) when two files of
// the set carry different generations, or one carries one and another none,
// or they carry one and a file of `names` is missing; empty when they are
// one set, or all without a generation (an older version's or a peer's
// files, whose missing files the import names).
QString check_file_set(const QString& folder, const QStringList& names);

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
