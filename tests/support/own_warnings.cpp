#include "own_warnings.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QThread>
#include <QtTest/qtestcase.h>

#include <cstring>

namespace test {
namespace {

QtMessageHandler g_previous = nullptr;
QList<QRegularExpression> g_allowed;

QList<QRegularExpression> readAllowList(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("allowed warnings: %s cannot be read", qPrintable(path));
    QList<QRegularExpression> patterns;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        QRegularExpression pattern(line);
        if (!pattern.isValid())
            qFatal("allowed warnings: bad pattern %s", qPrintable(line));
        patterns << pattern;
    }
    return patterns;
}

bool startsWith(const char *text, const char *prefix)
{
    return text && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Our views and tests (their own warnings, or Qt's about a place in them)
// and the developer log. The subsystems' categories ("zuvex.*") are not
// among them: they log failures that the program handles and goes on from
// (a peer that cannot be reached, no cloud sign-in in this build), which
// the view tests bring about on purpose or by the way.
bool isOwn(const QMessageLogContext &context, const QString &message)
{
    if (startsWith(context.category, "ZUVEX"))
        return true;
    if (startsWith(context.file, "qrc:/Zuvex/") || (context.file && std::strstr(context.file, "/tests/qml/")))
        return true;
    // Qt names no file for a component that failed to build, but in this
    // program every component is one of our views or tests.
    return message.contains(QLatin1String("qrc:/Zuvex/")) || message.contains(QLatin1String("/tests/qml/"))
        || message.startsWith(QLatin1String("QQmlComponent: Component is not ready"));
}

bool isAllowed(const QString &message)
{
    for (const QRegularExpression &pattern : std::as_const(g_allowed))
        if (pattern.match(message).hasMatch())
            return true;
    return false;
}

void failOnOwn(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    g_previous(type, context, message);
    if ((type != QtWarningMsg && type != QtCriticalMsg) || !isOwn(context, message) || isAllowed(message))
        return;
    const QByteArray text = "a warning of our own: " + message.toUtf8();
    const QByteArray file = context.file ? QByteArray(context.file) : QByteArray();
    const int line = context.line;
    auto fail = [text, file, line] { QTest::qFail(text.constData(), file.constData(), line); };
    // The test's result belongs to the interface thread; a worker's warning
    // fails the test that runs when it gets there.
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        fail();
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), fail, Qt::QueuedConnection);
}

QtMessageHandler currentHandler()
{
    const QtMessageHandler current = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(current);
    return current;
}

// The test library puts its handler in place when the first test case
// starts, and passes nothing on to the one it replaced: ours goes over it
// at the first event after that.
class OverTestLog : public QObject
{
public:
    OverTestLog()
        : m_before(currentHandler())
    {
    }

    bool eventFilter(QObject *, QEvent *) override
    {
        if (!g_previous && currentHandler() != m_before) {
            g_previous = qInstallMessageHandler(failOnOwn);
            deleteLater();
        }
        return false;
    }

private:
    QtMessageHandler m_before;
};

} // namespace

void failOnOwnWarnings(const QString &allowListPath)
{
    static bool watching = false;
    if (watching)
        return;
    watching = true;
    g_allowed = readAllowList(allowListPath);
    QCoreApplication::instance()->installEventFilter(new OverTestLog);
}

} // namespace test
