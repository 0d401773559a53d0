#pragma once
// The pictures of the Classic Blue template, drawn with QPainter. Every picture is
// made from code and a fixed seed, so each build draws the same template.
#include <QImage>
#include <QString>

namespace artwork {

QImage Cover();
QImage BackCover();
QImage PhotoPage(int page);
// Frame picture and mask for a style and orientation; both are the photo area plus
// CB_FRAME_REACH on each side.
QImage FramePicture(int style, bool portrait);
QImage FrameMask(int style, bool portrait);
// The thumbnail the template list shows: the cover with sample words on it.
QImage Preview();

// A photo page as a movie shows it, with a made-up photo and sample texts, to look
// at the template while working on it.
QImage SamplePage(int page, bool portrait);
QImage SampleCover();

} // namespace artwork
