#pragma once

namespace kavon::desk {

// Adds the secretary desk's screens and print forms to the opener and the
// print registry: the four day-book entry screens, the day-book search
// `monshi_rozaneh_book`, the telephone book `monshi_tel` and the caller-ID
// log `monshi_caller_id`.
void register_desk_forms();

} // namespace kavon::desk
