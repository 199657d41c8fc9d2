#pragma once
#include <csignal>
#include <sys/resource.h>

namespace kavon::test {

// While it lives, the system refuses every byte this process writes past
// the first `bytes` of a file, as a full disk would (EFBIG), so that a
// failure comes from the real write path of any writer, ours or a
// library's.
class small_files {
public:
    explicit small_files(rlim_t bytes = 64)
    {
        set_ = getrlimit(RLIMIT_FSIZE, &old_) == 0;
        handler_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old_;
        small.rlim_cur = bytes;
        set_ = set_ && setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~small_files()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, handler_);
    }
    small_files(const small_files&) = delete;
    small_files& operator=(const small_files&) = delete;
    // Whether the limit holds.
    bool set() const { return set_; }

private:
    struct rlimit old_ {};
    void (*handler_)(int) = SIG_DFL;
    bool set_ = false;
};

} // namespace kavon::test
