#pragma once

#include "core/errors.h"
#include "models/account.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QCoroTask>

// The maker's service refused or garbled the account-list request.
class AccountsApiException : public AppException
{
public:
    AccountsApiException(QString code, QString message)
        : AppException(std::move(message))
        , m_code(std::move(code))
    {
    }
    QString code() const { return m_code; }
    QString typeName() const override { return QStringLiteral("AccountsApiException"); }

private:
    QString m_code;
};

// The server account list of the signed-in cloud user.
class AccountsApi
{
public:
    // Fails with the sign-in's error before any request when nobody is
    // signed in (always, in this build); with AccountsApiException, a
    // time-out or a network error otherwise. Accounts with an id below 1 are
    // left out.
    static QCoro::Task<QList<Account>> list();
    // POST to accounts-list.php; the answer object when "success" is true,
    // else AccountsApiException (whatever the HTTP status).
    static QCoro::Task<QJsonObject> _post(QJsonObject body);
};
