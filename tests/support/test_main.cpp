// The main of a folder's test executable: runs the registered test class
// its first argument names (tests/support/test_main.h).
#include "tests/support/test_main.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <map>
#include <string>
#include <vector>

#include "tests/support/usage_places.h"

namespace kavon::test {

namespace {

struct registered_test {
    test_app app;
    void (*init_main)();
    int (*run)(int, char**);
};

std::map<std::string, registered_test>& registry()
{
    static std::map<std::string, registered_test> tests;
    return tests;
}

// Every test program has a temporary folder and a data folder of its own,
// made below the usual temporary folder before anything asks where that is
// and removed when the program ends: programs that run beside it never see
// its files, its work folders (which each program sweeps of ended
// processes') or its settings, nor it theirs.
class private_folders {
public:
    private_folders()
    {
        const QByteArray temp = qgetenv("TMPDIR");
        QByteArray pattern = (temp.isEmpty() ? QByteArray("/tmp") : temp) + "/kavon-test-run-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::perror("private temporary folder");
            std::exit(2);
        }
        path_ = pattern;
        qputenv("TMPDIR", path_);
        qputenv("KAVON_HOME", path_ + "/home");
        const QByteArray runtime = path_ + "/runtime";
        if (::mkdir(runtime.constData(), 0700) == 0)
            qputenv("XDG_RUNTIME_DIR", runtime);
    }
    ~private_folders() { QDir(QFile::decodeName(path_)).removeRecursively(); }
    private_folders(const private_folders&) = delete;
    private_folders& operator=(const private_folders&) = delete;

private:
    QByteArray path_;
};

} // namespace

bool register_test(const char* name, test_app app, void (*init_main)(), int (*run)(int, char**))
{
    if (!registry().emplace(name, registered_test{app, init_main, run}).second) {
        std::fprintf(stderr, "test class %s registered twice\n", name);
        std::abort();
    }
    return true;
}

} // namespace kavon::test

int main(int argc, char** argv)
{
    using namespace kavon::test;
    const auto& tests = registry();
    const auto found = argc > 1 ? tests.find(argv[1]) : tests.end();
    if (found == tests.end()) {
        std::fprintf(stderr, "usage: %s <test class> [QtTest arguments]\ntest classes:\n", argv[0]);
        for (const auto& [name, test] : tests)
            std::fprintf(stderr, "  %s\n", name.c_str());
        return 2;
    }
    // The class's own arguments follow its name; QtTest sees them as if the
    // program were the class's alone.
    std::vector<char*> args{argv[0]};
    args.insert(args.end(), argv + 2, argv + argc);
    args.push_back(nullptr);
    int count = argc - 1;
    char** rest = args.data();

    const private_folders own_folders;
    const registered_test& test = found->second;
    test.init_main();
    if (test.app == test_app::guiless) {
        QCoreApplication app(count, rest);
        app.setAttribute(Qt::AA_Use96Dpi, true);
        return test.run(count, rest);
    }
    QApplication app(count, rest);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    if (test.app == test_app::database)
        register_usage_places();
    return test.run(count, rest);
}
