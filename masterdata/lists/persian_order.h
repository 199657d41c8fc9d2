#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace kavon::masterdata {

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

private:
    std::vector<std::vector<char>> blocks_;
    std::vector<const char*> keys_;
};

} // namespace kavon::masterdata
