#include "cabinet/views/shelf/PaperSlips.h"

void PaperSlips::paint(Canvas&) const {}
