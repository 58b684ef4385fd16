// The web engine's floor: the least a program with our window's shape can do. One window, a
// static page in it and a second view laid over part of it on a persistent profile of its own,
// loading the console's sign-in. Both views are made and load at once, before the event loop.
// With --minimized the window is never shown, as our program's is when started so.

#include <QApplication>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWidget>

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 800;
constexpr int kSidebarWidth = 240;

const char kPage[] = R"(<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Floor</title><style>
body { margin: 0; font: 14px sans-serif; display: flex; height: 100vh; }
nav { width: 240px; background: #eef0f3; padding: 16px; box-sizing: border-box; }
main { padding: 24px; }
</style></head><body>
<nav><p>Home</p><p>Recording</p><p>Console</p><p>Settings</p></nav>
<main><h1>This computer</h1><p>The engine's floor: a static page and the console beside it.</p></main>
</body></html>)";

// A profile kept on disk, as both of our program's profiles are.
QWebEngineProfile* persistent_profile(const QString& name, QObject* parent) {
    auto* profile = new QWebEngineProfile(name, parent);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
    return profile;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("harlune-floor"));
    const bool minimized = QApplication::arguments().contains(QStringLiteral("--minimized"));

    // Made on the application so that they outlive the window's views.
    auto* page_profile = persistent_profile(QStringLiteral("main"), &app);
    auto* console_profile = persistent_profile(QStringLiteral("console"), &app);

    QWidget window;
    window.resize(kWidth, kHeight);

    auto* page = new QWebEngineView(page_profile, &window);
    page->setGeometry(0, 0, kWidth, kHeight);
    page->setHtml(QString::fromUtf8(kPage), QUrl(QStringLiteral("https://floor.invalid/")));

    auto* pane = new QWebEngineView(console_profile, &window);
    pane->setGeometry(kSidebarWidth, 0, kWidth - kSidebarWidth, kHeight);
    pane->setUrl(QUrl(QStringLiteral(HARLUNE_FLOOR_SIGN_IN)));

    if (!minimized) {
        window.show();
    }
    return QApplication::exec();
}
