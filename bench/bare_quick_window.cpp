// The reference of tv_home_first_frame.sh: a bare Qt Quick window, set up as
// the program's engine sets up its window (OpenGL, shared contexts, the
// same size, mapped transparent and shown), with one QML rectangle for its
// content, from process start to the end of its first frame (the first
// frameSwapped, as the program notes its own), then it quits.
//   bare_quick_window [WIDTH HEIGHT]
// Prints "ZUVEX_PERF: premiere_frame_ms=N".
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <unistd.h>

namespace {

// Field 22 of /proc/self/stat: the process's start in clock ticks after boot.
long long msSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() <= 19)
        return -1;
    const long long startTicks = fields.at(19).toLongLong();
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000 - startTicks * 1000 / sysconf(_SC_CLK_TCK);
}

} // namespace

int main(int argc, char **argv)
{
    const int width = argc > 2 ? std::atoi(argv[1]) : 1280;
    const int height = argc > 2 ? std::atoi(argv[2]) : 720;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);

    QQuickWindow window;
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nRectangle { color: \"black\" }\n", QUrl());
    std::unique_ptr<QQuickItem> content(qobject_cast<QQuickItem *>(component.create()));
    if (!content) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    content->setParentItem(window.contentItem());
    content->setSize(QSizeF(width, height));
    window.setTitle(QStringLiteral("bare window"));
    window.resize(width, height);
    window.setOpacity(0.0);
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &app,
        [] {
            std::printf("ZUVEX_PERF: premiere_frame_ms=%lld\n", msSinceProcessStart());
            std::fflush(stdout);
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
    window.show();
    return app.exec();
}
