#include "cabinet/views/binder/BinderRow.h"

void BinderRow::paint(Canvas&) const {}
