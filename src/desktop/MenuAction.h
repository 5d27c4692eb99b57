#pragma once

#include <QAction>

#include <functional>

// A menu row's action holding the one handler it runs when chosen. The handler can be replaced,
// so a shown menu keeps its actions while their work is brought up to date.
class MenuAction final : public QAction {
    Q_OBJECT

public:
    MenuAction(const QString& text, std::function<void()> handler, QObject* parent = nullptr);

    void setHandler(std::function<void()> handler) { handler_ = std::move(handler); }
    // Runs the handler; nothing when there is none.
    void fire() const;

private:
    std::function<void()> handler_;
};
