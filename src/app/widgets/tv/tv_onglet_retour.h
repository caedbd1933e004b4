#pragma once

#include <QObject>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// How a section of the TV home tells the home that it has used the Back
// request being handled (to close its open category), so the home does not
// also leave the section. A section's state object implements it next to
// QObject (Q_INTERFACES(TvOngletRetour)); the home finds it with
// qobject_cast. Only the home clears the flag.
class TvOngletRetour
{
public:
    virtual ~TvOngletRetour() = default;

    bool retourTraite = false;
};

#define TvOngletRetour_iid "zuvex.TvOngletRetour"
Q_DECLARE_INTERFACE(TvOngletRetour, TvOngletRetour_iid)

// The home's half of a refused Back on a tab other than the welcome tab,
// decided once the handlers of the Back event have run.
enum class TabBackOutcome {
    Nothing,   // the home is gone or already on the welcome tab
    StayOnTab, // the section used the Back itself; its flag is now cleared
    ToWelcome, // switch to the welcome tab and focus its sidebar entry
};

// `section` is the current section's state, or null for the sections that
// take no part (welcome, favourites, settings).
TabBackOutcome tabBackOutcome(bool homeShown, int currentTab, QObject *section);

// The Back guard of a section's first page (the section's half). The
// section's page stack may pop the page unless the section is the home's
// active tab and shows a category; when such a pop is refused, the guard
// marks the section's state (`section`, a TvOngletRetour) and asks the
// section to close its category (`closeCategory`).
//
// The section's own back chip closes the category directly, without this
// guard, so it never touches the flag.
class TabBackGuard : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *section READ section WRITE setSection NOTIFY sectionChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY canPopChanged)
    Q_PROPERTY(bool categoryOpen READ categoryOpen WRITE setCategoryOpen NOTIFY canPopChanged)
    // Read by the page stack (Navigator) before it pops the page.
    Q_PROPERTY(bool canPop READ canPop NOTIFY canPopChanged)

public:
    explicit TabBackGuard(QQuickItem *parent = nullptr);

    QObject *section() const { return m_section; }
    void setSection(QObject *section);
    bool active() const { return m_active; }
    void setActive(bool active);
    bool categoryOpen() const { return m_categoryOpen; }
    void setCategoryOpen(bool open);
    bool canPop() const { return !(m_active && m_categoryOpen); }

    // The page stack's word after a Back: `didPop` false when it refused.
    Q_INVOKABLE void popInvoked(const QVariant &didPop);

signals:
    void sectionChanged();
    void canPopChanged();
    void closeCategory();

private:
    QObject *m_section = nullptr;
    bool m_active = false;
    bool m_categoryOpen = false;
};
