#pragma once
// A subsystem header that declares a print, for the app/ include guard's own test.
struct report_context;
