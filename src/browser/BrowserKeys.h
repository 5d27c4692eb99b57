#pragma once

#include <Qt>

#include <optional>

// What a key does in the browser window while no name field has the keyboard.
namespace BrowserKeys {

enum class Action {
    rename,  // Return, Enter, F2: the selected paper's name field
    preview, // Space: the shared preview of the selection
    trash,   // Delete, Ctrl+Backspace: the selection to the Trash
    close,   // Escape: the window closes
};

// The action of a key, or none for a key the window leaves alone. Other modifiers do not
// matter; an action that needs a selection takes the key even without one.
std::optional<Action> actionFor(int key, Qt::KeyboardModifiers modifiers);

} // namespace BrowserKeys
