/*
 * Opens shared libraries on demand and looks up symbols in them, keeping one handle per file name
 * for the whole process.
 */
#include "database/late_library.h"

#include <dlfcn.h>
#include <map>
#include <mutex>
#include <string>

namespace kavon {

void* late_symbol(const char* file, const char* name, QString& missing)
{
    static std::mutex guard;
    static std::map<std::string, void*> opened;
    void* lib = nullptr;
    {
        // The lock covers the `dlopen` as well as the lookup, so two threads asking for one file
        // load it once.
        const std::lock_guard<std::mutex> held(guard);
        auto at = opened.find(file);
        if (at == opened.end())
            at = opened.emplace(file, ::dlopen(file, RTLD_NOW | RTLD_GLOBAL)).first;
        lib = at->second;
    }
    if (!lib) {
        if (missing.isEmpty())
            missing = QString::fromLocal8Bit(::dlerror());
        return nullptr;
    }
    void* symbol = ::dlsym(lib, name);
    if (!symbol && missing.isEmpty())
        missing = QString::fromLatin1(name);
    return symbol;
}

} // namespace kavon
