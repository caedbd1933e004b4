#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

class NavigatorAttached;

// The value a pushed page is popped with, given once (QML: `popped(value)`;
// C++: `co_await result->awaitValue()`). A page that goes without a value
// gives undefined (a null QVariant).
class RouteResult : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by Navigator.pushSlide")
    Q_PROPERTY(bool done READ done NOTIFY popped)
    Q_PROPERTY(QVariant value READ value NOTIFY popped)

public:
    explicit RouteResult(QObject *parent = nullptr);

    bool done() const { return m_done; }
    QVariant value() const { return m_value; }

    // The first call counts; the object deletes itself afterwards.
    void finish(const QVariant &value);
    // Waits until the page is popped.
    QCoro::Task<QVariant> awaitValue();

signals:
    void popped(const QVariant &value);

private:
    bool m_done = false;
    QVariant m_value;
};

// One navigator: a StackView (`view`) driven from C++ (named routes, slide
// routes, pops with a value, back actions). The route table lives in
// RouteTable; the transitions live on the stack (NavigatorStack.qml).
//
// Back actions ask the top page first. A page takes part by exposing
// `canPop` (bool) and `popInvoked(didPop)`, as ConfirmationSortie does; a
// page that only hosts other views forwards to the one it shows through a
// `popGuard` property (an Item). `maybePop` then:
// - `canPop` false: nothing is popped and the guard hears popInvoked(false);
// - otherwise, with a page beneath: the top page is popped and the guard
//   hears popInvoked(true);
// - otherwise (the first page): nothing is popped, the guard hears
//   popInvoked(false) and the answer is false.
class Navigator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(NavigatorAttached)
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(int depth READ depth NOTIFY depthChanged)
    // There is a page beneath the top one.
    Q_PROPERTY(bool canPop READ canPop NOTIFY depthChanged)

public:
    explicit Navigator(QObject *parent = nullptr);
    ~Navigator() override;

    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);
    int depth() const;
    bool canPop() const { return depth() > 1; }
    QQuickItem *currentPage() const;

    // Pushes the view of a named route with its arguments; null (and a log
    // line) for a name the table does not know.
    Q_INVOKABLE QQuickItem *pushNamed(const QString &name);
    // Pushes `page` (a Component, a QML file URL or an Item) with `props`,
    // sliding in from the right; the result is settled when that page goes.
    // Never null: a push that fails gives a result settled at once.
    Q_INVOKABLE RouteResult *pushSlide(const QVariant &page, const QVariantMap &props = {});
    // As pushSlide, without the stack's transition and without hiding the
    // page beneath: for a page that animates its own coming and going over
    // the interface (the player). It leaves with popOverlay().
    Q_INVOKABLE RouteResult *pushOverlay(const QVariant &page, const QVariantMap &props = {});
    // Puts `page` (as pushSlide takes it) in place of the top page, which
    // leaves the stack (its result is settled without a value). Null when
    // the page could not be made; the top page then stays.
    Q_INVOKABLE QQuickItem *pushReplacement(const QVariant &page, const QVariantMap &props = {});
    // Puts `page` in place of every page of the stack (their results are
    // settled without a value). Null when the page could not be made.
    Q_INVOKABLE QQuickItem *replaceAll(const QVariant &page, const QVariantMap &props = {});
    // Pops the top page, which is popped with `result`. The first page stays.
    Q_INVOKABLE void pop(const QVariant &result = {});
    // Pops the top page at once, without the stack's transition.
    Q_INVOKABLE void popOverlay(const QVariant &result = {});
    // A back action; true when it was handled here (popped or refused by
    // the page), false when nothing could be popped.
    Q_INVOKABLE bool maybePop();

    // The navigator whose stack holds `item` (the nearest one), or null.
    static Navigator *of(QQuickItem *item);
    static NavigatorAttached *qmlAttachedProperties(QObject *object);

signals:
    void viewChanged();
    void depthChanged();

private:
    struct Entry
    {
        int index;
        QPointer<RouteResult> result;
        QVariant value;
    };

    QQuickItem *push(const QVariant &page, const QVariantMap &props, const char *method = "push",
                        bool all = false);
    void callStack(const char *method);
    RouteResult *pushWithResult(const QVariant &page, const QVariantMap &props, const char *method);
    void popWith(const QVariant &result, const char *method);
    void trackDepth();

private Q_SLOTS:
    void giveFocus();

private:

    QPointer<QQuickItem> m_view;
    // The stack's address as the registry knows it; never dereferenced.
    const QQuickItem *m_key = nullptr;
    QList<Entry> m_entries;
    QList<QMetaObject::Connection> m_connections;
};

// `Navigator.navigator` on any item: the navigator of the stack that holds it.
class NavigatorAttached : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(Navigator *navigator READ navigator CONSTANT)

public:
    explicit NavigatorAttached(QObject *parent);
    Navigator *navigator() const;
};
