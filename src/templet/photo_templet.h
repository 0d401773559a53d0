#pragma once
#include "templet/photo_box.h"
#include "templet/templet_font.h"
#include "templet/templet_rect.h"
#include <QImage>

// One photo page of a template: its background, text places and the two boxes.
class TPhotoTemplet {
public:
    QImage Background;
    int NextTransition = 0;
    int FrameEffect = 0;
    TTempletRect TitleRect;
    TTempletFont TitleFont;
    int TitleShadow = 0;
    int TitleEffect = 0;
    TTempletRect DescRect;
    TTempletFont DescFont;
    int DescShadow = 0;
    int DescEffect = 0;
    TPhotoBox LandscapeBox; // for a photo wider than it is high
    TPhotoBox PortraitBox;  // for every other photo
};
