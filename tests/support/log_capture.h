#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace test {

// Records every log message while it exists (and still passes them on), so a
// test can check the exact lines a component wrote.
class LogCapture
{
public:
    struct Entry
    {
        QtMsgType type;
        QString category;
        QString message;
    };

    LogCapture()
        : m_previousCapture(current())
    {
        current() = this;
        m_previousHandler = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previousHandler);
        current() = m_previousCapture;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QList<Entry> entries() const { return m_entries; }
    QStringList lines() const
    {
        QStringList out;
        for (const Entry &e : m_entries)
            out << e.message;
        return out;
    }
    // Lines that start with `prefix`.
    QStringList linesStartingWith(const QString &prefix) const
    {
        QStringList out;
        for (const Entry &e : m_entries)
            if (e.message.startsWith(prefix))
                out << e.message;
        return out;
    }
    bool anyContains(const QString &text) const
    {
        for (const Entry &e : m_entries)
            if (e.message.contains(text))
                return true;
        return false;
    }
    void clear() { m_entries.clear(); }

private:
    static LogCapture *&current()
    {
        static LogCapture *capture = nullptr;
        return capture;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        LogCapture *capture = current();
        if (!capture)
            return;
        capture->m_entries.append({type, QString::fromUtf8(context.category ? context.category : ""), message});
        if (capture->m_previousHandler)
            capture->m_previousHandler(type, context, message);
    }

    LogCapture *m_previousCapture;
    QtMessageHandler m_previousHandler = nullptr;
    QList<Entry> m_entries;
};

} // namespace test
