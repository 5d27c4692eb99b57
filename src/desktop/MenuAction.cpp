#include "desktop/MenuAction.h"

MenuAction::MenuAction(const QString& text, std::function<void()> handler, QObject* parent)
    : QAction(text, parent), handler_(std::move(handler))
{
    connect(this, &QAction::triggered, this, &MenuAction::fire);
}

void MenuAction::fire() const
{
    // A copy: the handler may end the menu that holds this action.
    if (const std::function<void()> handler = handler_)
        handler();
}
