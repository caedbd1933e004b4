#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

// The settings section of the TV home: the connected account, the sign-out
// of this TV, the subscription card while a provider client exists, the
// entries to the hidden categories and the language, the hardware-decoding
// switch and the application's version. The sign-out asks first; once
// confirmed it forgets the user's login and data, step by step, and, when
// the screen is still shown, empties the catalogue holder and asks the view
// to put the pairing screen in place of every page. A sign-out that cannot
// forget the login (a keyring that refuses, a disk that refuses) stops
// there: the user stays signed in and the view tells why.
class TvSettingsScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *localeProvider READ localeProvider WRITE setLocaleProvider NOTIFY localeProviderChanged)
    // Playlist name and user name, or "—".
    Q_PROPERTY(QString accountText READ accountText NOTIFY accountChanged)
    // The catalogue holder has a provider client: the subscription card shows.
    Q_PROPERTY(bool hasClient READ hasClient NOTIFY accountChanged)
    Q_PROPERTY(QString versionText READ versionText NOTIFY versionTextChanged)
    Q_PROPERTY(bool hardwareDecoding READ hardwareDecoding NOTIFY hardwareDecodingChanged)
    // The message key of the hardware-decoding tile's subtitle.
    Q_PROPERTY(QString hardwareDecodingKey READ hardwareDecodingKey NOTIFY hardwareDecodingChanged)
    // The native name of the interface language.
    Q_PROPERTY(QString languageName READ languageName NOTIFY languageChanged)
    // The confirmation of the sign-out is asked.
    Q_PROPERTY(bool confirming READ confirming NOTIFY confirmingChanged)

public:
    explicit TvSettingsScreenState(QObject *parent = nullptr);

    QObject *localeProvider() const { return m_localeProvider; }
    void setLocaleProvider(QObject *provider);
    QString accountText() const;
    bool hasClient() const;
    QString versionText() const { return m_versionText; }
    static bool hardwareDecoding();
    static QString hardwareDecodingKey();
    QString languageName() const;
    bool confirming() const { return m_confirming; }

    // The card's text from the playlist name and the user name ("" when none).
    static QString formatAccountText(const QString &name, const QString &user);
    // "1.0.0+7" gives "1.0.0 (7)"; "" when nothing is known.
    static QString formatVersionText(const QString &productVersion);
    // The native name of a language code; a code the table lacks unchanged.
    static QString nativeName(const QString &code);

    // Asks the version once; the answer is kept while this state lives.
    Q_INVOKABLE void start();
    Q_INVOKABLE void toggleHardwareDecoding();
    // Opens the confirmation; `answerConfirmation` closes it.
    Q_INVOKABLE void _confirmDisconnect();
    // True signs out; false (Cancel) and a dismissal change nothing.
    Q_INVOKABLE void answerConfirmation(bool confirmed);

    // The stored part of the sign-out (steps up to forgetting the sync
    // identity), then, when `self` still lives, the catalogue holder is
    // emptied and `signedOut` tells the view to show the pairing screen.
    // True when the stored part ran to its end; on a failure `self`, when
    // it lives, gets `signOutFailed`. False at once, with nothing done,
    // while another sign-out runs.
    static QCoro::Task<bool> signOut(QPointer<TvSettingsScreenState> self);

signals:
    void localeProviderChanged();
    void accountChanged();
    void versionTextChanged();
    void hardwareDecodingChanged();
    void languageChanged();
    void confirmingChanged();
    void signedOut();
    // The user's message for a sign-out that stopped part way.
    void signOutFailed(const QString &message);

private:
    QPointer<QObject> m_localeProvider;
    QMetaObject::Connection m_localeConnection;
    QString m_versionText;
    bool m_versionAsked = false;
    bool m_confirming = false;
};
