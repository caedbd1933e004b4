#pragma once

#include <zuvex/module_host.h>

#include <QCborValue>
#include <QString>
#include <coroutine>
#include <qcorotask.h>

// The module's road to a native plug-in: a named channel whose calls are
// answered asynchronously on the interface thread.
class MethodChannel
{
public:
    explicit MethodChannel(QString name);

    QString name() const { return m_name; }
    QCoro::Task<zuvex::ChannelResult> invoke(QString method, QCborValue args = QCborValue());
    void setEventHandler(std::function<void(const QString &method, const QCborValue &args)> handler);

    // Set once by the entry point; tests may install their own host.
    static void setHost(zuvex::ModuleHost *host);
    static zuvex::ModuleHost *host();

private:
    QString m_name;
};
