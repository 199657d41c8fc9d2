#pragma once
#include <QImage>
#include <QString>
#include <memory>
#include <optional>

namespace kavon {

// A source of scanned pages. The system's scanner goes through SANE's own
// command-line front end when it is installed: in colour when the device
// offers it, as a process the window keeps running beside, under a
// progress notice with a cancel button. Tests and demonstrations put a
// scanner of their own in its place.
class scanner {
public:
    virtual ~scanner() = default;
    virtual bool available() const = 0;
    // One scanned page; nullopt when the scan failed or was cancelled.
    virtual std::optional<QImage> scan() = 0;
    // The last scan was cancelled by the user (nothing to tell him then).
    virtual bool cancelled() const { return false; }
};

// The texts of the scan in progress.
namespace scan_texts {
inline const QString in_progress = QStringLiteral(" در حال اسكن تصوير ... لطفا صبر نماييد ");
inline const QString cancel = QStringLiteral("انصراف");
} // namespace scan_texts

// The scanner screens use: the one set by set_scanner, else the system's.
scanner& current_scanner();
void set_scanner(std::shared_ptr<scanner> s);

// A scanner that hands out generated pages (numbered, so each differs).
class fake_scanner : public scanner {
public:
    explicit fake_scanner(bool available = true) : available_(available) {}
    bool available() const override { return available_; }
    std::optional<QImage> scan() override;
    int scans() const { return count_; }

private:
    bool available_;
    int count_ = 0;
};

// The stored form of a page: an uncompressed bitmap of an 8-bit palette.
QByteArray page_bytes(const QImage& image);

} // namespace kavon
