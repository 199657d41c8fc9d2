#pragma once
// The data root and installation settings live with the data layer, which
// needs them to find the embedded year databases.
#include "database/data_root.h"
