#include "cabinet/views/root/DesktopRootView.h"

QSizeF DesktopRootView::size() const
{
    return {};
}

void DesktopRootView::paint(Canvas&) const {}

std::optional<QString> DesktopRootView::buttonAt(QPointF) const
{
    return std::nullopt;
}
