#pragma once
#include <QString>
#include <map>

#include "database/store/attachment_store.h"

namespace kavon {
class connection;
}

namespace kavon::documents {
struct document_kind;
} // namespace kavon::documents

namespace kavon::secretariat {

// The files of one fax or e-mail document and the rows that name them: its
// files in `data_public` (the kind's file code), the per-file rows of its
// referral lines (`kavon_auto_arja_radif`, the kind's per-file code), which
// move with the files, and its referral lines.
class fax_file_rows {
public:
    fax_file_rows(connection& conn, short company, const documents::document_kind& kind, qint64 number);

    // The document as its screen loaded it: every change of the files is
    // then refused when another document stands at the number meanwhile.
    void carry(store::loaded_document document) { document_ = std::move(document); }

    // The document's files, the per-file rows as their companions.
    store::file_store files() const;
    store::attachment_owner owner() const;
    store::file_companion per_file_rows() const;

    // How many files are stored.
    int stored_files() const;
    // How many referral lines are stored.
    int stored_lines() const;
    // The files the line with cartable item `inbox` carries: file number
    // to the number of its per-file rows.
    std::map<int, int> carried(qint64 inbox) const;
    // The answer about file `radif` on the line with cartable item `inbox`;
    // empty when the line did not carry it.
    QString answer(qint64 inbox, int radif) const;

private:
    connection& conn_;
    short company_;
    const documents::document_kind& kind_;
    qint64 number_;
    store::loaded_document document_{};
};

} // namespace kavon::secretariat
