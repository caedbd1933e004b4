// The sign-in page: this build's button reports a sign-in error; a TV-style
// device goes on to the pairing screen.
#include "screens/login/login_screen.h"

#include "l10n/app_localizations.h"
#include "test_support.h"
#include "utils/device_type.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QUrl>

namespace {

void device(bool tv)
{
    // Replaces the detection with a fixed answer and waits for it, so the device kind is settled
    // before a screen state is created.
    DeviceType::resetForTests([tv]() -> QCoro::Task<bool> { co_return tv; });
    test::await(DeviceType::ensureInitialized());
}

} // namespace

TEST(LoginScreen, TheButtonReportsTheSignInErrorEveryTimeAndNothingElse)
{
    device(false);
    LoginScreenState state;
    QSignalSpy errors(&state, &LoginScreenState::errorToShow);
    QSignalSpy replaced(&state, &LoginScreenState::pageRequested);
    state.start();
    state.firstFrameDrawn();
    state._onGoogle();
    state._onGoogle();
    // A second press must report again: the first error may not leave the page busy or silent.
    ASSERT_EQ(errors.count(), 2);
    EXPECT_EQ(errors[1][0].toString(), AppLocalizations::of(nullptr)->loginError());
    EXPECT_EQ(replaced.count(), 0);
    EXPECT_FALSE(state.busy());
}

TEST(LoginScreen, OnATvStyleDeviceThePairingScreenTakesItsPlaceOnce)
{
    device(true);
    LoginScreenState state;
    QObject locale;
    state.setLocaleProvider(&locale);
    QSignalSpy replaced(&state, &LoginScreenState::pageRequested);
    state.start();
    // Starting is not enough; the pairing page is asked for only once the first frame is drawn.
    EXPECT_EQ(replaced.count(), 0);
    state.firstFrameDrawn();
    state.firstFrameDrawn();
    // The second frame call adds no request, otherwise the page would be replaced twice.
    ASSERT_EQ(replaced.count(), 1);
    EXPECT_EQ(replaced[0][0].toUrl(), QUrl(QStringLiteral("qrc:/Zuvex/screens/tv/TVPairingScreen.qml")));
    // The locale provider is handed on in the property map, so the pairing page gets the very same
    // object.
    EXPECT_EQ(replaced[0][1].toMap().value(QStringLiteral("localeProvider")).value<QObject *>(), &locale);
    EXPECT_TRUE(replaced[0][2].toBool());
}
