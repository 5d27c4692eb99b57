#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

// One tab of the browser's tab row: the Inbox or a binder, with its marker, title and number of
// papers, drawn as a capsule. It shows the look it is given and says when it is clicked.
class BinderTab final : public QWidget {
    Q_OBJECT

public:
    struct Look {
        QString title;
        int count = 0;
        std::optional<QColor> tint; // none for the Inbox
        bool selected = false;
        bool highlighted = false; // a drag is over the tab

        friend bool operator==(const Look&, const Look&) = default;
    };

    explicit BinderTab(QWidget* parent = nullptr);

    const Look& look() const { return look_; }
    void setLook(const Look& look);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QFont titleFont() const;
    QFont countFont() const;
    QString countText() const { return QString::number(look_.count); }

    Look look_;
};
