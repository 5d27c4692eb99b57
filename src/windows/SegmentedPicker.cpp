/*
 * Builds one checkable button per title, numbered from 0, and keeps the checked one in step with a
 * setting reached through two callbacks. Both callbacks must be callable, as the constructor
 * already reads the setting through sync().
 */
#include "windows/SegmentedPicker.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

SegmentedPicker::SegmentedPicker(const QStringList& titles, std::function<int()> current,
                                 std::function<void(int)> choose, QWidget* parent)
    : QWidget(parent)
    , group_(new QButtonGroup(this))
    , current_(std::move(current))
    , choose_(std::move(choose))
{
    setFixedWidth(width);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    group_->setExclusive(true);
    for (int index = 0; index < titles.size(); ++index) {
        auto* segment = new QPushButton(titles[index], this);
        segment->setCheckable(true);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        group_->addButton(segment, index);
        row->addWidget(segment);
    }
    // The setting is read back after the write, so a choice it did not take jumps back to the
    // segment it holds.
    connect(group_, &QButtonGroup::idClicked, this, [this](int index) {
        choose_(index);
        sync();
    });
    sync();
}

void SegmentedPicker::sync()
{
    // An index without a segment leaves the present one checked. setChecked() does not emit
    // idClicked, so nothing is written back.
    if (QAbstractButton* segment = group_->button(current_()))
        segment->setChecked(true);
}

QStringList SegmentedPicker::titles() const
{
    QStringList result;
    for (const QAbstractButton* segment : group_->buttons())
        result.append(segment->text());
    return result;
}

int SegmentedPicker::shown() const
{
    return group_->checkedId();
}
