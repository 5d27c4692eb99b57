#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QButtonGroup;

// A row of joined, exclusive segments over one setting. Which segment is on is read from the
// setting (sync), and a click writes the segment's index straight to it.
class SegmentedPicker final : public QWidget {
    Q_OBJECT

public:
    SegmentedPicker(const QStringList& titles, std::function<int()> current, std::function<void(int)> choose,
                    QWidget* parent = nullptr);

    // Shows the setting's current segment.
    void sync();
    QStringList titles() const;
    int shown() const;

    static constexpr int width = 240;

private:
    QButtonGroup* group_;
    std::function<int()> current_;
    std::function<void(int)> choose_;
};
