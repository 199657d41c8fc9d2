#pragma once
// The opener lives in the screen kit; this name stays for the shell's code.
#include "kit/opener.h"
