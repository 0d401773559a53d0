#pragma once
#include <QList>
#include <QPixmap>

class QScrollBar;
class QWidget;
class TIconBtn;

// The scrolling icon chooser: one TIconBtn per album icon in a column on a panel, moved
// by a scroll bar one button height per step. At most one button is selected.
class TIconList {
public:
    TIconList(const QList<QPixmap>& backs, const QList<QPixmap>& icons, QWidget* panel,
              QScrollBar* scrollBar);
    ~TIconList();
    TIconList(const TIconList&) = delete;
    TIconList& operator=(const TIconList&) = delete;

    QList<TIconBtn*> Buttons; // owned (through the panel, freed with the list)

    void Build();
    // The index of the first selected button; 0 when none is selected.
    int SelectedIcon() const;
    // Scrolls to icon i and clicks it.
    void SelectIcon(int i);
    void ScrollChanged(int position);
    void ButtonClicked(TIconBtn* button);

private:
    QList<QPixmap> backs_;
    QList<QPixmap> icons_;
    QWidget* panel_ = nullptr;
    QScrollBar* scrollBar_ = nullptr;
};
