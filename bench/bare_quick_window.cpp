// The reference of tv_home_first_frame.sh: a bare Qt Quick window, set up as
// the program's engine sets up its window (OpenGL, shared contexts, the
// same size, mapped transparent and shown), showing the program's splash
// as the program's first view does (the background colour, then the same
// picture from the same resource path, decoded off the main thread and
// shown once ready), from process start to the end of its first frame and
// to the end of the first frame with the picture (frameSwapped, as the
// program notes its own), then it quits.
//   bare_quick_window [WIDTH HEIGHT]
// With ZUVEX_BARE_SNAPSHOT=FILE.png set, it saves what it drew there first.
// Prints "ZUVEX_PERF: premiere_frame_ms=N" and "ZUVEX_PERF: image_lancement_ms=N".
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <atomic>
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

// The program's splash stand-in, its picture chosen as the program chooses
// it.
QByteArray splashQml(int width, int height)
{
    const QByteArray picture = height > width ? "splash.png" : "splash_tv.jpg";
    return "import QtQuick\n"
           "Rectangle {\n"
           "    id: root\n"
           "    color: \"#0a1628\"\n"
           "    property url shown\n"
           "    Image {\n"
           "        anchors.fill: parent\n"
           "        source: root.shown\n"
           "        fillMode: Image.PreserveAspectCrop\n"
           "        smooth: true\n"
           "        mipmap: false\n"
           "    }\n"
           "    Image {\n"
           "        visible: false\n"
           "        source: \"qrc:/Zuvex/assets/splash/"
           + picture
           + "\"\n"
             "        asynchronous: true\n"
             "        onStatusChanged: {\n"
             "            if (status === Image.Ready)\n"
             "                root.shown = source\n"
             "        }\n"
             "    }\n"
             "}\n";
}

void printMark(const char *name)
{
    std::printf("ZUVEX_PERF: %s=%lld\n", name, msSinceProcessStart());
    std::fflush(stdout);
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
    component.setData(splashQml(width, height), QUrl());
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
    // The first frame swapped, then the first one synchronised with the
    // picture set (read while the scene graph holds the main thread).
    std::atomic<bool> firstNoted = false, pictureSynced = false, pictureNoted = false;
    QQuickItem *splash = content.get();
    QObject::connect(
        &window, &QQuickWindow::beforeSynchronizing, &window,
        [&pictureSynced, splash] {
            if (!splash->property("shown").toUrl().isEmpty())
                pictureSynced = true;
        },
        Qt::DirectConnection);
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [&] {
            if (!firstNoted.exchange(true))
                printMark("premiere_frame_ms");
            if (!pictureSynced || pictureNoted.exchange(true))
                return;
            printMark("image_lancement_ms");
            QMetaObject::invokeMethod(
                &app,
                [&window] {
                    // To look at what it drew: ZUVEX_BARE_SNAPSHOT=file.png.
                    const QString snapshot = qEnvironmentVariable("ZUVEX_BARE_SNAPSHOT");
                    if (!snapshot.isEmpty())
                        window.grabWindow().save(snapshot);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    window.show();
    return app.exec();
}
