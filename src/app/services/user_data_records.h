#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <exception>
#include <optional>

// The stored JSON records of the user's data (favourites' display data,
// hidden categories' names). Both keep their members in order: new members
// go to the end, a changed member keeps its place.

struct FavoriteDisplay
{
    QString name;
    QString icon;

    bool operator==(const FavoriteDisplay &) const = default;
};

// The favourites' display record: members "kind:id" (for example "live:12")
// with the texts "name" and "icon".
class FavoritesRecord
{
public:
    // Absent, invalid JSON or not an object: an empty record. A member that
    // is not an object reads as empty texts; non-text values in text form.
    static FavoritesRecord fromText(const std::optional<QString> &text);
    QString toText() const;

    bool contains(const QString &member) const { return m_values.contains(member); }
    FavoriteDisplay value(const QString &member) const { return m_values.value(member); }
    const QStringList &members() const { return m_order; }

    // Creates the member when missing; a given value is set only where the
    // stored one is empty, and an empty given value changes nothing.
    void fill(const QString &member, const QString &name, const QString &icon);
    // Creates the member when missing; every non-empty given value replaces
    // the stored one.
    void overwrite(const QString &member, const QString &name, const QString &icon);
    // Replaces the member in place, or appends it.
    void set(const QString &member, const FavoriteDisplay &display);
    // Removes the member and gives what it held.
    std::optional<FavoriteDisplay> take(const QString &member);
    // Removes every member not in `keep`.
    void retainOnly(const QSet<QString> &keep);

private:
    QStringList m_order;
    QHash<QString, FavoriteDisplay> m_values;
};

// A JSON object of texts ("live:12" to a category name).
class NamesRecord
{
public:
    // Absent, invalid JSON or not an object: an empty record. Values in text
    // form, null as the empty text.
    static NamesRecord fromText(const std::optional<QString> &text);
    QString toText() const;

    bool contains(const QString &key) const { return m_values.contains(key); }
    QString value(const QString &key) const { return m_values.value(key); }
    // Replaces the value in place, or appends the member.
    void set(const QString &key, const QString &value);
    void remove(const QString &key);

private:
    QStringList m_order;
    QHash<QString, QString> m_values;
};
