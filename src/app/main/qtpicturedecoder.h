// Decodes a pack's pictures whole with Qt's image readers, for the checks a
// pack opened at run time goes through: a picture must read at the size its
// header gives, every frame of it, without a warning from the decoder (a
// JPEG decoder warns, and fills in grey, where data is missing or corrupt).
// The pictures are decoded on a few threads at once.
#pragma once

#include "content/packloader.h"

namespace app {

class QtPictureDecoder : public content::IPictureDecoder {
public:
    // threads 0: as many as the machine has cores, at most 8.
    explicit QtPictureDecoder(int threads = 0);
    std::vector<std::optional<content::Text>> decodeAll(
        const std::vector<content::PictureToDecode>& pictures) override;

private:
    int threads_;
};

}  // namespace app
