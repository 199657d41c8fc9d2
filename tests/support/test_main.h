#pragma once
// The test programs of one folder are one executable (cmake/kavon.cmake):
// each tst_*.cpp registers its test class with one of the macros below at
// its end, and the folder's shared main (test_main.cpp) runs the class its
// first argument names, as CTest calls it:
//   <folder>_tests tst_<name> [QtTest arguments...]
// One class runs per process, so every test still starts from a fresh
// program as with a main of its own.
#include <QTest>

namespace kavon::test {

enum class test_app {
    widgets,    // a QApplication (like QTEST_MAIN)
    guiless,    // a QCoreApplication (like QTEST_GUILESS_MAIN)
    database,   // a QApplication and every folder's usage places
};

// Adds a test class under `name`; `init_main` runs before the application
// object is made (the class's initMain(), when it has one), `run` makes the
// class and runs it. Returns true, for the registering constant.
bool register_test(const char* name, test_app app, void (*init_main)(), int (*run)(int argc, char** argv));

} // namespace kavon::test

// The registering constant has a name of its own in each use, so that the
// classes of a unity batch (several test sources in one compile) register
// side by side.
#define KAVON_TEST_JOIN2_(a, b) a##b
#define KAVON_TEST_JOIN_(a, b) KAVON_TEST_JOIN2_(a, b)
#define KAVON_REGISTER_TEST_(TestClass, app)                                                            \
    namespace {                                                                                         \
    [[maybe_unused]] const bool KAVON_TEST_JOIN_(kavon_test_registered_, __COUNTER__) =                 \
        ::kavon::test::register_test(                                                                   \
            #TestClass, app, [] { QTest::Internal::callInitMain<TestClass>(); },                       \
            [](int argc, char** argv) {                                                                 \
                TestClass tc;                                                                           \
                QTEST_SET_MAIN_SOURCE_PATH                                                              \
                return QTest::qExec(&tc, argc, argv);                                                   \
            });                                                                                         \
    }

// The class runs with a QApplication, as under QTEST_MAIN.
#define KAVON_TEST_MAIN(TestClass) KAVON_REGISTER_TEST_(TestClass, ::kavon::test::test_app::widgets)
// The class runs with a QCoreApplication, as under QTEST_GUILESS_MAIN.
#define KAVON_GUILESS_TEST_MAIN(TestClass) KAVON_REGISTER_TEST_(TestClass, ::kavon::test::test_app::guiless)
// A database test: the class runs once on the engine its CTest entry names
// (KAVON_TEST_ENGINE, test_database.h), with every folder's usage places.
#define KAVON_DB_TEST_MAIN(TestClass) KAVON_REGISTER_TEST_(TestClass, ::kavon::test::test_app::database)
