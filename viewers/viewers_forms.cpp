#include "viewers/viewers_forms.h"

#include "viewers/frame/viewer_window.h"
#include "viewers/ledger/voucher_viewer.h"

namespace kavon::viewers {

void register_viewer_forms()
{
    add_viewer(ledger::voucher_viewer());
}

} // namespace kavon::viewers
