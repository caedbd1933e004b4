#pragma once

#include "models/iptv_models.h"

#include <QString>
#include <QCoroTask>
#include <memory>
#include <optional>

class Preferences;

// Where the login record's text is kept protected. Calls may take long (a
// secret service that does not answer) and throw AppException on failure.
class SecureStorage
{
public:
    virtual ~SecureStorage() = default;

    // Absent when nothing is stored.
    virtual QCoro::Task<std::optional<QString>> lire() = 0;
    virtual QCoro::Task<> ecrire(QString texte) = 0;
    virtual QCoro::Task<> effacer() = 0;
};

// The platform's protected store: the secure-storage plug-in (channel
// "zuvex/secure_storage"), key "xtream_creds". A channel failure throws
// StorageException with the plug-in's message, which never holds the text.
class StockagePlateforme final : public SecureStorage
{
public:
    QCoro::Task<std::optional<QString>> lire() override;
    QCoro::Task<> ecrire(QString texte) override;
    QCoro::Task<> effacer() override;
};

// The user's IPTV provider login, kept in the platform's protected store for
// the current user and never in clear: an old clear copy found in the
// preferences is moved into the protected store on the next read. Nothing is
// cached: every call goes to the stores. Calls that reach the protected store
// run one after the other, so a write is always checked against its own text.
// Failures of the protected store are logged (without the secret) and give a
// neutral result; failures of the preference store reach the caller.
class CredentialsStore
{
public:
    static QCoro::Task<std::optional<XtreamCredentials>> lireXtream();
    // True when the record is stored and read back unchanged. On false no
    // clear copy is left in the preferences.
    static QCoro::Task<bool> ecrireXtream(XtreamCredentials credentials);
    // A record that the protected store cannot delete (a keyring locked at
    // that moment) stays: the failure is logged and reaches the caller.
    static QCoro::Task<> oublierXtream();
    // An M3U login is present, or an Xtream record (decoded or not).
    static QCoro::Task<bool> aUnePlaylist();
    // The record's JSON text.
    static QCoro::Task<std::optional<QString>> lireXtreamBrut();
    // Stores `texte` in the protected store, checks it by reading it back,
    // then removes the clear copy from `preferences`.
    static QCoro::Task<bool> _versSecurise(Preferences &preferences, QString texte);

    static SecureStorage &stockage();
    // Tests may put another store in place; null puts the platform's back.
    static void setStorage(std::shared_ptr<SecureStorage> stockage);
    static void resetForTests();
};

// Uploads a login to the signed-in cloud account. This build has no cloud
// sign-in: every call fails at once with AppException and sends nothing.
class CredentialsApi
{
public:
    static QCoro::Task<bool> saveCredentials(QString playlistName, QString username, QString server,
                                             QString password, QString m3uLink);
};
