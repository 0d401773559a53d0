#pragma once
// The two status texts: the album counts on the left, the photo counts (with the one
// selected picture's file and size) on the right, and a passing note that can be taken
// back.
#include <QString>

class QLabel;
class QWidget;
class TAlbumList;
class TPhotoList;
class TWorkList;

class TStatusBar {
public:
    TStatusBar(TWorkList* workList, TAlbumList* albumList, TPhotoList* photoList, QLabel* labInf1,
               QLabel* labInf2, QWidget* btnInfS);

    void Reset();
    void ShowNote(const QString& text);
    void RestoreNote();
    void ShowAlbumCounts();
    void ShowPhotoCounts();

private:
    TWorkList* workList_;
    TAlbumList* albumList_;
    TPhotoList* photoList_;
    QLabel* labInf1_;
    QLabel* labInf2_;
    QWidget* btnInfS_;
    QString savedText1_;
    QString savedText2_;
    bool saved1Visible_ = false;
    bool saved2Visible_ = false;
    bool savedSeparatorVisible_ = false;
};
