#pragma once

#include <QHash>
#include <QString>
#include <functional>

// Maps every command name to its handler. Menu items, popup items and toolbar buttons
// only name a command; an unknown name runs nothing.
class CommandRouter
{
public:
    using Handler = std::function<void()>;

    void add(const QString &command, Handler handler) { m_handlers.insert(command, std::move(handler)); }
    bool has(const QString &command) const { return m_handlers.contains(command); }
    void run(const QString &command) const
    {
        const auto it = m_handlers.constFind(command);
        if (it != m_handlers.cend())
            (*it)();
    }

private:
    QHash<QString, Handler> m_handlers;
};
