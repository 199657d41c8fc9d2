#pragma once
// A small zip reader and writer for the office files the desktop editor
// writes: one disk, stored and deflated entries, CRC-32 checked. Archives
// that need 64-bit sizes, are split, or hold encrypted entries are refused
// rather than half read.
#include <QByteArray>
#include <optional>
#include <vector>

namespace kavon::kit::zip {

// One entry as it stands in the archive. `local` is its local header, name,
// extra field, data and trailing descriptor; `central` is its central
// directory record. Both are kept so an entry can be written again byte for
// byte.
struct entry {
    QByteArray name;
    quint16 method = 0; // 0 stored, 8 deflated
    quint16 flags = 0;
    quint32 crc = 0;
    quint32 compressed_size = 0;
    quint32 size = 0;
    qsizetype data_start = 0; // where the data starts within `local`
    QByteArray local;
    QByteArray central;
};

// The entries of an archive in the order of its central directory, with its
// comment. Nothing when the bytes are not a zip this reader takes.
struct archive {
    std::vector<entry> entries;
    QByteArray comment;

    static std::optional<archive> read(const QByteArray& bytes);
    // The first entry of that exact name, or null.
    const entry* find(const QByteArray& name) const;
};

// An entry's contents, inflated and checked against its CRC-32 and size.
// Nothing when the data is damaged.
std::optional<QByteArray> contents(const entry& e);

// Writes an archive entry by entry, in the order they are given.
class writer {
public:
    // Writes `e` as it was read, byte for byte; only where it stands moves.
    void copy(const entry& e);
    // Writes `e` with new contents, deflated, keeping its name, time, comment
    // and attributes.
    void replace(const entry& e, const QByteArray& contents);
    // Writes a new entry of that name, deflated or stored, dated
    // 1 January 1980 (the earliest date a zip holds).
    void add(const QByteArray& name, const QByteArray& contents, bool deflated = true);
    // The finished archive; nothing when it grew past what 32-bit offsets hold.
    std::optional<QByteArray> finish(const QByteArray& comment = {});

private:
    struct stamp {
        quint16 flags = 0;
        quint16 time = 0;
        quint16 date = 0x21;
        quint16 made_by = 20;
        quint16 internal = 0;
        quint32 external = 0;
        QByteArray comment;
    };
    void write(const QByteArray& name, const QByteArray& contents, bool deflated, const stamp& s);

    QByteArray out_;
    QByteArray central_;
    int count_ = 0;
    bool too_big_ = false;
};

} // namespace kavon::kit::zip
