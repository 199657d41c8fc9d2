/*
 * Provides the one shared notifier, created on first use.
 */
#include "documents/cartable/answered_items.h"

namespace kavon::documents {

answered_items& answered_items::instance()
{
    static answered_items items;
    return items;
}

} // namespace kavon::documents
