#pragma once
// The tests of one folder that link the same libraries share one executable; its first argument
// names the test to run, the rest go to QtTest. A test file ends with QB_TEST_MAIN(TestClass)
// (or QB_TEST_GUILESS_MAIN) where it would end with QTEST_MAIN: the test takes its name from
// its file (test_router.cpp runs as test_router) and gets the application QTEST_MAIN gives it.
#include <QCoreApplication>
#include <QtTest/QTest>
#ifdef QT_GUI_LIB
#include <QGuiApplication>
#endif

namespace qb::test {

using TestRun = int (*)(int argc, char *argv[]);

// Files the test under its file's name; a second file of the same name is refused at start.
bool addTest(const char *sourceFile, TestRun run);

template<typename App, typename TestObject>
int runTest(int argc, char *argv[])
{
    QTest::Internal::callInitMain<TestObject>();
    App app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestObject test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace qb::test

#define QB_TEST_WITH_APP(App, TestObject)                                                                                        \
    namespace {                                                                                                                  \
    [[maybe_unused]] const bool qbTestAdded##TestObject = qb::test::addTest(__FILE__, [](int argc, char *argv[]) {               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                               \
        return qb::test::runTest<App, TestObject>(argc, argv);                                                                   \
    });                                                                                                                          \
    }

#ifdef QT_GUI_LIB
#define QB_TEST_MAIN(TestObject) QB_TEST_WITH_APP(QGuiApplication, TestObject)
#else
#define QB_TEST_MAIN(TestObject) QB_TEST_WITH_APP(QCoreApplication, TestObject)
#endif
#define QB_TEST_GUILESS_MAIN(TestObject) QB_TEST_WITH_APP(QCoreApplication, TestObject)
