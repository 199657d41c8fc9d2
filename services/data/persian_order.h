#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace kavon {

// Sort keys of names in Persian order: the order of the database's
// `persian` collation (same locale and settings), taken once per name into
// one block of memory, so sorting a long list compares bytes and allocates
// nothing per name. Keys are taken on a few threads for long lists.
class persian_keys {
public:
    // The key of each of `count` texts; `text(i)` gives the i-th.
    persian_keys(size_t count, const std::function<const QString&(size_t)>& text);
    // <0, 0, >0 as the texts compare in Persian order.
    int compare(size_t a, size_t b) const;
    // The i-th key: bytes ending in a zero byte, ordered as strcmp orders
    // them.
    const char* key(size_t i) const { return keys_[i]; }
    size_t size() const { return keys_.size(); }

private:
    std::vector<std::vector<char>> blocks_;
    std::vector<const char*> keys_;
};

} // namespace kavon
