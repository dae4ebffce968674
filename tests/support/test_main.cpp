#include "test_main.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace qb::test {
namespace {

std::map<std::string, TestRun> &tests()
{
    static std::map<std::string, TestRun> byName;
    return byName;
}

std::string nameOf(const char *sourceFile)
{
    std::string name = sourceFile;
    if (const auto slash = name.find_last_of("/\\"); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (const auto dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    return name;
}

} // namespace

bool addTest(const char *sourceFile, TestRun run)
{
    const std::string name = nameOf(sourceFile);
    if (!tests().emplace(name, run).second) {
        std::fprintf(stderr, "two tests are named %s\n", name.c_str());
        std::abort();
    }
    return true;
}

} // namespace qb::test

// Runs the test argv[1] names, as if it were the program; lists the tests without one.
int main(int argc, char *argv[])
{
    const auto &tests = qb::test::tests();
    const auto test = argc > 1 ? tests.find(argv[1]) : tests.end();
    if (test == tests.end()) {
        std::fprintf(stderr, "usage: %s <test> [QtTest options]\ntests:\n", argv[0]);
        for (const auto &entry : tests)
            std::fprintf(stderr, "  %s\n", entry.first.c_str());
        return 2;
    }
    // The test is the program: its name is the application's (settings and data paths stay
    // apart from the other tests of the executable, as when each was a program of its own).
    std::vector<char *> args(argv + 1, argv + argc);
    args.push_back(nullptr);
    return test->second(argc - 1, args.data());
}
