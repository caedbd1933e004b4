#pragma once

// Locks and unlocks the default collection of the test's own secret service
// (gnome-keyring, started by with_keyring.sh with the password "test"), as
// the user's session does when it locks the screen and when it unlocks it.
// For the tests that link the data layer or above, which brings Qt D-Bus.

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QString>

namespace test {

inline QDBusMessage secretServiceCall(const QString &interface, const QString &method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"),
                                          QStringLiteral("/org/freedesktop/secrets"), interface, method);
}

inline bool lockKeyring()
{
    QDBusMessage lock = secretServiceCall(QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Lock"));
    QDBusArgument paths;
    paths.beginArray(qMetaTypeId<QDBusObjectPath>());
    paths << QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/aliases/default"));
    paths.endArray();
    lock << QVariant::fromValue(paths);
    return QDBusConnection::sessionBus().call(lock).type() == QDBusMessage::ReplyMessage;
}

// Without a prompt: gnome-keyring's own call for the unlock password, over a
// session in clear (the bus is the test's own).
inline bool unlockKeyring()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage open =
        secretServiceCall(QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("OpenSession"));
    open << QStringLiteral("plain") << QVariant::fromValue(QDBusVariant(QString()));
    const QDBusMessage opened = bus.call(open);
    if (opened.type() != QDBusMessage::ReplyMessage || opened.arguments().size() != 2)
        return false;
    const QDBusObjectPath session = opened.arguments().at(1).value<QDBusObjectPath>();
    QDBusMessage unlock = secretServiceCall(QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"),
                                            QStringLiteral("UnlockWithMasterPassword"));
    QDBusArgument secret;
    secret.beginStructure();
    secret << session << QByteArray() << QByteArray("test") << QStringLiteral("text/plain");
    secret.endStructure();
    unlock << QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/collection/login")))
           << QVariant::fromValue(secret);
    return bus.call(unlock).type() == QDBusMessage::ReplyMessage;
}

} // namespace test
