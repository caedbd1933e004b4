#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The touch search page: three pages (0 live, 1 films, 2 series) that share
// one query. A page shows its results once its list is loaded and the query
// is not blank, else the prompt. Nothing is stored: the query goes with the
// page.
class SearchScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int currentTab READ currentTab WRITE setCurrentTab NOTIFY currentTabChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // The current page's search hint.
    Q_PROPERTY(QString hint READ hint NOTIFY currentTabChanged)
    // The current page's list is loaded (the field takes text).
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    // Grows at every change that may turn a page from the prompt to its
    // results or back; bindings on showResults(page) read it.
    Q_PROPERTY(int revision READ revision NOTIFY readyChanged)

public:
    explicit SearchScreenState(QObject *parent = nullptr);

    int currentTab() const { return m_currentTab; }
    void setCurrentTab(int tab);
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QString hint() const { return _hintFor(m_currentTab); }
    bool ready() const { return _readyFor(m_currentTab); }
    int revision() const { return m_revision; }

    static bool _readyFor(int page);
    static QString _hintFor(int page);
    // The page's load action, not awaited by the field.
    Q_INVOKABLE void load(int page);
    // Results rather than the prompt on `page`.
    Q_INVOKABLE bool showResults(int page) const;
    // Title suggestions of the current page for a text, at most 8.
    Q_INVOKABLE QStringList suggestions(const QString &text) const;

signals:
    void currentTabChanged();
    void queryChanged();
    void readyChanged();

private:
    int m_currentTab = 0;
    QString m_query;
    int m_revision = 0;
};
