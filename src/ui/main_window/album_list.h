#pragma once
// The open albums as a column of album buttons on a panel, plus the album combo box.
// Buttons follow the work list's order; at most one is selected.
#include <QList>
#include <QPixmap>
#include <functional>

class QComboBox;
class QMenu;
class QWidget;
class TAlbum;
class TAlbumBtn;
class TWorkList;

class TAlbumList {
public:
    using AlbumCallback = std::function<void(TAlbum*, int)>;

    TAlbumList(QWidget* panel, const QList<QPixmap>& backImages, const QList<QPixmap>& iconImages,
               QComboBox* comboBox, QMenu* popupMenu);
    ~TAlbumList();
    TAlbumList(const TAlbumList&) = delete;
    TAlbumList& operator=(const TAlbumList&) = delete;

    QList<TAlbumBtn*> Buttons; // owned, in work list order
    AlbumCallback OnAlbumSelected;
    AlbumCallback OnAlbumDeselected;

    void AddButton(TAlbum* album);
    void RemoveButton(int index);
    void RefreshAlbum(int index);
    // Only the hint of the button at index (its photo count changed).
    void RefreshHint(int index);
    // New pictures for every button (the window moved to a screen of another scale).
    void SetImages(const QList<QPixmap>& backImages, const QList<QPixmap>& iconImages);
    // Selects the button at index as a click does, and scrolls it into view.
    void SelectAlbum(int index);
    TAlbum* SelectedAlbum() const;
    int SelectedCount() const;
    void Reorder(TWorkList& workList);

    void ScrollTop();
    void ScrollBottom();
    void ScrollBack();
    void ScrollNext();
    void ScrollToSelected();

    // The button the context menu was last opened on; null when none.
    TAlbumBtn* PopupButton() const { return popupButton_; }
    // The combo box entry of the album; -1 when it has none.
    int ComboIndexOf(const TAlbum* album) const;

private:
    void ButtonClick(TAlbumBtn* button);
    void ComboChosen(int entry);
    int PanelHeight() const;

    QWidget* panel_;
    QList<QPixmap> backImages_;
    QList<QPixmap> iconImages_;
    QComboBox* comboBox_;
    QMenu* popupMenu_;
    TAlbumBtn* popupButton_ = nullptr;
};
