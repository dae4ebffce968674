#include "layout_scenes.h"
#include "shell/app_routes.h"
#include "test_main.h"

#include <QSet>

using LayoutScenes::Cell;
using LayoutScenes::Program;

namespace {

struct Stop {
    QString location;
    QVariant value;
    bool signedIn = true;
};

// Where each page of the route table is opened from, with the value its caller gives.
QHash<QString, Stop> stops()
{
    return {
        {QStringLiteral("LoginScreen"), {Routes::login(), {}, false}},
         {QStringLiteral("HomeScreen"), {Routes::home(), {}, true}},
          {QStringLiteral("BatchPickerScreen"), {Routes::start(QStringLiteral("t-1")), {}, true}},
           {QStringLiteral("RunScreen"),
               {Routes::run(QStringLiteral("run-1")),
                            QVariant::fromValue(RunArgs{QStringLiteral("run-1"), QStringLiteral("Kinematics"), 6, 40}), true}},
               {QStringLiteral("ResultScreen"), {Routes::result(QStringLiteral("s-1")), {}, true}},
                {QStringLiteral("PastResultsShowScreen"), {Routes::show(QStringLiteral("s-1")), {}, true}},
               };
}

} // namespace

// Every page of the route table is opened and left, after it loaded and while it still loads,
// and the program is closed on it: none of it may log a QML error (the harness fails on one).
class TestRouteWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyRouteHasAStop()
    {
        QSet<QString> names;
        for (const Route &route : AppRoutes::table().routes())
            names.insert(route.name);
        const auto known = stops().keys();
        QCOMPARE(names, QSet<QString>(known.cbegin(), known.cend()));
    }

    void everyPageLeavesQuietly_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("stayMs");
        for (const Route &route : AppRoutes::table().routes()) {
            QTest::addRow("%s, loaded", qPrintable(route.name)) << route.name << 1500;
            QTest::addRow("%s, still loading", qPrintable(route.name)) << route.name << 0;
        }
    }
    void everyPageLeavesQuietly()
    {
        QFETCH(QString, page);
        QFETCH(int, stayMs);
        const Stop stop = stops().value(page);
        {
            Program program(Cell{.size = {1440, 900}}, stop.signedIn);
            QVERIFY(program.harness.show());
            Router *router = program.harness.providers.routerProvider();
            router->push(stop.location, stop.value);
            QTRY_COMPARE(router->current().name, page);
            QTest::qWait(stayMs);
            router->go(stop.signedIn ? Routes::home() : Routes::login());
            // Past the run screen's fades and the pages' own transitions.
            QTest::qWait(800);
            router->push(stop.location, stop.value);
            QTRY_COMPARE(router->current().name, page);
            QTest::qWait(stayMs);
        } // the program closes on the page
        QTest::qWait(50);
    }
};

QB_TEST_MAIN(TestRouteWalk)
#include "test_route_walk.moc"
