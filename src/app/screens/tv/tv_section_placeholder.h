#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

// Stands in for a catalogue section of the TV home until its screen is
// built: loads the kind's categories and complete list from the catalogue
// holder (memory, the account's disk cache or the provider) and tells how
// many it got, or the error text of a failed load.
class TvSectionPlaceholderState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(int categoryCount READ categoryCount NOTIFY changed)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY changed)

public:
    enum class Kind { None, Live, Movies, Series };
    Q_ENUM(Kind)

    explicit TvSectionPlaceholderState(QObject *parent = nullptr);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    bool loading() const { return m_loading; }
    QString errorText() const { return m_errorText; }
    int categoryCount() const { return m_categoryCount; }
    int itemCount() const { return m_itemCount; }

    // Loads once; a later call loads again.
    Q_INVOKABLE void load();
    QCoro::Task<> _load();

signals:
    void kindChanged();
    void changed();

private:
    Kind m_kind = Kind::None;
    bool m_loading = false;
    QString m_errorText;
    int m_categoryCount = 0;
    int m_itemCount = 0;
};
