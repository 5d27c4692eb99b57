#include "cabinet/views/shelf/DocsLayer.h"

void DocsLayer::paint(Canvas&) const {}
