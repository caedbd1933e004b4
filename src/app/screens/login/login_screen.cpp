#include "screens/login/login_screen.h"

#include "core/navigateur.h"
#include "l10n/app_localizations.h"
#include "utils/device_type.h"

#include <QUrl>
#include <QVariantMap>

LoginScreenState::LoginScreenState(QObject *parent)
    : QObject(parent)
{
}

void LoginScreenState::setPage(QQuickItem *page)
{
    if (m_page == page)
        return;
    m_page = page;
    emit pageChanged();
}

void LoginScreenState::setLocaleProvider(QObject *localeProvider)
{
    if (m_localeProvider == localeProvider)
        return;
    m_localeProvider = localeProvider;
    emit localeProviderChanged();
}

void LoginScreenState::start()
{
    m_tv = DeviceType::isTv();
}

void LoginScreenState::premiereFrame()
{
    if (!m_tv || m_replaced)
        return;
    m_replaced = true;
    const QUrl pairing(QStringLiteral("qrc:/Zuvex/screens/tv/TVPairingScreen.qml"));
    const QVariantMap props{{QStringLiteral("localeProvider"), QVariant::fromValue(m_localeProvider.data())}};
    emit replacementRequested(pairing, props);
    if (Navigateur *navigator = m_page ? Navigateur::de(m_page) : nullptr)
        navigator->pushReplacement(pairing, props);
}

void LoginScreenState::_onGoogle()
{
    emit errorToShow(AppLocalizations::of(this)->loginError());
}
