/*
 * Turns a list of texts into ICU sort keys once, so that sorting them in Persian order needs plain
 * byte comparisons instead of a collator call per pair. The constructor splits the list over up to
 * four threads, each filling its own block, then gathers pointers to the keys in list order for
 * compare.
 */
#include "services/data/persian_order.h"

#include <algorithm>
#include <cstring>
#include <thread>
#include <unicode/ucol.h>

#include "database/db_error.h"

namespace kavon {

namespace {

// The collator behind the `persian` collation of SQLite connections (Qt's
// collator for fa_IR with its defaults): normalisation on, the locale's
// default strength, no numeric ordering, punctuation not ignored.
UCollator* open_persian()
{
    // ICU needs the status to start at zero. The caller owns the collator and must close it.
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open("fa_IR", &status);
    if (U_FAILURE(status) || !collator)
        throw db_error(-4, QStringLiteral("collation"), QStringLiteral("the Persian collation is not available"));
    ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(collator, UCOL_STRENGTH, UCOL_DEFAULT_STRENGTH, &status);
    ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    return collator;
}

} // namespace

// From 20000 texts on, `text` may be called from several threads at once, so it must allow that.
persian_keys::persian_keys(size_t count, const std::function<const QString&(size_t)>& text)
{
    // hardware_concurrency may return 0 when unknown; the clamp turns that into one thread.
    const size_t threads = count < 20000 ? 1 : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
    blocks_.resize(threads);
    std::vector<std::vector<size_t>> offsets(threads);
    const auto work = [&](size_t part) {
        UCollator* collator = open_persian();
        // Neighbouring parts share a boundary, so no text is missed or repeated: 20001 texts in 4
        // parts split at 5000, 10000 and 15000.
        const size_t begin = count * part / threads;
        const size_t end = count * (part + 1) / threads;
        std::vector<char>& block = blocks_[part];
        std::vector<size_t>& at = offsets[part];
        at.reserve(end - begin);
        block.resize((end - begin) * 48 + 64);
        size_t used = 0;
        for (size_t i = begin; i < end; ++i) {
            const QString& s = text(i);
            const auto* chars = reinterpret_cast<const UChar*>(s.utf16());
            int32_t room = int32_t(std::min<size_t>(block.size() - used, INT32_MAX));
            int32_t size = ucol_getSortKey(collator, chars, int32_t(s.size()), reinterpret_cast<uint8_t*>(block.data() + used), room);
            // ICU returns the full size needed even when the key did not fit, so the block grows
            // and the key is made again.
            if (size > room) {
                block.resize(std::max(block.size() * 2, used + size_t(size)));
                size = ucol_getSortKey(collator, chars, int32_t(s.size()), reinterpret_cast<uint8_t*>(block.data() + used),
                                       int32_t(block.size() - used));
            }
            // Offsets are kept because a later resize may move the block.
            at.push_back(used);
            used += size_t(size);   // the key ends in its zero byte
        }
        ucol_close(collator);
    };
    std::vector<std::thread> running;
    for (size_t part = 1; part < threads; ++part)
        running.emplace_back(work, part);
    work(0);
    for (std::thread& t : running)
        t.join();
    // Pointers are taken after the joins, when the blocks have stopped growing.
    keys_.reserve(count);
    for (size_t part = 0; part < threads; ++part)
        for (size_t offset : offsets[part])
            keys_.push_back(blocks_[part].data() + offset);
}

int persian_keys::compare(size_t a, size_t b) const
{
    // Sort keys hold no zero byte before their end, so strcmp sees them whole. The indexes are not
    // checked.
    return std::strcmp(keys_[a], keys_[b]);
}

} // namespace kavon
