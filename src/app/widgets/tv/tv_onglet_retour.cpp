#include "widgets/tv/tv_onglet_retour.h"

TabBackOutcome tabBackOutcome(bool homeShown, int currentTab, QObject *section)
{
    if (!homeShown || currentTab == 0)
        return TabBackOutcome::Nothing;
    auto *backContract = qobject_cast<TvOngletRetour *>(section);
    if (backContract && backContract->retourTraite) {
        backContract->retourTraite = false;
        return TabBackOutcome::StayOnTab;
    }
    return TabBackOutcome::ToWelcome;
}

TabBackGuard::TabBackGuard(QQuickItem *parent)
    : QQuickItem(parent)
{
    // The section's content gets the focus the page is given.
    setFlag(ItemIsFocusScope);
}

void TabBackGuard::setSection(QObject *section)
{
    if (m_section == section)
        return;
    m_section = section;
    emit sectionChanged();
}

void TabBackGuard::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit canPopChanged();
}

void TabBackGuard::setCategoryOpen(bool open)
{
    if (m_categoryOpen == open)
        return;
    m_categoryOpen = open;
    emit canPopChanged();
}

void TabBackGuard::popInvoked(const QVariant &didPop)
{
    // Checked again: the refusal may come from the first page of the stack
    // rather than from this guard.
    if (didPop.toBool() || !m_active || !m_categoryOpen)
        return;
    if (auto *backContract = qobject_cast<TvOngletRetour *>(m_section))
        backContract->retourTraite = true;
    emit closeCategory();
}
