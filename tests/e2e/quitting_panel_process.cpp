// The program's start and end around a refresh, as a process of its own:
//
//   quitting_panel_process ORIGIN SERVICE DELAY_MS [--no-wait]
//
// Restores the session from the credential store (SERVICE) as the program starts, signs in
// with the demo password when there is none or it was refused, refreshes it, and closes its
// window DELAY_MS after the new session is in memory; then ends as the program ends
// (--no-wait: without waiting for the store). Prints "restored" or "signed out" first.
#include "await_task.h"
#include "shell/services.h"
#include "shell/startup.h"
#include "shell/store_at_quit.h"
#include "simulator_process.h"
#include "store/secure_key_value_store.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

void say(const char *what)
{
    std::printf("%s\n", what);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: quitting_panel_process ORIGIN SERVICE DELAY_MS [--no-wait]\n");
        return 2;
    }
    const QString origin = QString::fromLocal8Bit(argv[1]);
    const auto delay = std::chrono::milliseconds(QByteArray(argv[3]).toInt());
    const bool wait = !(argc > 4 && QByteArray(argv[4]) == "--no-wait");

    auto store = std::make_shared<SecureKeyValueStore>(QString::fromLocal8Bit(argv[2]));
    std::optional<AuthSession> session = awaitTask(loadSession(*store));
    const AppConfig config{.backendBaseUrl = origin, .authBaseUrl = origin, .authApiKey = SimulatorProcess::defaultAuthKey()};
    Services providers(config, StartValues{.store = store, .settings = {}, .session = std::move(session)});
    SessionController &controller = *providers.sessionProvider();
    // A used refresh token restored from the store is refused: the teacher is signed out.
    const bool restored = controller.signedIn() && awaitTask(controller.refresh()).has_value();
    say(restored ? "restored" : "signed out");
    if (!restored)
        awaitTask(controller.signIn(SimulatorProcess::demoTeacher(), SimulatorProcess::demoPassword()));
    if (!awaitTask(controller.refresh()))
        return 1;

    QWindow window;
    window.resize(320, 200);
    window.show();
    QTimer::singleShot(delay, &window, &QWindow::close);
    const int exitCode = QGuiApplication::exec();
    if (wait)
        finishStoreWrites(providers);
    return exitCode;
}
