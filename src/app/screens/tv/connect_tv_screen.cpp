/*
 * Turns typed or scanned text into a six-character pairing code and reports the outcome as a
 * message. Typed edits are cut to length, upper-cased and filtered before they are stored; scanned
 * text is accepted whole or through an address parameter, stored, then submitted at once. Both
 * ways meet in the submit step, which checks the stored code again. The scanner is awaited in a
 * coroutine that tolerates the screen being destroyed meanwhile.
 */
#include "screens/tv/connect_tv_screen.h"

#include "frame/navigator.h"
#include "l10n/app_localizations.h"
#include "utils/run_detached.h"

#include <QCameraDevice>
#include <QMediaDevices>
#include <QUrl>
#include <QUrlQuery>

namespace {

constexpr qsizetype kCodeLength = 6;

std::optional<bool> &cameraOverride()
{
    // One static serves the setter and the reader. It is an optional so that a forced `false`
    // differs from no override at all.
    static std::optional<bool> present;
    return present;
}

} // namespace

const QString ConnectTVScreenState::kAlphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");

ConnectTVScreenState::_UpperCaseAlphabetFormatter::_UpperCaseAlphabetFormatter(QString allowed)
    : m_allowed(std::move(allowed))
{
}

QString ConnectTVScreenState::_UpperCaseAlphabetFormatter::formatEditUpdate(const QString &newText) const
{
    QString out;
    // Upper-casing comes before the filter because the alphabet holds capitals only: "ab-o9"
    // becomes "AB9", losing the dash and the O.
    for (const QChar c : newText.toUpper())
        if (m_allowed.contains(c))
            out.append(c);
    return out;
}

ConnectTVScreenState::ConnectTVScreenState(QObject *parent)
    : QObject(parent)
{
}

void ConnectTVScreenState::setCode(const QString &code)
{
    if (m_code == code)
        return;
    m_code = code;
    emit codeChanged();
}

bool ConnectTVScreenState::cameraPresent()
{
    if (cameraOverride())
        return *cameraOverride();
    return !QMediaDevices::videoInputs().isEmpty();
}

void ConnectTVScreenState::setCameraPresentForTests(std::optional<bool> present)
{
    cameraOverride() = present;
}

QString ConnectTVScreenState::_formatEdit(const QString &newText)
{
    QString limited = newText;
    // The limit counts raw characters, before the filter. With "ABC" stored, "abc2345" is cut to
    // "abc234" and stored as "ABC234"; with "ABC234" stored, a seventh character leaves it
    // unchanged.
    if (limited.size() > kCodeLength)
        limited = m_code.size() == kCodeLength ? m_code : limited.left(kCodeLength);
    setCode(_UpperCaseAlphabetFormatter(kAlphabet).formatEditUpdate(limited));
    // A refused edit emits no `codeChanged`, since the code stays equal, so the returned text is
    // what tells the field to restore itself.
    return m_code;
}

bool ConnectTVScreenState::_isValidCode(const QString &text)
{
    if (text.size() != kCodeLength)
        return false;
    for (const QChar c : text)
        if (!kAlphabet.contains(c))
            return false;
    return true;
}

std::optional<QString> ConnectTVScreenState::_extractCodeFromQr(const QString &raw)
{
    const QString trimmed = raw.trimmed();
    if (_isValidCode(trimmed.toUpper()))
        return trimmed.toUpper();
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QUrlQuery query(url);
    // A plain word can parse as a relative address, so validity alone proves little; the parameter
    // must be there as well.
    if (!query.hasQueryItem(QStringLiteral("code")))
        return std::nullopt;
    const QString value = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded).toUpper();
    if (_isValidCode(value))
        return value;
    return std::nullopt;
}

void ConnectTVScreenState::_showError(const QString &text)
{
    emit errorToShow(text);
}

void ConnectTVScreenState::_submit()
{
    // `code` is writable from QML without passing the formatter, hence the clean-up and check
    // here.
    const QString code = m_code.trimmed().toUpper();
    const std::shared_ptr<const AppLocalizations> texts = AppLocalizations::of(this);
    _showError(_isValidCode(code) ? texts->mustBeSignedIn() : texts->invalidCode());
}

void ConnectTVScreenState::_openScanner(Navigator *navigateur)
{
    if (!navigateur)
        return;
    runDetached(openScanner(QPointer<ConnectTVScreenState>(this), QPointer<Navigator>(navigateur)));
}

// Static, with guarded pointers taken by value: the coroutine may outlive the screen while the
// scanner page is open, and must not touch it through `this`.
QCoro::Task<> ConnectTVScreenState::openScanner(QPointer<ConnectTVScreenState> self, QPointer<Navigator> navigateur)
{
    RouteResult *result = navigateur->pushSlide(QUrl(QStringLiteral("qrc:/Zuvex/screens/tv/QrScannerPage.qml")));
    QCoro::Task<QVariant> answer = result->awaitValue();
    const QVariant value = co_await std::move(answer);
    if (self)
        self->_scanResult(value);
}

void ConnectTVScreenState::_scanResult(const QVariant &answer)
{
    if (!answer.isValid() || answer.isNull())
        return;
    const std::optional<QString> code = _extractCodeFromQr(answer.toString());
    if (!code) {
        _showError(AppLocalizations::of(this)->invalidCode());
        return;
    }
    // The code is stored first because the submit step reads the stored one, not an argument.
    setCode(*code);
    _submit();
}
