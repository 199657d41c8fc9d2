#pragma once
// The parts of an office file (a .docx is a zip archive) read, rewritten
// and written in memory through libzip. Every entry read is checked against
// its CRC-32 and size; an entry larger than a letter body can be is refused
// rather than unpacked into memory.
#include <QByteArray>
#include <ctime>
#include <functional>
#include <optional>
#include <vector>

namespace kavon::kit::zip {

// One entry as the archive holds it: its name, how and when it was packed,
// and its bytes as packed.
struct stored_entry {
    QByteArray name;
    int method = 0;   // 0 stored, 8 deflated
    quint32 crc = 0;
    quint64 size = 0;
    quint64 compressed_size = 0;
    std::time_t modified = 0;
    QByteArray packed;
};

// The entries in the order of the archive's directory, with its comment.
struct listing {
    std::vector<stored_entry> entries;
    QByteArray comment;
};

// Nothing when the bytes are not a zip that can be read.
std::optional<listing> list(const QByteArray& zip);

// The contents of the entry of that exact name, unpacked and checked;
// nothing when the bytes are no zip, the entry is not there, or it is
// damaged or locked.
std::optional<QByteArray> contents(const QByteArray& zip, const QByteArray& name);

// A new archive of `entries` in their order, deflated or stored, dated
// 1 January 1980 (the earliest date a zip holds).
struct new_entry {
    QByteArray name;
    QByteArray data;
    bool deflated = true;
};
std::optional<QByteArray> build(const std::vector<new_entry>& entries, const QByteArray& comment = {});

// The archive with some entries' contents changed: `change` sees each
// entry's name and contents and gives the new contents, or nothing to keep
// it. A changed entry keeps its name, date, comment and attributes; every
// other entry is written back as it was packed, in its place. Nothing when
// any entry cannot be read whole; the bytes themselves when nothing
// changed.
using part_change = std::function<std::optional<QByteArray>(const QByteArray& name, const QByteArray& data)>;
std::optional<QByteArray> rewrite(const QByteArray& zip, const part_change& change);

} // namespace kavon::kit::zip
