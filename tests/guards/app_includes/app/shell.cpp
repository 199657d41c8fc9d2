// A shell file as the app/ include guard must refuse it (see tests/CMakeLists.txt).
#include "centres/centres_forms.h"
#include "centres/list_report.h"
#include "kit/opener.h"
#include "secretariat/letters_ui/letter_print.h"
#include "admin/session_switch.h"
