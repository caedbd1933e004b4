#include "frame/navigateur.h"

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
QHash<const QQuickItem *, Navigateur *> &registre()
{
    static QHash<const QQuickItem *, Navigateur *> r;
    return r;
}

bool aPropriete(const QObject *objet, const char *nom)
{
    return objet->metaObject()->indexOfProperty(nom) >= 0;
}

// The page's own back guard: the page itself when it has `canPop`, else the
// view it shows (through `popGuard`), and so on down.
QQuickItem *gardeDe(QQuickItem *page)
{
    QQuickItem *item = page;
    for (int profondeur = 0; item && profondeur < 32; ++profondeur) {
        if (aPropriete(item, "canPop"))
            return item;
        if (!aPropriete(item, "popGuard"))
            return nullptr;
        item = item->property("popGuard").value<QQuickItem *>();
    }
    return nullptr;
}

void prevenir(QQuickItem *garde, bool depile)
{
    if (garde && garde->metaObject()->indexOfMethod("popInvoked(QVariant)") >= 0)
        QMetaObject::invokeMethod(garde, "popInvoked", Q_ARG(QVariant, depile));
}

} // namespace

RouteResult::RouteResult(QObject *parent)
    : QObject(parent)
{
}

void RouteResult::terminer(const QVariant &value)
{
    if (m_done)
        return;
    m_done = true;
    m_value = value;
    emit popped(value);
    deleteLater();
}

QCoro::Task<QVariant> RouteResult::valeur()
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

Navigateur::Navigateur(QObject *parent)
    : QObject(parent)
{
}

Navigateur::~Navigateur()
{
    setVue(nullptr);
}

void Navigateur::setVue(QQuickItem *vue)
{
    // m_vue reads null once the stack is being destroyed; the raw address
    // still names its entry in the registry.
    if (m_vue == vue && m_cle == vue)
        return;
    for (const QMetaObject::Connection &c : std::as_const(m_connexions))
        disconnect(c);
    m_connexions.clear();
    // A stale key would hand this navigator to whatever item is next made
    // at that address.
    if (m_cle)
        registre().remove(m_cle);
    // Pages of the stack left behind are gone for this navigator.
    const QList<Entree> restes = std::exchange(m_entrees, {});
    for (const Entree &e : restes) {
        if (e.resultat)
            e.resultat->terminer(QVariant());
    }
    m_vue = vue;
    m_cle = vue;
    if (vue) {
        registre().insert(vue, this);
        m_connexions << connect(vue, SIGNAL(depthChanged()), this, SIGNAL(depthChanged()));
        m_connexions << connect(this, &Navigateur::depthChanged, this, &Navigateur::suivreProfondeur);
        m_connexions << connect(vue, SIGNAL(currentItemChanged()), this, SLOT(donnerFocus()));
        m_connexions << connect(vue, &QObject::destroyed, this, [this] { setVue(nullptr); });
        donnerFocus();
    }
    emit vueChanged();
    emit depthChanged();
}

int Navigateur::depth() const
{
    return m_vue ? m_vue->property("depth").toInt() : 0;
}

QQuickItem *Navigateur::pageCourante() const
{
    return m_vue ? m_vue->property("currentItem").value<QQuickItem *>() : nullptr;
}

// The page shown takes the focus inside its stack, also when a pop uncovers
// it again.
void Navigateur::donnerFocus()
{
    if (QQuickItem *page = pageCourante())
        page->setFocus(true);
}

QQuickItem *Navigateur::pousser(const QVariant &page, const QVariantMap &props, const char *methode, bool toutes)
{
    QQmlEngine *engine = m_vue ? qmlEngine(m_vue) : nullptr;
    if (!engine) {
        qCWarning(lcShell).noquote() << QStringLiteral("Navigateur: aucune pile où pousser la page");
        return nullptr;
    }
    // StackView's push takes JavaScript values only.
    QJSValue source;
    if (page.metaType().id() == QMetaType::QUrl)
        source = QJSValue(page.toUrl().toString());
    else
        source = engine->toScriptValue(page);
    const QJSValue pile = engine->toScriptValue(static_cast<QObject *>(m_vue.data()));
    QJSValue operation = pile.property(QString::fromLatin1(methode));
    // A bare StackView (in tests) has only its own push and pop.
    if (!operation.isCallable())
        operation = pile.property(QStringLiteral("push"));
    // StackView's replace with a null target replaces every page.
    QJSValueList arguments{source, engine->toScriptValue(props)};
    if (toutes)
        arguments.prepend(QJSValue(QJSValue::NullValue));
    const QJSValue pousse = operation.callWithInstance(pile, arguments);
    if (pousse.isError()) {
        qCWarning(lcShell).noquote() << QStringLiteral("Navigateur: page non poussée (") + pousse.toString()
                                            + QStringLiteral(")");
        return nullptr;
    }
    return qobject_cast<QQuickItem *>(pousse.toQObject());
}

void Navigateur::appelerPile(const char *methode)
{
    QQmlEngine *engine = m_vue ? qmlEngine(m_vue) : nullptr;
    if (!engine)
        return;
    const QJSValue pile = engine->toScriptValue(static_cast<QObject *>(m_vue.data()));
    QJSValue operation = pile.property(QString::fromLatin1(methode));
    if (!operation.isCallable())
        operation = pile.property(QStringLiteral("pop"));
    operation.callWithInstance(pile);
}

QQuickItem *Navigateur::pushNamed(const QString &name)
{
    const std::optional<RouteTable::Route> route = RouteTable::route(name, LocaleProvider::instance());
    if (!route) {
        qCWarning(lcShell).noquote() << QStringLiteral("Navigateur: route inconnue ") + name;
        return nullptr;
    }
    return pousser(route->vue, route->arguments);
}

RouteResult *Navigateur::pushSlide(const QVariant &page, const QVariantMap &props)
{
    return pousserAvecResultat(page, props, "push");
}

RouteResult *Navigateur::pushOverlay(const QVariant &page, const QVariantMap &props)
{
    return pousserAvecResultat(page, props, "pushImmediate");
}

RouteResult *Navigateur::pousserAvecResultat(const QVariant &page, const QVariantMap &props, const char *methode)
{
    auto *resultat = new RouteResult(this);
    QQuickItem *pousse = pousser(page, props, methode);
    if (!pousse) {
        resultat->terminer(QVariant());
        return resultat;
    }
    m_entrees.append({depth() - 1, resultat, QVariant()});
    return resultat;
}

QQuickItem *Navigateur::pushReplacement(const QVariant &page, const QVariantMap &props)
{
    const int haut = depth() - 1;
    QQuickItem *nouvelle = pousser(page, props, "replace");
    if (!nouvelle)
        return nullptr;
    QList<Entree> parties;
    for (qsizetype i = m_entrees.size() - 1; i >= 0; --i) {
        if (m_entrees.at(i).index >= haut)
            parties.append(m_entrees.takeAt(i));
    }
    for (const Entree &e : std::as_const(parties)) {
        if (e.resultat)
            e.resultat->terminer(QVariant());
    }
    return nouvelle;
}

QQuickItem *Navigateur::remplacerTout(const QVariant &page, const QVariantMap &props)
{
    QQuickItem *nouvelle = pousser(page, props, "replace", true);
    if (!nouvelle)
        return nullptr;
    const QList<Entree> parties = std::exchange(m_entrees, {});
    for (const Entree &e : parties) {
        if (e.resultat)
            e.resultat->terminer(QVariant());
    }
    return nouvelle;
}

void Navigateur::pop(const QVariant &result)
{
    depiler(result, "pop");
}

void Navigateur::popOverlay(const QVariant &result)
{
    depiler(result, "popImmediate");
}

void Navigateur::depiler(const QVariant &result, const char *methode)
{
    if (depth() <= 1)
        return;
    const int haut = depth() - 1;
    for (Entree &e : m_entrees) {
        if (e.index == haut)
            e.valeur = result;
    }
    appelerPile(methode);
}

// Results of the pages no longer on the stack are settled, with the value
// they were popped with.
void Navigateur::suivreProfondeur()
{
    const int profondeur = depth();
    QList<Entree> parties;
    for (qsizetype i = m_entrees.size() - 1; i >= 0; --i) {
        if (m_entrees.at(i).index >= profondeur)
            parties.append(m_entrees.takeAt(i));
    }
    for (const Entree &e : std::as_const(parties)) {
        if (e.resultat)
            e.resultat->terminer(e.valeur);
    }
}

bool Navigateur::maybePop()
{
    QQuickItem *page = pageCourante();
    if (!page)
        return false;
    QQuickItem *garde = gardeDe(page);
    if (garde && !garde->property("canPop").toBool()) {
        prevenir(garde, false);
        return true;
    }
    if (canPop()) {
        // The guard may go with its page: it hears of the pop first.
        const QPointer<QQuickItem> gardeVivante(garde);
        pop();
        if (gardeVivante)
            prevenir(gardeVivante, true);
        return true;
    }
    prevenir(garde, false);
    return false;
}

Navigateur *Navigateur::de(QQuickItem *item)
{
    for (QQuickItem *i = item; i; i = i->parentItem()) {
        if (Navigateur *n = registre().value(i))
            return n;
    }
    return nullptr;
}

NavigateurAttache *Navigateur::qmlAttachedProperties(QObject *object)
{
    return new NavigateurAttache(object);
}

NavigateurAttache::NavigateurAttache(QObject *parent)
    : QObject(parent)
{
}

Navigateur *NavigateurAttache::navigateur() const
{
    auto *item = qobject_cast<QQuickItem *>(parent());
    return item ? Navigateur::de(item->parentItem()) : nullptr;
}
