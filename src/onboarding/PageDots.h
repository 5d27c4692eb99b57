#pragma once

#include <QColor>
#include <QWidget>

// The welcome tour's page dots: one 6-point circle per page, 7 points apart, the current one in
// ink. One element for assistive technologies: "Page 3 of 5".
class PageDots final : public QWidget {
    Q_OBJECT

public:
    PageDots(int current, int count, QColor ink, QColor other, QWidget* parent = nullptr);

    static constexpr double diameter = 6;
    static constexpr double gap = 7;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int current_;
    int count_;
    QColor ink_;
    QColor other_;
};
