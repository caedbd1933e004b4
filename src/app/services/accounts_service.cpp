#include "services/accounts_service.h"

#include "core/errors.h"
#include "core/preferences.h"
#include "services/accounts_api.h"
#include "services/log_categories.h"

#include <QDebug>
#include <QQmlEngine>

namespace {

const QString kAccounts = QStringLiteral("accounts_v1");
const QString kActiveAccount = QStringLiteral("active_account_id");
const QString kKeysMigrated = QStringLiteral("cles_migrees_v1");

std::optional<qint64> firstActive(const QList<Account> &accounts)
{
    for (const Account &a : accounts)
        if (a.isActive)
            return a.accountId;
    return std::nullopt;
}

} // namespace

AccountsService *AccountsService::instance()
{
    static AccountsService *const object = new AccountsService;
    return object;
}

AccountsService *AccountsService::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

QString AccountsService::cle(const QString &key)
{
    const std::optional<qint64> id = instance()->m_activeAccountId;
    return id ? key + QStringLiteral("_a") + QString::number(*id) : key;
}

std::optional<qint64> AccountsService::activeAccountId()
{
    return instance()->m_activeAccountId;
}

QList<Account> AccountsService::comptes()
{
    return instance()->m_accounts;
}

int AccountsService::revision()
{
    return instance()->m_revision;
}

QCoro::Task<> AccountsService::chargerCache()
{
    AccountsService *self = instance();
    Preferences &prefs = Preferences::instance();
    try {
        self->m_activeAccountId = prefs.getInt(kActiveAccount);

        if (const std::optional<QString> cached = prefs.getString(kAccounts)) {
            const QList<Account> accounts = Account::listFromApi(cached->toUtf8());
            self->m_accounts = accounts;
            if (!self->m_activeAccountId)
                self->m_activeAccountId = firstActive(accounts);
            // Lists written before passwords were kept out are rewritten.
            const bool holdsPassword = std::any_of(accounts.cbegin(), accounts.cend(),
                                                   [](const Account &a) { return !a.password.isEmpty(); });
            if (holdsPassword)
                co_await _persister();
        }

        co_await _migrerClesNues(prefs);
    } catch (const std::exception &e) {
        qCWarning(lcSync).noquote() << "AccountsService: cache illisible (" + errorText(e) + ")";
    }
}

QCoro::Task<QList<Account>> AccountsService::rafraichir()
{
    const QList<Account> accounts = co_await AccountsApi::list();
    AccountsService *self = instance();
    self->m_accounts = accounts;

    const bool hadNoActive = !self->m_activeAccountId.has_value();
    if (const std::optional<qint64> active = firstActive(accounts))
        self->m_activeAccountId = active;

    co_await _persister();

    if (hadNoActive && self->m_activeAccountId) {
        try {
            co_await _migrerClesNues(Preferences::instance());
        } catch (const std::exception &e) {
            qCWarning(lcSync).noquote() << QStringLiteral("AccountsService: migration des clés impossible (")
                                               + errorText(e) + ")";
        }
    }

    ++self->m_revision;
    emit self->revisionChanged();
    co_return accounts;
}

QCoro::Task<> AccountsService::_persister()
{
    AccountsService *self = instance();
    try {
        QList<Account> stored = self->m_accounts;
        for (Account &a : stored)
            a.password.clear();
        Preferences &prefs = Preferences::instance();
        prefs.setString(kAccounts, QString::fromUtf8(Account::listToJson(stored)));
        if (self->m_activeAccountId)
            prefs.setInt(kActiveAccount, *self->m_activeAccountId);
        else
            prefs.remove(kActiveAccount);
        co_await prefs.flush();
    } catch (const std::exception &e) {
        qCWarning(lcSync).noquote() << QStringLiteral("AccountsService: écriture du cache impossible (") + errorText(e)
                                           + ")";
    }
}

QCoro::Task<> AccountsService::_migrerClesNues(Preferences &store)
{
    const std::optional<qint64> id = instance()->m_activeAccountId;
    if (!id || store.getBool(kKeysMigrated).value_or(false))
        co_return;

    static const char *const keys[] = {"fav_live",         "fav_movies",         "fav_series",
                                       "hidden_live_cats", "hidden_movies_cats", "hidden_series_cats"};
    for (const char *bare : keys) {
        const QString key = QString::fromLatin1(bare);
        const QStringList list = store.getStringList(key).value_or(QStringList());
        if (list.isEmpty())
            continue;
        const QString perAccount = key + QStringLiteral("_a") + QString::number(*id);
        // An existing per-account list, even an empty one, is the newer truth.
        if (store.getStringList(perAccount).has_value())
            continue;
        store.setStringList(perAccount, list);
        qCInfo(lcSync).noquote() << QStringLiteral("AccountsService: ") + key + QStringLiteral(" recopié vers ")
                                        + perAccount + " (" + QString::number(list.size()) + ")";
    }
    store.setBool(kKeysMigrated, true);
}

void AccountsService::resetForTests()
{
    AccountsService *self = instance();
    self->m_accounts.clear();
    self->m_activeAccountId.reset();
    self->m_revision = 0;
}

void AccountsService::setActiveAccountIdForTests(std::optional<qint64> id)
{
    instance()->m_activeAccountId = id;
}
