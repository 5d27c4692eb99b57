#include "cabinet/views/locker/LockerView.h"

void LockerView::paint(Canvas&) const {}
