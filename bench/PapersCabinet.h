#pragma once

#include "cabinet/model/CabinetModel.h"
#include "settings/Prefs.h"

#include <QTemporaryDir>

#include <memory>

// A cabinet over a papers folder of `count` papers, numbered so that they sort the same on every
// run: text files of 400 bytes, and with `pictureEvery` above 0 one JPEG of 1600 x 1200 pixels
// in every so many, so that the browser has real pictures to decode.
struct PapersCabinet {
    explicit PapersCabinet(int count, int pictureEvery = 0);

    QTemporaryDir dir;
    Prefs prefs;
    std::unique_ptr<CabinetModel> model;
};
