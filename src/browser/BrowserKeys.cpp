#include "browser/BrowserKeys.h"

namespace BrowserKeys {

std::optional<Action> actionFor(int key, Qt::KeyboardModifiers modifiers)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        return Action::rename;
    case Qt::Key_Space:
        return Action::preview;
    case Qt::Key_Delete:
        return Action::trash;
    case Qt::Key_Backspace:
        // A plain Backspace deletes nothing: it is too easily pressed by mistake.
        if (modifiers.testFlag(Qt::ControlModifier))
            return Action::trash;
        return std::nullopt;
    case Qt::Key_Escape:
        return Action::close;
    default:
        return std::nullopt;
    }
}

} // namespace BrowserKeys
