/*
 * Runs the TV pairing screen's state on its own, with no window, server or camera. A code enters
 * by typing, through _formatEdit, or by a scan, through _extractCodeFromQr, and both ways lead to
 * _submit. Nobody is signed in here, so a well-formed code ends in the "must be signed in" message
 * and a malformed one in "invalid code"; the tests use that difference to see whether a code
 * passed the check.
 */
#include "screens/tv/connect_tv_screen.h"

#include "l10n/app_localizations.h"
#include "services/pairing_protocol.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

// The expected text is taken from the program's own translations, so a change of wording does not
// break the tests.
QString mustBeSignedIn()
{
    return AppLocalizations::of(nullptr)->mustBeSignedIn();
}

QString invalidCode()
{
    return AppLocalizations::of(nullptr)->invalidCode();
}

} // namespace

TEST(ConnectTVScreenTest, EditsKeepSixCharactersOfTheAlphabetInUpperCase)
{
    struct Case
    {
        QString before;
        QString typed;
        QString after;
    };
    // Each case gives the field's text, the whole text after the edit, and what must remain.
    // "ab-cdefg" is first cut to "ab-cde", then loses its dash and becomes "ABCDE": the "f" is not
    // brought back to fill the gap. From "ABCD2" an over-long edit is cut to six, whereas from the
    // already full "ABCD23" it is refused.
    const Case cases[] = {
        {"", "ab", "AB"},
        // 0, 1, I, O, blanks and punctuation never reach the field.
        {"", "a0b1cI", "ABC"},
        {"ABC", "ABCd O", "ABCD"},
        {"", "k7p", "K7P"},
        // The limit comes first: seven characters are cut to six, then filtered.
        {"", "ab-cdefg", "ABCDE"},
        // A full field refuses an edit that would pass the limit.
        {"ABCD23", "ABCD234", "ABCD23"},
        {"ABCD2", "ABCD23x", "ABCD23"},
        {"ABCD23", "ABD23", "ABD23"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ConnectTVScreenState state;
        state.setCode(c.before);
        // The result is both returned and stored as the code, so both are checked.
        EXPECT_EQ(state._formatEdit(c.typed), c.after);
        EXPECT_EQ(state.code(), c.after);
    }
    // With "AB" as the alphabet, x and c are dropped and a, B, b become A, B, B: letters are
    // compared after upper-casing.
    EXPECT_EQ(ConnectTVScreenState::_UpperCaseAlphabetFormatter(QStringLiteral("AB")).formatEditUpdate("xaBbc"),
              QStringLiteral("ABB"));
}

TEST(ConnectTVScreenTest, ValidCodesAreSixCharactersOfTheAlphabet)
{
    EXPECT_TRUE(ConnectTVScreenState::_isValidCode(QStringLiteral("ABCD23")));
    EXPECT_TRUE(ConnectTVScreenState::_isValidCode(QStringLiteral("ZZ9988")));
    // Too short, too long, lower case, a 1, an O, a blank inside, and empty. The check itself does
    // not upper-case; _submit does that beforehand.
    for (const char *bad : {"ABCD2", "ABCD234", "abcd23", "ABCD21", "ABCDO2", "ABC 23", ""})
        EXPECT_FALSE(ConnectTVScreenState::_isValidCode(QString::fromLatin1(bad))) << bad;
}

TEST(ConnectTVScreenTest, SubmitAlwaysEndsInARedBar)
{
    struct Case
    {
        QString code;
        QString message;
    };
    const Case cases[] = {
        {"ABCD2", invalidCode()},
        {"", invalidCode()},
        {"ABCD23", mustBeSignedIn()},
        // As a caller may leave it: trimmed and upper-cased first.
        {" abcd23 ", mustBeSignedIn()},
    };
    for (const Case &c : cases) {
        ConnectTVScreenState state;
        state.setCode(c.code);
        QSignalSpy errors(&state, &ConnectTVScreenState::errorToShow);
        state._submit();
        // Exactly one message for a submission, and the state is no longer busy after it, so the
        // user can try again.
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(errors.first().at(0).toString(), c.message) << c.code.toStdString();
        EXPECT_FALSE(state.busy());
    }
}

TEST(ConnectTVScreenTest, ScannedTextsGiveTheBareCodeOrThePairingAddressCode)
{
    struct Case
    {
        QString raw;
        std::optional<QString> code;
    };
    // A code counts when it is the whole text or the address's "code" parameter, after
    // percent-decoding: %6B is "k". One in the path does not count, nor does a parameter that is
    // too short or holds the excluded letter I.
    const Case cases[] = {
        {"  k7pm4x \n", QStringLiteral("K7PM4X")},
        {"K7PM4X", QStringLiteral("K7PM4X")},
        {PairingProtocol::qrPayload(QStringLiteral("K7PM4X")), QStringLiteral("K7PM4X")},
        {"https://tv.example/configurer-tv.php?lang=fr&code=k7pm4x", QStringLiteral("K7PM4X")},
        {"https://tv.example/configurer-tv.php?code=%6B7PM4X", QStringLiteral("K7PM4X")},
        {"https://tv.example/configurer-tv.php?code=K7PM4", std::nullopt},
        {"https://tv.example/configurer-tv.php?code=K7PM4I", std::nullopt},
        {"https://tv.example/configurer-tv.php", std::nullopt},
        {"https://tv.example/K7PM4X", std::nullopt},
        {"hello world", std::nullopt},
        {"http://[bad", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ConnectTVScreenState::_extractCodeFromQr(c.raw), c.code) << c.raw.toStdString();
}

TEST(ConnectTVScreenTest, AScanAnswerFillsTheFieldAndSubmits)
{
    ConnectTVScreenState state;
    state.setCode(QStringLiteral("AB"));
    QSignalSpy errors(&state, &ConnectTVScreenState::errorToShow);

    // Closed without a scan: nothing changes, nothing shows.
    state._scanResult(QVariant());
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(state.code(), QStringLiteral("AB"));

    // An unusable scan reports an error but leaves the typed "AB" in place.
    state._scanResult(QStringLiteral("not a code"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.last().at(0).toString(), invalidCode());
    EXPECT_EQ(state.code(), QStringLiteral("AB"));

    // The code is read in lower case, stored in upper case and submitted without a further call,
    // hence the second message.
    state._scanResult(PairingProtocol::qrPayload(QStringLiteral("k7pm4x")));
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(state.code(), QStringLiteral("K7PM4X"));
    EXPECT_EQ(errors.last().at(0).toString(), mustBeSignedIn());
}
