#pragma once

#include "models/account.h"
#include "models/iptv_models.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

#include <functional>
#include <optional>

// The state of the manual playlist form of the touch interface: the Xtream
// Codes account (playlist name, user name, server, password) or an Xtream
// "get.php" link, checked against the provider, stored, then the home
// opens. The form is also driven by remote keys: the elements are named by
// their focus labels ("xtreamMode", "m3uMode", "playlist", "username",
// "host", "password", "m3uUrl", "submit") and the key rules below answer
// which label takes the focus.
//
// Every continuation of the submit checks that the state still lives (the
// view is still shown) before it touches anything of it.
class CredentialsScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Handed on to the screen that follows.
    Q_PROPERTY(QObject *localeProvider READ localeProvider WRITE setLocaleProvider NOTIFY localeProviderChanged)
    // Fill the form from the current login; on success, the home takes the
    // place of every page.
    Q_PROPERTY(bool prefill READ prefill WRITE setPrefill NOTIFY prefillChanged)
    // "xtream" or "m3u".
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool passwordHidden READ passwordHidden NOTIFY passwordHiddenChanged)
    Q_PROPERTY(QString playlistName READ playlistName WRITE setPlaylistName NOTIFY fieldsChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY fieldsChanged)
    Q_PROPERTY(QString host READ host WRITE setHost NOTIFY fieldsChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY fieldsChanged)
    Q_PROPERTY(QString m3uUrl READ m3uUrl WRITE setM3uUrl NOTIFY fieldsChanged)
    // The validator's text under each field, by focus label; a field
    // without an error is absent. Set by a submit only.
    Q_PROPERTY(QVariantMap fieldErrors READ fieldErrors NOTIFY fieldErrorsChanged)

public:
    explicit CredentialsScreenState(QObject *parent = nullptr);

    QObject *localeProvider() const { return m_localeProvider; }
    void setLocaleProvider(QObject *localeProvider);
    bool prefill() const { return m_prefill; }
    void setPrefill(bool prefill);
    QString mode() const { return loginModeName(m_mode); }
    void setMode(const QString &mode);
    bool loading() const { return m_loading; }
    bool passwordHidden() const { return m_passwordHidden; }
    QString playlistName() const { return m_playlistName; }
    void setPlaylistName(const QString &text);
    QString username() const { return m_username; }
    void setUsername(const QString &text);
    QString host() const { return m_host; }
    void setHost(const QString &text);
    QString password() const { return m_password; }
    void setPassword(const QString &text);
    QString m3uUrl() const { return m_m3uUrl; }
    void setM3uUrl(const QString &text);
    QVariantMap fieldErrors() const { return m_fieldErrors; }

    // With the TV flag, the pairing screen takes this page's place (the view
    // calls it after its first frame).
    Q_INVOKABLE void _redirectIfTv();
    // Copies the login of the catalogue holder's client into the four
    // Xtream fields; nothing without a client.
    Q_INVOKABLE void _prefill();
    Q_INVOKABLE QStringList _focusOrder() const;
    // The label after / before `node` in the focus order; empty when it is
    // the last / first or not in the order.
    Q_INVOKABLE QString _nextOf(const QString &node) const;
    Q_INVOKABLE QString _prevOf(const QString &node) const;
    // A key pressed on the element `node`: the label to focus when the
    // screen handles the key (the node itself when it acted in place, as a
    // mode button does on OK), or empty when the key passes on.
    Q_INVOKABLE QString _keyDown(const QString &node, int key, bool autoRepeat = false);
    // A field's confirm key: the label to focus next, or empty after
    // starting the submit (unless one runs) when there is none.
    Q_INVOKABLE QString _advanceOrSubmit(const QString &node);
    // Validates the shown fields, then runs the submit sequence.
    Q_INVOKABLE void _submit();
    // The header's back arrow: pop when something lies beneath, else the
    // home on its first tab.
    Q_INVOKABLE void _retour(bool canPop);
    Q_INVOKABLE void togglePasswordHidden();
    // Select, Enter or numeric-pad Enter.
    Q_INVOKABLE static bool isOkKey(int key);
    // The content position that shows an element at `itemY` (height
    // `itemHeight`) at 0.3 of the viewport, within the content's bounds.
    Q_INVOKABLE static qreal scrollTarget(qreal itemY, qreal itemHeight, qreal viewportHeight, qreal contentHeight);

    // The credentials a submit would use, or none when an M3U link is no
    // Xtream Codes link.
    std::optional<XtreamCredentials> _credentials() const;

    // What the red bar and the log show of an error: its text without its
    // first "Exception: ", with every address and login value masked.
    static QString errorShown(const std::exception &error);

    // The upload of a login to the signed-in cloud account (playlist name,
    // user name, server, password, M3U link). Tests put their own in place;
    // an empty function puts CredentialsApi::saveCredentials back.
    using CloudSave = std::function<QCoro::Task<bool>(QString, QString, QString, QString, QString)>;
    static void setCloudSaveForTests(CloudSave save);

signals:
    void localeProviderChanged();
    void prefillChanged();
    void modeChanged();
    void loadingChanged();
    void passwordHiddenChanged();
    void fieldsChanged();
    void fieldErrorsChanged();
    // A red message bar with `text`.
    void errorToShow(const QString &text);
    // `view` built with `properties` takes this page's place, or every
    // page's place with `replaceAll`.
    void replaceWith(const QUrl &view, const QVariantMap &properties, bool replaceAll);
    void popRequested();

private:
    static QCoro::Task<> submit(QPointer<CredentialsScreenState> self);
    bool validate();
    void setLoading(bool loading);
    void openHome();

    QPointer<QObject> m_localeProvider;
    bool m_prefill = false;
    LoginMode m_mode = LoginMode::xtream;
    bool m_loading = false;
    bool m_passwordHidden = true;
    QString m_playlistName;
    QString m_username;
    QString m_host;
    QString m_password;
    QString m_m3uUrl;
    QVariantMap m_fieldErrors;
};
