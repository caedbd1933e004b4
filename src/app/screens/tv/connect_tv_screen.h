#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

#include <optional>

class Navigator;

// The state of the phone's half of pairing: the six-character code of a TV,
// typed or read from the TV's QR code. Confirming a code needs the user
// signed in to the maker's service, which this build does not hold, so a
// valid code ends with `mustBeSignedIn` and any other with `invalidCode`.
class ConnectTVScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The code field's text, as the input rules leave it.
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    // A confirmation runs; nothing in this build sets it.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // A camera is there to scan with; without one the page offers the code
    // entry only.
    Q_PROPERTY(bool cameraPresent READ cameraPresent CONSTANT)

public:
    // The capital letters without I and O, and the digits 2 to 9.
    static const QString kAlphabet;

    // The input rule of the code field: the new text in upper case, with
    // only the characters of `allowed`, in their order.
    class _UpperCaseAlphabetFormatter
    {
    public:
        explicit _UpperCaseAlphabetFormatter(QString allowed);
        QString formatEditUpdate(const QString &newText) const;

    private:
        QString m_allowed;
    };

    explicit ConnectTVScreenState(QObject *parent = nullptr);

    QString code() const { return m_code; }
    void setCode(const QString &code);
    bool busy() const { return m_busy; }
    static bool cameraPresent();

    // An edit of the code field: at most 6 characters (an edit that would
    // pass them on a full field keeps the field as it was), then the
    // formatter. The result becomes `code` and is answered; the caret goes
    // to its end.
    Q_INVOKABLE QString _formatEdit(const QString &newText);
    // 6 characters, each in the alphabet (lower case does not count).
    Q_INVOKABLE static bool _isValidCode(const QString &text);
    // The code of a scanned text: the text itself (trimmed, upper-cased),
    // else the "code" parameter of the address it holds (upper-cased).
    static std::optional<QString> _extractCodeFromQr(const QString &raw);
    Q_INVOKABLE void _submit();
    // Pushes the scanner page on `navigateur` and acts on its answer.
    Q_INVOKABLE void _openScanner(Navigator *navigateur);
    // The scanner page's answer: undefined (closed without a scan) or the
    // scanned text.
    Q_INVOKABLE void _scanResult(const QVariant &answer);

    // Tests decide whether a camera is there; none puts the device
    // enumeration back.
    static void setCameraPresentForTests(std::optional<bool> present);

signals:
    void codeChanged();
    void busyChanged();
    // A red bar with `text`, in place of the one showing.
    void errorToShow(const QString &text);

private:
    static QCoro::Task<> openScanner(QPointer<ConnectTVScreenState> self, QPointer<Navigator> navigateur);
    void _showError(const QString &text);

    QString m_code;
    bool m_busy = false;
};
