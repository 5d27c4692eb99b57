#pragma once

#include "desktop/MenuHooks.h"

// The menus' hooks as a test sets them, restored afterwards.
class ScopedHooks {
public:
    explicit ScopedHooks(MenuHooks hooks) : saved_(MenuHooks::shared()) { MenuHooks::shared() = std::move(hooks); }
    ~ScopedHooks() { MenuHooks::shared() = saved_; }
    ScopedHooks(const ScopedHooks&) = delete;
    ScopedHooks& operator=(const ScopedHooks&) = delete;

private:
    MenuHooks saved_;
};
