#include "cabinet/views/scene/CabinetScene.h"

void CabinetScene::paint(Canvas&) const {}
