#include "cabinet/views/plant/Plant.h"

void Plant::paint(Canvas&) const {}
