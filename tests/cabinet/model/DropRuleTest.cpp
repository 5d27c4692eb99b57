/*
 * Runs one table of drags through DropRule::action, which picks the drop action from the kind of
 * content, the target, whether the drag began in the locker, the actions the source offers and the
 * modifier keys. No model or widget is needed, since everything the rule weighs is in the Drag.
 */
#include "cabinet/model/DropRule.h"

#include <gtest/gtest.h>

namespace {

using Incoming::Kind;

TEST(DropRule, DecidesFromWhatIsOfferedTheTargetTheSourceAndCtrl)
{
    const auto both = Qt::CopyAction | Qt::MoveAction;
    const auto binder = DropTarget::binder(QStringLiteral("/papers/Taxes"));
    // A Drag lists kind, target, from the locker or not, offered actions and modifiers. Files
    // alone can move, and only when a move is offered and Ctrl is up; the same files dragged from
    // the locker move to the shelves but are ignored on the locker.
    const struct {
        const char* name;
        DropRule::Drag drag;
        Qt::DropAction action;
    } cases[] = {
        {"files move when the source lets them", {Kind::files, DropTarget::cabinet(), false, both, {}}, Qt::MoveAction},
        {"into a binder too", {Kind::files, binder, false, both, {}}, Qt::MoveAction},
        {"Ctrl copies", {Kind::files, DropTarget::cabinet(), false, both, Qt::ControlModifier}, Qt::CopyAction},
        {"a source that only copies", {Kind::files, DropTarget::cabinet(), false, Qt::CopyAction, {}}, Qt::CopyAction},
        {"a picture is copied", {Kind::image, DropTarget::cabinet(), false, both, {}}, Qt::CopyAction},
        {"a link is copied, whatever a browser offers", {Kind::link, binder, false, both | Qt::LinkAction, {}}, Qt::CopyAction},
        {"promises are copied", {Kind::promises, DropTarget::cabinet(), false, both, {}}, Qt::CopyAction},
        {"text is copied", {Kind::text, DropTarget::locker(), false, both, {}}, Qt::CopyAction},
        {"nothing usable", {std::nullopt, DropTarget::cabinet(), false, both, {}}, Qt::IgnoreAction},
        {"outside every target", {Kind::files, std::nullopt, false, both, {}}, Qt::IgnoreAction},
        {"a locker paper back onto the locker", {Kind::files, DropTarget::locker(), true, both, {}}, Qt::IgnoreAction},
        {"a locker paper onto the shelves", {Kind::files, DropTarget::cabinet(), true, both, {}}, Qt::MoveAction},
        {"other files into the locker", {Kind::files, DropTarget::locker(), false, both, {}}, Qt::MoveAction},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DropRule::action(c.drag), c.action) << c.name;
}

} // namespace
