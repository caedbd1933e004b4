/*
 * Carries a language change through in a fixed order: the code and locale members, the stored
 * preference (setLocale only), the message catalogue, Qt's own defaults, and localeChanged last,
 * so that listeners find the new texts in place. Each of these steps may outlast the holder, so
 * the coroutines work from locals and test a QPointer after a wait before they touch the object
 * again.
 */
#include "frame/locale_provider.h"

#include "core/preferences.h"
#include "frame/log_categories.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "utils/run_detached.h"

#include <QDebug>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>
#include <exception>

namespace {

const QString kStoreKey = QStringLiteral("lang");

// Returns a reference, so that instance(), the destructor and resetForTests() all change the same
// pointer.
LocaleProvider *&instanceSlot()
{
    static LocaleProvider *instance = nullptr;
    return instance;
}

// Arguments are taken by value: the coroutine's frame keeps them after choose() and its reference
// are gone.
QCoro::Task<> chooseWithoutWaiting(QPointer<LocaleProvider> self, QString code)
{
    try {
        // A QCoro task starts at once, so `self` is still alive here when choose() makes the call.
        QCoro::Task<> choix = self->setLocale(code);
        co_await std::move(choix);
    } catch (const std::exception &e) {
        qCWarning(lcShell).noquote() << "LocaleProvider: langue non enregistrée (" + QString::fromUtf8(e.what()) + ")";
    }
}

// Qt's own formatting and layout follow the language too: the default
// locale (dates, numbers, the locale of every control) and the layout
// direction (mirrored controls, the Tab order, the back arrow in Arabic).
void applyToQt(const QLocale &locale)
{
    QLocale::setDefault(locale);
    QGuiApplication::setLayoutDirection(locale.textDirection());
}

} // namespace

const QStringList &LocaleProvider::acceptedCodes()
{
    static const QStringList codes{QStringLiteral("fr"), QStringLiteral("en"), QStringLiteral("ar"),
                                   QStringLiteral("de"), QStringLiteral("es"), QStringLiteral("it")};
    return codes;
}

LocaleProvider::LocaleProvider(QObject *parent)
    : QObject(parent)
{
}

LocaleProvider::~LocaleProvider()
{
    // A provider built directly, outside instance(), must not empty the slot of the shared one.
    if (instanceSlot() == this)
        instanceSlot() = nullptr;
}

LocaleProvider *LocaleProvider::instance()
{
    LocaleProvider *&slot = instanceSlot();
    if (!slot)
        slot = new LocaleProvider();
    return slot;
}

LocaleProvider *LocaleProvider::create(QQmlEngine *, QJSEngine *)
{
    // Without this the QML engine would own the object and delete it, while C++ code still reaches
    // it through instance().
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

void LocaleProvider::resetForTests()
{
    delete instanceSlot();
    instanceSlot() = nullptr;
}

QCoro::Task<> LocaleProvider::installCatalogue()
{
    // Read before the wait: the holder may be gone after it.
    const QLocale locale = m_locale;
    QCoro::Task<std::shared_ptr<const AppLocalizations>> chargement = AppLocalizations::delegate.load(locale);
    std::shared_ptr<const AppLocalizations> catalogue = co_await std::move(chargement);
    L10n::instance()->setCatalogue(std::move(catalogue));
    applyToQt(locale);
}

QCoro::Task<> LocaleProvider::load()
{
    QPointer<LocaleProvider> self(this);
    const QString code = Preferences::instance().getString(kStoreKey).value_or(QStringLiteral("fr"));
    if (!acceptedCodes().contains(code))
        co_return;
    m_code = code;
    m_locale = QLocale(code);
    QCoro::Task<> installation = installCatalogue();
    co_await std::move(installation);
    if (self)
        emit localeChanged();
}

QCoro::Task<> LocaleProvider::setLocale(QString code)
{
    if (!acceptedCodes().contains(code))
        co_return;
    QPointer<LocaleProvider> self(this);
    m_code = code;
    m_locale = QLocale(code);
    Preferences &store = Preferences::instance();
    // Empty when no choice was stored; undoing a failed write then removes the key.
    const std::optional<QString> before = store.getString(kStoreKey);
    store.setString(kStoreKey, code);
    std::exception_ptr failure;
    try {
        QCoro::Task<> ecriture = store.flush();
        co_await std::move(ecriture);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The stored choice stays what it was, also for a later write of
        // another key; listeners hear nothing.
        Preferences &current = Preferences::instance();
        // Another call may have stored its own code during the wait, and that one must stand. With
        // "fr" before and "ar" failing, "fr" returns only if the store still holds "ar".
        if (current.getString(kStoreKey) == code) {
            if (before)
                current.setString(kStoreKey, *before);
            else
                current.remove(kStoreKey);
        }
        std::rethrow_exception(failure);
    }
    if (!self)
        co_return;
    // Reads m_locale now, after the write: if a later call has meanwhile set "de", this one
    // installs "de" too.
    QCoro::Task<> installation = installCatalogue();
    co_await std::move(installation);
    if (self)
        emit localeChanged();
}

void LocaleProvider::choose(const QString &code)
{
    if (code.isEmpty())
        return;
    runDetached(chooseWithoutWaiting(QPointer<LocaleProvider>(this), code));
}
