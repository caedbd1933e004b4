#pragma once

#include <QString>
#include <exception>

// The error values of the module. Service boundaries catch them, log one
// line ending with the type name in parentheses, and return a neutral result;
// screens turn them into a message. Messages never carry a URL with
// credentials.
class AppException : public std::exception
{
public:
    explicit AppException(QString message = {})
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    {
    }

    QString message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }
    // The class name, as log lines show it: "(TimeoutException)".
    virtual QString typeName() const { return QStringLiteral("AppException"); }
    // Network and time-out failures are shown to users as one "network error".
    virtual bool isNetwork() const { return false; }

private:
    QString m_message;
    QByteArray m_utf8;
};

#define ZUVEX_EXCEPTION(Name, Base, Network)                                                                           \
    class Name : public Base                                                                                           \
    {                                                                                                                  \
    public:                                                                                                            \
        using Base::Base;                                                                                              \
        QString typeName() const override { return QStringLiteral(#Name); }                                            \
        bool isNetwork() const override { return Network; }                                                            \
    };

// Connection refused or reset, name resolution, TLS handshake, aborted transfers.
ZUVEX_EXCEPTION(NetworkException, AppException, true)
// The whole exchange took longer than its time-out.
ZUVEX_EXCEPTION(TimeoutException, AppException, true)
// Text that cannot be parsed (an address, a number, a JSON document).
ZUVEX_EXCEPTION(FormatException, AppException, false)
// A value of the wrong shape (a JSON array where an object is expected, a
// preference read under another type).
ZUVEX_EXCEPTION(TypeException, AppException, false)
// Local storage failures (preference file, databases).
ZUVEX_EXCEPTION(StorageException, AppException, false)

#undef ZUVEX_EXCEPTION

// What log lines show of a failure: an AppException's message, any other
// exception's what(). Messages never carry a URL with credentials; a text
// shown to the user goes through messageErreur instead.
inline QString errorText(const std::exception &error)
{
    if (const auto *app = dynamic_cast<const AppException *>(&error))
        return app->message();
    return QString::fromUtf8(error.what());
}

// The failure's type name as log lines show it ("TimeoutException"), or
// "Exception" for an exception that is no AppException.
inline QString errorTypeName(const std::exception &error)
{
    if (const auto *app = dynamic_cast<const AppException *>(&error))
        return app->typeName();
    return QStringLiteral("Exception");
}
