/*
 * Drives the status labels: album counts on the first, photo counts on the second with the
 * separator widget shown, and a passing note on the first that hides the rest. ShowNote saves
 * texts and visibility and RestoreNote puts them back, so the two are used in pairs; a second
 * ShowNote before RestoreNote overwrites the saved state.
 */
#include "ui/main_window/status_bar.h"
#include "model/work_list.h"
#include "ui/main_window/album_list.h"
#include "ui/main_window/photo_list.h"
#include <QLabel>

TStatusBar::TStatusBar(TWorkList* workList, TAlbumList* albumList, TPhotoList* photoList, QLabel* labInf1,
                       QLabel* labInf2, QWidget* btnInfS)
    : workList_(workList), albumList_(albumList), photoList_(photoList), labInf1_(labInf1), labInf2_(labInf2),
      btnInfS_(btnInfS) {}

void TStatusBar::Reset() {
    labInf1_->clear();
    labInf2_->clear();
    labInf1_->hide();
    labInf2_->hide();
    btnInfS_->hide();
}

void TStatusBar::ShowNote(const QString& text) {
    savedText1_ = labInf1_->text();
    savedText2_ = labInf2_->text();
    // isVisibleTo the parent records whether each widget is set to show, even while the window
    // itself is hidden.
    saved1Visible_ = labInf1_->isVisibleTo(labInf1_->parentWidget());
    saved2Visible_ = labInf2_->isVisibleTo(labInf2_->parentWidget());
    savedSeparatorVisible_ = btnInfS_->isVisibleTo(btnInfS_->parentWidget());
    labInf1_->setText(text);
    labInf1_->show();
    labInf2_->hide();
    btnInfS_->hide();
}

void TStatusBar::RestoreNote() {
    labInf1_->setText(savedText1_);
    labInf2_->setText(savedText2_);
    labInf1_->setVisible(saved1Visible_);
    labInf2_->setVisible(saved2Visible_);
    btnInfS_->setVisible(savedSeparatorVisible_);
}

void TStatusBar::ShowAlbumCounts() {
    labInf1_->setText(QString::number(workList_->AlbumCount()) + QStringLiteral(" Album(s), ") +
                      QString::number(albumList_->SelectedCount()) + QStringLiteral(" Selected."));
    labInf1_->show();
}

void TStatusBar::ShowPhotoCounts() {
    btnInfS_->show();
    QString text = QString::number(photoList_->ThumbnailCount()) + QStringLiteral(" Photo(s), ") +
                   QString::number(photoList_->SelectedCount()) + QStringLiteral(" Selected.");
    // The selected picture's text is added only when exactly one photo is selected.
    if (photoList_->SelectedCount() == 1)
        text += QLatin1Char('(') + photoList_->SelectionText() + QLatin1Char(')');
    labInf2_->setText(text);
    labInf2_->show();
}
