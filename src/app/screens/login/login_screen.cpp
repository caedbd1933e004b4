/*
 * Answers the sign-in button with an error text and, on a TV, replaces the page with the pairing
 * screen; start() must come before firstFrameDrawn(), which reads the flag it sets.
 */
#include "screens/login/login_screen.h"

#include "l10n/app_localizations.h"
#include "utils/device_type.h"


LoginScreenState::LoginScreenState(QObject *parent)
    : TouchPageState(parent)
{
}

void LoginScreenState::start()
{
    m_tv = DeviceType::isTv();
}

void LoginScreenState::firstFrameDrawn()
{
    if (!m_tv || m_replaced)
        return;
    // Set before opening, so a repeated call does not open the pairing screen twice.
    m_replaced = true;
    openPage(QStringLiteral("qrc:/Zuvex/screens/tv/TVPairingScreen.qml"), withLocale(), Opening::Replace);
}

void LoginScreenState::_onGoogle()
{
    emit errorToShow(AppLocalizations::of(this)->loginError());
}
