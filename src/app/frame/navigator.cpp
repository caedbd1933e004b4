#include "frame/navigator.h"

#include "frame/locale_provider.h"
#include "frame/log_categories.h"
#include "frame/route_table.h"

#include <QDebug>
#include <QHash>
#include <QJSEngine>
#include <QJSValue>
#include <QQmlEngine>
#include <QCoroSignal>

#include <utility>

namespace {

// Stacks and their navigators, for pages that look for theirs.
QHash<const QQuickItem *, Navigator *> &registry()
{
    static QHash<const QQuickItem *, Navigator *> r;
    return r;
}

bool hasProperty(const QObject *object, const char *nom)
{
    return object->metaObject()->indexOfProperty(nom) >= 0;
}

// The page's own back guard: the page itself when it has `canPop`, else the
// view it shows (through `popGuard`), and so on down.
QQuickItem *guardOf(QQuickItem *page)
{
    QQuickItem *item = page;
    for (int stackDepth = 0; item && stackDepth < 32; ++stackDepth) {
        if (hasProperty(item, "canPop"))
            return item;
        if (!hasProperty(item, "popGuard"))
            return nullptr;
        item = item->property("popGuard").value<QQuickItem *>();
    }
    return nullptr;
}

void notifyGuard(QQuickItem *guard, bool popped)
{
    if (guard && guard->metaObject()->indexOfMethod("popInvoked(QVariant)") >= 0)
        QMetaObject::invokeMethod(guard, "popInvoked", Q_ARG(QVariant, popped));
}

} // namespace

RouteResult::RouteResult(QObject *parent)
    : QObject(parent)
{
}

void RouteResult::finish(const QVariant &value)
{
    if (m_done)
        return;
    m_done = true;
    m_value = value;
    emit popped(value);
    // A waiter resumes from the event loop, on a call queued to this
    // object: deleted first (as any nested loop that runs deletions before
    // other events does), it would never hear the value, and the screen
    // that opened the page would never learn how it closed. The deletion
    // is queued behind that call.
    QMetaObject::invokeMethod(this, &QObject::deleteLater, Qt::QueuedConnection);
}

QCoro::Task<QVariant> RouteResult::awaitValue()
{
    if (m_done) {
        // A copy: QCoro 0.8 moves out of a member given to co_return, which
        // would leave the next caller an empty value.
        const QVariant copy = m_value;
        co_return copy;
    }
    const QVariant value = co_await qCoro(this, &RouteResult::popped);
    co_return QVariant(value);
}

Navigator::Navigator(QObject *parent)
    : QObject(parent)
{
}

Navigator::~Navigator()
{
    setView(nullptr);
}

void Navigator::setView(QQuickItem *view)
{
    // m_view reads null once the stack is being destroyed; the raw address
    // still names its entry in the registry.
    if (m_view == view && m_key == view)
        return;
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    // A stale key would hand this navigator to whatever item is next made
    // at that address.
    if (m_key)
        registry().remove(m_key);
    // Pages of the stack left behind are gone for this navigator.
    const QList<Entry> leftovers = std::exchange(m_entries, {});
    for (const Entry &e : leftovers) {
        if (e.result)
            e.result->finish(QVariant());
    }
    m_view = view;
    m_key = view;
    if (view) {
        registry().insert(view, this);
        m_connections << connect(view, SIGNAL(depthChanged()), this, SIGNAL(depthChanged()));
        m_connections << connect(this, &Navigator::depthChanged, this, &Navigator::trackDepth);
        m_connections << connect(view, SIGNAL(currentItemChanged()), this, SLOT(giveFocus()));
        m_connections << connect(view, &QObject::destroyed, this, [this] { setView(nullptr); });
        giveFocus();
    }
    emit viewChanged();
    emit depthChanged();
}

int Navigator::depth() const
{
    return m_view ? m_view->property("depth").toInt() : 0;
}

QQuickItem *Navigator::currentPage() const
{
    return m_view ? m_view->property("currentItem").value<QQuickItem *>() : nullptr;
}

// The page shown takes the focus inside its stack, also when a pop uncovers
// it again.
void Navigator::giveFocus()
{
    if (QQuickItem *page = currentPage())
        page->setFocus(true);
}

QQuickItem *Navigator::push(const QVariant &page, const QVariantMap &props, const char *method, bool all)
{
    QQmlEngine *engine = m_view ? qmlEngine(m_view) : nullptr;
    if (!engine) {
        qCWarning(lcShell).noquote() << QStringLiteral("Navigator: aucune pile où pousser la page");
        return nullptr;
    }
    // StackView's push takes JavaScript values only.
    QJSValue source;
    if (page.metaType().id() == QMetaType::QUrl)
        source = QJSValue(page.toUrl().toString());
    else
        source = engine->toScriptValue(page);
    const QJSValue stack = engine->toScriptValue(static_cast<QObject *>(m_view.data()));
    QJSValue operation = stack.property(QString::fromLatin1(method));
    // A bare StackView (in tests) has only its own push and pop.
    if (!operation.isCallable())
        operation = stack.property(QStringLiteral("push"));
    // StackView's replace with a null target replaces every page.
    QJSValueList arguments{source, engine->toScriptValue(props)};
    if (all)
        arguments.prepend(QJSValue(QJSValue::NullValue));
    const QJSValue pushed = operation.callWithInstance(stack, arguments);
    if (pushed.isError()) {
        qCWarning(lcShell).noquote() << QStringLiteral("Navigator: page non poussée (") + pushed.toString()
                                            + QStringLiteral(")");
        return nullptr;
    }
    return qobject_cast<QQuickItem *>(pushed.toQObject());
}

void Navigator::callStack(const char *method)
{
    QQmlEngine *engine = m_view ? qmlEngine(m_view) : nullptr;
    if (!engine)
        return;
    const QJSValue stack = engine->toScriptValue(static_cast<QObject *>(m_view.data()));
    QJSValue operation = stack.property(QString::fromLatin1(method));
    if (!operation.isCallable())
        operation = stack.property(QStringLiteral("pop"));
    operation.callWithInstance(stack);
}

QQuickItem *Navigator::pushNamed(const QString &name)
{
    const std::optional<RouteTable::Route> route = RouteTable::route(name, LocaleProvider::instance());
    if (!route) {
        qCWarning(lcShell).noquote() << QStringLiteral("Navigator: route inconnue ") + name;
        return nullptr;
    }
    return push(route->view, route->arguments);
}

RouteResult *Navigator::pushSlide(const QVariant &page, const QVariantMap &props)
{
    return pushWithResult(page, props, "push");
}

RouteResult *Navigator::pushOverlay(const QVariant &page, const QVariantMap &props)
{
    return pushWithResult(page, props, "pushImmediate");
}

RouteResult *Navigator::pushWithResult(const QVariant &page, const QVariantMap &props, const char *method)
{
    auto *result = new RouteResult(this);
    QQuickItem *pushed = push(page, props, method);
    if (!pushed) {
        result->finish(QVariant());
        return result;
    }
    m_entries.append({depth() - 1, result, QVariant()});
    return result;
}

QQuickItem *Navigator::pushReplacement(const QVariant &page, const QVariantMap &props)
{
    const int top = depth() - 1;
    QQuickItem *newPage = push(page, props, "replace");
    if (!newPage)
        return nullptr;
    QList<Entry> gone;
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        if (m_entries.at(i).index >= top)
            gone.append(m_entries.takeAt(i));
    }
    for (const Entry &e : std::as_const(gone)) {
        if (e.result)
            e.result->finish(QVariant());
    }
    return newPage;
}

QQuickItem *Navigator::replaceAll(const QVariant &page, const QVariantMap &props)
{
    QQuickItem *newPage = push(page, props, "replace", true);
    if (!newPage)
        return nullptr;
    const QList<Entry> gone = std::exchange(m_entries, {});
    for (const Entry &e : gone) {
        if (e.result)
            e.result->finish(QVariant());
    }
    return newPage;
}

void Navigator::pop(const QVariant &result)
{
    popWith(result, "pop");
}

void Navigator::popOverlay(const QVariant &result)
{
    popWith(result, "popImmediate");
}

void Navigator::popWith(const QVariant &result, const char *method)
{
    if (depth() <= 1)
        return;
    const int top = depth() - 1;
    for (Entry &e : m_entries) {
        if (e.index == top)
            e.value = result;
    }
    callStack(method);
}

// Results of the pages no longer on the stack are settled, with the value
// they were popped with.
void Navigator::trackDepth()
{
    const int stackDepth = depth();
    QList<Entry> gone;
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        if (m_entries.at(i).index >= stackDepth)
            gone.append(m_entries.takeAt(i));
    }
    for (const Entry &e : std::as_const(gone)) {
        if (e.result)
            e.result->finish(e.value);
    }
}

bool Navigator::maybePop()
{
    QQuickItem *page = currentPage();
    if (!page)
        return false;
    QQuickItem *guard = guardOf(page);
    if (guard && !guard->property("canPop").toBool()) {
        notifyGuard(guard, false);
        return true;
    }
    if (canPop()) {
        // The guard may go with its page: it hears of the pop first.
        const QPointer<QQuickItem> liveGuard(guard);
        pop();
        if (liveGuard)
            notifyGuard(liveGuard, true);
        return true;
    }
    notifyGuard(guard, false);
    return false;
}

Navigator *Navigator::of(QQuickItem *item)
{
    for (QQuickItem *i = item; i; i = i->parentItem()) {
        if (Navigator *n = registry().value(i))
            return n;
    }
    return nullptr;
}

NavigatorAttached *Navigator::qmlAttachedProperties(QObject *object)
{
    return new NavigatorAttached(object);
}

NavigatorAttached::NavigatorAttached(QObject *parent)
    : QObject(parent)
{
}

Navigator *NavigatorAttached::navigator() const
{
    auto *item = qobject_cast<QQuickItem *>(parent());
    return item ? Navigator::of(item->parentItem()) : nullptr;
}
