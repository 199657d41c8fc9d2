#pragma once
#include <QString>

namespace kavon {

class connection;

// Held while the layout of a year database is built or changed, so that two
// clients never build one database at once.
//
// The dialect takes the lock (dialect::lock_layout). Where the engine has no
// lock that spans transactions, spans_transactions() is false and the
// builder re-checks each change against the catalogue inside the
// transaction that makes it.
class layout_lock {
public:
    explicit layout_lock(connection& conn);
    ~layout_lock();
    layout_lock(const layout_lock&) = delete;
    layout_lock& operator=(const layout_lock&) = delete;

    bool spans_transactions() const { return held_; }

private:
    connection& conn_;
    bool held_ = false;
};

} // namespace kavon
