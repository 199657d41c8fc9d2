#pragma once
// A shared library loaded on its first use rather than at the program's
// start, so that a station that never needs it never maps it (nor the
// libraries it brings). `KAVON_LATE_CALLS` declares the calls a caller
// uses as a table filled on the first call to its loader; each call is then
// written `<namespace>::<name>(...)`, as the library's own function.
#include <QString>
#include <utility>

namespace kavon {

// The library `file` (for example "libpq.so.5"), loaded once and kept; its
// symbol `name`, or null with `missing` saying why.
void* late_symbol(const char* file, const char* name, QString& missing);

} // namespace kavon

// In a namespace of the caller's: the table `calls`, its loader `library()`
// (throws db_error naming what is missing), `missing()` (why the library
// cannot be used, empty when it can: for a caller that reports it rather
// than throws) and a forwarding function of the same name for each call of
// `LIST` (an X-macro list of the names).
#define KAVON_LATE_FIELD(name) decltype(&::name) name = nullptr;
#define KAVON_LATE_WRAP(name)                                                                                          \
    template <typename... Args>                                                                                        \
    inline auto name(Args&&... args)                                                                                   \
    {                                                                                                                  \
        return library().name(std::forward<Args>(args)...);                                                            \
    }
#define KAVON_LATE_CALLS(LIST)                                                                                         \
    struct calls {                                                                                                     \
        LIST(KAVON_LATE_FIELD)                                                                                         \
    };                                                                                                                 \
    const calls& load_calls();                                                                                         \
    /* Loaded once, then one test of a flag a call: a call made per row or */                                          \
    /* per scan line costs no more than the library's own. A library that */                                          \
    /* cannot be used is asked for again, and refuses again, each call. */                                            \
    inline const calls& library()                                                                                      \
    {                                                                                                                  \
        static const calls& loaded = load_calls();                                                                     \
        return loaded;                                                                                                 \
    }                                                                                                                  \
    QString missing();                                                                                                 \
    LIST(KAVON_LATE_WRAP)

// The loader's body, in the caller's source: `FILE` the library's file name.
#define KAVON_LATE_LOAD(name) loaded.name = reinterpret_cast<decltype(&::name)>(::kavon::late_symbol(file, #name, missing));
#define KAVON_LATE_LIBRARY(LIST, FILE)                                                                                 \
    const calls& load_calls()                                                                                          \
    {                                                                                                                  \
        static const char* const file = FILE;                                                                          \
        static calls loaded;                                                                                           \
        static QString missing;                                                                                        \
        static std::once_flag once;                                                                                    \
        std::call_once(once, [] { LIST(KAVON_LATE_LOAD) });                                                            \
        if (!missing.isEmpty())                                                                                        \
            throw ::kavon::db_error(-1, QString::fromLatin1(file),                                                     \
                                    QStringLiteral("the library cannot be used: ") + missing);                         \
        return loaded;                                                                                                 \
    }                                                                                                                  \
    QString missing()                                                                                                  \
    {                                                                                                                  \
        try {                                                                                                          \
            library();                                                                                                 \
            return {};                                                                                                 \
        } catch (const ::kavon::db_error& e) {                                                                         \
            return e.description();                                                                                    \
        }                                                                                                              \
    }
