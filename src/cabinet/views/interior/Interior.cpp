#include "cabinet/views/interior/Interior.h"

void Interior::paint(Canvas&) const {}
