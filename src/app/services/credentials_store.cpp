#include "services/credentials_store.h"

#include "core/errors.h"
#include "core/method_channel.h"
#include "core/preferences.h"
#include "services/log_categories.h"

#include <QByteArray>
#include <QCborMap>
#include <QCoreApplication>
#include <QDebug>
#include <coroutine>
#include <deque>

namespace {

const QString kStoreKey = QStringLiteral("xtream_creds");
const QString kM3uKey = QStringLiteral("m3u_creds");

QCoro::Task<QCborValue> appeler(QString methode, QCborMap args)
{
    args.insert(QStringLiteral("key"), kStoreKey);
    MethodChannel channel(QStringLiteral("zuvex/secure_storage"));
    auto appel = channel.invoke(std::move(methode), QCborValue(args));
    const zuvex::ChannelResult r = co_await std::move(appel);
    if (!r.ok)
        throw StorageException(r.error.message.isEmpty() ? r.error.code : r.error.message);
    co_return r.value;
}

// Lets one protected-store sequence (write and read-back, read, delete) run
// at a time, in arrival order. Without it two overlapping writes could each
// read back the other's text and report a failure for a record that is
// stored correctly.
class FileStockage
{
public:
    class Turn
    {
    public:
        explicit Turn(FileStockage *file)
            : m_pending(file)
        {
        }
        Turn(Turn &&other) noexcept
            : m_pending(std::exchange(other.m_pending, nullptr))
        {
        }
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;
        Turn &operator=(Turn &&) = delete;
        ~Turn()
        {
            if (m_pending)
                m_pending->liberer();
        }

    private:
        FileStockage *m_pending;
    };

    auto waitLoaded()
    {
        struct Attente
        {
            FileStockage *file;
            bool await_ready()
            {
                if (file->m_busy)
                    return false;
                file->m_busy = true;
                return true;
            }
            void await_suspend(std::coroutine_handle<> h) { file->m_attente.push_back(h); }
            Turn await_resume() { return Turn(file); }
        };
        return Attente{this};
    }

private:
    void liberer()
    {
        if (m_attente.empty()) {
            m_busy = false;
            return;
        }
        // The turn passes straight to the next caller; it resumes from the
        // event loop, not inside the caller that is finishing.
        const std::coroutine_handle<> suivant = m_attente.front();
        m_attente.pop_front();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [suivant] { suivant.resume(); }, Qt::QueuedConnection);
    }

    bool m_busy = false;
    std::deque<std::coroutine_handle<>> m_attente;
};

FileStockage &fileStockage()
{
    static FileStockage f;
    return f;
}

std::shared_ptr<SecureStorage> &currentStorage()
{
    static std::shared_ptr<SecureStorage> s = std::make_shared<StockagePlateforme>();
    return s;
}

// Stores `texte` in the protected store, proves it by reading it back, then
// removes the clear copy. The caller holds the store's turn.
QCoro::Task<bool> storeAndVerify(Preferences &preferences, QString texte)
{
    const std::shared_ptr<SecureStorage> s = currentStorage();
    try {
        co_await s->ecrire(texte);
        const std::optional<QString> relu = co_await s->lire();
        if (relu != texte) {
            qCWarning(lcSync).noquote() << QStringLiteral("CredentialsStore: relecture chiffrée non conforme");
            co_return false;
        }
    } catch (const std::exception &e) {
        qCWarning(lcSync).noquote() << QStringLiteral("CredentialsStore: écriture chiffrée impossible (") + errorText(e)
                                           + QLatin1Char(')');
        co_return false;
    }
    preferences.remove(kStoreKey);
    co_return true;
}

} // namespace

QCoro::Task<std::optional<QString>> StockagePlateforme::lire()
{
    const QCborValue value = co_await appeler(QStringLiteral("read"), QCborMap());
    if (value.isNull())
        co_return std::nullopt;
    if (!value.isString())
        throw StorageException(QStringLiteral("réponse inattendue du stockage sécurisé"));
    co_return value.toString();
}

QCoro::Task<> StockagePlateforme::ecrire(QString texte)
{
    QCborMap args;
    args.insert(QStringLiteral("value"), texte);
    co_await appeler(QStringLiteral("write"), std::move(args));
}

QCoro::Task<> StockagePlateforme::effacer()
{
    co_await appeler(QStringLiteral("delete"), QCborMap());
}

SecureStorage &CredentialsStore::stockage()
{
    return *currentStorage();
}

void CredentialsStore::setStorage(std::shared_ptr<SecureStorage> stockage)
{
    currentStorage() = stockage ? std::move(stockage) : std::make_shared<StockagePlateforme>();
}

void CredentialsStore::resetForTests()
{
    setStorage(nullptr);
}

QCoro::Task<bool> CredentialsStore::_versSecurise(Preferences &preferences, QString texte)
{
    const FileStockage::Turn tour = co_await fileStockage().waitLoaded();
    co_return co_await storeAndVerify(preferences, std::move(texte));
}

QCoro::Task<bool> CredentialsStore::ecrireXtream(XtreamCredentials credentials)
{
    Preferences &preferences = Preferences::instance();
    const bool stocke = co_await _versSecurise(preferences, QString::fromUtf8(credentials.toJson()));
    // No older clear copy may outlive the new login.
    if (!stocke)
        Preferences::instance().remove(kStoreKey);
    co_return stocke;
}

QCoro::Task<std::optional<QString>> CredentialsStore::lireXtreamBrut()
{
    const FileStockage::Turn tour = co_await fileStockage().waitLoaded();
    // The clear copy is read once the turn is ours: a write that went before
    // may have stored a newer login and removed the copy meanwhile, and only
    // what is still there may be moved.
    Preferences &preferences = Preferences::instance();
    const std::optional<QString> clair = preferences.getString(kStoreKey);
    if (clair && !clair->isEmpty()) {
        // After a failed move the clear copy stays for the next attempt.
        co_await storeAndVerify(preferences, *clair);
        co_return clair;
    }
    try {
        const std::shared_ptr<SecureStorage> s = currentStorage();
        std::optional<QString> texte = co_await s->lire();
        if (!texte || texte->isEmpty())
            co_return std::nullopt;
        co_return texte;
    } catch (const std::exception &e) {
        qCWarning(lcSync).noquote() << QStringLiteral("CredentialsStore: lecture chiffrée impossible (") + errorText(e)
                                           + QLatin1Char(')');
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<XtreamCredentials>> CredentialsStore::lireXtream()
{
    const std::optional<QString> brut = co_await lireXtreamBrut();
    if (!brut)
        co_return std::nullopt;
    try {
        const QByteArray json = brut->toUtf8();
        co_return XtreamCredentials::fromJson(QByteArrayView(json));
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

QCoro::Task<bool> CredentialsStore::aUnePlaylist()
{
    if (Preferences::instance().containsKey(kM3uKey))
        co_return true;
    co_return (co_await lireXtreamBrut()).has_value();
}

QCoro::Task<> CredentialsStore::oublierXtream()
{
    Preferences::instance().remove(kStoreKey);
    try {
        const FileStockage::Turn tour = co_await fileStockage().waitLoaded();
        const std::shared_ptr<SecureStorage> s = currentStorage();
        co_await s->effacer();
    } catch (const std::exception &e) {
        qCWarning(lcSync).noquote() << QStringLiteral("CredentialsStore: effacement chiffré impossible (")
                                           + errorText(e) + QLatin1Char(')');
        // A record that could not be deleted is still there: the caller (the
        // sign-out) must not go on as if it were gone.
        throw;
    }
}

QCoro::Task<bool> CredentialsApi::saveCredentials([[maybe_unused]] QString playlistName,
                                                  [[maybe_unused]] QString username, [[maybe_unused]] QString server,
                                                  [[maybe_unused]] QString password, [[maybe_unused]] QString m3uLink)
{
    throw AppException(QStringLiteral("aucun compte cloud connecté : sauvegarde en ligne indisponible"));
    co_return false;
}
